// The soak: the whole program, headless, under a long stream of random keys on a large catalogue,
// printing into a printer that counts the bytes.
//
//   soak [--keys N] [--seed S] [--memory BYTES] CATALOG DEFAULTS
//
// CATALOG is loaded at start-up, and read again by its name now and then when the catalogue in
// memory has gone empty; DEFAULTS is copied into a scratch working directory as PRNDEF.DEF. Keys
// are drawn with a fixed seed (default 1) and weighted by what the screen on show takes: the menu
// letters at the main menu, the view keys and arrows in the lists, Y, N and Esc at the
// questions, short texts and Enter where a field is edited. W is never typed, so that R on the
// printer codes screen brings the settings back to DEFAULTS, and print runs stay possible however
// the settings screens have changed them. While a print run goes on, Esc is typed now and then,
// as a user stops a long listing. After N keys (default 1,000,000) the run is led out with Esc,
// N and Y to the exit.
//
// Checked: no crash; no hang (a watchdog stops the run when neither a key is read nor a byte
// printed for 60 seconds); each time the main menu waits for a key, with every window closed and
// every print run ended, the free-memory figure is the budget less the catalogue, and at the end
// the whole budget is back. Resident memory is sampled every 10,000 keys and shown every 100,000.
// The figures go to stdout; a fault prints the screen and the keys before it, and exits 1.
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "catalog/catalog.h"
#include "catalogue_cost.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "platform/screen.h"
#include "platform/state_reset.h"
#include "screen_reading.h"

