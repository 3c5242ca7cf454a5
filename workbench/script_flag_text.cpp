/*
 * Converts verification flags between a 32-bit set and the text users write. Reading tries hex
 * digits first and then a comma-separated list of names, joining their bits. Writing prefers names
 * and falls back to hex, which the reader also accepts.
 */
#include "workbench/script_flag_text.h"

#include <tessel/hex.h>
#include <tessel/script_flags.h>

#include <sstream>

namespace {

std::optional<std::uint32_t> parse_hex_flags(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    // Eight digits fill 32 bits exactly, so the shifts below lose nothing. A bare "0x" is empty by
    // now and is refused.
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
    // A text of one to eight hex digits is taken as a number even if a flag had that name.
    if (const auto hex = parse_hex_flags(text))
        return hex;
    std::uint32_t flags = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        const auto bit = flag_by_name(text.substr(0, comma));
        // One unknown name rejects the whole list, so a misspelt flag is not silently left out.
        if (!bit)
            return std::nullopt;
        flags |= *bit;
        if (comma == std::string_view::npos)
            return flags;
        text.remove_prefix(comma + 1);
    }
}

std::string flags_to_hex(std::uint32_t flags)
{
    std::ostringstream hex;
    hex << std::hex << flags;
    return hex.str();
}

std::string flags_to_text(std::uint32_t flags)
{
    std::string names;
    std::uint32_t named = 0;
    for (const auto& flag : script_flag_names) {
        if ((flags & flag.bit) == 0)
            continue;
        names += (names.empty() ? "" : ",") + std::string(flag.name);
        named |= flag.bit;
    }
    // Names alone would lose the unnamed bits, so the whole set is written in hex instead.
    if (named != flags)
        return flags_to_hex(flags);
    return names.empty() ? "0" : names;
}
