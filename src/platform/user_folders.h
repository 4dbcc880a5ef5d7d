// The folders of a user's own files by the XDG base directory rules, the system's folder of
// label-sheet templates, and the files of a folder by their ending.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace catprint::platform {

// $XDG_CONFIG_HOME/catprint, else ~/.config/catprint; empty without either variable.
std::string UserConfigFolder();
// $XDG_DATA_HOME/catprint, else ~/.local/share/catprint; empty without either variable.
std::string UserDataFolder();
// Where glabels-data keeps its label-sheet templates: /usr/share/libglabels-3.0/templates, or
// the folder CATPRINT_GLABELS_TEMPLATES names (another prefix's installation).
std::string LabelTemplatesFolder();
bool IsFolder(const std::string& path);
// The regular files of a folder whose names end in the ending, in name order; none when the
// folder cannot be read.
std::vector<std::string> FilesEndingIn(const std::string& folder, std::string_view ending);

}  // namespace catprint::platform
