// Message texts that the screens and the engines below them both give: the message for an I/O
// result code and the one for an operation that memory cannot pay for.
#pragma once

#include <string_view>

namespace catprint {

// The message for a DOS result code; "Unrecognized Error" for a code without one.
std::string_view IOErrorMessage(int code);

inline constexpr std::string_view kTooLittleMemory = "TOO LITTLE MEMORY FOR THIS OPERATION";

}  // namespace catprint
