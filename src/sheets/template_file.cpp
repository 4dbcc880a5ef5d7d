#include "sheets/template_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

namespace catprint::sheets {
namespace {

// Grids beyond these are no sheet anyone prints on; the bounds keep every count in an int.
constexpr int kMaxAcross = 1000;
// Lengths beyond 200 inches (the largest page PDF readers take) are no label sheet's.
constexpr double kMaxLength = 200 * kPointsPerInch;

// A text of the file as one line of a message: control codes become '?', so a name cannot
// break the line or reach the terminal as a command.
}  // namespace

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

namespace {

struct DocumentDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

// Parsed without touching the network or the disk and without libxml2's own messages: a file
// that is no XML is one line of ours.
Document Parse(std::string_view bytes, const std::string& url, std::string& error) {
  xmlResetLastError();
  Document doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), url.c_str(), nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) {
    const xmlError* last = xmlGetLastError();
    error = last && last->message ? last->message : "not XML";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    if (last) error = "line " + std::to_string(last->line) + ": " + error;
  }
  return doc;
}

bool Named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

std::optional<std::string> Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  if (value == nullptr) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::string AttributeOr(const xmlNode* node, const char* name, std::string fallback = {}) {
  return Attribute(node, name).value_or(std::move(fallback));
}

// A length attribute; none when it is missing or no length.
std::optional<double> Length(const xmlNode* node, const char* name) {
  const auto text = Attribute(node, name);
  return text ? ParseLength(*text) : std::nullopt;
}

std::optional<int> Count(const xmlNode* node, const char* name) {
  const auto text = Attribute(node, name);
  if (!text) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc{} || end != text->data() + text->size() || value < 1 ||
      value > kMaxAcross) {
    return std::nullopt;
  }
  return value;
}

// The label's shape and size from its element; false when it is none of the four or lacks a
// size.
bool ReadShape(const xmlNode* label, LabelSheet& sheet) {
  if (Named(label, "Label-rectangle") || Named(label, "Label-ellipse")) {
    const auto w = Length(label, "width"), h = Length(label, "height");
    if (!w || !h || *w <= 0 || *h <= 0) return false;
    sheet.shape = Named(label, "Label-rectangle") ? LabelShape::kRectangle : LabelShape::kEllipse;
    sheet.label_width = *w;
    sheet.label_height = *h;
    sheet.corner_radius = Length(label, "round").value_or(0);
    return true;
  }
  if (Named(label, "Label-round") || Named(label, "Label-cd")) {
    const auto r = Length(label, "radius");
    if (!r || *r <= 0) return false;
    sheet.shape = Named(label, "Label-round") ? LabelShape::kRound : LabelShape::kCd;
    // A CD label may be cut to a card's width and height.
    sheet.label_width = Length(label, "width").value_or(2 * *r);
    sheet.label_height = Length(label, "height").value_or(2 * *r);
    sheet.hole_radius = std::max(0.0, Length(label, "hole").value_or(0));
    return sheet.label_width > 0 && sheet.label_height > 0;
  }
  return false;
}

// An offset of a layout left empty is 0, as gLabels reads it (one of glabels-data's has x0="").
std::optional<double> Offset(const xmlNode* layout, const char* name) {
  const auto text = Attribute(layout, name);
  if (text && text->find_first_not_of(' ') == std::string::npos) return 0;
  return text ? ParseLength(*text) : std::nullopt;
}

std::optional<LabelGrid> ReadGrid(const xmlNode* layout) {
  const auto nx = Count(layout, "nx"), ny = Count(layout, "ny");
  const auto x0 = Offset(layout, "x0"), y0 = Offset(layout, "y0");
  if (!nx || !ny || !x0 || !y0) return std::nullopt;
  return LabelGrid{
      *nx, *ny, *x0, *y0, Length(layout, "dx").value_or(0), Length(layout, "dy").value_or(0)};
}

