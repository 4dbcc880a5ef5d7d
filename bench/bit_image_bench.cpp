// Rendering pages of pictures: full pages of bit images as a program sends a picture to a 9-pin
// printer (ESC L, 960 columns of double density a band, 99 bands of 8/72 inch a page), on one
// core. The ESC/P interpreter alone, the PDF and the PNG of the pages in memory, and the whole
// catprint-render process on the stream; and, through the real program, a page flood (100 MB of
// form feeds) that stops at the page limit. Each beside an anchor timed in the same run: a plain
// copy of the same bytes in memory, and a plain copy of the stream file by a process (cp).
//
//   bit_image_bench [--pages=N] [benchmark options]
//
// Two pictures: a dithered gradient (half the dots inked, in patterns a PDF compresses) and
// noise (every dot a coin toss: the largest PDF a page of dots makes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_arguments.h"
#include "bench_files.h"
#include "escp/page.h"
#include "page_rendering.h"
#include "render/render.h"

namespace {

namespace fs = std::filesystem;
using namespace catprint;

constexpr int kColumns = 960;  // 8 inches at 120 dots an inch
constexpr int kBands = 99;     // 11 inches of 8/72-inch bands

int pages_wanted = 50;
std::string gradient;  // the printer bytes of the pages of each picture
std::string noise;
fs::path build_dir;

// The dots of each picture: an ordered dither of a smooth picture, or a coin toss.
bool GradientDot(int x, int y) {
  constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const double level = 0.5 + 0.5 * std::sin(x / 40.0) * std::cos(y / 30.0);
  return level * 16 > kBayer[y % 4][x % 4] + 0.5;
}

std::uint32_t noise_state = 2463534242u;
bool NoiseDot(int, int) {
  noise_state ^= noise_state << 13;
  noise_state ^= noise_state >> 17;
  noise_state ^= noise_state << 5;
  return (noise_state & 1) != 0;
}

std::string PicturePages(bool (*dot)(int, int), int pages) {
  std::string stream =
      "\x1b@\x1b"
      "3\x18";  // bands 24/216 inch apart: eight dots of 1/72 inch
  for (int page = 0; page < pages; ++page) {
    for (int band = 0; band < kBands; ++band) {
      stream += "\x1bL";
      stream += static_cast<char>(kColumns % 256);
      stream += static_cast<char>(kColumns / 256);
      for (int x = 0; x < kColumns; ++x) {
        int column = 0;
        for (int pin = 0; pin < 8; ++pin) {
          if (dot(x, band * 8 + pin)) column |= 0x80 >> pin;
        }
        stream += static_cast<char>(column);
      }
      stream += "\r\n";
    }
    stream += "\f";
  }
  return stream;
}

std::vector<escp::Page> PagesOf(const std::string& stream) {
  std::vector<escp::Page> pages;
  bench::PrintStream(stream, [&](escp::Page&& page) { pages.push_back(std::move(page)); });
  return pages;
}

const std::string& Picture(const benchmark::State& state) {
  return state.range(0) == 0 ? gradient : noise;
}

void BM_CopyBytes(benchmark::State& state) {
  const std::string& stream = Picture(state);
  std::string copy(stream.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), stream.data(), stream.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(stream.size()) * state.iterations());
}
BENCHMARK(BM_CopyBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InterpretPictures(benchmark::State& state) {
  const std::string& stream = Picture(state);
  for (auto _ : state) {
    bench::PrintStream(stream, [](escp::Page&& page) { benchmark::DoNotOptimize(page); });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(stream.size()) * state.iterations());
}
BENCHMARK(BM_InterpretPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PicturesToPdf(benchmark::State& state) {
  bench::TimePdf(state, PagesOf(Picture(state)));
}
BENCHMARK(BM_PicturesToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PicturesToPng(benchmark::State& state) {
  bench::TimePng(state, PagesOf(Picture(state)));
}
BENCHMARK(BM_PicturesToPng)->Arg(0)->Unit(benchmark::kMillisecond);

// What a user runs: the pictures from a stream file to a PDF, process and all.
void BM_CatprintRenderPictures(benchmark::State& state) {
  const std::string& stream = Picture(state);
  const bench::RunDirectory dir("catprint-bit-image-bench");
  const std::string in = dir.Put("PICTURE.PRN", stream);
  const std::string tool = (build_dir / "catprint-render").string();
  bench::TimeRuns(state, {tool, in, dir.Path("picture.pdf")}, pages_wanted);
  state.SetBytesProcessed(static_cast<std::int64_t>(stream.size()) * state.iterations());
}
BENCHMARK(BM_CatprintRenderPictures)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 MB of form feeds: the run stops at the 100,001st page, exit 1, no file written. Its peak
// resident memory comes from GNU time (a process started from this one would count this one's
// peak as well): 0 where /usr/bin/time is missing.
void BM_CatprintRenderPageFlood(benchmark::State& state) {
  const bench::RunDirectory dir("catprint-flood-bench");
  const std::string in = dir.Put("FLOOD.PRN", std::string(1'000'000, '\f'), 100);
  const std::string tool = (build_dir / "catprint-render").string();
  const std::string out = dir.Path(state.range(0) == 0 ? "flood.pdf" : "flood.txt");
  const std::string peak_file = dir.Path("peak");
  const bool timed = fs::exists("/usr/bin/time");
  for (auto _ : state) {
    std::vector<std::string> command = {tool, in, out};
    if (timed) command.insert(command.begin(), {"/usr/bin/time", "-f", "%M", "-o", peak_file});
    if (bench::RunProcess(command) != 1 || fs::exists(out)) {
      state.SkipWithError("the flood did not stop at the page limit");
      break;
    }
  }
  // GNU time writes "Command exited with non-zero status 1" first, then the figure.
  long peak_kb = 0;
  if (std::FILE* in = timed ? std::fopen(peak_file.c_str(), "r") : nullptr) {
    char line[256];
    while (std::fgets(line, sizeof line, in) != nullptr) std::sscanf(line, "%ld", &peak_kb);
    std::fclose(in);
  }
  state.counters["peak_MB"] = static_cast<double>(peak_kb) * 1024 / 1e6;
  state.SetBytesProcessed(std::int64_t{100'000'000} * state.iterations());
}
BENCHMARK(BM_CatprintRenderPageFlood)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The anchor of the process figures: cp of the picture stream and of the flood.
void BM_CopyFileProcess(benchmark::State& state) {
  const bool flood = state.range(0) == 1;
  const bench::RunDirectory dir("catprint-cp-bench");
  const std::string in =
      dir.Put("IN.PRN", flood ? std::string(1'000'000, '\f') : gradient, flood ? 100 : 1);
  for (auto _ : state) bench::RunProcess({"/bin/cp", in, dir.Path("copy.prn")});
  state.SetBytesProcessed(static_cast<std::int64_t>(fs::file_size(in)) * state.iterations());
}
BENCHMARK(BM_CopyFileProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  build_dir = bench::BuildDirectory();
  bench::Arguments args(argc, argv);
  if (const auto pages = args.Take("--pages=")) {
    pages_wanted = std::max(1, std::atoi(pages->c_str()));
  }
  gradient = PicturePages(GradientDot, pages_wanted);
  noise = PicturePages(NoiseDot, pages_wanted);
  std::printf("%d pages of pictures: %.1f MB of printer bytes each\n", pages_wanted,
              static_cast<double>(gradient.size()) / 1e6);
  return args.RunBenchmarks();
}
