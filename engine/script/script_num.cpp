/*
 * Converts between 64-bit integers and the script number format: a little-endian magnitude with
 * the sign in the top bit of the last byte, and zero as no bytes at all. serialize_into writes the
 * shortest form, is_minimal tests for it, and minimally_encode rewrites longer forms into it.
 */
#include <tessel/script_num.h>

#include <limits>

std::optional<CScriptNum> CScriptNum::decode(const std::vector<unsigned char>& bytes, bool require_minimal,
                                              std::size_t max_size)
{
    if (bytes.size() > max_size || (require_minimal && !is_minimal(bytes)))
        return std::nullopt;
    if (bytes.empty())
        return CScriptNum(0);
    std::uint64_t magnitude = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        magnitude |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    const std::size_t top = bytes.size() - 1;
    if (bytes[top] & 0x80) {
        // The bytes e8 83 load as 0x83e8; clearing the sign bit leaves 1000, so the result is
        // -1000.
        magnitude &= ~(std::uint64_t{0x80} << (8 * top));
        return CScriptNum(-static_cast<std::int64_t>(magnitude));
    }
    return CScriptNum(static_cast<std::int64_t>(magnitude));
}

std::int32_t CScriptNum::to_int32() const
{
    // Saturates instead of truncating, so 2147483648 becomes 2147483647.
    if (value_ > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value_ < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value_);
}

void CScriptNum::serialize_into(std::int64_t value, std::vector<unsigned char>& out)
{
    out.clear();
    if (value == 0)
        return;
    const bool negative = value < 0;
    // Unsigned negation so that INT64_MIN has a magnitude too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value)
                                       : static_cast<std::uint64_t>(value);
    while (magnitude != 0) {
        out.push_back(static_cast<unsigned char>(magnitude & 0xff));
        magnitude >>= 8;
    }
    // A magnitude that already uses the top bit needs an extra byte for the sign: 255 is ff 00 and
    // -255 is ff 80, while -1 is just 81.
    if (out.back() & 0x80)
        out.push_back(negative ? 0x80 : 0x00);
    else if (negative)
        out.back() |= 0x80;
}

std::vector<unsigned char> CScriptNum::serialize(std::int64_t value)
{
    std::vector<unsigned char> out;
    serialize_into(value, out);
    return out;
}

bool CScriptNum::is_minimal(const std::vector<unsigned char>& bytes)
{
    if (bytes.empty())
        return true;
    if (bytes.back() & 0x7f)
        return true;
    // A last byte with no magnitude bits is justified only when the byte below it uses its top
    // bit, so a lone 00 or 80 is not minimal.
    return bytes.size() > 1 && (bytes[bytes.size() - 2] & 0x80) != 0;
}

bool CScriptNum::minimally_encode(std::vector<unsigned char>& bytes)
{
    if (bytes.empty())
        return false;
    const unsigned char last = bytes.back();
    if (last & 0x7f)
        return false;
    if (bytes.size() == 1) {
        bytes.clear();
        return true;
    }
    if (bytes[bytes.size() - 2] & 0x80)
        return false;
    // Searches down for the highest nonzero byte and puts the sign in it, or right after it if its
    // top bit is taken: 01 00 80 becomes 81, and 80 00 80 becomes 80 80.
    for (std::size_t i = bytes.size() - 1; i > 0; --i) {
        if (bytes[i - 1] != 0) {
            if (bytes[i - 1] & 0x80) {
                bytes[i] = last;
                bytes.resize(i + 1);
            } else {
                bytes[i - 1] |= last;
                bytes.resize(i);
            }
            return true;
        }
    }
    bytes.clear();
    return true;
}
