#include "browse/list_window.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "formats/cp437.h"
#include "platform/keys.h"
#include "platform/state_reset.h"
#include "text/text.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {

std::int32_t LastShown = 0;

namespace {

// A page draw that stopped for a waiting key leaves rows of an older page on screen; the next
// ShowSelection draws the page again so they do not stay.
bool page_cut_short = false;

const bool registered = platform::RegisterStateReset([] {
  LastShown = 0;
  page_cut_short = false;
});

// Box characters of the PC character set.
const std::string kTopBorder = U'┌'_cp437 + std::string(21, U'─'_cp437) + U'┐'_cp437;
const std::string kEmptyRow = U'│'_cp437 + std::string(21, ' ') + U'│'_cp437;
const std::string kBottomBorder = U'└'_cp437 + std::string(21, U'─'_cp437) + U'┘'_cp437;

int RowOfLine(int y, int index) {
  return y + 2 + (index - 1) % kPageLines;
}

// The bar never rests on a marker entry: forward first, then back if only markers follow.
void NormaliseSelection(const EntryList& list, std::int32_t& selection) {
  if (selection < 1) selection = 1;
  if (selection > list.Count) selection = list.Count;
  while (selection < list.Count && IsMarkerEntry(list, selection)) ++selection;
  while (selection > 0 && IsMarkerEntry(list, selection)) --selection;
}

// Back past marker entries, as Up and PgUp leave the selection.
void SkipMarkersBack(const EntryList& list, std::int32_t& selection) {
  while (selection >= 1 && IsMarkerEntry(list, selection)) --selection;
}

void RemoveBar(const EntryList& list, int x, int y) {
  TextAttr = WindowColors();
  DrawEntryLine(list, x, y, LastShown);
}

std::int32_t Moved(std::int32_t selection, int by) {
  // Wide arithmetic, then clamped to the 32-bit range; ShowSelection brings it into the list.
  const std::int64_t moved = std::int64_t{selection} + by;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, INT32_MIN, INT32_MAX));
}

}  // namespace

// The lines a turn of the mouse wheel moves the bar.
constexpr int kWheelLines = 3;

int PageStart(int index) {
  return (index - 1) / kPageLines * kPageLines + 1;
}

bool IsMarkerEntry(const EntryList& list, int index) {
  if (index < 1 || index > list.Count) return false;
  const CatalogEntry* entry = list.Item(index);
  return entry->Name.length > 0 && static_cast<unsigned char>(entry->Name.data[0]) == kMarkerChar;
}

std::string EntryLineText(const EntryList& list, int index) {
  const std::string number = PadLeft(std::to_string(index), 5);
  std::string line =
      number + (number.size() > 6 ? "." : ". ") + PadRight(list.Item(index)->Name.View(), 12) + " ";
  line.resize(kEntryLineWidth);
  return line;
}

void DrawEntryLine(const EntryList& list, int x, int y, int index) {
  if (index <= 0 || index > list.Count) return;
  FastWrite(x + 1, RowOfLine(y, index), EntryLineText(list, index));
}

void DrawListPage(const EntryList& list, int x, int y, int first) {
  FastWrite(1, 1, "     Entries: " + std::to_string(list.Count) + "    ", ScreenColors());
  ShowMemFree();
  TextAttr = WindowColors();
  FastWrite(x, y + 1, kTopBorder);
  for (int row = 0; row < kPageLines; ++row) {
    FastWrite(x, y + 2 + row, kEmptyRow);
    if (first + row <= list.Count) DrawEntryLine(list, x, y, first + row);
    if (KeyWaiting()) {
      page_cut_short = true;
      return;
    }
  }
  FastWrite(x, y + 14, kBottomBorder);
  page_cut_short = false;
}

void ShowSelection(int x, int y, const EntryList& list, std::int32_t& selection) {
  NormaliseSelection(list, selection);
  if (PageStart(selection) != PageStart(LastShown) || page_cut_short) {
    DrawListPage(list, x, y, PageStart(selection));
  }
  TextAttr = SelectColors();
  DrawEntryLine(list, x, y, selection);
  if (selection >= 1 && selection <= list.Count) {
    CursorOnSelection(x + 1, RowOfLine(y, selection),
                      static_cast<int>(EntryLineText(list, selection).size()));
  }
  LastShown = selection;
}

int ListWindowKey(const EntryList& list, int x, int y, std::int32_t& selection) {
  if (selection < 0) {
    LastShown = kForceRedraw;
    selection = selection == INT32_MIN ? INT32_MAX : -selection;
  }
  for (;;) {
    ShowSelection(x, y, list, selection);
    const int key = ReadKeyRaw();
    if (key == key::kExtended) {
      const int scan = ReadKeyRaw();
      switch (scan) {
        case key::kHome:
          selection = 1;
          break;
        case key::kUp:
          selection = Moved(selection, -1);
          SkipMarkersBack(list, selection);
          break;
        case key::kPgUp:
          selection = Moved(selection, -kPageLines);
          SkipMarkersBack(list, selection);
          break;
        case key::kEnd:
          selection = list.Count;
          break;
        case key::kDown:
          selection = Moved(selection, 1);
          break;
        case key::kPgDn:
          selection = Moved(selection, kPageLines);
          break;
        default:
          RemoveBar(list, x, y);
          return (scan + 128) & 0xFF;
      }
      RemoveBar(list, x, y);
      continue;
    }
    if (key == key::kMouse) {
      // The wheel scrolls, a click selects the row under it, a double click opens it as D does;
      // a click on a word of the prompt rows is its key.
      const platform::MouseEvent mouse = TakeMouseEvent();
      RemoveBar(list, x, y);
      if (mouse.kind == platform::MouseEvent::kWheelUp) {
        selection = Moved(selection, -kWheelLines);
        SkipMarkersBack(list, selection);
      } else if (mouse.kind == platform::MouseEvent::kWheelDown) {
        selection = Moved(selection, kWheelLines);
      } else if (mouse.kind == platform::MouseEvent::kPress && mouse.button == 0) {
        const int line = mouse.row - (y + 2);
        if (mouse.col > x && mouse.col < x + 22 && line >= 0 && line < kPageLines) {
          const std::int32_t index = PageStart(selection) + line;
          if (index <= list.Count) {
            selection = index;
            NormaliseSelection(list, selection);
            if (mouse.double_click) return 'D';
          }
        } else if (const auto clicked = KeyOfClick(mouse.col, mouse.row)) {
          return UpperKey(*clicked);
        }
      }
      continue;
    }
    if (key == key::kCtrlA || key == key::kCtrlB) {
      if (key == key::kCtrlA) {
        selection = Moved(selection, -1);
        SkipMarkersBack(list, selection);
      } else {
        selection = Moved(selection, 1);
      }
      // The caller takes the item at the selection, so it must name a selectable item.
      NormaliseSelection(list, selection);
      RemoveBar(list, x, y);
      return key;
    }
    RemoveBar(list, x, y);
    return UpperKey(key);
  }
}

}  // namespace catprint
