// The command table says which commands the printer carries out, draws or skips: each row is
// checked against what the interpreter does with the command, given parameters that show it.
#include "escp/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer.h"

namespace catprint::escp {
namespace {

// Parameter values to try: off and on, small counts, a multiple of 5 (the raster densities and
// the ESC ( U units), and a command letter (ESC ? takes one).
const std::vector<int> kValues = {0, 1, 5, 'K'};
const std::vector<int> kZero = {0};

// Before the command: the power-on modes, or a print with many modes changed, so that the
// commands that cancel or restore a mode have something to undo.
const std::string kPrefixes[] = {
    "",
    Esc({'!', 0xFF}) + Esc({'7'}) + Esc({'1'}) + Esc({'S', 0}) + Esc({'N', 3}) + Esc({'t', 0}),
};
// Then text on the second line, the command, and something of everything a mode changes: the
// national characters, a control code, codes 128 to 159 and 160 to 255, tabs, a relative move,
// a bit image of ESC K, and lines fed over the end of the form.
const std::string kBefore = "AB\nAB";
const std::string kAfter = "CD@#\x01\x85\xe1\tE\vF" + Esc({'\\', 1, 0}) + "G" +
                           Esc({'K', 2, 0, 0xFF, 0xFF}) + std::string(120, '\n') + "H";

std::string Inked(std::size_t n) {
  return std::string(n, '\xFF');
}

// The bytes after the parameters, by the command's length rule: inked dots for graphics.
std::string Following(std::uint8_t command, const CommandRule& rule, const std::vector<int>& p) {
  switch (rule.length) {
    case Length::kFixed:
    case Length::kCounted:
      return "";
    case Length::kInches:
      return p[0] == 0 ? Bytes({p[1]}) : "";
    case Length::kNulList:
      return p.back() == 0 ? Bytes({0}) : Bytes({p.back(), 0});
    case Length::kBitImage: {
      const int columns = p[rule.params - 2] + 256 * p[rule.params - 1];
      const int m = command == '*' ? p[0] : 0;
      const int per_column = command == '^'       ? 2
                             : m >= 32 && m <= 40 ? 3
                             : m >= 64 && m <= 73 ? 6
                                                  : 1;
      return Inked(std::size_t(columns) * per_column);
    }
    case Length::kRaster: {
      const std::size_t size = (std::size_t(p[4] + 256 * p[5]) + 7) / 8 * p[3];
      if (p[0] != 1) return Inked(size);
      std::string runs;  // literal runs of at most 128 bytes
      for (std::size_t left = size; left > 0; left -= std::min<std::size_t>(left, 128)) {
        const std::size_t run = std::min<std::size_t>(left, 128);
        runs += static_cast<char>(run - 1) + Inked(run);
      }
      return runs;
    }
    case Length::kCharacters:
      return p[2] >= p[1] ? Inked(std::size_t(p[2] - p[1] + 1) * kCharacterBytes) : "";
  }
  return "";
}

// The values each byte after the command takes: its parameters (the high byte of a count kept
// 0, so the data stays short), then the inches of ESC C or a list's one value.
std::vector<std::vector<int>> Positions(const CommandRule& rule) {
  std::vector<std::vector<int>> positions(rule.params, kValues);
  switch (rule.length) {
    case Length::kInches:
    case Length::kNulList:
      positions.push_back(kValues);
      break;
    case Length::kBitImage:
    case Length::kRaster:
      positions.back() = kZero;
      break;
    default:
      break;
  }
  return positions;
}

// Every way to give each position one of its values.
std::vector<std::vector<int>> Choices(const std::vector<std::vector<int>>& positions) {
  std::vector<std::vector<int>> choices = {{}};
  for (const std::vector<int>& values : positions) {
    std::vector<std::vector<int>> longer;
    for (const std::vector<int>& choice : choices) {
      for (int value : values) {
        longer.push_back(choice);
        longer.back().push_back(value);
      }
    }
    choices = std::move(longer);
  }
  return choices;
}

std::vector<Page> Print(const std::string& bytes) {
  Printer printer;
  printer.Job(bytes);
  return std::move(printer.pages);
}

bool Same(const std::vector<Page>& a, const std::vector<Page>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].width != b[i].width || a[i].length != b[i].length || a[i].glyphs != b[i].glyphs ||
        a[i].images != b[i].images || a[i].dots != b[i].dots) {
      return false;
    }
  }
  return true;
}

std::size_t Images(const std::vector<Page>& pages) {
  std::size_t images = 0;
  for (const Page& page : pages) images += page.images.size();
  return images;
}

// What the commands did, over all the prefixes: whether any of them changed the print, and
// whether any added an image to it.
struct Outcome {
  bool changed = false;
  bool drew = false;
};

Outcome Try(const std::vector<std::string>& commands) {
  Outcome outcome;
  for (const std::string& prefix : kPrefixes) {
    const std::vector<Page> plain = Print(prefix + kBefore + kAfter);
    for (const std::string& command : commands) {
      const std::vector<Page> pages = Print(prefix + kBefore + command + kAfter);
      outcome.changed = outcome.changed || !Same(pages, plain);
      outcome.drew = outcome.drew || Images(pages) > Images(plain);
    }
  }
  return outcome;
}

void ExpectEffect(Effect effect, const Outcome& outcome, int command, std::string_view what) {
  switch (effect) {
    case Effect::kCarriedOut:
      EXPECT_TRUE(outcome.changed) << command << ": " << what << " changed nothing";
      break;
    case Effect::kDrawn:
      EXPECT_TRUE(outcome.drew) << command << ": " << what << " drew nothing";
      break;
    case Effect::kSkipped:
      EXPECT_FALSE(outcome.changed) << command << ": " << what << " changed the print";
      break;
  }
}

TEST(CommandTable, EveryCommandDoesWhatItsRowSays) {
  for (int command = 0; command < 256; ++command) {
    // ESC ESC starts the command again; ESC ( has a table of its own.
    if (command == 0x1B || command == '(') continue;
    const CommandRule& rule = kCommandRules[command];
    std::vector<std::string> commands;
    for (const std::vector<int>& choice : Choices(Positions(rule))) {
      std::string bytes = "\x1b" + Bytes({command});
      for (int i = 0; i < rule.params; ++i) bytes += static_cast<char>(choice[i]);
      commands.push_back(bytes + Following(command, rule, choice));
    }
    ExpectEffect(rule.effect, Try(commands), command, rule.what);
  }
}

TEST(CommandTable, EveryExtendedCommandDoesWhatItsRowSays) {
  for (int x = 0; x < 256; ++x) {
    std::vector<std::string> commands;
    for (int length : {1, 2}) {
      const std::vector<std::vector<int>> data(length, kValues);
      for (const std::vector<int>& choice : Choices(data)) {
        std::string bytes = Esc({'(', x, length, 0});
        for (int byte : choice) bytes += static_cast<char>(byte);
        commands.push_back(bytes);
      }
    }
    ExpectEffect(kParenRules[x].effect, Try(commands), x, kParenRules[x].what);
  }
}

}  // namespace
}  // namespace catprint::escp
