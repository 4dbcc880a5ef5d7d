#include "scan/ncdu_volume.h"

#include <algorithm>

#include "formats/catalog_line.h"
#include "formats/utf8.h"
#include "scan/dos_text.h"
#include "scan/folder_listing.h"
#include "scan/ncdu_reader.h"
#include "scan/volume_builder.h"

namespace catprint::scan {
namespace {

constexpr std::uint8_t kVolumeBit = 0x08;

// The last part of a path ("/srv/tree" gives "tree"); a name that is no path stays as it is.
std::string LastPart(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool FromCatprint(const NcduHeader& header) {
  return header.progname == "catprint";
}

// An archive of catprint's export: a folder whose attributes are a file's.
bool IsArchive(const NcduItem& item) {
  return item.attr && (*item.attr & kDirectoryAttr) == 0;
}

// The first reading: the program, the root's name, and whether the root holds just one folder,
// a volume of catprint's.
class Shape : public NcduEvents {
 public:
  bool Header(const NcduHeader& header) override {
    catprint = FromCatprint(header);
    return true;
  }
  bool BeginFolder(const NcduItem& folder) override {
    if (++depth_ == 1) {
      root_name = folder.name;
    } else if (depth_ == 2) {
      ++root_items;
      if (folder.attr && (*folder.attr & kVolumeBit) != 0) volume_name = folder.name;
    }
    return true;
  }
  bool Item(const NcduItem&) override {
    root_items += depth_ == 1;
    return true;
  }
  bool EndFolder() override {
    --depth_;
    return true;
  }

  bool OneVolume() const { return catprint && root_items == 1 && !volume_name.empty(); }

  bool catprint = false;
  std::string root_name;
  std::string volume_name;
  long root_items = 0;

 private:
  int depth_ = 0;
};

// The export told to the sink as the walk of a folder tells it: each folder's items kept until
// the folder ends, then named, dated and told; the folders inside it begun as they come.
class Walk : public NcduEvents {
 public:
  Walk(WalkSink& sink, const std::string& where, bool catprint_volume)
      : sink_(sink), where_(where), catprint_volume_(catprint_volume) {}

  // The info of the folder that is the volume: its date, free space and comment.
  NcduItem top;
  // When the export was made.
  std::optional<std::int64_t> timestamp;

  bool Header(const NcduHeader& header) override {
    timestamp = header.timestamp;
    return true;
  }

  bool BeginFolder(const NcduItem& folder) override {
    ++depth_;
    // catprint's catalogue at the root is no folder of the volume: its one folder is.
    if (catprint_volume_ && depth_ == 1) return true;
    if (levels_.empty()) {
      top = folder;
      levels_.push_back({kTopFolder, false, {}, "/", folder.read_error});
      return true;
    }
    Level& parent = levels_.back();
    const std::size_t index = parent.items.size();
    parent.items.push_back({folder, !parent.archive});
    const FolderId id = sink_.BeginFolder(parent.id, index);
    std::string inside =
        parent.inside == "/" ? "/" + folder.name : parent.inside + "/" + folder.name;
    levels_.push_back(
        {id, parent.archive || IsArchive(folder), {}, std::move(inside), folder.read_error});
    return true;
  }

  bool Item(const NcduItem& item) override {
    if (levels_.empty()) return true;  // beside catprint's volume, which the shape rules out
    levels_.back().items.push_back({item, false});
    return true;
  }

  bool EndFolder() override {
    --depth_;
    if (levels_.empty() || (catprint_volume_ && depth_ == 0)) return true;
    Level level = std::move(levels_.back());
    levels_.pop_back();
    Tell(level);
    return true;
  }

 private:
  struct Pending {
    NcduItem item;
    bool opens_folder;
  };
  struct Level {
    FolderId id;
    bool archive;  // its items are an archive's members
    std::vector<Pending> items;
    std::string inside;  // its path in the export, for problems
    bool read_error;
  };

  void Tell(Level& level) {
    std::vector<DiskEntry> entries;
    entries.reserve(level.items.size());
    for (const Pending& pending : level.items) {
      const NcduItem& item = pending.item;
      const bool directory = pending.opens_folder && !IsArchive(item) && !level.archive;
      DiskEntry entry;
      entry.name = item.name;
      entry.attr = item.attr   ? static_cast<std::uint8_t>(*item.attr & ~kVolumeBit)
                   : directory ? kDirectoryAttr
                               : kFileAttr;
      entry.directory = directory;
      entry.size = static_cast<std::int64_t>(item.asize.value_or(item.dsize.value_or(0)));
      if (item.mtime) entry.stamp = DosStampOf(static_cast<std::time_t>(*item.mtime));
      entries.push_back(entry);
    }
    // The DOS names are made in the order of the names, as a folder's scan makes them, so an
    // export of a tree names its entries (LONGNA~1, LONGNA~2) as the scan of the tree does.
    std::vector<std::size_t> by_name(entries.size());
    for (std::size_t i = 0; i < by_name.size(); ++i) by_name[i] = i;
    std::stable_sort(by_name.begin(), by_name.end(), [&](std::size_t a, std::size_t b) {
      return entries[a].name < entries[b].name;
    });
    std::vector<DiskEntry> in_order;
    in_order.reserve(entries.size());
    for (const std::size_t i : by_name) in_order.push_back(entries[i]);
    std::vector<std::string> ordered_names = DosNamesOf(in_order);
    std::vector<std::string> names(entries.size());
    for (std::size_t k = 0; k < by_name.size(); ++k)
      names[by_name[k]] = std::move(ordered_names[k]);
    const Descriptions none;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const NcduItem& item = level.items[i].item;
      ListedEntry listed = ListedEntryOf(entries[i], std::move(names[i]), none);
      if (item.comment)
        listed.comment =
            CommentText(*item.comment, formats::IsUtf8(*item.comment), formats::kCommentLength);
      sink_.Entry(level.id, {.listed = std::move(listed),
                             .opens_folder = level.items[i].opens_folder,
                             .source_name = item.name});
    }
    if (level.read_error) {
      sink_.Report(level.id, {.place = InImage(where_, level.inside),
                              .what = "ncdu could not read all of this folder; listed as far as "
                                      "the export holds it"});
    }
    sink_.EndFolder(level.id, true);
  }

  WalkSink& sink_;
  const std::string& where_;
  const bool catprint_volume_;
  int depth_ = 0;
  std::vector<Level> levels_;
};

}  // namespace

NcduVolume::NcduVolume(int fd, std::uint64_t size, std::time_t file_time)
    : bytes_(fd, size), file_date_(DosStampOf(file_time).date) {}

std::unique_ptr<NcduVolume> NcduVolume::Open(int fd, std::uint64_t size, std::time_t file_time,
                                             std::string& error) {
  std::unique_ptr<NcduVolume> volume(new NcduVolume(fd, size, file_time));
  unsigned char head[kNcduHeadBytes] = {};
  const long got = volume->bytes_.ReadAt(0, head, sizeof head);
  if (got <= 0 || !LooksLikeNcduExport(std::string_view(reinterpret_cast<const char*>(head),
                                                        static_cast<std::size_t>(got)))) {
    return nullptr;
  }
  Shape shape;
  if (!ReadNcduExport(volume->bytes_, shape, error)) {
    error = "not an ncdu export catprint-scan reads (" + error + ")";
    return nullptr;
  }
  volume->catprint_volume_ = shape.OneVolume();
  volume->label_ = volume->catprint_volume_ ? shape.volume_name : LastPart(shape.root_name);
  return volume;
}

std::optional<Volume> NcduVolume::Scan(const std::string& where, const std::string& name,
                                       std::vector<Problem>& problems, std::string& error) {
  VolumeBuilder builder(name, where + ":");
  Walk walk(builder, where, catprint_volume_);
  if (!ReadNcduExport(bytes_, walk, error)) {
    // It was read whole a moment ago: the file changed since.
    if (error.empty()) error = "the export could not be read";
    return std::nullopt;
  }
  // The root's time (ncdu -e writes one), else when the export was made, else the file's.
  const std::optional<std::int64_t> when = walk.top.mtime ? walk.top.mtime : walk.timestamp;
  const std::uint16_t date = when ? DosStampOf(static_cast<std::time_t>(*when)).date : file_date_;
  Volume volume = builder.Finish(date, problems);
  volume.free_bytes = static_cast<std::int64_t>(walk.top.free.value_or(0));
  if (walk.top.comment) {
    volume.comment =
        CommentText(*walk.top.comment, formats::IsUtf8(*walk.top.comment), formats::kCommentLength);
  }
  return volume;
}

}  // namespace catprint::scan
