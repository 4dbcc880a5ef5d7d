// The scripted keyboard of the benchmarks: installed the first time it is asked for, so a
// benchmark that types nothing still never waits on a real terminal.
#pragma once

#include "platform/headless_console.h"
#include "platform/platform.h"

namespace catprint::bench {

inline platform::HeadlessConsole& Keyboard() {
  static platform::HeadlessConsole console;
  static const bool installed = (platform::InstallConsole(console), true);
  (void)installed;
  return console;
}

}  // namespace catprint::bench
