#include "screens/printer_codes_screen.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "settings/program_settings.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint {
namespace {

namespace fs = std::filesystem;
using platform::Screen;
using testing::Trimmed;

// Keeps the screen as it stood each time the program waited for a typed key: the screen puts
// rows 1 to 22 back when it ends, so what it showed is read from these.
class ShotConsole : public platform::HeadlessConsole {
 public:
  std::vector<Screen> shots;
  void WaitForKey() override {
    if (!KeyPressed()) shots.push_back(platform::TheScreen());
    HeadlessConsole::WaitForKey();
  }
};

struct Place {
  int row, col;
};
// Where each item's bytes stand.
const Place kPlaces[21] = {{0, 0},   {5, 18},  {6, 18},  {8, 18},  {9, 18},  {11, 18}, {12, 18},
                           {14, 18}, {15, 18}, {17, 18}, {18, 18}, {5, 59},  {6, 59},  {8, 59},
                           {9, 59},  {11, 59}, {12, 59}, {14, 59}, {15, 59}, {17, 59}, {18, 59}};

constexpr std::uint8_t kSelect = 7 * 16 + 0, kWindow = 1 * 16 + 7;
constexpr int kDown = key::kDown, kUp = key::kUp, kLeft = key::kLeft, kRight = key::kRight;

std::string Text(const Screen& screen, int row, int from, int to) {
  return screen.RowText(row).substr(from - 1, to - from + 1);
}
std::string Bytes(const Screen& screen, int item) {
  return Text(screen, kPlaces[item].row, kPlaces[item].col, kPlaces[item].col + 19);
}
// The item under the highlight bar; 0 when there is none, -1 when there are several.
int BarItem(const Screen& screen) {
  int found = 0;
  for (int n = 1; n <= 20; ++n) {
    const Place p = kPlaces[n];
    if (screen.At(p.col, p.row).attr != kSelect) continue;
    EXPECT_EQ(screen.At(p.col + 18, p.row).attr, kSelect);
    EXPECT_EQ(screen.At(p.col + 19, p.row).attr, kWindow);
    found = found == 0 ? n : -1;
  }
  return found;
}

class PrinterCodes : public testing::Session {
 protected:
  PrinterCodes() {
    platform::InstallConsole(keys);
    platform::InstallPrinterPort(printer);
    ComputeFormMetrics(Settings);  // as start-up leaves the settings
  }

  // Types the keys, then Esc, into a fresh run of the screen.
  void Run(std::initializer_list<int> codes) {
    keys.shots.clear();
    keys.Keys(codes);
    keys.Keys({key::kEsc});
    PrinterCodesScreen();
    EXPECT_EQ(keys.ScriptLeft(), 0u);
  }
  // The screen as it stood before the final Esc.
  const Screen& Last() const { return keys.shots.back(); }

  ShotConsole keys;
  platform::HeadlessPrinter printer;

