// The real program, end to end: catprint is started in an 80 x 25 pseudo-terminal, loads a
// catalogue through the Read dialog, prints every volume to a file through the print dialog (V,
// P on the first volume, Y) and exits (Esc, Esc, Y), as a person would do it. Beside each run,
// in the same run, the anchors: `wc -l` on the catalogue and a plain copy (64 KiB reads and
// writes) of as many bytes as were printed.
//
//   end_to_end_bench [--entries N] [--runs R]
//
// Without --entries it measures 100,000, 1,000,000 and 3,000,000 entries, each in two shapes:
// the volumes make_catalog makes (200 to 3,800 entries each) and small volumes of about 69
// entries (make_catalog --volumes). It uses catprint and make_catalog of the same build tree,
// and the temporary directory; R runs (default 5) of each, medians reported.
//
// The screen is followed with a small terminal model (the xterm-256color sequences curses sends);
// a step waits until its text is on the screen and the program has gone quiet.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <signal.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "listing_format.h"
#include "settings/defaults_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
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

  // Waits until shown() holds and the program has been quiet for kQuietMs; returns when shown()
  // first held.
  Clock::time_point WaitUntil(const char* what, const std::function<bool()>& shown) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(kStepTimeoutSeconds));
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

  Clock::time_point WaitFor(const char* text) {
    return WaitUntil(text, [this, text] { return screen_.Shows(text); });
  }

  bool Shows(std::string_view text) const { return screen_.Shows(text); }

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

// ---- The measures --------------------------------------------------------------------------

struct RunFigures {
  double wc_seconds = 0;
  double load_seconds = 0;
  double copy_seconds = 0;
  double print_seconds = 0;
  double esc_seconds = -1;  // -1: not measured
  long printed_bytes = 0;
  long peak_rss = 0;
};

double RunCommand(const std::vector<std::string>& command) {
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

// A plain copy of the file: 64 KiB reads and writes, as a file target writes.
double CopyFile(const fs::path& from, const fs::path& to) {
  const Clock::time_point start = Clock::now();
  const int in = open(from.c_str(), O_RDONLY);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) throw StepFailed{"cannot copy " + from.string()};
  static char buffer[64 * 1024];
  for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;) {
    if (write(out, buffer, static_cast<std::size_t>(n)) != n) throw StepFailed{"copy failed"};
  }
  close(in);
  close(out);
  const double seconds = SecondsBetween(start, Clock::now());
  fs::remove(to);
  return seconds;
}

