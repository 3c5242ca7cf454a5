/*
 * Evaluates a script against the caller's main stack, alternate stack and condition flags, and
 * reports the outcome as a bool plus an error code. EvalScript checks the script size and hands
 * over to an interpreter object, whose run() decodes one opcode at a time. Branch opcodes go to
 * conditional(); in an executing branch run() pushes data itself or calls step(), which handles
 * short opcodes in place and passes the others to helpers. The stacks and flags are changed in
 * place, so they carry state from one call to the next. Signature and lock-time questions go to
 * the checker passed in.
 */
#include <tessel/interpreter.h>

#include "crypto/sha1.h"

#include <tessel/ripemd160.h>
#include <tessel/script_num.h>
#include <tessel/sha256.h>
#include <tessel/sigencoding.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr int max_pubkeys_per_multisig = 20;
// An operand too long to be a number, or not minimally encoded when the flags
// ask for that, has no code of its own.
constexpr ScriptError_t err_not_a_number = err_unknown;

// The false entries among a caller's conditional flags. A run fed line by
// line counts them once per line, so a deep nest must not cost a step per
// entry: libstdc++ walks a vector<bool> bit by bit, so its words are read
// here directly (libc++ already counts words in std::count). The usual nest
// is all true, which one pass over the words settles.
std::size_t count_false(const std::vector<bool>& flags)
{
#ifdef __GLIBCXX__
    using word = std::_Bit_type;
    constexpr std::size_t word_bits = std::numeric_limits<word>::digits;
    const word* words = flags.begin()._M_p;
    const std::size_t full = flags.size() / word_bits;
    const std::size_t rest = flags.size() % word_bits;
    // The bits above the last flag in a partial word are unspecified, so they are masked off. With
    // 64-bit words, 70 flags give full = 1, rest = 6 and a mask of 0x3f.
    const word rest_mask = rest == 0 ? 0 : (word{1} << rest) - 1;
    word falses[4] = {};
    std::size_t i = 0;
    for (; i + 4 <= full; i += 4)
        for (std::size_t k = 0; k < 4; ++k)
            falses[k] |= ~words[i + k];
    for (; i < full; ++i)
        falses[0] |= ~words[i];
    // With rest at 0 there is no partial word, and words[full] would lie past the last word in
    // use.
    if (rest != 0)
        falses[0] |= ~words[full] & rest_mask;
    // The accumulators gather complemented words, so a bit is set in one only where some flag was
    // false; all zero means every flag is true.
    if ((falses[0] | falses[1] | falses[2] | falses[3]) == 0)
        return 0;
    std::size_t trues = 0;
    for (i = 0; i < full; ++i)
        trues += static_cast<std::size_t>(std::popcount(words[i]));
    if (rest != 0)
        trues += static_cast<std::size_t>(std::popcount(words[full] & rest_mask));
    return flags.size() - trues;
#else
    return static_cast<std::size_t>(std::count(flags.begin(), flags.end(), false));
#endif
}

// The condition stack belongs to the caller; `false_count` mirrors it so that
// "is this branch executing" costs nothing per opcode however deep the nesting.
class condition_stack {
public:
    explicit condition_stack(std::vector<bool>& flags) : flags_(flags), false_count_(count_false(flags)) {}
    bool executing() const { return false_count_ == 0; }
    bool empty() const { return flags_.empty(); }
    void push(bool value)
    {
        flags_.push_back(value);
        false_count_ += value ? 0 : 1;
    }
    void pop()
    {
        false_count_ -= flags_.back() ? 0 : 1;
        flags_.pop_back();
    }
    // An OP_ELSE inside a skipped branch flips its own entry too. With an outer false and an inner
    // false the count goes from 2 to 1, so the code still does not execute until the outer entry
    // changes.
    void toggle_top()
    {
        const bool now = !flags_.back();
        flags_.back() = now;
        if (now)
            --false_count_;
        else
            ++false_count_;
    }

private:
    std::vector<bool>& flags_;
    std::size_t false_count_;
};

// Buffers of popped elements, kept for the next push: pushing a small number,
// copying an element and dropping one then reach the allocator only while a
// buffer has to grow. Lives for one evaluation and holds at most `capacity`
// buffers; elements popped while it is full free theirs.
class spare_elements {
public:
    // Takes `element`'s buffer when there is room; `element` is left empty or
    // as it was, ready to be destroyed either way.
    void keep(valtype& element)
    {
        if (count_ < capacity)
            element.swap(spares_[count_++]);
    }
    // Gives `element` (empty, just pushed) a kept buffer when there is one.
    void reuse(valtype& element)
    {
        if (count_ > 0) {
            element.swap(spares_[--count_]);
            element.clear();
        }
    }

private:
    static constexpr std::size_t capacity = 16;
    valtype spares_[capacity];
    std::size_t count_ = 0;
};

