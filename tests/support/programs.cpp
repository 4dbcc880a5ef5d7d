#include "support/programs.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace catprint::testing {

std::string FindProgram(const std::string& name) {
  const char* env = std::getenv("PATH");
  const std::string path = std::string(env != nullptr ? env : "") + ":/usr/sbin:/sbin";
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string candidate = path.substr(start, end - start) + "/" + name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

std::string MissingProgram(std::initializer_list<const char*> programs, const char* package) {
  for (const char* program : programs) {
    if (FindProgram(program).empty()) {
      return std::string(program) + " is not installed (Debian package " + package + ")";
    }
  }
  return {};
}

}  // namespace catprint::testing
