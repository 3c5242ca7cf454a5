#pragma once

#include <tessel/tessel_words.h>

#include <string_view>

// The procedure named `name`, or null.
const builtin* find_procedure(std::string_view name);
// The function named `name`, or null.
const builtin* find_function(std::string_view name);
