#include "preview/preview_pages.h"

#include <algorithm>
#include <cstdio>

#include "platform/state_reset.h"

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

// The preview's printer: a rendering printer into the grids that keeps each job's bytes.
class RecordingPort : public targets::RenderingPort {
 public:
  RecordingPort(PreviewPages& pages, const targets::RenderSettings& settings)
      : RenderingPort(std::make_unique<GridOutput>(pages), settings), pages_(pages) {
    pages_.rendering = settings;
  }
  void BeginJob(const platform::FormSize& form) override {
    pages_.jobs.push_back({form, {}});
    RenderingPort::BeginJob(form);
  }
  std::uint8_t PrintBytes(const std::uint8_t* bytes, std::size_t count,
                          std::size_t& accepted) override {
    // A byte outside a job starts one (on the printer's own paper), through BeginJob.
    const std::uint8_t status = RenderingPort::PrintBytes(bytes, count, accepted);
    pages_.jobs.back().bytes.append(reinterpret_cast<const char*>(bytes), accepted);
    return status;
  }

 private:
  PreviewPages& pages_;
};

// Keeps the one page wanted of those the printer makes.
class PageCatcher : public targets::PageOutput {
 public:
  explicit PageCatcher(std::size_t wanted) : wanted_(wanted) {}
  bool Ready() override { return true; }
  void StartJob() override {}
  std::uint8_t AddPage(const escp::Page& page) override {
    if (pages_++ == wanted_) caught = page;
    return 0;
  }
  std::uint8_t FinishJob() override { return 0; }
  void AbandonJob() override {}
  std::optional<escp::Page> caught;

 private:
  std::size_t wanted_;
  std::size_t pages_ = 0;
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

targets::RenderSettings program_rendering;
const bool registered =
    platform::RegisterStateReset([] { program_rendering = targets::RenderSettings(); });

std::string Counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

void UseProgramRendering(const targets::RenderSettings& settings) {
  program_rendering = settings;
}

const targets::RenderSettings& ProgramRendering() {
  return program_rendering;
}

std::string SheetsText(const sheets::LabelSheet& sheet, int first_label, std::size_t forms) {
  const std::size_t per_sheet = static_cast<std::size_t>(std::max(1, sheet.LabelsPerSheet()));
  const std::size_t used = static_cast<std::size_t>(std::max(first_label, 1) - 1) + forms;
  const std::size_t sheet_count = std::max<std::size_t>(1, (used + per_sheet - 1) / per_sheet);
  // "US Letter" is the Letter sheet of the US; "Other" names no paper.
  std::string paper = sheet.paper_name;
  if (paper.starts_with("US ")) paper.erase(0, 3);
  if (paper == "Other") paper.clear();
  return Counted(forms, "label") + " on " + std::to_string(sheet_count) + " " +
         (paper.empty() ? "" : paper + " ") + (sheet_count == 1 ? "sheet" : "sheets") + ", " +
         sheet.Name();
}

std::unique_ptr<targets::RenderingPort> MakePreviewPrinter(
    PreviewPages& pages, const targets::RenderSettings& settings) {
  return std::make_unique<RecordingPort>(pages, settings);
}

std::optional<escp::Page> PageAgain(const PreviewPages& pages, std::size_t index) {
  auto catcher = std::make_unique<PageCatcher>(index);
  PageCatcher& caught = *catcher;
  targets::RenderingPort printer(std::move(catcher), pages.rendering);
  // Fed a block at a time, to stop soon after the page.
  constexpr std::size_t kBlock = 64 * 1024;
  for (const PrintedJob& job : pages.jobs) {
    printer.BeginJob(job.form);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(job.bytes.data());
    for (std::size_t at = 0; at < job.bytes.size() && !caught.caught; at += kBlock) {
      std::size_t accepted = 0;
      printer.PrintBytes(bytes + at, std::min(kBlock, job.bytes.size() - at), accepted);
    }
    if (caught.caught) return caught.caught;
  }
  printer.EndJob();
  return caught.caught;
}

std::string FormText(const escp::Paper& form) {
  return "form " + Inches(form.width, escp::kUnitsPerInchX) + " x " +
         Inches(form.length, escp::kUnitsPerInchY) + " in";
}

}  // namespace catprint::preview
