#include "escp/interpreter.h"
