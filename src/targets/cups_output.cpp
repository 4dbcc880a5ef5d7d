#include "targets/cups_output.h"

#include "platform/cups_client.h"
#include "platform/printer_target.h"

namespace catprint::targets {
namespace {

// The document gathers in memory and goes to the server whole at the end of the job.
class CupsOutput : public PdfJobOutput {
 public:
  CupsOutput(std::string queue, const render::SheetLayout& sheet)
      : PdfJobOutput(sheet), queue_(std::move(queue)) {}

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
  std::uint8_t Open() override {
    pdf_.clear();
    return 0;
  }
  void Write(std::string_view bytes) override { pdf_.append(bytes); }
  std::uint8_t Status() const override { return 0; }
  // A job CUPS refuses is a device fault.
  std::uint8_t Deliver() override {
    const std::string refusal = platform::SubmitCupsDocument(queue_, "catprint", pdf_);
    pdf_.clear();
    return refusal.empty() ? 0 : platform::kStatusWriteFault;
  }
  void Discard() override { pdf_.clear(); }

  std::string queue_;
  std::string pdf_;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PageOutput> MakeCupsOutput(std::string queue, const render::SheetLayout& sheet) {
  return std::make_unique<CupsOutput>(std::move(queue), sheet);
}

}  // namespace catprint::targets
