// The real program in a pseudo-terminal, for the benchmarks that measure what a person sees:
// the program is started in an 80 x 25 pseudo-terminal (forkpty, TERM=xterm-256color) and its
// screen followed with a small terminal model (the sequences curses sends); a step waits until
// its text is on the screen and the program has gone quiet. RunCommand times an anchor, a whole
// process, in the same run.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace catprint::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// ---- The terminal --------------------------------------------------------------------------

// What an xterm shows of the bytes it is sent: 25 rows of 80 characters, anything outside ASCII
// as '?'. Colours and modes are ignored.
class TerminalModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  TerminalModel() { Clear(0, kRows * kCols); }

  void Feed(std::string_view bytes) {
    for (const char c : bytes) Byte(static_cast<unsigned char>(c));
  }

  bool Shows(std::string_view text) const {
    for (int row = 0; row < kRows; ++row) {
      if (std::string_view(&cells_[row * kCols], kCols).find(text) != std::string_view::npos) {
        return true;
      }
    }
    return false;
  }

  // Row 1 to 25.
  std::string Row(int row) const { return std::string(&cells_[(row - 1) * kCols], kCols); }

  std::string Text() const {
    std::string text;
    for (int row = 0; row < kRows; ++row) text.append(&cells_[row * kCols], kCols).append("\n");
    return text;
  }

 private:
  enum class State { kText, kEscape, kCharset, kCsi, kOsc, kOscEscape };

  void Byte(unsigned char b) {
    switch (state_) {
      case State::kText:
        return TextByte(b);
      case State::kEscape:
        return EscapeByte(b);
      case State::kCharset:
        line_drawing_ = b == '0';
        state_ = State::kText;
        return;
      case State::kCsi:
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::kText;
          Csi(static_cast<char>(b));
        } else {
          params_.push_back(static_cast<char>(b));
        }
        return;
      case State::kOsc:
        if (b == 0x07) state_ = State::kText;
        if (b == 0x1B) state_ = State::kOscEscape;
        return;
      case State::kOscEscape:
        state_ = b == '\\' ? State::kText : State::kOsc;
        return;
    }
  }

  void TextByte(unsigned char b) {
    if (utf8_left_ > 0) {
      if (--utf8_left_ == 0) Put('?');
      return;
    }
    if (b >= 0xC0) {
      utf8_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
      return;
    }
    switch (b) {
      case 0x1B:
        state_ = State::kEscape;
        return;
      case '\r':
        col_ = 0;
        wrap_pending_ = false;
        return;
      case '\n':
        LineFeed();
        return;
      case '\b':
        if (col_ > 0) --col_;
        wrap_pending_ = false;
        return;
      case '\t':
        col_ = std::min(kCols - 1, (col_ / 8 + 1) * 8);
        return;
      default:
        if (b >= 0x20 && b < 0x7F) Put(line_drawing_ && b >= 0x60 ? '?' : static_cast<char>(b));
        return;
    }
  }

  void EscapeByte(unsigned char b) {
    state_ = State::kText;
    switch (b) {
      case '[':
        state_ = State::kCsi;
        params_.clear();
        return;
      case ']':
        state_ = State::kOsc;
        return;
      case '(':
        state_ = State::kCharset;
        return;
      case ')':
      case '*':
      case '+':
        state_ = State::kCharset;
        return;
      case '7':
        saved_row_ = row_;
        saved_col_ = col_;
        return;
      case '8':
        row_ = saved_row_;
        col_ = saved_col_;
        wrap_pending_ = false;
        return;
      case 'D':
        LineFeed();
        return;
      case 'E':
        col_ = 0;
        LineFeed();
        return;
      case 'M':
        if (row_ == top_) {
          ScrollDown(top_, 1);
        } else if (row_ > 0) {
          --row_;
        }
        return;
      case 'c':
        Clear(0, kRows * kCols);
        row_ = col_ = 0;
        top_ = 0;
        bottom_ = kRows - 1;
        return;
      default:
        return;  // keypad modes, tab stops
    }
  }

  // The numbers of a control sequence; missing ones are 0.
  std::vector<int> Numbers() const {
    std::vector<int> numbers{0};
    for (const char c : params_) {
      if (c >= '0' && c <= '9') {
        numbers.back() = numbers.back() * 10 + (c - '0');
      } else if (c == ';') {
        numbers.push_back(0);
      }
    }
    return numbers;
  }

  void Csi(char final_byte) {
    const bool private_mode = !params_.empty() && (params_[0] == '?' || params_[0] == '!' ||
                                                   params_[0] == '>' || params_[0] == '=');
    const std::vector<int> p = Numbers();
    const int n = std::max(1, p[0]);
    const int second = p.size() > 1 ? p[1] : 0;
    wrap_pending_ = false;
    switch (final_byte) {
      case 'H':
      case 'f':
        row_ = std::clamp(n - 1, 0, kRows - 1);
        col_ = std::clamp(std::max(1, second) - 1, 0, kCols - 1);
        return;
      case 'A':
        row_ = std::max(0, row_ - n);
        return;
      case 'B':
        row_ = std::min(kRows - 1, row_ + n);
        return;
      case 'C':
        col_ = std::min(kCols - 1, col_ + n);
        return;
      case 'D':
        col_ = std::max(0, col_ - n);
        return;
      case 'G':
        col_ = std::clamp(n - 1, 0, kCols - 1);
        return;
      case 'd':
        row_ = std::clamp(n - 1, 0, kRows - 1);
        return;
      case 'K':
        if (p[0] == 0) Clear(At(row_, col_), At(row_, kCols));
        if (p[0] == 1) Clear(At(row_, 0), At(row_, col_ + 1));
        if (p[0] == 2) Clear(At(row_, 0), At(row_, kCols));
        return;
      case 'J':
        if (p[0] == 0) Clear(At(row_, col_), kRows * kCols);
        if (p[0] == 1) Clear(0, At(row_, col_ + 1));
        if (p[0] >= 2) Clear(0, kRows * kCols);
        return;
      case 'X':
        Clear(At(row_, col_), At(row_, std::min(kCols, col_ + n)));
        return;
      case 'b':
        for (int i = 0; i < n; ++i) Put(last_);
        return;
      case '@':
        ShiftRight(n);
        return;
      case 'P': {
        char* line = &cells_[At(row_, 0)];
        const int keep = std::max(0, kCols - col_ - n);
        std::memmove(line + col_, line + col_ + (kCols - col_ - keep), keep);
        std::memset(line + col_ + keep, ' ', kCols - col_ - keep);
        return;
      }
      case 'L':
        if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, n);
        return;
      case 'M':
        if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, n);
        return;
      case 'S':
        ScrollUp(top_, n);
        return;
      case 'T':
        ScrollDown(top_, n);
        return;
      case 'r':
        if (private_mode) return;
        top_ = std::clamp(n - 1, 0, kRows - 1);
        bottom_ = std::clamp(second > 0 ? second - 1 : kRows - 1, top_, kRows - 1);
        row_ = col_ = 0;
        return;
      case 'h':
      case 'l':
        if (!private_mode && p[0] == 4) insert_mode_ = final_byte == 'h';
        return;
      default:
        return;  // colours, modes, reports
    }
  }

  static int At(int row, int col) { return row * kCols + col; }
  void Clear(int from, int to) { std::memset(&cells_[from], ' ', to - from); }

  void Put(char c) {
    if (wrap_pending_) {
      col_ = 0;
      wrap_pending_ = false;
      LineFeed();
    }
    if (insert_mode_) ShiftRight(1);
    cells_[At(row_, col_)] = c;
    last_ = c;
    if (col_ == kCols - 1) {
      wrap_pending_ = true;
    } else {
      ++col_;
    }
  }

  void ShiftRight(int n) {
    char* line = &cells_[At(row_, 0)];
    const int keep = std::max(0, kCols - col_ - n);
    std::memmove(line + kCols - keep, line + col_, keep);
    std::memset(line + col_, ' ', kCols - col_ - keep);
  }

  void LineFeed() {
    if (row_ == bottom_) {
      ScrollUp(top_, 1);
    } else if (row_ < kRows - 1) {
      ++row_;
    }
  }

  // Moves the rows from..bottom_ up by n, blank rows coming in at the bottom.
  void ScrollUp(int from, int n) {
    n = std::min(n, bottom_ - from + 1);
    std::memmove(&cells_[At(from, 0)], &cells_[At(from + n, 0)], (bottom_ + 1 - from - n) * kCols);
    Clear(At(bottom_ + 1 - n, 0), At(bottom_ + 1, 0));
  }

  void ScrollDown(int from, int n) {
    n = std::min(n, bottom_ - from + 1);
    std::memmove(&cells_[At(from + n, 0)], &cells_[At(from, 0)], (bottom_ + 1 - from - n) * kCols);
    Clear(At(from, 0), At(from + n, 0));
  }

  std::array<char, kRows * kCols> cells_{};
  State state_ = State::kText;
  std::string params_;
  int utf8_left_ = 0;
  bool line_drawing_ = false;
  bool insert_mode_ = false;
  bool wrap_pending_ = false;
  char last_ = ' ';
  int row_ = 0, col_ = 0;
  int saved_row_ = 0, saved_col_ = 0;
  int top_ = 0, bottom_ = kRows - 1;
};

