// Files and processes of the benchmarks that run the real programs: where this build's programs
// are, a directory of the run that holds the input streams, and a program run to its end with
// its errors discarded.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace catprint::bench {

// The build tree this benchmark was built in (it lies in bench/), where the programs it runs are.
inline std::filesystem::path BuildDirectory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Runs the program to its end; its exit status, -1 when it did not exit.
inline int RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  int exit = -1;
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&quiet);
  return exit;
}

// Runs the program once an iteration, and the number of pages it makes a second; a run that
// fails stops the benchmark with an error.
inline void TimeRuns(benchmark::State& state, const std::vector<std::string>& command,
                     std::int64_t pages) {
  for (auto _ : state) {
    if (RunProcess(command) != 0) {
      state.SkipWithError((command[0] + " failed").c_str());
      break;
    }
  }
  state.counters["pages_per_s"] = benchmark::Counter(
      static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
}

// A directory of the run under the system's temporary one, removed with all it holds.
class RunDirectory {
 public:
  explicit RunDirectory(std::string_view prefix)
      : path_(std::filesystem::temp_directory_path() /
              (std::string(prefix) + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~RunDirectory() { std::filesystem::remove_all(path_); }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  std::string Path(std::string_view name) const { return (path_ / name).string(); }
  // Writes the bytes, times over, as the file of that name; its path.
  std::string Put(std::string_view name, std::string_view bytes, int times = 1) const {
    const std::string path = Path(name);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < times && out != nullptr; ++i)
      std::fwrite(bytes.data(), 1, bytes.size(), out);
    if (out != nullptr) std::fclose(out);
    return path;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace catprint::bench
