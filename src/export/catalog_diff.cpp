#include "export/catalog_diff.h"

#include <deque>
#include <string>
#include <unordered_map>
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

// The folder part of a path without the volume's name.
std::string_view WithoutVolume(std::string_view path, std::string_view volume) {
  return path.starts_with(volume) ? path.substr(volume.size()) : path;
}

// A volume's entries as the comparison takes them, the volume itself first (its path is its
// name alone), and each one's entry, for the line that names it; from a walk of the volume. The
// paths are views into the tree: a folder's path is its folder entry's comment. One volume is
// listed at a time, in the memory of the one before.
class VolumeListing : public OutlineVisitor {
 public:
  void List(const CatalogEntry& volume) {
    stamps.clear();
    entries.clear();
    parent_ = 0;
    WalkVolume(volume, *this);
  }

  const CatalogEntry* volume = nullptr;
  std::vector<EntryStamp> stamps;
  std::vector<const CatalogEntry*> entries;

  void Item(const OutlineItem& item) override {
    const CatalogEntry& entry = item.entry;
    if (item.kind == EntryKind::kVolume) {
      volume = &entry;
      volume_name_ = entry.Name.View();
      stamps.push_back({{}, {}, entry.Size, entry.Date});
      entries.push_back(&entry);
      return;
    }
    EntryStamp& stamp = stamps.emplace_back();
    stamp.size = entry.Size;
    stamp.date = entry.Date;
    if (item.stray && entry.HasComment()) {
      // A folder entry outside the tree goes by its path, its comment (or its name alone).
      stamp.folder = WithoutVolume(entry.CommentText(), volume_name_);
    } else {
      stamp.name = entry.Name.View();
      if (!item.stray) {
        if (entry.parent != parent_) {
          parent_ = entry.parent;
          folder_ = WithoutVolume(entry.Parent()->CommentText(), volume_name_);
        }
        stamp.folder = folder_;
      }
    }
    entries.push_back(&entry);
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
  explicit DiffWriter(OutputSink& sink) : out_(sink) { AppendText(separator_, "\\", shown_); }

  // The line of a volume that one catalogue has and the other does not.
  void VolumeLine(char sign, const CatalogEntry& volume) {
    std::string& out = Start(sign);
    AppendText(out, volume.Name.View(), shown_);
    End(volume, nullptr);
  }

  // The line of an entry of the listing, under the volume's name as that side names it, with
  // the size and date of entry, and of now too when it is given. The changes come folder by
  // folder, so the text of a folder's path is made once for its lines.
  void EntryLine(char sign, const VolumeListing& listing, std::size_t index,
                 const CatalogEntry& entry, const CatalogEntry* now = nullptr) {
    const EntryStamp& stamp = listing.stamps[index];
    if (listing.volume != folder_volume_ || stamp.folder.data() != folder_.data() ||
        stamp.folder.size() != folder_.size()) {
      folder_volume_ = listing.volume;
      folder_ = stamp.folder;
      folder_text_.clear();
      AppendText(folder_text_, listing.volume->Name.View(), shown_);
      AppendText(folder_text_, stamp.folder, shown_);
    }
    std::string& out = Start(sign);
    out += folder_text_;
    if (!stamp.name.empty()) {
      out += separator_;
      AppendText(out, stamp.name, shown_);
    }
    End(entry, now);
  }

  DiffResult Finish() {
    DiffResult result;
    result.differences = lines_;
    result.write_failed = !out_.Flush();
    return result;
  }
  bool Failed() const { return out_.Failed(); }

 private:
  std::string& Start(char sign) {
    std::string& out = out_.Text();
    out += sign;
    out += '\t';
    return out;
  }
  void End(const CatalogEntry& entry, const CatalogEntry* now) {
    std::string& out = out_.Text();
    AppendStamp(out, entry);
    if (now != nullptr) AppendStamp(out, *now);
    out += '\n';
    out_.Pass();
    ++lines_;
  }
  static void AppendStamp(std::string& out, const CatalogEntry& entry) {
    out += '\t';
    AppendSize(out, entry.Size);
    out += '\t';
    AppendDate(out, entry.Date);
  }

  OutputBuffer out_;
  const EscapeTable shown_{EscapeTable::Controls::kShown};
  std::string separator_;  // the "\\" between a folder's path and a name
  // The folder whose path the last line wrote, and that path's text.
  const CatalogEntry* folder_volume_ = nullptr;
  std::string_view folder_;
  std::string folder_text_;
  std::uint64_t lines_ = 0;
};

// The lines of one volume in both catalogues, folder by folder in the order of their paths, and
// in each folder by name.
void DiffVolume(const VolumeListing& old, const VolumeListing& now, DiffWriter& writer) {
  for (const EntryChange& change : compare::CompareEntries(old.stamps, now.stamps)) {
    switch (change.change) {
      case Change::kAdded:
        writer.EntryLine('+', now, change.new_index, *now.entries[change.new_index]);
        break;
      case Change::kRemoved:
        writer.EntryLine('-', old, change.old_index, *old.entries[change.old_index]);
        break;
      case Change::kChanged:
        writer.EntryLine('~', now, change.new_index, *old.entries[change.old_index],
                         now.entries[change.new_index]);
        break;
    }
    if (writer.Failed()) return;
  }
}

// The volumes of a catalogue that another one's volume is matched with, by its name in any case:
// of those of one name, the first not matched yet.
class VolumesByName {
 public:
  explicit VolumesByName(const CatalogEntry& root) {
    for (const CatalogEntry* v = root.Child(); v != nullptr; v = v->Next()) {
      by_name_[Key(v->Name.View())].push_back(volumes_.size());
      volumes_.push_back(v);
    }
    matched_.assign(volumes_.size(), false);
  }

  // The one matched with a volume of that name, or null.
  const CatalogEntry* Match(std::string_view name) {
    const auto it = by_name_.find(Key(name));
    if (it == by_name_.end() || it->second.empty()) return nullptr;
    const std::size_t index = it->second.front();
    it->second.pop_front();
    matched_[index] = true;
    return volumes_[index];
  }

  // Those not matched, in the catalogue's order.
  std::vector<const CatalogEntry*> Unmatched() const {
    std::vector<const CatalogEntry*> left;
    for (std::size_t k = 0; k < volumes_.size(); ++k) {
      if (!matched_[k]) left.push_back(volumes_[k]);
    }
    return left;
  }

 private:
  static std::string Key(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = formats::UpperLetter(c);
    return key;
  }

  std::vector<const CatalogEntry*> volumes_;
  std::vector<bool> matched_;
  std::unordered_map<std::string, std::deque<std::size_t>> by_name_;
};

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
  VolumesByName new_volumes(new_root);
  VolumeListing old, now;
  DiffWriter writer(sink);
  bool asked_for_found = false;
  for (const CatalogEntry* v = old_root.Child(); v != nullptr && !writer.Failed(); v = v->Next()) {
    if (!IsVolumeAskedFor(*v, volume)) continue;
    asked_for_found = true;
    const CatalogEntry* match = new_volumes.Match(v->Name.View());
    if (match == nullptr) {
      writer.VolumeLine('-', *v);
      continue;
    }
    old.List(*v);
    now.List(*match);
    DiffVolume(old, now, writer);
  }
  for (const CatalogEntry* added : new_volumes.Unmatched()) {
    if (writer.Failed()) break;
    if (!IsVolumeAskedFor(*added, volume)) continue;
    asked_for_found = true;
    writer.VolumeLine('+', *added);
  }
  DiffResult result = writer.Finish();
  result.volume_missing = !asked_for_found && volume.has_value();
  return result;
}

}  // namespace catprint
