/*
 * Works out folder paths from environment variables and lists files, asking the environment and
 * the file system anew on each call. The paths are only put together here, neither created nor
 * checked.
 */
#include "platform/user_folders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace catprint::platform {
namespace {

// The XDG variable's folder when it is set to an absolute path (the rules ignore a relative
// one), else the one under the home folder.
std::string XdgFolder(const char* variable, const char* under_home) {
  const char* set = std::getenv(variable);
  if (set != nullptr && set[0] == '/') return std::string(set) + "/catprint";
  const char* home = std::getenv("HOME");
  // Without this, an empty HOME would give /.config/catprint, a path at the root.
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + under_home + "/catprint";
}

}  // namespace

std::string UserConfigFolder() {
  return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string UserDataFolder() {
  return XdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string LabelTemplatesFolder() {
  const char* set = std::getenv("CATPRINT_GLABELS_TEMPLATES");
  // An empty variable counts as unset; a relative path is taken as it is.
  return set != nullptr && set[0] != '\0' ? set : "/usr/share/libglabels-3.0/templates";
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> FilesEndingIn(const std::string& folder, std::string_view ending) {
  std::vector<std::string> files;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // A name that is nothing but the ending is skipped, as are hidden files.
    if (name.size() <= ending.size() || !name.ends_with(ending) || name.starts_with('.')) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is listed and a broken one is not.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) files.push_back(path);
  }
  ::closedir(dir);
  // readdir promises no order; the shared folder prefix leaves the names to decide, byte by byte.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace catprint::platform
