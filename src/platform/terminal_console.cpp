#include "platform/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "formats/cp437.h"
#include "platform/child_processes.h"
#include "platform/clock.h"
#include "platform/key_decoder.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/temporary_files.h"
#include "platform/terminal_pictures.h"

namespace catprint::platform {
namespace {

// ---- Putting the terminal back -------------------------------------------------------------
// The normal way is endwin(). A signal handler may not call it, so the bytes that undo the
// program's modes and the terminal settings found at start are kept ready for write() and
// tcsetattr(), which are safe there.

volatile sig_atomic_t terminal_raw = 0;
termios saved_termios{};
bool have_saved_termios = false;
char reset_bytes[512];
std::size_t reset_length = 0;

constexpr int kRestoreSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Curses takes these over; they are given back when the console closes.
constexpr int kCursesSignals[] = {SIGWINCH, SIGTSTP};
constexpr int kHandledCount = std::size(kRestoreSignals) + std::size(kFatalSignals);

struct SavedAction {
  int signal = 0;
  struct sigaction action {};
};
std::array<SavedAction, kHandledCount + std::size(kCursesSignals)> saved_actions;

// A stack of its own for the handlers, so a stack overflow still gets the terminal back.
alignas(16) char signal_stack[64 * 1024];

std::terminate_handler previous_terminate = nullptr;
bool exit_hook_registered = false;
bool console_open = false;

void EmergencyRestore() {
  if (!terminal_raw) return;
  terminal_raw = 0;
  std::size_t done = 0;
  while (done < reset_length) {
    const ssize_t n = write(STDOUT_FILENO, reset_bytes + done, reset_length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (have_saved_termios) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
}

// Bracketed paste: the terminal marks a paste, so it can arrive whole in a text field. A
// terminal without it ignores the request.
constexpr std::string_view kPasteModeOn = "\x1b[?2004h";
constexpr std::string_view kPasteModeOff = "\x1b[?2004l";
// The mouse: presses, releases and the wheel (1000), reported in the SGR form (1006), whose
// columns have no limit. Shift held leaves the mouse to the terminal's own selection.
constexpr std::string_view kMouseModeOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseModeOff = "\x1b[?1006l\x1b[?1000l";
bool mouse_on = false;

void WriteToTerminal(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void RestoreNormally() {
  if (!terminal_raw) return;
  terminal_raw = 0;
  WriteToTerminal(kPasteModeOff);
  if (mouse_on) WriteToTerminal(kMouseModeOff);
  endwin();
}

// Restores the terminal, stops the program's print commands and removes its temporary files,
// then lets the signal do what it does by default (end the program, with a core dump for the
// fatal ones), so the exit status is the signal's.
void OnSignal(int sig) {
  const int saved_errno = errno;
  EmergencyRestore();
  KillAllChildrenFromSignal();
  RemoveTemporaryFilesFromSignal();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(sig, &fallback, nullptr);
  raise(sig);  // delivered when this handler returns, the signal being blocked until then
  errno = saved_errno;
}

void OnTerminate() {
  RestoreNormally();
  if (previous_terminate) previous_terminate();
  std::abort();
}

void OnExit() {
  RestoreNormally();
}

// Appends a terminfo string without its padding marks ($<5>): only plain bytes are kept.
void AppendCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      while (*p != '\0' && *p != '>') ++p;
      if (*p == '\0') break;
      continue;
    }
    if (reset_length < sizeof reset_bytes) reset_bytes[reset_length++] = *p;
  }
}

void PrepareEmergencyRestore() {
  reset_length = 0;
  for (const char c : kPasteModeOff) reset_bytes[reset_length++] = c;
  if (mouse_on) {
    for (const char c : kMouseModeOff) reset_bytes[reset_length++] = c;
  }
  AppendCapability("sgr0");
  AppendCapability("cnorm");
  AppendCapability("rmkx");
  const char* rmcup = tigetstr("rmcup");
  if (rmcup == nullptr || rmcup == reinterpret_cast<const char*>(-1)) {
    // No alternate screen to leave: at least start the shell's prompt on a fresh line.
    reset_bytes[reset_length++] = '\r';
    reset_bytes[reset_length++] = '\n';
  } else {
    AppendCapability("rmcup");
  }
}

void SaveAction(std::size_t slot, int sig) {
  saved_actions[slot].signal = sig;
  sigaction(sig, nullptr, &saved_actions[slot].action);
}

void InstallSignalHandlers() {
  stack_t stack{};
  stack.ss_sp = signal_stack;
  stack.ss_size = sizeof signal_stack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (int sig : kRestoreSignals) sigaction(sig, &action, nullptr);
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
}

void RestoreSignalHandlers() {
  for (const SavedAction& saved : saved_actions) {
    if (saved.signal != 0) sigaction(saved.signal, &saved.action, nullptr);
  }
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

// Only the character type is taken from the environment: numbers are read and written the same
// way whatever the user's locale. A terminal left at the C locale still gets UTF-8, which is
// what terminals speak today; without any UTF-8 locale the screen is drawn in plain ASCII.
bool SelectUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && LocaleIsUtf8()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr && LocaleIsUtf8()) return true;
  }
  std::setlocale(LC_CTYPE, "");
  return false;
}

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The PC's colour numbers (blue 1, green 2, cyan 3, red 4 ...) as curses numbers them.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// ---- The console ---------------------------------------------------------------------------

