#include "export/catalog_diff.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compare/entry_changes.h"
#include "export/outline.h"
#include "formats/ascii_case.h"
#include "formats/cp437.h"

namespace catprint {
namespace {

using compare::Change;
using compare::EntryChange;
using compare::EntryStamp;

// A volume's entries as the comparison takes them, the volume itself first (its path is its
// name alone), and each one's entry, for the line that names it.
struct VolumeListing {
  const CatalogEntry* volume = nullptr;
  std::vector<EntryStamp> stamps;
  std::vector<const CatalogEntry*> entries;
};

// The folder part of a path without the volume's name.
std::string_view WithoutVolume(std::string_view path, std::string_view volume) {
  return path.starts_with(volume) ? path.substr(volume.size()) : path;
}

// Every volume of a catalogue with its entries, from one walk of the outline. The paths are
// views into the tree: a folder's path is its folder entry's comment.
class Listings : public OutlineVisitor {
 public:
  explicit Listings(const CatalogEntry& root) { WalkOutline(root, *this); }

  std::vector<VolumeListing> volumes;

  void Item(const OutlineItem& item) override {
    const CatalogEntry& entry = item.entry;
    if (item.kind == EntryKind::kVolume) {
      volumes.push_back({&entry, {}, {}});
      volume_name_ = entry.Name.View();
      volumes.back().stamps.push_back({{}, {}, entry.Size, entry.Date});
      volumes.back().entries.push_back(&entry);
      return;
    }
    VolumeListing& listing = volumes.back();
    EntryStamp stamp{{}, entry.Name.View(), entry.Size, entry.Date};
    if (item.stray) {
      // A folder entry outside the tree goes by its path, its comment (or its name alone).
      if (entry.HasComment()) {
        stamp.folder = WithoutVolume(entry.CommentText(), volume_name_);
        stamp.name = {};
      }
    } else {
      if (entry.parent != parent_) {
        parent_ = entry.parent;
        folder_ = WithoutVolume(entry.Parent()->CommentText(), volume_name_);
      }
      stamp.folder = folder_;
    }
    listing.stamps.push_back(stamp);
    listing.entries.push_back(&entry);
  }
  void Enter(const OutlineItem&) override {}
  void Leave(const OutlineItem&) override {}

 private:
  std::string_view volume_name_;
  EntryHandle parent_ = 0;
  std::string_view folder_;
};

class DiffWriter {
 public:
  explicit DiffWriter(OutputSink& sink) : out_(sink) {}

  // One line: the sign, the path, the size and date of one side, or of both.
  void Line(char sign, std::string_view path, const CatalogEntry& entry,
            const CatalogEntry* now = nullptr) {
    std::string& out = out_.Text();
    out += sign;
    out += '\t';
    AppendText(out, path, shown_);
    AppendStamp(out, entry);
    if (now != nullptr) AppendStamp(out, *now);
    out += '\n';
    out_.Pass();
    ++lines_;
  }

  DiffResult Finish() {
    DiffResult result;
    result.differences = lines_;
    result.write_failed = !out_.Flush();
    return result;
  }
  bool Failed() const { return out_.Failed(); }

 private:
  static void AppendStamp(std::string& out, const CatalogEntry& entry) {
    out += '\t';
    AppendSize(out, entry.Size);
    out += '\t';
    AppendDate(out, entry.Date);
  }

  OutputBuffer out_;
  const EscapeTable shown_{EscapeTable::Controls::kShown};
  std::uint64_t lines_ = 0;
};

// The path of an entry of the listing, under the volume's name as the side names it, made in
// path.
std::string_view PathOf(const VolumeListing& listing, std::size_t index, std::string& path) {
  const EntryStamp& stamp = listing.stamps[index];
  path.assign(listing.volume->Name.View());
  path += stamp.folder;
  if (!stamp.name.empty()) path.append(1, '\\').append(stamp.name);
  return path;
}

// The lines of one volume in both catalogues, folder by folder in the order of their paths, and
// in each folder by name.
void DiffVolume(const VolumeListing& old, const VolumeListing& now, DiffWriter& writer) {
  std::vector<EntryChange> changes = compare::CompareEntries(old.stamps, now.stamps);
  const auto stamp_of = [&](const EntryChange& change) -> const EntryStamp& {
    return change.change == Change::kRemoved ? old.stamps[change.old_index]
                                             : now.stamps[change.new_index];
  };
  // A path removed and added (two entries of one path, one changed) keeps its "-" first.
  std::stable_sort(changes.begin(), changes.end(), [&](const EntryChange& a, const EntryChange& b) {
    const EntryStamp &x = stamp_of(a), &y = stamp_of(b);
    return x.folder != y.folder ? x.folder < y.folder : x.name < y.name;
  });
  std::string path;
  for (const EntryChange& change : changes) {
    switch (change.change) {
      case Change::kAdded:
        writer.Line('+', PathOf(now, change.new_index, path), *now.entries[change.new_index]);
        break;
      case Change::kRemoved:
        writer.Line('-', PathOf(old, change.old_index, path), *old.entries[change.old_index]);
        break;
      case Change::kChanged:
        writer.Line('~', PathOf(now, change.new_index, path), *old.entries[change.old_index],
                    now.entries[change.new_index]);
        break;
    }
    if (writer.Failed()) return;
  }
}

// Whether the volume is the one asked for: its name in any case, with or without its ":".
bool IsVolumeAskedFor(const CatalogEntry& volume, std::optional<std::string_view> typed) {
  if (!typed) return true;
  const auto asked = formats::Utf8ToCp437(*typed);
  if (!asked) return false;
  const std::string_view name = volume.Name.View();
  return formats::SameInAnyCase(name, *asked) ||
         (name.ends_with(':') && formats::SameInAnyCase(name.substr(0, name.size() - 1), *asked));
}

}  // namespace

DiffResult DiffCatalogs(const CatalogEntry& old_root, const CatalogEntry& new_root,
                        std::optional<std::string_view> volume, OutputSink& sink) {
  Listings old(old_root), now(new_root);
  DiffWriter writer(sink);
  std::vector<bool> paired(now.volumes.size());
  bool asked_for_found = false;
  for (const VolumeListing& listing : old.volumes) {
    if (!IsVolumeAskedFor(*listing.volume, volume)) continue;
    asked_for_found = true;
    const CatalogEntry* match = nullptr;
    std::size_t k = 0;
    for (; k < now.volumes.size(); ++k) {
      if (!paired[k] &&
          formats::SameInAnyCase(now.volumes[k].volume->Name.View(), listing.volume->Name.View())) {
        match = now.volumes[k].volume;
        break;
      }
    }
    if (match == nullptr) {
      writer.Line('-', listing.volume->Name.View(), *listing.volume);
    } else {
      paired[k] = true;
      DiffVolume(listing, now.volumes[k], writer);
    }
    if (writer.Failed()) break;
  }
  for (std::size_t k = 0; k < now.volumes.size() && !writer.Failed(); ++k) {
    const CatalogEntry& added = *now.volumes[k].volume;
    if (paired[k] || !IsVolumeAskedFor(added, volume)) continue;
    asked_for_found = true;
    writer.Line('+', added.Name.View(), added);
  }
  DiffResult result = writer.Finish();
  result.volume_missing = !asked_for_found && volume.has_value();
  return result;
}

}  // namespace catprint
