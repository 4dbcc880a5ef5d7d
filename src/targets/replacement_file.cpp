#include "targets/replacement_file.h"

#include "platform/io_result.h"
#include "platform/printer_target.h"

namespace catprint::targets {

std::uint8_t StatusOfWrite(int dos_result) {
  if (dos_result == 0) return 0;
  return dos_result == platform::io::kWriteError ? platform::kStatusDiskFull
                                                 : platform::kStatusWriteFault;
}

template <typename Step>
void ReplacementFile::Run(Step step) {
  const int pending = platform::TakeIoResult();
  step();
  const int result = platform::TakeIoResult();
  if (pending != 0) platform::SetIoResult(pending);
  if (status_ == 0) {
    status_ = StatusOfWrite(result);
    if (status_ != 0) reason_ = writer_.Reason();
  }
}

std::uint8_t ReplacementFile::Create(const std::string& path,
                                     platform::TextWriter::Leftovers leftovers) {
  status_ = 0;
  reason_.clear();
  Run([&] { writer_.Create(path, leftovers); });
  return status_;
}

void ReplacementFile::Write(std::string_view bytes) {
  if (status_ == 0) Run([&] { writer_.Write(bytes); });
}

std::uint8_t ReplacementFile::Commit() {
  if (status_ == 0) Run([&] { writer_.Commit(); });
  if (status_ != 0) writer_.Abandon();
  return status_;
}

void ReplacementFile::Abandon() {
  writer_.Abandon();
}

}  // namespace catprint::targets
