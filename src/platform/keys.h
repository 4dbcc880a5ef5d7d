// Key codes as the PC keyboard services deliver them.
#pragma once

namespace catprint::key {

inline constexpr int kExtended = 0;
inline constexpr int kCtrlA = 1;
inline constexpr int kCtrlB = 2;
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
// Not a key of the PC: a paste arrived whole (the terminal's bracketed paste); its text is
// Console::TakePaste's.
inline constexpr int kPaste = 0x100;
// Not a key of the PC either: the mouse was pressed, released or its wheel turned (the terminal's
// SGR mouse reports); its event is Console::TakeMouse's.
inline constexpr int kMouse = 0x101;

// Scan codes that follow a 0.
inline constexpr int kAltC = 46;
inline constexpr int kF1 = 59;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlPgUp = 132;

}  // namespace catprint::key
