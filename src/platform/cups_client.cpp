#include "platform/cups_client.h"

#include <memory>

#include "platform/cups_library.h"

namespace catprint::platform {
namespace {

struct HttpCloser {
  const CupsLibrary* cups;
  void operator()(http_t* http) const { cups->HttpClose(http); }
};
struct DestFreer {
  const CupsLibrary* cups;
  void operator()(cups_dest_t* dest) const { cups->FreeDests(1, dest); }
};
struct DestInfoFreer {
  const CupsLibrary* cups;
  void operator()(cups_dinfo_t* info) const { cups->FreeDestInfo(info); }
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
Http ConnectToServer(const CupsLibrary& cups) {
  cups.SetServer(nullptr);
  cups.SetPasswordCB2(NoPassword, nullptr);
  Http http(cups.HttpConnect2(cups.Server(), cups.IppPort(), nullptr, AF_UNSPEC, cups.Encryption(),
                              1, kCupsTimeoutMs, nullptr),
            HttpCloser{&cups});
  if (http) cups.HttpSetTimeout(http.get(), kCupsTimeoutMs / 1000.0, nullptr, nullptr);
  return http;
}

// Looking a queue up, libcups also asks the server over a connection of its own that waits a
// minute at a time for an answer; a server that takes connections but has hung would hold the
// program for good. One short request on our connection first shows the server answers.
bool ServerAnswers(const CupsLibrary& cups, http_t* http) {
  cups.IppDelete(cups.DoRequest(http, cups.IppNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
  return cups.HttpGetStatus(http) != HTTP_STATUS_ERROR;
}

// A queue the server does not know is also looked for among the printers that announce
// themselves on the network (libcups spends up to a second on that).
Dest FindDest(const CupsLibrary& cups, http_t* http, const std::string& queue) {
  return Dest(cups.GetNamedDest(http, queue.empty() ? nullptr : queue.c_str(), nullptr),
              DestFreer{&cups});
}

// Success codes, some with a remark ("attributes ignored"), are all below 0x0100.
bool Succeeded(ipp_status_t status) {
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::string SendDocument(const CupsLibrary& cups, http_t* http, cups_dest_t* dest,
                         cups_dinfo_t* info, int job_id, const std::string& title,
                         std::string_view pdf_bytes) {
  if (cups.StartDestDocument(http, dest, info, job_id, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr,
                             1) != HTTP_STATUS_CONTINUE) {
    return cups.LastErrorString();
  }
  if (cups.WriteRequestData(http, pdf_bytes.data(), pdf_bytes.size()) != HTTP_STATUS_CONTINUE) {
    return cups.LastErrorString();
  }
  if (!Succeeded(cups.FinishDestDocument(http, dest, info))) return cups.LastErrorString();
  return {};
}

}  // namespace

CupsReadiness CheckCupsDestination(const std::string& queue) {
  const CupsLibrary* cups = OpenCupsLibrary(nullptr);
  if (cups == nullptr) return CupsReadiness::kNoServer;
  Http http = ConnectToServer(*cups);
  if (!http || !ServerAnswers(*cups, http.get())) return CupsReadiness::kNoServer;
  return FindDest(*cups, http.get(), queue) ? CupsReadiness::kReady : CupsReadiness::kNoSuchQueue;
}

std::string SubmitCupsDocument(const std::string& queue, const std::string& title,
                               std::string_view pdf_bytes) {
  std::string why;
  const CupsLibrary* cups = OpenCupsLibrary(&why);
  if (cups == nullptr) return "The CUPS client library is missing (" + why + ")";
  Http http = ConnectToServer(*cups);
  if (!http || !ServerAnswers(*cups, http.get())) {
    return std::string("No CUPS server answers at ") + cups->Server();
  }
  Dest dest = FindDest(*cups, http.get(), queue);
  if (!dest) return cups->LastErrorString();
  DestInfo info(cups->CopyDestInfo(http.get(), dest.get()), DestInfoFreer{cups});
  if (!info) return cups->LastErrorString();
  int job_id = 0;
  if (!Succeeded(cups->CreateDestJob(http.get(), dest.get(), info.get(), &job_id, title.c_str(), 0,
                                     nullptr))) {
    return cups->LastErrorString();
  }
  std::string reason =
      SendDocument(*cups, http.get(), dest.get(), info.get(), job_id, title, pdf_bytes);
  // A job left without its document would wait on the server until it times out.
  if (!reason.empty()) cups->CancelDestJob(http.get(), dest.get(), job_id);
  return reason;
}

}  // namespace catprint::platform