// The main-stack depth each opcode needs, by byte, from the opcode table.
constexpr std::array<std::uint8_t, 256> make_required_depths()
{
    // Bytes without a table entry keep depth 0, so they pass the depth check in run() and reach
    // step(), whose default case refuses codes it does not know.
    std::array<std::uint8_t, 256> depths{};
    for (const opcode_info& op : opcode_list)
        depths[op.value] = op.depth;
    return depths;
}

constexpr auto required_depth = make_required_depths();

bool set_error(ScriptError_t* error, ScriptError_t code)
{
    if (error != nullptr)
        *error = code;
    return false;
}

// Would pushing `data` with `opcode` be the shortest way to push it?
bool is_minimal_push(const valtype& data, opcodetype opcode)
{
    const std::size_t size = data.size();
    if (size == 0)
        return opcode == OP_0;
    if (size == 1 && data[0] >= 1 && data[0] <= 16)
        return false;  // OP_1 .. OP_16 should have been used
    if (size == 1 && data[0] == 0x81)
        return false;  // OP_1NEGATE should have been used
    // The opcodes 1 to 75 are themselves the push length, so a 20-byte push must use opcode 20,
    // and one of 80 bytes OP_PUSHDATA1 rather than OP_PUSHDATA2.
    if (size <= 75)
        return opcode == size;
    if (size <= 255)
        return opcode == OP_PUSHDATA1;
    if (size <= 65535)
        return opcode == OP_PUSHDATA2;
    return true;
}

// Byte-string shifts: the element is one big-endian bit string whose length
// does not change; bits shifted out are lost.
constexpr unsigned char right_masks[8] = {0xff, 0xfe, 0xfc, 0xf8, 0xf0, 0xe0, 0xc0, 0x80};
// In both tables entry n selects the bits of a byte that stay together in one target byte when
// shifting by n; the complement selects those that spill into its neighbour.
constexpr unsigned char left_masks[8] = {0xff, 0x7f, 0x3f, 0x1f, 0x0f, 0x07, 0x03, 0x01};

// The whole-byte part of n moves the index and the remainder splits each byte in two. Shifting 12
// 34 by 4 gives 01 for the first byte and 20 | 03 = 23 for the second; the last 4 is lost.
valtype shift_right(const valtype& x, std::uint64_t n)
{
    const std::size_t length = x.size();
    valtype result(length, 0);
    const unsigned bit = static_cast<unsigned>(n % 8);
    const std::uint64_t bytes = n / 8;
    if (bytes >= length)
        return result;
    const unsigned char mask = right_masks[bit];
    for (std::size_t i = 0; i + bytes < length; ++i) {
        const std::size_t k = i + static_cast<std::size_t>(bytes);
        result[k] |= static_cast<unsigned char>((x[i] & mask) >> bit);
        if (k + 1 < length)
            result[k + 1] |= static_cast<unsigned char>((x[i] & ~mask) << (8 - bit));
    }
    return result;
}

valtype shift_left(const valtype& x, std::uint64_t n)
{
    const std::size_t length = x.size();
    valtype result(length, 0);
    const unsigned bit = static_cast<unsigned>(n % 8);
    const std::uint64_t bytes = n / 8;
    if (bytes >= length)
        return result;
    const unsigned char mask = left_masks[bit];
    // The decrement happens within the test, so i runs from length - 1 down to `bytes` and k = i -
    // bytes never wraps. 12 34 shifted by 4 gives 23 40.
    for (std::size_t i = length; i-- > bytes;) {
        const std::size_t k = i - static_cast<std::size_t>(bytes);
        result[k] |= static_cast<unsigned char>((x[i] & mask) << bit);
        if (k >= 1)
            result[k - 1] |= static_cast<unsigned char>((x[i] & ~mask) >> (8 - bit));
    }
    return result;
}

template <typename Hasher>
void hash_in_place(valtype& element)
{
    unsigned char digest[Hasher::output_size];
    Hasher().write(element.data(), element.size()).finalize(digest);
    element.assign(digest, digest + Hasher::output_size);
}

// Two hashes in a row: OP_HASH160 and OP_HASH256.
template <typename Inner, typename Outer>
void hash_twice_in_place(valtype& element)
{
    unsigned char inner[Inner::output_size];
    Inner().write(element.data(), element.size()).finalize(inner);
    unsigned char outer[Outer::output_size];
    Outer().write(inner, sizeof inner).finalize(outer);
    element.assign(outer, outer + Outer::output_size);
}

