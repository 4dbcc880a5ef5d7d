#include "targets/file_outputs.h"

#include "platform/byte_file.h"
#include "platform/io_result.h"
#include "platform/printer_port.h"
#include "platform/printer_target.h"

namespace catprint::targets {
namespace {

// Whether a file of the target can be made now; why not, when it cannot.
bool CanCreate(const std::string& path, std::string& reason) {
  std::string cause;
  if (platform::CanCreateFile(path, cause)) return true;
  reason = "cannot create " + path + ": " + cause;
  return false;
}

std::uint8_t StatusOfWrite(int result) {
  if (result == 0) return 0;
  return result == platform::io::kWriteError ? platform::kStatusDiskFull
                                             : platform::kStatusWriteFault;
}

class PdfFileOutput : public PdfJobOutput {
 public:
  PdfFileOutput(std::string path, render::PaperSize paper)
      : PdfJobOutput(paper), path_(std::move(path)) {}

  bool Ready() override { return CanCreate(path_, reason_); }
  std::string NotReadyReason() const override { return reason_; }

 private:
  std::uint8_t Deliver(const std::string& pdf) override {
    return StatusOfWrite(platform::ReplaceFile(path_, pdf));
  }

  std::string path_;
  std::string reason_;
};

class PngFilesOutput : public PageOutput {
 public:
  PngFilesOutput(std::string path, render::PaperSize paper)
      : path_(std::move(path)), paper_(paper) {}

  bool Ready() override { return CanCreate(path_, reason_); }
  std::string NotReadyReason() const override { return reason_; }
  void StartJob() override {
    pages_ = 0;
    status_ = 0;
  }
  // Each page is written as it leaves the printer, so a long job never holds its images.
  void AddPage(const escp::Page& page) override {
    ++pages_;
    if (status_ != 0) return;
    status_ = StatusOfWrite(
        platform::ReplaceFile(PngPageName(path_, pages_), render::RenderPng(page, paper_)));
  }
  std::uint8_t FinishJob() override {
    if (pages_ > 0 && status_ == 0) {
      int n = pages_ + 1;
      while (platform::RemoveRegularFile(PngPageName(path_, n))) ++n;
    }
    return status_;
  }

 private:
  std::string path_;
  std::string reason_;
  render::PaperSize paper_;
  int pages_ = 0;
  std::uint8_t status_ = 0;
};

}  // namespace

std::string PngPageName(const std::string& path, int n) {
  const std::size_t dot = path.size() - 4;  // the target ends in ".png" (any case)
  return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

std::unique_ptr<PageOutput> MakePdfFileOutput(std::string path, render::PaperSize paper) {
  return std::make_unique<PdfFileOutput>(std::move(path), paper);
}
std::unique_ptr<PageOutput> MakePngFilesOutput(std::string path, render::PaperSize paper) {
  return std::make_unique<PngFilesOutput>(std::move(path), paper);
}

}  // namespace catprint::targets
