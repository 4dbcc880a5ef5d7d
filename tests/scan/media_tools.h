// The real tools that make test media (archivers, mkfs.fat and mtools, ISO writers), run as a
// user would run them; a test whose tool is missing skips with one line naming it.
#pragma once

#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>

namespace catprint::scan {

// The first of the tools that is not installed (looked for on PATH and in the system folders,
// where mkfs.fat lives, or at the path given), or empty when all are.
std::string MissingTool(std::initializer_list<std::string_view> tools);

// Skips the test, with one line, when a tool it needs is missing.
#define SKIP_WITHOUT(...)                                                                         \
  if (const std::string missing = ::catprint::scan::MissingTool({__VA_ARGS__}); !missing.empty()) \
  GTEST_SKIP() << missing << " is not installed"

// text in single quotes for the shell.
std::string Quoted(std::string_view text);

// Runs a shell command line in dir; its output when it fails, with the command, else empty.
std::string RunIn(const std::string& dir, const std::string& command);
// The same, for what the command writes: its output, standard error included.
std::string OutputOf(const std::string& dir, const std::string& command);

// The 8.3 name mtools' mshortname gives the file at path (from the root) of the FAT image in
// dir; empty when it gives none.
std::string MtoolsShortName(const std::string& dir, const std::string& image,
                            const std::string& path);

// The local time of a date and time, as file times are set.
std::time_t LocalTime(int year, int month, int day, int hour = 12, int minute = 34,
                      int second = 56);

// Sets the modification time of path (of a symbolic link itself, not its target).
bool SetFileTime(const std::string& path, std::time_t when);

// The DOS packed date and time of a local date and time.
constexpr unsigned DosDateOf(int year, int month, int day) {
  return static_cast<unsigned>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr unsigned DosTimeOf(int hour, int minute, int second) {
  return static_cast<unsigned>((hour << 11) | (minute << 5) | (second / 2));
}

}  // namespace catprint::scan
