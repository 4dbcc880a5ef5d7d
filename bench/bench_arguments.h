// The command line of a benchmark program: options of its own, --NAME=VALUE, and the rest, which
// are Google Benchmark's.
#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catprint::bench {

class Arguments {
 public:
  Arguments(int argc, char** argv) : args_(argv, argv + argc) {}

  // The value of the option that starts with prefix ("--pages="), taken out of the arguments:
  // the last one's where it is given more than once, none where it is not given.
  std::optional<std::string> Take(std::string_view prefix) {
    std::optional<std::string> value;
    std::vector<char*> rest;
    for (char* arg : args_) {
      const std::string_view text = arg;
      if (text.starts_with(prefix)) {
        value = std::string(text.substr(prefix.size()));
      } else {
        rest.push_back(arg);
      }
    }
    args_ = std::move(rest);
    return value;
  }

  // Runs the benchmarks the other arguments choose; the exit status of main.
  int RunBenchmarks() {
    int count = static_cast<int>(args_.size());
    benchmark::Initialize(&count, args_.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }

 private:
  std::vector<char*> args_;
};

}  // namespace catprint::bench
