// DESCRIPT.ION, the DOS way of giving files a comment: a file of that name in a folder holds one
// line per described file, its name (in any case, in double quotes when it holds blanks), blanks
// and the description.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/utf8.h"
#include "scan/byte_source.h"

namespace catprint::scan {

inline constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";

// Whether a file of this name, in any case, holds its folder's descriptions.
bool IsDescriptionFile(std::string_view name);

// The key a name is described by: the name with its ASCII letters in upper case, as DOS
// compares names.
std::string DescriptionKey(std::string_view name);

// Descriptions by key, each in code page 437 and cut to the comment's 80 characters.
using Descriptions = std::unordered_map<std::string, std::string>;

// Reads a DESCRIPT.ION block by block, so that however large the file is, what is held stays
// small: of the line being read, its name as far as a name asked for can reach and the bytes of
// its description that can make a comment; of the file, the descriptions of the names asked for
// (the first line for a name counts, as DOS reads the file from the top). Lines end at CR or LF.
// The file is taken as UTF-8 when it is valid UTF-8 as a whole, else as PC bytes.
class DescriptionReader {
 public:
  // names: those a folder's entries may be described by (Linux or long names, DOS names), in
  // any case.
  explicit DescriptionReader(const std::vector<std::string>& names);
  void Feed(std::string_view bytes);
  // The descriptions, once the last block has been fed.
  Descriptions Finish();

 private:
  enum class Part { kLineStart, kName, kQuotedName, kGap, kDescription, kIgnored };
  // The name ends; rest: its bytes in the block being read.
  void EndName(std::string_view rest);
  void EndLine();

  std::unordered_set<std::string> names_;
  std::size_t longest_name_ = 0;
  Part part_ = Part::kLineStart;
  std::string name_;
  std::string description_;                             // its first bytes, for a name asked for
  bool description_goes_on_ = false;                    // a byte besides blanks follows those held
  std::unordered_map<std::string, std::string> found_;  // by name, as the file's bytes
  formats::Utf8Check utf8_;
};

// The descriptions in the DESCRIPT.ION file of the names asked for; problem says why the file
// could not be read to its end (what was read counts), empty when it could.
Descriptions ReadDescriptions(ByteSource& file, const std::vector<std::string>& names,
                              std::string& problem);

// The description of a file by its Linux name or, failing that, its DOS name; empty when none.
std::string_view DescriptionOf(const Descriptions& descriptions, std::string_view linux_name,
                               std::string_view dos_name);

}  // namespace catprint::scan
