#include "settings/defaults_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/io_result.h"
#include "platform/text_writer.h"
#include "settings/settings.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint {
namespace {

namespace fs = std::filesystem;
using testing::DirectoryNames;
using testing::FileText;
using testing::PutFile;

// The file written from the built-in settings after start-up, one value a line.
constexpr std::string_view kBuiltInFile = R"(*   1  14
*  17   7
   28   9
   40  40
*   0  35
*   0   2
*   0   6
3
27
87
1
0
0
3
27
87
0
0
0
1
15
0
0
0
0
1
18
0
0
0
0
3
27
83
0
0
0
2
27
84
0
0
0
3
27
51
18
0
0
2
27
48
0
0
0
2
27
52
0
0
0
2
27
53
0
0
0
2
27
80
0
0
0
2
27
77
0
0
0
2
27
78
0
0
0
2
27
79
0
0
0
2
27
69
0
0
0
2
27
70
0
0
0
2
27
64
0
0
0
3
27
33
0
0
0
3
27
67
40
0
0
4
27
67
0
1
0
FALSE
FALSE
FALSE
FALSE
FALSE
1
0
3
2
Epson LX-800
0
0
0
0
0
0
0
0
0
0
0
0
0
)";

std::vector<std::string> BuiltInLines() {
  std::vector<std::string> lines;
  std::string_view rest = kBuiltInFile;
  while (!rest.empty()) {
    const auto nl = rest.find('\n');
    lines.emplace_back(rest.substr(0, nl));
    rest.remove_prefix(nl + 1);
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Each test runs in a fresh directory of its own.
class DefaultsFile : public testing::Session {
 protected:
  SettingsRecord settings = DefaultSettings();

 private:
  testing::ScratchWorkingDir dir_{"catprint-defaults"};
};

PrinterCode Code(std::initializer_list<std::uint8_t> bytes, std::uint8_t length) {
  PrinterCode code;
  std::copy(bytes.begin(), bytes.end(), code.bytes.begin());
  code.length = length;
  return code;
}

TEST_F(DefaultsFile, TheBuiltInSettingsWriteTheDocumentedFile) {
  ComputeFormMetrics(settings);  // as start-up does before anything can be saved
  WriteDefaults("PRNDEF.DEF", settings);
  EXPECT_EQ(BuiltInLines().size(), 150u);
  EXPECT_EQ(FileText("PRNDEF.DEF"), Join(BuiltInLines()));
}

TEST_F(DefaultsFile, WritingThenReadingRestoresEveryFieldItCarries) {
  // The end-of-file mark a short file leaves as a mark is saved as a blank, which reads back.
  const char marks[] = {' ', '*', ' ', '*', ' ', '*', '\x1A', 'x'};
  for (int n = 1; n <= kPrintOptionCount; ++n) {
    settings.Selected[n] = marks[n];
    settings.StartCol[n] = static_cast<std::int16_t>(n * 11);
    settings.Width[n] = static_cast<std::int16_t>(100 - n);
  }
  settings.StartCol[2] = -5;
  // Numbers that fill or overflow their field of 4 still read back as two numbers.
  settings.Width[3] = 12345;
  settings.StartCol[5] = 1000;
  settings.Width[5] = -990;
  for (int n = 1; n <= kSavedPrinterCodes; ++n) {
    // Bytes past the length are carried too.
    settings.PrinterCodes[n] = Code(
        {std::uint8_t(n), std::uint8_t(n + 100), 255, 0, std::uint8_t(n * 7)}, std::uint8_t(n % 6));
  }
  settings.FormfeedAfterVolume = true;
  settings.ArcPrint = true;
  settings.UseExcludeMasks = true;
  settings.UseIncludeMasks = false;
  settings.PageHeader = true;
  settings.FormLengthInches = 11;
  settings.FormLengthQuarters = 3;
  settings.FormWidthInches = -2;
  settings.FormWidthQuarters = 1;
  settings.PrinterName = "A printer name of 30 chars ...";
  settings.SetupString.length = 7;
  for (std::size_t i = 0; i < kSetupStringCapacity; ++i) {
    settings.SetupString.bytes[i] = static_cast<std::uint8_t>(200 + i);
  }
  // Fields the file does not carry.
  settings.HeaderChar = "=";
  settings.Elite = true;
  settings.Pica = false;
  settings.CodeError[4] = true;
  settings.PrinterCodes[21] = Code({1}, 1);

  SettingsRecord written = settings;
  written.Selected[6] = ' ';
  WriteDefaults("PRNDEF.DEF", settings);
  settings = DefaultSettings();
  ReadDefaults("PRNDEF.DEF", settings);

  EXPECT_EQ(settings.Selected, written.Selected);
  EXPECT_EQ(settings.StartCol, written.StartCol);
  EXPECT_EQ(settings.Width, written.Width);
  for (int n = 1; n <= kSavedPrinterCodes; ++n) {
    EXPECT_EQ(settings.PrinterCodes[n], written.PrinterCodes[n]) << "code " << n;
  }
  EXPECT_TRUE(settings.FormfeedAfterVolume);
  EXPECT_TRUE(settings.ArcPrint);
  EXPECT_TRUE(settings.UseExcludeMasks);
  EXPECT_FALSE(settings.UseIncludeMasks);
  EXPECT_TRUE(settings.PageHeader);
  EXPECT_EQ(settings.FormLengthInches, 11);
  EXPECT_EQ(settings.FormLengthQuarters, 3);
  EXPECT_EQ(settings.FormWidthInches, -2);
  EXPECT_EQ(settings.FormWidthQuarters, 1);
  EXPECT_EQ(settings.PrinterName, "A printer name of 30 chars ...");
  EXPECT_EQ(settings.SetupString, written.SetupString);
  // What the file does not carry keeps its built-in value.
  EXPECT_EQ(settings.HeaderChar, "_");
  EXPECT_TRUE(settings.Pica);
  EXPECT_FALSE(settings.Elite);
  EXPECT_FALSE(settings.CodeError[4]);
  EXPECT_EQ(settings.PrinterCodes[21], DefaultSettings().PrinterCodes[21]);
  EXPECT_EQ(platform::TakeIoResult(), 0);

  // An empty name writes an empty line 137 and reads back empty.
  settings.PrinterName.clear();
  WriteDefaults("PRNDEF.DEF", settings);
  settings.PrinterName = "other";
  ReadDefaults("PRNDEF.DEF", settings);
  EXPECT_EQ(settings.PrinterName, "");
}

// How a file that is short, malformed or edited by hand is read.
TEST_F(DefaultsFile, ReadingRules) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> edit;
    std::function<void()> check;
  };
  auto expect_after_end_from_code = [&](int first) {
    for (int n = first; n <= kSavedPrinterCodes; ++n) {
      EXPECT_EQ(settings.PrinterCodes[n], PrinterCode{}) << "code " << n;
    }
    EXPECT_FALSE(settings.FormfeedAfterVolume);
    EXPECT_FALSE(settings.ArcPrint);
    EXPECT_FALSE(settings.UseExcludeMasks);
    EXPECT_FALSE(settings.UseIncludeMasks);
    EXPECT_FALSE(settings.PageHeader);
    EXPECT_EQ(settings.FormLengthInches, 0);
    EXPECT_EQ(settings.FormLengthQuarters, 0);
    EXPECT_EQ(settings.FormWidthInches, 0);
    EXPECT_EQ(settings.FormWidthQuarters, 0);
    EXPECT_EQ(settings.PrinterName, "");
    EXPECT_EQ(settings.SetupString, SetupBytes{});
  };
  // Line numbers below count from 1, as in the file; code n has its length on line 2 + 6n.
  auto set = [](int line, std::string text) {
    return [line, text](std::vector<std::string>& lines) { lines[line - 1] = text; };
  };
  const std::vector<Case> cases = {
      {"only the seven option lines", [](auto& lines) { lines.resize(7); },
       [&] {
         EXPECT_EQ(settings.StartCol[4], 40);
         EXPECT_EQ(settings.Selected[1], '*');
         expect_after_end_from_code(1);
       }},
      {"an empty file", [](auto& lines) { lines.clear(); },
       [&] {
         for (int n = 1; n <= kPrintOptionCount; ++n) {
           EXPECT_EQ(settings.Selected[n], '\x1A');
           EXPECT_EQ(settings.StartCol[n], 0);
           EXPECT_EQ(settings.Width[n], 0);
         }
         expect_after_end_from_code(1);
       }},
      {"a bad number in an option line", set(2, "*  17   x7"),
       [&] {
         EXPECT_EQ(settings.StartCol[1], 1);
         EXPECT_EQ(settings.StartCol[2], 17);
         EXPECT_EQ(settings.Width[2], 0);
         EXPECT_EQ(settings.Selected[3], '\x1A');
         EXPECT_EQ(settings.StartCol[7], 0);
         expect_after_end_from_code(1);
       }},
      {"a bad number in a code", set(2 + 6 * 3 + 2, "27W"),
       [&] {
         EXPECT_EQ(settings.PrinterCodes[2], Code({27, 87, 0}, 3));
         EXPECT_EQ(settings.PrinterCodes[3], Code({15, 0}, 1));
         expect_after_end_from_code(4);
       }},
      {"the end-of-file mark inside the file", set(130, "FA\x1ALSE"),
       [&] {
         EXPECT_EQ(settings.PrinterCodes[20], Code({27, 67, 0, 1}, 4));
         EXPECT_FALSE(settings.UseExcludeMasks);
         EXPECT_EQ(settings.FormWidthInches, 0);
         EXPECT_EQ(settings.PrinterName, "");
       }},
      {"bytes keep their low 8 bits, form sizes their low 16",
       [](auto& lines) {
         lines[8 - 1 + 1] = "300";
         lines[8 - 1 + 2] = "-1";
         lines[8 - 1 + 3] = "$1B";
         lines[8 - 1 + 4] = "$ff";
         lines[8 - 1 + 5] = "+7";
         lines[133 - 1] = "70000";
         lines[136 - 1] = "-1";
       },
       [&] {
         EXPECT_EQ(settings.PrinterCodes[1], Code({44, 255, 27, 255, 7}, 3));
         EXPECT_EQ(settings.FormLengthInches, 4464);
         EXPECT_EQ(settings.FormWidthQuarters, -1);
         EXPECT_EQ(settings.PrinterName, "Epson LX-800");
       }},
      {"lengths beyond the capacity are clamped",
       [](auto& lines) {
         lines[8 - 1] = "9";
         lines[14 - 1] = "261";  // low 8 bits: 5
         lines[138 - 1] = "20";
       },
       [&] {
         EXPECT_EQ(settings.PrinterCodes[1], Code({27, 87, 1}, 5));
         EXPECT_EQ(settings.PrinterCodes[2].length, 5);
         EXPECT_EQ(settings.SetupString.length, kSetupStringCapacity);
       }},
      {"flags are the exact word TRUE",
       [](auto& lines) {
         lines[128 - 1] = "TRUE";
         lines[129 - 1] = "true";
         lines[130 - 1] = "TRUE ";
         lines[131 - 1] = " TRUE";
         lines[132 - 1] = "TRUE";
       },
       [&] {
         EXPECT_TRUE(settings.FormfeedAfterVolume);
         EXPECT_FALSE(settings.ArcPrint);
         EXPECT_FALSE(settings.UseExcludeMasks);
         EXPECT_FALSE(settings.UseIncludeMasks);
         EXPECT_TRUE(settings.PageHeader);
       }},
      {"numbers after blank lines and before trailing text",
       [](auto& lines) {
         lines[8 - 1] = "";
         lines[9 - 1] = "  3   trailing words";
         lines.insert(lines.begin() + 9, "27");  // 87 and the rest move down a line
       },
       [&] {
         EXPECT_EQ(settings.PrinterCodes[1], Code({27, 87, 1}, 3));
         EXPECT_EQ(settings.PrinterCodes[2], Code({27, 87, 0}, 3));
       }},
      {"a name longer than 80 characters", set(137, std::string(85, 'n')),
       [&] {
         EXPECT_EQ(settings.PrinterName, std::string(80, 'n'));
         EXPECT_EQ(settings.SetupString, SetupBytes{});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings = DefaultSettings();
    std::vector<std::string> lines = BuiltInLines();
    c.edit(lines);
    PutFile("PRNDEF.DEF", Join(lines));
    ReadDefaults("PRNDEF.DEF", settings);
    c.check();
    EXPECT_EQ(platform::TakeIoResult(), 0);
  }
}

// A file that has been through a Unix tool (git, an editor, a mail) has lost its CRs.
TEST_F(DefaultsFile, AFileWithLfLineEndsReadsLikeItsCrLfTwin) {
  settings.Width[1] = 21;
  settings.FormLengthInches = 11;
  settings.PrinterName = "Office LQ";
  settings.SetupString = {2, {27, 77}};
  WriteDefaults("PRNDEF.DEF", settings);
  const std::string crlf = FileText("PRNDEF.DEF");
  std::string lf;
  for (const char c : crlf) {
    if (c != '\r') lf += c;
  }
  PutFile("PRNDEF.DEF", lf);
  settings = DefaultSettings();
  ReadDefaults("PRNDEF.DEF", settings);
  EXPECT_EQ(settings.PrinterName, "Office LQ");
  WriteDefaults("PRNDEF.DEF", settings);
  EXPECT_EQ(FileText("PRNDEF.DEF"), crlf) << "every field as in the CR LF file";
}

TEST_F(DefaultsFile, AFileNamedByTheUserIsReadAndWrittenAsNamed) {
  EXPECT_EQ(DefaultsFileName(), "PRNDEF.DEF");
  UseDefaultsFile("label.def");
  settings.PrinterName = "Labels";
  WriteDefaults(DefaultsFileName(), settings);
  EXPECT_EQ(testing::DirectoryNames(), std::vector<std::string>{"label.def"});
  settings = DefaultSettings();
  ReadDefaults(DefaultsFileName(), settings);
  EXPECT_EQ(settings.PrinterName, "Labels");
}

TEST_F(DefaultsFile, AMissingFileChangesNothing) {
  settings.PrinterName = "kept";
  ReadDefaults("PRNDEF.DEF", settings);
  EXPECT_EQ(settings.PrinterName, "kept");
  EXPECT_EQ(settings.PrinterCodes, DefaultSettings().PrinterCodes);
  EXPECT_EQ(platform::TakeIoResult(), 0);
}

TEST_F(DefaultsFile, AResultPendingFromEarlierNeitherSpoilsTheReadNorIsLost) {
  WriteDefaults("PRNDEF.DEF", settings);
  settings.PrinterName = "changed";
  platform::SetIoResult(platform::io::kAccessDenied);
  ReadDefaults("PRNDEF.DEF", settings);
  EXPECT_EQ(settings.PrinterName, "Epson LX-800");
  EXPECT_EQ(settings.PrinterCodes, DefaultSettings().PrinterCodes);
  EXPECT_EQ(platform::TakeIoResult(), platform::io::kAccessDenied);
}

TEST_F(DefaultsFile, AWriteOntoAFullDiskKeepsTheOldFile) {
  WriteDefaults("PRNDEF.DEF", settings);
  const std::string old = FileText("PRNDEF.DEF");
  settings.PrinterName = "New name";
  platform::SetDiskSpaceForTesting(200);
  WriteDefaults("PRNDEF.DEF", settings);
  EXPECT_EQ(FileText("PRNDEF.DEF"), old);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"PRNDEF.DEF"});
  EXPECT_EQ(platform::TakeIoResult(), 0);  // the failure is not left pending
}

