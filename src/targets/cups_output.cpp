#include "targets/cups_output.h"

#include "platform/cups_client.h"
#include "platform/printer_target.h"

namespace catprint::targets {
namespace {

class CupsOutput : public PdfJobOutput {
 public:
  CupsOutput(std::string queue, render::PaperSize paper)
      : PdfJobOutput(paper), queue_(std::move(queue)) {}

  // A server that is not running or a queue it does not have is a printer not ready.
  bool Ready() override {
    return platform::CheckCupsDestination(queue_) == platform::CupsReadiness::kReady;
  }

 private:
  // A job CUPS refuses is a device fault.
  std::uint8_t Deliver(const std::string& pdf) override {
    const std::string refusal = platform::SubmitCupsDocument(queue_, "catprint", pdf);
    return refusal.empty() ? 0 : platform::kStatusWriteFault;
  }

  std::string queue_;
};

}  // namespace

std::unique_ptr<PageOutput> MakeCupsOutput(std::string queue, render::PaperSize paper) {
  return std::make_unique<CupsOutput>(std::move(queue), paper);
}

}  // namespace catprint::targets
