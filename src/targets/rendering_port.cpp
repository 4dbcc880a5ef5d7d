#include "targets/rendering_port.h"

#include <span>

namespace catprint::targets {
namespace {

constexpr platform::FormSize kContinuousPaper{34, 44};  // 8 1/2 × 11 inches

}  // namespace

void PdfJobOutput::StartJob() {
  document_.emplace(paper_);
}

void PdfJobOutput::AddPage(const escp::Page& page) {
  if (!document_) StartJob();
  document_->AddPage(page);
}

std::uint8_t PdfJobOutput::FinishJob() {
  if (!document_ || document_->PageCount() == 0) {
    document_.reset();
    return 0;  // nothing on paper: nothing to deliver, the last printout stays
  }
  const std::string pdf = document_->Finish();
  document_.reset();
  return Deliver(pdf);
}

escp::Paper PaperOfForm(const platform::FormSize& form) {
  platform::FormSize size = form;
  if (size.width_quarters <= 0) size.width_quarters = kContinuousPaper.width_quarters;
  if (size.length_quarters <= 0) size.length_quarters = kContinuousPaper.length_quarters;
  return {size.width_quarters * escp::kUnitsPerInchX / 4,
          size.length_quarters * escp::kUnitsPerInchY / 4};
}

RenderingPort::RenderingPort(std::unique_ptr<PageOutput> output)
    : output_(std::move(output)), printer_([this](escp::Page&& page) { output_->AddPage(page); }) {}

std::uint8_t RenderingPort::ReadStatus() {
  // The readiness test runs before every write: the destination is asked once per job.
  if (!ready_) ready_ = output_->Ready();
  return ready_ ? platform::kStatusReady : platform::kStatusIoError;
}

void RenderingPort::BeginJob(const platform::FormSize& form) {
  if (in_job_) EndJob();
  printer_.StartJob(PaperOfForm(form));
  output_->StartJob();
  in_job_ = true;
  ready_ = false;
}

std::uint8_t RenderingPort::PrintByte(std::uint8_t byte) {
  std::size_t accepted = 0;
  return PrintBytes(&byte, 1, accepted);
}

std::uint8_t RenderingPort::PrintBytes(const std::uint8_t* bytes, std::size_t count,
                                       std::size_t& accepted) {
  if (!in_job_) BeginJob(kContinuousPaper);
  printer_.Feed(std::span(bytes, count));
  accepted = count;
  return count == 0 ? 0 : platform::kStatusReady;
}

std::uint8_t RenderingPort::EndJob() {
  if (!in_job_) return 0;
  in_job_ = false;
  ready_ = false;
  last_job_printed_ = printer_.EndJob();
  return output_->FinishJob();
}

}  // namespace catprint::targets
