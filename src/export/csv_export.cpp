// CSV by RFC 4180: a header row, then one row per entry, lines ending in CR LF; a field that
// holds a comma, a quote or a line break is quoted, its quotes doubled.

#include "export/export_writer.h"

namespace catprint {
namespace {

const EscapeTable& QuoteEscapes() {
  static const EscapeTable table = [] {
    EscapeTable escapes;
    escapes['"'] = "\"\"";
    return escapes;
  }();
  return table;
}

void AppendField(std::string& out, std::string_view cp437) {
  if (cp437.find_first_of(",\"\r\n") == std::string_view::npos) {
    AppendText(out, cp437, NoEscapes());
    return;
  }
  out += '"';
  AppendText(out, cp437, QuoteEscapes());
  out += '"';
}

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
    AppendField(out, item.volume.Name.View());
    out += ',';
    AppendField(out, item.Path(path_));
    out += ',';
    AppendField(out, item.entry.Name.View());
    out += ',';
    out += KindName(item.kind);
    out += ',';
    AppendSize(out, item.entry.Size);
    out += ',';
    AppendDate(out, item.entry.Date);
    out += ',';
    AppendAttributes(out, item.entry.Attr);
    out += ',';
    AppendField(out, item.Comment());
    out += "\r\n";
    out_.Pass();
  }
};

}  // namespace

std::unique_ptr<ExportWriter> MakeCsvWriter(OutputSink& sink, const ExportProgress& progress) {
  return std::make_unique<CsvWriter>(sink, progress);
}

}  // namespace catprint
