// Stub until the search lands.
#include "catalog/find.h"

namespace catprint {
char LastFindMode = 0;
std::string SearchString;
std::string FreeSpaceText;
double FreeSpaceValue = 0;
std::int16_t FindPrompt(const EntryList&, std::int16_t selection) { return selection; }
std::int16_t FindNext(const EntryList&, std::int16_t start, char) { return start; }
}  // namespace catprint
