// One self-contained HTML5 page: the style sheet inline (with one for print), no script. Each
// volume is a section under a heading with its free space; its entries a table (right-aligned
// sizes, dates, comments); the entries of each folder and archive a table of their own in a
// collapsible <details> right below its row. All text is escaped.
#include <vector>

#include "export/export_writer.h"

namespace catprint {
namespace {

constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="catprint )" CATPRINT_VERSION R"(">
<style>
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em; color: #222; background: #fff; }
h1 { font-size: 1.4em; margin: 0 0 0.5em; }
h2 { font-size: 1.15em; margin: 1.6em 0 0.2em; padding-bottom: 0.1em; border-bottom: 2px solid #447; }
h2 .free { font-weight: normal; font-size: 0.85em; color: #555; margin-left: 1em; }
p.about { margin: 0.2em 0 0.6em; color: #444; }
p.about .date { margin-right: 1em; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; }
th.name { width: 30%; }
th.size { width: 11%; }
th.date { width: 12%; }
th, td { padding: 0.1em 0.6em; text-align: left; vertical-align: top; }
th { border-bottom: 1px solid #999; font-weight: 600; }
td.name { font-family: ui-monospace, "DejaVu Sans Mono", monospace; white-space: pre;
  overflow-wrap: anywhere; }
td.size, th.size { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
td.date { white-space: nowrap; }
tr.folder td.name, tr.archive td.name { font-weight: 600; }
tr.folder td.name::after { content: "\\"; }
tr.contents > td { padding: 0 0 0.4em 1.8em; }
details > summary { cursor: pointer; color: #447; }
details table { border-left: 2px solid #ccd; }
footer { margin-top: 2em; color: #777; font-size: 0.85em; }
@media print {
  body { margin: 0; font-size: 9pt; color: #000; }
  h2 { break-after: avoid; border-bottom-color: #000; }
  tr { break-inside: avoid; }
  details > summary { list-style: none; color: #000; }
  details > summary::-webkit-details-marker { display: none; }
  details table { border-left-color: #999; }
}
</style>
)";

class HtmlWriter : public ExportWriter {
 public:
  using ExportWriter::ExportWriter;

  void Begin(std::string_view catalog_name) override {
    std::string& out = Text();
    out += kHead;
    out += "<title>";
    AppendUtf8Text(out, catalog_name, escapes_);
    out += "</title>\n</head>\n<body>\n<h1>";
    AppendUtf8Text(out, catalog_name, escapes_);
    out += "</h1>\n";
  }

  void End() override {
    std::string& out = Text();
    out += "<footer><p>";
    out += std::to_string(volumes_);
    out += volumes_ == 1 ? " volume, " : " volumes, ";
    out += std::to_string(entries_);
    out += entries_ == 1 ? " entry" : " entries";
    out += "; written by catprint " CATPRINT_VERSION "</p></footer>\n</body>\n</html>\n";
  }

  void Item(const OutlineItem& item) override {
    std::string& out = Text();
    if (item.kind == EntryKind::kVolume) {
      ++volumes_;
      Volume(item);
      return;
    }
    ++entries_;
    if (!levels_.back().table) {
      out +=
          "<table>\n<thead><tr><th class=\"name\">Name</th><th class=\"size\">Size</th>"
          "<th class=\"date\">Date</th><th>Comment</th></tr></thead>\n<tbody>\n";
      levels_.back().table = true;
    }
    out += "<tr class=\"";
    out += KindName(item.kind);
    out += "\"><td class=\"name\">";
    AppendText(out, item.stray ? item.Path(path_) : item.entry.Name.View(), escapes_);
    out += "</td><td class=\"size\">";
    AppendSize(out, item.entry.Size);
    out += "</td><td class=\"date\">";
    AppendDate(out, item.entry.Date);
    out += "</td><td class=\"comment\">";
    AppendText(out, item.Comment(), escapes_);
    out += "</td></tr>\n";
    out_.Pass();
  }

  void Enter(const OutlineItem& item) override {
    levels_.push_back({});
    if (item.kind == EntryKind::kVolume) return;
    int count = 0;
    for (const CatalogEntry* e = item.folder->Child(); e != nullptr; e = e->Next()) ++count;
    std::string& out = Text();
    out += "<tr class=\"contents\"><td colspan=\"4\"><details open><summary>";
    AppendText(out, item.entry.Name.View(), escapes_);
    out += ": ";
    out += std::to_string(count);
    out += count == 1 ? " entry" : " entries";
    out += "</summary>\n";
  }

  void Leave(const OutlineItem& item) override {
    std::string& out = Text();
    if (levels_.back().table) out += "</tbody>\n</table>\n";
    const bool empty = !levels_.back().table;
    levels_.pop_back();
    if (item.kind != EntryKind::kVolume) {
      out += "</details></td></tr>\n";
      return;
    }
    if (empty) out += "<p class=\"about\">No entries.</p>\n";
    out += "</section>\n";
  }

 private:
  void Volume(const OutlineItem& item) {
    std::string& out = Text();
    out += "<section class=\"volume\">\n<h2>";
    AppendText(out, item.entry.Name.View(), escapes_);
    if (HasSize(item.entry.Size)) {
      out += " <span class=\"free\">";
      AppendSize(out, item.entry.Size);
      out += " bytes free</span>";
    }
    out += "</h2>\n";
    const std::string_view comment = item.Comment();
    if (!IsDate(item.entry.Date) && comment.empty()) return;
    out += "<p class=\"about\">";
    if (IsDate(item.entry.Date)) {
      out += "<span class=\"date\">";
      AppendDate(out, item.entry.Date);
      out += "</span>";
    }
    if (!comment.empty()) {
      out += "<span class=\"comment\">";
      AppendText(out, comment, escapes_);
      out += "</span>";
    }
    out += "</p>\n";
  }

  const EscapeTable escapes_ = EscapeTable(EscapeTable::Controls::kShown)
                                   .Escaping('&', "&amp;")
                                   .Escaping('<', "&lt;")
                                   .Escaping('>', "&gt;")
                                   .Escaping('"', "&quot;")
                                   .Escaping('\'', "&#39;");
  struct Level {
    bool table = false;  // its table has begun
  };
  std::vector<Level> levels_;
  long volumes_ = 0;
  long entries_ = 0;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeHtmlWriter(OutputSink& sink, const ExportProgress& progress) {
  return std::make_unique<HtmlWriter>(sink, progress);
}

}  // namespace catprint