struct StepFailed {
  std::string what;
};

// catprint running in a pseudo-terminal of its own.
class Session {
 public:
  // How long the program must stay silent before a screen counts as drawn.
  static constexpr int kQuietMs = 30;
  static constexpr double kStepTimeoutSeconds = 300;

  Session(const fs::path& program, const fs::path& dir, const std::vector<std::string>& args) {
    winsize size{};
    size.ws_row = TerminalModel::kRows;
    size.ws_col = TerminalModel::kCols;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw StepFailed{"forkpty failed"};
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }

  ~Session() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  void Type(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      throw StepFailed{"the terminal took no keys"};
    }
  }

  static Clock::time_point StepDeadline() {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(kStepTimeoutSeconds));
  }

  // Waits until shown() holds and the program has been quiet for kQuietMs; returns when shown()
  // first held.
  Clock::time_point WaitUntil(const char* what, const std::function<bool()>& shown) {
    const Clock::time_point deadline = StepDeadline();
    Clock::time_point first_shown{};
    bool seen = false;
    for (;;) {
      if (!seen && shown()) {
        seen = true;
        first_shown = Clock::now();
      }
      const bool more = Read(seen ? kQuietMs : 1000);
      if (seen && !more) {
        if (shown()) return first_shown;
        seen = false;
      }
      if (Clock::now() > deadline || ended_) {
        throw StepFailed{std::string("waiting for ") + what + "; the screen:\n" + screen_.Text()};
      }
    }
  }

  // Waits until the program has drawn something and gone quiet for kQuietMs; returns when its
  // last byte came. For a key whose screen has no text of its own to wait for.
  Clock::time_point WaitForDrawing() {
    const Clock::time_point deadline = StepDeadline();
    Clock::time_point last{};
    bool drawn = false;
    for (;;) {
      const bool more = Read(drawn ? kQuietMs : 1000);
      if (more) {
        drawn = true;
        last = Clock::now();
      } else if (drawn) {
        return last;
      }
      if (Clock::now() > deadline || ended_) throw StepFailed{"waiting for a screen to be drawn"};
    }
  }

  Clock::time_point WaitFor(const char* text) {
    return WaitUntil(text, [this, text] { return screen_.Shows(text); });
  }

  bool Shows(std::string_view text) const { return screen_.Shows(text); }
  std::string Row(int row) const { return screen_.Row(row); }
  std::string Text() const { return screen_.Text(); }

  // Reads until the program has ended; its peak resident size in bytes.
  long WaitForExit() {
    while (!ended_) Read(1000);
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, 0, &usage) != pid_) throw StepFailed{"wait4 failed"};
    pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw StepFailed{"catprint failed"};
    return usage.ru_maxrss * 1024L;
  }

 private:
  // Takes what the program has written within timeout_ms; false when nothing came.
  bool Read(int timeout_ms) {
    pollfd out{master_, POLLIN, 0};
    if (poll(&out, 1, timeout_ms) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
      ended_ = true;  // the program has closed the terminal
      return false;
    }
    screen_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  TerminalModel screen_;
};

// The median of the runs' figures.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A whole process, its output dropped; its time in seconds.
inline double RunCommand(const std::vector<std::string>& command) {
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw StepFailed{"could not run " + command[0]};
  }
  return SecondsBetween(start, Clock::now());
}

}  // namespace catprint::bench
