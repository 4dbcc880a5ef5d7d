// An export's sink that keeps every byte, for tests.
#pragma once

#include <string>
#include <string_view>

#include "export/output.h"

namespace catprint::testing {

struct StringSink : OutputSink {
  bool Write(std::string_view bytes) override {
    text += bytes;
    return true;
  }
  std::string text;
};

}  // namespace catprint::testing
