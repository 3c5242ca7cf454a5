#include "options.h"

#include "common/hex.h"
#include "script/script_flags.h"

#include <algorithm>
#include <cstdint>

std::optional<std::string> parse_options(const std::vector<std::string>& args,
                                         const std::vector<std::string_view>& switches,
                                         const std::vector<std::string_view>& valued,
                                         parsed_options& parsed)
{
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options_ended || !a.starts_with("--")) {
            parsed.operands.push_back(a);
        } else if (a == "--") {
            options_ended = true;
        } else if (std::find(switches.begin(), switches.end(), a) != switches.end()) {
            parsed.options[a] = "";
            parsed.given.emplace_back(a, "");
        } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
            if (i + 1 == args.size())
                return "option " + a + " needs a value";
            parsed.options[a] = args[++i];
            parsed.given.emplace_back(a, args[i]);
        } else {
            return "unknown option " + a;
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

namespace {

std::optional<std::uint32_t> parse_hex_flags(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = hex_digit_value(c);
        if (digit < 0)
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::optional<std::uint32_t> flag_by_name(std::string_view name)
{
    if (name == "default")
        return engine_default_flags;
    for (const auto& flag : script_flag_names)
        if (flag.name == name)
            return flag.bit;
    return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> parse_flags(std::string_view text)
{
    if (const auto hex = parse_hex_flags(text))
        return hex;
    std::uint32_t flags = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        const auto bit = flag_by_name(text.substr(0, comma));
        if (!bit)
            return std::nullopt;
        flags |= *bit;
        if (comma == std::string_view::npos)
            return flags;
        text.remove_prefix(comma + 1);
    }
}

std::optional<unsigned> parse_count(std::string_view text)
{
    const auto value = parse_decimal(text, 1'000'000'000);
    if (!value || *value == 0)
        return std::nullopt;
    return static_cast<unsigned>(*value);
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
