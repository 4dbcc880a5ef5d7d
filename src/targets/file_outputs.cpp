#include "targets/file_outputs.h"

#include <vector>

#include "escp/dump.h"
#include "escp/grid.h"
#include "platform/byte_file.h"
#include "platform/printer_target.h"
#include "targets/replacement_file.h"

namespace catprint::targets {
namespace {

// Whether a file of the target can be made now; why not, when it cannot.
bool CanCreate(const std::string& path, std::string& reason) {
  std::string cause;
  if (platform::CanCreateFile(path, cause)) return true;
  reason = "cannot create " + path + ": " + cause;
  return false;
}

class PdfFileOutput : public PdfJobOutput {
 public:
  PdfFileOutput(std::string path, const render::SheetLayout& sheet)
      : PdfJobOutput(sheet), path_(std::move(path)) {}

  bool Ready() override { return CanCreate(path_, reason_); }
  std::string NotReadyReason() const override { return reason_; }

 private:
  std::uint8_t Open() override { return file_.Create(path_); }
  void Write(std::string_view bytes) override { file_.Write(bytes); }
  std::uint8_t Status() const override { return file_.Status(); }
  std::uint8_t Deliver() override { return file_.Commit(); }
  void Discard() override { file_.Abandon(); }

  std::string path_;
  ReplacementFile file_;
  std::string reason_;
};

// Each image is written under a hidden name beside its own (".out-1.png.part") as its page
// leaves the printer; the end of the job renames them all into place.
class PngFilesOutput : public PageOutput {
 public:
  PngFilesOutput(std::string path, const render::SheetLayout& sheet)
      : path_(std::move(path)), sheet_(sheet) {}

  bool Ready() override { return CanCreate(path_, reason_); }
  std::string NotReadyReason() const override { return reason_; }
  void StartJob() override {
    AbandonJob();
    status_ = 0;
  }
  std::uint8_t AddPage(const escp::Page& page) override {
    const std::string part = PartName(static_cast<int>(parts_.size()) + 1);
    status_ = StatusOfWrite(platform::ReplaceFile(part, ImageOf(page)));
    if (status_ == 0) parts_.push_back(part);
    return status_;
  }
  std::uint8_t FinishJob() override {
    if (parts_.empty()) return status_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      if (!platform::RenameFile(parts_[i], PngPageName(path_, static_cast<int>(i) + 1))) {
        AbandonJob();
        return platform::kStatusWriteFault;
      }
    }
    int n = static_cast<int>(parts_.size()) + 1;
    while (platform::RemoveRegularFile(PngPageName(path_, n))) ++n;
    parts_.clear();
    return 0;
  }
  void AbandonJob() override {
    for (const std::string& part : parts_) platform::RemoveRegularFile(part);
    parts_.clear();
  }

 private:
  // A page fed without a mark is the same image every time.
  const std::string& ImageOf(const escp::Page& page) {
    if (page.Marked()) {
      image_ = render::RenderPng(page, sheet_);
      return image_;
    }
    if (blank_.empty() || blank_width_ != page.width || blank_length_ != page.length) {
      blank_ = render::RenderPng(page, sheet_);
      blank_width_ = page.width;
      blank_length_ = page.length;
    }
    return blank_;
  }

  std::string PartName(int n) const {
    const std::string name = PngPageName(path_, n);
    const auto slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return name.substr(0, base) + "." + name.substr(base) + ".part";
  }

  std::string path_;
  std::string reason_;
  render::SheetLayout sheet_;
  std::vector<std::string> parts_;  // the images of the job so far
  std::uint8_t status_ = 0;
  std::string image_;
  std::string blank_;
  std::int32_t blank_width_ = 0;
  std::int32_t blank_length_ = 0;
};

// Pages as text, a page at a time (the dump or the grids).
class TextFileOutput : public PageOutput {
 public:
  using PageText = std::string (*)(const escp::Page& page, int number);
  TextFileOutput(std::string path, PageText text) : path_(std::move(path)), text_(text) {}

  bool Ready() override { return CanCreate(path_, reason_); }
  std::string NotReadyReason() const override { return reason_; }
  void StartJob() override {
    AbandonJob();
    pages_ = 0;
  }
  std::uint8_t AddPage(const escp::Page& page) override {
    if (pages_ == 0) {
      if (const std::uint8_t failure = file_.Create(path_); failure != 0) return failure;
    }
    file_.Write(text_(page, ++pages_));
    return file_.Status();
  }
  std::uint8_t FinishJob() override { return pages_ == 0 ? 0 : file_.Commit(); }
  void AbandonJob() override {
    file_.Abandon();
    pages_ = 0;
  }

 private:
  std::string path_;
  PageText text_;
  ReplacementFile file_;
  std::string reason_;
  int pages_ = 0;
};

}  // namespace

std::string PngPageName(const std::string& path, int n) {
  const std::size_t dot = path.size() - 4;  // the target ends in ".png" (any case)
  return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

std::unique_ptr<PageOutput> MakePdfFileOutput(std::string path, const render::SheetLayout& sheet) {
  return std::make_unique<PdfFileOutput>(std::move(path), sheet);
}
std::unique_ptr<PageOutput> MakePngFilesOutput(std::string path, const render::SheetLayout& sheet) {
  return std::make_unique<PngFilesOutput>(std::move(path), sheet);
}
std::unique_ptr<PageOutput> MakeDumpFileOutput(std::string path) {
  return std::make_unique<TextFileOutput>(std::move(path), escp::DumpPage);
}

std::unique_ptr<PageOutput> MakeGridFileOutput(std::string path) {
  return std::make_unique<TextFileOutput>(std::move(path), escp::GridPage);
}

}  // namespace catprint::targets
