// Whole files of bytes: a captured printer stream read for rendering (from a file or standard
// input), rendered pages written (to files or standard output).
// Writes go through TextWriter, so a file is replaced whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace catprint::platform {

// The whole content of a regular file; false, with a one-line reason, when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& reason);
// The whole of standard input; false, with a one-line reason, when it cannot be read.
bool ReadStandardInput(std::string& content, std::string& reason);
// Writes bytes to standard output; false when it fails.
bool WriteStandardOutput(std::string_view bytes);
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();
// True when the file can be opened for reading and is a regular one; else false, with the reason.
bool CanReadFile(const std::string& path, std::string& reason);
// Replaces the file with bytes; 0, or the DOS result code of the failure (101: disk full).
int ReplaceFile(const std::string& path, std::string_view bytes);
// Removes the file when it is a regular one; true when one was removed.
bool RemoveRegularFile(const std::string& path);
// True when there is a regular file of that path.
bool FileExists(const std::string& path);
// True when a file of that path could be created now (its directory exists and is writable);
// else false, with the reason ("No such file or directory").
bool CanCreateFile(const std::string& path, std::string& reason);

}  // namespace catprint::platform
