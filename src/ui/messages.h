// Messages on the prompt rows and the report of a failed file operation.
#pragma once

#include <string>
#include <string_view>

namespace catprint {

// Adds one blank at each end while text is shorter than 79 characters.
std::string CenterMessage(std::string_view text);

// Shows text centred on row 23 with an acknowledgement prompt on row 24 and waits for a key,
// leaving the key unread.
void MessageBox(std::string_view text);
// MessageBox with kTooLittleMemory.
void TooLittleMemory();
// Shows the message of an I/O result code as MessageBox shows a text.
void ShowIOError(int code);
// Takes the pending I/O result: false when it is 0, otherwise shows its message, waits for a
// key (left unread) and returns true.
bool CheckIOError();

}  // namespace catprint