// One session: load, print everything, a second print stopped with Esc, exit.
RunFigures RunOnce(const fs::path& program, const fs::path& dir) {
  RunFigures figures;
  const fs::path printed = dir / "OUT.PRN";
  fs::remove(printed);
  figures.wc_seconds = RunCommand({"wc", "-l", (dir / "BENCH.CAT").string()});

  Session session(program, dir, {"--printer", "OUT.PRN", "BENCH.CAT"});
  session.WaitFor("Press any key to continue");
  session.Type("x");
  session.WaitFor("Read Catalog from disk");
  const Clock::time_point enter = Clock::now();
  session.Type("\r");
  figures.load_seconds = SecondsBetween(enter, session.WaitFor("View   Read   Masks"));

  const auto print_dialog_closed = [&] {
    return !session.Shows("Print Catalog") && session.Shows("Display-dir");
  };
  session.Type("v");
  session.WaitFor("Display-dir");
  session.Type("p");
  session.WaitFor("Print Catalog");
  const Clock::time_point yes = Clock::now();
  session.Type("y");
  figures.print_seconds = SecondsBetween(yes, session.WaitUntil("the end", print_dialog_closed));
  figures.printed_bytes = static_cast<long>(fs::file_size(printed));
  figures.copy_seconds = CopyFile(printed, dir / "COPY.PRN");

  // The same run again, stopped with Esc once it is under way (when it lasts long enough to be
  // stopped for sure).
  if (figures.print_seconds > 0.5) {
    session.Type("p");
    session.WaitFor("Print Catalog");
    session.Type("y");
    session.WaitFor("Printing...");
    const Clock::time_point esc = Clock::now();
    session.Type("\x1b");
    figures.esc_seconds = SecondsBetween(esc, session.WaitUntil("the stop", print_dialog_closed));
  }

  session.Type("\x1b");
  session.WaitFor("View   Read   Masks");
  session.Type("\x1b");
  session.WaitFor("Confirm: (Y/N)?");
  session.Type("y");
  figures.peak_rss = session.WaitForExit();
  fs::remove(printed);
  return figures;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Case {
  const char* shape;
  long entries;
  long volumes;  // 0: make_catalog's own volumes
};

// Makes the catalogue; the number of volumes it holds.
long MakeCatalogue(const fs::path& build, const Case& c, const fs::path& catalogue) {
  std::string command =
      (build / "tools" / "make_catalog").string() + " --entries " + std::to_string(c.entries);
  if (c.volumes > 0) command += " --volumes " + std::to_string(c.volumes);
  command += " " + catalogue.string() + " 2>&1";
  std::FILE* report = popen(command.c_str(), "r");
  long entries = 0, volumes = 0;
  if (report == nullptr ||
      std::fscanf(report, "%ld entries in %ld volumes", &entries, &volumes) != 2 ||
      pclose(report) != 0) {
    throw StepFailed{"make_catalog failed"};
  }
  return volumes;
}

struct CaseFigures {
  double load_seconds = 0;
  double print_seconds = 0;
  double printed_bytes = 0;
};

// The benchmarks' listing format, as the program's defaults file in dir.
void WritePrintFormat(const fs::path& dir) {
  using namespace catprint;
  bench::UseListingFormat();
  WriteDefaults((dir / "PRNDEF.DEF").string(), Settings);
}

CaseFigures Measure(const Case& c, int runs, const fs::path& build, const fs::path& dir) {
  const fs::path catalogue = dir / "BENCH.CAT";
  const long volumes = MakeCatalogue(build, c, catalogue);
  const double file_mb = static_cast<double>(fs::file_size(catalogue)) / 1e6;
  RunCommand({"cat", catalogue.string()});  // into the page cache

  std::vector<double> wc, load, load_ratio, copy_rate, print_rate, print_ratio, print_time, esc,
      rss;
  long printed = 0;
  for (int r = 0; r < runs; ++r) {
    const RunFigures f = RunOnce(build / "catprint", dir);
    const double mb = static_cast<double>(f.printed_bytes) / 1e6;
    printed = f.printed_bytes;
    wc.push_back(f.wc_seconds * 1e3);
    load.push_back(f.load_seconds * 1e3);
    load_ratio.push_back(f.load_seconds / f.wc_seconds);
    copy_rate.push_back(mb / f.copy_seconds);
    print_rate.push_back(mb / f.print_seconds);
    print_ratio.push_back(f.print_seconds / f.copy_seconds);
    print_time.push_back(f.print_seconds);
    if (f.esc_seconds >= 0) esc.push_back(f.esc_seconds * 1e3);
    rss.push_back(static_cast<double>(f.peak_rss) / 1e6);
    std::fprintf(stderr, "  run %d: load %.0f ms (wc %.1f ms), print %.2f s, %.0f MB/s\n", r + 1,
                 f.load_seconds * 1e3, f.wc_seconds * 1e3, f.print_seconds, mb / f.print_seconds);
  }
  char esc_ms[16] = "   -";
  if (!esc.empty()) std::snprintf(esc_ms, sizeof esc_ms, "%4.0f", Median(esc));
  std::printf(
      "%-6s %9ld %7ld %7.1f | %7.1f %7.1f %6.1f | %7.1f %6.0f %6.0f %6.1f | %s | %7.1f %5.2f\n",
      c.shape, c.entries, volumes, file_mb, Median(wc), Median(load), Median(load_ratio),
      static_cast<double>(printed) / 1e6, Median(copy_rate), Median(print_rate),
      Median(print_ratio), esc_ms, Median(rss), Median(rss) / file_mb);
  std::fflush(stdout);
  fs::remove(catalogue);
  return {Median(load) / 1e3, Median(print_time), static_cast<double>(printed)};
}

int Usage() {
  std::fprintf(stderr, "usage: end_to_end_bench [--entries N] [--runs R]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes = {100000, 1000000, 3000000};
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--entries" && i + 1 < argc) {
      sizes = {std::strtol(argv[++i], nullptr, 10)};
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      return Usage();
    }
  }
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  std::string dir_name = (fs::temp_directory_path() / "catprint-e2e-XXXXXX").string();
  if (mkdtemp(dir_name.data()) == nullptr) return 1;
  const fs::path dir = dir_name;
  WritePrintFormat(dir);

  std::printf(
      "shape    entries volumes    file |   wc -l    load   load | printed   copy  print "
      " print |  Esc | peakRSS   RSS\n");
  std::printf(
      "                               MB |      ms      ms    /wc |      MB   MB/s   MB/s "
      " /copy |   ms |      MB /file\n");
  int rc = 0;
  try {
    for (const char* shape : {"large", "small"}) {
      std::vector<CaseFigures> figures;
      for (const long entries : sizes) {
        // Small volumes: about 69 entries each, as 14,551 volumes hold a million.
        const long volumes = std::string_view(shape) == "small" ? entries * 14551 / 1000000 : 0;
        figures.push_back(Measure({shape, entries, volumes}, runs, build, dir));
      }
      for (std::size_t i = 1; i < figures.size(); ++i) {
        std::printf(
            "%-6s %ld -> %ld entries: load time x %.2f, print time x %.2f for x %.2f bytes\n",
            shape, sizes[i - 1], sizes[i], figures[i].load_seconds / figures[i - 1].load_seconds,
            figures[i].print_seconds / figures[i - 1].print_seconds,
            figures[i].printed_bytes / figures[i - 1].printed_bytes);
      }
    }
  } catch (const StepFailed& failure) {
    std::fprintf(stderr, "end_to_end_bench: %s\n", failure.what.c_str());
    rc = 1;
  }
  fs::remove_all(dir);
  return rc;
}