class TerminalConsole final : public Console {
 public:
  TerminalConsole(SCREEN* terminal, bool unicode, bool color, bool mouse);
  ~TerminalConsole() override;

  int ReadKey() override;
  bool KeyPressed() override;
  void WaitForKey() override;
  void FlushKeys() override;
  std::string TakePaste() override { return decoder_.TakePaste(); }
  MouseEvent TakeMouse() override { return decoder_.TakeMouse(); }
  void Idle() override;
  bool ShowsPictures() override;
  bool ShowPicture(std::string_view png, int col, int row, int cols, int rows) override;
  void HidePicture() override;
  void Sound(int hz) override;
  void NoSound() override {}
  void Delay(int ms) override;
  Date Today() override;

 private:
  static constexpr int kRefreshMs = 50;
  // How long curses waits after an Esc for the rest of a function key's bytes: long enough for
  // them, short enough not to be felt.
  static constexpr int kEscDelayMs = 25;
  // KeyPressed reads the terminal at most this often: a read per call would cost more than the
  // printing that asks, and a key still comes through well within the Esc window.
  static constexpr int kKeyPollMs = 4;
  // Idle looks at the clock only on every kIdleStride-th call.
  static constexpr int kIdleStride = 64;
  static constexpr int kCells = Screen::kCols * Screen::kRows;

  void SetUpColours(bool wanted);
  void Present();
  void PresentIfDue();
  void DrawCell(int col, int row, Cell cell, RichCell rich);
  void ShowSizeNotice();
  void Take(int status, wint_t value);
  // Reads whatever input is waiting, without waiting.
  void Pump();
  // Blocks until a decoded code is queued, keeping the screen up to date.
  void WaitForCode();
  [[noreturn]] void TerminalLost();
  // Asks the terminal which pictures it shows and reads its answer, for at most
  // kPictureAnswerMs; what else came meanwhile goes back to the keyboard.
  PictureProtocol AskForPictures();

  SCREEN* terminal_;
  bool unicode_;
  std::array<attr_t, 256> attrs_{};
  std::array<short, 256> pairs_{};

  std::array<Cell, kCells> shown_{};
  std::array<RichCell, kCells> shown_rich_{};
  bool shown_valid_ = false;  // false: the terminal holds something else (start, resize, notice)
  std::uint64_t shown_generation_ = 0;
  int shown_cursor_col_ = 0, shown_cursor_row_ = 0;
  int shown_visibility_ = -1;
  int notice_lines_ = 0, notice_cols_ = 0;  // the size the notice was drawn for; 0 when none

  KeyDecoder decoder_;
  int idle_calls_ = 0;
  int failed_reads_ = 0;
  std::int64_t last_present_ms_ = 0;
  std::int64_t last_pump_ms_ = 0;            // on the coarse clock
  std::optional<PictureProtocol> pictures_;  // asked once, when first wanted
  bool picture_shown_ = false;
};

// The number of the picture the program shows; one at a time.
constexpr int kPictureId = 1;

