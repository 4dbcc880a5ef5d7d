// CSV by RFC 4180: a header row, then one row per entry, lines ending in CR LF; a field that
// holds a comma, a quote or a line break is quoted, its quotes doubled.
#include "export/export_writer.h"

namespace catprint {
namespace {

// A field's text with its quotes doubled, and whether it must be quoted.
struct Field {
  std::string text;
  bool quoted = false;
};

class CsvWriter : public ExportWriter {
 public:
  using ExportWriter::ExportWriter;

  void Begin(std::string_view) override {
    Text() += "volume,path,name,kind,size,date,attributes,comment\r\n";
  }
  void End() override {}
  void Enter(const OutlineItem&) override {}
  void Leave(const OutlineItem&) override {}

  void Item(const OutlineItem& item) override {
    std::string& out = Text();
    // The volume's and the folder's fields are made once for all their entries.
    if (&item.volume != volume_of_) {
      volume_of_ = &item.volume;
      Make(volume_, item.volume.Name.View());
    }
    Append(out, volume_);
    out += ',';
    Make(name_, item.entry.Name.View());
    if (item.kind == EntryKind::kVolume || item.stray) {
      Make(path_field_, item.Path(path_));
      Append(out, path_field_);
    } else {
      if (item.entry.parent != folder_of_) {
        folder_of_ = item.entry.parent;
        Make(folder_, item.folder_path);
      }
      const bool quoted = folder_.quoted || name_.quoted;
      if (quoted) out += '"';
      out += folder_.text;
      out += '\\';
      out += name_.text;
      if (quoted) out += '"';
    }
    out += ',';
    Append(out, name_);
    out += ',';
    out += KindName(item.kind);
    out += ',';
    AppendSize(out, item.entry.Size);
    out += ',';
    AppendDate(out, item.entry.Date);
    out += ',';
    AppendAttributes(out, item.entry.Attr);
    out += ',';
    const std::size_t comment_at = out.size();
    if (AppendText(out, item.Comment(), escapes_)) {
      out.insert(comment_at, 1, '"');
      out += '"';
    }
    out += "\r\n";
    out_.Pass();
  }

 private:
  // The field's text made again in place, so its room is kept from row to row.
  void Make(Field& field, std::string_view cp437) const {
    field.text.clear();
    field.quoted = AppendText(field.text, cp437, escapes_);
  }

  static void Append(std::string& out, const Field& field) {
    if (field.quoted) out += '"';
    out += field.text;
    if (field.quoted) out += '"';
  }

  // A comma or a line break stays as it is but makes the field quoted.
  const EscapeTable escapes_ = EscapeTable()
                                   .Escaping('"', "\"\"")
                                   .Escaping(',', ",")
                                   .Escaping('\r', "\r")
                                   .Escaping('\n', "\n");
  const CatalogEntry* volume_of_ = nullptr;
  Field volume_;
  EntryHandle folder_of_ = 0;
  Field folder_;
  Field name_;
  Field path_field_;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeCsvWriter(OutputSink& sink, const ExportProgress& progress) {
  return std::make_unique<CsvWriter>(sink, progress);
}

}  // namespace catprint