// The opcode dispatch. The depth an opcode always needs is checked before its
// case from the opcode table; a case checks only what depends on the flags or
// the operands. On failure the stacks stay as the failing operation left them.
class interpreter {
public:
    interpreter(script_stack& stack, script_stack& altstack, std::vector<bool>& exec_flags,
                const CScript& script, std::uint32_t flags, const BaseSignatureChecker& checker,
                ScriptError_t* error)
        : stack_(stack), altstack_(altstack), conditions_(exec_flags), script_(script),
          flags_(flags), checker_(checker), error_(error),
          require_minimal_((flags & flag_minimal_data) != 0), code_start_(script.begin())
    {
    }

    bool run();

private:
    bool fail(ScriptError_t code) { return set_error(error_, code); }
    // Depth 1 is the top element. The caller must know that the element exists, and the reference
    // is invalid once a push reallocates the stack or a pop removes the element.
    valtype& top(std::size_t depth = 1) { return *(stack_.end() - static_cast<std::ptrdiff_t>(depth)); }
    bool has(std::size_t depth) const { return stack_.size() >= depth; }
    // The number `element` encodes, or nothing when an operand may not be
    // read as one (see err_not_a_number).
    std::optional<CScriptNum> number(const valtype& element,
                                     std::size_t max_size = CScriptNum::default_max_size) const
    {
        return CScriptNum::decode(element, require_minimal_, max_size);
    }
    // Pushes an empty element, on a popped element's buffer when one is kept.
    [[gnu::always_inline]] valtype& push_element()
    {
        valtype& element = stack_.emplace_back();
        spares_.reuse(element);
        return element;
    }
    [[gnu::always_inline]] void push_copy(std::size_t depth)
    {
        // The push comes first because it may move the stack's storage, which would leave a
        // reference to the source dangling. The new element is now at depth 1, so the source has
        // moved to depth + 1.
        valtype& copy = push_element();
        copy = top(depth + 1);
    }
    void push_number(std::int64_t n) { CScriptNum::serialize_into(n, push_element()); }
    // False is the empty element, true the one byte 01.
    void push_bool(bool value)
    {
        valtype& element = push_element();
        if (value)
            element.push_back(1);
    }
    [[gnu::always_inline]] void pop()
    {
        spares_.keep(stack_.back());
        stack_.pop_back();
    }

    // Inlined into run() so that the cheap opcodes cost no call.
    [[gnu::always_inline]] bool step(opcodetype opcode, const unsigned char* pos);
    bool conditional(opcodetype opcode, bool executing);
    bool unary_arithmetic(opcodetype opcode);
    bool binary_arithmetic(opcodetype opcode);
    bool splice(opcodetype opcode);
    bool bitwise(opcodetype opcode);
    bool check_sig(opcodetype opcode, const unsigned char* end);
    bool check_multisig(opcodetype opcode, const unsigned char* end);
    bool lock_time(opcodetype opcode);

    script_stack& stack_;
    script_stack& altstack_;
    spare_elements spares_;
    condition_stack conditions_;
    const CScript& script_;
    const std::uint32_t flags_;
    const BaseSignatureChecker& checker_;
    ScriptError_t* const error_;
    const bool require_minimal_;
    const unsigned char* code_start_;  // moved by OP_CODESEPARATOR
};

bool interpreter::run()
{
    const unsigned char* pos = script_.begin();
    const unsigned char* const end = script_.end();
    valtype push_data;
    while (pos < end) {
        const bool executing = conditions_.executing();
        opcodetype opcode;
        if (*pos > OP_PUSHDATA4)  // the common case needs none of next_op's push handling
            opcode = static_cast<opcodetype>(*pos++);
        else if (!next_op(script_, pos, opcode, &push_data))
            return fail(err_bad_opcode);

        // Branch opcodes are handled even when not executing, so that nested OP_IF and OP_ENDIF
        // pairs stay matched. Other opcodes in a skipped branch are only stepped over; a push
        // there is still decoded, so that its data bytes are not taken for opcodes.
        if (opcode >= OP_IF && opcode <= OP_ENDIF) {
            if (!conditional(opcode, executing))
                return false;
        } else if (executing) {
            if (opcode <= OP_PUSHDATA4) {
                if (require_minimal_ && !is_minimal_push(push_data, opcode))
                    return fail(err_push_not_minimal);
                push_element().swap(push_data);  // the next push is read into a spare buffer
            } else if (stack_.size() < required_depth[opcode]) {
                return fail(err_stack_underflow);
            } else if (!step(opcode, pos)) {
                return false;
            }
        }

        // Both stacks share one limit, tested after each opcode, so a single opcode may take the
        // total past it before the run fails.
        if (stack_.size() + altstack_.size() > max_stack_size)
            return fail(err_stack_too_big);
    }
    // Branches still open here are no error: their flags stay in the caller's vector and govern
    // the next script run with it.
    return true;
}

