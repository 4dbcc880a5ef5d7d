// gLabels' template files read into sheets: lengths in every unit, papers by id or by size, the
// aliases of equiv, one's own sheets over the system's, and the files and templates skipped,
// one line each.
#include <gtest/gtest.h>

#include <string>

#include "sheets/sheet_library.h"
#include "sheets/template_file.h"

namespace catprint::sheets {
namespace {

// The key is the id a template's size attribute names; the first string inside is the name shown
// to people. "US-Letter" and "US Letter" differ so that a test can tell which one was used. Sizes
// are in points, 72 to the inch.
const PaperSizes kPapers = {{"US-Letter", {"US Letter", 612, 792}},
                            {"A4", {"A4", 595.276, 841.89}}};

std::string Templates(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + body + "</Glabels-templates>\n";
}

// The aliases form a chain, 8196 to 5096 to 5196, so finding the sheet for 8196 takes two steps.
// The grid gives 3 x 3 = 9 labels.
const std::string kDiskette = Templates(R"(
  <Template brand="Avery" part="5196" size="US-Letter" _description="Diskette Labels">
    <Label-rectangle id="0" width="2.75in" height="2.75in" round="0.0625in">
      <Markup-margin size="0.0625in"/>
      <Layout nx="3" ny="3" x0="0.125in" y0="0.5in" dx="2.75in" dy="3in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="5096" equiv="5196"/>
  <Template brand="Avery" part="8196" equiv="5096"/>
)");

TEST(ParseLength, EveryUnitOfGlabels) {
  // A bare number is in points. Spaces around the whole text are allowed, but not between number
  // and unit. "inf" and "nan" are refused although common number parsers accept them, and so is a
  // length as huge as 1e9in.
  const struct {
    const char* text;
    std::optional<double> points;
  } cases[] = {{"2.75in", 198},
               {"25.4mm", 72},
               {"2.54cm", 72},
               {"1pc", 12},
               {"9pt", 9},
               {"166.5", 166.5},
               {" 1in ", 72},
               {"1e-05pt", 1e-05},
               {"1 in", std::nullopt},
               {"in", std::nullopt},
               {"2ft", std::nullopt},
               {"inf", std::nullopt},
               {"nan", std::nullopt},
               {"1e9in", std::nullopt}};
  for (const auto& c : cases) {
    const auto points = ParseLength(c.text);
    // Stops the test on a mismatch, so the dereference of c.points below is reached only when both
    // sides hold a value.
    ASSERT_EQ(points.has_value(), c.points.has_value()) << c.text;
    if (points) {
      EXPECT_NEAR(*points, *c.points, 1e-9) << c.text;
    }
  }
}

TEST(ReadTemplateFile, TakesTheSheetItsPaperAndItsGrid) {
  const TemplateFile file = ReadTemplateFile(kDiskette, "avery.xml", kPapers);
  EXPECT_TRUE(file.problems.empty());
  ASSERT_EQ(file.sheets.size(), 1u);
  const LabelSheet& sheet = file.sheets[0];
  EXPECT_EQ(sheet.Name(), "Avery 5196");
  EXPECT_EQ(sheet.description, "Diskette Labels");
  EXPECT_EQ(sheet.paper_name, "US Letter");
  EXPECT_EQ(sheet.paper_height, 792);
  // Lengths arrive converted to points: 2.75 * 72 = 198, and likewise 0.0625 in becomes 4.5, x0
  // becomes 9 and dy becomes 216.
  EXPECT_EQ(sheet.label_width, 198);
  EXPECT_EQ(sheet.corner_radius, 4.5);
  EXPECT_EQ(sheet.markup_margin, 4.5);
  ASSERT_EQ(sheet.grids.size(), 1u);
  EXPECT_EQ(sheet.grids[0].x0, 9);
  EXPECT_EQ(sheet.grids[0].dy, 216);
  EXPECT_EQ(sheet.LabelsPerSheet(), 9);
  // Reading one file only collects the aliases, with equiv as written; BuildSheetLibrary turns
  // them into sheets, since a file read later may replace the target.
  ASSERT_EQ(file.aliases.size(), 2u);
  EXPECT_EQ(file.aliases[0].equiv, "5196");
}

TEST(ReadTemplateFile, ShapesAndPapersOfTheirOwnSize) {
  // "Other" is not in kPapers, so that template's own width and height supply the paper. Its
  // layout has two rows but no dx or dy, and is accepted all the same.
  const TemplateFile file = ReadTemplateFile(Templates(R"(
  <Template brand="X" part="CD" size="Other" width="612" height="792">
    <Label-cd id="0" radius="58.5mm" hole="20.5mm"><Layout nx="1" ny="2" x0="" y0="1in"/></Label-cd>
  </Template>
  <Template brand="X" part="Dot" size="A4">
    <Label-round id="0" radius="0.75in"><Layout nx="4" ny="5" x0="1in" y0="1in" dx="2in" dy="2in"/></Label-round>
  </Template>)"),
                                             "x.xml", kPapers);
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(file.problems.empty()) << file.problems.front();
  ASSERT_EQ(file.sheets.size(), 2u);
  EXPECT_EQ(file.sheets[0].shape, LabelShape::kCd);
  // A round label gives only its radius; width and height are twice that, here 2 * 58.5 = 117 mm.
  EXPECT_NEAR(file.sheets[0].label_width, 117 * kPointsPerMm, 1e-9);
  EXPECT_NEAR(file.sheets[0].hole_radius, 20.5 * kPointsPerMm, 1e-9);
  EXPECT_NEAR(file.sheets[0].radius, 58.5 * kPointsPerMm, 1e-9);
  EXPECT_EQ(file.sheets[0].paper_name, "Other");
  EXPECT_EQ(file.sheets[0].grids[0].x0, 0) << "an empty x0 is 0, as gLabels reads it";
  EXPECT_EQ(file.sheets[1].shape, LabelShape::kRound);
  EXPECT_EQ(file.sheets[1].label_height, 108);
  EXPECT_EQ(file.sheets[1].paper_name, "A4");
}

TEST(ReadTemplateFile, WhatCannotBeUsedIsOneLineAndSkipped) {
  const TemplateFile junk = ReadTemplateFile("not <xml", "junk.xml", kPapers);
  EXPECT_TRUE(junk.sheets.empty());
  ASSERT_EQ(junk.problems.size(), 1u);
  // Only the start is compared, because the rest of the line is the XML parser's own wording.
  EXPECT_TRUE(junk.problems[0].starts_with("junk.xml: not a template file (line 1: "))
      << junk.problems[0];
  // Well-formed XML with another root element is refused as a whole file, with a message of its
  // own.
  EXPECT_EQ(ReadTemplateFile("<?xml version=\"1.0\"?><Other/>", "o.xml", kPapers).problems,
            std::vector<std::string>{"o.xml: not a template file (no Glabels-templates): skipped"});
  // Four unusable templates come before a good one, to show that a skipped template does not end
  // the reading. "Bad" has all four attributes, but nx="0" is refused like a missing one.
  const TemplateFile partly = ReadTemplateFile(Templates(R"(
  <Template brand="A" part="No-layout" size="A4">
    <Label-rectangle id="0" width="1in" height="1in"/>
  </Template>
  <Template brand="A" part="Bad" size="A4">
    <Label-rectangle id="0" width="1in" height="1in"><Layout nx="0" ny="1" x0="0" y0="0"/></Label-rectangle>
  </Template>
  <Template brand="A" part="No-paper" size="Moon">
    <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle>
  </Template>
  <Template brand="A&#10;&#9;[2J" part="No-label" size="A4"/>
  <Template brand="A" part="Good" size="A4">
    <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle>
  </Template>)"),
                                               "mine.xml", kPapers);
  ASSERT_EQ(partly.sheets.size(), 1u);
  EXPECT_EQ(partly.sheets[0].part, "Good");
  // Problems come in document order. The newline and tab written as character references reach the
  // message unchanged, so the text of a problem can itself contain a line break.
  EXPECT_EQ(
      partly.problems,
      (std::vector<std::string>{
          "mine.xml: template 'A No-layout' (line 4) has no layout: skipped",
          "mine.xml: template 'A Bad' (line 7) has a layout without nx, ny, x0 and y0: "
          "skipped",
          "mine.xml: template 'A No-paper' (line 10) names a paper 'Moon' of no size: skipped",
          "mine.xml: template 'A\n\t[2J No-label' (line 13) has no label: skipped"}));
}

TEST(SheetLibrary, AliasesOwnSheetsAndNames) {
  // Same brand and part as the sheet in kDiskette but another paper and grid, so the description
  // shows which of the two was found.
  const std::string own = Templates(R"(
  <Template brand="Avery" part="5196" size="A4" _description="Mine">
    <Label-rectangle id="0" width="2.75in" height="2.75in">
      <Layout nx="2" ny="3" x0="1in" y0="1in" dx="3in" dy="3in"/></Label-rectangle>
  </Template>)");
  const SheetLibrary system = BuildSheetLibrary(kPapers, {{"avery.xml", kDiskette}});
  ASSERT_EQ(system.sheets.size(), 3u) << "an alias of an alias is followed too";
  // Lookup ignores case and takes a hyphen or a space between brand and part; the separator itself
  // is required, as the check after the loop shows.
  for (const char* name : {"avery-5196", "Avery 5196", "AVERY-5096", "avery 8196"}) {
    const LabelSheet* sheet = FindSheet(system, name);
    ASSERT_NE(sheet, nullptr) << name;
    EXPECT_EQ(sheet->LabelsPerSheet(), 9) << name;
  }
  EXPECT_EQ(FindSheet(system, "avery5196"), nullptr);
  // A sheet made from an alias carries its own part number, not that of the sheet it stands for.
  EXPECT_EQ(FindSheet(system, "avery-8196")->part, "8196");
  // Order matters: the later file replaces a sheet of the same name. The aliases stand in the
  // first file yet give "Mine", so they must be resolved after all files are read.
  const SheetLibrary both =
      BuildSheetLibrary(kPapers, {{"avery.xml", kDiskette}, {"own.xml", own}});
  EXPECT_EQ(FindSheet(both, "avery-5196")->description, "Mine") << "one's own takes the place";
  EXPECT_EQ(FindSheet(both, "avery-5096")->description, "Mine") << "and its aliases follow it";
  // The names come back hyphenated, in a form FindSheet accepts, and no more of them than the
  // limit asks for.
  EXPECT_EQ(ClosestSheetNames(system, "avery-519", 2),
            (std::vector<std::string>{"Avery-5196", "Avery-5096"}));
  EXPECT_EQ(ClosestSheetNames(system, "8196", 1), std::vector<std::string>{"Avery-8196"});
}

TEST(SheetLibrary, PatternsAndLabelSizes) {
  const SheetLibrary library = BuildSheetLibrary(kPapers, {{"avery.xml", kDiskette}});
  const LabelSheet& sheet = *FindSheet(library, "avery-5196");
  // A plain pattern may be found inside the part, description, paper or size, in any case. One
  // with wildcards has to cover a whole text: "*label?" takes in all of "Diskette Labels", its '?'
  // standing for the final s.
  for (const char* pattern : {"5196", "DISKETTE", "letter", "2.75 x 2.75", "avery-5*", "*label?"}) {
    EXPECT_TRUE(SheetMatches(sheet, pattern)) << pattern;
  }
  // "5*6" would fit the part 5196 taken alone; it fails because wildcards are held against the
  // full name, Avery-5196, and not against the bare part.
  for (const char* pattern : {"5197", "a4", "5*6"})
    EXPECT_FALSE(SheetMatches(sheet, pattern)) << pattern;
  // Each side is 0.03 in off, just under 1/32 = 0.03125. Below, 0.04 in on the width alone is
  // enough to fail although the height is exact.
  EXPECT_TRUE(LabelSizeNear(sheet, 2.78 * 72, 2.72 * 72));  // within 1/32 inch
  EXPECT_FALSE(LabelSizeNear(sheet, 2.79 * 72, 2.75 * 72));
  // Without a unit the sizes are inches, unlike ParseLength, where a bare number is points. A unit
  // at the end applies to both numbers: 25.4x50.8mm gives 72 by 144 points.
  EXPECT_EQ(ParseLabelSize("2.75x2.75"), (std::pair{198.0, 198.0}));
  EXPECT_EQ(ParseLabelSize("25.4x50.8mm"), (std::pair{72.0, 144.0}));
  EXPECT_EQ(ParseLabelSize("2.75"), std::nullopt);
  EXPECT_EQ(ParseLabelSize("0x1"), std::nullopt);
  EXPECT_EQ(SheetListingLine(sheet),
            "Avery-5196                 US Letter    2.75 x 2.75 in           9  Diskette Labels");
}

}  // namespace
}  // namespace catprint::sheets
