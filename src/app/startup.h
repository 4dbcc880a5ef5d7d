// Start-up, the title screen and the whole run of the program from the title to the exit.
#pragma once

#include <optional>
#include <string>

#include "catalog/catalog.h"
#include "settings/settings.h"

namespace catprint {

// Sets up the screen, the settings and the empty catalogue; catalog_arg is the first
// command-line argument, if any.
void StartUp(const std::optional<std::string>& catalog_arg, Catalog& catalog);
// What start-up sets without the screen: the flags and settings (PRNDEF.DEF over the built-in
// ones, then the form arithmetic), the catalogue name (whole: printing from a script is not
// bound by the Read dialog's field), the empty catalogue.
void LoadStartUpState(const std::optional<std::string>& catalog_arg, SettingsRecord& settings,
                      Catalog& catalog, CatalogReports& reports);
void TitleScreen();
// Start-up, the Read dialog, the main menu until the exit is confirmed, and the leaving, over
// catalog, the catalogue of the run. Returns the exit code.
int RunProgram(const std::optional<std::string>& catalog_arg, Catalog& catalog);
// The same over a catalogue of its own.
int RunProgram(const std::optional<std::string>& catalog_arg);

}  // namespace catprint
