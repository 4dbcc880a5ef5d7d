#include "ui/messages.h"

#include "platform/io_result.h"
#include "text/messages.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {

std::string CenterMessage(std::string_view text) {
  std::size_t pad = 0;
  while (text.size() + 2 * pad < 79) ++pad;
  std::string centred(pad, ' ');
  centred.append(text);
  centred.append(pad, ' ');
  return centred;
}

namespace {

void ShowAndWait(std::string_view centred) {
  ClearPromptRows();
  WritePrompt(1, 23, centred);
  WritePrompt(19, 24, "Please correct ... press any key to continue");
  WaitForKeyPress();
}

}  // namespace

void MessageBox(std::string_view text) {
  ShowAndWait(CenterMessage(text));
}

void TooLittleMemory() {
  MessageBox(kTooLittleMemory);
}

void ShowIOError(int code) {
  ShowAndWait(CenterMessage(IOErrorMessage(code)));
}

bool CheckIOError() {
  const int code = platform::TakeIoResult();
  if (code == 0) return false;
  ShowIOError(code);
  return true;
}

}  // namespace catprint
