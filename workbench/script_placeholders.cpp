/*
 * Builds the fixed byte strings that mark the open slots of a template, and recognises them again
 * by comparing whole contents. Each value is made once, on first use, and handed out by const
 * reference, so writing and counting work from the same bytes.
 */
#include "workbench/script_placeholders.h"

#include "bitcoin/script_operations.h"

#include <array>
#include <cstddef>

namespace {

placeholder_bytes placeholder(unsigned char first, unsigned char fill, std::size_t size)
{
    placeholder_bytes bytes(size, fill);
    // The first byte overwrites one filler byte, so `size` includes it and must be at least 1.
    bytes.front() = first;
    return bytes;
}

const std::array<placeholder_bytes, 3>& keys()
{
    static const std::array<placeholder_bytes, 3> made = {
        placeholder(0x00, 0x00, 33), placeholder(0x0d, 0xdd, 33), placeholder(0x0e, 0xfe, 33)};
    return made;
}

}  // namespace

const placeholder_bytes& signature_placeholder()
{
    static const placeholder_bytes made = placeholder(0x30, 0x00, 72);
    return made;
}

const placeholder_bytes& key_placeholder(int n)
{
    // `n` must be 0, 1 or 2: this index is not range-checked.
    return keys()[static_cast<std::size_t>(n)];
}

const placeholder_bytes& key_hash_placeholder()
{
    static const placeholder_bytes made = placeholder(0x00, 0x00, 20);
    return made;
}

bool is_signature_placeholder(const std::vector<unsigned char>& data)
{
    return data == signature_placeholder();
}

bool is_key_placeholder(const std::vector<unsigned char>& data)
{
    for (const placeholder_bytes& key : keys())
        if (data == key)
            return true;
    return false;
}

std::size_t signature_placeholders_in(const CScript& script)
{
    std::size_t count = 0;
    for (const script_operation& op : script_operations(script))
        count += op.is_push() && is_signature_placeholder(op.data) ? 1 : 0;
    return count;
}
