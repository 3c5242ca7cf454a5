/*
 * Prepares Tessel source, runs the compiler on it through in-memory streams, and turns its result
 * into an outcome. Nothing here writes a file.
 */
#include "workbench/tessel_compile.h"

#include "workbench/script_file.h"

#include <charconv>
#include <sstream>

std::string tessel_source(std::string_view file_text)
{
    return tessel_source(parse_script_file(file_text).lines);
}

std::string tessel_source(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

outcome compiler_outcome(const command_result& result)
{
    std::string message = result.second;
    // Removes every line feed at the end but keeps those inside a longer message.
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    return {result.first, std::move(message)};
}

outcome compile_tessel(script_compiler& compiler, const std::string& source, std::string& listing)
{
    std::istringstream in(source);
    std::ostringstream out;
    outcome result = compiler_outcome(compiler.compile(in, out));
    // Output written before a failure is dropped, so a caller never sees a partial listing.
    listing = result.ok ? std::move(out).str() : std::string();
    return result;
}

std::string listing_path(const std::string& source_path)
{
    // The suffix is added, not swapped: a.tsl gives a.tsl.script.
    return source_path + ".script";
}
