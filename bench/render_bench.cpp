// Rendering the printed listing of a synthetic catalogue (every volume, page headers on), on one
// core: the ESC/P interpreter alone, the PDF of its pages, and the whole catprint-render process
// on the captured stream. Each beside an anchor timed in the same run: a plain copy of the same
// bytes in memory, and a plain copy of the capture file by a process (cp).
//
//   render_bench [--catalog=FILE] [benchmark options]
//
// Without --catalog it makes a 1,000,000-entry catalogue with this build's make_catalog. The
// listing is printed headless through the print dialog into memory before any timing starts.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench_keyboard.h"
#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "escp/interpreter.h"
#include "listing_format.h"
#include "platform/memory.h"
#include "platform/printer_port.h"
#include "platform/text_file.h"
#include "print/channel.h"
#include "render/render.h"
#include "screens/print_dialog.h"
#include "settings/program_settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace catprint;

std::string catalog_path;
std::string listing;  // the printer bytes of the whole listing
fs::path build_dir;

constexpr escp::Paper kForm{1020, 2376};  // 8 1/2 × 11 inch continuous paper

void PrintListingOnce() {
  bench::Keyboard();
  platform::SetMemoryBudget(0xFFFFFFFFu);
  Catalog catalog;
  CatalogReports silent;
  NewCatalog(catalog, silent);
  platform::TextReader file;
  if (!file.Open(catalog_path)) return;
  ReadCatalog(catalog.CatalogRoot, file, silent);
  file.Close();
  bench::UseListingFormat();
  platform::HeadlessPrinter printer;
  platform::InstallPrinterPort(printer);
  OpenPrinterDevice();
  std::unique_ptr<EntryList, void (*)(EntryList*)> volumes(
      BuildEntryList(catalog.CatalogRoot, CountVisibleChildren(catalog.CatalogRoot, MaskSettings),
                     MaskSettings),
      FreeEntryList);
  bench::Keyboard().Keys("Y");
  PrintDialog(catalog, *volumes, 40, 15, 1, PrintFlags{});
  listing = std::move(printer.output);
}

std::span<const std::uint8_t> ListingBytes() {
  return {reinterpret_cast<const std::uint8_t*>(listing.data()), listing.size()};
}

void BM_CopyBytes(benchmark::State& state) {
  std::string copy(listing.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), listing.data(), listing.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(listing.size()) * state.iterations());
}
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);

void BM_Interpret(benchmark::State& state) {
  std::int64_t pages = 0;
  for (auto _ : state) {
    escp::Interpreter printer([&](escp::Page&& page) {
      benchmark::DoNotOptimize(page);
      ++pages;
    });
    printer.StartJob(kForm);
    printer.Feed(ListingBytes());
    printer.EndJob();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(listing.size()) * state.iterations());
  state.counters["pages"] = static_cast<double>(pages / state.iterations());
}
BENCHMARK(BM_Interpret)->Unit(benchmark::kMillisecond);

// The first pages of the listing, laid out once, drawn into a PDF each iteration.
void BM_RenderPdf(benchmark::State& state) {
  std::vector<escp::Page> pages;
  const auto wanted = static_cast<std::size_t>(state.range(0));
  escp::Interpreter printer([&](escp::Page&& page) {
    if (pages.size() < wanted) pages.push_back(std::move(page));
  });
  printer.StartJob(kForm);
  printer.Feed(ListingBytes());
  printer.EndJob();
  std::size_t pdf_bytes = 0;
  for (auto _ : state) {
    render::PdfDocument document;
    for (const escp::Page& page : pages) document.AddPage(page);
    pdf_bytes = document.Finish().size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(pages.size()) * state.iterations());
  state.counters["pages_per_s"] = benchmark::Counter(
      static_cast<double>(pages.size()) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pdf_MB"] = static_cast<double>(pdf_bytes) / 1e6;
}
BENCHMARK(BM_RenderPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

int RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a user runs: the whole listing from a capture file to a PDF, process and all.
void BM_CatprintRenderProcess(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("catprint-render-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string capture = (dir / "LPT1.PRN").string();
  {
    std::FILE* out = std::fopen(capture.c_str(), "wb");
    std::fwrite(listing.data(), 1, listing.size(), out);
    std::fclose(out);
  }
  const std::string tool = (build_dir / "catprint-render").string();
  const std::string pdf = (dir / "listing.pdf").string();
  escp::Interpreter counter([&](escp::Page&&) {});
  std::int64_t pages = 0;
  {
    escp::Interpreter count_pages([&](escp::Page&&) { ++pages; });
    count_pages.StartJob(kForm);
    count_pages.Feed(ListingBytes());
    count_pages.EndJob();
  }
  for (auto _ : state) {
    if (RunProcess({tool, capture, pdf}) != 0) {
      state.SkipWithError("catprint-render failed");
      break;
    }
  }
  state.counters["pages_per_s"] = benchmark::Counter(
      static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pdf_MB"] = static_cast<double>(fs::file_size(pdf)) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(listing.size()) * state.iterations());
  fs::remove_all(dir);
}
BENCHMARK(BM_CatprintRenderProcess)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The anchor of the process figure: cp of the same capture file.
void BM_CopyFileProcess(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("catprint-cp-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string capture = (dir / "LPT1.PRN").string();
  {
    std::FILE* out = std::fopen(capture.c_str(), "wb");
    std::fwrite(listing.data(), 1, listing.size(), out);
    std::fclose(out);
  }
  for (auto _ : state) RunProcess({"/bin/cp", capture, (dir / "copy.prn").string()});
  state.SetBytesProcessed(static_cast<std::int64_t>(listing.size()) * state.iterations());
  fs::remove_all(dir);
}
BENCHMARK(BM_CopyFileProcess)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

std::string MakeDefaultCatalog() {
  const fs::path tool = build_dir / "tools" / "make_catalog";
  const fs::path file =
      fs::temp_directory_path() / ("catprint-render-bench-" + std::to_string(getpid()) + ".CAT");
  const std::string command =
      tool.string() + " --entries 1000000 " + file.string() + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  return file.string();
}

}  // namespace

int main(int argc, char** argv) {
  build_dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--catalog=")) {
      catalog_path = std::string(arg.substr(10));
    } else {
      args.push_back(argv[i]);
    }
  }
  const bool made = catalog_path.empty();
  if (made) catalog_path = MakeDefaultCatalog();
  PrintListingOnce();
  if (made && !catalog_path.empty()) fs::remove(catalog_path);
  if (listing.empty()) {
    std::fprintf(stderr, "render_bench: no listing was printed\n");
    return 1;
  }
  std::printf("listing: %.1f MB of printer bytes\n", static_cast<double>(listing.size()) / 1e6);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
