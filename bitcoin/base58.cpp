/*
 * Converts between bytes and Base58Check text by long multiplication in a buffer sized ahead for
 * the largest result. The encoder appends the checksum and then converts; the decoder converts
 * first, then splits the checksum off and compares it. Leading zeros are counted apart in both
 * directions, because a number written in any base does not show them.
 */
#include "bitcoin/base58.h"

#include "base/secret_buffer.h"
#include "bitcoin/hash256.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view alphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr std::size_t checksum_size = 4;

}  // namespace

std::string encode_base58check(std::span<const unsigned char> payload)
{
    std::vector<unsigned char> bytes(payload.begin(), payload.end());
    const Hash256 check = double_sha256(bytes.data(), bytes.size());
    bytes.insert(bytes.end(), check.bytes.begin(), check.bytes.begin() + checksum_size);

    // Counted with the checksum already appended, so the zeros of an all-zero payload may run on
    // into it. The decoder turns each leading '1' back into one zero byte, so the lengths still
    // agree.
    const auto zeros = static_cast<std::size_t>(std::find_if(bytes.begin(), bytes.end(),
                                                             [](unsigned char b) { return b != 0; }) -
                                                bytes.begin());
    // Base 256 to base 58, most significant digit first; log(256)/log(58)
    // is below 1.38.
    std::vector<unsigned char> digits(bytes.size() * 138 / 100 + 1);
    // Digits filled so far, at the right end of the buffer. The inner loop visits all of them even
    // when the carry is 0, since each must still be multiplied by 256.
    std::size_t used = 0;
    for (std::size_t i = zeros; i < bytes.size(); ++i) {
        unsigned carry = bytes[i];
        std::size_t k = 0;
        // Bytes 01 00 as an example: the first leaves digit 1; the second makes 256 * 1 = 256,
        // which leaves digit 24 and carries 4. The digits 4, 24 are 4 * 58 + 24 = 256.
        for (auto it = digits.rbegin(); (carry != 0 || k < used) && it != digits.rend(); ++it, ++k) {
            carry += 256u * *it;
            *it = static_cast<unsigned char>(carry % 58);
            carry /= 58;
        }
        used = k;
    }
    auto first = digits.begin() + static_cast<std::ptrdiff_t>(digits.size() - used);
    while (first != digits.end() && *first == 0)
        ++first;
    std::string text(zeros, '1');
    for (; first != digits.end(); ++first)
        text += alphabet[*first];
    wipe_memory(bytes.data(), bytes.size());
    wipe_memory(digits.data(), digits.size());
    return text;
}

bool decode_base58check(std::string_view text, std::vector<unsigned char>& payload)
{
    const auto ones = static_cast<std::size_t>(std::find_if(text.begin(), text.end(),
                                                            [](char c) { return c != '1'; }) -
                                               text.begin());
    // Base 58 to base 256; log(58)/log(256) is below 0.733.
    std::vector<unsigned char> bytes(text.size() * 733 / 1000 + 1);
    std::size_t used = 0;
    bool valid = true;
    for (std::size_t i = ones; i < text.size() && valid; ++i) {
        // The position in the alphabet is the digit's value: '1' is 0 and 'z' is 57.
        const std::size_t digit = alphabet.find(text[i]);
        if (digit == std::string_view::npos) {
            valid = false;
            break;
        }
        unsigned carry = static_cast<unsigned>(digit);
        std::size_t k = 0;
        for (auto it = bytes.rbegin(); (carry != 0 || k < used) && it != bytes.rend(); ++it, ++k) {
            carry += 58u * *it;
            *it = static_cast<unsigned char>(carry % 256);
            carry /= 256;
        }
        used = k;
    }
    auto first = bytes.end() - static_cast<std::ptrdiff_t>(used);
    while (first != bytes.end() && *first == 0)
        ++first;
    std::vector<unsigned char> whole(ones, 0);
    whole.insert(whole.end(), first, bytes.end());
    wipe_memory(bytes.data(), bytes.size());
    // Exactly four bytes is the checksum of an empty payload; anything shorter cannot hold a
    // checksum. On failure `payload` keeps what it held before the call.
    if (valid && whole.size() >= checksum_size) {
        const std::size_t size = whole.size() - checksum_size;
        const Hash256 check = double_sha256(whole.data(), size);
        valid = std::memcmp(check.bytes.data(), whole.data() + size, checksum_size) == 0;
        if (valid)
            payload.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    } else {
        valid = false;
    }
    wipe_memory(whole.data(), whole.size());
    return valid;
}
