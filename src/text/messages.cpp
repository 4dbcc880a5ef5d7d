#include "text/messages.h"

namespace catprint {

std::string_view IOErrorMessage(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Path not found";
    case 4:
      return "Too many open files";
    case 5:
      return "Access denied";
    case 15:
      return "Invalid drive";
    case 100:
      return "Disk read error";
    case 101:
      return "Disk write error - Disk Full ?";
    case 150:
      return "Disk is write protected";
    case 151:
      return "Unknown unit";
    case 152:
      return "Drive not ready";
    case 153:
      return "Unkown command";
    case 154:
      return "CRC error in data";
    case 155:
      return "Bad drive request structure length";
    case 156:
      return "Disk seek error";
    case 157:
      return "Unknown media type";
    case 158:
      return "Sector not found";
    case 159:
      return "Printer out of paper";
    case 160:
      return "Device write fault";
    case 161:
      return "Device read fault";
    case 162:
      return "Hardware failure";
    case 200:
      return "Division by zero";
    default:
      return "Unrecognized Error";
  }
}

}  // namespace catprint