// OP_IF .. OP_ENDIF, plus OP_VERIF and OP_VERNOTIF, which fail even inside a
// branch that is not executing.
bool interpreter::conditional(opcodetype opcode, bool executing)
{
    switch (opcode) {
    case OP_IF:
    case OP_NOTIF: {
        // In a skipped branch the pushed entry is false and the stack is not touched; the matching
        // OP_ENDIF then removes this entry rather than the outer one.
        bool value = false;
        if (executing) {
            // The table's depth check in run() covers only opcodes on their way to step(), so this
            // one is made here.
            if (!has(1))
                return fail(err_bad_if_structure);
            const valtype& condition = top();
            if ((flags_ & flag_minimal_if) != 0 &&
                (condition.size() > 1 || (condition.size() == 1 && condition[0] != 1)))
                return fail(err_if_argument_not_minimal);
            value = cast_to_bool(condition);
            if (opcode == OP_NOTIF)
                value = !value;
            pop();
        }
        conditions_.push(value);
        return true;
    }
    case OP_ELSE:
        if (conditions_.empty())
            return fail(err_bad_if_structure);
        conditions_.toggle_top();
        return true;
    case OP_ENDIF:
        if (conditions_.empty())
            return fail(err_bad_if_structure);
        conditions_.pop();
        return true;
    default:  // OP_VERIF, OP_VERNOTIF
        return fail(err_bad_opcode);
    }
}

