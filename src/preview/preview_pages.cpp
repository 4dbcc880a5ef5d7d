#include "preview/preview_pages.h"

#include <cstdio>

namespace catprint::preview {
namespace {

class GridOutput : public targets::PageOutput {
 public:
  explicit GridOutput(PreviewPages& pages) : pages_(pages) {}
  bool Ready() override { return true; }
  void StartJob() override {}
  std::uint8_t AddPage(const escp::Page& page) override {
    pages_.grids.push_back(escp::BuildGrid(page));
    pages_.forms.push_back({page.width, page.length});
    return 0;
  }
  std::uint8_t FinishJob() override { return 0; }
  void AbandonJob() override {}

 private:
  PreviewPages& pages_;
};

// "8 1/2", "11", "3 3/4" for whole quarters; "8.37" otherwise.
std::string Inches(int units, int per_inch) {
  const int per_quarter = per_inch / 4;
  if (units % per_quarter != 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(units) / per_inch);
    return text;
  }
  const int quarters = units / per_quarter;
  static constexpr const char* kFractions[] = {"", " 1/4", " 1/2", " 3/4"};
  std::string text = quarters >= 4 || quarters == 0 ? std::to_string(quarters / 4) : "";
  if (quarters % 4 != 0) text = (text.empty() ? std::string() : text) + kFractions[quarters % 4];
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace

std::unique_ptr<targets::RenderingPort> MakePreviewPrinter(
    PreviewPages& pages, const targets::RenderSettings& settings) {
  return std::make_unique<targets::RenderingPort>(std::make_unique<GridOutput>(pages), settings);
}

std::string FormText(const escp::Paper& form) {
  return "form " + Inches(form.width, escp::kUnitsPerInchX) + " x " +
         Inches(form.length, escp::kUnitsPerInchY) + " in";
}

}  // namespace catprint::preview
