#include "print/listing.h"

#include <string_view>

#include "catalog/entry_list.h"
#include "formats/archive_formats.h"
#include "formats/dos_date.h"
#include "platform/keys.h"
#include "print/channel.h"
#include "print/pages.h"
#include "text/messages.h"
#include "text/text.h"

namespace catprint {
namespace {

bool IsSelected(const SettingsRecord& settings, int option) {
  return settings.Selected[option] == '*';
}

std::string Blanks(int n) {
  return std::string(n > 0 ? n : 0, ' ');
}

// A number right-aligned in width columns; a longer one keeps its first width characters.
std::string Field(std::string_view text, int width) {
  if (width <= 0) return {};
  std::string field = PadLeft(text, width);
  if (static_cast<int>(field.size()) > width) field.resize(width);
  return field;
}

// "MM-DD-YY" of a DOS date word: month and day blank-filled, the year of the century with its
// zero, so a file of 2026 reads 26 and one of 2000 reads 00 (the word counts years from 1980).
std::string DateText(std::uint16_t packed) {
  const formats::DosDate date = formats::UnpackDosDate(packed);
  const int year = date.year % 100;
  return PadLeft(std::to_string(date.month), 2) + "-" + PadLeft(std::to_string(date.day), 2) + "-" +
         static_cast<char>('0' + year / 10) + static_cast<char>('0' + year % 10);
}

// Ends the run gently: the message waits for a key, and every listing stops at its next test.
void StopRun(PrintRun& run, std::string_view message) {
  run.questions.RunStopped(message);
  run.Stopped = true;
}

bool Refused(PrintRun& run) {
  run.Stopped = true;
  return false;
}

bool PrintHeading(PrintRun& run, const CatalogEntry& p, int row_width) {
  const SettingsRecord& settings = run.settings;
  if (!run.flags.LabelPrint) {
    if (!PrinterWriteLine(run, "")) return false;
    ++run.LineCount;
  }
  std::string heading(1, ' ');
  heading.append(p.Name.View()).append("          Bytes Free :");
  heading.append(PadLeft(WholeNumber(p.Size), 8)).append("\r");
  if (!PrinterWrite(run, heading)) return false;
  if (run.flags.InsertPrint) {
    std::string rule = run.FramedBlankLine;
    for (int col = 2; col <= row_width + 1 && col <= static_cast<int>(rule.size()); ++col) {
      if (!settings.HeaderChar.empty()) rule[col - 1] = settings.HeaderChar[0];
    }
    if (!PrinterWriteLine(run, rule)) return false;
    if (!PrinterWriteLine(run, run.FramedBlankLine)) return false;
    run.LineCount += 2;
  } else {
    if (!PrinterWriteLine(run, Copies(row_width, settings.HeaderChar))) return false;
    ++run.LineCount;
  }
  return true;
}

bool PrintRow(PrintRun& run, std::string row) {
  if (run.flags.InsertPrint) {
    row.insert(0, 1, '|');
    if (!PrinterWrite(run, row)) return false;
    for (long len = static_cast<long>(row.size()); len < run.settings.CharsPerLine() - 1; ++len) {
      if (!PrinterWrite(run, " ")) return false;
    }
    if (!PrinterWriteLine(run, "|")) return false;
  } else {
    if (!PrinterWrite(run, row)) return false;
    if (!PrinterWriteLine(run, "")) return false;
  }
  ++run.LineCount;
  return true;
}

bool PrintCommentLines(PrintRun& run, std::string_view comment) {
  const int width = run.settings.Width[kOptComments];
  const int start = run.settings.StartCol[kOptComments];
  if (width < 1) return true;
  for (std::size_t done = static_cast<std::size_t>(width); comment.size() > done; done += width) {
    const std::string piece = PadRight(comment.substr(done, width), width);
    if (run.flags.InsertPrint) {
      std::string line = run.FramedBlankLine;
      Place(line, start + 1, piece);
      if (!PrinterWriteLine(run, line)) return false;
    } else {
      for (int k = 0; k < start; ++k) {
        if (!PrinterWrite(run, " ")) return false;
      }
      if (!PrinterWriteLine(run, piece)) return false;
    }
    ++run.LineCount;
  }
  return true;
}

}  // namespace

std::int16_t LineWidth(const SettingsRecord& settings) {
  int last = kOptFilename;
  for (int option = kOptSize; option <= kOptComments; ++option) {
    if (IsSelected(settings, option) && settings.StartCol[option] > settings.StartCol[last]) {
      last = option;
    }
  }
  const int width = settings.StartCol[last] + settings.Width[last];
  return static_cast<std::int16_t>(width > 255 ? 255 : width);
}

std::string EntryCell(const SettingsRecord& settings, const CatalogEntry& entry,
                      std::string_view path, int width, bool& comment_placed) {
  std::string cell = Blanks(width);
  comment_placed = false;
  for (int option = kOptFilename; option <= kOptComments; ++option) {
    if (!IsSelected(settings, option)) continue;
    const int w = settings.Width[option];
    std::string text;
    switch (option) {
      case kOptFilename:
        text = PadRight(entry.Name.View(), w);
        // Archive members and the entries of subdirectories are indented.
        if (formats::MentionsArchive(path) && settings.ArcPrint) text.insert(0, 2, ' ');
        if (entry.Parent() != nullptr && entry.Parent()->Size == -1) text.insert(0, 2, ' ');
        break;
      case kOptSize:
        text = entry.Size != -1 ? Field(WholeNumber(entry.Size), w) : Blanks(w);
        break;
      case kOptDate:
        text = Field(DateText(entry.Date), w);
        break;
      case kOptComments:
        if (entry.HasComment() && settings.Columns() == 1) {
          text = PadRight(entry.CommentText(), w);
          comment_placed = true;
        } else {
          text = Blanks(w);
        }
        break;
    }
    if (w < static_cast<int>(text.size())) text.resize(w > 0 ? w : 0);
    Place(cell, settings.StartCol[option], text);
  }
  return cell;
}

namespace {

// PrintListing of p at depth: the listings open with it, the outermost one 1.
bool ListingAt(PrintRun& run, const CatalogEntry* p, int depth) {
  if (depth > kMaxListingDepth) {
    StopRun(run, kTooDeepMessage);
    return true;
  }

  const SettingsRecord& settings = run.settings;
  if (!settings.SetupStringError) {
    const SetupBytes& setup = settings.SetupString;
    for (std::size_t k = 0; k < setup.length; ++k) {
      if (!PrinterWrite(run, std::string(1, static_cast<char>(setup.bytes[k])))) {
        return Refused(run);
      }
    }
  }

  const std::string path = FolderPathOf(*p);
  const CatalogEntry* folder = FindFolder(run.catalog, path);
  EntryListHandle list;
  bool short_of_memory = false;
  if (folder != nullptr) {
    const std::int32_t count = CountVisibleChildren(folder, run.masks);
    if (ListFitsInMemory(count)) list.reset(BuildEntryList(folder, count, run.masks));
    short_of_memory = list == nullptr;
  }
  const int count = list ? list->Count : 0;

  // Each stop leaves the run stopped, so no row is printed; the form state below is still set,
  // since the dialog goes on to complete the volume (an insert's EndPage).
  const int line_width = LineWidth(settings);
  const int columns = settings.Columns();
  if (short_of_memory) {
    StopRun(run, kTooLittleMemory);
  } else if (static_cast<long>(line_width) * columns > settings.CharsPerLine()) {
    StopRun(run, kWidthMessage);
    // As the message says: for the rest of the run and in the settings.
    run.flags.FormfeedAfterVolume = false;
    run.settings.FormfeedAfterVolume = false;
  } else if (columns < 1) {
    StopRun(run, kNoColumnsMessage);
  }

  const bool archive = formats::MentionsArchive(p->Name.View());
  bool heading_pending = !archive;
  run.FramedBlankLine = MakeFramedBlankLine(settings.CharsPerLine());
  if (run.PageNumber == 0 && !archive) run.LineCount = FormFullCount(settings);

  int j = 0;
  while (columns >= 1 && j < count && !run.Stopped) {
    if (run.LineCount >= settings.LinesPerForm() && !BeginPage(run, heading_pending)) {
      return Refused(run);
    }
    if (heading_pending && !PrintHeading(run, *p, line_width * columns)) return Refused(run);
    heading_pending = false;
    std::string row;
    for (int i = 1; i <= columns; ++i) {
      ++j;
      const CatalogEntry* e = j <= count ? list->Item(j) : nullptr;
      bool comment_placed = false;
      if (e != nullptr) {
        std::string cell = EntryCell(settings, *e, path, line_width, comment_placed);
        if (columns > 1) {
          row += cell;
        } else {
          row = std::move(cell);
        }
      }
      if (i == columns && !PrintRow(run, row)) return Refused(run);
      if (e != nullptr && columns == 1 && comment_placed &&
          !PrintCommentLines(run, e->CommentText())) {
        return Refused(run);
      }
      if (const auto typed = run.questions.TypedKey()) run.Stopped = *typed == key::kEsc;
      if (run.LineCount >= settings.LinesPerForm() - 1 && !EndPage(run)) return Refused(run);
      if (e != nullptr && !run.Stopped &&
          ((formats::MentionsArchive(e->Name.View()) && settings.ArcPrint) || e->Size == -1)) {
        if (!ListingAt(run, e, depth + 1)) return Refused(run);
      }
    }
  }
  return true;
}

}  // namespace

bool PrintListing(PrintRun& run, const CatalogEntry* p) {
  return ListingAt(run, p, 1);
}

}  // namespace catprint
