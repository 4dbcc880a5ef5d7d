// Stub until the defaults file lands.
#include "settings/defaults_file.h"

namespace catprint {
void ReadDefaults(std::string_view) {}
void WriteDefaults(std::string_view) {}
}  // namespace catprint
