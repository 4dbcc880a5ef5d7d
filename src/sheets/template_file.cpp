#include "sheets/template_file.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace catprint::sheets {
namespace {

// Grids beyond these are no sheet anyone prints on; the bounds keep every count in an int.
constexpr int kMaxAcross = 1000;
// Lengths beyond 200 inches (the largest page PDF readers take) are no label sheet's.
constexpr double kMaxLength = 200 * kPointsPerInch;

// An element's attributes by name.
using Attributes = std::map<std::string, std::string, std::less<>>;

std::optional<std::string> Attribute(const Attributes& attributes, std::string_view name) {
  const auto found = attributes.find(name);
  if (found == attributes.end()) return std::nullopt;
  return found->second;
}

std::string AttributeOr(const Attributes& attributes, std::string_view name,
                        std::string fallback = {}) {
  return Attribute(attributes, name).value_or(std::move(fallback));
}

// What the reader of a file is told: each element as it starts (its depth, 0 the root, its
// name, its attributes and its line) and as it ends.
struct ElementReader {
  std::function<void(int depth, std::string_view name, const Attributes&, int line)> start;
  std::function<void(int depth)> end;
};

struct ParseState {
  xmlParserCtxtPtr context = nullptr;
  const ElementReader* reader = nullptr;
  int depth = 0;
  std::string error;  // the first, "line N: what"
};

void StartElement(void* data, const xmlChar* name, const xmlChar*, const xmlChar*, int,
                  const xmlChar**, int count, int, const xmlChar** attributes) {
  auto& state = *static_cast<ParseState*>(data);
  Attributes taken;
  // Five pointers an attribute: its name, prefix, namespace, and its value's first and end.
  for (int i = 0; i < count; ++i) {
    const xmlChar* const* attribute = attributes + 5 * i;
    taken.emplace(reinterpret_cast<const char*>(attribute[0]),
                  std::string(reinterpret_cast<const char*>(attribute[3]),
                              static_cast<std::size_t>(attribute[4] - attribute[3])));
  }
  state.reader->start(state.depth++, reinterpret_cast<const char*>(name), taken,
                      xmlSAX2GetLineNumber(state.context));
}

void EndElement(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto& state = *static_cast<ParseState*>(data);
  state.reader->end(--state.depth);
}

void KeepError(void* data, xmlError* error) {
  auto& state = *static_cast<ParseState*>(data);
  if (!state.error.empty() || error == nullptr || error->level < XML_ERR_ERROR) return;
  std::string message = error->message != nullptr ? error->message : "not XML";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  state.error = "line " + std::to_string(error->line) + ": " + message;
}

// Reads the bytes element by element, as libxml2's SAX2 parser hands them on (no tree is
// built: the templates of glabels-data are read in a third of the time), without touching the
// network or the disk and without libxml2's own messages. The error of a file that is no XML;
// empty when it is.
std::string ReadElements(std::string_view bytes, const std::string& url,
                         const ElementReader& reader) {
  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = StartElement;
  handler.endElementNs = EndElement;
  handler.serror = KeepError;
  ParseState state;
  state.reader = &reader;
  state.context = xmlCreatePushParserCtxt(&handler, &state, nullptr, 0, url.c_str());
  if (state.context == nullptr) return "too little memory";
  xmlCtxtUseOptions(state.context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlParseChunk(state.context, bytes.data(), static_cast<int>(bytes.size()), 1);
  const bool well_formed = state.context->wellFormed != 0;
  xmlFreeParserCtxt(state.context);
  if (well_formed) return {};
  return state.error.empty() ? "not XML" : state.error;
}

// A length attribute; none when it is missing or no length.
std::optional<double> Length(const Attributes& attributes, std::string_view name) {
  const auto text = Attribute(attributes, name);
  return text ? ParseLength(*text) : std::nullopt;
}

// An offset of a layout left empty is 0, as gLabels reads it (one of glabels-data's has x0="").
std::optional<double> Offset(const Attributes& attributes, std::string_view name) {
  const auto text = Attribute(attributes, name);
  if (text && text->find_first_not_of(' ') == std::string::npos) return 0;
  return text ? ParseLength(*text) : std::nullopt;
}

std::optional<int> Count(const Attributes& attributes, std::string_view name) {
  const auto text = Attribute(attributes, name);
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
bool ReadShape(std::string_view element, const Attributes& label, LabelSheet& sheet) {
  if (element == "Label-rectangle" || element == "Label-ellipse") {
    const auto w = Length(label, "width"), h = Length(label, "height");
    if (!w || !h || *w <= 0 || *h <= 0) return false;
    sheet.shape = element == "Label-rectangle" ? LabelShape::kRectangle : LabelShape::kEllipse;
    sheet.label_width = *w;
    sheet.label_height = *h;
    sheet.corner_radius = Length(label, "round").value_or(0);
    return true;
  }
  if (element == "Label-round" || element == "Label-cd") {
    const auto r = Length(label, "radius");
    if (!r || *r <= 0) return false;
    sheet.shape = element == "Label-round" ? LabelShape::kRound : LabelShape::kCd;
    // A CD label may be cut to a card's width and height.
    sheet.radius = *r;
    sheet.label_width = Length(label, "width").value_or(2 * *r);
    sheet.label_height = Length(label, "height").value_or(2 * *r);
    sheet.hole_radius = std::max(0.0, Length(label, "hole").value_or(0));
    return sheet.label_width > 0 && sheet.label_height > 0;
  }
  return false;
}

std::optional<LabelGrid> ReadGrid(const Attributes& layout) {
  const auto nx = Count(layout, "nx"), ny = Count(layout, "ny");
  const auto x0 = Offset(layout, "x0"), y0 = Offset(layout, "y0");
  if (!nx || !ny || !x0 || !y0) return std::nullopt;
  return LabelGrid{
      *nx, *ny, *x0, *y0, Length(layout, "dx").value_or(0), Length(layout, "dy").value_or(0)};
}

// The templates of a file as its elements come: a Template under the root, its first label
// element of a shape and size, and that label's markup margin and layouts.
class TemplateReader {
 public:
  TemplateReader(const PaperSizes& papers, const std::string& file_name, TemplateFile& file)
      : papers_(papers), file_name_(file_name), file_(file) {}

  void Start(int depth, std::string_view name, const Attributes& attributes, int line) {
    if (depth == 0) {
      root_ok_ = name == "Glabels-templates";
    } else if (!root_ok_) {
      return;
    } else if (depth == 1) {
      StartTemplate(name, attributes, line);
    } else if (depth == 2 && in_template_ && !has_label_) {
      has_label_ = ReadShape(name, attributes, sheet_);
      label_open_ = has_label_;
    } else if (depth == 3 && label_open_) {
      if (name == "Markup-margin") sheet_.markup_margin = Length(attributes, "size").value_or(0);
      if (name == "Layout") {
        if (const auto grid = ReadGrid(attributes)) {
          sheet_.grids.push_back(*grid);
        } else if (problem_.empty()) {
          problem_ = "has a layout without nx, ny, x0 and y0";
        }
      }
    }
  }

  void End(int depth) {
    if (depth == 2) label_open_ = false;
    if (depth == 1 && in_template_) EndTemplate();
  }

  bool RootOk() const { return root_ok_; }

 private:
  void StartTemplate(std::string_view name, const Attributes& attributes, int line) {
    if (name != "Template") return;
    if (const auto equiv = Attribute(attributes, "equiv")) {
      file_.aliases.push_back(
          {AttributeOr(attributes, "brand"), AttributeOr(attributes, "part"), *equiv});
      return;
    }
    in_template_ = true;
    has_label_ = label_open_ = false;
    line_ = line;
    problem_.clear();
    sheet_ = LabelSheet{};
    sheet_.brand = AttributeOr(attributes, "brand");
    sheet_.part = AttributeOr(attributes, "part");
    sheet_.description =
        AttributeOr(attributes, "_description", AttributeOr(attributes, "description"));
    const std::string size = AttributeOr(attributes, "size");
    if (const auto paper = papers_.find(size); paper != papers_.end()) {
      sheet_.paper_name = paper->second.name;
      sheet_.paper_width = paper->second.width;
      sheet_.paper_height = paper->second.height;
      return;
    }
    const auto w = Length(attributes, "width"), h = Length(attributes, "height");
    if (!w || !h || *w <= 0 || *h <= 0) {
      problem_ = "names a paper '" + size + "' of no size";
      return;
    }
    sheet_.paper_name = size.empty() || size == "Other" ? "Other" : size;
    sheet_.paper_width = *w;
    sheet_.paper_height = *h;
  }

  void EndTemplate() {
    in_template_ = false;
    if (problem_.empty() && !has_label_) problem_ = "has no label";
    if (problem_.empty() && sheet_.grids.empty()) problem_ = "has no layout";
    if (problem_.empty()) {
      file_.sheets.push_back(std::move(sheet_));
      return;
    }
    file_.problems.push_back(file_name_ + ": template '" + sheet_.Name() + "' (line " +
                             std::to_string(line_) + ") " + problem_ + ": skipped");
  }

  const PaperSizes& papers_;
  const std::string& file_name_;
  TemplateFile& file_;
  bool root_ok_ = false;
  bool in_template_ = false;
  bool has_label_ = false;
  bool label_open_ = false;
  int line_ = 0;
  std::string problem_;
  LabelSheet sheet_;
};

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
  TemplateReader reader(papers, file_name, file);
  const std::string error =
      ReadElements(bytes, file_name,
                   {[&](int depth, std::string_view name, const Attributes& attributes, int line) {
                      reader.Start(depth, name, attributes, line);
                    },
                    [&](int depth) { reader.End(depth); }});
  if (error.empty() && reader.RootOk()) return file;
  // Nothing of a file that is no template file is kept, not even what came before the fault.
  TemplateFile refused;
  refused.problems.push_back(
      file_name + ": not a template file" +
      (error.empty() ? std::string(" (no Glabels-templates)") : " (" + error + ")") + ": skipped");
  return refused;
}

PaperSizes ReadPaperSizes(std::string_view bytes) {
  PaperSizes papers;
  const std::string error = ReadElements(
      bytes, "paper-sizes.xml",
      {[&](int depth, std::string_view name, const Attributes& attributes, int) {
         if (depth != 1 || name != "Paper-size") return;
         const auto w = Length(attributes, "width"), h = Length(attributes, "height");
         const auto id = Attribute(attributes, "id");
         if (!id || !w || !h) return;
         papers[*id] = {AttributeOr(attributes, "_name", AttributeOr(attributes, "name", *id)), *w,
                        *h};
       },
       [](int) {}});
  if (!error.empty()) papers.clear();
  return papers;
}

}  // namespace catprint::sheets