// `pos` is the byte after the opcode. The main-stack depth from the table has been checked by
// run(), so the cases read top() without a test of their own unless the depth depends on an
// operand or a flag.
inline bool interpreter::step(opcodetype opcode, const unsigned char* pos)
{
    switch (opcode) {
    case OP_1NEGATE:
    case OP_1: case OP_2: case OP_3: case OP_4: case OP_5: case OP_6: case OP_7: case OP_8:
    case OP_9: case OP_10: case OP_11: case OP_12: case OP_13: case OP_14: case OP_15: case OP_16:
        // OP_5 is 0x55 and OP_1 - 1 is 0x50, giving the byte 05. 0x81 is 1 with the sign bit set,
        // the number -1.
        push_element().push_back(static_cast<unsigned char>(opcode == OP_1NEGATE ? 0x81 : opcode - (OP_1 - 1)));
        return true;

    case OP_NOP:
        return true;

    case OP_NOP1:
    case OP_NOP4: case OP_NOP5: case OP_NOP6: case OP_NOP7:
    case OP_NOP8: case OP_NOP9: case OP_NOP10:
        if ((flags_ & flag_discourage_nops) != 0)
            return fail(err_upgradable_nop);
        return true;

    case OP_CHECKLOCKTIMEVERIFY:
    case OP_CHECKSEQUENCEVERIFY:
        return lock_time(opcode);

    case OP_VERIFY:
        if (!cast_to_bool(top()))
            return fail(err_verify_failed);
        pop();
        return true;

    case OP_RETURN:
        return fail(err_return_encountered);

    case OP_TOALTSTACK:
        altstack_.push_back(std::move(top()));
        stack_.pop_back();
        return true;

    case OP_FROMALTSTACK:
        // The table counts only main-stack elements, so the alternate stack is checked here.
        if (altstack_.empty())
            return fail(err_altstack_underflow);
        stack_.push_back(std::move(altstack_.back()));
        altstack_.pop_back();
        return true;

    case OP_2DROP:
        pop();
        pop();
        return true;

    case OP_2DUP:
    case OP_3DUP: {
        const std::size_t n = opcode == OP_2DUP ? 2 : 3;
        // Each push moves the older elements one place deeper, so the same depth then names the
        // next source: for x1 x2 it copies x1, then x2.
        for (std::size_t i = 0; i < n; ++i)
            push_copy(n);
        return true;
    }

    case OP_2OVER:
        push_copy(4);
        push_copy(4);
        return true;

    case OP_2ROT: {
        const auto first = stack_.end() - 6;
        std::rotate(first, first + 2, stack_.end());
        return true;
    }

    case OP_2SWAP:
        std::swap(top(4), top(2));
        std::swap(top(3), top(1));
        return true;

    case OP_IFDUP:
        if (cast_to_bool(top()))
            push_copy(1);
        return true;

    case OP_DEPTH:
        // The size is read before the push, so the count leaves out its own result.
        push_number(static_cast<std::int64_t>(stack_.size()));
        return true;

    case OP_DROP:
        pop();
        return true;

    case OP_DUP:
        push_copy(1);
        return true;

    case OP_NIP:
        std::swap(top(2), top(1));
        pop();
        return true;

    case OP_OVER:
        push_copy(2);
        return true;

    case OP_PICK:
    case OP_ROLL: {
        const auto index = number(top());
        if (!index)
            return fail(err_not_a_number);
        const std::int32_t n = index->to_int32();
        // The index is removed first, so n counts from the element below it. With a b c and n = 2,
        // depth is 3: OP_PICK gives a b c a, and OP_ROLL gives b c a.
        pop();
        if (n < 0 || static_cast<std::size_t>(n) >= stack_.size())
            return fail(err_stack_underflow);
        const auto depth = static_cast<std::ptrdiff_t>(n) + 1;
        if (opcode == OP_PICK)
            push_copy(static_cast<std::size_t>(depth));
        else
            std::rotate(stack_.end() - depth, stack_.end() - depth + 1, stack_.end());
        return true;
    }

    case OP_ROT:
        std::rotate(stack_.end() - 3, stack_.end() - 2, stack_.end());
        return true;

    case OP_SWAP:
        std::swap(top(2), top(1));
        return true;

    case OP_TUCK:  // x1 x2 -> x2 x1 x2
        push_copy(1);
        std::swap(top(3), top(2));
        return true;

    case OP_CAT:
    case OP_SPLIT:
    case OP_NUM2BIN:
    case OP_BIN2NUM:
    case OP_SIZE:
        return splice(opcode);

    case OP_INVERT:
    case OP_AND:
    case OP_OR:
    case OP_XOR:
    case OP_EQUAL:
    case OP_EQUALVERIFY:
    case OP_LSHIFT:
    case OP_RSHIFT:
        return bitwise(opcode);

    case OP_1ADD:
    case OP_1SUB:
    case OP_NEGATE:
    case OP_ABS:
    case OP_NOT:
    case OP_0NOTEQUAL:
        return unary_arithmetic(opcode);

    case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: case OP_MOD:
    case OP_BOOLAND: case OP_BOOLOR: case OP_NUMEQUAL: case OP_NUMEQUALVERIFY:
    case OP_NUMNOTEQUAL: case OP_LESSTHAN: case OP_GREATERTHAN:
    case OP_LESSTHANOREQUAL: case OP_GREATERTHANOREQUAL: case OP_MIN: case OP_MAX:
        return binary_arithmetic(opcode);

    case OP_WITHIN: {
        const auto x = number(top(3));
        const auto min = number(top(2));
        const auto max = number(top(1));
        if (!x || !min || !max)
            return fail(err_not_a_number);
        pop();
        pop();
        pop();
        // The upper bound is exclusive: with bounds 5 and 6, the number 5 is within and 6 is not.
        push_bool(min->value() <= x->value() && x->value() < max->value());
        return true;
    }

    case OP_RIPEMD160:
    case OP_SHA1:
    case OP_SHA256:
    case OP_HASH160:
    case OP_HASH256:
        switch (opcode) {
        case OP_RIPEMD160: hash_in_place<ripemd160>(top()); break;
        case OP_SHA1: hash_in_place<sha1>(top()); break;
        case OP_SHA256: hash_in_place<sha256>(top()); break;
        case OP_HASH160: hash_twice_in_place<sha256, ripemd160>(top()); break;
        default: hash_twice_in_place<sha256, sha256>(top()); break;
        }
        return true;

    case OP_CODESEPARATOR:
        // Signatures checked after this cover the script from the byte behind the separator. A
        // separator in a skipped branch has no effect, since step() is not reached.
        code_start_ = pos;
        return true;

    case OP_CHECKSIG:
    case OP_CHECKSIGVERIFY:
        return check_sig(opcode, script_.end());

    case OP_CHECKMULTISIG:
    case OP_CHECKMULTISIGVERIFY:
        return check_multisig(opcode, script_.end());

    default:
        return fail(err_bad_opcode);
    }
}

