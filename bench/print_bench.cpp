// Printing every volume of a synthetic catalogue of about a million entries, through the whole
// channel (readiness test and key poll on every write, the 128-byte device buffer), to a file
// target and, for comparison, to a printer in memory. Headless: the terminal is left out (its key
// poll costs nothing here); bench/end_to_end_bench measures the real program.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "bench_keyboard.h"
#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "formats/dos_date.h"
#include "listing_format.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "platform/printer_target.h"
#include "print/channel.h"
#include "screens/print_dialog.h"
#include "settings/program_settings.h"

namespace {

using namespace catprint;
using bench::Keyboard;

constexpr int kVolumes = 1976;
constexpr int kTopFiles = 400;
constexpr int kDirs = 4;
constexpr int kDirFiles = 24;

std::int64_t entries = 0;
std::int64_t rows = 0;

Catalog& Catalogue() {
  static Catalog catalog;
  return catalog;
}

CatalogEntry* AddFolder(CatalogEntry* volume, CatalogEntry* previous, const std::string& path,
                        int files, bool with_dirs) {
  CatalogEntry* folder = AppendEntry(volume, previous);
  folder->Name.Assign(path.substr(path.rfind('\\') + 1));
  folder->Attr = kDirectoryBit;
  folder->Size = with_dirs ? 0 : -1;
  SetComment(folder, path);
  CatalogEntry* last = nullptr;
  for (int i = 1; i <= files; ++i) {
    last = AppendEntry(folder, last);
    last->Name.Assign("FILE" + std::to_string(i) + ".TXT");
    last->Attr = 0x20;
    last->Size = 1000.0 * i + 17;
    last->Date = formats::PackDosDate({.year = 1990, .month = 3, .day = 7});
    if (i % 10 == 0) SetComment(last, "a comment of a file in the synthetic catalogue");
  }
  for (int d = 1; with_dirs && d <= kDirs; ++d) {
    last = AppendEntry(folder, last);
    last->Name.Assign("DIR" + std::to_string(d));
    last->Attr = kDirectoryBit;
    last->Size = -1;
  }
  entries += 1 + files + (with_dirs ? kDirs : 0);
  rows += files + (with_dirs ? kDirs : 0);
  return folder;
}

void BuildCatalogue() {
  static bool built = false;
  if (built) return;
  built = true;
  Keyboard();
  platform::SetMemoryBudget(std::numeric_limits<std::uint32_t>::max());
  CatalogReports silent;
  NewCatalog(Catalogue(), silent);
  entries = 1;
  CatalogEntry* previous = nullptr;
  for (int v = 0; v < kVolumes; ++v) {
    std::string name = std::to_string(v);
    name = std::string(1, 'V').append(4 - name.size(), '0').append(name).append(":");
    CatalogEntry* volume = AppendEntry(Catalogue().CatalogRoot, previous);
    volume->Name.Assign(name);
    volume->Attr = kVolumeBit;
    volume->Size = 123456789;
    ++entries;
    CatalogEntry* folder = AddFolder(volume, nullptr, name, kTopFiles, true);
    for (int d = 1; d <= kDirs; ++d) {
      folder = AddFolder(volume, folder, name + "\\DIR" + std::to_string(d), kDirFiles, false);
    }
    previous = volume;
  }
}

// One print run of every volume, answered with Y; the bytes it sent.
void PrintEverything(benchmark::State& state, const EntryList& volumes,
                     const std::function<std::int64_t()>& sent) {
  std::int64_t bytes = 0;
  for (auto _ : state) {
    Keyboard().Keys("Y");
    const std::int64_t before = sent();
    PrintDialog(Catalogue(), volumes, 40, 15, 1, PrintFlags{});
    bytes += sent() - before;
  }
  state.SetBytesProcessed(bytes);
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["row_cost"] =
      benchmark::Counter(static_cast<double>(rows) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PrintAllVolumesToFile(benchmark::State& state) {
  BuildCatalogue();
  bench::UseListingFormat();
  char pattern[] = "/tmp/catprint-bench-XXXXXX.PRN";
  const int fd = mkstemps(pattern, 4);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  auto port = platform::OpenPrinterTarget(pattern);
  platform::InstallPrinterPort(*port);
  OpenPrinterDevice();
  std::unique_ptr<EntryList, void (*)(EntryList*)> volumes(
      BuildEntryList(Catalogue().CatalogRoot,
                     CountVisibleChildren(Catalogue().CatalogRoot, MaskSettings), MaskSettings),
      FreeEntryList);
  PrintEverything(state, *volumes,
                  [&] { return static_cast<std::int64_t>(lseek(fd, 0, SEEK_END)); });
  close(fd);
  std::remove(pattern);
}
BENCHMARK(BM_PrintAllVolumesToFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintAllVolumesToMemory(benchmark::State& state) {
  BuildCatalogue();
  bench::UseListingFormat();
  platform::HeadlessPrinter printer;
  platform::InstallPrinterPort(printer);
  OpenPrinterDevice();
  std::unique_ptr<EntryList, void (*)(EntryList*)> volumes(
      BuildEntryList(Catalogue().CatalogRoot,
                     CountVisibleChildren(Catalogue().CatalogRoot, MaskSettings), MaskSettings),
      FreeEntryList);
  PrintEverything(state, *volumes, [&] {
    const auto size = static_cast<std::int64_t>(printer.output.size());
    return size;
  });
  platform::InstallPrinterPort(platform::ThePrinterPort());
}
BENCHMARK(BM_PrintAllVolumesToMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
