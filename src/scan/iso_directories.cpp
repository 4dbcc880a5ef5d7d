#include "scan/iso_directories.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>

#include "formats/utf8.h"
#include "scan/little_endian.h"

namespace catprint::scan {
namespace {

constexpr std::uint64_t kBlock = 2048;
constexpr std::uint64_t kFirstDescriptor = 16 * kBlock;
constexpr int kDescriptors = 16;
// No CD holds more; a tree of records that claims more is walked no further.
constexpr std::size_t kMostFolders = 1 << 20;
constexpr std::uint32_t kLargestFolder = 16 << 20;
constexpr unsigned char kDirectoryFlag = 0x02;

// A Joliet descriptor: a supplementary one whose escape sequence names UCS-2.
bool IsJoliet(const unsigned char* descriptor) {
  const std::string_view escape(reinterpret_cast<const char*>(descriptor + 88), 3);
  return descriptor[0] == 2 && (escape == "%/@" || escape == "%/C" || escape == "%/E");
}

// A record's name as libarchive gives it: Joliet's UCS-2 in UTF-8, without a file's ";1".
std::string RecordName(const unsigned char* name, std::size_t length, bool joliet) {
  std::string text;
  if (joliet) {
    for (std::size_t i = 0; i + 1 < length; i += 2) {
      formats::AppendUtf8(text, static_cast<char32_t>(name[i] << 8 | name[i + 1]));
    }
  } else {
    text.assign(reinterpret_cast<const char*>(name), length);
  }
  const std::size_t version = text.rfind(';');
  if (version != std::string::npos) text.resize(version);
  if (!joliet && text.ends_with('.')) text.pop_back();
  return text;
}

struct Pending {
  std::string path;
  std::uint32_t extent;
  std::uint32_t size;
};

}  // namespace

std::vector<IsoFolder> IsoFolders(ByteSource& image) {
  std::vector<IsoFolder> folders;
  unsigned char descriptor[kBlock];
  unsigned char root[34] = {};
  bool joliet = false, found = false;
  for (int i = 0; i < kDescriptors; ++i) {
    if (image.ReadAt(kFirstDescriptor + i * kBlock, descriptor, kBlock) !=
            static_cast<long>(kBlock) ||
        std::string_view(reinterpret_cast<const char*>(descriptor + 1), 5) != "CD001" ||
        descriptor[0] == 255) {
      break;
    }
    if (descriptor[0] == 1 && !found) {
      std::copy(descriptor + 156, descriptor + 190, root);
      found = true;
    } else if (IsJoliet(descriptor) && !joliet) {
      std::copy(descriptor + 156, descriptor + 190, root);
      joliet = found = true;
    }
  }
  if (!found) return folders;
  std::set<std::uint32_t> walked;
  std::vector<Pending> pending = {{"", Little(root + 2, 4), Little(root + 10, 4)}};
  std::vector<unsigned char> bytes;
  while (!pending.empty() && folders.size() < kMostFolders) {
    Pending folder = std::move(pending.back());
    pending.pop_back();
    const std::uint64_t at = std::uint64_t{folder.extent} * kBlock;
    if (!walked.insert(folder.extent).second) continue;
    IsoFolder& listed = folders.emplace_back(
        IsoFolder{.path = folder.path, .entries = {}, .files = {}, .end = at + folder.size});
    // A folder whose records cannot be read is named, without its entries.
    if (folder.size > kLargestFolder || at + folder.size > image.Size()) continue;
    bytes.resize(folder.size);
    if (image.ReadAt(at, bytes.data(), bytes.size()) != static_cast<long>(bytes.size())) continue;
    std::vector<Pending> inner;
    for (std::size_t pos = 0; pos < bytes.size();) {
      const std::size_t length = bytes[pos];
      // A record never crosses a block: the rest of one is padding.
      if (length == 0) {
        pos = (pos / kBlock + 1) * kBlock;
        continue;
      }
      if (length < 34 || pos + length > bytes.size() ||
          33 + std::size_t{bytes[pos + 32]} > length) {
        break;
      }
      const unsigned char* record = &bytes[pos];
      pos += length;
      const std::size_t name_length = record[32];
      if (name_length == 1 && record[33] <= 1) continue;  // the folder itself and its parent
      std::string name = RecordName(record + 33, name_length, joliet);
      if ((record[25] & kDirectoryFlag) != 0) {
        inner.push_back({folder.path + "/" + name, Little(record + 2, 4), Little(record + 10, 4)});
      } else {
        listed.files.push_back({.name = name,
                                .start = std::uint64_t{Little(record + 2, 4)} * kBlock,
                                .size = Little(record + 10, 4)});
      }
      listed.entries.push_back(std::move(name));
    }
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) pending.push_back(std::move(*it));
  }
  return folders;
}

}  // namespace catprint::scan
