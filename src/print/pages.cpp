#include "print/pages.h"

#include <cstdint>
#include <string_view>

#include "catalog/catalog.h"
#include "platform/platform.h"
#include "platform/state_reset.h"
#include "print/channel.h"
#include "settings/settings.h"

namespace catprint {

std::int16_t PageNumber = 0;
std::int16_t LineCount = 0;
std::string FramedBlankLine;
std::string RuleLine;

namespace {

[[maybe_unused]] const bool registered = platform::RegisterStateReset([] {
  PageNumber = 0;
  LineCount = 0;
  FramedBlankLine.clear();
  RuleLine.clear();
});

}  // namespace

std::string Copies(int n, std::string_view piece) {
  std::string text;
  for (int k = 0; k < n; ++k) text += piece;
  return text;
}

void Place(std::string& line, long col, std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const long pos = col - 1 + static_cast<long>(k);
    if (pos >= 0 && pos < static_cast<long>(line.size())) line[pos] = text[k];
  }
}

std::int16_t FormFullCount() {
  // At the largest form the count stays at LinesPerForm: it compares with LinesPerForm and
  // LinesPerForm - 1 as LinesPerForm + 1 would, where the sum would turn negative.
  const int full = Settings.LinesPerForm() + 1;
  return static_cast<std::int16_t>(full > INT16_MAX ? INT16_MAX : full);
}

std::string MakeFramedBlankLine(int width) {
  std::string line(1, '|');
  line.append(width > 2 ? width - 2 : 0, ' ');
  line += '|';
  return line;
}

bool PrintPageHeader(std::int16_t page_number) {
  const int width = Settings.CharsPerLine();
  std::string line(width > 0 ? width : 0, ' ');
  const std::string name = "Catalog Name: " + CurrentCatalogName;
  Place(line, 1, name);
  const platform::Date today = platform::TheConsole().Today();
  const std::string date = "Date " + std::to_string(today.month) + "/" + std::to_string(today.day) +
                           "/" + std::to_string(today.year);
  Place(line, static_cast<int>(name.size()) + 6, date);
  const std::string page = "Page " + std::to_string(page_number);
  Place(line, width - static_cast<int>(page.size()), page);
  if (!PrinterWrite(line)) return false;
  if (!PrinterWrite("\r")) return false;
  if (!PrinterWriteLine(Copies(width - 5, Settings.HeaderChar))) return false;
  ++LineCount;
  return true;
}

bool BeginPage(bool heading_pending) {
  LineCount = 0;
  const bool header = Settings.PageHeader && !LabelPrint;
  if (Settings.InsertPrint) {
    ++PageNumber;
    if (header) {
      if (!PrintPageHeader(PageNumber)) return false;
      LineCount = 2;
    }
    const int width = Settings.CharsPerLine();
    RuleLine = Copies(width - 2, Settings.RuleChar);
    if (!PrinterWriteLine(std::string(1, ' ').append(RuleLine))) return false;
    if (!PrinterWriteLine(FramedBlankLine)) return false;
    LineCount += 2;
    return true;
  }
  if (PageNumber > 0 && heading_pending && !LabelPrint) {
    if (!PrinterWriteLine("")) return false;
    if (!PrinterWriteLine("")) return false;
    LineCount += 2;
  }
  ++PageNumber;
  if (header) {
    if (!PrintPageHeader(PageNumber)) return false;
    LineCount = 2;
  }
  return true;
}

bool EndPage() {
  const int lines = Settings.LinesPerForm();
  if (Settings.InsertPrint) {
    // The bottom border is the form's last line: the frame fills the form and no more.
    for (int k = LineCount; k < lines - 1; ++k) {
      if (!PrinterWriteLine(FramedBlankLine)) return false;
    }
    if (!PrinterWrite(std::string(1, ' ').append(Copies(Settings.CharsPerLine() - 2, "-")))) {
      return false;
    }
  }
  if (!PrinterWrite("\f")) return false;
  LineCount = FormFullCount();
  return true;
}

}  // namespace catprint
