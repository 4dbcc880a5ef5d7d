// The temporary files the program has open, known to its signal handlers: a program ended by a
// signal removes them on its way out, so an interrupted write leaves nothing behind.
#pragma once

namespace catprint::platform {

// Registers a temporary file by its path; false when the table is full or the path longer than
// PATH_MAX, and the file is then not removed by a signal. The caller holds the termination
// signals from the file's creation until it is registered, so that none comes between.
bool RegisterTemporaryFile(const char* path);
// The file is gone or renamed into place.
void ForgetTemporaryFile(const char* path);

// From a signal handler: removes every registered file. Async-signal-safe.
void RemoveTemporaryFilesFromSignal();

}  // namespace catprint::platform