bool interpreter::unary_arithmetic(opcodetype opcode)
{
    valtype& element = top();
    const auto operand = number(element);
    if (!operand)
        return fail(err_not_a_number);
    std::int64_t a = operand->value();
    // Operands have at most four bytes, so their magnitude is at most 2147483647 and nothing here
    // overflows 64 bits. A result may need five bytes: 2147483647 plus 1 is stored as 00 00 00 80
    // 00, which later arithmetic refuses as an operand.
    switch (opcode) {
    case OP_1ADD: a += 1; break;
    case OP_1SUB: a -= 1; break;
    case OP_NEGATE: a = -a; break;
    case OP_ABS: a = a < 0 ? -a : a; break;
    case OP_NOT: a = a == 0; break;
    default: a = a != 0; break;  // OP_0NOTEQUAL
    }
    CScriptNum::serialize_into(a, element);
    return true;
}

bool interpreter::binary_arithmetic(opcodetype opcode)
{
    const auto left = number(top(2));
    const auto right = number(top(1));
    if (!left || !right)
        return fail(err_not_a_number);
    const std::int64_t a = left->value();
    const std::int64_t b = right->value();
    std::int64_t result;
    switch (opcode) {
    case OP_ADD: result = a + b; break;
    case OP_SUB: result = a - b; break;
    // The largest product is (2^31 - 1)^2, which is below 2^63.
    case OP_MUL: result = a * b; break;
    case OP_DIV:
        if (b == 0)
            return fail(err_division_by_zero);
        // C++ division truncates towards zero and the remainder takes the dividend's sign: -7 and
        // 2 give -3 here and -1 under OP_MOD.
        result = a / b;
        break;
    case OP_MOD:
        if (b == 0)
            return fail(err_modulo_by_zero);
        result = a % b;
        break;
    case OP_BOOLAND: result = a != 0 && b != 0; break;
    case OP_BOOLOR: result = a != 0 || b != 0; break;
    case OP_NUMEQUAL:
    case OP_NUMEQUALVERIFY: result = a == b; break;
    case OP_NUMNOTEQUAL: result = a != b; break;
    case OP_LESSTHAN: result = a < b; break;
    case OP_GREATERTHAN: result = a > b; break;
    case OP_LESSTHANOREQUAL: result = a <= b; break;
    case OP_GREATERTHANOREQUAL: result = a >= b; break;
    case OP_MIN: result = std::min(a, b); break;
    default: result = std::max(a, b); break;  // OP_MAX
    }
    // The right operand is dropped and the result overwrites the left; both numbers were copied
    // out beforehand. A failing OP_NUMEQUALVERIFY leaves its zero on the stack.
    pop();
    CScriptNum::serialize_into(result, top());
    if (opcode == OP_NUMEQUALVERIFY) {
        if (result == 0)
            return fail(err_numequalverify_failed);
        pop();
    }
    return true;
}

bool interpreter::splice(opcodetype opcode)
{
    switch (opcode) {
    case OP_CAT: {
        valtype& first = top(2);
        const valtype& second = top(1);
        if (first.size() + second.size() > max_element_result_size)
            return fail(err_push_too_big);
        first.insert(first.end(), second.begin(), second.end());
        pop();
        return true;
    }
    case OP_SPLIT: {
        valtype& data = top(2);
        const auto at = number(top(1));
        if (!at)
            return fail(err_not_a_number);
        // A negative position reads as a huge one and fails the range check.
        const auto position = static_cast<std::uint32_t>(at->to_int32());
        if (position > data.size())
            return fail(err_bad_split_range);
        // The tail must be copied out before resize() cuts it off. Splitting aa bb cc at 1 gives
        // aa and bb cc; position 0 or the full size gives one empty part.
        top(1).assign(data.begin() + position, data.end());
        data.resize(position);
        return true;
    }
    case OP_NUM2BIN: {
        const auto wanted = number(top(1));
        if (!wanted)
            return fail(err_not_a_number);
        const auto size = static_cast<std::uint32_t>(wanted->to_int32());
        if (size > max_element_result_size)
            return fail(err_push_too_big);
        pop();
        valtype& value = top();
        CScriptNum::minimally_encode(value);
        if (value.size() > size)
            return fail(err_impossible_encoding);
        if (value.size() == size)
            return true;
        unsigned char sign = 0;
        if (!value.empty()) {
            sign = value.back() & 0x80;
            value.back() &= 0x7f;
        }
        // `size` is larger than value.size() here, hence at least 1, and size - 1 cannot wrap. The
        // sign bit moves to the new last byte: 81 widened to four bytes becomes 01 00 00 80.
        value.resize(size - 1, 0x00);
        value.push_back(sign);
        return true;
    }
    case OP_BIN2NUM:
        // Shortened before the length check, so 01 00 00 00 00 becomes 01 and passes, though it
        // came in with five bytes.
        CScriptNum::minimally_encode(top());
        if (top().size() > CScriptNum::default_max_size)
            return fail(err_number_out_of_range);
        return true;
    default:  // OP_SIZE
        push_number(static_cast<std::int64_t>(top().size()));
        return true;
    }
}

