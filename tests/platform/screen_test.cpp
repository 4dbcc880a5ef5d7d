#include "platform/screen.h"

#include <gtest/gtest.h>

#include "platform/memory.h"
#include "support/session.h"

namespace catprint::platform {
namespace {

// The screen's own reset is registered by the shell, which this program does not link.
class ScreenTest : public testing::Session {
 protected:
  ScreenTest() { screen.Reset(); }
};

TEST_F(ScreenTest, ZeroFilledCellIsABlankOnBlack) {
  EXPECT_EQ(screen.At(1, 1), (Cell{0, 0}));
  EXPECT_EQ(screen.RowText(25), std::string(80, ' '));
}

TEST_F(ScreenTest, FastWriteClipsAtColumn80AndLeavesTheCursor) {
  screen.GotoXY(5, 5);
  screen.FastWrite(77, 3, "ABCDEF", 0x1E);
  EXPECT_EQ(Row(3, 76, 80), " ABCD");
  EXPECT_EQ(AttrAt(80, 3), 0x1E);
  EXPECT_EQ(Row(4, 1, 2), "  ");  // nothing wrapped onto the next row
  screen.FastWrite(-1, 6, "XYZ", 0x07);
  EXPECT_EQ(Row(6, 1, 2), "Z ");
  screen.FastWrite(1, 26, "off the screen", 0x07);
  EXPECT_EQ(screen.WhereX(), 5);
  EXPECT_EQ(screen.WhereY(), 5);
}

TEST_F(ScreenTest, ClearWindowUsesTheCurrentColoursAndHomesTheCursor) {
  screen.FastWrite(1, 1, std::string(80, '#'), 0x07);
  screen.FastWrite(1, 2, std::string(80, '#'), 0x07);
  screen.FastWrite(1, 5, std::string(80, '#'), 0x07);
  screen.SetBackground(1);
  screen.SetForeground(14);
  screen.SetWindow(10, 2, 20, 4);
  screen.ClearWindow();
  EXPECT_EQ(screen.WhereX(), 10);
  EXPECT_EQ(screen.WhereY(), 2);
  EXPECT_EQ(Row(2, 9, 21), "#           #");
  EXPECT_EQ(AttrAt(10, 2), 0x1E);
  EXPECT_EQ(AttrAt(20, 4), 0x1E);
  EXPECT_EQ(AttrAt(21, 2), 0x07);
  EXPECT_EQ(Row(1, 10, 20), std::string(11, '#'));
  EXPECT_EQ(Row(5, 10, 20), std::string(11, '#'));
}

TEST_F(ScreenTest, ClearToEolStopsAtTheWindowEdge) {
  screen.FastWrite(1, 7, std::string(80, '#'), 0x07);
  screen.SetWindow(1, 1, 60, 24);
  screen.SetCurrentAttr(0x17);
  screen.GotoXY(30, 7);
  screen.ClearToEol();
  EXPECT_EQ(Row(7, 29, 29), "#");
  EXPECT_EQ(Row(7, 30, 60), std::string(31, ' '));
  EXPECT_EQ(AttrAt(30, 7), 0x17);
  EXPECT_EQ(AttrAt(60, 7), 0x17);
  EXPECT_EQ(Row(7, 61, 80), std::string(20, '#'));
  EXPECT_EQ(screen.WhereX(), 30);
}

TEST_F(ScreenTest, ForegroundAbove15BlinksAndBackgroundKeepsIt) {
  screen.SetCurrentAttr(0x00);
  screen.SetForeground(16 + 12);
  EXPECT_EQ(screen.CurrentAttr(), 0x8C);
  screen.SetBackground(1);
  EXPECT_EQ(screen.CurrentAttr(), 0x9C);
  screen.SetForeground(7);
  EXPECT_EQ(screen.CurrentAttr(), 0x17);
  screen.SetBackground(9);  // backgrounds have 8 colours
  EXPECT_EQ(screen.CurrentAttr(), 0x17);
}

TEST_F(ScreenTest, WriteAtCursorMovesTheCursor) {
  screen.SetCurrentAttr(0x4F);
  screen.GotoXY(3, 9);
  screen.WriteAtCursor("EXIT");
  EXPECT_EQ(Row(9, 3, 6), "EXIT");
  EXPECT_EQ(AttrAt(6, 9), 0x4F);
  EXPECT_EQ(screen.WhereX(), 7);
  EXPECT_EQ(screen.AttrUnderCursor(), 0x00);
}

TEST_F(ScreenTest, SaveAndRestoreTakeAndGiveBackTheBudget) {
  screen.FastWrite(10, 5, "saved text", 0x1F);
  const std::uint32_t before = FreeMemory();
  SavedRect saved;
  ASSERT_TRUE(screen.SaveRect(10, 5, 29, 7, saved));
  EXPECT_EQ(before - FreeMemory(), SavedRectBytes(20 * 3));
  screen.FastWrite(1, 5, std::string(80, '*'), 0x70);
  screen.RestoreRect(saved);
  EXPECT_EQ(FreeMemory(), before);
  EXPECT_EQ(Row(5, 9, 30), "*saved text          *");
  EXPECT_EQ(AttrAt(10, 5), 0x1F);
  EXPECT_EQ(AttrAt(9, 5), 0x70);
  EXPECT_EQ(saved.charged, 0u);
  screen.RestoreRect(saved);  // a second restore puts nothing back
  EXPECT_EQ(FreeMemory(), before);
  EXPECT_EQ(AttrAt(9, 5), 0x70);
}

TEST_F(ScreenTest, SaveFailsWhenMemoryIsShort) {
  const std::uint32_t need = SavedRectBytes(80 * 25);
  SetMemoryBudget(need - 1);
  SavedRect saved;
  EXPECT_FALSE(screen.SaveRect(1, 1, 80, 25, saved));
  EXPECT_EQ(FreeMemory(), need - 1);
  EXPECT_TRUE(saved.cells.empty());
  SetMemoryBudget(need);
  ASSERT_TRUE(screen.SaveRect(1, 1, 80, 25, saved));
  EXPECT_EQ(FreeMemory(), 0u);
  screen.RestoreRect(saved);
  EXPECT_EQ(FreeMemory(), need);
}

TEST_F(ScreenTest, GenerationTellsWhetherCellsChanged) {
  const std::uint64_t start = screen.Generation();
  screen.GotoXY(4, 4);
  EXPECT_EQ(screen.Generation(), start);
  screen.FastWrite(1, 1, "x", 0x07);
  EXPECT_GT(screen.Generation(), start);
}

}  // namespace
}  // namespace catprint::platform
