#include "print/pages.h"

#include <string>

#include "catalog/catalog.h"
#include "platform/printer_port.h"
#include "print/channel.h"
#include "settings/settings.h"
#include "support/print_session.h"

namespace catprint {
namespace {

using testing::PrintSession;

class Pages : public PrintSession {
 protected:
  Pages() {
    settings.CharsPerLine() = 60;
    settings.LinesPerForm() = 8;
    catalog.CurrentCatalogName = "TARVO.CAT";
    run.FramedBlankLine = MakeFramedBlankLine(settings.CharsPerLine());
  }

  PrintRun run = Run();
};

TEST_F(Pages, PageHeaderPlacesNameDateAndPageAndUnderlinesIt) {
  console.SetToday({1990, 3, 7});
  run.LineCount = 0;
  EXPECT_TRUE(PrintPageHeader(run, 12));
  //                     1234567890123456789012345678...
  const std::string line =
      "Catalog Name: TARVO.CAT     Date 3/7/1990" + std::string(11, ' ') + "Page 12 ";
  ASSERT_EQ(line.size(), 60u);
  EXPECT_EQ(printer.output, line + "\r" + std::string(55, '_') + "\r\n");
  EXPECT_EQ(run.LineCount, 1);
}

TEST_F(Pages, PageHeaderDropsWhatFallsOutsideTheLine) {
  settings.CharsPerLine() = 30;
  console.SetToday({2024, 12, 25});
  EXPECT_TRUE(PrintPageHeader(run, 1));
  // The date starts in column 29 and is overwritten by the page number, which ends in column 29.
  EXPECT_EQ(printer.output, "Catalog Name: TARVO.CATPage 1a\r" + std::string(25, '_') + "\r\n");
}

TEST_F(Pages, FirstFormOfARunHasNoEmptyLinesAndLaterOnesDo) {
  run.PageNumber = 0;
  EXPECT_TRUE(BeginPage(run, true));
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(run.PageNumber, 1);
  EXPECT_EQ(run.LineCount, 0);

  EXPECT_TRUE(BeginPage(run, true));
  EXPECT_EQ(printer.output, "\r\n\r\n");
  EXPECT_EQ(run.LineCount, 2);

  printer.output.clear();
  EXPECT_TRUE(BeginPage(run, false));  // heading already printed: a form in mid-listing
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(run.LineCount, 0);
  EXPECT_EQ(run.PageNumber, 3);
}

TEST_F(Pages, PageHeaderSetsTheCountToTwo) {
  settings.PageHeader = true;
  run.PageNumber = 1;
  EXPECT_TRUE(BeginPage(run, true));
  EXPECT_EQ(printer.output.substr(0, 4), "\r\n\r\n");
  EXPECT_NE(printer.output.find("Page 2 \r"), std::string::npos);
  EXPECT_EQ(run.LineCount, 2);  // the two empty lines are no longer counted

  // The listing of a few million entries goes on past form 32,767.
  printer.output.clear();
  run.PageNumber = 32767;
  EXPECT_TRUE(BeginPage(run, true));
  EXPECT_NE(printer.output.find("Page 32768 \r"), std::string::npos) << printer.output;
}

TEST_F(Pages, LabelsNeverGetEmptyLinesOrHeaders) {
  settings.PageHeader = true;
  run.flags.LabelPrint = true;
  run.PageNumber = 4;
  EXPECT_TRUE(BeginPage(run, true));
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(run.LineCount, 0);
  EXPECT_EQ(run.PageNumber, 5);
}

TEST_F(Pages, InsertFormsOpenAndCloseTheirFrame) {
  run.flags.InsertPrint = true;
  settings.CharsPerLine() = 10;
  settings.RuleChar = "=";
  run.FramedBlankLine = MakeFramedBlankLine(10);
  run.PageNumber = 3;
  EXPECT_TRUE(BeginPage(run, true));
  EXPECT_EQ(printer.output, " ========\r\n|        |\r\n");
  EXPECT_EQ(run.RuleLine, "========");
  EXPECT_EQ(run.LineCount, 2);
  EXPECT_EQ(run.PageNumber, 4);

  printer.output.clear();
  run.LineCount = 5;
  EXPECT_TRUE(EndPage(run));
  // Framed empty lines, then the bottom border (always dashes) on the last line of the form.
  EXPECT_EQ(printer.output, "|        |\r\n|        |\r\n --------\f");
  EXPECT_EQ(run.LineCount, 9);

  printer.output.clear();
  run.LineCount = 8;
  EXPECT_TRUE(EndPage(run));
  EXPECT_EQ(printer.output, " --------\f");
}

TEST_F(Pages, InsertWithPageHeaderCountsFourLines) {
  run.flags.InsertPrint = true;
  settings.PageHeader = true;
  settings.CharsPerLine() = 40;
  run.FramedBlankLine = MakeFramedBlankLine(40);
  run.PageNumber = 0;
  EXPECT_TRUE(BeginPage(run, false));
  EXPECT_EQ(run.LineCount, 4);
  EXPECT_EQ(printer.output.find("Catalog Name: TARVO.CAT"), 0u);
}

TEST_F(Pages, EndPageOfAListingIsAFormFeed) {
  run.LineCount = 3;
  EXPECT_TRUE(EndPage(run));
  EXPECT_EQ(printer.output, "\f");
  EXPECT_EQ(run.LineCount, 9);
}

TEST_F(Pages, RefusedWriteStopsAtOnce) {
  settings.PageHeader = true;
  run.PageNumber = 1;
  questions.keys = {27};
  EXPECT_FALSE(BeginPage(run, true));
  EXPECT_EQ(printer.output, "");

  run.flags.InsertPrint = true;
  run.LineCount = 0;
  printer.fail_after = 2;
  EXPECT_FALSE(EndPage(run));
  EXPECT_EQ(printer.output, "| ");
  EXPECT_EQ(run.LineCount, 0);
}

}  // namespace
}  // namespace catprint
