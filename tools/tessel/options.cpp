#include "options.h"

#include "workbench/echo_text.h"

#include <algorithm>
#include <cstdint>

std::optional<std::string> parse_options(const std::vector<std::string>& args,
                                         const std::vector<command_option>& table, parsed_options& parsed)
{
    const auto option_named = [&table](const std::string& word) {
        return std::find_if(table.begin(), table.end(), [&word](const command_option& o) { return o.name == word; });
    };
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto option = option_named(a);
        if (options_ended || (!a.starts_with("--") && option == table.end())) {
            parsed.operands.push_back(a);
        } else if (a == "--") {
            options_ended = true;
        } else if (option == table.end()) {
            return "unknown option " + a;
        } else if (option->value.empty()) {
            parsed.options[a] = "";
            parsed.given.emplace_back(a, "");
        } else {
            if (i + 1 == args.size())
                return "option " + a + " needs a value";
            parsed.options[a] = args[++i];
            parsed.given.emplace_back(a, args[i]);
        }
    }
    return std::nullopt;
}

std::vector<std::string> parsed_options::values(std::string_view name) const
{
    std::vector<std::string> found;
    for (const auto& [option, value] : given)
        if (option == name)
            found.push_back(value);
    return found;
}

std::optional<std::string> operand_count_problem(std::string_view command, const std::vector<std::string>& operands,
                                                 std::size_t wanted, std::string_view expected)
{
    if (operands.size() == wanted)
        return std::nullopt;
    const std::string hint = "; try 'tessel " + std::string(command) + " --help'";
    if (operands.size() > wanted)
        return "tessel " + std::string(command) + ": unexpected argument '" + terminal_text(operands[wanted], 40) +
               "'" + hint;
    return "tessel " + std::string(command) + ": expected " + std::string(expected) + hint;
}

std::string bad_flags_message(std::string_view command, std::string_view value)
{
    return "tessel " + std::string(command) + ": --flags takes up to eight hex digits or flag names joined by " +
           "commas (see 'tessel flags'), not '" + terminal_text(value) + "'\n";
}

std::optional<unsigned> parse_count(std::string_view text)
{
    const auto value = parse_decimal(text, 1'000'000'000);
    if (!value || *value == 0)
        return std::nullopt;
    return static_cast<unsigned>(*value);
}

bool is_decimal_text(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::uint64_t> parse_decimal(std::string_view text, std::uint64_t most)
{
    if (text.empty() || text.size() > 19)  // 19 digits cannot overflow
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > most)
        return std::nullopt;
    return value;
}
