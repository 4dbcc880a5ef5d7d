// Whole runs of the program, headless: the title, the Read dialog, the main menu and the exit.
#include <string>

#include "app/main_menu.h"
#include "app/startup.h"
#include "catalog/catalog.h"
#include "formats/cp437.h"
#include "platform/keys.h"
#include "settings/defaults_file.h"
#include "settings/program_settings.h"
#include "support/scratch_dir.h"
#include "support/session.h"
#include "ui/messages.h"

namespace catprint {
namespace {

using key::kEsc;
using testing::Trimmed;

// Each run happens in a fresh directory, so no catalogue or defaults file is found by accident.
class Run : public testing::Session {
 protected:
  Run() { console.RecordScreens(true); }

  // The screen shown the n-th time the program waited for a key.
  const std::string& Shown(std::size_t n) const { return console.Screens().at(n); }
  static std::string RowOf(const std::string& screen, int row) {
    return screen.substr((row - 1) * 81, 80);
  }

  testing::ScratchWorkingDir dir_{"catprint-run"};
};

TEST_F(Run, TitleDialogMenuAndExit) {
  // title key, Esc in the dialog, Esc at the menu, Y to confirm.
  console.Keys({'x', kEsc, kEsc, 'Y'});
  EXPECT_EQ(RunProgram(std::nullopt), 0);

  const std::string& title = Shown(0);
  EXPECT_NE(RowOf(title, 3).find("catprint"), std::string::npos);
  const std::string notice =
      "          For use with Tarvo 5.2 and later data files only             ";
  EXPECT_EQ(RowOf(title, 12).substr(2, notice.size()), notice);
  EXPECT_EQ(RowOf(title, 24).substr(24, 25), "Press any key to continue");

  const std::string& dialog = Shown(1);
  EXPECT_EQ(RowOf(dialog, 10).substr(16, 46),
            "│  Enter catalog name (default=TARVO.CAT   ) │"_cp437);
  EXPECT_EQ(RowOf(dialog, 24).substr(32, 13), "<ESC> to exit");

  const std::string& menu = Shown(2);
  EXPECT_EQ(RowOf(menu, 23).substr(0, 21), "  View   Read   Masks");
  EXPECT_EQ(RowOf(menu, 24).substr(0, 28), "  Set printer  Format output");
  EXPECT_EQ(RowOf(menu, 24).substr(66, 13), "<ESC> to quit");
  EXPECT_EQ(RowOf(menu, 2).substr(59, 9), "Mem Free:");

  const std::string& confirm = Shown(3);
  EXPECT_EQ(RowOf(confirm, 11).substr(26, 25), "│      EXIT TO DOS      │"_cp437);
  EXPECT_EQ(RowOf(confirm, 13).substr(26, 25), "│    Confirm: (Y/N)?    │"_cp437);
  EXPECT_EQ(console.ScriptLeft(), 0u);
}

TEST_F(Run, LeavingRestoresTheCursorAndAttributeFoundAtStart) {
  screen.SetCurrentAttr(0x1E);
  screen.GotoXY(5, 5);
  screen.FastWrite(5, 5, "x", 0x1E);
  screen.SetCursorShape({.hidden = false, .start_line = 0, .end_line = 7});
  console.Keys({'x', kEsc, kEsc, 'Y'});
  RunProgram(std::nullopt);
  EXPECT_EQ(screen.GetCursorShape(), (platform::CursorShape{false, 0, 7}));
  EXPECT_EQ(AttrAt(40, 12), 0x1E);
  EXPECT_EQ(screen.WhereX(), 1);
  EXPECT_EQ(screen.WhereY(), 1);
}

TEST_F(Run, LowerCaseArgumentIsOfferedInUpperCase) {
  console.Keys({'x', kEsc, kEsc, 'Y'});
  RunProgram(std::string("mycatalogue.cat"));
  // The default shown is cut to twelve characters but used whole.
  EXPECT_EQ(RowOf(Shown(1), 10).substr(16, 46),
            "│  Enter catalog name (default=MYCATALOGUE.) │"_cp437);
  Catalog catalog;
  console.Keys({'x'});
  StartUp(std::string("mycatalogue.cat"), catalog);
  EXPECT_EQ(catalog.CatalogName, "MYCATALOGUE.CAT");
}

TEST_F(Run, WithoutDefaultsTheTitleNamesTheFormsWhereTheyAre) {
  console.Keys({'x', kEsc, kEsc, 'Y'});
  RunProgram(std::nullopt);
  const std::string& title = Shown(0);
  EXPECT_EQ(Trimmed(RowOf(title, 17)),
            "  Notice: no PRNDEF.DEF here. Start with --defaults FILE and a ready-made form:");
  EXPECT_EQ(Trimmed(RowOf(title, 19)), std::string("          in ") + CATPRINT_FORMS_DIR);
  // The implicit PRNDEF.DEF may be missing: no message, the Read dialog comes next.
  EXPECT_NE(RowOf(Shown(1), 8).find("Read Catalog from disk"), std::string::npos);
}

TEST_F(Run, ADefaultsFileNamedThatCannotBeReadIsReportedAtStartUp) {
  UseDefaultsFile("mistyped.def");
  // The key that acknowledges the message is left for the Read dialog, which drops it.
  console.Keys({'x', 'k', kEsc, kEsc, 'Y'});
  EXPECT_EQ(RunProgram(std::nullopt), 0);
  EXPECT_EQ(Trimmed(RowOf(Shown(0), 17)),
            "  Notice: the defaults file cannot be read. Start with a ready-made form:");
  EXPECT_EQ(
      Trimmed(RowOf(Shown(1), 23)),
      Trimmed(CenterMessage("Cannot read defaults file mistyped.def: No such file or directory")));
  EXPECT_NE(RowOf(Shown(2), 8).find("Read Catalog from disk"), std::string::npos);
  EXPECT_EQ(Settings.CharsPerLine(), 35);  // the built-in defaults
  EXPECT_EQ(console.ScriptLeft(), 0u);
}

TEST_F(Run, TheTitleKeyDoesNotReachTheNameField) {
  // 'q' leaves the title; the dialog then gets Enter on an empty field, so the default is tried,
  // and "New File? (Y/N)" is answered Y.
  console.Keys({'q', key::kEnter, 0, 89, 'Y', kEsc, 'Y'});
  RunProgram(std::nullopt);
  EXPECT_EQ(RowOf(Shown(2), 11).substr(22, 9), "TARVO.CAT");
  EXPECT_NE(RowOf(Shown(2), 13).find("New File? (Y/N)"), std::string::npos);
}

TEST_F(Run, MenuKeysInEitherCaseAndExitCanBeRefused) {
  // r opens the Read dialog again (Esc leaves it); F1 arrives as two codes and does nothing;
  // Esc then N returns to the menu; Esc then Y leaves.
  console.Keys({'x', kEsc, 'r', kEsc, 0, key::kF1, kEsc, 'n', kEsc, 'y'});
  EXPECT_EQ(RunProgram(std::nullopt), 0);
  EXPECT_NE(RowOf(Shown(3), 8).find("Read Catalog from disk"), std::string::npos);
  // Shown: 0 title, 1 dialog, 2 menu, 3 dialog, 4 menu, 5 menu after F1, 6 exit box, 7 menu.
  EXPECT_EQ(RowOf(Shown(5), 23).substr(0, 21), "  View   Read   Masks");
  EXPECT_NE(RowOf(Shown(6), 11).find("EXIT TO DOS"), std::string::npos);
  EXPECT_EQ(RowOf(Shown(7), 23).substr(0, 21), "  View   Read   Masks");
  EXPECT_EQ(RowOf(Shown(7), 11).find("EXIT TO DOS"), std::string::npos);
}

TEST_F(Run, ExtendedKeysAtTheMenuOpenNoScreen) {
  // The scan codes of Right, Ins and Del are the codes of 'M', 'R' and 'S'; none of these keys
  // may open a screen, and Ins must not empty the loaded catalogue through the Read dialog.
  testing::PutFile("TARVO.CAT", "1 8 0 0           FFFA:\r\n");
  console.Keys({'x', key::kEnter, 0, key::kRight, 0, key::kIns, 0, key::kDel, kEsc, 'Y'});
  Catalog catalog;
  EXPECT_EQ(RunProgram(std::nullopt, catalog), 0);
  ASSERT_NE(catalog.CatalogRoot->Child(), nullptr);
  EXPECT_EQ(catalog.CatalogRoot->Child()->Name.View(), "A:");
  // Shown: 0 title, 1 dialog, 2 to 5 the menu before each key, 6 the exit box.
  for (std::size_t n = 2; n <= 5; ++n) {
    EXPECT_EQ(RowOf(Shown(n), 23).substr(0, 21), "  View   Read   Masks") << n;
  }
  EXPECT_NE(RowOf(Shown(6), 11).find("EXIT TO DOS"), std::string::npos);
}

TEST_F(Run, ExitConfirmIgnoresOtherKeysAndBlinksTheTitle) {
  // The box waits on, past a key that is neither Y nor N.
  console.Keys({'a'});
  EXPECT_THROW(ExitConfirm(), platform::ScriptExhausted);
  EXPECT_EQ(AttrAt(34, 11), 0x17 | 0x80);
  EXPECT_EQ(AttrAt(28, 11), 0x17);
  console.Keys({'y'});
  EXPECT_TRUE(ExitConfirm());
  EXPECT_EQ(Row(11, 27, 51), std::string(25, ' '));  // the box is cleared afterwards
  console.Keys({'n'});
  EXPECT_FALSE(ExitConfirm());
  // Shift-F6 arrives as 0 and scan code 89, the code of 'Y': it answers nothing.
  console.Keys({0, 89, 'n'});
  EXPECT_FALSE(ExitConfirm());
}

TEST_F(Run, StartUpDerivesTheFormFromTheSettings) {
  console.Keys({'x'});
  Catalog catalog;
  StartUp(std::nullopt, catalog);
  EXPECT_EQ(Settings.CharsPerLine(), 35);
  EXPECT_EQ(Settings.LinesPerForm(), 6);
  EXPECT_EQ(catalog.CurrentCatalogName, "TARVO.CAT");
  EXPECT_TRUE(screen.GetCursorShape().hidden);
}

}  // namespace
}  // namespace catprint
