// An interpreter whose pages are kept, and the byte strings the tests feed it.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "escp/interpreter.h"

namespace catprint::escp {

inline constexpr Paper kLetter{1020, 2376};  // 8.5 by 11 inches

// Bytes written as numbers, for parameters and NULs.
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

inline std::string Esc(std::initializer_list<int> bytes) {
  return "\033" + Bytes(bytes);
}

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class Printer {
 public:
  explicit Printer(CodePage code_page = CodePage::k437, Pins pins = Pins::k9)
      : escp_([this](Page&& page) { pages.push_back(std::move(page)); }, code_page, pins) {}
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  bool Job(std::string_view bytes, const Paper& paper = kLetter) {
    escp_.StartJob(paper);
    escp_.Feed(AsBytes(bytes));
    return escp_.EndJob();
  }
  Interpreter& escp() { return escp_; }

  std::vector<Page> pages;

 private:
  Interpreter escp_;
};

}  // namespace catprint::escp
