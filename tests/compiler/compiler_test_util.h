#pragma once

#include "test_util.h"

#include <tessel/script_compiler.h>
#include <tessel/tessel_compiler.h>

#include <string>
#include <string_view>
#include <vector>

struct compile_output {
    command_result result;
    std::string listing;  // the header's date replaced by "<date>"
};

compile_output compile_source(script_compiler& compiler, std::string_view source);

// The element lines of a listing joined by spaces: no header, no comments.
std::string code_words(const std::string& listing);

// Compiles with the given options and returns code_words of the listing, or
// the error message.
std::string compiled_words(std::string_view source, std::uint32_t options = Tessel_compiler::option_write_listing);

