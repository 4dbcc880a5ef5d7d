// The folder and the last name of a path, as the writers beside a file need them.
#pragma once

#include <string>

namespace catprint::platform {

// "." for a bare name, "/" for a name in the root.
inline std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

inline std::string BaseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace catprint::platform
