/*
 * Runs the preview pager on a headless console and compares the text screens it shows. Print sends
 * printer bytes through a preview printer, which fills the fixture's pages; a Pager built on those
 * pages then draws them, one grid for each page. Screens drives it with Run and a list of keys,
 * while other tests call Poll, which handles waiting keys and newly arrived pages and returns. A
 * screen has 25 rows: the page's facts on row 1, the page on rows 2 to 24 and the keys or a
 * message on row 25.
 */
#include "preview/pager.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/terminal_pictures.h"
#include "preview/preview_pages.h"
#include "render/render.h"
#include "support/session.h"

namespace catprint::preview {
namespace {

using platform::Screen;
using testing::Trimmed;

class PagerTest : public testing::Session {
 protected:
  // The pages of a stream printed on a form of quarters of an inch.
  void Print(std::string_view bytes, platform::FormSize form = {34, 44}) {
    // The form is in quarters of an inch: the default 34 by 44 is 8 1/2 by 11 inches.
    const auto printer = MakePreviewPrinter(pages, {});
    printer->BeginJob(form);
    std::size_t accepted = 0;
    printer->PrintBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                        accepted);
    // EndJob comes first so that the last page is in before the pages are called complete; until
    // then the top line says "so far".
    printer->EndJob();
    pages.complete = true;
  }

  // The screens shown while the keys are read, the last key Esc.
  std::vector<std::string> Screens(std::initializer_list<int> keys) {
    // Recording has to be on before Run, which shows the first screen before it takes a key.
    console.RecordScreens(true);
    console.Keys(keys);
    // Esc ends Run; without it the pager would go on asking for keys after the list is used up.
    console.Keys({key::kEsc});
    {
      Pager pager(pages);
      pager.Run();
    }
    return console.Screens();
  }

  // A recorded screen holds 80 characters and a separator for each row, and rows count from 1: row
  // 2 starts at offset 81.
  static std::string Line(const std::string& shot, int row) {
    return Trimmed(shot.substr(static_cast<std::size_t>(row - 1) * 81, 80));
  }

