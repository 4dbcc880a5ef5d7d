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
  ComputeFormMetrics();  // as start-up does before anything can be saved
  WriteDefaults("PRNDEF.DEF");
  EXPECT_EQ(BuiltInLines().size(), 150u);
  EXPECT_EQ(FileText("PRNDEF.DEF"), Join(BuiltInLines()));
}

TEST_F(DefaultsFile, WritingThenReadingRestoresEveryFieldItCarries) {
  // The end-of-file mark a short file leaves as a mark is saved as a blank, which reads back.
  const char marks[] = {' ', '*', ' ', '*', ' ', '*', '\x1A', 'x'};
  for (int n = 1; n <= kPrintOptionCount; ++n) {
    Settings.Selected[n] = marks[n];
    Settings.StartCol[n] = static_cast<std::int16_t>(n * 11);
    Settings.Width[n] = static_cast<std::int16_t>(100 - n);
  }
  Settings.StartCol[2] = -5;
  // Numbers that fill or overflow their field of 4 still read back as two numbers.
  Settings.Width[3] = 12345;
  Settings.StartCol[5] = 1000;
  Settings.Width[5] = -990;
  for (int n = 1; n <= kSavedPrinterCodes; ++n) {
    // Bytes past the length are carried too.
    Settings.PrinterCodes[n] = Code(
        {std::uint8_t(n), std::uint8_t(n + 100), 255, 0, std::uint8_t(n * 7)}, std::uint8_t(n % 6));
  }
  FormfeedAfterVolume = true;
  ArcPrint = true;
  Settings.UseExcludeMasks = true;
  Settings.UseIncludeMasks = false;
  Settings.PageHeader = true;
  Settings.FormLengthInches = 11;
  Settings.FormLengthQuarters = 3;
  Settings.FormWidthInches = -2;
  Settings.FormWidthQuarters = 1;
  PrinterName = "A printer name of 30 chars ...";
  Settings.SetupString.length = 7;
  for (std::size_t i = 0; i < kSetupStringCapacity; ++i) {
    Settings.SetupString.bytes[i] = static_cast<std::uint8_t>(200 + i);
  }
  // Fields the file does not carry.
  Settings.HeaderChar = "=";
  Settings.Elite = true;
  Settings.Pica = false;
  Settings.CodeError[4] = true;
  Settings.PrinterCodes[21] = Code({1}, 1);

  SettingsRecord written = Settings;
  written.Selected[6] = ' ';
  WriteDefaults("PRNDEF.DEF");
  ResetSettingsState();
  ReadDefaults("PRNDEF.DEF");

  EXPECT_EQ(Settings.Selected, written.Selected);
  EXPECT_EQ(Settings.StartCol, written.StartCol);
  EXPECT_EQ(Settings.Width, written.Width);
  for (int n = 1; n <= kSavedPrinterCodes; ++n) {
    EXPECT_EQ(Settings.PrinterCodes[n], written.PrinterCodes[n]) << "code " << n;
  }
  EXPECT_TRUE(FormfeedAfterVolume);
  EXPECT_TRUE(ArcPrint);
  EXPECT_TRUE(Settings.UseExcludeMasks);
  EXPECT_FALSE(Settings.UseIncludeMasks);
  EXPECT_TRUE(Settings.PageHeader);
  EXPECT_EQ(Settings.FormLengthInches, 11);
  EXPECT_EQ(Settings.FormLengthQuarters, 3);
  EXPECT_EQ(Settings.FormWidthInches, -2);
  EXPECT_EQ(Settings.FormWidthQuarters, 1);
  EXPECT_EQ(PrinterName, "A printer name of 30 chars ...");
  EXPECT_EQ(Settings.SetupString, written.SetupString);
  // What the file does not carry keeps its built-in value.
  EXPECT_EQ(Settings.HeaderChar, "_");
  EXPECT_TRUE(Settings.Pica);
  EXPECT_FALSE(Settings.Elite);
  EXPECT_FALSE(Settings.CodeError[4]);
  EXPECT_EQ(Settings.PrinterCodes[21], DefaultSettings().PrinterCodes[21]);
  EXPECT_EQ(platform::TakeIoResult(), 0);

  // An empty name writes an empty line 137 and reads back empty.
  PrinterName.clear();
  WriteDefaults("PRNDEF.DEF");
  PrinterName = "other";
  ReadDefaults("PRNDEF.DEF");
  EXPECT_EQ(PrinterName, "");
}