TerminalConsole::TerminalConsole(SCREEN* terminal, bool unicode, bool color, bool mouse)
    : terminal_(terminal), unicode_(unicode) {
  mouse_on = mouse;
  if (!mouse) decoder_.IgnoreMouse();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  meta(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  DefineExtraKeys();
  SetUpColours(color);
  PrepareEmergencyRestore();
  WriteToTerminal(kPasteModeOn);
  if (mouse_on) WriteToTerminal(kMouseModeOn);
  terminal_raw = 1;
  InstallSignalHandlers();
  previous_terminate = std::set_terminate(OnTerminate);
  if (!exit_hook_registered) exit_hook_registered = std::atexit(OnExit) == 0;
  console_open = true;
  Present();
}

TerminalConsole::~TerminalConsole() {
  RestoreNormally();
  std::set_terminate(previous_terminate);
  previous_terminate = nullptr;
  RestoreSignalHandlers();
  delscreen(terminal_);
  console_open = false;
}

void TerminalConsole::SetUpColours(bool wanted) {
  const bool colour = wanted && has_colors() && start_color() == OK;
  const bool sixteen = colour && COLORS >= 16 && COLOR_PAIRS >= 1 + 8 * 16;
  if (colour && !sixteen) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int attr = 0; attr < 256; ++attr) {
    const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    attr_t a = (attr & 0x80) ? A_BLINK : A_NORMAL;
    short pair = 0;
    if (sixteen) {
      pair = static_cast<short>(1 + bg * 16 + fg);
      if (attr < 128) {
        init_pair(pair, static_cast<short>(kCursesColour[fg & 7] + (fg & 8)), kCursesColour[bg]);
      }
    } else if (colour) {
      // Eight colours: the bright ones are the bold ones. The pair numbers run backwards over the
      // foreground so that pair 0, which cannot be set, is light grey on black.
      if (fg & 8) a |= A_BOLD;
      pair = static_cast<short>(bg * 8 + (7 - (fg & 7)));
      if (pair != 0 && attr < 128 && pair < COLOR_PAIRS) {
        init_pair(pair, kCursesColour[fg & 7], kCursesColour[bg]);
      }
      if (pair >= COLOR_PAIRS) pair = 0;
    } else {
      if (fg & 8) a |= A_BOLD;
      if (bg != 0) a |= A_REVERSE;
    }
    attrs_[attr] = a;
    pairs_[attr] = pair;
  }
}

void TerminalConsole::DrawCell(int col, int row, Cell cell, RichCell rich) {
  // The wide character before it has drawn this cell.
  if ((rich.marks & kMarkCovered) != 0 && unicode_) return;
  wchar_t text[2] = {0, 0};
  text[0] = unicode_
                ? static_cast<wchar_t>(formats::Cp437Glyph(cell.ch))
                : static_cast<wchar_t>(static_cast<unsigned char>(formats::Cp437Ascii(cell.ch)));
  if (rich.code != 0 && unicode_ && ((rich.marks & kMarkWide) == 0 || col < Screen::kCols)) {
    text[0] = static_cast<wchar_t>(rich.code);
  }
  attr_t attributes = attrs_[cell.attr];
  if ((rich.marks & kMarkBold) != 0) attributes |= A_BOLD;
  if ((rich.marks & kMarkUnderline) != 0) attributes |= A_UNDERLINE;
  cchar_t shown;
  setcchar(&shown, text, attributes, pairs_[cell.attr], nullptr);
  // The bottom-right cell of an 80 x 25 terminal answers ERR (the cursor cannot move past it)
  // but is drawn all the same.
  mvwadd_wch(stdscr, row - 1, col - 1, &shown);
}

void TerminalConsole::ShowSizeNotice() {
  if (notice_lines_ == LINES && notice_cols_ == COLS) return;
  werase(stdscr);
  char text[160];
  std::snprintf(text, sizeof text, "Please make the terminal at least 80 x 25 (it is %d x %d)",
                COLS, LINES);
  mvwaddnstr(stdscr, 0, 0, text, COLS);
  curs_set(0);
  shown_visibility_ = 0;
  wrefresh(stdscr);
  notice_lines_ = LINES;
  notice_cols_ = COLS;
}

