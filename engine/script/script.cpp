/*
 * Stores script bytes in a buffer that sits inline in the object until it outgrows that and moves
 * to a malloc block, and builds, walks and classifies the opcodes held there. The append_ builders
 * turn opcodes, data and numbers into bytes, and append makes room through grown and reserve.
 * Reading goes the other way: next_op decodes one operation at a cursor, and erase_occurrences and
 * is_push_only loop over it.
 */
#include <tessel/script.h>

#include <tessel/script_flags.h>
#include <tessel/script_num.h>
#include <tessel/sighash.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

CScript& CScript::operator=(const CScript& other)
{
    // Self-assignment must be skipped because assign clears the script before it copies.
    if (this != &other)
        assign(other.begin(), other.end());
    return *this;
}

CScript& CScript::operator=(CScript&& other) noexcept
{
    if (this != &other) {
        // The old block has to go first, since steal overwrites heap_ without freeing it.
        release();
        steal(other);
    }
    return *this;
}

std::size_t CScript::grown(std::size_t needed)
{
    // Adds half again, so 100 needed bytes become 150; max falls back to the plain need if the sum
    // wraps.
    return std::max(needed, needed + needed / 2);
}

void CScript::release()
{
    if (on_heap())
        std::free(heap_);
    size_ = 0;
    capacity_ = inline_capacity;
}

void CScript::steal(CScript& other) noexcept
{
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.on_heap())
        heap_ = other.heap_;
    else
        std::memcpy(inline_, other.inline_, size_);
    other.size_ = 0;
    other.capacity_ = inline_capacity;
}

void CScript::reserve(std::size_t n)
{
    if (n <= capacity())
        return;
    if (n > UINT32_MAX)
        throw std::length_error("CScript::reserve");
    // A failed allocation throws before any member changes, so the script stays intact.
    auto* fresh = static_cast<unsigned char*>(std::malloc(n));
    if (fresh == nullptr)
        throw std::bad_alloc();
    if (size_ != 0)
        std::memcpy(fresh, data(), size_);
    if (on_heap())
        std::free(heap_);
    heap_ = fresh;
    capacity_ = static_cast<std::uint32_t>(n);
}

void CScript::append(const unsigned char* first, const unsigned char* last)
{
    const auto n = static_cast<std::size_t>(last - first);
    if (n == 0)
        return;
    if (size_ + n > capacity()) {
        // `first` may point into this script; keep the bytes alive across reserve.
        if (first >= begin() && first < end()) {
            const std::vector<unsigned char> copy(first, last);
            append(copy.data(), copy.data() + copy.size());
            return;
        }
        reserve(grown(size_ + n));
    }
    std::memcpy(data() + size_, first, n);
    size_ += static_cast<std::uint32_t>(n);
}

void CScript::assign(const unsigned char* first, const unsigned char* last)
{
    clear();
    append(first, last);
}

void CScript::erase(const_iterator first, const_iterator last)
{
    auto* d = data();
    const auto from = static_cast<std::size_t>(first - d);
    const auto to = static_cast<std::size_t>(last - d);
    // The ranges can overlap, hence memmove: erasing [2, 5) of 10 bytes moves 5 bytes down to
    // offset 2 and leaves 7.
    std::memmove(d + from, d + to, size_ - to);
    size_ -= static_cast<std::uint32_t>(to - from);
}

