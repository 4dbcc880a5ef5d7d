#include "targets/rendering_port.h"

#include <algorithm>
#include <span>

#include "platform/printer_target.h"
#include "platform/stop_signals.h"
#include "render/paper_size.h"

namespace catprint::targets {
namespace {

constexpr platform::FormSize kContinuousPaper{34, 44};  // 8 1/2 × 11 inches
// The bytes fed between two looks at the job's state, the page's size and a stop signal: a
// job that failed or is to stop ends within them, a few lines of print at most.
constexpr std::size_t kFeedBlock = 4 << 10;

}  // namespace

PdfJobOutput::~PdfJobOutput() = default;

void PdfJobOutput::StartJob() {
  document_.reset();
}

std::uint8_t PdfJobOutput::AddPage(const escp::Page& page) {
  if (!document_) {
    if (const std::uint8_t failure = Open(); failure != 0) return failure;
    document_.emplace(sheet_, [this](std::string_view bytes) {
      Write(bytes);
      return Status() == 0;
    });
  }
  document_->AddPage(page);
  return Status();
}

std::uint8_t PdfJobOutput::FinishJob() {
  if (!document_) return 0;  // nothing on paper: nothing to deliver, the last printout stays
  document_->Finish();
  document_.reset();
  if (Status() != 0) {
    const std::uint8_t failure = Status();
    Discard();
    return failure;
  }
  return Deliver();
}

void PdfJobOutput::AbandonJob() {
  if (!document_) return;
  document_.reset();
  Discard();
}

escp::Paper PaperOfForm(const platform::FormSize& form) {
  platform::FormSize size = form;
  if (size.width_quarters <= 0) size.width_quarters = kContinuousPaper.width_quarters;
  if (size.length_quarters <= 0) size.length_quarters = kContinuousPaper.length_quarters;
  return {size.width_quarters * escp::kUnitsPerInchX / 4,
          size.length_quarters * escp::kUnitsPerInchY / 4};
}

RenderingPort::RenderingPort(std::unique_ptr<PageOutput> output, const RenderSettings& settings)
    : output_(std::move(output)),
      sheet_(settings.sheet),
      max_pages_(settings.max_pages),
      printer_([this](escp::Page&& page) { TakePage(page); }, settings.code_page, settings.pins) {}

namespace {

render::SheetSize FormPoints(const platform::FormSize& form) {
  const escp::Paper paper = PaperOfForm(form);
  escp::Page blank;
  blank.width = paper.width;
  blank.length = paper.length;
  return render::FormOf(blank);
}

}  // namespace

std::string RenderingPort::FormRefusal(const platform::FormSize& form) const {
  std::string refusal;
  render::FormFitsLayout(sheet_, FormPoints(form), refusal);
  return refusal;
}

std::string RenderingPort::FormWarning(const platform::FormSize& form) const {
  if (sheet_.labels) return {};
  return render::OffsetWarning(sheet_, FormPoints(form));
}

void RenderingPort::FailJob(std::uint8_t status) {
  job_status_ = status;
  output_->AbandonJob();
}

void RenderingPort::TakePage(const escp::Page& page) {
  if (job_status_ != 0) return;  // the job has failed: its last pages go nowhere
  // A program that stops on a signal (stop_signals.h) draws no page more.
  if (platform::StopRequested()) return FailJob(platform::kStatusIoError);
  if (++job_pages_ > max_pages_) {
    last_job_too_long_ = true;
    return FailJob(platform::kStatusWriteFault);
  }
  if (const std::uint8_t failure = output_->AddPage(page); failure != 0) FailJob(failure);
}

std::string RenderingPort::FailureReason() const {
  if (last_job_page_too_full_) {
    return "a page holds more than a page may (" + std::to_string(kMostCharactersOnAPage) +
           " characters, " + std::to_string(kMostDotBytesOnAPage >> 20) + " MiB of dots)";
  }
  if (last_job_too_long_)
    return "the job prints more than " + std::to_string(max_pages_) + " pages";
  return output_->FailureReason();
}

std::uint8_t RenderingPort::ReadStatus() {
  // The readiness test runs before every write: the destination is asked once per job.
  if (!ready_) ready_ = output_->Ready();
  return ready_ ? platform::kStatusReady : platform::kStatusIoError;
}

void RenderingPort::BeginJob(const platform::FormSize& form) {
  if (in_job_) EndJob();
  job_pages_ = 0;
  job_status_ = 0;
  last_job_too_long_ = false;
  last_job_page_too_full_ = false;
  output_->StartJob();
  printer_.StartJob(PaperOfForm(form));
  in_job_ = true;
  ready_ = false;
  // A form the labels cannot take prints nothing (FormRefusal said why, before the job).
  if (!FormRefusal(form).empty()) job_status_ = platform::kStatusWriteFault;
}

std::uint8_t RenderingPort::PrintByte(std::uint8_t byte) {
  std::size_t accepted = 0;
  return PrintBytes(&byte, 1, accepted);
}

std::uint8_t RenderingPort::PrintBytes(const std::uint8_t* bytes, std::size_t count,
                                       std::size_t& accepted) {
  if (!in_job_) BeginJob(kContinuousPaper);
  accepted = 0;
  while (accepted < count && job_status_ == 0) {
    if (platform::StopRequested()) {
      FailJob(platform::kStatusIoError);
      break;
    }
    const std::size_t block = std::min(kFeedBlock, count - accepted);
    printer_.Feed(std::span(bytes + accepted, block));
    accepted += block;
    const escp::Page& page = printer_.PageInProgress();
    if (job_status_ == 0 &&
        (page.glyphs.size() > kMostCharactersOnAPage || page.dots.size() > kMostDotBytesOnAPage)) {
      last_job_page_too_full_ = true;
      FailJob(platform::kStatusWriteFault);
    }
  }
  if (job_status_ != 0) return job_status_;
  return count == 0 ? 0 : platform::kStatusReady;
}

void RenderingPort::AbandonJob() {
  if (!in_job_) return;
  if (job_status_ == 0) {
    job_status_ = platform::kStatusIoError;
    output_->AbandonJob();
  }
  EndJob();
}

std::uint8_t RenderingPort::EndJob() {
  if (!in_job_) return 0;
  in_job_ = false;
  ready_ = false;
  last_job_printed_ = printer_.EndJob();
  if (job_status_ != 0) return job_status_;
  return output_->FinishJob();
}

}  // namespace catprint::targets
