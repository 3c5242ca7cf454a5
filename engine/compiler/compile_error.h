#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// An error found while generating code for a statement that parsed. The
// driver reports it as "Compile error. <message> at line: <line + 1>", in the
// same form as a parse_error.
class compile_error : public std::runtime_error {
public:
    compile_error(const std::string& message, std::uint64_t line_) : std::runtime_error(message), line(line_) {}

    std::uint64_t line;  // 0-based
};
