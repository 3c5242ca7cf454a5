/*
 * Turns an interpreter error code into its message by indexing a table expanded from
 * TESSEL_SCRIPT_ERRORS, whose entries must stand in code order.
 */
#include "bitcoin/script_error_text.h"

#include <array>

namespace {

// Index = error code.
constexpr std::array<const char*, err_count> messages = {
#define TESSEL_SCRIPT_ERROR_MESSAGE(code, message) message,
    TESSEL_SCRIPT_ERRORS(TESSEL_SCRIPT_ERROR_MESSAGE)
#undef TESSEL_SCRIPT_ERROR_MESSAGE
};

}  // namespace

const char* script_error_text(ScriptError_t error)
{
    return error < messages.size() ? messages[error] : messages[err_unknown];
}
