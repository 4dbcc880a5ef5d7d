#include "scan/iso_tree.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "scan/archive_folder.h"
#include "scan/descript_ion.h"
#include "scan/folder_listing.h"
#include "scan/iso_directories.h"
#include "scan/libarchive_source.h"
#include "scan/little_endian.h"

namespace catprint::scan {
namespace {

// A CD's folders and files as libarchive gives them, gathered before they are told.
struct CdNode {
  std::string name;
  std::uint8_t attr = kFileAttr;
  bool directory = false;
  std::int64_t size = 0;
  DosStamp stamp;
  // A directory: its entries (places in the tree) and the descriptions of its DESCRIPT.ION.
  std::vector<std::size_t> children;
  Descriptions descriptions;
  // An archive: its members.
  bool archive = false;
  std::vector<ListedEntry> members;
};

// The nodes in one array, linked by place, so no tree however deep is walked or freed by
// recursion; a node comes after its folder. nodes[0] is the top directory.
struct CdTree {
  std::vector<CdNode> nodes = std::vector<CdNode>(1);

  std::size_t Add(std::size_t parent, CdNode node) {
    nodes.push_back(std::move(node));
    nodes[parent].children.push_back(nodes.size() - 1);
    return nodes.size() - 1;
  }

  // Each folder's entries in the order of their names, as a folder of the Linux file system is
  // read: the order decides which name keeps ~1, and libarchive gives a CD's files in the order
  // of their data, which each program that writes CDs lays out its own way.
  void SortByName() {
    for (CdNode& node : nodes) {
      std::sort(node.children.begin(), node.children.end(),
                [this](std::size_t a, std::size_t b) { return nodes[a].name < nodes[b].name; });
    }
  }
};

// The entries of a directory of the tree as a disk holds them; the texts stay the tree's.
std::vector<DiskEntry> EntriesOf(const CdTree& tree, std::size_t directory) {
  std::vector<DiskEntry> entries;
  entries.reserve(tree.nodes[directory].children.size());
  for (const std::size_t child : tree.nodes[directory].children) {
    const CdNode& c = tree.nodes[child];
    entries.push_back({.name = c.name,
                       .short_name = {},
                       .attr = c.attr,
                       .directory = c.directory,
                       .size = c.size,
                       .stamp = c.stamp});
  }
  return entries;
}

// Tells the sink every folder of the tree, each after the one that holds it.
void TellTree(CdTree& tree, WalkSink& sink) {
  std::vector<FolderId> ids(tree.nodes.size(), kTopFolder);
  for (std::size_t at = 0; at < tree.nodes.size(); ++at) {
    CdNode& node = tree.nodes[at];
    if (at != 0 && !node.directory) continue;
    const std::vector<DiskEntry> entries = EntriesOf(tree, at);
    std::vector<std::string> dos_names = DosNamesOf(entries);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      CdNode& child = tree.nodes[node.children[k]];
      const bool opens_folder = child.directory || child.archive;
      sink.Entry(ids[at],
                 {.listed = ListedEntryOf(entries[k], std::move(dos_names[k]), node.descriptions),
                  .opens_folder = opens_folder,
                  .source_name = opens_folder ? child.name : std::string()});
      if (child.directory) ids[node.children[k]] = sink.BeginFolder(ids[at], k);
      if (child.archive) {
        sink.ListedFolder(sink.BeginFolder(ids[at], k), std::move(child.members));
      }
    }
    sink.EndFolder(ids[at], true);
  }
}

constexpr std::uint64_t kDescriptorOffset = 16 * 2048;
// An archive in a CD image is read into memory to be listed; larger ones are left out.
constexpr std::int64_t kLargestArchive = std::int64_t{1} << 30;
constexpr std::size_t kDescriptorBytes = 2048;
constexpr std::size_t kBlockBytes = 64 * 1024;

int Digits(const unsigned char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "YYYYMMDDHHMMSScc" and the offset from GMT in quarter hours.
std::uint16_t DescriptorDate(const unsigned char* field) {
  std::tm utc{};
  utc.tm_year = Digits(field, 4) - 1900;
  utc.tm_mon = Digits(field + 4, 2) - 1;
  utc.tm_mday = Digits(field + 6, 2);
  utc.tm_hour = Digits(field + 8, 2);
  utc.tm_min = Digits(field + 10, 2);
  utc.tm_sec = Digits(field + 12, 2);
  if (utc.tm_year < 0 || utc.tm_mon < 0 || utc.tm_mday < 1 || utc.tm_hour < 0 || utc.tm_min < 0 ||
      utc.tm_sec < 0) {
    return 0;
  }
  const auto quarters = static_cast<signed char>(field[16]);
  return DosStampOf(::timegm(&utc) - quarters * 15 * 60).date;
}

// The whole data of the entry just read; false when it cannot be held in memory.
bool ReadData(archive* a, std::int64_t size, std::string& data) {
  if (size > kLargestArchive) return false;
  try {
    data.resize(static_cast<std::size_t>(size > 0 ? size : 0));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::size_t filled = 0;
  while (filled < data.size()) {
    const la_ssize_t n = archive_read_data(a, data.data() + filled, data.size() - filled);
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  data.resize(filled);
  return true;
}

// The parts of a path between its slashes, "." and empty ones left out.
std::vector<std::string_view> PathParts(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.push_back(part);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return parts;
}

// Why the root folder that a descriptor's root record gives cannot be read, on a CD of volume
// bytes (its own word) in an image of held bytes; empty when it can.
std::string RootProblem(const unsigned char* root, std::uint32_t block, std::uint64_t volume,
                        std::uint64_t held) {
  const std::uint64_t end = std::uint64_t{Little(root + 2, 4)} * block + Little(root + 10, 4);
  if (end <= volume && end <= held) return {};
  if (end > volume && end > held) return "it lies past the end of the CD";
  if (end > volume) {
    return "the CD's size, " + std::to_string(volume) + " bytes, ends before it (at byte " +
           std::to_string(end) + ")";
  }
  return "the image is cut before it (" + std::to_string(held) + " of the CD's " +
         std::to_string(volume) + " bytes)";
}

// libarchive takes a CD's Rock Ridge names over its Joliet ones: Rock Ridge is read only where
// there is no Joliet.
bool OpenCd(LibarchiveSource& source, bool joliet) {
  archive* a = source.get();
  archive_read_support_format_iso9660(a);
  if (joliet) archive_read_set_format_option(a, "iso9660", "rockridge", nullptr);
  return source.Open();
}

// The descriptions of the DESCRIPT.ION files (by their paths, each the first of its folder), read
// in a second pass over the CD once the tree holds every name they may describe: libarchive
// gives a CD's files in the order of their data, not folder by folder.
void ReadCdDescriptions(ByteSource& image, bool joliet,
                        const std::unordered_map<std::string, std::size_t>& files,
                        const std::string& where, CdTree& tree, WalkSink& sink) {
  LibarchiveSource source(image);
  if (files.empty() || !OpenCd(source, joliet)) return;
  std::string block(kBlockBytes, '\0');
  std::size_t left = files.size();
  for (archive_entry* entry; left > 0 && (entry = source.Next()) != nullptr;) {
    const std::string pathname = LibarchiveSource::PathOf(entry);
    std::string path;
    for (const std::string_view part : PathParts(pathname)) path.append("/").append(part);
    const auto file = files.find(path);
    if (file == files.end()) continue;
    --left;
    CdNode& folder = tree.nodes[file->second];
    const std::vector<DiskEntry> entries = EntriesOf(tree, file->second);
    DescriptionReader reader(DescribableNames(entries, DosNamesOf(entries)));
    la_ssize_t n;
    while ((n = archive_read_data(source.get(), block.data(), block.size())) > 0) {
      reader.Feed(std::string_view(block.data(), static_cast<std::size_t>(n)));
    }
    if (n < 0) {
      sink.Report(kTopFolder,
                  {.place = InImage(where, path), .what = "cut short: " + source.Error()});
    }
    folder.descriptions = reader.Finish();
  }
}

// Each folder of a damaged CD that libarchive did not reach, or reached but not every entry of,
// as the CD's own directory records give them.
void TellLostFolders(ByteSource& image, const std::string& where,
                     const std::unordered_map<std::string, std::size_t>& by_path,
                     const CdTree& tree, const std::string& why, WalkSink& sink) {
  for (const IsoFolder& folder : IsoFolders(image)) {
    const auto read = by_path.find(folder.path);
    const std::string place = InImage(where, folder.path.empty() ? "/" : folder.path);
    if (read == by_path.end() || (read->second != 0 && !tree.nodes[read->second].directory)) {
      sink.Report(kTopFolder, {.place = place,
                               .what = "folder left out: the CD cannot be read "
                                       "this far (" +
                                       why + ")"});
      continue;
    }
    const auto lost = std::count_if(
        folder.entries.begin(), folder.entries.end(),
        [&](const std::string& name) { return !by_path.contains(folder.path + "/" + name); });
    if (lost > 0) {
      sink.Report(kTopFolder, {.place = place,
                               .what = "folder cut short: " + std::to_string(lost) + " of its " +
                                       std::to_string(folder.entries.size()) +
                                       " entries cannot be read (" + why + ")"});
    }
  }
}

// Each folder, archive and DESCRIPT.ION of a cut CD whose records or data run past the held
// bytes: what is read of them there is zeros.
void TellFilesPastTheCut(ByteSource& image, std::uint64_t held, const std::string& where,
                         WalkSink& sink) {
  for (const IsoFolder& folder : IsoFolders(image)) {
    if (folder.end > held) {
      sink.Report(kTopFolder, {.place = InImage(where, folder.path.empty() ? "/" : folder.path),
                               .what = "folder lost to the cut: its entries lie past the "
                                       "image's end"});
      continue;
    }
    for (const IsoFile& file : folder.files) {
      const std::uint64_t end = file.start + file.size;
      if (end <= held || (!IsArchiveFile(file.name) && !IsDescriptionFile(file.name))) continue;
      const std::uint64_t lost = end - std::max(held, file.start);
      sink.Report(kTopFolder,
                  {.place = InImage(where, folder.path + "/" + file.name),
                   .what = "lost to the cut: " + std::to_string(lost) + " of its " +
                           std::to_string(file.size) + " bytes lie past the image's end"});
    }
  }
}

}  // namespace

std::optional<IsoVolume> ReadIsoVolume(ByteSource& image) {
  unsigned char descriptor[kDescriptorBytes];
  if (image.ReadAt(kDescriptorOffset, descriptor, kDescriptorBytes) !=
          static_cast<long>(kDescriptorBytes) ||
      descriptor[0] != 1 ||
      std::string_view(reinterpret_cast<char*>(descriptor + 1), 5) != "CD001") {
    return std::nullopt;
  }
  IsoVolume volume;
  volume.id.assign(reinterpret_cast<char*>(descriptor + 40), 32);
  while (!volume.id.empty() && (volume.id.back() == ' ' || volume.id.back() == '\0')) {
    volume.id.pop_back();
  }
  volume.date = DescriptorDate(descriptor + 813);
  const std::uint32_t block = Little(descriptor + 128, 2);
  volume.bytes = std::uint64_t{Little(descriptor + 80, 4)} * block;
  // The Joliet names' descriptor, which libarchive reads the folders from, has a root of its own.
  const IsoRoots roots = ReadIsoRoots(image);
  for (const std::optional<RootRecord>& root : {roots.primary, roots.joliet}) {
    if (root && volume.root_problem.empty()) {
      volume.root_problem = RootProblem(root->data(), block, volume.bytes, image.Size());
    }
  }
  return volume;
}

bool ReadIsoTree(ByteSource& image, std::uint64_t held, const std::string& where, WalkSink& sink,
                 std::string& error) {
  CdTree tree;
  LibarchiveSource source(image);
  archive* a = source.get();
  // Every folder and file by its path in the CD.
  std::unordered_map<std::string, std::size_t> by_path = {{"", 0}};
  // The first DESCRIPT.ION of each folder, by its path, and the folders that have one.
  std::unordered_map<std::string, std::size_t> description_files;
  std::unordered_set<std::size_t> described;
  const auto damaged = [&] {
    sink.Report(kTopFolder, {.place = where,
                             .what = "damaged CD image (" + source.Error() +
                                     "), listed as far as it can be read"});
  };
  const bool joliet = ReadIsoRoots(image).joliet.has_value();
  if (!OpenCd(source, joliet)) {
    error = "its root folder cannot be read: " + source.Error();
    return false;
  }
  while (archive_entry* entry = source.Next()) {
    const std::string pathname = LibarchiveSource::PathOf(entry);
    const std::vector<std::string_view> parts = PathParts(pathname);
    if (parts.empty()) continue;  // the top folder
    // The folders on the way, made when the CD lists a file before its folder.
    std::size_t parent = 0;
    std::string path;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      path += "/";
      path += parts[i];
      const auto [it, made] = by_path.try_emplace(path, 0);
      if (made) {
        CdNode folder;
        folder.name = std::string(parts[i]);
        folder.attr = kDirectoryAttr;
        folder.directory = true;
        it->second = tree.Add(parent, std::move(folder));
      }
      parent = it->second;
    }
    path += "/";
    path += parts.back();

    const bool directory = archive_entry_filetype(entry) == AE_IFDIR;
    CdNode node;
    node.name = std::string(parts.back());
    node.attr = directory ? kDirectoryAttr : kFileAttr;
    node.directory = directory;
    node.stamp = DosStampOf(archive_entry_mtime(entry));
    if (!directory) {
      node.size = archive_entry_size(entry);
      // A file that shares its data with one listed before it is given as a link to that one.
      // An archive's members are listed once, with the first: a CD of a few blocks can hold a
      // thousand records of one large archive's data.
      const char* link = archive_entry_hardlink(entry);
      if (!archive_entry_size_is_set(entry) && link != nullptr) {
        const auto target = by_path.find("/" + std::string(link));
        if (target != by_path.end()) {
          const CdNode& same = tree.nodes[target->second];
          node.size = same.size;
          if (same.archive) {
            sink.Report(kTopFolder, {.place = InImage(where, path),
                                     .what = "shares its data with /" + std::string(link) +
                                             ", whose members are listed there once"});
          }
        }
      } else if (IsArchiveFile(node.name)) {
        std::string data;
        if (!ReadData(a, node.size, data)) {
          sink.Report(kTopFolder, {.place = InImage(where, path),
                                   .what = "left out: " + std::to_string(node.size) +
                                           " bytes are more than can be read into memory"});
        } else {
          MemoryBytes bytes(data);
          std::string problem;
          node.members = ArchiveFolderEntries(node.name, bytes, problem);
          node.archive = true;
          if (!problem.empty()) {
            sink.Report(kTopFolder, {.place = InImage(where, path), .what = std::move(problem)});
          }
        }
      } else if (IsDescriptionFile(node.name) && described.insert(parent).second) {
        description_files.emplace(path, parent);
      }
    }
    const auto [it, made] = by_path.try_emplace(path, 0);
    if (made) {
      it->second = tree.Add(parent, std::move(node));
    } else if (directory) {
      // A folder made on the way gets its date now.
      tree.nodes[it->second].stamp = node.stamp;
    }
  }
  if (source.Damaged()) {
    // Listed empty, the CD would replace what a catalogue holds of it with nothing.
    if (tree.nodes.size() == 1) {
      error = "its root folder cannot be read: " + source.Error();
      return false;
    }
    damaged();
    TellLostFolders(image, where, by_path, tree, source.Error(), sink);
  }
  tree.SortByName();
  ReadCdDescriptions(image, joliet, description_files, where, tree, sink);
  if (held < image.Size()) TellFilesPastTheCut(image, held, where, sink);
  TellTree(tree, sink);
  return true;
}

}  // namespace catprint::scan
