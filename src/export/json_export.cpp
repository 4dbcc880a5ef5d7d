// One JSON document: {"catalog": NAME, "volumes": [VOLUME, ...]}, each volume {"name", "free",
// "date", "comment", "entries"} and each entry {"name", "path", "kind", "size", "date",
// "comment", "entries"}, the entries of a folder or archive under it (archive members under
// their archive). Every object holds all its keys; "entries" is [] for a file; a size, free
// space or date that the catalogue does not give is null, a missing comment "".
#include <vector>

#include "export/export_writer.h"

namespace catprint {
namespace {

class JsonWriter : public ExportWriter {
 public:
  using ExportWriter::ExportWriter;

  void Begin(std::string_view catalog_name) override {
    std::string& out = Text();
    out += "{\"catalog\":\"";
    AppendUtf8Text(out, catalog_name, escapes_);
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
    name_.clear();
    AppendText(name_, item.entry.Name.View(), escapes_);
    out += "\n{\"name\":\"";
    out += name_;
    out += '"';
    if (item.kind == EntryKind::kVolume) {
      out += ",\"free\":";
      AppendNumber(out, item.entry.Size);
    } else {
      out += ",\"path\":\"";
      if (item.stray) {
        AppendText(out, item.Path(path_), escapes_);
      } else {
        // The folder's part is made once for all its entries; the name is the one just made.
        if (item.entry.parent != folder_of_) {
          folder_of_ = item.entry.parent;
          folder_.clear();
          AppendText(folder_, item.folder_path, escapes_);
        }
        out += folder_;
        out += "\\\\";
        out += name_;
      }
      out += "\",\"kind\":\"";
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
  void AppendString(std::string& out, std::string_view cp437) const {
    out += '"';
    AppendText(out, cp437, escapes_);
    out += '"';
  }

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

  const EscapeTable escapes_ = JsonEscapes();
  EntryHandle folder_of_ = 0;
  std::string folder_;
  std::string name_;
  // For each open list, whether it has no element yet.
  std::vector<bool> firsts_;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeJsonWriter(OutputSink& sink, const ExportProgress& progress) {
  return std::make_unique<JsonWriter>(sink, progress);
}

}  // namespace catprint
