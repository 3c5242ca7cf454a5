#pragma once

#include "command.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Command-line words split into options and operands. Options are words
// that begin with "--", or short ones that the command's table names (-o),
// so script text such as "-1 OP_ADD" stays an operand; "--" ends the
// options.
struct parsed_options {
    std::map<std::string, std::string, std::less<>> options;  // name -> last value ("" for a switch)
    std::vector<std::pair<std::string, std::string>> given;   // every option in order, for repeatable ones
    std::vector<std::string> operands;

    bool has(std::string_view name) const { return options.contains(name); }
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> values(std::string_view name) const;
};

// The options a command takes are those of its table: one with a value
// takes the next word. Returns a message for an unknown option or a
// missing value.
std::optional<std::string> parse_options(const std::vector<std::string>& args,
                                         const std::vector<command_option>& table, parsed_options& parsed);

// What `tessel COMMAND` says when its operands are not the `wanted` number:
// the first one too many is named as unexpected; too few, that `expected`
// is missing ("expected one .tsl file; try 'tessel compile --help'").
// Nothing when the count is right.
std::optional<std::string> operand_count_problem(std::string_view command, const std::vector<std::string>& operands,
                                                 std::size_t wanted, std::string_view expected);

// What `tessel COMMAND` says of a --flags value that parse_flags refuses.
std::string bad_flags_message(std::string_view command, std::string_view value);

// A decimal count from 1 to 1,000,000,000.
std::optional<unsigned> parse_count(std::string_view text);

// One or more decimal digits and nothing else (no sign).
bool is_decimal_text(std::string_view text);

// Decimal digits only, with a value of at most `most`.
std::optional<std::uint64_t> parse_decimal(std::string_view text, std::uint64_t most);
