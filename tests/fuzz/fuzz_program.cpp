// The whole program, headless, driven by the input as a stream of keys, on the sample catalogue
// with the one-column listing form as its defaults file, so that every print command prints.
//
// The first byte of the input sets the run up: bits 0-2 pick the memory budget (from plenty down
// to too little for the catalogue), bit 3 makes the printer not ready for its first status reads,
// bit 4 makes it fail after a few hundred bytes. Every further byte is a key: bytes from 0xF4 up
// stand for the extended keys the screens use (arrows, PgUp, PgDn, Home, End, Ins, Del, F1, F10),
// so they come up as often as letters, and a 0 byte with the byte after it is any extended key.
//
// When the keys run out the run is led out: Esc until the exit box, N to a new-file question, Y
// to the exit. Each time the main menu waits for a key, and at the end, the free-memory figure is
// the budget less the catalogue, and once the catalogue is gone it is the whole budget.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/startup.h"
#include "catalog/catalog.h"
#include "catalogue_cost.h"
#include "fuzz_check.h"
#include "fuzz_dir.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "platform/state_reset.h"
#include "screen_reading.h"
#include "settings/defaults_file.h"

namespace catprint {
namespace {

// The sample catalogue costs 6512 bytes; the smaller budgets leave room for some windows but not
// all, and the smallest cannot hold the catalogue.
constexpr std::uint32_t kBudgets[8] = {600000, 600000, 600000, 20000, 10000, 8000, 7200, 3000};
constexpr int kExtendedKeys[12] = {key::kUp,   key::kDown, key::kPgUp, key::kPgDn,
                                   key::kHome, key::kEnd,  key::kLeft, key::kRight,
                                   key::kIns,  key::kDel,  key::kF1,   key::kF10};
constexpr int kFirstExtendedByte = 0x100 - 12;
// More keys than any screen needs to be left; a run that needs more is stuck.
constexpr int kMaxLeavingKeys = 200;

std::string sample_catalog;
std::string listing_form;
std::string catalog_path;
std::string defaults_path;

// What the catalogue in memory costs. No input here makes a tree of a million entries, so one
// that long has links that run in a circle.
std::uint32_t CatalogueCost(const Catalog& catalog) {
  const auto cost = fuzz::CatalogueCost(catalog, 999'999);
  FUZZ_CHECK(cost.has_value());
  return static_cast<std::uint32_t>(*cost);
}

void DumpScreen() {
  for (int row = 1; row <= platform::Screen::kRows; ++row) {
    std::fprintf(stderr, "|%s|\n", platform::TheScreen().RowText(row).c_str());
  }
}

class KeyStreamConsole : public platform::HeadlessConsole {
 public:
  KeyStreamConsole(std::uint32_t budget, const Catalog& catalog)
      : budget_(budget), catalog_(catalog) {}

  void WaitForKey() override {
    const platform::Screen& screen = platform::TheScreen();
    if (fuzz::MainMenuShown(screen) &&
        platform::FreeMemory() != budget_ - CatalogueCost(catalog_)) {
      std::fprintf(stderr, "free memory %u at the main menu, budget %u, catalogue %u\n",
                   platform::FreeMemory(), budget_, CatalogueCost(catalog_));
      DumpScreen();
      std::abort();
    }
    if (ScriptLeft() == 0) {
      if (++leaving_keys_ > kMaxLeavingKeys) {
        std::fprintf(stderr, "the run does not end: the screen after %d leaving keys\n",
                     kMaxLeavingKeys);
        DumpScreen();
        std::abort();
      }
      Keys({fuzz::LeavingKey(screen)});
    }
    HeadlessConsole::WaitForKey();
  }

 private:
  std::uint32_t budget_;
  const Catalog& catalog_;
  int leaving_keys_ = 0;
};

}  // namespace
}  // namespace catprint

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace catprint;
  sample_catalog = fuzz::FileBytes(CATPRINT_SOURCE_DIR "/samples/SAMPLE.CAT");
  listing_form = fuzz::FileBytes(CATPRINT_SOURCE_DIR "/share/catprint/forms/listing-letter.def");
  if (sample_catalog.empty() || listing_form.empty()) {
    std::fprintf(stderr, "fuzz_program: the sample catalogue or the listing form is missing\n");
    std::exit(1);
  }
  catalog_path = fuzz::FuzzPath("SAMPLE.CAT");
  defaults_path = fuzz::FuzzPath("PRNDEF.DEF");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint;
  if (size == 0) return 0;
  const std::uint8_t setup = data[0];
  const std::uint32_t budget = kBudgets[setup & 7];

  platform::ResetAllState();
  fuzz::PutFile(catalog_path, sample_catalog);
  fuzz::PutFile(defaults_path, listing_form);
  UseDefaultsFile(defaults_path);
  // The program's catalogue, looked at while the program runs and after it.
  auto catalog = std::make_unique<Catalog>();
  KeyStreamConsole console(budget, *catalog);
  platform::InstallConsole(console);
  platform::HeadlessPrinter printer;
  if ((setup & 0x08) != 0) printer.not_ready_reads = 3;
  if ((setup & 0x10) != 0) printer.fail_after = 300;
  platform::InstallPrinterPort(printer);
  platform::SetMemoryBudget(budget);

  std::string keys;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] >= kFirstExtendedByte) {
      keys += '\0';
      keys += static_cast<char>(kExtendedKeys[data[i] - kFirstExtendedByte]);
    } else {
      keys += static_cast<char>(data[i]);
    }
  }
  console.Keys(keys);

  FUZZ_CHECK(RunProgram(catalog_path, *catalog) == 0);
  FUZZ_CHECK(platform::FreeMemory() == budget - CatalogueCost(*catalog));
  catalog.reset();
  FUZZ_CHECK(platform::FreeMemory() == budget);
  platform::ResetAllState();
  return 0;
}
