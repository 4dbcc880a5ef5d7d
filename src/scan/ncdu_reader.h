// ncdu's JSON export (ncdu -o, format 1.x) read as a stream: [1, MINOR, {header}, [{root},
// ITEM, ...]], a folder an array whose first element is its info object, any other item an
// object. Each item is handed on as it is read, so an export of any size costs only the depth of
// its folders; what the reader keeps is bounded (names, nesting), and anything else is refused
// with the place where it went wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scan/byte_source.h"

namespace catprint::scan {

// The most the reader takes: a name or comment of more bytes, or folders nested deeper, make
// the file refused.
inline constexpr std::size_t kNcduMaxText = 64 << 10;
inline constexpr int kNcduMaxDepth = 1024;

// One item as the export gives it; the keys it does not know (x-... of other programs, dev, ino,
// uid, mode and the like) are passed over.
struct NcduItem {
  std::string name;  // bytes as they stand in the export (UTF-8 where the file system was)
  std::optional<std::uint64_t> asize;
  std::optional<std::uint64_t> dsize;
  std::optional<std::int64_t> mtime;
  bool read_error = false;
  bool not_regular = false;  // "notreg": a device, a socket, a link
  bool excluded = false;     // "excluded", for whichever reason
  // catprint's own keys: the comment, the DOS attribute byte and a volume's free space.
  std::optional<std::string> comment;
  std::optional<std::uint8_t> attr;
  std::optional<std::uint64_t> free;
};

// What the header says of the program that wrote the export.
struct NcduHeader {
  std::string progname;  // "ncdu", "catprint", ...
  std::string progver;
  std::optional<std::int64_t> timestamp;  // when the export was made, Unix seconds
};

// What the reader finds, in the order of the file: the header, then the root folder. A false answer
// stops the reading, which then fails with the answerer's reason.
class NcduEvents {
 public:
  virtual ~NcduEvents() = default;
  virtual bool Header(const NcduHeader&) { return true; }
  virtual bool BeginFolder(const NcduItem& folder) = 0;
  virtual bool Item(const NcduItem& item) = 0;
  virtual bool EndFolder() = 0;
};

// Whether the first bytes of a file (up to kNcduHeadBytes of them) are those of an ncdu export of
// any version: '[' and a number, with blanks around them, or the magic of ncdu 2's binary export.
inline constexpr std::size_t kNcduHeadBytes = 4096;
bool LooksLikeNcduExport(std::string_view head);

// Reads the export; false, with the reason (its place in the file included), when it is not one
// of major version 1 or is damaged, or when an answer stopped it (the reason then stays empty
// for the answerer to give).
bool ReadNcduExport(ByteSource& bytes, NcduEvents& events, std::string& error);

}  // namespace catprint::scan
