// The pending I/O result: file and device operations leave a DOS result code here instead of
// failing; the caller takes it (which resets it to 0) and reports or ignores it.
#pragma once

namespace catprint::platform {

namespace io {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kReadError = 100;
inline constexpr int kWriteError = 101;
inline constexpr int kInvalidNumber = 106;
inline constexpr int kWriteProtected = 150;
}  // namespace io

// The result itself; inline, as the catalogue reader looks at it for every line.
namespace io_state {
inline int pending = 0;
}

// Records a failure; the first one stands until it is taken.
inline void SetIoResult(int code) {
  if (io_state::pending == 0) io_state::pending = code;
}
inline int PeekIoResult() {
  return io_state::pending;
}
inline int TakeIoResult() {
  const int code = io_state::pending;
  io_state::pending = 0;
  return code;
}

// The DOS code for an errno of a failed open or read (reading) or create or write (writing).
int DosCodeForErrno(int err, bool writing);

}  // namespace catprint::platform
