#include <gtest/gtest.h>

#include <string>

#include "formats/cp437.h"
#include "platform/io_result.h"
#include "platform/memory.h"
#include "screens/read_dialog.h"
#include "support/scratch_dir.h"
#include "support/session.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/messages.h"

namespace catprint {
namespace {

using testing::PutFile;
using testing::Trimmed;

constexpr int kX = 17;
constexpr int kY = 8;
const std::string kVolumes =
    "1 8 0 0           FTFA:\r\n2 8 0 0           FTFB:\r\n"
    "3 8 0 0           FFFC:\r\n";

// The dialog run in a directory of its own, where the catalogue files lie.
class ReadDialogTest : public testing::Session {
 protected:
  int TopLevelCount() const {
    int n = 0;
    for (const CatalogEntry* e = catalog.CatalogRoot->Child(); e != nullptr; e = e->Next()) ++n;
    return n;
  }

  // Runs the dialog until the script runs out, to look at the screen while it waits.
  void RunUntilScriptEnds() {
    EXPECT_THROW(ReadCatalogDialog(catalog, kX, kY), platform::ScriptExhausted);
  }

  bool BoxCleared() const {
    for (int row = kY; row <= kY + 6; ++row) {
      if (Row(row, kX, kX + 45) != std::string(46, ' ')) return false;
    }
    return true;
  }

