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
    switch (platform::CheckCupsDestination(queue_)) {
      case platform::CupsReadiness::kReady:
        return true;
      case platform::CupsReadiness::kNoServer:
        reason_ = "cannot reach the CUPS server";
        break;
      case platform::CupsReadiness::kNoSuchQueue:
        reason_ =
            queue_.empty() ? "CUPS has no default destination" : "CUPS has no queue " + queue_;
        break;
    }
    return false;
  }
  std::string NotReadyReason() const override { return reason_; }

 private:
  // A job CUPS refuses is a device fault.
  std::uint8_t Deliver(const std::string& pdf) override {
    const std::string refusal = platform::SubmitCupsDocument(queue_, "catprint", pdf);
    return refusal.empty() ? 0 : platform::kStatusWriteFault;
  }

  std::string queue_;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PageOutput> MakeCupsOutput(std::string queue, render::PaperSize paper) {
  return std::make_unique<CupsOutput>(std::move(queue), paper);
}

}  // namespace catprint::targets
