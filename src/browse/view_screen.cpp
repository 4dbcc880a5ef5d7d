#include "browse/view_screen.h"

#include <cstdint>
#include <string_view>

#include "browse/list_window.h"
#include "platform/keys.h"
#include "print/print_commands.h"
#include "screens/print_dialog.h"
#include "settings/program_settings.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/messages.h"
#include "ui/screen_ops.h"

namespace catprint {

namespace {

// Where the print dialog's box goes: columns 40 to 70, rows 15 to 21, clear of every window.
constexpr int kDialogX = 40;
constexpr int kDialogY = 15;

constexpr std::string_view kNoFiles = "I DON'T SEE ANY FILES HERE ...";

void DrawFixedLines() {
  FastWrite(1, 22, "Page Header :  ", ScreenColors());
  FastWrite(16, 22, Settings.PageHeader ? " ON" : "OFF", ScreenColors());
  WritePrompt(1, 23, "  Display-dir  Find  Single-volume-print  Label-print-single  Insert-print");
  WritePrompt(1, 24, "  Volume-list  Next-find  Print-all-volumes  All-labels-print");
  WritePrompt(67, 24, "<ESC> to exit");
}

// Shows the visible children of parent in a nested window. False when the list did not fit.
bool RunNested(const Catalog& catalog, FindState& find, const CatalogEntry* parent, int depth,
               std::int32_t& selection) {
  const std::int32_t n = CountVisibleChildren(parent, MaskSettings);
  if (!ListFitsInMemory(n)) return false;
  EntryList* list = BuildEntryList(parent, n, MaskSettings);
  if (list == nullptr) return false;
  ViewScreen(catalog, find, *list, depth + 1);
  FreeEntryList(list);
  // The nested window drew over this one: redraw the page at the same item.
  if (selection == 0) {
    LastShown = kForceRedraw;
  } else {
    selection = -selection;
  }
  return true;
}

void OpenFolder(const Catalog& catalog, FindState& find, const CatalogEntry& entry, int depth,
                std::int32_t& selection) {
  const CatalogEntry* folder = FindFolder(catalog, FolderPathOf(entry));
  if (folder == nullptr) {
    MessageBox(kNoFiles);
  } else if (!RunNested(catalog, find, folder, depth, selection)) {
    TooLittleMemory();
  }
}

// A print command on the selected volume. Print-all-volumes and All-labels-print take a key
// typed ahead as the next command, not as an answer to the dialog.
void RunPrint(const Catalog& catalog, PrintCommand command, const EntryList& list,
              std::int32_t selection) {
  const bool typed_ahead_skips =
      command == PrintCommand::kListing || command == PrintCommand::kLabels;
  RunPrintCommand(
      command, Settings,
      [&](const PrintFlags& flags) {
        if (selection > 0 && !(typed_ahead_skips && KeyWaiting())) {
          PrintDialog(catalog, list, kDialogX, kDialogY, selection, flags);
        }
      },
      [](std::string_view refusal) { MessageBox(refusal); });
}

}  // namespace

void ViewScreen(const Catalog& catalog, FindState& find, const EntryList& list, int depth) {
  std::int32_t selection = -1;
  const CatalogEntry* current = nullptr;
  int key = 0;
  do {
    DrawFixedLines();
    key = ListWindowKey(list, depth, depth, selection);
    if (selection > 0 && selection <= list.Count) current = list.Item(selection);
    if (const auto command = PrintCommandOfKey(key)) {
      RunPrint(catalog, *command, list, selection);
      continue;
    }
    switch (key) {
      case 'D':
        if (current != nullptr && selection > 0 && OpensFolder(*current) && depth < kMaxViewDepth) {
          OpenFolder(catalog, find, *current, depth, selection);
        }
        break;
      case 'F':
        selection = FindPrompt(find, list, selection);
        break;
      case 'H':
        Settings.PageHeader = !Settings.PageHeader;
        break;
      case 'N':
        selection = FindNext(find, list, selection, find.LastFindMode);
        break;
      case 'V':
        if (depth < kMaxViewDepth &&
            !RunNested(catalog, find, catalog.CatalogRoot, depth, selection)) {
          TooLittleMemory();
        }
        break;
      default:
        break;
    }
  } while (key != key::kEsc);
  ClearBox(depth, depth + 1, depth + 22, depth + 15, kScreenBack);
}

void OpenView(const Catalog& catalog, FindState& find) {
  const std::int32_t n = CountVisibleChildren(catalog.CatalogRoot, MaskSettings);
  if (!ListFitsInMemory(n)) return;
  EntryList* list = BuildEntryList(catalog.CatalogRoot, n, MaskSettings);
  if (list == nullptr) return;
  ViewScreen(catalog, find, *list, 1);
  FreeEntryList(list);
}

}  // namespace catprint
