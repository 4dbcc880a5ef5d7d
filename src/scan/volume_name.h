// The name of a volume: its file system's label where Linux shows one, else a given text such as
// the folder's name, in the form the catalogue gives volumes.
#pragma once

#include <string>
#include <string_view>

namespace catprint::scan {

// text (UTF-8, a ':' at its end dropped) in upper case code page 437, blanks at either end
// dropped, characters a DOS label cannot hold as '_', cut to 11 characters, then ':'. Empty when
// nothing is left.
std::string VolumeNameOf(std::string_view text);

// The name of a volume numbered among others of the same source (the partitions of a disk):
// VolumeNameOf(text), cut so that "-" and number follow within 11 characters.
std::string NumberedVolumeName(std::string_view text, int number);

// The label of the file system mounted at dir (a canonical path): the link in by_label_dir (as
// udev makes /dev/disk/by-label) whose target is the device that mountinfo (the text of
// /proc/self/mountinfo) names as the mount's source. Empty when dir is not where a whole file
// system is mounted or its device has no label.
std::string FileSystemLabel(const std::string& dir, std::string_view mountinfo,
                            const std::string& by_label_dir);

}  // namespace catprint::scan
