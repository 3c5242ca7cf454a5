/*
 * Converts satoshi counts to and from text, in integer arithmetic throughout so that no amount is
 * rounded. coins_text gives the full eight-decimal form, which format_money trims and
 * amount_to_json emits as a JSON number. The two parsers read different units, coins and satoshis,
 * and write `amount` only once the whole text has been accepted.
 */
#include "bitcoin/money.h"

#include <univalue.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>

namespace {

// "-q.rrrrrrrr": sign, then the magnitude in coins with all eight decimals.
// The magnitude is unsigned so that the smallest amount has one too.
std::string coins_text(std::int64_t amount)
{
    // Negating after the cast wraps modulo 2^64 and is defined for every value: -1 becomes 1, and
    // the smallest int64 becomes 2^63, which has no signed counterpart.
    const std::uint64_t magnitude = amount < 0 ? 0 - static_cast<std::uint64_t>(amount)
                                               : static_cast<std::uint64_t>(amount);
    char text[32];
    std::snprintf(text, sizeof text, "%s%" PRIu64 ".%08" PRIu64, amount < 0 ? "-" : "",
                  magnitude / COIN, magnitude % COIN);
    return text;
}

bool is_space(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::string format_money(std::int64_t amount)
{
    std::string text = coins_text(amount);
    // Keep at least two decimals: stop when the digit two places left of the
    // candidate is the point.
    while (text.size() >= 3 && text.back() == '0' && is_digit(text[text.size() - 3]))
        text.pop_back();
    return text;
}

bool parse_money(std::string_view text, std::int64_t& amount)
{
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    std::string_view whole;
    const std::size_t whole_start = i;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    whole = text.substr(whole_start, i - whole_start);
    std::int64_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        // The first fraction digit is worth 10,000,000 satoshis and each next one a tenth of that:
        // ".25" gives 20,000,000 + 5,000,000. A ninth digit is left over and refused by the loop
        // below.
        std::int64_t unit = COIN / 10;
        for (int k = 0; k < 8 && i < text.size() && is_digit(text[i]); ++k, ++i, unit /= 10)
            fraction += (text[i] - '0') * unit;
    }
    for (; i < text.size(); ++i)
        if (!is_space(text[i]))
            return false;
    // Ten digits at most, leading zeros included, keep coins * COIN below 10^18, well inside
    // int64.
    if (whole.size() > 10)
        return false;
    std::int64_t coins = 0;
    for (const char c : whole)
        coins = coins * 10 + (c - '0');
    amount = coins * COIN + fraction;
    return true;
}

bool parse_satoshis(std::string_view text, std::int64_t& amount, std::string& error)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) {
        error = "not a whole number of satoshis";
        return false;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        // Testing after each digit keeps `value` at most max_money before the next multiplication,
        // so digits of any length cannot overflow it.
        if (value > max_money) {
            error = "out of range: at most " + std::to_string(max_money) + " satoshis (21,000,000 coins)";
            return false;
        }
    }
    amount = value;
    return true;
}

UniValue amount_to_json(std::int64_t amount)
{
    return UniValue(UniValue::VNUM, coins_text(amount));
}
