#pragma once

#include <tessel/script_error.h>

// The message the studio shows for an interpreter error code; codes outside
// the table read "unknown error". The result is a static string.
const char* script_error_text(ScriptError_t error);