 private:
  testing::ScratchWorkingDir dir_{"catprint-codes"};
};

TEST_F(PrinterCodes, ShowsTheCodesAsBytes) {
  Run({});
  const Screen& s = Last();
  EXPECT_EQ(Bytes(s, 1), " 27  87   1   0   0 ");
  EXPECT_EQ(Bytes(s, 3), " 15   0   0   0   0 ");
  EXPECT_EQ(Bytes(s, 12), " 27  77   0   0   0 ");
  EXPECT_EQ(Bytes(s, 20), " 27  67   0   1   0 ");
  EXPECT_EQ(Text(s, 5, 3, 16), "Double Wide ON");
  EXPECT_EQ(Text(s, 6, 14, 16), "OFF");
  EXPECT_EQ(Text(s, 14, 3, 16), "1/12\" Linefeed");
  EXPECT_EQ(Text(s, 15, 3, 16), " 1/8\" Linefeed");
  EXPECT_EQ(Text(s, 8, 42, 57), "Perf Skip     ON");
  EXPECT_EQ(Text(s, 9, 55, 57), "OFF");
  EXPECT_EQ(Text(s, 18, 42, 52), "Inches/form");
  EXPECT_EQ(s.At(1, 4).ch, 0xDA);
  EXPECT_EQ(s.At(79, 4).ch, 0xBF);
  EXPECT_EQ(s.At(79, 13).ch, 0xB3);
  EXPECT_EQ(s.At(1, 20).ch, 0xC0);
  EXPECT_EQ(Text(s, 21, 24, 48), "Defaults for Epson LX-800");
  EXPECT_EQ(s.At(24, 21).attr, 0x0F);
  EXPECT_EQ(Trimmed(s.RowText(23)), "<W>rite defaults  <C>lear/reset item  <ENTER> sends code NOW");
  EXPECT_EQ(Trimmed(s.RowText(24)),
            "<R>ead defaults   <N>ame of printer    arrows move bar cursor      <ESC> to end");
  EXPECT_EQ(BarItem(s), 1);
  // Leaving puts the area back and gives its memory back.
  EXPECT_EQ(BarItem(screen), 0);
  EXPECT_EQ(platform::FreeMemory(), 600000u);
}

TEST_F(PrinterCodes, TheBarMovesAndWraps) {
  Run({0, key::kEnd, 0, kDown, 0, kUp,    0, key::kHome, 0, kDown,
       0, kDown,     0, kLeft, 0, kRight, 0, kRight,     0, key::kF1});
  std::vector<int> items;
  for (const Screen& shot : keys.shots) items.push_back(BarItem(shot));
  EXPECT_EQ(items, (std::vector<int>{1, 20, 1, 20, 1, 2, 3, 13, 3, 13, 13}));
}

TEST_F(PrinterCodes, SendingACodeTracksPitchAndSpacing) {
  // Elite (12): 12 x 3 + 24 div 4.
  Run({0, kRight, 0, kDown, 13});
  EXPECT_EQ(printer.output, "\x1BM");
  EXPECT_EQ(printer.jobs_ended, 1);
  EXPECT_TRUE(Settings.Elite);
  EXPECT_FALSE(Settings.Pica);
  EXPECT_EQ(Settings.CharsPerLine(), 42);
  EXPECT_EQ(Text(Last(), 3, 20, 52), "turn Elite on...last processed   ");
  // Then Condensed ON (3), then Double Wide ON (1).
  Run({0, kDown, 0, kDown, 13});
  EXPECT_EQ(Settings.CharsPerLine(), 70);
  Run({13});
  EXPECT_EQ(Settings.CharsPerLine(), 35);
  EXPECT_EQ(printer.output, "\x1BM\x0F\x1BW\x01");
  EXPECT_EQ(printer.jobs_ended, 3);
  EXPECT_EQ(Text(Last(), 3, 20, 63), "turn Double Wide on...last processed        ");

  // Clear Printer (17) puts pica, 6 lines an inch and the rest back.
  Settings.Superscript = Settings.Lpi8 = true;
  Settings.Lpi6 = false;
  Run({0, key::kEnd, 0, kUp, 0, kUp, 0, kUp, 13});
  EXPECT_EQ(printer.output.substr(6), "\x1B@");
  EXPECT_TRUE(Settings.Pica && Settings.Lpi6);
  EXPECT_FALSE(Settings.Elite || Settings.Lpi8 || Settings.Lpi12 || Settings.DoubleWide ||
               Settings.Condensed || Settings.Superscript);
  EXPECT_EQ(Settings.CharsPerLine(), 35);
  EXPECT_EQ(Settings.LinesPerForm(), 6);

  // 1/8" (8) and 1/12" (7) on a form of 1 inch.
  Run({0, key::kHome, 0, kUp, 0, kLeft, 0, kUp, 0, kUp, 13});
  EXPECT_TRUE(Settings.Lpi8);
  EXPECT_EQ(Settings.LinesPerForm(), 8);
  Run({0, kUp, 0, kLeft, 0, kUp, 0, kUp, 0, kUp, 13});
  EXPECT_TRUE(Settings.Lpi12);
  EXPECT_FALSE(Settings.Lpi8 || Settings.Lpi6);
  EXPECT_EQ(Settings.LinesPerForm(), 12);
  EXPECT_EQ(Text(Last(), 3, 20, 43), "turn 1/216\" Linefeed on.");
}

TEST_F(PrinterCodes, AnEmptyCodeSendsNothingButChangesTheFlags) {
  Settings.PrinterCodes[1] = PrinterCode{};
  Run({13});
  EXPECT_EQ(printer.output, "");
  EXPECT_TRUE(Settings.DoubleWide);
  EXPECT_EQ(Settings.CharsPerLine(), 17);
}

TEST_F(PrinterCodes, RetypingACode) {
  // Esc in the editor gives the single byte 27.
  Run({'c', key::kEsc});
  EXPECT_EQ(Settings.PrinterCodes[1].Text(), "\x1B");
  EXPECT_EQ(Bytes(Last(), 1), " 27   0   0   0   0 ");
  EXPECT_EQ(Trimmed(keys.shots[1].RowText(23)), "Enter string to turn Double Wide on.");
  EXPECT_EQ(Trimmed(keys.shots[1].RowText(24)), "");
  // An empty text gives an empty code; a typed one its bytes.
  Run({0, kDown, 'C', 13, 0, kDown, 'C', '#', '2', '7', ' ', 'W', 13});
  EXPECT_EQ(Settings.PrinterCodes[2].length, 0);
  EXPECT_EQ(Bytes(Last(), 2), "  0   0   0   0   0 ");
  EXPECT_EQ(Settings.PrinterCodes[3].Text(), "\x1BW");
}

TEST_F(PrinterCodes, RetypingRecordsWhetherTheTextHeldABadNumber) {
  Run({'C', '#', '2', '7', ' ', '#', '3', '0', '0', 13});
  EXPECT_TRUE(Settings.CodeError[1]);
  EXPECT_EQ(Settings.PrinterCodes[1].Text(), "\x1b");
  Run({'C', '#', '2', '7', ' ', '#', '4', '8', 13});
  EXPECT_FALSE(Settings.CodeError[1]);
  EXPECT_EQ(Settings.PrinterCodes[1].Text(), "\x1b\x30");
}

TEST_F(PrinterCodes, ACodeWithABadNumberIsNotSent) {
  Run({'C', '#', '9', '9', '9', 13, 13, 'x'});
  EXPECT_TRUE(Settings.CodeError[1]);
  // Waits: C, the five keys of the text, Enter, the message's key.
  EXPECT_EQ(Bytes(keys.shots[6], 1), "  <Error>           ");
  // The message waits for its key (the x), which the loop then discards.
  EXPECT_EQ(Trimmed(keys.shots[7].RowText(23)), std::string(31, ' ') + "Printer Not Active");
  EXPECT_EQ(printer.output, "");
  EXPECT_EQ(printer.jobs_ended, 0);
  // The flags change and the item is shown as processed all the same.
  EXPECT_TRUE(Settings.DoubleWide);
  EXPECT_EQ(Settings.CharsPerLine(), 17);
  EXPECT_EQ(Text(Last(), 3, 20, 40), "turn Double Wide on..");
}

TEST_F(PrinterCodes, NamingThePrinter) {
  keys.Keys("NMy Printer\r");
  Run({});
  EXPECT_EQ(Settings.PrinterName, "My Printer");
  EXPECT_EQ(Text(keys.shots[1], 23, 1, 26), " Enter new printer name:  ");
  EXPECT_EQ(Text(keys.shots[1], 24, 65, 76), "<ESC> to end");
  EXPECT_EQ(Text(Last(), 21, 24, 59), "Defaults for My Printer" + std::string(13, ' '));
  // Esc or an empty name keeps it.
  Run({'n', 'x', key::kEsc, 'N', 13});
  EXPECT_EQ(Settings.PrinterName, "My Printer");
}

TEST_F(PrinterCodes, WriteAndReadTheDefaults) {
  // R with no file changes nothing.
  Run({'R'});
  EXPECT_EQ(Settings.PrinterCodes, DefaultSettings().PrinterCodes);
  EXPECT_FALSE(fs::exists("PRNDEF.DEF"));

  Settings.CharsPerLine() = 99;
  keys.Keys("W");
  keys.Keys("C#65\r");    // code 1 becomes A
  keys.Keys("NOther\r");  // and the name changes
  keys.Keys({13});        // sent: double wide, characters per line recomputed
  keys.Keys("R");
  Run({});
  EXPECT_TRUE(fs::exists("PRNDEF.DEF"));
  EXPECT_EQ(printer.output, "A");
  EXPECT_EQ(Settings.PrinterCodes[1].Text(), "\x1BW\x01");
  EXPECT_EQ(Settings.PrinterName, "Epson LX-800");
  EXPECT_EQ(Bytes(Last(), 1), " 27  87   1   0   0 ");
  EXPECT_EQ(Text(Last(), 21, 24, 48), "Defaults for Epson LX-800");
  // The read brings back the saved 99 and does not recompute it; the pitch is not in the file.
  EXPECT_EQ(Settings.CharsPerLine(), 99);
  EXPECT_TRUE(Settings.DoubleWide);

  // An empty name read from the file blanks the name row.
  Settings.PrinterName.clear();
  Run({'W', 'N', 'X', 13, 'R'});
  EXPECT_EQ(Settings.PrinterName, "");
  EXPECT_EQ(Text(Last(), 21, 24, 64), std::string(41, ' '));
}

TEST_F(PrinterCodes, ARefusedSendEndsTheScreen) {
  // Not ready, and Esc at the prompt: nothing is sent and no flag changes.
  printer.not_ready_reads = 1000;
  keys.Keys({0, kRight, 0, kDown, 13, key::kEsc});
  PrinterCodesScreen();
  EXPECT_EQ(keys.ScriptLeft(), 0u);
  EXPECT_EQ(Trimmed(keys.shots.back().RowText(23)),
            std::string(17, ' ') + "          PRINTER NOT READY");
  EXPECT_EQ(printer.output, "");
  EXPECT_FALSE(Settings.Elite);
  EXPECT_EQ(Settings.CharsPerLine(), 35);
  EXPECT_EQ(BarItem(screen), 0);
  EXPECT_EQ(platform::FreeMemory(), 600000u);

  // The printer fails after the first byte: the byte stays sent, the error is shown.
  printer.not_ready_reads = 0;
  printer.fail_after = 1;
  keys.shots.clear();
  keys.Keys({13, 'x'});
  PrinterCodesScreen();
  EXPECT_EQ(keys.ScriptLeft(), 0u);
  EXPECT_EQ(printer.output, "\x1B");
  EXPECT_FALSE(Settings.DoubleWide);
  EXPECT_EQ(Trimmed(keys.shots.back().RowText(24)),
            std::string(19, ' ') + " Correct and press any key to continue ...");
}

TEST_F(PrinterCodes, ScreenEndsWhenItsAreaCannotBeSaved) {
  platform::SetMemoryBudget(100);
  PrinterCodesScreen();  // reads no key: a read would throw
  EXPECT_TRUE(keys.shots.empty());
  EXPECT_EQ(Text(screen, 5, 3, 16), "Double Wide ON");
}

}  // namespace
}  // namespace catprint
