// The listing of one folder (a volume, a directory or an archive) as rows of entries laid out by
// the print-option table, with the listings of its subdirectories (and archives) nested in it.
// The same procedure prints catalogue listings, disk labels and disk inserts.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/catalog.h"
#include "catalog/entry_list.h"
#include "print/print_run.h"
#include "settings/settings.h"

namespace catprint {

// Nested listings deeper than this end the run with kTooDeepMessage. Paths of real names
// (255 characters at most, two or more per level below the volume) never get there; the bound
// keeps a corrupt catalogue from running the stack down.
inline constexpr int kMaxListingDepth = formats::kFolderPathLength / 2 + 2;
inline constexpr const char* kTooDeepMessage = "FOLDERS NESTED TOO DEEPLY - PRINTING STOPPED";
inline constexpr const char* kWidthMessage =
    "Too many Characters per line requested.  FormFeed turned off by TARVO ";
inline constexpr const char* kNoColumnsMessage = "NUMBER OF COLUMNS MUST BE AT LEAST 1";

// Prints p's listing and every listing nested in it. False when a write was refused (the run is
// then stopped and ends at once); true otherwise, also when the listing ended early because the
// run was stopped (the dialog then completes the volume).
bool PrintListing(PrintRun& run, const CatalogEntry* p);

// The width of one entry's share of a row, from the print-option table.
std::int16_t LineWidth(const SettingsRecord& settings);
// One entry's fields laid out at their start columns in a cell of width characters.
// comment_placed tells whether its comment went into the cell.
std::string EntryCell(const SettingsRecord& settings, const CatalogEntry& entry,
                      std::string_view path, int width, bool& comment_placed);

}  // namespace catprint
