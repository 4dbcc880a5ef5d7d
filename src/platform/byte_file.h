// Whole files of bytes: a captured printer stream read for rendering (from a file or standard
// input), rendered pages written (to files or standard output).
// Writes go through TextWriter, so a file is replaced whole or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace catprint::platform {

// The whole content of a regular file; false, with a one-line reason, when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& reason);
// A regular file read block by block, each handed to take in order, so a file of any size
// costs one block of memory; take answers false to stop the reading there. False, with a
// one-line reason, when the file cannot be read (take may have had some blocks by then). A stop
// signal caught by CatchStopSignals (stop_signals.h) ends the reading too.
bool ReadFileBlocks(const std::string& path, const std::function<bool(std::string_view)>& take,
                    std::string& reason);
// The same for standard input.
bool ReadStandardInputBlocks(const std::function<bool(std::string_view)>& take,
                             std::string& reason);
// Writes bytes to standard output; false when it fails or a stop signal (stop_signals.h) ends
// a write that waits.
bool WriteStandardOutput(std::string_view bytes);
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();
// True when the file can be opened for reading and is a regular one; else false, with the reason.
bool CanReadFile(const std::string& path, std::string& reason);
// Replaces the file with bytes; 0, or the DOS result code of the failure (101: disk full). For
// writers of many files in one folder: what earlier runs left there is the caller's to remove.
int ReplaceFile(const std::string& path, std::string_view bytes);
// Gives a regular file another name in the same directory, replacing a regular file of that
// name in one step; true when it moved.
bool RenameFile(const std::string& from, const std::string& to);
// Removes the file when it is a regular one; true when one was removed.
bool RemoveRegularFile(const std::string& path);
// True when there is a regular file of that path.
bool FileExists(const std::string& path);
// True when a file of that path could be created now (its directory exists and is writable);
// else false, with the reason ("No such file or directory").
bool CanCreateFile(const std::string& path, std::string& reason);

}  // namespace catprint::platform
