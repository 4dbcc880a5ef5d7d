// A directory of the fuzzing process's own, on a memory file system where there is one: the
// program reads its catalogues and defaults files by name, so each input goes through a file.
// The working directory stays where it is, as libFuzzer reads and writes its files there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace catprint::fuzz {

// The absolute path of name in the directory. The directory is made on first use, under
// $CATPRINT_FUZZ_DIR (which tools/fuzz.sh sets and removes), else /dev/shm or $TMPDIR, and is
// removed when the process exits normally.
std::string FuzzPath(std::string_view name);

// Writes bytes as the whole content of a file.
void PutFile(const std::string& path, std::string_view bytes);
inline void PutFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  PutFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
}

// The whole content of a file; empty when it cannot be read.
std::string FileBytes(const std::string& path);

}  // namespace catprint::fuzz