  PreviewPages pages;
};

// Both ends are included: Numbered(1, 70) gives 70 lines.
std::string Numbered(int from, int to) {
  std::string text;
  for (int n = from; n <= to; ++n) text += "line " + std::to_string(n) + "\r\n";
  return text;
}

TEST_F(PagerTest, MovesByLinesScreensAndPages) {
  Print(Numbered(1, 70) + "\f" + "second\r\n" + "\f" + "third\r\n");
  ASSERT_EQ(pages.grids.size(), 4u);  // 66 lines a page: the 67th starts page 2
  // A 0 and the code behind it are one key. Eleven keys and the closing Esc make twelve screens,
  // and shots[n] is the screen after n keys.
  const std::vector<std::string> shots = Screens({
      0,   key::kDown,      // 1: line 2 on top
      0,   key::kPgDn,      // 2: line 25
      0,   key::kPgDn,      // 3: the page's end: its last 22 lines and its bottom edge
      0,   key::kDown,      // 4: the next page
      '+',                  // 5: page 3
      0,   key::kCtrlPgUp,  // 6: page 2
      0,   key::kEnd,       // 7: the end of the last page
      0,   key::kHome,      // 8: the first page
      0,   key::kUp,        // 9: stays
      '-',                  // 10: stays
      0,   key::kCtrlPgDn,  // 11: page 2
  });
  ASSERT_EQ(shots.size(), 12u);
  EXPECT_EQ(Line(shots[0], 1), " Page 1 of 4   form 8 1/2 x 11 in");
  EXPECT_EQ(Line(shots[0], 2), "line 1");
  EXPECT_EQ(Line(shots[0], 25).substr(0, 27), " \x18\x19 PgUp PgDn Home End move");
  EXPECT_EQ(Line(shots[1], 2), "line 2");
  EXPECT_EQ(Line(shots[2], 2), "line 25");
  // The page has 66 lines and a bottom edge, 67 rows; the last 23 of them start at 67 - 22 = 45.
  EXPECT_EQ(Line(shots[3], 2), "line 45");
  EXPECT_EQ(Line(shots[3], 23), "line 66");
  EXPECT_EQ(Line(shots[3], 24), std::string(80, '\xc4'));  // 85 columns: the corner is off screen
  EXPECT_EQ(Line(shots[4], 1), " Page 2 of 4   form 8 1/2 x 11 in");
  EXPECT_EQ(Line(shots[4], 2), "line 67");
  EXPECT_EQ(Line(shots[5], 1).substr(0, 12), " Page 3 of 4");
  EXPECT_EQ(Line(shots[5], 2), "second");
  EXPECT_EQ(Line(shots[6], 1).substr(0, 12), " Page 2 of 4");
  EXPECT_EQ(Line(shots[7], 1).substr(0, 12), " Page 4 of 4");
  EXPECT_EQ(Line(shots[7], 24), std::string(80, '\xc4'));
  EXPECT_EQ(Line(shots[8], 2), "line 1");
  EXPECT_EQ(Line(shots[9], 2), "line 1");
  EXPECT_EQ(Line(shots[10], 1).substr(0, 12), " Page 1 of 4");
  EXPECT_EQ(Line(shots[11], 1).substr(0, 12), " Page 2 of 4");
}

TEST_F(PagerTest, CondensedPageScrollsSideways) {
  // Thirteen groups of ten characters, 130 in all; the digit that starts a group tells which
  // column a view begins at.
  std::string wide;
  for (int n = 0; n < 13; ++n) wide += std::to_string(n % 10) + "---------";
  Print("\x0f" + wide + "\r\n");
  // Seven times Right, then Left. Right moves ten columns but stops at 67, as 146 columns and the
  // edge make 147 and 147 - 80 = 67. Left goes from there to 57, not back to 60.
  const std::vector<std::string> shots =
      Screens({0, key::kRight, 0, key::kRight, 0, key::kRight, 0, key::kRight, 0, key::kRight, 0,
               key::kRight, 0, key::kRight, 0, key::kLeft});
  EXPECT_EQ(Line(shots[0], 2), wide.substr(0, 80));
  EXPECT_EQ(Line(shots[1], 2), wide.substr(10, 80));
  // 146 columns and the edge: the last view has the edge in its last column.
  EXPECT_EQ(Line(shots[7], 2), wide.substr(67) + std::string(16, ' ') + "\xb3");
  EXPECT_EQ(Line(shots[8], 2), wide.substr(57, 80));
}

TEST_F(PagerTest, StylesAreTheTerminalsAttributesAndPicturesBraille) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes, at which a plain literal would end. The literal is split
  // behind \x1b because E and F are hex digits and would join the escape.
  Print(
      "\x1b"
      "Ebold\x1b"
      "F \x1b-\x01under\x1b-\x00 \x0eWI\x14 \x1bK\x02\x00\xff\xff\r\n"s);
  Pager pager(pages);
  EXPECT_EQ(Row(2, 1, 11), "bold under ");
  EXPECT_EQ(screen.RichAt(1, 2).marks, platform::kMarkBold);
  EXPECT_EQ(screen.RichAt(6, 2).marks, platform::kMarkUnderline);
  EXPECT_EQ(screen.RichAt(12, 2), (platform::RichCell{U'\uFF37', platform::kMarkWide}));
  EXPECT_EQ(screen.RichAt(13, 2).marks, platform::kMarkCovered);
  EXPECT_EQ(screen.RichAt(14, 2).code, U'\uFF29');
  EXPECT_EQ(screen.RichAt(17, 2).code,
            U'\u2807');  // two columns of 8 dots 1/60 inch apart: the left two thirds
  // Poll takes a waiting key without blocking. This console shows no pictures, so 'p' changes just
  // the message, and true means the pager stays.
  console.TypeAhead({'p'});
  EXPECT_TRUE(pager.Poll());
  EXPECT_EQ(Trimmed(Row(25)),
            " This terminal shows no pictures: the page is shown as its characters.");
}

