// The catalogue as an indented tree, drawn as `tree` draws folders: a volume at the left with
// its free space, below it each entry with its size and date in brackets, its name and its
// comment, folders marked with a backslash; at the end how many of each kind there are.
#include <array>
#include <vector>

#include "export/export_writer.h"

namespace catprint {
namespace {

constexpr std::size_t kSizeWidth = 10;

class TextWriter : public ExportWriter {
 public:
  using ExportWriter::ExportWriter;

  void Begin(std::string_view) override {}

  void End() override {
    std::string& out = Text();
    if (counts_[static_cast<int>(EntryKind::kVolume)] > 0) out += '\n';
    bool first = true;
    for (int kind = 0; kind < 5; ++kind) {
      const long n = counts_[kind];
      if (n == 0 && kind != 0) continue;
      if (!first) out += ", ";
      first = false;
      out += std::to_string(n);
      out += ' ';
      out += KindName(static_cast<EntryKind>(kind));
      if (n != 1) out += 's';
    }
    out += '\n';
  }

  void Item(const OutlineItem& item) override {
    ++counts_[static_cast<int>(item.kind)];
    std::string& out = Text();
    if (item.kind == EntryKind::kVolume) {
      if (counts_[0] > 1) out += '\n';
      Volume(item);
    } else if (item.stray) {
      // A folder outside the volume's tree starts a tree of its own, under its path.
      levels_.clear();
      out += '\n';
      AppendText(out, item.Path(path_), shown_);
      if (item.kind == EntryKind::kFolder) out += '\\';
      out += '\n';
    } else {
      for (std::size_t level = 1; level < levels_.size(); ++level) {
        out += levels_[level] ? "    " : "│   ";
      }
      const bool last = item.entry.Next() == nullptr;
      out += last ? "└── " : "├── ";
      last_ = last;
      Entry(item);
    }
    out_.Pass();
  }

  void Enter(const OutlineItem& item) override {
    levels_.push_back(item.kind == EntryKind::kVolume || item.stray || last_);
  }

  void Leave(const OutlineItem&) override {
    if (!levels_.empty()) levels_.pop_back();
  }

 private:
  void Volume(const OutlineItem& item) {
    std::string& out = Text();
    AppendText(out, item.entry.Name.View(), shown_);
    const bool free = HasSize(item.entry.Size), dated = IsDate(item.entry.Date);
    if (free || dated) {
      out += "  (";
      if (free) {
        AppendSize(out, item.entry.Size);
        out += " bytes free";
      }
      if (free && dated) out += ", ";
      AppendDate(out, item.entry.Date);
      out += ')';
    }
    AppendComment(item);
  }

  void Entry(const OutlineItem& item) {
    std::string& out = Text();
    out += '[';
    const std::size_t size_at = out.size();
    AppendSize(out, item.entry.Size);
    const std::size_t digits = out.size() - size_at;
    if (digits < kSizeWidth) out.insert(size_at, kSizeWidth - digits, ' ');
    out += "  ";
    if (IsDate(item.entry.Date)) {
      AppendDate(out, item.entry.Date);
    } else {
      out.append(10, ' ');
    }
    out += "]  ";
    AppendText(out, item.entry.Name.View(), shown_);
    if (item.kind == EntryKind::kFolder) out += '\\';
    AppendComment(item);
  }

  void AppendComment(const OutlineItem& item) {
    std::string& out = Text();
    const std::string_view comment = item.Comment();
    if (!comment.empty()) {
      out += "  ";
      AppendText(out, comment, shown_);
    }
    out += '\n';
  }

  const EscapeTable shown_{EscapeTable::Controls::kShown};
  // For each level entered below the volume, whether its item was the last of its own level
  // (its entries then need no line on the left).
  std::vector<bool> levels_;
  bool last_ = false;
  std::array<long, 5> counts_{};
};

}  // namespace

std::unique_ptr<ExportWriter> MakeTextWriter(OutputSink& sink, const ExportProgress& progress) {
  return std::make_unique<TextWriter>(sink, progress);
}

}  // namespace catprint
