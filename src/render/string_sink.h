// Where cairo writes a file it makes: the end of a string.
#pragma once

#include <cairo.h>

#include <string>

namespace catprint::render {

// The closure is the std::string.
inline cairo_status_t AppendToString(void* closure, const unsigned char* data,
                                     unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace catprint::render