void TerminalConsole::Present() {
  last_present_ms_ = NowMs();
  if (LINES < Screen::kRows || COLS < Screen::kCols) {
    ShowSizeNotice();
    shown_valid_ = false;
    return;
  }
  notice_lines_ = notice_cols_ = 0;
  const Screen& screen = TheScreen();
  bool changed = false;
  if (!shown_valid_) {
    werase(stdscr);
    clearok(curscr, TRUE);
    changed = true;
  }
  if (!shown_valid_ || screen.Generation() != shown_generation_) {
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int col = 1; col <= Screen::kCols; ++col) {
        const Cell cell = screen.At(col, row);
        const RichCell rich = screen.RichAt(col, row);
        const int at = (row - 1) * Screen::kCols + (col - 1);
        if (shown_valid_ && cell == shown_[at] && rich == shown_rich_[at]) continue;
        DrawCell(col, row, cell, rich);
        shown_[at] = cell;
        shown_rich_[at] = rich;
        changed = true;
      }
    }
    shown_generation_ = screen.Generation();
    shown_valid_ = true;
  }
  const CursorShape shape = screen.GetCursorShape();
  const int visibility = shape.hidden ? 0 : (shape.start_line >= 4 ? 1 : 2);
  if (visibility != shown_visibility_) {
    curs_set(visibility);
    shown_visibility_ = visibility;
    changed = true;
  }
  if (changed || screen.WhereX() != shown_cursor_col_ || screen.WhereY() != shown_cursor_row_) {
    shown_cursor_col_ = screen.WhereX();
    shown_cursor_row_ = screen.WhereY();
    wmove(stdscr, shown_cursor_row_ - 1, shown_cursor_col_ - 1);
    wrefresh(stdscr);
  }
}

void TerminalConsole::PresentIfDue() {
  if (NowMs() - last_present_ms_ >= kRefreshMs) Present();
}

void TerminalConsole::Take(int status, wint_t value) {
  const bool key_code = status == KEY_CODE_YES;
  if (key_code && value == KEY_RESIZE) {
    shown_valid_ = false;  // the next present redraws everything for the new size
    return;
  }
  // A lone Esc comes out of curses only after its wait for a function key's bytes: it was typed
  // that much earlier, and the decoder's Alt window counts from then.
  const bool esc = !key_code && value == static_cast<wint_t>(27);
  decoder_.Push(key_code, static_cast<std::uint32_t>(value), NowMs() - (esc ? kEscDelayMs : 0));
}

void TerminalConsole::Pump() {
  last_pump_ms_ = CoarseNowMs();
  wtimeout(stdscr, 0);
  wint_t value = 0;
  for (int status; (status = wget_wch(stdscr, &value)) != ERR;) Take(status, value);
  decoder_.Tick(NowMs());
}

void TerminalConsole::WaitForCode() {
  Pump();
  while (!decoder_.HasCode()) {
    Present();
    const std::optional<int> wait = decoder_.MsUntilRelease(NowMs());
    wtimeout(stdscr, wait ? *wait : -1);
    wint_t value = 0;
    errno = 0;
    const int status = wget_wch(stdscr, &value);
    if (status != ERR) {
      failed_reads_ = 0;
      Take(status, value);
    } else if (!wait && errno != EINTR) {
      // A blocking read that fails again and again, or on a hung-up terminal, will never see a
      // key: end the program rather than spin.
      pollfd input{STDIN_FILENO, POLLIN, 0};
      const bool hung_up =
          poll(&input, 1, 0) == 1 && (input.revents & (POLLHUP | POLLERR | POLLNVAL));
      if (hung_up || ++failed_reads_ > 100) TerminalLost();
    }
    decoder_.Tick(NowMs());
  }
}

void TerminalConsole::TerminalLost() {
  RestoreNormally();
  std::fprintf(stderr, "catprint: the terminal has gone away; stopping.\n");
  std::exit(1);
}

int TerminalConsole::ReadKey() {
  WaitForCode();
  return *decoder_.PopCode();
}

void TerminalConsole::WaitForKey() {
  WaitForCode();
}

bool TerminalConsole::KeyPressed() {
  if (CoarseNowMs() - last_pump_ms_ >= kKeyPollMs) {
    Pump();
    PresentIfDue();
  }
  // A held Esc is a key already typed: Esc or an Alt-letter, known within 50 ms.
  return decoder_.HasCode() || decoder_.HoldingEsc();
}

void TerminalConsole::FlushKeys() {
  // What has arrived is read first, so a paste on its way is kept whole while the keys typed
  // ahead are dropped.
  Pump();
  decoder_.Clear();
}

void TerminalConsole::Idle() {
  if (++idle_calls_ < kIdleStride) return;
  idle_calls_ = 0;
  if (NowMs() - last_present_ms_ < kRefreshMs) return;
  Pump();  // also notices a resize
  Present();
}