TEST_F(DefaultsFile, BothSpellingsReachOneFile) {
  // A new file gets the capitalised name whichever spelling asked.
  settings.PrinterName = "first";
  WriteDefaults("prndef.def", settings);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"PRNDEF.DEF"});
  settings.PrinterName.clear();
  ReadDefaults("PRNDEF.DEF", settings);
  EXPECT_EQ(settings.PrinterName, "first");

  // An existing file of any spelling is read and replaced in place.
  fs::rename("PRNDEF.DEF", "Prndef.Def");
  settings.PrinterName = "second";
  WriteDefaults("PRNDEF.DEF", settings);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"Prndef.Def"});
  settings.PrinterName.clear();
  ReadDefaults("prndef.def", settings);
  EXPECT_EQ(settings.PrinterName, "second");
}

TEST_F(DefaultsFile, TwoSpellingsOnDiskStillMeanOneFile) {
  PutFile("prndef.def", "");
  settings.PrinterName = "upper";
  WriteDefaults("PRNDEF.DEF", settings);  // creates nothing new: the existing spelling is used
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"prndef.def"});
  // With both spellings present, both names pick the capitalised one.
  PutFile("PRNDEF.DEF", "");
  WriteDefaults("prndef.def", settings);
  EXPECT_NE(FileText("PRNDEF.DEF"), "");
  settings.PrinterName.clear();
  ReadDefaults("prndef.def", settings);
  EXPECT_EQ(settings.PrinterName, "upper");
  EXPECT_EQ(DefaultsFilePath("prndef.def"), "PRNDEF.DEF");
  EXPECT_EQ(DefaultsFilePath("PRNDEF.DEF"), "PRNDEF.DEF");
}

}  // namespace
}  // namespace catprint
