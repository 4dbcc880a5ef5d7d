// Messages on the prompt rows and the report of a failed file operation.
#pragma once

#include <string>
#include <string_view>

namespace catprint {

// The message for a DOS result code; "Unrecognized Error" for a code without one.
std::string_view IOErrorMessage(int code);
// Adds one blank at each end while text is shorter than 79 characters.
std::string CenterMessage(std::string_view text);

// Shows text centred on row 23 with an acknowledgement prompt on row 24 and waits for a key,
// leaving the key unread.
void MessageBox(std::string_view text);
inline constexpr std::string_view kTooLittleMemory = "TOO LITTLE MEMORY FOR THIS OPERATION";
void TooLittleMemory();
// Takes the pending I/O result: false when it is 0, otherwise shows its message, waits for a
// key (left unread) and returns true.
bool CheckIOError();

}  // namespace catprint