// A terminal that shows pictures: it keeps what it was asked to show.
class PictureConsole : public platform::HeadlessConsole {
 public:
  bool ShowsPictures() override { return true; }
  bool ShowPicture(std::string_view png, int col, int row, int cols, int rows) override {
    // A refused picture is kept as well, so a test can count the attempts.
    pictures.emplace_back(png);
    area = {col, row, cols, rows};
    shown = accepts;
    return accepts;
  }
  void HidePicture() override { shown = false; }
  std::vector<std::string> pictures;
  std::vector<int> area;
  bool shown = false;
  bool accepts = true;  // false: the picture cannot be made for this terminal
};

TEST_F(PagerTest, PictureIsThePageMadeAgainAndAnyKeyReturns) {
  // ESC E on page 2 is still on when page 3 begins: making a page again has to start from the
  // state that the earlier bytes left.
  Print(
      "first\r\n\f\x1b"
      "Esecond\r\n\fthird\r\n",
      {34, 44});
  ASSERT_EQ(pages.grids.size(), 3u);
  // The run's bytes make each page again as it was made.
  for (std::size_t n = 0; n < 3; ++n) {
    const std::optional<escp::Page> page = PageAgain(pages, n);
    ASSERT_TRUE(page) << n;
    EXPECT_EQ(escp::GridText(escp::BuildGrid(*page)), escp::GridText(pages.grids[n])) << n;
  }
  // The index counts from 0, so with three pages 3 is past the end and gives no page.
  EXPECT_FALSE(PageAgain(pages, 3));

  PictureConsole pictures;
  platform::InstallConsole(pictures);
  pictures.RecordScreens(true);
  // '+' goes to page 2, 'p' shows its picture, Down returns, 'P' shows it again, 'x' returns and
  // Esc leaves. With the first screen that makes six.
  pictures.Keys({'+', 'p', 0, key::kDown, 'P', 'x', key::kEsc});
  {
    Pager pager(pages);
    pager.Run();
  }
  // The picture console is local to this test, so the session's own has to be installed again
  // before it is destroyed.
  platform::InstallConsole(console);
  ASSERT_EQ(pictures.pictures.size(), 2u);
  EXPECT_EQ(pictures.pictures[0], render::RenderPng(*PageAgain(pages, 1), {}, 100));
  // 8 1/2 inches at 100 dots to the inch are 850 dots.
  EXPECT_EQ(platform::PngSize(pictures.pictures[0]).width, 850);
  EXPECT_EQ(pictures.pictures[0], pictures.pictures[1]);
  // Column, row, width and height: rows 1 and 25 stay free for the text around the picture.
  EXPECT_EQ(pictures.area, (std::vector<int>{1, 2, 80, 23}));
  EXPECT_FALSE(pictures.shown);
  // The screens: the grid, the picture over an empty page area, the grid again.
  const std::vector<std::string>& shots = pictures.Screens();
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_EQ(Line(shots[1], 2), "second");
  EXPECT_EQ(Line(shots[2], 1).substr(0, 12), " Page 2 of 3");
  EXPECT_EQ(Line(shots[2], 2), "");
  EXPECT_EQ(Line(shots[2], 25), " The page as a picture: any key returns to its characters.");
  EXPECT_EQ(Line(shots[3], 2), "second");  // Down returned and did nothing else
  EXPECT_EQ(Line(shots[3], 25).substr(0, 27), " \x18\x19 PgUp PgDn Home End move");
  EXPECT_EQ(Line(shots[4], 25), " The page as a picture: any key returns to its characters.");
  EXPECT_EQ(Line(shots[5], 2), "second");
}

