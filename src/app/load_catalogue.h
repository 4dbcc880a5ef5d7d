// Loading a catalogue without the screen, for the commands that run from the command line.
#pragma once

#include <optional>
#include <string>

#include "catalog/catalog.h"

namespace catprint {

// How a load ended. The load's reports show nothing: these are its messages.
struct CatalogueLoad {
  // Why nothing was loaded (it cannot be opened, it is damaged, memory ran short); none when the
  // catalogue is in memory.
  std::optional<std::string> failure = std::nullopt;
  // The file is cut short: the entries it holds whole are loaded, and this says so.
  std::optional<std::string> cut_short = std::nullopt;
};

// Loads the file into the catalogue as the Read dialog loads it, within the memory budget.
CatalogueLoad LoadCatalogue(Catalog& catalog, std::string name);

// Says on standard error why the load failed or that the catalogue is cut short: whether the
// whole catalogue was loaded. What a cut one holds whole is in memory all the same.
bool SayHowItLoaded(const CatalogueLoad& load);

}  // namespace catprint
