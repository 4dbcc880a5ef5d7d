#include "platform/cups_client.h"

#include <cups/cups.h>

#include <memory>

namespace catprint::platform {
namespace {

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
struct DestFreer {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFreer {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;
using Dest = std::unique_ptr<cups_dest_t, DestFreer>;
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFreer>;

// The full-screen terminal belongs to the program: a server that wants a password gets none,
// rather than libcups asking for it on the terminal.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

// libcups remembers the server it resolved, for each thread, until it is told to forget it;
// forgetting it here makes every call follow the user's CUPS setup as it is now. Our own
// connection, with its own time limit, is what bounds the wait for a server that is not there.
Http ConnectToServer() {
  cupsSetServer(nullptr);
  cupsSetPasswordCB2(NoPassword, nullptr);
  Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         kCupsTimeoutMs, nullptr));
  if (http) httpSetTimeout(http.get(), kCupsTimeoutMs / 1000.0, nullptr, nullptr);
  return http;
}

// Looking a queue up, libcups also asks the server over a connection of its own that waits a
// minute at a time for an answer; a server that takes connections but has hung would hold the
// program for good. One short request on our connection first shows the server answers.
bool ServerAnswers(http_t* http) {
  ippDelete(cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
  return httpGetStatus(http) != HTTP_STATUS_ERROR;
}

// A queue the server does not know is also looked for among the printers that announce
// themselves on the network (libcups spends up to a second on that).
Dest FindDest(http_t* http, const std::string& queue) {
  return Dest(cupsGetNamedDest(http, queue.empty() ? nullptr : queue.c_str(), nullptr));
}

// Success codes, some with a remark ("attributes ignored"), are all below 0x0100.
bool Succeeded(ipp_status_t status) {
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::string LastCupsError() {
  return cupsLastErrorString();
}

std::string SendDocument(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int job_id,
                         const std::string& title, std::string_view pdf_bytes) {
  if (cupsStartDestDocument(http, dest, info, job_id, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                            1) != HTTP_STATUS_CONTINUE) {
    return LastCupsError();
  }
  if (cupsWriteRequestData(http, pdf_bytes.data(), pdf_bytes.size()) != HTTP_STATUS_CONTINUE) {
    return LastCupsError();
  }
  if (!Succeeded(cupsFinishDestDocument(http, dest, info))) return LastCupsError();
  return {};
}

}  // namespace

CupsReadiness CheckCupsDestination(const std::string& queue) {
  Http http = ConnectToServer();
  if (!http || !ServerAnswers(http.get())) return CupsReadiness::kNoServer;
  return FindDest(http.get(), queue) ? CupsReadiness::kReady : CupsReadiness::kNoSuchQueue;
}

std::string SubmitCupsDocument(const std::string& queue, const std::string& title,
                               std::string_view pdf_bytes) {
  Http http = ConnectToServer();
  if (!http || !ServerAnswers(http.get())) {
    return std::string("No CUPS server answers at ") + cupsServer();
  }
  Dest dest = FindDest(http.get(), queue);
  if (!dest) return LastCupsError();
  DestInfo info(cupsCopyDestInfo(http.get(), dest.get()));
  if (!info) return LastCupsError();
  int job_id = 0;
  if (!Succeeded(cupsCreateDestJob(http.get(), dest.get(), info.get(), &job_id, title.c_str(), 0,
                                   nullptr))) {
    return LastCupsError();
  }
  std::string reason = SendDocument(http.get(), dest.get(), info.get(), job_id, title, pdf_bytes);
  // A job left without its document would wait on the server until it times out.
  if (!reason.empty()) cupsCancelDestJob(http.get(), dest.get(), job_id);
  return reason;
}

}  // namespace catprint::platform
