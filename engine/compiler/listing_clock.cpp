/*
 * Fills in a calendar time from SOURCE_DATE_EPOCH when that holds a usable number, and from the
 * system clock otherwise.
 */
#include "compiler/listing_clock.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

std::optional<std::time_t> source_date_epoch()
{
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr)
        return std::nullopt;
    const char* end = text + std::strlen(text);
    std::time_t seconds = 0;
    const auto [stop, error] = std::from_chars(text, end, seconds);
    // The whole text has to be a number: "12x" stops short of the end and is treated like an unset
    // variable.
    if (error != std::errc() || stop != end || text == end)
        return std::nullopt;
    return seconds;
}

}  // namespace

std::tm listing_time()
{
    std::tm fields{};
    if (const auto fixed = source_date_epoch()) {
        gmtime_r(&*fixed, &fields);
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &fields);
    }
    return fields;
}
