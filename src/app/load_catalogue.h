// Loading a catalogue without the screen, for the commands that run from the command line.
#pragma once

#include <optional>
#include <string>

namespace catprint {

// Loads the file as the Read dialog loads the catalogue, within the memory budget; the reason
// it failed (it cannot be opened, it is damaged, memory ran short), or nothing.
std::optional<std::string> LoadCatalogue(std::string name);

}  // namespace catprint
