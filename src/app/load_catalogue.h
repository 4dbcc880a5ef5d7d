// Loading a catalogue without the screen, for the commands that run from the command line.
#pragma once

#include <optional>
#include <string>

#include "catalog/catalog.h"

namespace catprint {

// Loads the file into the catalogue as the Read dialog loads it, within the memory budget; the
// reason it failed (it cannot be opened, it is damaged, memory ran short), or nothing. The
// load's reports show nothing: its outcome is the message.
std::optional<std::string> LoadCatalogue(Catalog& catalog, std::string name);

}  // namespace catprint
