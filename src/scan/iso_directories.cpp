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
constexpr int kDescriptors = 32;
// No CD holds more; a tree of records that claims more is walked no further.
constexpr std::size_t kMostFolders = 1 << 20;
constexpr std::uint32_t kLargestFolder = 16 << 20;
constexpr unsigned char kDirectoryFlag = 0x02;

bool IsJoliet(const unsigned char* descriptor) {
  const std::string_view escape(reinterpret_cast<const char*>(descriptor + 88), 3);
  return descriptor[0] == 2 && (escape == "%/@" || escape == "%/C" || escape == "%/E");
}

// The Rock Ridge name in the system use area of a record (its NM entries, joined); empty when it
// has none there.
std::string RockRidgeName(const unsigned char* record, std::size_t length) {
  std::string name;
  std::size_t at = 33 + record[32] + (record[32] % 2 == 0 ? 1 : 0);
  while (at + 4 <= length) {
    const std::size_t entry = record[at + 2];
    if (entry < 4 || at + entry > length) break;
    if (record[at] == 'N' && record[at + 1] == 'M' && entry >= 5) {
      name.append(reinterpret_cast<const char*>(record + at + 5), entry - 5);
    }
    at += entry;
  }
  return name;
}

// A record's name as libarchive gives it: Joliet's UCS-2 in UTF-8, else the Rock Ridge name,
// else the ISO 9660 one without a file's ";1".
std::string RecordName(const unsigned char* record, std::size_t length, bool joliet) {
  const unsigned char* name = record + 33;
  const std::size_t name_length = record[32];
  std::string text;
  if (joliet) {
    for (std::size_t i = 0; i + 1 < name_length; i += 2) {
      formats::AppendUtf8(text, static_cast<char32_t>(name[i] << 8 | name[i + 1]));
    }
  } else {
    text = RockRidgeName(record, length);
    if (!text.empty()) return text;
    text.assign(reinterpret_cast<const char*>(name), name_length);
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

IsoRoots ReadIsoRoots(ByteSource& image) {
  IsoRoots roots;
  unsigned char descriptor[kBlock];
  for (int i = 0; i < kDescriptors && !roots.joliet; ++i) {
    if (image.ReadAt(kFirstDescriptor + i * kBlock, descriptor, kBlock) !=
            static_cast<long>(kBlock) ||
        std::string_view(reinterpret_cast<const char*>(descriptor + 1), 5) != "CD001" ||
        descriptor[0] == 255) {
      break;
    }
    std::optional<RootRecord>* root = descriptor[0] == 1     ? &roots.primary
                                      : IsJoliet(descriptor) ? &roots.joliet
                                                             : nullptr;
    if (root != nullptr && !*root) {
      root->emplace();
      std::copy(descriptor + 156, descriptor + 190, (*root)->begin());
    }
  }
  return roots;
}

std::vector<IsoFolder> IsoFolders(ByteSource& image) {
  std::vector<IsoFolder> folders;
  const IsoRoots roots = ReadIsoRoots(image);
  const bool joliet = roots.joliet.has_value();
  if (!joliet && !roots.primary) return folders;
  const unsigned char* root = joliet ? roots.joliet->data() : roots.primary->data();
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
      std::string name = RecordName(record, length, joliet);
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
