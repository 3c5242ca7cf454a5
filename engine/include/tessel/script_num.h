#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A script number: a signed 64-bit value, encoded on the stack as
// little-endian sign-magnitude with no redundant bytes.
class CScriptNum {
public:
    static constexpr std::size_t default_max_size = 4;

    explicit CScriptNum(std::int64_t n) : value_(n) {}
    // The number `bytes` encode; nothing when `bytes` is longer than
    // `max_size`, or when `require_minimal` is set and `bytes` is not
    // minimally encoded. REQUIRES: max_size <= 8.
    static std::optional<CScriptNum> decode(const std::vector<unsigned char>& bytes, bool require_minimal,
                                            std::size_t max_size = default_max_size);

    std::int64_t value() const { return value_; }
    std::int32_t to_int32() const;
    std::vector<unsigned char> to_bytes() const { return serialize(value_); }

    static std::vector<unsigned char> serialize(std::int64_t value);
    // Writes the encoding of `value` into `out`, reusing its storage.
    static void serialize_into(std::int64_t value, std::vector<unsigned char>& out);
    static bool is_minimal(const std::vector<unsigned char>& bytes);
    static bool is_minimally_encoded(const std::vector<unsigned char>& bytes,
                                     std::size_t max_size = default_max_size)
    {
        return bytes.size() <= max_size && is_minimal(bytes);
    }
    // Rewrites `bytes` into the minimal encoding of the same number; returns
    // whether anything changed.
    static bool minimally_encode(std::vector<unsigned char>& bytes);

    friend bool operator==(const CScriptNum& a, const CScriptNum& b) { return a.value_ == b.value_; }

private:
    std::int64_t value_;
};
