// The renderers timed on pages laid out beforehand: each iteration draws every page into a PDF
// in memory, or each page as a PNG, and counts pages a second and the bytes a page.
#pragma once

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "escp/page.h"
#include "render/render.h"

namespace catprint::bench {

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
