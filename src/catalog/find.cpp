#include "catalog/find.h"

#include <cstddef>

#include "masks/masks.h"
#include "platform/keys.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "ui/edit_line.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"
#include "ui/text.h"

namespace catprint {

char LastFindMode = 0;
std::string SearchString;
std::string FreeSpaceText;
double FreeSpaceValue = 0;

namespace {

constexpr std::size_t kSearchTextCapacity = 80;
constexpr int kMaxSearchTyped = 39;
constexpr int kMaxFreeSpaceTyped = 10;

void ResetFindState() {
  LastFindMode = 0;
  SearchString.clear();
  FreeSpaceText.clear();
  FreeSpaceValue = 0;
}
const bool registered = platform::RegisterStateReset(&ResetFindState);

void WaitForEsc() {
  while (ReadCommandKey() != key::kEsc) {
  }
}

}  // namespace

// Leading blanks, then a real number as the runtime reads one: an optional sign, digits with an
// optional decimal point (at least one digit), an optional exponent; nothing else, not even
// trailing blanks. False for anything else, the empty text included.
bool ParseFreeSpace(std::string_view text, double& value) {
  const auto start = text.find_first_not_of(' ');
  return start != std::string_view::npos &&
         platform::TextReader::ParseReal(text.substr(start), value);
}

bool CommentHolds(const CatalogEntry& entry, std::string_view upper_text) {
  return entry.HasComment() && FindSubstring(UpperCase(entry.CommentText()), upper_text) >= 0;
}

std::int16_t FindPrompt(const EntryList& list, std::int16_t selection) {
  WritePrompt(1, 24, "");
  WritePrompt(1, 23, "search Filenames Comments or Size : ");
  int k = 0;
  do {
    k = ReadCommandKey();
  } while (k != key::kEsc && k != 'C' && k != 'F' && k != 'S');
  if (k == key::kEsc) return selection;

  if (k == 'S') {
    WritePrompt(1, 24, "enter Free Space required: ");
    FreeSpaceText.clear();
    EditLine(FreeSpaceText, kMaxFreeSpaceTyped);
    if (!ParseFreeSpace(FreeSpaceText, FreeSpaceValue)) {
      FreeSpaceValue = 0;
      WritePrompt(1, 23, "Invalid free space entry");
      WritePrompt(1, 24, "");
      WritePrompt(55, 24, "press <ESC> to continue");
      WaitForEsc();
      return FindNext(list, 0, static_cast<char>(key::kEsc));
    }
    return FindNext(list, 0, 'S');
  }

  WritePrompt(1, 24, "enter search string: ");
  SearchString.clear();
  EditLine(SearchString, kMaxSearchTyped);
  SearchString = UpperCase(SearchString);
  return FindNext(list, 0, static_cast<char>(k));
}

std::int16_t FindNext(const EntryList& list, std::int16_t start, char mode) {
  LastFindMode = mode;
  if (SearchString.empty() && FreeSpaceText.empty()) return start;
  // After an invalid free-space entry (or any mode but these) Next-find does nothing visible.
  if (mode != 'F' && mode != 'C' && mode != 'S') return start;
  if (mode == 'S') SearchString = FreeSpaceText;

  WritePrompt(1, 23,
              std::string("searching ") + (mode == 'F' ? "filenames" : "comments") +
                  " for: " + SearchString);
  WritePrompt(1, 24, "");

  for (int i = start < 0 ? 1 : start + 1; i <= list.Count; ++i) {
    const CatalogEntry& item = *list.Item(i);
    bool matched = false;
    if (mode == 'F') {
      matched = MatchMask(item.Name.View(), SearchString);
    } else if (mode == 'C') {
      matched = CommentHolds(item, SearchString);
    } else {
      matched = item.Size > FreeSpaceValue && (item.Attr & (kVolumeBit | kDirectoryBit)) != 0;
    }
    if (matched) return static_cast<std::int16_t>(i);
  }

  if (mode == 'S') {
    FreeSpaceText = std::string(Cut(PadLeft(WholeNumber(FreeSpaceValue), 8), kSearchTextCapacity));
    SearchString = std::string(
        Cut("Entry with greater than " + FreeSpaceText + " bytes free ", kSearchTextCapacity));
  }
  WritePrompt(1, 23, SearchString + " not found.");
  WritePrompt(54, 24, "press <ESC> to continue");
  FlushKeyboard();
  WaitForEsc();
  return start;
}

}  // namespace catprint