TEST_F(PagerTest, PictureThatCannotBeShownSaysSo) {
  Print("first\r\n");
  PictureConsole pictures;
  pictures.accepts = false;
  platform::InstallConsole(pictures);
  pictures.RecordScreens(true);
  pictures.Keys({'p', key::kEsc});
  {
    Pager pager(pages);
    pager.Run();
  }
  platform::InstallConsole(console);
  ASSERT_EQ(pictures.pictures.size(), 1u);
  // No key was waited for: the next screen is the grid again, with the message.
  const std::vector<std::string>& shots = pictures.Screens();
  // Just the last screen matters here; how often the pager redraws on the way is left open.
  ASSERT_GE(shots.size(), 2u);
  EXPECT_EQ(Line(shots.back(), 2), "first");
  EXPECT_EQ(Line(shots.back(), 25),
            " The page cannot be drawn as a picture: it is shown as its characters.");
}

TEST_F(PagerTest, PagesShowAsTheyCome) {
  Pager pager(pages);
  EXPECT_EQ(Trimmed(Row(1)), " Printing...");
  // The form's units are 1/120 inch across and 1/216 inch down: 420 / 120 = 3 1/2 and 216 / 216 =
  // 1. A page needs an entry in both grids and forms, as the top line reads the form.
  pages.grids.push_back(escp::BuildGrid(escp::Page{420, 216, {}, {}, {}, 0}));
  pages.forms.push_back({420, 216});
  EXPECT_TRUE(pager.Poll());
  EXPECT_EQ(Trimmed(Row(1)), " Page 1 of 1 so far   form 3 1/2 x 1 in");
  pages.complete = true;
  console.TypeAhead({key::kEsc});
  // False tells the caller to stop polling; Left tells that the user ended the preview.
  EXPECT_FALSE(pager.Poll());
  EXPECT_TRUE(pager.Left());
}

TEST_F(PagerTest, SheetsOfLabelsShowOnTheTopLine) {
  sheets::LabelSheet sheet;
  sheet.brand = "Avery";
  sheet.part = "5196";
  sheet.paper_name = "US Letter";
  // Three by three labels make nine on a sheet.
  sheet.grids = {{3, 3, 0, 0, 0, 0}};
  // The second argument is the position of the first label on its sheet, counted from 1, and the
  // third is the number of labels. Sheets are (position - 1 + labels) / 9 rounded up: position 9
  // with two labels gives (8 + 2) / 9, so 2 sheets.
  EXPECT_EQ(SheetsText(sheet, 1, 9), "9 labels on 1 Letter sheet, Avery 5196");
  EXPECT_EQ(SheetsText(sheet, 1, 10), "10 labels on 2 Letter sheets, Avery 5196");
  EXPECT_EQ(SheetsText(sheet, 9, 1), "1 label on 1 Letter sheet, Avery 5196");
  EXPECT_EQ(SheetsText(sheet, 9, 2), "2 labels on 2 Letter sheets, Avery 5196");
  sheet.paper_name = "A4";
  EXPECT_EQ(SheetsText(sheet, 1, 3), "3 labels on 1 A4 sheet, Avery 5196");

  pages.labels = sheet;
  // Nine form feeds are nine empty pages; the last feed does not start a tenth. 11 quarters are 2
  // 3/4 inches.
  Print(std::string(9, '\f'), {11, 11});
  Pager pager(pages);
  EXPECT_EQ(Trimmed(Row(1)),
            " Page 1 of 9   form 2 3/4 x 2 3/4 in   9 labels on 1 A4 sheet, Avery 5196");
}

TEST_F(PagerTest, PagerPutsTheScreenBack) {
  // Written before the pager exists: its constructor draws over this row and its destructor has to
  // bring it back.
  screen.FastWrite(1, 10, "underneath", 0x07);
  { Pager pager(pages); }
  EXPECT_EQ(Trimmed(Row(10)), "underneath");
}

}  // namespace
}  // namespace catprint::preview
