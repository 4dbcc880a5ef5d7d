#include "app/command_messages.h"

#include <cstdio>

namespace catprint {

void Say(std::string_view message) {
  message = message.substr(0, message.find_last_not_of(' ') + 1);
  std::fprintf(stderr, "catprint: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace catprint