namespace catprint {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kCatalogName[] = "SOAK.CAT";
constexpr int kMaxLeavingKeys = 1000;
constexpr std::uint64_t kRssEvery = 10000;
constexpr std::uint64_t kTraceEvery = 100000;
constexpr auto kHangAfter = std::chrono::seconds(60);

// A key in the stream: a character, or an extended key (0 and its scan code).
struct Key {
  bool extended = false;
  int code = 0;
};

struct Weighted {
  double weight;
  Key key;
};

// The keys a kind of screen takes, with their weights.
struct ScreenKeys {
  const char* name;
  std::vector<Weighted> keys;
};

Key Char(int c) {
  return {false, c};
}
Key Ext(int scan) {
  return {true, scan};
}

const ScreenKeys kMainMenu = {"main menu",
                              {{45, Char('V')},
                               {8, Char('M')},
                               {8, Char('S')},
                               {8, Char('F')},
                               {2, Char('R')},
                               {6, Char(key::kEsc)},
                               {3, Char('v')},
                               {3, Char('x')},
                               {2, Char('5')},
                               {3, Ext(key::kDown)},
                               {2, Char(key::kEnter)}}};
const ScreenKeys kViewScreen = {
    "lists",
    {{8, Ext(key::kUp)},     {13, Ext(key::kDown)},  {6, Ext(key::kPgUp)}, {10, Ext(key::kPgDn)},
     {4, Ext(key::kHome)},   {5, Ext(key::kEnd)},    {15, Char('D')},      {12, Char(key::kEsc)},
     {4, Char('V')},         {3, Char('F')},         {3, Char('N')},       {2, Char('H')},
     {1.5, Char('P')},       {2, Char('S')},         {1, Char('A')},       {2, Char('L')},
     {2, Char('I')},         {2, Char(key::kEnter)}, {1, Char('7')},       {1, Char('q')},
     {1, Char(key::kCtrlA)}, {1, Char(key::kCtrlB)}, {1, Ext(key::kF1)}}};
const ScreenKeys kPrintQuestion = {
    "print dialog",
    {{40, Char('Y')}, {30, Char('N')}, {20, Char(key::kEsc)}, {8, Char('*')}, {2, Char('x')}}};
const ScreenKeys kFindQuestion = {
    "find question",
    {{40, Char('F')}, {30, Char('C')}, {20, Char('S')}, {8, Char(key::kEsc)}, {2, Char('z')}}};
const ScreenKeys kYesNo = {"new-file question", {{60, Char('N')}, {35, Char('Y')}, {5, Char('a')}}};
const ScreenKeys kExitBox = {"exit box", {{95, Char('N')}, {5, Char(key::kEsc)}}};
const ScreenKeys kReadDialogField = {"Read dialog field",
                                     {{80, Char(key::kEnter)},
                                      {8, Char(key::kEsc)},
                                      {6, Char('A')},
                                      {3, Char('.')},
                                      {3, Char(key::kBackspace)}}};
const ScreenKeys kField = {
    "other fields", {{22, Char(key::kEnter)}, {5, Char(key::kEsc)},  {5, Char(key::kBackspace)},
                     {2, Ext(key::kLeft)},    {2, Ext(key::kRight)}, {1, Ext(key::kHome)},
                     {1, Ext(key::kEnd)},     {1, Ext(key::kDel)},   {1, Ext(key::kIns)},
                     {6, Char('*')},          {4, Char('.')},        {3, Char('?')},
                     {4, Char('#')},          {2, Char('~')},        {2, Char(' ')},
                     {2, Char('$')},          {2, Char('-')},        {10, Char('1')},
                     {5, Char('2')},          {5, Char('7')},        {5, Char('0')},
                     {4, Char('E')},          {4, Char('X')},        {3, Char('A')},
                     {3, Char('T')},          {2, Char('C')}}};
const ScreenKeys kSettingsScreen = {"settings screens",
                                    {{14, Ext(key::kDown)},
                                     {8, Ext(key::kUp)},
                                     {4, Ext(key::kLeft)},
                                     {4, Ext(key::kRight)},
                                     {2, Ext(key::kHome)},
                                     {2, Ext(key::kEnd)},
                                     {14, Char(key::kEnter)},
                                     {18, Char(key::kEsc)},
                                     {4, Char('C')},
                                     {4, Char('R')},
                                     {2, Char('N')},
                                     {2, Char('H')},
                                     {2, Char('F')},
                                     {2, Char('A')},
                                     {2, Char('S')},
                                     {3, Char('*')},
                                     {3, Char('I')},
                                     {3, Char('E')},
                                     {2, Char('9')}}};
const ScreenKeys kAnyKey = {"messages", {{70, Char(' ')}, {30, Char(key::kEsc)}}};

bool RowStarts(const platform::Screen& screen, int row, std::string_view text) {
  return screen.RowText(row).starts_with(text);
}
bool RowHas(const platform::Screen& screen, int row, std::string_view text) {
  return screen.RowText(row).find(text) != std::string::npos;
}

// What the keys of the screen on show are drawn from.
const ScreenKeys& KeysForScreen(const platform::Screen& screen) {
  if (fuzz::ExitBoxShown(screen)) return kExitBox;
  if (fuzz::NewFileQuestionShown(screen)) return kYesNo;
  const bool editing = !screen.GetCursorShape().hidden;
  if (editing) return fuzz::ReadDialogShown(screen) ? kReadDialogField : kField;
  if (fuzz::MainMenuShown(screen)) return kMainMenu;
  if (RowHas(screen, 15, "Print Catalog")) return kPrintQuestion;
  if (RowStarts(screen, 23, "search Filenames")) return kFindQuestion;
  if (RowHas(screen, 24, "press any key") || RowHas(screen, 24, "press <ESC>")) return kAnyKey;
  if (RowStarts(screen, 23, "  Display-dir")) return kViewScreen;
  return kSettingsScreen;
}

std::uint64_t ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  unsigned long long size = 0, resident = 0;
  if (statm != nullptr) {
    if (std::fscanf(statm, "%llu %llu", &size, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

double Mib(std::uint64_t bytes) {
  return static_cast<double>(bytes) / (1 << 20);
}

// A printer that takes everything and keeps only the count.
class CountingPrinter : public platform::PrinterPort {
 public:
  std::uint8_t ReadStatus() override { return platform::kStatusReady; }
  std::uint8_t PrintByte(std::uint8_t) override {
    ++bytes;
    return platform::kStatusReady;
  }
  std::uint8_t PrintBytes(const std::uint8_t*, std::size_t count, std::size_t& accepted) override {
    bytes += count;
    accepted = count;
    return count == 0 ? 0 : platform::kStatusReady;
  }
  std::uint8_t EndJob() override {
    ++jobs;
    return 0;
  }
  std::atomic<std::uint64_t> bytes{0};
  std::uint64_t jobs = 0;
};

struct Figures {
  std::uint64_t keys = 0;
  std::uint64_t main_menus = 0;
  std::uint64_t memory_checks = 0;
  std::uint64_t loads = 0;             // catalogues read with something in them
  std::uint64_t empty_catalogues = 0;  // the Read dialog left an empty one
  std::uint64_t print_stops = 0;
  std::uint64_t rss_start = 0, rss_max = 0, rss_end = 0, rss_released = 0;
  std::map<std::string, std::uint64_t> keys_by_screen;
};

class SoakConsole : public platform::Console {
 public:
  SoakConsole(std::uint64_t keys, std::uint64_t seed, std::uint32_t budget,
              const CountingPrinter& printer, const Catalog& catalog)
      : keys_wanted_(keys), random_(seed), budget_(budget), printer_(printer), catalog_(catalog) {}

  int ReadKey() override {
    if (typed_.empty()) WaitForKey();
    const int code = typed_.front();
    typed_.pop_front();
    progress_.fetch_add(1, std::memory_order_relaxed);
    return code;
  }

  // A print run in progress asks between its lines; now and then Esc is waiting.
  bool KeyPressed() override {
    if (typed_.empty() && printer_.bytes != bytes_at_last_key_ &&
        std::uniform_int_distribution<int>(0, kStopOneIn - 1)(random_) == 0) {
      Type(Char(key::kEsc));
      ++figures_.print_stops;
    }
    return !typed_.empty();
  }

  void WaitForKey() override {
    if (!typed_.empty()) return;
    const platform::Screen& screen = platform::TheScreen();
    bytes_at_last_key_ = printer_.bytes;
    if (fuzz::ReadDialogShown(screen)) catalogue_changed_ = true;
    if (fuzz::MainMenuShown(screen)) AtMainMenu();
    if (!typed_.empty()) return;
    if (!script_.empty()) {
      Type(script_.front());
      script_.pop_front();
      return;
    }
    if (figures_.keys >= keys_wanted_) {
      if (++leaving_keys_ > kMaxLeavingKeys) Fail("the run does not end after the last key");
      Type(Char(fuzz::LeavingKey(screen)));
      return;
    }
    const ScreenKeys& keys = KeysForScreen(screen);
    ++figures_.keys_by_screen[keys.name];
    Type(Draw(keys.keys));
  }

  void FlushKeys() override { typed_.clear(); }
  void Sound(int) override {}
  void NoSound() override {}
  void Delay(int) override {}
  platform::Date Today() override { return {1990, 3, 7}; }

  // The figure the main menu must show, once the catalogue is known.
  void CheckMemory(const char* where) {
    if (catalogue_changed_) {
      catalogue_cost_ = *fuzz::CatalogueCost(catalog_, std::numeric_limits<std::uint64_t>::max());
      catalogue_changed_ = false;
      if (catalog_.CatalogRoot != nullptr && catalog_.CatalogRoot->Child() != nullptr) {
        ++figures_.loads;
      } else {
        ++figures_.empty_catalogues;
      }
    }
    ++figures_.memory_checks;
    if (platform::FreeMemory() != budget_ - catalogue_cost_) {
      std::printf("free memory %u %s, budget %u less the catalogue's %llu is %llu\n",
                  platform::FreeMemory(), where, budget_,
                  static_cast<unsigned long long>(catalogue_cost_),
                  static_cast<unsigned long long>(budget_ - catalogue_cost_));
      Fail("the memory figure is off");
    }
  }

  [[noreturn]] void Fail(const char* what) {
    std::printf("FAULT after %llu keys: %s\n", static_cast<unsigned long long>(figures_.keys),
                what);
    DumpScreen();
    std::printf("the last keys (e = extended, then the scan code):");
    const std::uint64_t from = figures_.keys > kHistory ? figures_.keys - kHistory : 0;
    for (std::uint64_t i = from; i < figures_.keys; ++i) {
      const Key& k = history_[i % kHistory];
      std::printf(k.extended ? " e%d" : " %d", k.code);
    }
    std::printf("\n");
    std::fflush(stdout);
    std::_Exit(1);
  }

  static void DumpScreen() {
    for (int row = 1; row <= platform::Screen::kRows; ++row) {
      std::string text = platform::TheScreen().RowText(row);
      for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '.';
      }
      std::printf("|%s|\n", text.c_str());
    }
  }

  const std::atomic<std::uint64_t>& Progress() const { return progress_; }
  Figures& figures() { return figures_; }

 private:
  // One in this many questions of a print run between two keys finds Esc typed.
  static constexpr int kStopOneIn = 20000;

  void AtMainMenu() {
    ++figures_.main_menus;
    CheckMemory("at the main menu");
    // The start is the first main menu with the catalogue in memory.
    if (figures_.rss_start == 0 &&
        catalogue_cost_ > platform::kEntryBytes + platform::kCommentBytes) {
      figures_.rss_start = ResidentBytes();
    }
    // An empty catalogue is read again, as a user would, by its name.
    if (catalog_.CatalogRoot != nullptr && catalog_.CatalogRoot->Child() == nullptr &&
        figures_.keys < keys_wanted_ && std::uniform_int_distribution<int>(0, 2)(random_) == 0) {
      Type(Char('R'));
      for (const char c : std::string_view(kCatalogName)) script_.push_back(Char(c));
      script_.push_back(Char(key::kEnter));
    }
  }

  Key Draw(const std::vector<Weighted>& keys) {
    double total = 0;
    for (const Weighted& k : keys) total += k.weight;
    double pick = std::uniform_real_distribution<double>(0, total)(random_);
    for (const Weighted& k : keys) {
      if (pick < k.weight) return k.key;
      pick -= k.weight;
    }
    return keys.back().key;
  }

  // Puts the key in the keyboard buffer. A field flushes the buffer before each key, so keys of a
  // text are typed one at a time from script_.
  void Type(Key k) {
    if (k.extended) typed_.push_back(key::kExtended);
    typed_.push_back(k.code);
    history_[figures_.keys % kHistory] = k;
    if (++figures_.keys % kRssEvery == 0) {
      const std::uint64_t rss = ResidentBytes();
      if (rss > figures_.rss_max) figures_.rss_max = rss;
      if (figures_.keys % kTraceEvery == 0) {
        std::printf("%8llu keys: resident %.1f MiB, %llu catalogues read, %.1f MiB printed\n",
                    static_cast<unsigned long long>(figures_.keys), Mib(rss),
                    static_cast<unsigned long long>(figures_.loads), Mib(printer_.bytes));
        std::fflush(stdout);
      }
    }
  }

  std::uint64_t keys_wanted_;
  std::mt19937_64 random_;
  std::uint32_t budget_;
  const CountingPrinter& printer_;
  std::deque<int> typed_;
  std::deque<Key> script_;
  // The last keys, for the report of a fault; the seed and the count replay the whole run.
  static constexpr std::uint64_t kHistory = 200;
  std::array<Key, kHistory> history_{};
  std::uint64_t bytes_at_last_key_ = 0;
  bool catalogue_changed_ = true;
  std::uint64_t catalogue_cost_ = 0;
  const Catalog& catalog_;
  int leaving_keys_ = 0;
  std::atomic<std::uint64_t> progress_{0};
  Figures figures_;
};

// Stops the run when neither a key is read nor a byte printed for a while.
void Watchdog(const SoakConsole& console, const CountingPrinter& printer) {
  std::uint64_t last = ~std::uint64_t{0};
  auto since = Clock::now();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::uint64_t now = console.Progress() + printer.bytes;
    if (now != last) {
      last = now;
      since = Clock::now();
    } else if (Clock::now() - since > kHangAfter) {
      std::printf("FAULT: no key read and no byte printed for %lld s\n",
                  static_cast<long long>(kHangAfter.count()));
      SoakConsole::DumpScreen();
      std::fflush(stdout);
      std::_Exit(1);
    }
  }
}

void PrintFigures(const Figures& f, const CountingPrinter& printer, double seconds) {
  const auto n = [](std::uint64_t value) { return static_cast<unsigned long long>(value); };
  std::printf("keys %llu in %.1f s: %.0f keys/s\n", n(f.keys), seconds,
              static_cast<double>(f.keys) / seconds);
  std::printf("main menu reached %llu times, memory figure checked %llu times, all exact\n",
              n(f.main_menus), n(f.memory_checks));
  std::printf("catalogue read %llu times, left empty %llu times\n", n(f.loads),
              n(f.empty_catalogues));
  std::printf("%llu print jobs, %.1f MiB printed, %llu runs stopped with Esc\n", n(printer.jobs),
              Mib(printer.bytes), n(f.print_stops));
  std::printf(
      "resident memory: %.1f MiB at the first main menu with the catalogue, at most %.1f "
      "MiB, %.1f MiB at the exit, %.1f MiB once the catalogue is released\n",
      Mib(f.rss_start), Mib(f.rss_max), Mib(f.rss_end), Mib(f.rss_released));
  std::printf("keys drawn by screen:");
  for (const auto& [screen, count] : f.keys_by_screen) {
    std::printf(" %s %llu;", screen.c_str(), n(count));
  }
  std::printf("\n");
}

int Usage() {
  std::fprintf(stderr, "usage: soak [--keys N] [--seed S] [--memory BYTES] CATALOG DEFAULTS\n");
  return 2;
}

}  // namespace
}  // namespace catprint

