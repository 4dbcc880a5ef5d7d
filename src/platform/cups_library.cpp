#include "platform/cups_library.h"

#include <dlfcn.h>

#include <optional>

namespace catprint::platform {
namespace {

// The soname of the CUPS 2 client library, whose interface these calls belong to.
constexpr const char* kCupsSoname = "libcups.so.2";

struct Opened {
  std::optional<CupsLibrary> library;
  std::string why;
};

template <typename Function>
bool Bind(void* handle, const char* name, Function& function, std::string& why) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function == nullptr && why.empty()) why = std::string(kCupsSoname) + " lacks " + name;
  return function != nullptr;
}

Opened Open() {
  Opened opened;
  // The library stays loaded for the rest of the run: its threads and its per-thread state
  // outlive any one job.
  void* handle = dlopen(kCupsSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    opened.why = dlerror();
    return opened;
  }
  CupsLibrary cups{};
  std::string& why = opened.why;
  bool bound = Bind(handle, "cupsSetServer", cups.SetServer, why) &
               Bind(handle, "cupsServer", cups.Server, why) &
               Bind(handle, "cupsSetPasswordCB2", cups.SetPasswordCB2, why) &
               Bind(handle, "cupsEncryption", cups.Encryption, why) &
               Bind(handle, "ippPort", cups.IppPort, why) &
               Bind(handle, "httpConnect2", cups.HttpConnect2, why) &
               Bind(handle, "httpSetTimeout", cups.HttpSetTimeout, why) &
               Bind(handle, "httpGetStatus", cups.HttpGetStatus, why) &
               Bind(handle, "httpClose", cups.HttpClose, why) &
               Bind(handle, "ippNewRequest", cups.IppNewRequest, why) &
               Bind(handle, "ippDelete", cups.IppDelete, why) &
               Bind(handle, "cupsDoRequest", cups.DoRequest, why) &
               Bind(handle, "cupsGetNamedDest", cups.GetNamedDest, why) &
               Bind(handle, "cupsFreeDests", cups.FreeDests, why) &
               Bind(handle, "cupsCopyDestInfo", cups.CopyDestInfo, why) &
               Bind(handle, "cupsFreeDestInfo", cups.FreeDestInfo, why) &
               Bind(handle, "cupsCreateDestJob", cups.CreateDestJob, why) &
               Bind(handle, "cupsStartDestDocument", cups.StartDestDocument, why) &
               Bind(handle, "cupsWriteRequestData", cups.WriteRequestData, why) &
               Bind(handle, "cupsFinishDestDocument", cups.FinishDestDocument, why) &
               Bind(handle, "cupsCancelDestJob", cups.CancelDestJob, why) &
               Bind(handle, "cupsLastErrorString", cups.LastErrorString, why);
  if (bound) opened.library = cups;
  return opened;
}

}  // namespace

const CupsLibrary* OpenCupsLibrary(std::string* why) {
  static const Opened opened = Open();
  if (!opened.library) {
    if (why != nullptr) *why = opened.why;
    return nullptr;
  }
  return &*opened.library;
}

}  // namespace catprint::platform
