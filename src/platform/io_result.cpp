#include "platform/io_result.h"

#include <cerrno>

namespace catprint::platform {

int DosCodeForErrno(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return io::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return io::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return io::kTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return io::kAccessDenied;
    case EROFS:
      return io::kWriteProtected;
    default:
      return writing ? io::kWriteError : io::kReadError;
  }
}

}  // namespace catprint::platform
