#include "screens/read_dialog.h"

#include <string>
#include <string_view>

#include "formats/cp437.h"
#include "platform/io_result.h"
#include "platform/platform.h"
#include "platform/text_file.h"
#include "text/text.h"
#include "ui/colors.h"
#include "ui/edit_line.h"
#include "ui/keyboard.h"
#include "ui/messages.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

constexpr std::string_view kTopRow = "┌────────── Read Catalog from disk ──────────┐"_cp437;
constexpr char kBottomLeft = U'└'_cp437;
constexpr char kBottomRight = U'┘'_cp437;
constexpr char kHorizontal = U'─'_cp437;
constexpr char kVertical = U'│'_cp437;
// A file that ends before its last entry or level does: what it holds whole stays loaded.
constexpr std::string_view kCutShort =
    " CATALOG FILE CUT SHORT: ONLY THE ENTRIES READ WHOLE ARE KEPT ";

// A box row: the left edge, the inside, the right edge.
std::string BoxRow(char left, std::string_view inside, char right) {
  std::string row(1, left);
  row.append(inside);
  row.push_back(right);
  return row;
}

// The dialog's own reports, also those of start-up's empty catalogue.
class ScreenReports : public CatalogReports {
 public:
  void MemoryFigure() override { ShowMemFree(); }
  void ReadFailed(int code) override { ShowIOError(code); }
  void NotEnoughMemory() override { MessageBox(" NOT ENOUGH MEMORY TO READ THIS CATALOG "); }
  void ReleasingTree() override {
    ClearPromptRows();
    WritePrompt(30, 23, "...one moment please...");
  }
};

void DrawBox(const Catalog& catalog, int x, int y) {
  const std::string blanks(44, ' ');
  FastWrite(x, y, kTopRow);
  FastWrite(x, y + 1, BoxRow(kVertical, blanks, kVertical));
  FastWrite(
      x, y + 2,
      BoxRow(kVertical,
             "  Enter catalog name (default=" + PadRight(catalog.CurrentCatalogName, 12) + ") ",
             kVertical));
  FastWrite(x, y + 3, BoxRow(kVertical, " -->" + std::string(40, ' '), kVertical));
  FastWrite(x, y + 4, BoxRow(kVertical, blanks, kVertical));
  FastWrite(x, y + 5, BoxRow(kVertical, blanks, kVertical));
  FastWrite(x, y + 6, BoxRow(kBottomLeft, std::string(44, kHorizontal), kBottomRight));
}

// Reads keys until Y or N; true for Y.
bool AskNewFile() {
  for (;;) {
    LastKey = ReadCommandKey();
    if (LastKey == 'Y') return true;
    if (LastKey == 'N') return false;
  }
}

}  // namespace

CatalogReports& ScreenCatalogReports() {
  static ScreenReports reports;
  return reports;
}

void ReadCatalogDialog(Catalog& catalog, int x, int y) {
  CatalogReports& reports = ScreenCatalogReports();
  ClearDialogArea(x, y);
  NewCatalog(catalog, reports);
  ReadOutcome outcome;
  for (;;) {
    ShowMemFree();
    ClearPromptRows();
    WritePrompt(33, 24, "<ESC> to exit");
    TextAttr = WindowColors();
    DrawBox(catalog, x, y);
    platform::TheScreen().GotoXY(x + 6, y + 3);
    std::string name;
    EditLine(name, 39);
    if (LastEditKey == 27) break;
    if (!name.empty() && name != " ") catalog.CurrentCatalogName = name;
    catalog.CurrentCatalogName = UpperCase(catalog.CurrentCatalogName);
    FastWrite(x + 6, y + 3, catalog.CurrentCatalogName);
    platform::TextReader file;
    if (file.Open(catalog.CurrentCatalogName)) {
      FastWrite(x + 10, y + 5, "Reading catalog from disk...");
      outcome = ReadCatalog(catalog.CatalogRoot, file, reports);
      file.Close();
      break;
    }
    // Not there or not readable: no message, the name may be a new catalogue.
    platform::TakeIoResult();
    FastWrite(x + 15, y + 5, "New File? (Y/N)");
    if (AskNewFile()) break;
  }
  if (outcome.ReadError || outcome.OutOfMemory) {
    NewCatalog(catalog, reports);
  } else if (outcome.CutShort) {
    MessageBox(kCutShort);
  }
  platform::TakeIoResult();
  ClearBox(x, y, x + 45, y + 6, kScreenBack);
}

}  // namespace catprint
