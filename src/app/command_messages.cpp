#include "app/command_messages.h"

#include "platform/messages.h"

namespace catprint {

void Say(std::string_view message) {
  message = message.substr(0, message.find_last_not_of(' ') + 1);
  platform::WriteMessage("catprint", message);
}

}  // namespace catprint
