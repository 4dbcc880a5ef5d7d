// The print run's questions answered from a script, for the engine's tests: every question a
// run asks is recorded in order, and the answers come from what the test set beforehand.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/print_questions.h"

namespace catprint::testing {

class ScriptedQuestions : public PrintQuestions {
 public:
  // Keys typed while printing, one for each poll; none once they are used up.
  std::deque<int> keys;
  // The answers to "printer not ready", in order: true tries again; once they are used up the
  // run gives up.
  std::deque<bool> retries;
  // Every question, as "key", "not ready: REASON", "ready", "stopped: MESSAGE" or "failed: CODE".
  std::vector<std::string> asked;

  // The questions asked other than the key polls.
  std::vector<std::string> Told() const {
    std::vector<std::string> told;
    for (const std::string& question : asked) {
      if (question != "key") told.push_back(question);
    }
    return told;
  }

  std::optional<int> TypedKey() override {
    asked.push_back("key");
    if (keys.empty()) return std::nullopt;
    const int key = keys.front();
    keys.pop_front();
    return key;
  }

  bool RetryNotReady(std::string_view reason) override {
    asked.push_back("not ready: " + std::string(reason));
    if (retries.empty()) return false;
    const bool retry = retries.front();
    retries.pop_front();
    return retry;
  }

  void ReadinessTested() override { asked.push_back("ready"); }

  void RunStopped(std::string_view message) override {
    asked.push_back("stopped: " + std::string(message));
  }

  void PrinterFailed(int code) override { asked.push_back("failed: " + std::to_string(code)); }
};

}  // namespace catprint::testing
