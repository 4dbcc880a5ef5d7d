// The drawing operations every screen uses: clearing boxes, the prompt rows, the cursor, the
// free-memory indicator.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/settings.h"

namespace catprint {

// The attribute of the next fast write.
extern std::uint8_t TextAttr;

// Writes text at column, row in TextAttr without moving the cursor.
void FastWrite(int col, int row, std::string_view text);
void FastWrite(int col, int row, std::string_view text, std::uint8_t attr);

// Clears the rectangle in the colour of slot, restores the working window (rows 1 to 24) and
// puts the cursor at column 1, row 1.
void ClearBox(int x1, int y1, int x2, int y2, ColorSlot slot);
// Clears the area of a dialog box whose top-left corner is at x, y (46 x 7 cells).
void ClearDialogArea(int x, int y);
void ShowMemFree();
// Writes text from column x of row y, command characters highlighted, and clears the rest of
// the row.
void WritePrompt(int x, int y, std::string_view text);
// Blanks the prompt rows 23 and 24 in the menu colours.
void ClearPromptRows();
bool IsHighlightChar(std::uint8_t c);
void CursorOff();
void CursorOn();
// Puts the terminal's cursor, shown or hidden as it is, on the selection a screen shows in the
// width cells from column, row: on its first letter (else its first character that is not a
// blank), where screen readers and braille displays look.
void CursorOnSelection(int col, int row, int width);

}  // namespace catprint
