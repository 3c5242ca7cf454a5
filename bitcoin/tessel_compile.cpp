/*
 * Wraps the script compiler so that it works on strings, and covers the steps around it: joining
 * source lines, finding the line an error message points to, and naming the listing file.
 */
#include "bitcoin/tessel_compile.h"

#include "bitcoin/script_file.h"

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
        // Each line gets a line feed, the last included, whether or not the file ended with one.
        text += line;
        text += '\n';
    }
    return text;
}

command_result compile_tessel(script_compiler& compiler, const std::string& source, std::string& listing)
{
    std::istringstream in(source);
    std::ostringstream out;
    command_result result = compiler.compile(in, out);
    // Output written before a failure is discarded, so a failed compile leaves an empty listing.
    listing = result.first ? std::move(out).str() : std::string();
    return result;
}

std::optional<std::uint64_t> compile_error_line(std::string_view message)
{
    constexpr std::string_view marker = " at line: ";
    // The last marker counts, since the text before it may contain the same words.
    const std::size_t at = message.rfind(marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    const char* first = message.data() + at + marker.size();
    const char* last = message.data() + message.size();
    std::uint64_t line = 0;
    const auto [end, error] = std::from_chars(first, last, line);
    // Refuses a missing number, one too large for 64 bits, and 0.
    if (error != std::errc() || end == first || line == 0)
        return std::nullopt;
    // Only the line feed that ends every compiler message may follow.
    if (end != last && !(end + 1 == last && *end == '\n'))
        return std::nullopt;
    return line;
}

std::string listing_path(const std::string& source_path)
{
    return source_path + ".script";
}
