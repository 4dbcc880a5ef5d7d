// One JSON document: {"catalog": NAME, "volumes": [VOLUME, ...]}, each volume with its entries
// and each entry with the entries of its folder, archive members under their archive. Every
// object holds all its keys; a size, free space or date that the catalogue does not give is null.
#include <vector>

#include "export/export_writer.h"

namespace catprint {
namespace {

const EscapeTable& JsonEscapes() {
  static const EscapeTable table = [] {
    EscapeTable escapes;
    constexpr char kHex[] = "0123456789abcdef";
    for (int code = 0; code < 0x20; ++code) {
      escapes[code] = std::string("\\u00") + kHex[code >> 4] + kHex[code & 15];
    }
    escapes['\b'] = "\\b";
    escapes['\f'] = "\\f";
    escapes['\n'] = "\\n";
    escapes['\r'] = "\\r";
    escapes['\t'] = "\\t";
    escapes['"'] = "\\\"";
    escapes['\\'] = "\\\\";
    return escapes;
  }();
  return table;
}

void AppendString(std::string& out, std::string_view cp437) {
  out += '"';
  AppendText(out, cp437, JsonEscapes());
  out += '"';
}

class JsonWriter : public ExportWriter {
 public:
  using ExportWriter::ExportWriter;

  void Begin(std::string_view catalog_name) override {
    std::string& out = Text();
    out += "{\"catalog\":\"";
    AppendUtf8Text(out, catalog_name, JsonEscapes());
    out += "\",\"volumes\":[";
    firsts_.assign(1, true);
  }

  void End() override {
    CloseOpenItem();
    Text() += "\n]}\n";
  }

  void Item(const OutlineItem& item) override {
    CloseOpenItem();
    std::string& out = Text();
    if (!firsts_.back()) out += ',';
    firsts_.back() = false;
    out += "\n{\"name\":";
    AppendString(out, item.entry.Name.View());
    if (item.kind == EntryKind::kVolume) {
      out += ",\"free\":";
      AppendNumber(out, item.entry.Size);
    } else {
      out += ",\"path\":";
      AppendString(out, item.Path(path_));
      out += ",\"kind\":\"";
      out += KindName(item.kind);
      out += "\",\"size\":";
      AppendNumber(out, item.entry.Size);
    }
    out += ",\"date\":";
    if (IsDate(item.entry.Date)) {
      out += '"';
      AppendDate(out, item.entry.Date);
      out += '"';
    } else {
      out += "null";
    }
    out += ",\"attributes\":";
    AppendAttributes(out, item.entry.Attr);
    out += ",\"comment\":";
    AppendString(out, item.Comment());
    out += ",\"entries\":[";
    open_ = true;
    out_.Pass();
  }

  void Enter(const OutlineItem&) override {
    open_ = false;
    firsts_.push_back(true);
  }

  void Leave(const OutlineItem&) override {
    CloseOpenItem();
    firsts_.pop_back();
    Text() += "]}";
  }

 private:
  static void AppendNumber(std::string& out, double size) {
    if (HasSize(size)) {
      AppendSize(out, size);
    } else {
      out += "null";
    }
  }

  // An item whose entries did not follow ends with an empty list.
  void CloseOpenItem() {
    if (!open_) return;
    Text() += "]}";
    open_ = false;
  }

  // For each open list, whether it has no element yet.
  std::vector<bool> firsts_;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeJsonWriter(OutputSink& sink, const ExportProgress& progress) {
  return std::make_unique<JsonWriter>(sink, progress);
}

}  // namespace catprint