  Catalog catalog;
  testing::ScratchWorkingDir dir_{"catprint-dialog"};
};

TEST_F(ReadDialogTest, LoadsTheTypedNameInCapitalsWhateverCaseTheFileHas) {
  PutFile("mycat.cat", kVolumes);
  // Enter, PgUp and PgDn all end the name.
  for (int ender : {key::kEnter, -key::kPgUp, -key::kPgDn}) {
    console.Keys("mycat.cat");
    if (ender > 0) {
      console.Keys({ender});
    } else {
      console.Keys({0, -ender});
    }
    ReadCatalogDialog(catalog, kX, kY);
    EXPECT_EQ(catalog.CurrentCatalogName, "MYCAT.CAT");
    EXPECT_EQ(TopLevelCount(), 3) << Dump();
    EXPECT_TRUE(BoxCleared()) << Dump();
    EXPECT_EQ(console.ScriptLeft(), 0u);
  }
}

TEST_F(ReadDialogTest, ANameAndEnterTypedInOneBurstArriveWhole) {
  PutFile("tree.cat", kVolumes);
  console.Burst("tree.cat\r");
  ReadCatalogDialog(catalog, kX, kY);
  EXPECT_EQ(catalog.CurrentCatalogName, "TREE.CAT");
  EXPECT_EQ(TopLevelCount(), 3) << Dump();
}

TEST_F(ReadDialogTest, BoxShowsTheDefaultCutTo12) {
  catalog.CatalogName = "VERYLONGNAME.CAT";
  RunUntilScriptEnds();
  EXPECT_EQ(Row(kY, kX, kX + 45), "┌────────── Read Catalog from disk ──────────┐"_cp437);
  EXPECT_EQ(Row(kY + 2, kX, kX + 45), "│  Enter catalog name (default=VERYLONGNAME) │"_cp437);
  EXPECT_EQ(Row(kY + 3, kX, kX + 45),
            std::string("│ -->"_cp437) + std::string(40, ' ') + U'│'_cp437);
  EXPECT_EQ(Row(kY + 6, kX, kX + 45), U'└'_cp437 + std::string(44, U'─'_cp437) + U'┘'_cp437);
  EXPECT_EQ(PromptRow(24), std::string(32, ' ') + "<ESC> to exit");
  EXPECT_EQ(AttrAt(kX, kY), WindowColors());
  EXPECT_EQ(screen.WhereX(), kX + 6);
  EXPECT_EQ(screen.WhereY(), kY + 3);
}

TEST_F(ReadDialogTest, BlankNameOrSingleBlankUsesTheDefaultWhole) {
  catalog.CatalogName = "LONGCATALOGNAME.CAT";
  PutFile("LONGCATALOGNAME.CAT", kVolumes);
  for (const char* typed : {"\r", " \r"}) {
    console.Keys(typed);
    ReadCatalogDialog(catalog, kX, kY);
    EXPECT_EQ(catalog.CurrentCatalogName, "LONGCATALOGNAME.CAT");
    EXPECT_EQ(TopLevelCount(), 3) << typed;
  }
}

TEST_F(ReadDialogTest, EscLeavesAnEmptyCatalogueEvenAfterALoad) {
  PutFile("A.CAT", kVolumes);
  console.Keys("a.cat\r");
  ReadCatalogDialog(catalog, kX, kY);
  ASSERT_EQ(TopLevelCount(), 3);
  console.Keys({key::kEsc});
  ReadCatalogDialog(catalog, kX, kY);
  EXPECT_EQ(TopLevelCount(), 0);
  EXPECT_EQ(catalog.CurrentCatalogName, catalog.CatalogName);
  EXPECT_TRUE(BoxCleared());
}

TEST_F(ReadDialogTest, NewFileYesKeepsTheNameWithAnEmptyCatalogue) {
  console.Keys("new.cat\rx");
  RunUntilScriptEnds();
  EXPECT_EQ(Row(kY + 5, kX + 15, kX + 29), "New File? (Y/N)");
  EXPECT_EQ(Row(kY + 3, kX + 6, kX + 12), "NEW.CAT");

  console.Keys("new.cat\rxy");
  ReadCatalogDialog(catalog, kX, kY);
  EXPECT_EQ(catalog.CurrentCatalogName, "NEW.CAT");
  EXPECT_EQ(TopLevelCount(), 0);
  EXPECT_EQ(LastKey, 'Y');
  EXPECT_EQ(platform::PeekIoResult(), 0) << "the failed open leaves no result behind";
  EXPECT_TRUE(BoxCleared());
}

TEST_F(ReadDialogTest, NewFileNoAsksAgainWithTheRefusedNameAsDefault) {
  console.Keys("new.cat\rn");
  RunUntilScriptEnds();
  EXPECT_EQ(LastKey, 'N');
  EXPECT_EQ(Row(kY + 2, kX, kX + 45), "│  Enter catalog name (default=NEW.CAT     ) │"_cp437);
  EXPECT_EQ(Row(kY + 5, kX + 1, kX + 44), std::string(44, ' ')) << "the question is gone";

  PutFile("OLD.CAT", kVolumes);
  console.Keys("new.cat\rnold.cat\r");
  ReadCatalogDialog(catalog, kX, kY);
  EXPECT_EQ(catalog.CurrentCatalogName, "OLD.CAT");
  EXPECT_EQ(TopLevelCount(), 3);
}

TEST_F(ReadDialogTest, BadNumberShowsUnrecognizedErrorAndEmptiesTheCatalogue) {
  catalog.CatalogName = "START.CAT";
  PutFile("BAD.CAT", "1 8 0 0           FTFA:\r\n2 8 zero 0           FFFB:\r\n");
  console.Keys("bad.cat\r");
  console.Keys("k");
  ReadCatalogDialog(catalog, kX, kY);
  EXPECT_EQ(TopLevelCount(), 0);
  EXPECT_EQ(catalog.CurrentCatalogName, "START.CAT");
  EXPECT_EQ(console.ScriptLeft(), 1u) << "the key that acknowledged the message is still waiting";
  EXPECT_EQ(platform::PeekIoResult(), 0);

  // The message itself, seen while it waits.
  console.FlushKeys();
  console.Keys("bad.cat\r");
  RunUntilScriptEnds();
  EXPECT_EQ(PromptRow(23), Trimmed(CenterMessage("Unrecognized Error")));
}

TEST_F(ReadDialogTest, ShortMemoryStopsTheLoadAndEmptiesTheCatalogue) {
  std::string file;
  for (int i = 0; i < 100; ++i) file += "0 8 0 0           FTFV" + std::to_string(i) + ":\r\n";
  file += "0 8 0 0           FFFLAST:\r\n";
  PutFile("BIG.CAT", file);
  NewCatalog(catalog, ScreenCatalogReports());
  platform::SetMemoryBudget(2000);
  const std::uint32_t empty = platform::FreeMemory();
  console.Keys("big.cat\rk");
  ReadCatalogDialog(catalog, kX, kY);
  EXPECT_EQ(TopLevelCount(), 0);
  EXPECT_EQ(platform::FreeMemory(), empty);
  EXPECT_EQ(console.ScriptLeft(), 1u);

  console.FlushKeys();
  console.Keys("big.cat\r");
  RunUntilScriptEnds();
  EXPECT_EQ(PromptRow(23), Trimmed(CenterMessage(" NOT ENOUGH MEMORY TO READ THIS CATALOG ")));
}

// A file cut short keeps the entries it holds whole, and the dialog says so; an empty file is
// the empty catalogue, said by nothing.
TEST_F(ReadDialogTest, ACutFileKeepsWhatItHoldsWholeAndSaysSo) {
  PutFile("CUT.CAT", kVolumes.substr(0, kVolumes.size() - 10));
  console.Keys("cut.cat\rk");
  ReadCatalogDialog(catalog, kX, kY);
  EXPECT_EQ(TopLevelCount(), 2) << Dump();
  EXPECT_EQ(catalog.CurrentCatalogName, "CUT.CAT");
  EXPECT_EQ(console.ScriptLeft(), 1u) << "the key that acknowledged the message is still waiting";

  console.FlushKeys();
  console.Keys("cut.cat\r");
  RunUntilScriptEnds();
  EXPECT_EQ(
      PromptRow(23),
      Trimmed(CenterMessage(" CATALOG FILE CUT SHORT: ONLY THE ENTRIES READ WHOLE ARE KEPT ")));

  console.FlushKeys();
  PutFile("EMPTY.CAT", "");
  console.Keys("empty.cat\r");
  ReadCatalogDialog(catalog, kX, kY);
  EXPECT_EQ(TopLevelCount(), 0);
  EXPECT_EQ(catalog.CurrentCatalogName, "EMPTY.CAT");
  EXPECT_EQ(console.ScriptLeft(), 0u) << "no message for an empty catalogue";
}

}  // namespace
}  // namespace catprint
