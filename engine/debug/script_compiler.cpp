/*
 * Holds the compiler's option word; set_options replaces it whole and returns the new value.
 */
#include <tessel/script_compiler.h>

script_compiler::~script_compiler() = default;

std::uint32_t script_compiler::options() const
{
    return options_;
}

std::uint32_t script_compiler::set_options(std::uint32_t value)
{
    options_ = value;
    return options_;
}
