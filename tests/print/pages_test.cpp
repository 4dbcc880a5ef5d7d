#include "print/pages.h"

#include <string>

#include "catalog/catalog.h"
#include "platform/printer_port.h"
#include "print/channel.h"
#include "settings/settings.h"
#include "ui/keyboard.h"
#include "support/print_session.h"

namespace catprint {
namespace {

using testing::PrintSession;

class Pages : public PrintSession {
 protected:
  Pages() {
    Settings.CharsPerLine() = 60;
    Settings.LinesPerForm() = 8;
    Settings.InsertPrint = false;
    CurrentCatalogName = "TARVO.CAT";
    FramedBlankLine = MakeFramedBlankLine(Settings.CharsPerLine());
  }
};

TEST_F(Pages, PageHeaderPlacesNameDateAndPageAndUnderlinesIt) {
  console.SetToday({1990, 3, 7});
  LineCount = 0;
  EXPECT_TRUE(PrintPageHeader(12));
  //                     1234567890123456789012345678...
  const std::string line =
      "Catalog Name: TARVO.CAT     Date 3/7/1990" + std::string(11, ' ') + "Page 12 ";
  ASSERT_EQ(line.size(), 60u);
  EXPECT_EQ(printer.output, line + "\r" + std::string(55, '_') + "\r\n");
  EXPECT_EQ(LineCount, 1);
}

TEST_F(Pages, PageHeaderDropsWhatFallsOutsideTheLine) {
  Settings.CharsPerLine() = 30;
  console.SetToday({2024, 12, 25});
  EXPECT_TRUE(PrintPageHeader(1));
  // The date starts in column 29 and is overwritten by the page number, which ends in column 29.
  EXPECT_EQ(printer.output, "Catalog Name: TARVO.CATPage 1a\r" + std::string(25, '_') + "\r\n");
}

TEST_F(Pages, FirstFormOfARunHasNoEmptyLinesAndLaterOnesDo) {
  PageNumber = 0;
  EXPECT_TRUE(BeginPage(true));
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(PageNumber, 1);
  EXPECT_EQ(LineCount, 0);

  EXPECT_TRUE(BeginPage(true));
  EXPECT_EQ(printer.output, "\r\n\r\n");
  EXPECT_EQ(LineCount, 2);

  printer.output.clear();
  EXPECT_TRUE(BeginPage(false));  // heading already printed: a form in mid-listing
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(LineCount, 0);
  EXPECT_EQ(PageNumber, 3);
}

TEST_F(Pages, PageHeaderSetsTheCountToTwo) {
  Settings.PageHeader = true;
  PageNumber = 1;
  EXPECT_TRUE(BeginPage(true));
  EXPECT_EQ(printer.output.substr(0, 4), "\r\n\r\n");
  EXPECT_NE(printer.output.find("Page 2 \r"), std::string::npos);
  EXPECT_EQ(LineCount, 2);  // the two empty lines are no longer counted
}

TEST_F(Pages, LabelsNeverGetEmptyLinesOrHeaders) {
  Settings.PageHeader = true;
  LabelPrint = true;
  PageNumber = 4;
  EXPECT_TRUE(BeginPage(true));
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(LineCount, 0);
  EXPECT_EQ(PageNumber, 5);
}

TEST_F(Pages, InsertFormsOpenAndCloseTheirFrame) {
  Settings.InsertPrint = true;
  Settings.CharsPerLine() = 10;
  Settings.RuleChar = "=";
  FramedBlankLine = MakeFramedBlankLine(10);
  PageNumber = 3;
  EXPECT_TRUE(BeginPage(true));
  EXPECT_EQ(printer.output, " ========\r\n|        |\r\n");
  EXPECT_EQ(RuleLine, "========");
  EXPECT_EQ(LineCount, 2);
  EXPECT_EQ(PageNumber, 4);

  printer.output.clear();
  LineCount = 5;
  EXPECT_TRUE(EndPage());
  // Framed empty lines, then the bottom border (always dashes) on the last line of the form.
  EXPECT_EQ(printer.output, "|        |\r\n|        |\r\n --------\f");
  EXPECT_EQ(LineCount, 9);

  printer.output.clear();
  LineCount = 8;
  EXPECT_TRUE(EndPage());
  EXPECT_EQ(printer.output, " --------\f");
}

TEST_F(Pages, InsertWithPageHeaderCountsFourLines) {
  Settings.InsertPrint = true;
  Settings.PageHeader = true;
  Settings.CharsPerLine() = 40;
  FramedBlankLine = MakeFramedBlankLine(40);
  PageNumber = 0;
  EXPECT_TRUE(BeginPage(false));
  EXPECT_EQ(LineCount, 4);
  EXPECT_EQ(printer.output.find("Catalog Name: TARVO.CAT"), 0u);
}

TEST_F(Pages, EndPageOfAListingIsAFormFeed) {
  LineCount = 3;
  EXPECT_TRUE(EndPage());
  EXPECT_EQ(printer.output, "\f");
  EXPECT_EQ(LineCount, 9);
}

TEST_F(Pages, RefusedWriteStopsAtOnce) {
  Settings.PageHeader = true;
  PageNumber = 1;
  console.TypeAhead({27});
  EXPECT_FALSE(BeginPage(true));
  EXPECT_EQ(printer.output, "");

  Settings.InsertPrint = true;
  LineCount = 0;
  printer.fail_after = 2;
  console.Keys("k");
  EXPECT_FALSE(EndPage());
  EXPECT_EQ(printer.output, "| ");
  EXPECT_EQ(LineCount, 0);
}

}  // namespace
}  // namespace catprint
