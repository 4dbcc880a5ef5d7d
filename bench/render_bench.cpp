// Rendering the printed listing of a synthetic catalogue (every volume, page headers on), on one
// core: the ESC/P interpreter alone, the PDF and the PNG images of its pages, and the whole
// catprint-render process on the captured stream, to PDF and to PNG. Each beside an anchor timed
// in the same run: a plain copy of the same bytes in memory, and a plain copy of the capture
// file by a process (cp).
//
//   render_bench [--catalog=FILE] [benchmark options]
//
// Without --catalog it makes a 1,000,000-entry catalogue with this build's make_catalog. The
// listing is printed headless through the print dialog into memory before any timing starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_arguments.h"
#include "bench_files.h"
#include "bench_keyboard.h"
#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "escp/page.h"
#include "listing_format.h"
#include "page_rendering.h"
#include "platform/memory.h"
#include "platform/printer_port.h"
#include "platform/text_file.h"
#include "print/channel.h"
#include "render/render.h"
#include "screens/print_dialog.h"
#include "settings/program_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace catprint;

std::string catalog_path;
std::string listing;  // the printer bytes of the whole listing
fs::path build_dir;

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
    bench::PrintStream(listing, [&](escp::Page&& page) {
      benchmark::DoNotOptimize(page);
      ++pages;
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(listing.size()) * state.iterations());
  state.counters["pages"] = static_cast<double>(pages / state.iterations());
}
BENCHMARK(BM_Interpret)->Unit(benchmark::kMillisecond);

// The first pages of the listing, laid out.
std::vector<escp::Page> FirstPages(std::size_t wanted) {
  std::vector<escp::Page> pages;
  bench::PrintStream(listing, [&](escp::Page&& page) {
    if (pages.size() < wanted) pages.push_back(std::move(page));
  });
  return pages;
}

// The first pages of the listing, laid out once, drawn into a PDF each iteration.
void BM_RenderPdf(benchmark::State& state) {
  bench::TimePdf(state, FirstPages(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_RenderPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

// The first pages of the listing, laid out once, each drawn as a PNG at 144 dots an inch.
void BM_RenderPng(benchmark::State& state) {
  bench::TimePng(state, FirstPages(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_RenderPng)->Arg(200)->Unit(benchmark::kMillisecond);

// What a user runs: the whole listing from a capture file to a PDF, process and all.
void BM_CatprintRenderProcess(benchmark::State& state) {
  const bench::RunDirectory dir("catprint-render-bench");
  const std::string capture = dir.Put("LPT1.PRN", listing);
  const std::string tool = (build_dir / "catprint-render").string();
  const std::string pdf = dir.Path("listing.pdf");
  std::int64_t pages = 0;
  bench::PrintStream(listing, [&](escp::Page&&) { ++pages; });
  bench::TimeRuns(state, {tool, capture, pdf}, pages);
  state.counters["pdf_MB"] = static_cast<double>(fs::file_size(pdf)) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(listing.size()) * state.iterations());
}
BENCHMARK(BM_CatprintRenderProcess)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What a user runs for images: the first 200 pages of the listing (the stream up to its 200th
// form feed) to OUT-1.png … OUT-200.png, process, files and all.
void BM_CatprintRenderPngProcess(benchmark::State& state) {
  constexpr int kPages = 200;
  std::size_t end = 0;
  for (int page = 0; page < kPages && end != std::string::npos; ++page) {
    end = listing.find('\f', end == 0 ? 0 : end + 1);
  }
  const bench::RunDirectory dir("catprint-render-png-bench");
  const std::string capture = dir.Put(
      "LPT1.PRN", std::string_view(listing).substr(0, end == std::string::npos ? end : end + 1));
  const std::string tool = (build_dir / "catprint-render").string();
  bench::TimeRuns(state, {tool, capture, dir.Path("page.png")}, kPages);
}
BENCHMARK(BM_CatprintRenderPngProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The anchor of the process figure: cp of the same capture file.
void BM_CopyFileProcess(benchmark::State& state) {
  const bench::RunDirectory dir("catprint-cp-bench");
  const std::string capture = dir.Put("LPT1.PRN", listing);
  for (auto _ : state) bench::RunProcess({"/bin/cp", capture, dir.Path("copy.prn")});
  state.SetBytesProcessed(static_cast<std::int64_t>(listing.size()) * state.iterations());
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
  build_dir = bench::BuildDirectory();
  bench::Arguments args(argc, argv);
  catalog_path = args.Take("--catalog=").value_or("");
  const bool made = catalog_path.empty();
  if (made) catalog_path = MakeDefaultCatalog();
  PrintListingOnce();
  if (made && !catalog_path.empty()) fs::remove(catalog_path);
  if (listing.empty()) {
    std::fprintf(stderr, "render_bench: no listing was printed\n");
    return 1;
  }
  std::printf("listing: %.1f MB of printer bytes\n", static_cast<double>(listing.size()) / 1e6);
  return args.RunBenchmarks();
}
