// A printer that prints on paper of our own making: the bytes go through the ESC/P interpreter
// and each page goes to a PageOutput (a PDF file, numbered PNG files, a text dump, a CUPS queue)
// as it leaves the printer, so a job of any length holds one page at a time. The interpreter
// keeps its state from job to job, as a real printer does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "escp/character_tables.h"
#include "escp/interpreter.h"
#include "escp/page.h"
#include "platform/printer_port.h"
#include "render/render.h"

namespace catprint::targets {

// A job with more pages is a fault: a stream that feeds paper without end (form feeds by the
// megabyte) stops there instead of filling the disk.
inline constexpr int kDefaultMaxPages = 100000;
// What one page may hold: far more than a sheet of paper takes (a full page of 132 columns
// and 66 lines is 8,712 characters; an 8 1/2 x 11 inch sheet at 720 x 720 dots an inch is 6 MiB
// of dots), yet a bound, so a stream that prints without feeding the paper (ESC 3 0 and a
// million lines) fails instead of filling the memory.
inline constexpr std::size_t kMostCharactersOnAPage = 250000;
inline constexpr std::size_t kMostDotBytesOnAPage = std::size_t{64} << 20;

// How a rendering printer makes its pages.
struct RenderSettings {
  RenderSettings(std::optional<render::SheetSize> paper = std::nullopt) : sheet(paper) {}
  render::SheetLayout sheet;
  escp::CodePage code_page = escp::CodePage::k437;
  escp::Pins pins = escp::Pins::k9;
  int max_pages = kDefaultMaxPages;
};

// Where the pages of a job go. A job's pages replace the last printout when the job ends well
// (none when it put nothing on paper); a job that fails leaves the last printout as it was.
class PageOutput {
 public:
  virtual ~PageOutput() = default;
  // False while the destination cannot take a job (the user sees "PRINTER NOT READY").
  virtual bool Ready() = 0;
  // Why the destination could not take the job, when Ready said no.
  virtual std::string NotReadyReason() const { return {}; }
  virtual void StartJob() = 0;
  // Draws and writes the page; 0, or the status of the failure (a full disk).
  virtual std::uint8_t AddPage(const escp::Page& page) = 0;
  // The job's pages are all there. Returns 0, or the status of the failure (a full disk, a job
  // the destination refused).
  virtual std::uint8_t FinishJob() = 0;
  // The job failed: what it wrote goes.
  virtual void AbandonJob() = 0;
  // Why a write failed ("No space left on device"), where the destination knows.
  virtual std::string FailureReason() const { return {}; }
};

// A destination that takes each job as one PDF document, written page by page from the job's
// first page on and delivered whole at its end.
class PdfJobOutput : public PageOutput {
 public:
  explicit PdfJobOutput(const render::SheetLayout& sheet) : sheet_(sheet) {}
  ~PdfJobOutput() override;
  void StartJob() override;
  std::uint8_t AddPage(const escp::Page& page) override;
  std::uint8_t FinishJob() override;
  void AbandonJob() override;

 protected:
  // Where the document's bytes go: Open at the job's first page (0 or the status of the
  // failure), Write as they come, Status the first failure of a write so far, Deliver at the
  // end of a job that went well (0 or the status), Discard when it failed.
  virtual std::uint8_t Open() = 0;
  virtual void Write(std::string_view bytes) = 0;
  virtual std::uint8_t Status() const = 0;
  virtual std::uint8_t Deliver() = 0;
  virtual void Discard() = 0;

 private:
  render::SheetLayout sheet_;
  std::optional<render::PdfDocument> document_;
};

// The paper of a form given in quarter inches. A form of no size (a width or length the form
// settings leave at 0 or below) is printed on the printer's own continuous paper: 8 1/2 × 11.
escp::Paper PaperOfForm(const platform::FormSize& form);

class RenderingPort : public platform::PrinterPort {
 public:
  RenderingPort(std::unique_ptr<PageOutput> output, const RenderSettings& settings = {});

  std::uint8_t ReadStatus() override;
  std::uint8_t PrintByte(std::uint8_t byte) override;
  // Takes the bytes until the job fails (the output could not take a page, or the job passed
  // the page limit); from then on every byte is refused with the status of the failure.
  std::uint8_t PrintBytes(const std::uint8_t* bytes, std::size_t count,
                          std::size_t& accepted) override;
  void BeginJob(const platform::FormSize& form) override;
  std::uint8_t EndJob() override;
  // Ends the job as one that failed: nothing of it is written.
  void AbandonJob();
  std::string NotReadyReason() const override { return output_->NotReadyReason(); }
  // A form larger than the labels of the sheet (without fit).
  std::string FormRefusal(const platform::FormSize& form) const override;
  // An offset that puts a form on a fixed paper past its edge (for sheets of labels the
  // program says so at start, whatever the form).
  std::string FormWarning(const platform::FormSize& form) const override;
  // The job ended last put a mark on paper or fed a page.
  bool LastJobPrinted() const { return last_job_printed_; }
  // The job ended last had more pages than the limit, and wrote nothing.
  bool LastJobTooLong() const { return last_job_too_long_; }
  // The job ended last put more on one page than a page may hold, and wrote nothing.
  bool LastJobPageTooFull() const { return last_job_page_too_full_; }
  // Why the job failed: a page past its bound, too many pages, or what the output says.
  std::string FailureReason() const override;

 private:
  void TakePage(const escp::Page& page);
  // Ends the job as failed with the status: what it wrote goes.
  void FailJob(std::uint8_t status);

  std::unique_ptr<PageOutput> output_;
  render::SheetLayout sheet_;
  int max_pages_;
  escp::Interpreter printer_;
  bool in_job_ = false;
  bool ready_ = false;  // the destination took this job; asked again only after a refusal
  bool last_job_printed_ = false;
  bool last_job_too_long_ = false;
  bool last_job_page_too_full_ = false;
  int job_pages_ = 0;
  std::uint8_t job_status_ = 0;  // of the job's failure
};

}  // namespace catprint::targets