bool operator<(const CScript& a, const CScript& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

CScript& CScript::append_opcode(std::int64_t opcode)
{
    if (opcode < 0 || opcode > 0xff)
        throw std::runtime_error("CScript::operator<<(): invalid opcode");
    push_back(static_cast<unsigned char>(opcode));
    return *this;
}

CScript& CScript::append_push(const unsigned char* bytes, std::size_t size)
{
    // The shortest length prefix is chosen: 75 bytes take the single byte 4b, 76 take 4c 4c, and
    // 256 take 4d 00 01, low byte first.
    if (size < OP_PUSHDATA1) {
        push_back(static_cast<unsigned char>(size));
    } else if (size <= 0xff) {
        push_back(OP_PUSHDATA1);
        push_back(static_cast<unsigned char>(size));
    } else if (size <= 0xffff) {
        push_back(OP_PUSHDATA2);
        push_back(static_cast<unsigned char>(size));
        push_back(static_cast<unsigned char>(size >> 8));
    } else {
        push_back(OP_PUSHDATA4);
        for (int shift = 0; shift < 32; shift += 8)
            push_back(static_cast<unsigned char>(size >> shift));
    }
    append(bytes, bytes + size);
    return *this;
}

CScript& CScript::append_number(std::int64_t n)
{
    // OP_1 - 1 is 0x50, so 16 becomes 0x60 and -1 becomes 0x4f, which is OP_1NEGATE.
    if (n == -1 || (n >= 1 && n <= 16))
        return append_opcode(n + (OP_1 - 1));
    if (n == 0)
        return append_opcode(OP_0);
    return append_push(CScriptNum(n).to_bytes());
}

bool next_op(const CScript& script, const unsigned char*& pos, opcodetype& opcode,
             std::vector<unsigned char>* data)
{
    opcode = OP_INVALIDOPCODE;
    if (data != nullptr)
        data->clear();
    const unsigned char* const end = script.end();
    if (pos >= end)
        return false;

    // A failure after this point leaves pos past the opcode, and perhaps past its length field,
    // while opcode reads OP_INVALIDOPCODE.
    const unsigned op = *pos++;
    if (op > OP_PUSHDATA4) {
        opcode = static_cast<opcodetype>(op);
        return true;
    }

    std::size_t length = op;
    std::size_t field = 0;
    if (op == OP_PUSHDATA1)
        field = 1;
    else if (op == OP_PUSHDATA2)
        field = 2;
    else if (op == OP_PUSHDATA4)
        field = 4;
    if (field != 0) {
        if (static_cast<std::size_t>(end - pos) < field)
            return false;
        length = 0;
        for (std::size_t i = 0; i < field; ++i)
            length |= static_cast<std::size_t>(pos[i]) << (8 * i);
        pos += field;
    }
    if (static_cast<std::size_t>(end - pos) < length)
        return false;
    if (data != nullptr)
        data->assign(pos, pos + length);
    pos += length;
    opcode = static_cast<opcodetype>(op);
    return true;
}

int erase_occurrences(CScript& script, const CScript& pattern)
{
    if (pattern.empty())
        return 0;
    const std::size_t n = pattern.size();
    CScript result;
    int found = 0;
    const unsigned char* pos = script.begin();
    const unsigned char* copied = pos;  // start of bytes not yet copied
    opcodetype opcode;
    do {
        // Matches count only at operation boundaries: with pattern 51, the script 01 51 51 becomes
        // 01 51, because the first 51 is pushed data.
        result.append(copied, pos);
        while (static_cast<std::size_t>(script.end() - pos) >= n &&
               std::memcmp(pos, pattern.data(), n) == 0) {
            pos += n;
            ++found;
        }
        copied = pos;
    } while (next_op(script, pos, opcode));
    if (found > 0) {
        // If parsing stopped at a truncated push, copied still marks its start, so that tail is
        // kept unchanged.
        result.append(copied, script.end());
        script = std::move(result);
    }
    return found;
}

bool is_provably_unspendable(const CScript& script)
{
    return (!script.empty() && script[0] == OP_RETURN) || script.size() > max_script_size;
}

bool is_push_only(const CScript& script)
{
    const unsigned char* pos = script.begin();
    opcodetype opcode;
    while (pos < script.end()) {
        // OP_RESERVED lies below OP_16 and so counts as a push. A truncated push fails, and an
        // empty script passes.
        if (!next_op(script, pos, opcode) || opcode > OP_16)
            return false;
    }
    return true;
}

bool is_pay_to_script_hash(const CScript& script)
{
    return script.size() == 23 && script[0] == OP_HASH160 && script[1] == 20 && script[22] == OP_EQUAL;
}

bool cast_to_bool(const valtype& element)
{
    for (std::size_t i = 0; i < element.size(); ++i) {
        // The first nonzero byte decides: 00 80 is false but 80 00 is true, since 80 is a bare
        // sign only in the last byte.
        if (element[i] != 0)
            return !(i == element.size() - 1 && element[i] == 0x80);  // negative zero
    }
    return false;
}

void remove_signature_pushes(CScript& script_code, const valtype& signature, std::uint32_t flags)
{
    const unsigned char hash_type = signature.empty() ? 0 : signature.back();
    // When both the flags and the hash type select the fork id, the script code stays as it is. An
    // empty signature gets hash type 0 and goes on to the removal.
    if ((flags & flag_enable_forkid) != 0 && (hash_type & SIGHASH_FORKID) != 0)
        return;
    CScript pattern;
    pattern.append_push(signature);
    erase_occurrences(script_code, pattern);
}
