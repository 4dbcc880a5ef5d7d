#include "app/startup.h"

#include <string_view>

#include "app/main_menu.h"
#include "formats/cp437.h"
#include "platform/byte_file.h"
#include "platform/install_paths.h"
#include "platform/platform.h"
#include "print/channel.h"
#include "screens/read_dialog.h"
#include "settings/defaults_file.h"
#include "settings/program_settings.h"
#include "text/text.h"
#include "ui/keyboard.h"
#include "ui/messages.h"
#include "ui/screen_ops.h"

namespace catprint {

namespace {

platform::Screen& Scr() {
  return platform::TheScreen();
}

// What the screen looked like before the program took it over.
std::uint8_t SavedAttr = 0x07;
platform::CursorShape SavedCursorShape;
int SavedCursorCol = 1;
int SavedCursorRow = 1;

constexpr std::uint8_t kLightGreen = 10;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kWhite = 15;
// The title's texts start at column 3.
constexpr std::size_t kTitleWidth = platform::Screen::kCols - 2;

// Five rows of double-line box drawing (code page 437), the version in the first row.
constexpr std::string_view kLogo[] = {
    "╔═════════ catprint " CATPRINT_VERSION " ═════════╗"_cp437,
    "║    C A T A L O G   P R I N T     ║"_cp437,
    "║ listings · labels · disk inserts ║"_cp437,
    "║    from your disk catalogues     ║"_cp437,
    "╚══════════════════════════════════╝"_cp437,
};
constexpr const char* kReleaseDate = " Dec 22, 2026 ";

void Leave() {
  CursorOn();
  Scr().SetCursorShape(SavedCursorShape);
  Scr().GotoXY(SavedCursorCol, SavedCursorRow);
  TextAttr = SavedAttr;
  Scr().SetCurrentAttr(SavedAttr);
  Scr().SetWindow(1, 1, platform::Screen::kCols, 24);
  Scr().ClearWindow();
}

}  // namespace

void TitleScreen() {
  CursorOff();
  Scr().SetBackground(0);
  Scr().SetWindow(1, 1, platform::Screen::kCols, platform::Screen::kRows);
  Scr().ClearWindow();
  int row = 3;
  for (std::string_view line : kLogo) FastWrite(19, row++, line, kLightGreen);
  FastWrite(64, 3, kReleaseDate, kLightGreen);
  FastWrite(3, 12, "          For use with Tarvo 5.2 and later data files only             ",
            kWhite);
  if (platform::FileExists(DefaultsFilePath(DefaultsFileName()))) {
    FastWrite(3, 17, "Notice: catprint only reads catalogue files; it never changes them.", kWhite);
  } else {
    // Without saved defaults no print command fits the built-in form: say how to pick one.
    FastWrite(3, 17,
              UnreadableDefaultsFile()
                  ? "Notice: the defaults file cannot be read. Start with a ready-made form:"
                  : "Notice: no PRNDEF.DEF here. Start with --defaults FILE and a ready-made form:",
              kWhite);
    FastWrite(3, 18, "        listing-letter.def, label-3.5.def, label-5.25.def or insert-5x5.def",
              kWhite);
    constexpr std::string_view kIn = "        in ";
    FastWrite(3, 19,
              std::string(kIn) + ShortenInMiddle(platform::FormsFolder(), kTitleWidth - kIn.size()),
              kWhite);
  }
  FastWrite(3, 17, "Notice:", kYellow);
  FastWrite(25, 24, "Press any key to continue", kWhite);
  // The key stays unread: the Read dialog's field editor discards it.
  WaitForKeyPress();
}

void StartUp(const std::optional<std::string>& catalog_arg, Catalog& catalog) {
  SavedAttr = Scr().AttrUnderCursor();
  SavedCursorShape = Scr().GetCursorShape();
  SavedCursorCol = Scr().WhereX();
  SavedCursorRow = Scr().WhereY();
  Scr().SetWindow(1, 1, platform::Screen::kCols, platform::Screen::kRows);
  Scr().ClearWindow();
  TitleScreen();
  CursorOff();
  // Row 25 is cleared here once and not used afterwards.
  ClearBox(1, 1, 80, 25, kScreenBack);
  // The Read dialog offers the name in a field of 80 characters.
  std::optional<std::string> offered = catalog_arg;
  if (offered) *offered = Cut(*offered, 80);
  LoadStartUpState(offered, Settings, catalog, ScreenCatalogReports());
}

void LoadStartUpState(const std::optional<std::string>& catalog_arg, SettingsRecord& settings,
                      Catalog& catalog, CatalogReports& reports) {
  catalog.CatalogName = "TARVO.CAT";
  settings.FormfeedAfterVolume = false;
  settings.ArcPrint = false;
  settings.SetupStringError = false;
  settings.PrinterName = "Epson LX-800";
  ReadDefaults(DefaultsFileName(), settings);
  ComputeFormMetrics(settings);
  if (catalog_arg) {
    // Upper-cased as DOS names are, whole: UpperCase keeps a screen line's 80 characters.
    catalog.CatalogName = *catalog_arg;
    for (char& c : catalog.CatalogName) c = formats::UpperLetter(c);
  }
  NewCatalog(catalog, reports);
}

int RunProgram(const std::optional<std::string>& catalog_arg, Catalog& catalog) {
  OpenPrinterDevice();
  StartUp(catalog_arg, catalog);
  if (auto unreadable = UnreadableDefaultsFile()) {
    // The built-in defaults stand; W on a settings screen still writes the file named. The
    // title's key, still waiting, must not pass for the answer to the message.
    (*unreadable)[0] = static_cast<char>(UpperKey((*unreadable)[0]));
    FlushKeyboard();
    MessageBox(ShortenInMiddle(*unreadable, platform::Screen::kCols));
  }
  ReadCatalogDialog(catalog, 17, 8);
  MainMenu(catalog);
  Leave();
  return 0;
}

int RunProgram(const std::optional<std::string>& catalog_arg) {
  Catalog catalog;
  return RunProgram(catalog_arg, catalog);
}

}  // namespace catprint
