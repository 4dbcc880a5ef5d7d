// An archive's folder in the catalogue: its members as the cataloguing program lists ARC members,
// a flat list of DOS names with sizes and dates, whatever the format and its folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scan/byte_source.h"
#include "scan/volume_tree.h"

namespace catprint::scan {

// Whether the scan lists the members of a file of this name: one whose extension is ARC, or
// that of a format libarchive reads (ZIP, LZH, LHA, 7Z, RAR, CAB, TAR, TGZ, TAZ), in any case.
bool IsArchiveFile(std::string_view name);

// The members of the archive called name, in name order. ARC members keep the names their
// headers hold. Other members are named by the last part of their path as an 8.3 name, unique in
// the archive (those at the top first, then by path); a member inside folders of the archive
// has its path there as its comment (DOCS\README.TXT). A member without a name is given one
// (NONAME~1). problem: what kept the archive from being read whole, or that it is encrypted, and
// the names made up; empty when none of these.
std::vector<ListedEntry> ArchiveFolderEntries(std::string_view name, ByteSource& bytes,
                                              std::string& problem);

}  // namespace catprint::scan
