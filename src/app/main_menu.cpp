#include "app/main_menu.h"

#include "browse/view_screen.h"
#include "formats/cp437.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screens/find.h"
#include "screens/format_screen.h"
#include "screens/mask_screen.h"
#include "screens/printer_codes_screen.h"
#include "screens/read_dialog.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {

namespace {

// Runs a screen over a saved rectangle of the main menu and puts the rectangle back; does
// nothing when the rectangle cannot be saved for lack of memory.
template <typename ScreenFunction>
void RunOverSavedRect(int x1, int y1, int x2, int y2, ScreenFunction run_screen) {
  platform::SavedRect saved;
  if (!platform::TheScreen().SaveRect(x1, y1, x2, y2, saved)) return;
  run_screen();
  platform::TheScreen().RestoreRect(saved);
}

}  // namespace

bool ExitConfirm() {
  ClearPromptRows();
  ClearDialogArea(17, 8);
  TextAttr = WindowColors();
  FastWrite(27, 10, "┌───────────────────────┐"_cp437);
  FastWrite(27, 11, "│      EXIT TO DOS      │"_cp437);
  FastWrite(27, 12, "│                       │"_cp437);
  FastWrite(27, 13, "│    Confirm: (Y/N)?    │"_cp437);
  FastWrite(27, 14, "└───────────────────────┘"_cp437);
  FastWrite(34, 11, "EXIT TO DOS", OnBackground(kWindowBack, ColorOf(kWindowText) + 128));
  CursorOnSelection(32, 13, 15);  // on Confirm
  int answer = 0;
  do {
    answer = ReadCommandKey();
  } while (answer != 'Y' && answer != 'N');
  ClearBox(27, 10, 80, 14, kScreenBack);
  return answer == 'Y';
}

void MainMenu(Catalog& catalog) {
  // The last search, which Next-find repeats in every view window while the program runs.
  FindState find;
  bool quit_requested = false;
  while (!quit_requested) {
    ClearBox(1, 1, 80, 22, kScreenBack);
    ShowMemFree();
    WritePrompt(1, 23, "  View   Read   Masks");
    WritePrompt(1, 24, "  Set printer  Format output");
    WritePrompt(67, 24, "<ESC> to quit");
    CursorOnSelection(1, 23, 8);  // on View, the first of the menu's words
    // An arrow must not open a screen, nor Ins (82, 'R') empty the catalogue.
    LastKey = ReadCommandKey();
    switch (LastKey) {
      case 'V':
        OpenView(catalog, find);
        break;
      case 'R':
        ReadCatalogDialog(catalog, 17, 8);
        break;
      case 'M':
        RunOverSavedRect(45, 3, 79, 18, MaskSettingsScreen);
        break;
      case 'S':
        PrinterCodesScreen();
        break;
      case 'F':
        RunOverSavedRect(1, 1, 79, 22, FormatSettingsScreen);
        break;
      case key::kEsc:
        quit_requested = ExitConfirm();
        break;
      default:
        break;
    }
  }
}

}  // namespace catprint
