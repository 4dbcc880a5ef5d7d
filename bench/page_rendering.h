// The printer's pages of a stream, and the renderers timed on pages laid out beforehand: each
// iteration draws every page into a PDF in memory, or each page as a PNG, and counts pages a
// second and the bytes a page.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "escp/interpreter.h"
#include "escp/page.h"
#include "render/render.h"

namespace catprint::bench {

inline constexpr escp::Paper kContinuousForm{1020, 2376};  // 8 1/2 × 11 inch continuous paper

// The stream printed as one job on the form, each page handed to take as it leaves the printer.
inline void PrintStream(std::string_view stream, escp::Interpreter::PageSink take) {
  escp::Interpreter printer(std::move(take));
  printer.StartJob(kContinuousForm);
  printer.Feed({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()});
  printer.EndJob();
}

inline void CountPages(benchmark::State& state, std::size_t pages, std::size_t bytes,
                       const char* size_name) {
  state.counters["pages_per_s"] = benchmark::Counter(
      static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters[size_name] = static_cast<double>(bytes) / 1e3 / static_cast<double>(pages);
}

inline void TimePdf(benchmark::State& state, const std::vector<escp::Page>& pages) {
  std::size_t pdf_bytes = 0;
  for (auto _ : state) {
    pdf_bytes = 0;
    render::PdfDocument document({}, [&](std::string_view bytes) {
      pdf_bytes += bytes.size();
      return true;
    });
    for (const escp::Page& page : pages) document.AddPage(page);
    document.Finish();
  }
  CountPages(state, pages.size(), pdf_bytes, "pdf_kB_per_page");
}

inline void TimePng(benchmark::State& state, const std::vector<escp::Page>& pages) {
  std::size_t png_bytes = 0;
  for (auto _ : state) {
    png_bytes = 0;
    for (const escp::Page& page : pages) png_bytes += render::RenderPng(page).size();
  }
  CountPages(state, pages.size(), png_bytes, "png_kB_per_page");
}

}  // namespace catprint::bench
