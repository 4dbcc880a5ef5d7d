// The value of a command-line option, which the programs take either after '=' ("--paper=a4")
// or as the next argument ("--paper a4").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace catprint {

// args[i] is the option name, or name=VALUE; false when the value is missing. A value taken
// from the next argument moves i onto it.
inline bool OptionValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                        std::string& value) {
  const std::string& arg = args[i];
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  if (i + 1 >= args.size()) return false;
  value = args[++i];
  return true;
}

}  // namespace catprint
