#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Verification flags as users write them: on command lines and in .spend
// files.

// Up to eight hex digits ("1408b", "0x1408B"), or a comma-separated list of
// flag names, where "default" stands for the engine's default set
// ("default,minimal_data").
std::optional<std::uint32_t> parse_flags(std::string_view text);

// The flags as lowercase hex digits without a prefix ("1408b"), the form
// parse_flags reads and users see in texts about defaults.
std::string flags_to_hex(std::uint32_t flags);

// The names of the set bits joined by commas, in bit order; "0" for none,
// and the hex value for a set with a bit that has no name.
std::string flags_to_text(std::uint32_t flags);