PictureProtocol TerminalConsole::AskForPictures() {
  // Curses has read nothing past what the decoder holds once it is pumped: the answer is read
  // from the terminal directly, and the keys typed during the wait are handed back to curses.
  Present();
  Pump();
  WriteToTerminal(kPictureQuery);
  std::string bytes;
  PictureAnswer answer;
  const std::int64_t until = NowMs() + kPictureAnswerMs;
  for (std::int64_t now = NowMs(); !answer.complete && now < until; now = NowMs()) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, static_cast<int>(until - now));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (input.revents & POLLIN) == 0) break;
    char block[256];
    const ssize_t n = read(STDIN_FILENO, block, sizeof block);
    if (n <= 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
    answer = ReadPictureAnswer(bytes);
  }
  answer = ReadPictureAnswer(bytes);
  for (auto byte = answer.other.rbegin(); byte != answer.other.rend(); ++byte) {
    ungetch(static_cast<unsigned char>(*byte));
  }
  Pump();
  return answer.protocol;
}

bool TerminalConsole::ShowsPictures() {
  if (!pictures_) pictures_ = AskForPictures();
  return *pictures_ != PictureProtocol::kNone;
}

bool TerminalConsole::ShowPicture(std::string_view png, int col, int row, int cols, int rows) {
  if (!ShowsPictures()) return false;
  Present();
  // The cells' size in pixels, where the terminal tells it.
  std::optional<PixelSize> cell;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
      size.ws_xpixel > 0 && size.ws_ypixel > 0) {
    cell = PixelSize{size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
  }
  std::string picture;
  if (*pictures_ == PictureProtocol::kKitty) {
    // Kitty scales the picture to the cells itself: only their shape matters, else twice as
    // tall as wide.
    const CellSize fit = FitPicture(PngSize(png), cell.value_or(PixelSize{1, 2}), cols, rows);
    picture = KittyPicture(png, kPictureId, fit.cols, fit.rows);
  } else {
    // A sixel picture is drawn pixel for pixel; where the terminal does not say, its cells are
    // taken to be the VT340's.
    const PixelSize fit =
        FitSixelPicture(PngSize(png), cell.value_or(PixelSize{10, 20}), cols, rows);
    picture = SixelPicture(png, fit);
    if (picture.empty()) return false;
  }
  // The cursor is saved and put back around the picture, so curses still knows where it is.
  WriteToTerminal(
      "\x1b"
      "7\x1b[" +
      std::to_string(row) + ";" + std::to_string(col) + "H" + picture +
      "\x1b"
      "8");
  picture_shown_ = true;
  return true;
}

void TerminalConsole::HidePicture() {
  if (!picture_shown_) return;
  picture_shown_ = false;
  if (*pictures_ == PictureProtocol::kKitty) {
    WriteToTerminal(KittyDelete(kPictureId));
    return;
  }
  // A sixel picture stays until text is drawn over it: the next present clears the terminal and
  // draws every cell again, blank ones too.
  shown_valid_ = false;
}

void TerminalConsole::Sound(int hz) {
  if (hz > 0) beep();
}

void TerminalConsole::Delay(int ms) {
  Present();
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Date TerminalConsole::Today() {
  return SystemDate();
}

}  // namespace

std::optional<ColorChoice> ParseColorChoice(std::string_view text) {
  if (text == "auto") return ColorChoice::kAuto;
  if (text == "always") return ColorChoice::kAlways;
  if (text == "never") return ColorChoice::kNever;
  return std::nullopt;
}

bool DrawsInColor(ColorChoice choice) {
  if (choice != ColorChoice::kAuto) return choice == ColorChoice::kAlways;
  const char* no_color = std::getenv("NO_COLOR");
  return no_color == nullptr || *no_color == '\0';
}

std::unique_ptr<Console> OpenTerminalConsole(std::string& error, bool color, bool mouse) {
  if (console_open) {
    error = "the terminal is already in use by this program";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "this is an interactive program: standard input and output must be a terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "the TERM variable is not set, so the type of terminal is unknown";
    return nullptr;
  }
  const bool unicode = SelectUtf8Locale();
  have_saved_termios = tcgetattr(STDIN_FILENO, &saved_termios) == 0;
  // The program's own handlers are the ones to give back, not those curses puts in.
  std::size_t slot = 0;
  for (int sig : kRestoreSignals) SaveAction(slot++, sig);
  for (int sig : kFatalSignals) SaveAction(slot++, sig);
  for (int sig : kCursesSignals) SaveAction(slot++, sig);
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) {
    error = std::string("the terminal type \"") + term + "\" is not known to this system";
    saved_actions = {};
    return nullptr;
  }
  set_term(terminal);
  return std::make_unique<TerminalConsole>(terminal, unicode, color, mouse);
}

}  // namespace catprint::platform