bool interpreter::bitwise(opcodetype opcode)
{
    if (opcode == OP_INVERT) {
        for (auto& byte : top())
            byte = static_cast<unsigned char>(~byte);
        return true;
    }
    switch (opcode) {
    case OP_AND:
    case OP_OR:
    case OP_XOR: {
        valtype& a = top(2);
        const valtype& b = top(1);
        if (a.size() != b.size())
            return fail(err_bad_operand_size);
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (opcode == OP_AND)
                a[i] &= b[i];
            else if (opcode == OP_OR)
                a[i] |= b[i];
            else
                a[i] ^= b[i];
        }
        pop();
        return true;
    }
    case OP_EQUAL:
    case OP_EQUALVERIFY: {
        // Compares bytes and not numbers, so 01 and 01 00 differ though both encode one.
        const bool equal = top(2) == top(1);
        pop();
        pop();
        push_bool(equal);
        if (opcode == OP_EQUALVERIFY) {
            if (!equal)
                return fail(err_equalverify_failed);
            pop();
        }
        return true;
    }
    default: {  // OP_LSHIFT, OP_RSHIFT
        const auto bits = number(top(1));
        if (!bits)
            return fail(err_not_a_number);
        const std::int64_t n = bits->value();
        if (n < 0)
            return fail(err_number_out_of_range);
        // Moved out because both operands are popped before the result is pushed; `bits` is
        // already a copy.
        valtype value = std::move(top(2));
        pop();
        pop();
        const auto count = static_cast<std::uint64_t>(n);
        stack_.push_back(opcode == OP_LSHIFT ? shift_left(value, count) : shift_right(value, count));
        return true;
    }
    }
}

bool interpreter::check_sig(opcodetype opcode, const unsigned char* end)
{
    const valtype& signature = top(2);
    const valtype& pubkey = top(1);
    // Both checks get error_ to record the reason themselves, so false is returned without fail().
    // They run before the checker sees the operands.
    if (!CheckSignatureEncoding(signature, flags_, error_) ||
        !check_pubkey_encoding(pubkey, flags_, error_))
        return false;

    // Covers the script from the last executed OP_CODESEPARATOR, or from its start, to the end. It
    // is a separate object, so removing signature pushes from it leaves the script being run as it
    // is.
    CScript script_code(code_start_, end);
    remove_signature_pushes(script_code, signature, flags_);
    const bool success = checker_.check_signature(signature, pubkey, script_code, flags_);
    // With this flag only an empty signature can yield false on the stack; a failed non-empty one
    // ends the script with both operands still there.
    if (!success && (flags_ & flag_null_fail) != 0 && !signature.empty())
        return fail(err_failed_signature_not_empty);

    pop();
    pop();
    push_bool(success);
    if (opcode == OP_CHECKSIGVERIFY) {
        if (!success)
            return fail(err_checksigverify_failed);
        pop();
    }
    return true;
}

