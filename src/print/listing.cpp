#include "print/listing.h"

#include <memory>
#include <string_view>

#include "catalog/entry_list.h"
#include "platform/keys.h"
#include "print/channel.h"
#include "print/pages.h"
#include "print/print_questions.h"
#include "settings/settings.h"
#include "ui/keyboard.h"  // LastKey
#include "ui/messages.h"
#include "ui/text.h"

namespace catprint {
namespace {

int depth = 0;

struct DepthGuard {
  DepthGuard() { ++depth; }
  ~DepthGuard() { --depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

struct ListFree {
  void operator()(EntryList* list) const { FreeEntryList(list); }
};
using ListHandle = std::unique_ptr<EntryList, ListFree>;

bool IsSelected(int option) {
  return Settings.Selected[option] == '*';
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
  const unsigned month = (packed >> 5) & 0x0F;
  const unsigned day = packed & 0x1F;
  const unsigned year = (1980 + (packed >> 9)) % 100;
  return PadLeft(std::to_string(month), 2) + "-" + PadLeft(std::to_string(day), 2) + "-" +
         static_cast<char>('0' + year / 10) + static_cast<char>('0' + year % 10);
}

// Ends the run gently: the message waits for a key, and Esc in LastKey stops every listing at
// its next test.
void StopRun(std::string_view message) {
  ThePrintQuestions().RunStopped(message);
  LastKey = key::kEsc;
}

bool Refused() {
  LastKey = key::kEsc;
  return false;
}

bool PrintHeading(const CatalogEntry& p, int row_width) {
  if (!LabelPrint) {
    if (!PrinterWriteLine("")) return false;
    ++LineCount;
  }
  std::string heading(1, ' ');
  heading.append(p.Name.View()).append("          Bytes Free :");
  heading.append(PadLeft(WholeNumber(p.Size), 8)).append("\r");
  if (!PrinterWrite(heading)) return false;
  if (Settings.InsertPrint) {
    std::string rule = FramedBlankLine;
    for (int col = 2; col <= row_width + 1 && col <= static_cast<int>(rule.size()); ++col) {
      if (!Settings.HeaderChar.empty()) rule[col - 1] = Settings.HeaderChar[0];
    }
    if (!PrinterWriteLine(rule)) return false;
    if (!PrinterWriteLine(FramedBlankLine)) return false;
    LineCount += 2;
  } else {
    if (!PrinterWriteLine(Copies(row_width, Settings.HeaderChar))) return false;
    ++LineCount;
  }
  return true;
}

bool PrintRow(std::string row) {
  if (Settings.InsertPrint) {
    row.insert(0, 1, '|');
    if (!PrinterWrite(row)) return false;
    for (long len = static_cast<long>(row.size()); len < Settings.CharsPerLine() - 1; ++len) {
      if (!PrinterWrite(" ")) return false;
    }
    if (!PrinterWriteLine("|")) return false;
  } else {
    if (!PrinterWrite(row)) return false;
    if (!PrinterWriteLine("")) return false;
  }
  ++LineCount;
  return true;
}

bool PrintCommentLines(std::string_view comment) {
  const int width = Settings.Width[kOptComments];
  const int start = Settings.StartCol[kOptComments];
  if (width < 1) return true;
  for (std::size_t done = static_cast<std::size_t>(width); comment.size() > done; done += width) {
    const std::string piece = PadRight(comment.substr(done, width), width);
    if (Settings.InsertPrint) {
      std::string line = FramedBlankLine;
      Place(line, start + 1, piece);
      if (!PrinterWriteLine(line)) return false;
    } else {
      for (int k = 0; k < start; ++k) {
        if (!PrinterWrite(" ")) return false;
      }
      if (!PrinterWriteLine(piece)) return false;
    }
    ++LineCount;
  }
  return true;
}

}  // namespace

std::int16_t LineWidth() {
  int last = kOptFilename;
  for (int option = kOptSize; option <= kOptComments; ++option) {
    if (IsSelected(option) && Settings.StartCol[option] > Settings.StartCol[last]) last = option;
  }
  const int width = Settings.StartCol[last] + Settings.Width[last];
  return static_cast<std::int16_t>(width > 255 ? 255 : width);
}

std::string EntryCell(const CatalogEntry& entry, std::string_view path, int width,
                      bool& comment_placed) {
  std::string cell = Blanks(width);
  comment_placed = false;
  for (int option = kOptFilename; option <= kOptComments; ++option) {
    if (!IsSelected(option)) continue;
    const int w = Settings.Width[option];
    std::string text;
    switch (option) {
      case kOptFilename:
        text = PadRight(entry.Name.View(), w);
        // Archive members and the entries of subdirectories are indented.
        if (MentionsArchive(path) && ArcPrint) text.insert(0, 2, ' ');
        if (entry.Parent() != nullptr && entry.Parent()->Size == -1) text.insert(0, 2, ' ');
        break;
      case kOptSize:
        text = entry.Size != -1 ? Field(WholeNumber(entry.Size), w) : Blanks(w);
        break;
      case kOptDate:
        text = Field(DateText(entry.Date), w);
        break;
      case kOptComments:
        if (entry.HasComment() && Settings.Columns() == 1) {
          text = PadRight(entry.CommentText(), w);
          comment_placed = true;
        } else {
          text = Blanks(w);
        }
        break;
    }
    if (w < static_cast<int>(text.size())) text.resize(w > 0 ? w : 0);
    Place(cell, Settings.StartCol[option], text);
  }
  return cell;
}

bool PrintListing(const CatalogEntry* p) {
  DepthGuard guard;
  if (depth > kMaxListingDepth) {
    StopRun(kTooDeepMessage);
    return true;
  }

  if (!SetupStringError) {
    const SetupBytes& setup = Settings.SetupString;
    for (std::size_t k = 0; k < setup.length; ++k) {
      if (!PrinterWrite(std::string(1, static_cast<char>(setup.bytes[k])))) return Refused();
    }
  }

  const std::string path = FolderPathOf(*p);
  const CatalogEntry* folder = FindFolder(path);
  ListHandle list;
  bool short_of_memory = false;
  if (folder != nullptr) {
    const std::int16_t count = CountVisibleChildren(folder);
    if (ListFitsInMemory(count)) list.reset(BuildEntryList(folder, count));
    short_of_memory = list == nullptr;
  }
  const int count = list ? list->Count : 0;

  // Each stop leaves LastKey at Esc, so no row is printed; the form state below is still set,
  // since the dialog goes on to complete the volume (an insert's EndPage).
  const int line_width = LineWidth();
  const int columns = Settings.Columns();
  if (short_of_memory) {
    StopRun(kTooLittleMemory);
  } else if (static_cast<long>(line_width) * columns > Settings.CharsPerLine()) {
    StopRun(kWidthMessage);
    FormfeedAfterVolume = false;
  } else if (columns < 1) {
    StopRun(kNoColumnsMessage);
  }

  const bool archive = MentionsArchive(p->Name.View());
  bool heading_pending = !archive;
  FramedBlankLine = MakeFramedBlankLine(Settings.CharsPerLine());
  if (PageNumber == 0 && !archive) LineCount = FormFullCount();

  int j = 0;
  while (columns >= 1 && j < count && LastKey != key::kEsc) {
    if (LineCount >= Settings.LinesPerForm() && !BeginPage(heading_pending)) return Refused();
    if (heading_pending && !PrintHeading(*p, line_width * columns)) return Refused();
    heading_pending = false;
    std::string row;
    for (int i = 1; i <= columns; ++i) {
      ++j;
      const CatalogEntry* e = j <= count ? list->Item(j) : nullptr;
      bool comment_placed = false;
      if (e != nullptr) {
        std::string cell = EntryCell(*e, path, line_width, comment_placed);
        if (columns > 1) {
          row += cell;
        } else {
          row = std::move(cell);
        }
      }
      if (i == columns && !PrintRow(row)) return Refused();
      if (e != nullptr && columns == 1 && comment_placed && !PrintCommentLines(e->CommentText())) {
        return Refused();
      }
      if (const auto typed = ThePrintQuestions().TypedKey()) LastKey = *typed;
      if (LineCount >= Settings.LinesPerForm() - 1 && !EndPage()) return Refused();
      if (e != nullptr && LastKey != key::kEsc &&
          ((MentionsArchive(e->Name.View()) && ArcPrint) || e->Size == -1)) {
        if (!PrintListing(e)) return Refused();
      }
    }
  }
  return true;
}

}  // namespace catprint
