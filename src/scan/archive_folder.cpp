#include "scan/archive_folder.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <unordered_set>

#include "formats/archive_formats.h"
#include "formats/ascii_case.h"
#include "formats/catalog_line.h"
#include "formats/utf8.h"
#include "scan/arc_reader.h"
#include "scan/archive_reader.h"
#include "scan/dos_names.h"
#include "scan/dos_text.h"
#include "scan/long_names.h"

namespace catprint::scan {
namespace {

std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

// A member's path split into its folders (joined by '\') and its name; archives made on DOS
// write '\' between folders, the others '/', and TAR writers often start with "./".
struct MemberPath {
  std::string folders;
  std::string_view name;
  std::size_t depth = 0;
};

MemberPath SplitPath(std::string_view path) {
  MemberPath split;
  while (!path.empty()) {
    const std::size_t cut = path.find_first_of("/\\");
    const std::string_view part = path.substr(0, cut);
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    if (part.empty() || part == ".") continue;
    if (!split.name.empty()) {
      if (!split.folders.empty()) split.folders += '\\';
      split.folders += split.name;
      ++split.depth;
    }
    split.name = part;
  }
  return split;
}

// unnamed: the names made up for members that have none.
std::vector<ListedEntry> FlattenedMembers(const std::vector<ArchiveMember>& members,
                                          std::vector<std::string>& unnamed) {
  std::vector<MemberPath> paths;
  paths.reserve(members.size());
  for (const ArchiveMember& member : members) paths.push_back(SplitPath(member.path));
  std::vector<std::size_t> order(members.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (paths[a].depth != paths[b].depth) return paths[a].depth < paths[b].depth;
    return members[a].path < members[b].path;
  });
  std::vector<std::string_view> names;
  names.reserve(order.size());
  for (const std::size_t i : order) names.push_back(paths[i].name);
  std::vector<std::string> dos_names = ShortNames(names);

  std::vector<ListedEntry> entries;
  entries.reserve(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t i = order[k];
    ListedEntry& entry = entries.emplace_back();
    entry.name = std::move(dos_names[k]);
    if (paths[i].name.empty()) unnamed.push_back(entry.name);
    entry.size = members[i].size;
    entry.stamp = members[i].stamp;
    if (paths[i].depth > 0) {
      const std::string path = paths[i].folders + '\\' + std::string(paths[i].name);
      entry.comment = CommentText(path, formats::IsUtf8(path), formats::kCommentLength);
    } else {
      entry.long_name = LongNameOf(paths[i].name, entry.name);
    }
  }
  return entries;
}

// ARC members keep the names their headers hold; one that holds none is given NONAME~N, a name
// no other member has.
std::vector<ListedEntry> ArcMembers(const std::vector<ArchiveMember>& members,
                                    std::vector<std::string>& unnamed) {
  std::unordered_set<std::string_view> taken;
  for (const ArchiveMember& member : members) taken.insert(member.path);
  std::vector<ListedEntry> entries;
  unsigned number = 0;
  for (const ArchiveMember& member : members) {
    ListedEntry& entry = entries.emplace_back();
    entry.name = member.path;
    while (entry.name.empty()) {
      std::string made = std::string(kNamelessBase) + "~" + std::to_string(++number);
      if (taken.contains(made)) continue;
      unnamed.push_back(made);
      entry.name = std::move(made);
    }
    entry.size = member.size;
    entry.stamp = member.stamp;
  }
  return entries;
}

}  // namespace

bool IsArchiveFile(std::string_view name) {
  const std::string_view extension = ExtensionOf(name);
  for (const formats::ArchiveFormat& format : formats::kArchiveFormats) {
    if (format.scanned && formats::SameInAnyCase(extension, format.extension)) return true;
  }
  return false;
}

std::vector<ListedEntry> ArchiveFolderEntries(std::string_view name, ByteSource& bytes,
                                              std::string& problem) {
  const bool arc = formats::SameInAnyCase(ExtensionOf(name), "ARC");
  const ArchiveListing listing = arc ? ReadArcMembers(bytes) : ReadArchiveMembers(bytes);
  std::vector<std::string> unnamed;
  std::vector<ListedEntry> entries =
      arc ? ArcMembers(listing.members, unnamed) : FlattenedMembers(listing.members, unnamed);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; });

  problem.clear();
  if (listing.encrypted || !listing.damage.empty()) {
    problem = listing.encrypted ? "encrypted archive" : "damaged archive";
    if (!listing.damage.empty()) problem += " (" + listing.damage + ")";
    problem += ", listed as far as it can be read";
  }
  if (!unnamed.empty()) {
    if (!problem.empty()) problem += "; ";
    problem += unnamed.size() == 1 ? "a member without a name listed as "
                                   : "members without a name listed as ";
    for (std::size_t i = 0; i < unnamed.size(); ++i) {
      problem += (i == 0 ? "" : ", ") + unnamed[i];
    }
  }
  return entries;
}

}  // namespace catprint::scan