// From the top the stack holds the key count, the keys, the signature count, the signatures and
// one extra element. For 2 of 3 the key count is at depth 1, the keys start at 2, the signature
// count is at 5, the signatures start at 6 and the extra element is at 8.
bool interpreter::check_multisig(opcodetype opcode, const unsigned char* end)
{
    // Depths below are counted from the top: 1 is the key count.
    std::size_t depth = 1;
    const auto key_count = number(top(depth));
    if (!key_count)
        return fail(err_not_a_number);
    int keys = key_count->to_int32();
    if (keys < 0 || keys > max_pubkeys_per_multisig)
        return fail(err_bad_pubkey_count);
    const int key_total = keys;
    std::size_t key_depth = ++depth;
    depth += static_cast<std::size_t>(keys);
    // The depth table cannot know the operands, so the depth is checked again after each count is
    // read and before anything below it is touched.
    if (!has(depth))
        return fail(err_stack_underflow);
    const auto sig_count = number(top(depth));
    if (!sig_count)
        return fail(err_not_a_number);
    int sigs = sig_count->to_int32();
    // Bounded by the key count, as each key can serve at most one signature. Zero signatures skip
    // the matching loop and succeed.
    if (sigs < 0 || sigs > keys)
        return fail(err_bad_signature_count);
    std::size_t sig_depth = ++depth;
    depth += static_cast<std::size_t>(sigs);  // now the dummy's depth
    if (!has(depth))
        return fail(err_stack_underflow);

    // The pushes of all signatures are removed before the first check, so each signature is
    // checked against the same script code.
    CScript script_code(code_start_, end);
    for (int k = 0; k < sigs; ++k)
        remove_signature_pushes(script_code, top(sig_depth + static_cast<std::size_t>(k)), flags_);

    bool success = true;
    // A key is used up by each attempt, a signature only by a match, so signatures must stand in
    // the order of their keys. With keys A B C and signatures by A and C, the signature by C
    // matches C, the one by A fails on B and then matches A.
    while (success && sigs > 0) {
        const valtype& signature = top(sig_depth);
        const valtype& pubkey = top(key_depth);
        if (!CheckSignatureEncoding(signature, flags_, error_) ||
            !check_pubkey_encoding(pubkey, flags_, error_))
            return false;
        if (checker_.check_signature(signature, pubkey, script_code, flags_)) {
            ++sig_depth;
            --sigs;
        }
        ++key_depth;
        --keys;
        // More signatures than keys left cannot all match, so the remaining keys are not tried,
        // nor is their encoding checked.
        if (sigs > keys)
            success = false;
    }

    // Pop everything above the dummy. Once past the key count, the keys and
    // the signature count, the elements popped are signatures.
    std::size_t before_signatures = static_cast<std::size_t>(key_total) + 2;
    // For 2 of 3, depth is 8 and seven elements go: five before the signatures (3 + 2), then the
    // two signatures. before_signatures reaches 0 just as the first signature comes to the top.
    for (std::size_t remaining = depth - 1; remaining > 0; --remaining) {
        if (before_signatures == 0 && !success && (flags_ & flag_null_fail) != 0 && !top().empty())
            return fail(err_failed_signature_not_empty);
        if (before_signatures > 0)
            --before_signatures;
        pop();
    }

    // The loop above stops with the extra element on top; without the flag it is popped whatever
    // it holds.
    if ((flags_ & flag_null_dummy) != 0 && !top().empty())
        return fail(err_dummy_not_zero);
    pop();

    push_bool(success);
    if (opcode == OP_CHECKMULTISIGVERIFY) {
        if (!success)
            return fail(err_checkmultisigverify_failed);
        pop();
    }
    return true;
}

bool interpreter::lock_time(opcodetype opcode)
{
    const bool active = opcode == OP_CHECKLOCKTIMEVERIFY ? (flags_ & flag_check_locktime) != 0
                                                         : (flags_ & flag_check_sequence) != 0;
    // An inactive opcode acts as an upgradable NOP. engine_default_flags sets neither lock-time
    // flag but does set flag_discourage_nops, so under it both opcodes fail here.
    if (!active) {
        if ((flags_ & flag_discourage_nops) != 0)
            return fail(err_upgradable_nop);
        return true;
    }
    if (!has(1))
        return fail(err_stack_underflow);
    // Lock times reach 2^39 - 1, hence five bytes.
    const auto time = number(top(), 5);
    if (!time)
        return fail(err_not_a_number);
    const CScriptNum n = *time;
    // The sign is tested before bit 31, so a negative number cannot use that bit to skip the
    // sequence check.
    if (n.value() < 0)
        return fail(err_negative_locktime);
    if (opcode == OP_CHECKLOCKTIMEVERIFY) {
        if (!checker_.check_lock_time(n))
            return fail(err_locktime_not_met);
    } else if ((n.value() & (std::int64_t{1} << 31)) == 0 && !checker_.check_sequence(n)) {
        // Bit 31 disables the sequence check.
        return fail(err_locktime_not_met);
    }
    // The operand stays on the stack, so a script that is done with it must drop it itself.
    return true;
}

}  // namespace

bool EvalScript(script_stack& stack, script_stack& altstack, std::vector<bool>& exec_flags,
                const CScript& script, std::uint32_t flags, const BaseSignatureChecker& checker,
                ScriptError_t* error)
{
    // Stands until another code replaces it, so an early exit cannot leave a stale one; err_ok is
    // written only after the whole script has run.
    set_error(error, err_unknown);
    if (script.size() > max_script_size)
        return set_error(error, err_script_too_big);
    try {
        interpreter machine(stack, altstack, exec_flags, script, flags, checker, error);
        if (!machine.run())
            return false;
    } catch (...) {
#ifdef TESSEL_FAULTS_ESCAPE
        // Every failure a script can cause is a return value, so anything
        // thrown is a fault the fuzzer must see.
        throw;
#else
        // Running out of memory, say, ends the evaluation like a failed
        // script; nothing may escape to the caller.
        return set_error(error, err_unknown);
#endif
    }
    if (error != nullptr)
        *error = err_ok;
    return true;
}
