// Printing through CUPS: the printer target cups:QUEUE hands each job to the CUPS server as one
// PDF document. The server is the one the user's CUPS setup names (CUPS_SERVER, client.conf, else
// the local scheduler), looked up afresh by every call. A queue name is what follows "cups:";
// an empty one means the user's default destination (lpoptions, LPDEST, PRINTER or the server's).
#pragma once

#include <string>
#include <string_view>

namespace catprint::platform {

// How long a call waits for a server that does not answer, so a missing server is a prompt
// "not ready" rather than a hung program.
inline constexpr int kCupsTimeoutMs = 3000;

enum class CupsReadiness { kReady, kNoServer, kNoSuchQueue };

CupsReadiness CheckCupsDestination(const std::string& queue);

// Sends pdf_bytes as one job of one document with the given title. Empty on success, else a
// one-line reason for the user, in CUPS's words where CUPS gives one.
std::string SubmitCupsDocument(const std::string& queue, const std::string& title,
                               std::string_view pdf_bytes);

}  // namespace catprint::platform
