#include "media_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "support/programs.h"

namespace catprint::scan {

std::string MissingTool(std::initializer_list<std::string_view> tools) {
  for (const std::string_view tool : tools) {
    const std::string name(tool);
    const bool found = name.starts_with('/') ? ::access(name.c_str(), X_OK) == 0
                                             : !testing::FindProgram(name).empty();
    if (!found) return name;
  }
  return {};
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

namespace {

// The command's output and whether it succeeded.
bool Run(const std::string& dir, const std::string& command, std::string& output) {
  const std::string line =
      "cd " + Quoted(dir) + " && PATH=\"$PATH:/usr/sbin:/sbin\" && (" + command + ") 2>&1";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return false;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, n);
  return ::pclose(pipe) == 0;
}

}  // namespace

std::string RunIn(const std::string& dir, const std::string& command) {
  std::string output;
  return Run(dir, command, output) ? std::string() : command + " failed:\n" + output;
}

std::string OutputOf(const std::string& dir, const std::string& command) {
  std::string output;
  Run(dir, command, output);
  return output;
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

bool SetFileTime(const std::string& path, std::time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string MtoolsShortName(const std::string& dir, const std::string& image,
                            const std::string& path) {
  const std::string shown =
      OutputOf(dir, "mshortname -i " + Quoted(image) + " " + Quoted("::/" + path));
  if (!shown.starts_with("::/")) return {};
  return shown.substr(3, shown.find('\n') - 3);
}

}  // namespace catprint::scan