// How a file that is short, malformed or edited by hand is read.
TEST_F(DefaultsFile, ReadingRules) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> edit;
    std::function<void()> check;
  };
  auto expect_after_end_from_code = [](int first) {
    for (int n = first; n <= kSavedPrinterCodes; ++n) {
      EXPECT_EQ(Settings.PrinterCodes[n], PrinterCode{}) << "code " << n;
    }
    EXPECT_FALSE(FormfeedAfterVolume);
    EXPECT_FALSE(ArcPrint);
    EXPECT_FALSE(Settings.UseExcludeMasks);
    EXPECT_FALSE(Settings.UseIncludeMasks);
    EXPECT_FALSE(Settings.PageHeader);
    EXPECT_EQ(Settings.FormLengthInches, 0);
    EXPECT_EQ(Settings.FormLengthQuarters, 0);
    EXPECT_EQ(Settings.FormWidthInches, 0);
    EXPECT_EQ(Settings.FormWidthQuarters, 0);
    EXPECT_EQ(PrinterName, "");
    EXPECT_EQ(Settings.SetupString, SetupBytes{});
  };
  // Line numbers below count from 1, as in the file; code n has its length on line 2 + 6n.
  auto set = [](int line, std::string text) {
    return [line, text](std::vector<std::string>& lines) { lines[line - 1] = text; };
  };
  const std::vector<Case> cases = {
      {"only the seven option lines", [](auto& lines) { lines.resize(7); },
       [&] {
         EXPECT_EQ(Settings.StartCol[4], 40);
         EXPECT_EQ(Settings.Selected[1], '*');
         expect_after_end_from_code(1);
       }},
      {"an empty file", [](auto& lines) { lines.clear(); },
       [&] {
         for (int n = 1; n <= kPrintOptionCount; ++n) {
           EXPECT_EQ(Settings.Selected[n], '\x1A');
           EXPECT_EQ(Settings.StartCol[n], 0);
           EXPECT_EQ(Settings.Width[n], 0);
         }
         expect_after_end_from_code(1);
       }},
      {"a bad number in an option line", set(2, "*  17   x7"),
       [&] {
         EXPECT_EQ(Settings.StartCol[1], 1);
         EXPECT_EQ(Settings.StartCol[2], 17);
         EXPECT_EQ(Settings.Width[2], 0);
         EXPECT_EQ(Settings.Selected[3], '\x1A');
         EXPECT_EQ(Settings.StartCol[7], 0);
         expect_after_end_from_code(1);
       }},
      {"a bad number in a code", set(2 + 6 * 3 + 2, "27W"),
       [&] {
         EXPECT_EQ(Settings.PrinterCodes[2], Code({27, 87, 0}, 3));
         EXPECT_EQ(Settings.PrinterCodes[3], Code({15, 0}, 1));
         expect_after_end_from_code(4);
       }},
      {"the end-of-file mark inside the file", set(130, "FA\x1ALSE"),
       [&] {
         EXPECT_EQ(Settings.PrinterCodes[20], Code({27, 67, 0, 1}, 4));
         EXPECT_FALSE(Settings.UseExcludeMasks);
         EXPECT_EQ(Settings.FormWidthInches, 0);
         EXPECT_EQ(PrinterName, "");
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
         EXPECT_EQ(Settings.PrinterCodes[1], Code({44, 255, 27, 255, 7}, 3));
         EXPECT_EQ(Settings.FormLengthInches, 4464);
         EXPECT_EQ(Settings.FormWidthQuarters, -1);
         EXPECT_EQ(PrinterName, "Epson LX-800");
       }},
      {"lengths beyond the capacity are clamped",
       [](auto& lines) {
         lines[8 - 1] = "9";
         lines[14 - 1] = "261";  // low 8 bits: 5
         lines[138 - 1] = "20";
       },
       [&] {
         EXPECT_EQ(Settings.PrinterCodes[1], Code({27, 87, 1}, 5));
         EXPECT_EQ(Settings.PrinterCodes[2].length, 5);
         EXPECT_EQ(Settings.SetupString.length, kSetupStringCapacity);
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
         EXPECT_TRUE(FormfeedAfterVolume);
         EXPECT_FALSE(ArcPrint);
         EXPECT_FALSE(Settings.UseExcludeMasks);
         EXPECT_FALSE(Settings.UseIncludeMasks);
         EXPECT_TRUE(Settings.PageHeader);
       }},
      {"numbers after blank lines and before trailing text",
       [](auto& lines) {
         lines[8 - 1] = "";
         lines[9 - 1] = "  3   trailing words";
         lines.insert(lines.begin() + 9, "27");  // 87 and the rest move down a line
       },
       [&] {
         EXPECT_EQ(Settings.PrinterCodes[1], Code({27, 87, 1}, 3));
         EXPECT_EQ(Settings.PrinterCodes[2], Code({27, 87, 0}, 3));
       }},
      {"a name longer than 80 characters", set(137, std::string(85, 'n')),
       [&] {
         EXPECT_EQ(PrinterName, std::string(80, 'n'));
         EXPECT_EQ(Settings.SetupString, SetupBytes{});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSettingsState();
    std::vector<std::string> lines = BuiltInLines();
    c.edit(lines);
    PutFile("PRNDEF.DEF", Join(lines));
    ReadDefaults("PRNDEF.DEF");
    c.check();
    EXPECT_EQ(platform::TakeIoResult(), 0);
  }
}

// A file that has been through a Unix tool (git, an editor, a mail) has lost its CRs.
TEST_F(DefaultsFile, AFileWithLfLineEndsReadsLikeItsCrLfTwin) {
  Settings.Width[1] = 21;
  Settings.FormLengthInches = 11;
  PrinterName = "Office LQ";
  Settings.SetupString = {2, {27, 77}};
  WriteDefaults("PRNDEF.DEF");
  const std::string crlf = FileText("PRNDEF.DEF");
  std::string lf;
  for (const char c : crlf) {
    if (c != '\r') lf += c;
  }
  PutFile("PRNDEF.DEF", lf);
  ResetSettingsState();
  ReadDefaults("PRNDEF.DEF");
  EXPECT_EQ(PrinterName, "Office LQ");
  WriteDefaults("PRNDEF.DEF");
  EXPECT_EQ(FileText("PRNDEF.DEF"), crlf) << "every field as in the CR LF file";
}

TEST_F(DefaultsFile, AFileNamedByTheUserIsReadAndWrittenAsNamed) {
  EXPECT_EQ(DefaultsFileName(), "PRNDEF.DEF");
  UseDefaultsFile("label.def");
  PrinterName = "Labels";
  WriteDefaults(DefaultsFileName());
  EXPECT_EQ(testing::DirectoryNames(), std::vector<std::string>{"label.def"});
  ResetSettingsState();
  ReadDefaults(DefaultsFileName());
  EXPECT_EQ(PrinterName, "Labels");
}

TEST_F(DefaultsFile, AMissingFileChangesNothing) {
  PrinterName = "kept";
  ReadDefaults("PRNDEF.DEF");
  EXPECT_EQ(PrinterName, "kept");
  EXPECT_EQ(Settings.PrinterCodes, DefaultSettings().PrinterCodes);
  EXPECT_EQ(platform::TakeIoResult(), 0);
}

TEST_F(DefaultsFile, AResultPendingFromEarlierNeitherSpoilsTheReadNorIsLost) {
  WriteDefaults("PRNDEF.DEF");
  PrinterName = "changed";
  platform::SetIoResult(platform::io::kAccessDenied);
  ReadDefaults("PRNDEF.DEF");
  EXPECT_EQ(PrinterName, "Epson LX-800");
  EXPECT_EQ(Settings.PrinterCodes, DefaultSettings().PrinterCodes);
  EXPECT_EQ(platform::TakeIoResult(), platform::io::kAccessDenied);
}

TEST_F(DefaultsFile, AWriteOntoAFullDiskKeepsTheOldFile) {
  WriteDefaults("PRNDEF.DEF");
  const std::string old = FileText("PRNDEF.DEF");
  PrinterName = "New name";
  platform::SetDiskSpaceForTesting(200);
  WriteDefaults("PRNDEF.DEF");
  EXPECT_EQ(FileText("PRNDEF.DEF"), old);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"PRNDEF.DEF"});
  EXPECT_EQ(platform::TakeIoResult(), 0);  // the failure is not left pending
}

