#pragma once

#include <tessel/opcodes.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A stack element: the interpreter's unit of data.
using valtype = std::vector<unsigned char>;

class CScriptNum;

// An element is false when every byte is zero, or all are zero but a last
// 0x80 (negative zero); the empty element is false.
bool cast_to_bool(const valtype& element);

// Script bytes: opcodes with their inline push data. Up to 28 bytes live
// inside the object, so short scripts and typical stack-sized values need no
// heap allocation. Value semantics.
class CScript {
public:
    static constexpr std::size_t inline_capacity = 28;

    using value_type = unsigned char;
    using iterator = unsigned char*;
    using const_iterator = const unsigned char*;

    CScript() = default;
    CScript(const unsigned char* first, const unsigned char* last) { assign(first, last); }
    explicit CScript(const std::vector<unsigned char>& bytes)
        : CScript(bytes.data(), bytes.data() + bytes.size()) {}
    CScript(const CScript& other) { assign(other.begin(), other.end()); }
    CScript(CScript&& other) noexcept { steal(other); }
    CScript& operator=(const CScript& other);
    CScript& operator=(CScript&& other) noexcept;
    ~CScript() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return on_heap() ? capacity_ : inline_capacity; }

    unsigned char* data() { return on_heap() ? heap_ : inline_; }
    const unsigned char* data() const { return on_heap() ? heap_ : inline_; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    unsigned char& operator[](std::size_t i) { return data()[i]; }
    unsigned char operator[](std::size_t i) const { return data()[i]; }

    void reserve(std::size_t n);
    void clear() { size_ = 0; }
    void push_back(unsigned char b)
    {
        if (size_ == capacity())
            reserve(grown(size_ + 1));
        data()[size_++] = b;
    }
    void append(const unsigned char* first, const unsigned char* last);
    void assign(const unsigned char* first, const unsigned char* last);
    // Removes [first, last), which must lie inside this script.
    void erase(const_iterator first, const_iterator last);

    // Building operations; each appends and returns *this so calls chain.
    // REQUIRES for append_opcode: opcode <= 0xff, else std::runtime_error
    // "CScript::operator<<(): invalid opcode".
    CScript& append_opcode(std::int64_t opcode);
    CScript& append_push(const unsigned char* bytes, std::size_t size);
    CScript& append_push(const std::vector<unsigned char>& bytes)
    {
        return append_push(bytes.data(), bytes.size());
    }
    CScript& append_number(std::int64_t n);

    friend bool operator==(const CScript& a, const CScript& b)
    {
        return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data(), b.data(), a.size_) == 0);
    }
    friend bool operator<(const CScript& a, const CScript& b);

private:
    bool on_heap() const { return capacity_ > inline_capacity; }
    static std::size_t grown(std::size_t needed);
    void release();
    void steal(CScript& other) noexcept;

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = inline_capacity;  // above inline_capacity: heap_ is live
    union {
        unsigned char inline_[inline_capacity];
        unsigned char* heap_;
    };
};

// Reads the operation at `pos` and advances past it. `opcode` is set to
// OP_INVALIDOPCODE and `data` (when given) cleared first. Returns false at the
// end of the script or when a push runs past it; never throws.
bool next_op(const CScript& script, const unsigned char*& pos, opcodetype& opcode,
             std::vector<unsigned char>* data = nullptr);

// Removes every occurrence of `pattern` that starts on an operation boundary
// of `script`; returns how many were removed.
int erase_occurrences(CScript& script, const CScript& pattern);

// The script code a signature is checked against: unless the signature uses
// FORKID under the FORKID rules (flag_enable_forkid in `flags`), any push
// of the signature itself is removed (a signature cannot sign itself).
void remove_signature_pushes(CScript& script_code, const valtype& signature, std::uint32_t flags);

bool is_provably_unspendable(const CScript& script);

// Every operation reads and is a push or a number: opcodes up to OP_16
// (OP_RESERVED among them, as nodes count it).
bool is_push_only(const CScript& script);

// Exactly OP_HASH160, a push of 20 bytes, OP_EQUAL: an output whose spender
// supplies the script that is run (with flag_p2sh).
bool is_pay_to_script_hash(const CScript& script);

// The interpreter's limits. Scripts longer than this are rejected.
inline constexpr std::size_t max_script_size = 10000;
// The main and alternate stacks together hold at most this many elements
// after each operation.
inline constexpr std::size_t max_stack_size = 1000;
// Results of OP_CAT and OP_NUM2BIN are at most this long; pushed data has
// no limit.
inline constexpr std::size_t max_element_result_size = 520;
