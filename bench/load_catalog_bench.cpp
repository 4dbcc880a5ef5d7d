// Loading a catalogue into the tree, headless (the terminal is left out; bench/end_to_end_bench
// measures the real program).
//
//   load_catalog_bench [--catalog=FILE] [benchmark options]   the benchmark
//   load_catalog_bench --load-once FILE                       one load; prints entries and time
//
// Without --catalog the benchmark makes a 1,000,000-entry catalogue with the make_catalog tool
// of the same build tree (tools/make_catalog beside bench/) in the temporary directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "platform/headless_console.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/text_file.h"
#include "screens/read_dialog.h"

namespace {

using namespace catprint;

std::string catalog_path;

// The catalogue the program would hold.
Catalog& Loaded() {
  static Catalog catalog;
  return catalog;
}

long CountEntries() {
  long n = 0;
  // Pre-order walk over Child, Next and Parent.
  const CatalogEntry* root = Loaded().CatalogRoot;
  const CatalogEntry* e = root->Child();
  while (e != nullptr) {
    ++n;
    if (e->Child() != nullptr) {
      e = e->Child();
      continue;
    }
    while (e != nullptr && e->Next() == nullptr) {
      e = e->Parent() == root ? nullptr : e->Parent();
    }
    if (e != nullptr) e = e->Next();
  }
  return n;
}

// The load as the Read dialog does it, with its reports on the (headless) screen.
bool LoadCatalog(const std::string& path) {
  CatalogReports& reports = ScreenCatalogReports();
  NewCatalog(Loaded(), reports);
  platform::TextReader file;
  if (!file.Open(path)) return false;
  const ReadOutcome outcome = ReadCatalog(Loaded().CatalogRoot, file, reports);
  return !outcome.ReadError && !outcome.OutOfMemory;
}

void BM_LoadCatalog(benchmark::State& state) {
  const auto bytes = std::filesystem::file_size(catalog_path);
  long entries = 0;
  for (auto _ : state) {
    if (!LoadCatalog(catalog_path)) {
      state.SkipWithError("the catalogue did not load");
      break;
    }
    state.PauseTiming();
    entries = CountEntries();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.SetItemsProcessed(entries * state.iterations());
  state.counters["entries"] = static_cast<double>(entries);
  NewCatalog(Loaded(), ScreenCatalogReports());
}
BENCHMARK(BM_LoadCatalog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

std::string MakeDefaultCatalog() {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::filesystem::path tool = self.parent_path().parent_path() / "tools" / "make_catalog";
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / "catprint-bench-1000000.cat";
  if (!std::filesystem::exists(out)) {
    const std::string command = tool.string() + " --entries 1000000 " + out.string();
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "could not run %s\n", command.c_str());
      std::exit(1);
    }
  }
  return out.string();
}

int LoadOnce(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  const bool ok = LoadCatalog(path);
  const auto end = std::chrono::steady_clock::now();
  if (!ok) {
    std::fprintf(stderr, "%s did not load\n", path.c_str());
    return 1;
  }
  std::printf("entries %ld\nload_ms %.1f\n", CountEntries(),
              std::chrono::duration<double, std::milli>(end - start).count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  static platform::HeadlessConsole console;
  platform::InstallConsole(console);
  platform::SetMemoryBudget(platform::AvailableSystemMemory());

  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--load-once" && i + 1 < argc) return LoadOnce(argv[i + 1]);
    if (arg.starts_with("--catalog=")) {
      catalog_path = std::string(arg.substr(10));
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (catalog_path.empty()) catalog_path = MakeDefaultCatalog();
  int rest_count = static_cast<int>(rest.size());
  benchmark::Initialize(&rest_count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
