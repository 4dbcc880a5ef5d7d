#include "screens/find.h"

#include <cstddef>

#include "masks/masks.h"
#include "platform/keys.h"
#include "text/text.h"
#include "ui/edit_line.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {

namespace {

constexpr std::size_t kSearchTextCapacity = 80;
constexpr int kMaxSearchTyped = 39;
constexpr int kMaxFreeSpaceTyped = 10;

void WaitForEsc() {
  while (ReadCommandKey() != key::kEsc) {
  }
}

}  // namespace

std::int32_t FindPrompt(FindState& find, const EntryList& list, std::int32_t selection) {
  WritePrompt(1, 24, "");
  WritePrompt(1, 23, "search Filenames Comments or Size : ");
  int k = 0;
  do {
    k = ReadCommandKey();
  } while (k != key::kEsc && k != 'C' && k != 'F' && k != 'S');
  if (k == key::kEsc) return selection;

  if (k == 'S') {
    WritePrompt(1, 24, "enter Free Space required: ");
    find.FreeSpaceText.clear();
    EditLine(find.FreeSpaceText, kMaxFreeSpaceTyped);
    if (!ParseFreeSpace(find.FreeSpaceText, find.FreeSpaceValue)) {
      find.FreeSpaceValue = 0;
      WritePrompt(1, 23, "Invalid free space entry");
      WritePrompt(1, 24, "");
      WritePrompt(55, 24, "press <ESC> to continue");
      WaitForEsc();
      return FindNext(find, list, 0, static_cast<char>(key::kEsc));
    }
    return FindNext(find, list, 0, 'S');
  }

  WritePrompt(1, 24, "enter search string: ");
  find.SearchString.clear();
  EditLine(find.SearchString, kMaxSearchTyped);
  find.SearchString = UpperCase(find.SearchString);
  return FindNext(find, list, 0, static_cast<char>(k));
}

std::int32_t FindNext(FindState& find, const EntryList& list, std::int32_t start, char mode) {
  find.LastFindMode = mode;
  if (find.SearchString.empty() && find.FreeSpaceText.empty()) return start;
  // After an invalid free-space entry (or any mode but these) Next-find does nothing visible.
  if (mode != 'F' && mode != 'C' && mode != 'S') return start;
  if (mode == 'S') find.SearchString = find.FreeSpaceText;

  WritePrompt(1, 23,
              std::string("searching ") + (mode == 'F' ? "filenames" : "comments") +
                  " for: " + find.SearchString);
  WritePrompt(1, 24, "");

  for (int i = start < 0 ? 1 : start + 1; i <= list.Count; ++i) {
    const CatalogEntry& item = *list.Item(i);
    bool matched = false;
    if (mode == 'F') {
      matched = MatchMask(item.Name.View(), find.SearchString);
    } else if (mode == 'C') {
      matched = CommentHolds(item, find.SearchString);
    } else {
      matched = item.Size > find.FreeSpaceValue && (item.Attr & (kVolumeBit | kDirectoryBit)) != 0;
    }
    if (matched) return i;
  }

  if (mode == 'S') {
    find.FreeSpaceText =
        std::string(Cut(PadLeft(WholeNumber(find.FreeSpaceValue), 8), kSearchTextCapacity));
    find.SearchString = std::string(
        Cut("Entry with greater than " + find.FreeSpaceText + " bytes free ", kSearchTextCapacity));
  }
  WritePrompt(1, 23, find.SearchString + " not found.");
  WritePrompt(54, 24, "press <ESC> to continue");
  FlushKeyboard();
  WaitForEsc();
  return start;
}

}  // namespace catprint
