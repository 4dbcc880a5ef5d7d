#include "platform/install_paths.h"

#include <unistd.h>

#include <climits>

#include "platform/user_folders.h"

namespace catprint::platform {
namespace {

constexpr const char* kInstalledForms = "/share/catprint/forms";

// The folder above the one the running program is in: /usr for /usr/bin/catprint.
std::string ProgramPrefix() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "/usr";
  std::string program(path, static_cast<std::size_t>(length));
  program.erase(program.rfind('/'));
  const auto slash = program.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : program.substr(0, slash);
}

}  // namespace

std::string FormsFolder() {
  const std::string installed = ProgramPrefix() + kInstalledForms;
  if (IsFolder(installed)) return installed;
  if (IsFolder(CATPRINT_SOURCE_FORMS_DIR)) return CATPRINT_SOURCE_FORMS_DIR;
  return installed;
}

}  // namespace catprint::platform
