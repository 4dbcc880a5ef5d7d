// One self-contained HTML5 page: the style sheet inline (with one for print) and a few lines of
// script for the buttons that open and close every folder. An index of the volumes (each a link
// to its section, with its files and their bytes) comes first. Each volume is a section under a
// heading with its free space; its entries a table (right-aligned sizes, dates, comments); the
// entries of each folder and archive a table of their own in a collapsible <details> right
// below its row, open when few entries lie below it and closed past that, so a browser lays out
// only what is open (content-visibility skips what is off the screen too). All text is escaped.
#include <cstdint>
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
section.volume { content-visibility: auto; contain-intrinsic-size: auto 30em; }
tr.contents > td > details { content-visibility: auto; contain-intrinsic-size: auto 1.5em; }
nav.volumes table { width: auto; margin-bottom: 0.6em; }
nav.volumes td.size, nav.volumes th.size { width: auto; }
nav.volumes tfoot td { border-top: 1px solid #999; font-weight: 600; }
p.tools button { font: inherit; margin-right: 0.5em; }
@media print {
  body { margin: 0; font-size: 9pt; color: #000; }
  h2 { break-after: avoid; border-bottom-color: #000; }
  tr:not(.contents) { break-inside: avoid; }
  section.volume, tr.contents > td > details { content-visibility: visible; }
  details::details-content { content-visibility: visible; display: block; }
  details > summary { list-style: none; color: #000; }
  details > summary::-webkit-details-marker { display: none; }
  details table { border-left-color: #999; }
  p.tools { display: none; }
}
</style>
)";

// Opens or closes every folder; before printing every folder opens, and afterwards each is put
// back as it was.
constexpr std::string_view kScript = R"(<script>
"use strict";
const folders = () => document.querySelectorAll("details");
for (const button of document.querySelectorAll("p.tools button")) {
  button.addEventListener("click", () => {
    const open = button.value === "open";
    for (const folder of folders()) folder.open = open;
  });
}
let closedBeforePrint = [];
addEventListener("beforeprint", () => {
  closedBeforePrint = [...folders()].filter((folder) => !folder.open);
  for (const folder of closedBeforePrint) folder.open = true;
});
addEventListener("afterprint", () => {
  for (const folder of closedBeforePrint) folder.open = false;
  closedBeforePrint = [];
});
</script>
)";

// A folder with more entries than this below it, at every depth, starts closed.
constexpr std::uint32_t kOpenUpTo = 50;

// What the page says before its volumes, and how each folder starts: a walk of the outline ahead
// of the page's own.
struct PageOverview {
  struct Volume {
    const CatalogEntry* entry = nullptr;
    std::uint64_t files = 0;  // files and archives; an archive's members lie inside it
    double bytes = 0;
  };
  std::vector<Volume> volumes;
  // For each folder and archive entered, in the order of the walk: the entries below it.
  std::vector<std::uint32_t> below;
};

class OverviewWalk : public OutlineVisitor {
 public:
  explicit OverviewWalk(PageOverview& overview) : overview_(overview) {}

  void Item(const OutlineItem& item) override {
    if (item.kind == EntryKind::kVolume) {
      overview_.volumes.push_back({.entry = &item.entry});
      return;
    }
    if (!open_.empty()) ++overview_.below[open_.back()];
    if (item.kind != EntryKind::kFile && item.kind != EntryKind::kArchive) return;
    PageOverview::Volume& volume = overview_.volumes.back();
    ++volume.files;
    if (HasSize(item.entry.Size)) volume.bytes += item.entry.Size;
  }
  void Enter(const OutlineItem& item) override {
    if (item.kind == EntryKind::kVolume) return;
    open_.push_back(overview_.below.size());
    overview_.below.push_back(0);
  }
  void Leave(const OutlineItem& item) override {
    if (item.kind == EntryKind::kVolume) return;
    const std::uint32_t below = overview_.below[open_.back()];
    open_.pop_back();
    if (!open_.empty()) overview_.below[open_.back()] += below;
  }

 private:
  PageOverview& overview_;
  std::vector<std::size_t> open_;  // the folders entered, by their place in below
};

class HtmlWriter : public ExportWriter {
 public:
  HtmlWriter(OutputSink& sink, const ExportProgress& progress, const CatalogEntry& root)
      : ExportWriter(sink, progress), root_(root) {}

  void Begin(std::string_view catalog_name) override {
    OverviewWalk walk(overview_);
    WalkOutline(root_, walk);
    std::string& out = Text();
    out += kHead;
    out += "<title>";
    AppendUtf8Text(out, catalog_name, escapes_);
    out += "</title>\n</head>\n<body>\n<h1>";
    AppendUtf8Text(out, catalog_name, escapes_);
    out += "</h1>\n";
    if (overview_.volumes.empty()) return;
    out +=
        "<p class=\"tools\"><button type=\"button\" value=\"open\">Open every folder</button>"
        "<button type=\"button\" value=\"close\">Close every folder</button></p>\n";
  }

  void End() override {
    std::string& out = Text();
    if (!overview_.volumes.empty()) out += kScript;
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
      if (volumes_ == 0) Index();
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
    const bool open = overview_.below[folders_entered_++] <= kOpenUpTo;
    out += open ? "<tr class=\"contents\"><td colspan=\"4\"><details open><summary>"
                : "<tr class=\"contents\"><td colspan=\"4\"><details><summary>";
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
  // Each volume a link to its section, with its files and their bytes, and the totals.
  void Index() {
    std::string& out = Text();
    out +=
        "<nav class=\"volumes\">\n<table>\n<thead><tr><th>Volume</th><th class=\"size\">Files"
        "</th><th class=\"size\">Bytes</th></tr></thead>\n<tbody>\n";
    PageOverview::Volume total;
    int number = 0;
    for (const PageOverview::Volume& counts : overview_.volumes) {
      out += "<tr><td><a href=\"#v";
      out += std::to_string(++number);
      out += "\">";
      AppendText(out, counts.entry->Name.View(), escapes_);
      out += "</a></td>";
      Counts(counts);
      out += "</tr>\n";
      total.files += counts.files;
      total.bytes += counts.bytes;
      out_.Pass();
    }
    out += "</tbody>\n<tfoot><tr><td>";
    out += std::to_string(number);
    out += number == 1 ? " volume</td>" : " volumes</td>";
    Counts(total);
    out += "</tr></tfoot>\n</table>\n</nav>\n";
  }

  void Counts(const PageOverview::Volume& counts) {
    std::string& out = Text();
    out += "<td class=\"size\">";
    out += std::to_string(counts.files);
    out += "</td><td class=\"size\">";
    AppendSize(out, counts.bytes);
    out += "</td>";
  }

  void Volume(const OutlineItem& item) {
    std::string& out = Text();
    out += "<section class=\"volume\" id=\"v";
    out += std::to_string(volumes_);
    out += "\">\n<h2>";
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
  const CatalogEntry& root_;
  PageOverview overview_;
  std::size_t folders_entered_ = 0;
  long volumes_ = 0;
  long entries_ = 0;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeHtmlWriter(OutputSink& sink, const ExportProgress& progress,
                                             const CatalogEntry& root) {
  return std::make_unique<HtmlWriter>(sink, progress, root);
}

}  // namespace catprint