int main(int argc, char** argv) {
  using namespace catprint;
  std::uint64_t keys = 1'000'000;
  std::uint64_t seed = 1;
  std::uint32_t budget = 1u << 30;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--keys" || arg == "--seed" || arg == "--memory") && i + 1 < argc) {
      const unsigned long long value = std::strtoull(argv[++i], nullptr, 10);
      if (arg == "--keys") keys = value;
      if (arg == "--seed") seed = value;
      if (arg == "--memory") budget = static_cast<std::uint32_t>(value);
    } else if (!arg.starts_with("--")) {
      files.emplace_back(arg);
    } else {
      return Usage();
    }
  }
  if (files.size() != 2) return Usage();
  const fs::path catalog = fs::absolute(files[0]);
  const fs::path defaults = fs::absolute(files[1]);
  if (!fs::is_regular_file(catalog) || !fs::is_regular_file(defaults)) {
    std::fprintf(stderr, "soak: %s or %s is not a file\n", files[0].c_str(), files[1].c_str());
    return 2;
  }

  char scratch_template[] = "/tmp/catprint-soak.XXXXXX";
  const char* scratch = mkdtemp(scratch_template);
  if (scratch == nullptr) return 1;
  fs::create_symlink(catalog, fs::path(scratch) / kCatalogName);
  fs::copy_file(defaults, fs::path(scratch) / "PRNDEF.DEF");
  fs::current_path(scratch);

  platform::ResetAllState();
  CountingPrinter printer;
  platform::InstallPrinterPort(printer);
  // The program's catalogue, looked at while the program runs and released after it.
  auto loaded = std::make_unique<Catalog>();
  SoakConsole console(keys, seed, budget, printer, *loaded);
  platform::InstallConsole(console);
  platform::SetMemoryBudget(budget);
  std::thread(Watchdog, std::cref(console), std::cref(printer)).detach();

  const auto start = Clock::now();
  RunProgram(std::string(kCatalogName), *loaded);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  console.CheckMemory("after the exit");
  console.figures().rss_end = ResidentBytes();
  loaded.reset();
  if (platform::FreeMemory() != budget) {
    console.Fail("the budget is not whole once the catalogue is gone");
  }

  console.figures().rss_released = ResidentBytes();
  PrintFigures(console.figures(), printer, seconds);
  fs::current_path("/");
  fs::remove_all(scratch);
  return 0;
}
