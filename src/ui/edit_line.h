// The one-line field editor.
#pragma once

#include <string>

namespace catprint {

// The key that ended the last EditLine: 13 Enter, 27 Esc, 1 PgUp or Ctrl-A, 2 PgDn or Ctrl-B.
extern int LastEditKey;

// Edits text in a field of max_len cells (1 to 40) that starts at the cursor, drawn in TextAttr.
// After Esc the text is the single code 27. Keys typed before the field opens are discarded;
// every key that comes while it is open is taken, in order.
void EditLine(std::string& text, int max_len);

}  // namespace catprint
