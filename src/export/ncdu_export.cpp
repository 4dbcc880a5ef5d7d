// ncdu's JSON export, which ncdu -f and gdu -f open: [1, 2, {header}, [{root}, ITEM, ...]], a
// folder an array whose first element is its own info object, anything else an object. The
// catalogue is the root, each volume a folder in it, directories and archives folders, members
// inside their archive. A file or archive has its size as "asize" and "dsize", a member "asize"
// only, so the disk usage ncdu adds up is the volumes' own. "mtime" is the DOS date and time in
// local time; the comment, the attribute byte and a volume's free space travel in keys of our
// own ("x-comment", "x-attr", "x-free"), which both readers pass over.
#include "export/export_writer.h"

namespace catprint {
namespace {

class NcduWriter : public ExportWriter {
 public:
  NcduWriter(OutputSink& sink, const ExportProgress& progress, const CatalogEntry& root)
      : ExportWriter(sink, progress), root_(root) {}

  void Begin(std::string_view catalog_name) override {
    std::string& out = Text();
    out += "[1,2,{\"progname\":\"catprint\",\"progver\":\"" CATPRINT_VERSION "\",\"timestamp\":";
    out += std::to_string(Timestamp());
    out += "},\n[{\"name\":\"";
    AppendUtf8Text(out, catalog_name, escapes_);
    out += "\"}";
  }

  void End() override { Text() += "]]\n"; }

  void Item(const OutlineItem& item) override {
    std::string& out = Text();
    const bool folder = item.kind == EntryKind::kVolume || item.kind == EntryKind::kFolder ||
                        item.kind == EntryKind::kArchive || item.folder != nullptr;
    out += folder ? ",\n[{\"name\":\"" : ",\n{\"name\":\"";
    AppendText(out, item.stray ? item.Path(path_) : item.entry.Name.View(), escapes_);
    out += '"';
    const double size = item.entry.Size;
    if (item.kind != EntryKind::kVolume && size >= 0) {
      out += ",\"asize\":";
      AppendSize(out, size);
      if (item.kind != EntryKind::kMember) {
        out += ",\"dsize\":";
        AppendSize(out, size);
      }
    }
    const auto mtime = times_.Of(item.entry.Date, item.entry.ExtraText.View());
    if (mtime) {
      out += ",\"mtime\":";
      out += std::to_string(*mtime < 0 ? 0 : *mtime);
    }
    if (item.kind == EntryKind::kVolume && HasSize(size)) {
      out += ",\"x-free\":";
      AppendSize(out, size);
    }
    const std::string_view comment = item.Comment();
    if (!comment.empty()) {
      out += ",\"x-comment\":\"";
      AppendText(out, comment, escapes_);
      out += '"';
    }
    out += ",\"x-attr\":";
    AppendAttributes(out, item.entry.Attr);
    out += '}';
    // A folder that nothing opens is an empty one; a volume is always entered.
    if (folder && item.folder == nullptr && item.kind != EntryKind::kVolume) out += ']';
    out_.Pass();
  }

  void Enter(const OutlineItem&) override {}
  void Leave(const OutlineItem&) override { Text() += ']'; }

 private:
  // When the catalogue was made, as near as it tells: the day its newest volume was catalogued
  // (so an export of the same catalogue is the same bytes), 0 when no volume has a date.
  std::int64_t Timestamp() {
    std::int64_t newest = 0;
    for (const CatalogEntry* v = root_.Child(); v != nullptr; v = v->Next()) {
      const auto seconds = times_.Of(v->Date, {});
      if (seconds && *seconds > newest) newest = *seconds;
    }
    return newest;
  }

  const CatalogEntry& root_;
  UnixTimes times_;
  const EscapeTable escapes_ = JsonEscapes();
};

}  // namespace

std::unique_ptr<ExportWriter> MakeNcduWriter(OutputSink& sink, const ExportProgress& progress,
                                             const CatalogEntry& root) {
  return std::make_unique<NcduWriter>(sink, progress, root);
}

}  // namespace catprint
