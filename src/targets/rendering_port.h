// A printer that prints on paper of our own making: the bytes go through the ESC/P interpreter
// and each job's pages go to a PageOutput (a PDF file, numbered PNG files, a CUPS queue) when
// the job ends. The interpreter keeps its state from job to job, as a real printer does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "escp/interpreter.h"
#include "escp/page.h"
#include "platform/printer_port.h"
#include "render/render.h"

namespace catprint::targets {

// Where the pages of a job go.
class PageOutput {
 public:
  virtual ~PageOutput() = default;
  // False while the destination cannot take a job (the user sees "PRINTER NOT READY").
  virtual bool Ready() = 0;
  // Why the destination could not take the job, when Ready said no.
  virtual std::string NotReadyReason() const { return {}; }
  virtual void StartJob() = 0;
  virtual void AddPage(const escp::Page& page) = 0;
  // The job's pages are all there (none when it put nothing on paper). Returns 0, or the status
  // of the failure (a full disk, a job the destination refused).
  virtual std::uint8_t FinishJob() = 0;
};

// A destination that takes each job as one PDF document: the pages gather in the document and
// a job that put something on paper is delivered whole at its end.
class PdfJobOutput : public PageOutput {
 public:
  explicit PdfJobOutput(render::PaperSize paper) : paper_(paper) {}
  void StartJob() override;
  void AddPage(const escp::Page& page) override;
  std::uint8_t FinishJob() override;

 protected:
  // Hands over the PDF of a job with pages; returns 0 or the status of the failure.
  virtual std::uint8_t Deliver(const std::string& pdf) = 0;

 private:
  render::PaperSize paper_;
  std::optional<render::PdfDocument> document_;
};

// The paper of a form given in quarter inches. A form of no size (a width or length the form
// settings leave at 0 or below) is printed on the printer's own continuous paper: 8 1/2 × 11.
escp::Paper PaperOfForm(const platform::FormSize& form);

class RenderingPort : public platform::PrinterPort {
 public:
  explicit RenderingPort(std::unique_ptr<PageOutput> output);

  std::uint8_t ReadStatus() override;
  std::uint8_t PrintByte(std::uint8_t byte) override;
  std::uint8_t PrintBytes(const std::uint8_t* bytes, std::size_t count,
                          std::size_t& accepted) override;
  void BeginJob(const platform::FormSize& form) override;
  std::uint8_t EndJob() override;
  std::string NotReadyReason() const override { return output_->NotReadyReason(); }
  // The job ended last put a mark on paper or fed a page.
  bool LastJobPrinted() const { return last_job_printed_; }

 private:
  std::unique_ptr<PageOutput> output_;
  escp::Interpreter printer_;
  bool in_job_ = false;
  bool ready_ = false;  // the destination took this job; asked again only after a refusal
  bool last_job_printed_ = false;
};

}  // namespace catprint::targets
