// CSV by RFC 4180: a header row, then one row per entry, lines ending in CR LF; a field that
// holds a comma, a quote or a line break is quoted, its quotes doubled. A field that begins as
// a spreadsheet formula does gets a leading ' unless the export is raw (exports.h).
#include "export/export_writer.h"

namespace catprint {
namespace {

// A field's text with its quotes doubled, whether it must be quoted, and whether it takes the '
// that keeps a spreadsheet from reading it as a formula.
struct Field {
  std::string text;
  bool quoted = false;
  bool formula = false;
};

// The first characters that make a spreadsheet read a field as a formula.
bool StartsFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

class CsvWriter : public ExportWriter {
 public:
  CsvWriter(OutputSink& sink, const ExportProgress& progress, bool raw)
      : ExportWriter(sink, progress), raw_(raw) {}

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
      if (folder_.formula) out += '\'';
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
    const bool quoted = AppendText(out, item.Comment(), escapes_);
    if (!raw_ && StartsFormula(std::string_view(out).substr(comment_at))) {
      out.insert(comment_at, 1, '\'');
    }
    if (quoted) {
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
    field.formula = !raw_ && StartsFormula(field.text);
  }

  static void Append(std::string& out, const Field& field) {
    if (field.quoted) out += '"';
    if (field.formula) out += '\'';
    out += field.text;
    if (field.quoted) out += '"';
  }

  // A comma or a line break stays as it is but makes the field quoted.
  const EscapeTable escapes_ = EscapeTable()
                                   .Escaping('"', "\"\"")
                                   .Escaping(',', ",")
                                   .Escaping('\r', "\r")
                                   .Escaping('\n', "\n");
  const bool raw_;
  const CatalogEntry* volume_of_ = nullptr;
  Field volume_;
  EntryHandle folder_of_ = 0;
  Field folder_;
  Field name_;
  Field path_field_;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeCsvWriter(OutputSink& sink, const ExportProgress& progress,
                                            bool raw) {
  return std::make_unique<CsvWriter>(sink, progress, raw);
}

}  // namespace catprint
