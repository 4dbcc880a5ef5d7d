#include "scan/problem.h"

#include <cstring>

namespace catprint::scan {

std::string SystemReason(std::string_view what, int err) {
  return std::string(what) + ": " + std::strerror(err);
}

}  // namespace catprint::scan
