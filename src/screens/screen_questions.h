// The print run's questions answered on the screen.
#pragma once

#include "print/print_questions.h"

namespace catprint {

// "PRINTER NOT READY" on the prompt rows with a key to try again (Esc gives up), messages in a
// box, the key typed while printing read from the keyboard.
PrintQuestions& ScreenPrintQuestions();

}  // namespace catprint
