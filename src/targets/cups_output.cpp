#include "targets/cups_output.h"

#include <optional>

#include "platform/cups_client.h"
#include "platform/printer_target.h"

namespace catprint::targets {
namespace {

class CupsOutput : public PageOutput {
 public:
  CupsOutput(std::string queue, render::PaperSize paper)
      : queue_(std::move(queue)), paper_(paper) {}

  // A server that is not running or a queue it does not have is a printer not ready.
  bool Ready() override {
    return platform::CheckCupsDestination(queue_) == platform::CupsReadiness::kReady;
  }
  void StartJob() override { document_.emplace(paper_); }
  void AddPage(const escp::Page& page) override {
    if (!document_) StartJob();
    document_->AddPage(page);
  }
  std::uint8_t FinishJob() override {
    if (!document_ || document_->PageCount() == 0) {
      document_.reset();
      return 0;
    }
    const std::string pdf = document_->Finish();
    document_.reset();
    const std::string refusal = platform::SubmitCupsDocument(queue_, "catprint", pdf);
    return refusal.empty() ? 0 : platform::kStatusWriteFault;
  }

 private:
  std::string queue_;
  render::PaperSize paper_;
  std::optional<render::PdfDocument> document_;
};

}  // namespace

std::unique_ptr<PageOutput> MakeCupsOutput(std::string queue, render::PaperSize paper) {
  return std::make_unique<CupsOutput>(std::move(queue), paper);
}

}  // namespace catprint::targets
