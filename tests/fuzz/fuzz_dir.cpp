#include "fuzz_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace catprint::fuzz {
namespace {

namespace fs = std::filesystem;

fs::path BaseDir() {
  if (const char* dir = std::getenv("CATPRINT_FUZZ_DIR"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  std::error_code error;
  if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
  return fs::temp_directory_path();
}

fs::path& Dir() {
  static fs::path dir;
  return dir;
}

void RemoveDir() {
  std::error_code error;
  fs::remove_all(Dir(), error);
}

}  // namespace

std::string FuzzPath(std::string_view name) {
  [[maybe_unused]] static const bool made = [] {
    Dir() = fs::absolute(BaseDir() / ("catprint-fuzz-" + std::to_string(getpid())));
    fs::create_directories(Dir());
    std::atexit(RemoveDir);
    return true;
  }();
  return (Dir() / name).string();
}

void PutFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace catprint::fuzz