// Why the template cannot be used; empty when it can.
std::string ReadTemplate(const xmlNode* node, const PaperSizes& papers, LabelSheet& sheet) {
  sheet.brand = AttributeOr(node, "brand");
  sheet.part = AttributeOr(node, "part");
  sheet.description = AttributeOr(node, "_description", AttributeOr(node, "description"));
  const std::string size = AttributeOr(node, "size");
  if (const auto paper = papers.find(size); paper != papers.end()) {
    sheet.paper_name = paper->second.name;
    sheet.paper_width = paper->second.width;
    sheet.paper_height = paper->second.height;
  } else {
    const auto w = Length(node, "width"), h = Length(node, "height");
    if (!w || !h || *w <= 0 || *h <= 0) return "names a paper '" + size + "' of no size";
    sheet.paper_name = size.empty() || size == "Other" ? "Other" : size;
    sheet.paper_width = *w;
    sheet.paper_height = *h;
  }
  bool has_label = false;
  for (const xmlNode* label = node->children; label != nullptr; label = label->next) {
    if (label->type != XML_ELEMENT_NODE || !ReadShape(label, sheet)) continue;
    has_label = true;
    for (const xmlNode* part = label->children; part != nullptr; part = part->next) {
      if (Named(part, "Markup-margin")) sheet.markup_margin = Length(part, "size").value_or(0);
      if (Named(part, "Layout")) {
        const auto grid = ReadGrid(part);
        if (!grid) return "has a layout without nx, ny, x0 and y0";
        sheet.grids.push_back(*grid);
      }
    }
    break;  // the first label is the template's; gLabels knows no second
  }
  if (!has_label) return "has no label";
  if (sheet.grids.empty()) return "has no layout";
  return {};
}

}  // namespace

std::optional<double> ParseLength(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end == text.data()) return std::nullopt;
  const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
  double points = 0;
  if (unit.empty() || unit == "pt") {
    points = value;
  } else if (unit == "in") {
    points = value * kPointsPerInch;
  } else if (unit == "mm") {
    points = value * kPointsPerMm;
  } else if (unit == "cm") {
    points = value * 10 * kPointsPerMm;
  } else if (unit == "pc") {
    points = value * 12;
  } else {
    return std::nullopt;
  }
  if (!(std::abs(points) <= kMaxLength)) return std::nullopt;  // NaN and infinities too
  return points;
}

TemplateFile ReadTemplateFile(std::string_view bytes, const std::string& file_name,
                              const PaperSizes& papers) {
  TemplateFile file;
  std::string error;
  const Document doc = Parse(bytes, file_name, error);
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!doc || root == nullptr || !Named(root, "Glabels-templates")) {
    file.problems.push_back(
        OneLine(file_name + ": not a template file" +
                (error.empty() ? std::string(" (no Glabels-templates)") : " (" + error + ")") +
                ": skipped"));
    return file;
  }
  for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!Named(node, "Template")) continue;
    if (const auto equiv = Attribute(node, "equiv")) {
      file.aliases.push_back({AttributeOr(node, "brand"), AttributeOr(node, "part"), *equiv});
      continue;
    }
    LabelSheet sheet;
    const std::string problem = ReadTemplate(node, papers, sheet);
    if (problem.empty()) {
      file.sheets.push_back(std::move(sheet));
    } else {
      file.problems.push_back(OneLine(file_name + ": template '" + sheet.Name() + "' (line " +
                                      std::to_string(xmlGetLineNo(node)) + ") " + problem +
                                      ": skipped"));
    }
  }
  return file;
}

PaperSizes ReadPaperSizes(std::string_view bytes) {
  PaperSizes papers;
  std::string error;
  const Document doc = Parse(bytes, "paper-sizes.xml", error);
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (root == nullptr) return papers;
  for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!Named(node, "Paper-size")) continue;
    const auto w = Length(node, "width"), h = Length(node, "height");
    const auto id = Attribute(node, "id");
    if (!id || !w || !h) continue;
    papers[*id] = {AttributeOr(node, "_name", AttributeOr(node, "name", *id)), *w, *h};
  }
  return papers;
}

}  // namespace catprint::sheets