TEST_F(DefaultsFile, BothSpellingsReachOneFile) {
  // A new file gets the capitalised name whichever spelling asked.
  PrinterName = "first";
  WriteDefaults("prndef.def");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"PRNDEF.DEF"});
  PrinterName.clear();
  ReadDefaults("PRNDEF.DEF");
  EXPECT_EQ(PrinterName, "first");

  // An existing file of any spelling is read and replaced in place.
  fs::rename("PRNDEF.DEF", "Prndef.Def");
  PrinterName = "second";
  WriteDefaults("PRNDEF.DEF");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"Prndef.Def"});
  PrinterName.clear();
  ReadDefaults("prndef.def");
  EXPECT_EQ(PrinterName, "second");
}

TEST_F(DefaultsFile, TwoSpellingsOnDiskStillMeanOneFile) {
  PutFile("prndef.def", "");
  PrinterName = "upper";
  WriteDefaults("PRNDEF.DEF");  // creates nothing new: the existing spelling is used
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"prndef.def"});
  // With both spellings present, both names pick the capitalised one.
  PutFile("PRNDEF.DEF", "");
  WriteDefaults("prndef.def");
  EXPECT_NE(FileText("PRNDEF.DEF"), "");
  PrinterName.clear();
  ReadDefaults("prndef.def");
  EXPECT_EQ(PrinterName, "upper");
  EXPECT_EQ(DefaultsFilePath("prndef.def"), "PRNDEF.DEF");
  EXPECT_EQ(DefaultsFilePath("PRNDEF.DEF"), "PRNDEF.DEF");
}

}  // namespace
}  // namespace catprint
