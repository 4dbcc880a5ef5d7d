#include "scan/catalog_append.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "formats/catalog_line.h"
#include "platform/byte_file.h"
#include "platform/io_result.h"
#include "platform/text_writer.h"

namespace catprint::scan {
namespace {

// Reads the catalogue text from the front as the reader does: numbers are runs of characters
// above 32, the rest of an entry line is positional, and a line ends at a CR (an LF after it
// belongs to the line end) or at the end of the text.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  std::size_t pos() const { return pos_; }
  bool AtEnd() const { return pos_ == text_.size(); }

  // The entry line at the cursor, and where in the text its next flag stands.
  bool ReadEntryLine(formats::EntryLine& line, std::size_t& next_flag, std::string& error) {
    const formats::LineParse parse = formats::ParseEntryLine(text_.substr(pos_), line);
    switch (parse.fault) {
      case formats::LineFault::kNone:
        break;
      case formats::LineFault::kNoNumber:
        return Fail(pos_ + parse.at, "it ends where an entry should follow", error);
      case formats::LineFault::kNotANumber:
        return Fail(pos_ + parse.at, "a number of an entry line is not a number", error);
      case formats::LineFault::kTooShort:
        return Fail(pos_ + parse.at, "an entry line is too short", error);
    }
    next_flag = pos_ + parse.next_flag;
    pos_ += parse.end;
    SkipLineEnd();
    return true;
  }

  // The rest of the current line, the cursor then past its line end.
  std::string_view RestOfLine() {
    const std::size_t cr = std::min(text_.find('\r', pos_), text_.size());
    const std::string_view rest = text_.substr(pos_, cr - pos_);
    pos_ = cr;
    SkipLineEnd();
    return rest;
  }

 private:
  // A CR, and an LF after it, which belongs to the line end.
  void SkipLineEnd() {
    if (pos_ < text_.size()) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }

