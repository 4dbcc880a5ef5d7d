// The "Read Catalog from disk" dialog: asks for a catalogue name, loads that file, or accepts a
// name that cannot be opened as a new, empty catalogue.
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "platform/cp437.h"
#include "platform/io_result.h"
#include "platform/platform.h"
#include "platform/text_file.h"
#include "text/text.h"
#include "ui/edit_line.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

constexpr std::string_view kTopRow = "┌────────── Read Catalog from disk ──────────┐"_cp437;
constexpr char kBottomLeft = U'└'_cp437;
constexpr char kBottomRight = U'┘'_cp437;
constexpr char kHorizontal = U'─'_cp437;
constexpr char kVertical = U'│'_cp437;

// A box row: the left edge, the inside, the right edge.
std::string BoxRow(char left, std::string_view inside, char right) {
  std::string row(1, left);
  row.append(inside);
  row.push_back(right);
  return row;
}

void DrawBox(int x, int y) {
  const std::string blanks(44, ' ');
  FastWrite(x, y, kTopRow);
  FastWrite(x, y + 1, BoxRow(kVertical, blanks, kVertical));
  FastWrite(
      x, y + 2,
      BoxRow(kVertical, "  Enter catalog name (default=" + PadRight(CurrentCatalogName, 12) + ") ",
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

void ReadCatalogDialog(int x, int y) {
  ReadError = false;
  OutOfMemory = false;
  ClearDialogArea(x, y);
  NewCatalog();
  for (;;) {
    ShowMemFree();
    ClearPromptRows();
    WritePrompt(33, 24, "<ESC> to exit");
    TextAttr = WindowColors();
    DrawBox(x, y);
    platform::TheScreen().GotoXY(x + 6, y + 3);
    std::string name;
    EditLine(name, 39);
    if (LastEditKey == 27) break;
    if (!name.empty() && name != " ") CurrentCatalogName = name;
    CurrentCatalogName = UpperCase(CurrentCatalogName);
    FastWrite(x + 6, y + 3, CurrentCatalogName);
    platform::TextReader file;
    if (file.Open(CurrentCatalogName)) {
      FastWrite(x + 10, y + 5, "Reading catalog from disk...");
      ReadCatalog(CatalogRoot, file);
      file.Close();
      break;
    }
    // Not there or not readable: no message, the name may be a new catalogue.
    platform::TakeIoResult();
    FastWrite(x + 15, y + 5, "New File? (Y/N)");
    if (AskNewFile()) break;
  }
  if (ReadError || OutOfMemory) NewCatalog();
  platform::TakeIoResult();
  ClearBox(x, y, x + 45, y + 6, kScreenBack);
}

}  // namespace catprint
