// libcups, opened the first time a job goes to CUPS rather than at start-up: with its TLS,
// Kerberos and service-discovery libraries it would add two thirds to the start-up memory of a
// program that may never print through CUPS.
#pragma once

#include <cups/cups.h>

#include <string>

namespace catprint::platform {

// The calls the CUPS client makes, under their libcups names without the "cups"/"http"/"ipp"
// prefix where that is unambiguous.
struct CupsLibrary {
  decltype(&::cupsSetServer) SetServer;
  decltype(&::cupsServer) Server;
  decltype(&::cupsSetPasswordCB2) SetPasswordCB2;
  decltype(&::cupsEncryption) Encryption;
  decltype(&::ippPort) IppPort;
  decltype(&::httpConnect2) HttpConnect2;
  decltype(&::httpSetTimeout) HttpSetTimeout;
  decltype(&::httpGetStatus) HttpGetStatus;
  decltype(&::httpClose) HttpClose;
  decltype(&::ippNewRequest) IppNewRequest;
  decltype(&::ippDelete) IppDelete;
  decltype(&::cupsDoRequest) DoRequest;
  decltype(&::cupsGetNamedDest) GetNamedDest;
  decltype(&::cupsFreeDests) FreeDests;
  decltype(&::cupsCopyDestInfo) CopyDestInfo;
  decltype(&::cupsFreeDestInfo) FreeDestInfo;
  decltype(&::cupsCreateDestJob) CreateDestJob;
  decltype(&::cupsStartDestDocument) StartDestDocument;
  decltype(&::cupsWriteRequestData) WriteRequestData;
  decltype(&::cupsFinishDestDocument) FinishDestDocument;
  decltype(&::cupsCancelDestJob) CancelDestJob;
  decltype(&::cupsLastErrorString) LastErrorString;
};

// The library, opened once and kept; nullptr when it cannot be opened, with the reason in
// *why (for instance "libcups.so.2: cannot open shared object file").
const CupsLibrary* OpenCupsLibrary(std::string* why);

}  // namespace catprint::platform
