// The temporary files the program has open, known to its signal handlers: a program ended by a
// signal removes them on its way out, so an interrupted write leaves nothing behind.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace catprint::platform {

// Registers a temporary file by its path; false when the table is full or the path longer than
// PATH_MAX, and the file is then not removed by a signal. The caller holds the termination
// signals from the file's creation until it is registered, so that none comes between.
bool RegisterTemporaryFile(const char* path);
// The file is gone or renamed into place.
void ForgetTemporaryFile(const char* path);

// A numbered series of files, prefix + N + suffix for N from 1 to the count last set (a PNG
// target's hidden pages), removed by a signal as the files above are. One series at a time;
// false when one is registered already or the names would pass PATH_MAX.
bool RegisterTemporarySeries(const char* prefix, const char* suffix);
void SetTemporarySeriesCount(int count);
// The series is gone or in place.
void ForgetTemporarySeries();

// From a signal handler: removes every registered file and series. Async-signal-safe.
void RemoveTemporaryFilesFromSignal();

// A writer holds its open temporary file locked while it lives, so that another run can tell
// the file of a live writer from one left by a writer ended with SIGKILL; false when it cannot.
bool HoldTemporaryFile(int fd);
// Removes what earlier runs ended by SIGKILL left in folder of a writer's temporary files: the
// regular files whose names is_temporary accepts, changed before this run started and held by
// no live writer.
void RemoveLeftoverTemporaryFiles(const std::string& folder,
                                  const std::function<bool(std::string_view)>& is_temporary);

}  // namespace catprint::platform
