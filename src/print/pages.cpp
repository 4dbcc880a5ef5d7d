#include "print/pages.h"

#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "print/channel.h"

namespace catprint {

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

std::int16_t FormFullCount(const SettingsRecord& settings) {
  // At the largest form the count stays at LinesPerForm: it compares with LinesPerForm and
  // LinesPerForm - 1 as LinesPerForm + 1 would, where the sum would turn negative.
  const int full = settings.LinesPerForm() + 1;
  return static_cast<std::int16_t>(full > INT16_MAX ? INT16_MAX : full);
}

std::string MakeFramedBlankLine(int width) {
  std::string line(1, '|');
  line.append(width > 2 ? width - 2 : 0, ' ');
  line += '|';
  return line;
}

bool PrintPageHeader(PrintRun& run, std::int32_t page_number) {
  const SettingsRecord& settings = run.settings;
  const int width = settings.CharsPerLine();
  std::string line(width > 0 ? width : 0, ' ');
  const std::string name = "Catalog Name: " + run.catalog.CurrentCatalogName;
  Place(line, 1, name);
  const platform::Date today = platform::TheConsole().Today();
  const std::string date = "Date " + std::to_string(today.month) + "/" + std::to_string(today.day) +
                           "/" + std::to_string(today.year);
  Place(line, static_cast<int>(name.size()) + 6, date);
  const std::string page = "Page " + std::to_string(page_number);
  Place(line, width - static_cast<int>(page.size()), page);
  if (!PrinterWrite(run, line)) return false;
  if (!PrinterWrite(run, "\r")) return false;
  if (!PrinterWriteLine(run, Copies(width - 5, settings.HeaderChar))) return false;
  ++run.LineCount;
  return true;
}

bool BeginPage(PrintRun& run, bool heading_pending) {
  const SettingsRecord& settings = run.settings;
  run.LineCount = 0;
  const bool header = settings.PageHeader && !run.flags.LabelPrint;
  if (run.flags.InsertPrint) {
    ++run.PageNumber;
    if (header) {
      if (!PrintPageHeader(run, run.PageNumber)) return false;
      run.LineCount = 2;
    }
    const int width = settings.CharsPerLine();
    run.RuleLine = Copies(width - 2, settings.RuleChar);
    if (!PrinterWriteLine(run, std::string(1, ' ').append(run.RuleLine))) return false;
    if (!PrinterWriteLine(run, run.FramedBlankLine)) return false;
    run.LineCount += 2;
    return true;
  }
  if (run.PageNumber > 0 && heading_pending && !run.flags.LabelPrint) {
    if (!PrinterWriteLine(run, "")) return false;
    if (!PrinterWriteLine(run, "")) return false;
    run.LineCount += 2;
  }
  ++run.PageNumber;
  if (header) {
    if (!PrintPageHeader(run, run.PageNumber)) return false;
    run.LineCount = 2;
  }
  return true;
}

bool EndPage(PrintRun& run) {
  const SettingsRecord& settings = run.settings;
  const int lines = settings.LinesPerForm();
  if (run.flags.InsertPrint) {
    // The bottom border is the form's last line: the frame fills the form and no more.
    for (int k = run.LineCount; k < lines - 1; ++k) {
      if (!PrinterWriteLine(run, run.FramedBlankLine)) return false;
    }
    if (!PrinterWrite(run, std::string(1, ' ').append(Copies(settings.CharsPerLine() - 2, "-")))) {
      return false;
    }
  }
  if (!PrinterWrite(run, "\f")) return false;
  run.LineCount = FormFullCount(settings);
  return true;
}

}  // namespace catprint
