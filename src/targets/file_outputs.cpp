#include "targets/file_outputs.h"

#include <optional>
#include <vector>

#include "escp/dump.h"
#include "escp/grid.h"
#include "platform/byte_file.h"
#include "platform/printer_target.h"
#include "platform/temporary_files.h"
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
  std::string FailureReason() const override { return file_.Reason(); }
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
    failure_.clear();
    RemoveLeftoverParts();
    if (sheet_.labels) on_sheets_.emplace(sheet_);
  }
  std::uint8_t AddPage(const escp::Page& page) override {
    if (!on_sheets_) return WritePart(ImageOf(page));
    // A sheet of labels is written when its last label is filled, or the job ends.
    const std::string closed = on_sheets_->AddPage(page);
    return closed.empty() ? 0 : WritePart(closed);
  }
  std::uint8_t FinishJob() override {
    if (on_sheets_) {
      const std::string last = on_sheets_->Finish();
      on_sheets_.reset();
      if (!last.empty() && WritePart(last) != 0) {
        AbandonJob();
        return status_;
      }
    }
    if (parts_.empty()) return status_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      const std::string page = PngPageName(path_, static_cast<int>(i) + 1);
      if (!platform::RenameFile(parts_[i], page)) {
        failure_ = page + " cannot take the place of the page before";
        AbandonJob();
        return platform::kStatusWriteFault;
      }
    }
    ForgetSeries();
    int n = static_cast<int>(parts_.size()) + 1;
    while (platform::RemoveRegularFile(PngPageName(path_, n))) ++n;
    parts_.clear();
    return 0;
  }
  void AbandonJob() override {
    for (const std::string& part : parts_) platform::RemoveRegularFile(part);
    ForgetSeries();
    parts_.clear();
    on_sheets_.reset();
  }
  std::string FailureReason() const override { return failure_; }
  ~PngFilesOutput() override { AbandonJob(); }

 private:
  // The next image of the job, under its hidden name.
  std::uint8_t WritePart(const std::string& image) {
    if (!series_) {
      // A signal that ends the program removes the pages written so far.
      const std::string first = PartName(1);
      const std::size_t number = first.rfind("-1") + 1;
      series_ = platform::RegisterTemporarySeries(first.substr(0, number).c_str(),
                                                  first.substr(number + 1).c_str());
    }
    const std::string part = PartName(static_cast<int>(parts_.size()) + 1);
    // Counted before it is written: a signal between its rename into place and a count after
    // it would leave it.
    platform::SetTemporarySeriesCount(static_cast<int>(parts_.size()) + 1);
    // The folder's leftovers were cleared at the start of the job, not for every page.
    status_ = file_.Create(part, platform::TextWriter::Leftovers::kKeep);
    file_.Write(image);
    if (status_ == 0) status_ = file_.Commit();
    if (status_ != 0) {
      failure_ = file_.Reason();
      return status_;
    }
    parts_.push_back(part);
    return 0;
  }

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

  void ForgetSeries() {
    if (series_) platform::ForgetTemporarySeries();
    series_ = false;
  }

  std::string PartName(int n) const {
    const std::string name = PngPageName(path_, n);
    const auto slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return name.substr(0, base) + "." + name.substr(base) + ".part";
  }

  // The hidden images of a run ended by SIGKILL (".out-3.png.part", and the writer's own
  // temporary file of one, ".out-3.png.part.x1Y2z3"), once a job.
  void RemoveLeftoverParts() const {
    const std::string first = PartName(1);
    const auto slash = first.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : first.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? first : first.substr(slash + 1);
    const std::string before = base.substr(0, base.rfind("-1") + 1);  // ".out-"
    const std::string after = base.substr(before.size() + 1);         // ".png.part"
    platform::RemoveLeftoverTemporaryFiles(folder, [&](std::string_view name) {
      if (!name.starts_with(before)) return false;
      name.remove_prefix(before.size());
      const std::size_t digits = name.find_first_not_of("0123456789");
      if (digits == 0 || digits == std::string_view::npos) return false;
      name.remove_prefix(digits);
      if (!name.starts_with(after)) return false;
      name.remove_prefix(after.size());
      return name.empty() || (name.size() == 7 && name[0] == '.');
    });
  }

  std::string path_;
  std::string reason_;
  render::SheetLayout sheet_;
  std::optional<render::PngSheets> on_sheets_;  // the job's sheets of labels
  std::vector<std::string> parts_;              // the images of the job so far
  ReplacementFile file_;                        // the image being written
  bool series_ = false;  // the hidden images are known to the signal handlers
  std::string failure_;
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
  std::string FailureReason() const override { return file_.Reason(); }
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