  // Fails for the line that holds text[at].
  bool Fail(std::size_t at, std::string_view what, std::string& error) const {
    const long line = 1 + std::count(text_.begin(), text_.begin() + static_cast<long>(at), '\r');
    error = "not a catalogue (line " + std::to_string(line) + ": " + std::string(what) + ")";
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string WriteFailure(int code) {
  switch (code) {
    case platform::io::kFileNotFound:
    case platform::io::kPathNotFound:
      return "the folder it goes in does not exist";
    case platform::io::kTooManyFiles:
      return "too many open files";
    case platform::io::kAccessDenied:
      return "access denied";
    case platform::io::kWriteProtected:
      return "the disk is write-protected";
    case platform::io::kWriteError:
      return "write error";
    default:
      return "I/O error " + std::to_string(code);
  }
}

std::string WithCrLf(std::string_view lf_text) {
  std::string text;
  text.reserve(lf_text.size() +
               static_cast<std::size_t>(std::count(lf_text.begin(), lf_text.end(), '\n')));
  for (const char c : lf_text) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

}  // namespace

bool SplitVolumes(std::string_view text, std::vector<VolumeBlock>& blocks, std::string& error) {
  blocks.clear();
  if (text.empty()) return true;
  Cursor cursor(text);
  // The NextFlag of each entry whose children are being read, from the volume down.
  std::vector<bool> open_levels_next;
  VolumeBlock block;
  std::size_t block_start = 0;
  for (;;) {
    const bool volume_line = open_levels_next.empty();
    if (volume_line) block_start = cursor.pos();
    formats::EntryLine line;
    std::size_t next_flag = 0;
    if (!cursor.ReadEntryLine(line, next_flag, error)) return false;
    if (volume_line) {
      block.name = std::string(line.name);
      block.lead = line.lead;
      block.next_flag = next_flag - block_start;
    }
    if (line.comment) {
      if (cursor.AtEnd()) {
        error = "not a catalogue (it ends where a comment line should follow)";
        return false;
      }
      cursor.RestOfLine();
    }
    if (line.child) {
      open_levels_next.push_back(line.next);
      continue;
    }
    bool next = line.next;
    while (!next && !open_levels_next.empty()) {
      next = open_levels_next.back();
      open_levels_next.pop_back();
    }
    if (open_levels_next.empty()) {
      block.text = text.substr(block_start, cursor.pos() - block_start);
      blocks.push_back(block);
      if (!next) return true;
    }
  }
}

bool VolumeStamps(std::string_view text, std::string_view volume_name,
                  std::vector<compare::EntryStamp>& stamps, std::string& error) {
  stamps.clear();
  Cursor cursor(text);
  // For each level being read, from the volume down: its entry's NextFlag and comment.
  struct Level {
    bool next;
    std::string_view comment;
  };
  std::vector<Level> open;
  std::string_view comment;
  do {
    formats::EntryLine line;
    std::size_t next_flag = 0;
    if (!cursor.ReadEntryLine(line, next_flag, error)) return false;
    comment = {};
    if (line.comment) {
      if (cursor.AtEnd()) {
        error = "not a catalogue (it ends where a comment line should follow)";
        return false;
      }
      comment = cursor.RestOfLine();
    }
    // The volume is level 0 and its folder entries level 1: the entries are those they list.
    if (open.size() >= 2) {
      std::string_view folder = open.back().comment;
      if (folder.starts_with(volume_name)) folder.remove_prefix(volume_name.size());
      stamps.push_back({folder, line.name, line.size, static_cast<std::uint16_t>(line.date)});
    }
    if (line.child) {
      open.push_back({line.next, comment});
      continue;
    }
    bool next = line.next;
    while (!next && !open.empty()) {
      next = open.back().next;
      open.pop_back();
    }
  } while (!open.empty());
  return true;
}

bool ReadOldCatalog(const std::string& path, OldCatalog& old, std::string& error) {
  old = OldCatalog{};
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return true;
  if (!platform::ReadWholeFile(path, old.text, error)) return false;
  // A file without any CR has been through a Unix tool: catprint reads each LF as the CR it stood
  // for, and its volumes are kept as read, with the CR LF of the rest.
  if (old.text.find('\r') == std::string::npos) old.text = WithCrLf(old.text);
  return SplitVolumes(old.text, old.volumes, error);
}

std::int32_t LastLead(const std::vector<VolumeBlock>& volumes) {
  std::int32_t last = 0;
  for (const VolumeBlock& volume : volumes) last = std::max(last, volume.lead);
  return last;
}

bool WriteCatalog(const std::string& path, const std::vector<VolumeBlock>& old_volumes,
                  const std::vector<NewVolume>& new_volumes, std::string& error) {
  // A result left by someone else stays theirs: only this write's own failure is taken.
  const int pending = platform::TakeIoResult();
  platform::TextWriter writer;
  if (writer.Create(path)) {
    for (const VolumeBlock& volume : old_volumes) {
      const bool replaced =
          std::any_of(new_volumes.begin(), new_volumes.end(),
                      [&](const NewVolume& added) { return added.name == volume.name; });
      if (replaced) continue;
      // New volumes always follow a kept one.
      writer.Write(volume.text.substr(0, volume.next_flag));
      writer.Write(std::string_view(&formats::kFlagSet, 1));
      writer.Write(volume.text.substr(volume.next_flag + 1));
    }
    for (const NewVolume& volume : new_volumes) writer.Write(volume.text);
    writer.Commit();
  }
  const int result = platform::TakeIoResult();
  if (pending != 0) platform::SetIoResult(pending);
  if (result == 0) return true;
  // A write that failed says why (a full disk, an I/O error), not a guess at it.
  error = result == platform::io::kWriteError && writer.Failed() ? writer.Reason()
                                                                 : WriteFailure(result);
  return false;
}

}  // namespace catprint::scan
