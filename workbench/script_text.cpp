/*
 * Translates between script bytes and their word notation. On the way in, comments are cut, the
 * text is split into words, each word appends its bytes, and a tracker checks that what follows a
 * push opcode has the announced size; errors carry the failing word's position, mapped back to the
 * text as the user gave it. On the way out there are two printers: one for reading, which may lose
 * detail, and an exact one whose output must parse back to the same bytes, so it depends on the
 * parser's word rules and on the same name lookup.
 */
#include "workbench/script_text.h"

#include "bitcoin/sighash_types.h"
#include "workbench/opcode_table.h"

#include <tessel/hex.h>
#include <tessel/script_flags.h>
#include <tessel/script_num.h>
#include <tessel/sigencoding.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// The opcode names hashed by their text, so looking a word up needs neither
// a std::string nor a tree walk. Keys view the strings of opcode_table(),
// which live until the process ends.
class opcode_index {
public:
    opcode_index()
    {
        // Open addressing with linear probing: a taken slot sends the name on to the next,
        // wrapping at the end. Both this loop and the one in find stop only at an empty slot, so
        // the table must hold fewer names than there are slots.
        for (const auto& [name, opcode] : opcode_table()) {
            std::size_t i = hash(name) & mask;
            while (!slots_[i].key.empty())
                i = (i + 1) & mask;
            slots_[i] = {name, static_cast<unsigned char>(opcode)};
        }
    }

    // The opcode byte, or -1 when the word is no opcode name.
    int find(std::string_view word) const
    {
        for (std::size_t i = hash(word) & mask; !slots_[i].key.empty(); i = (i + 1) & mask)
            if (slots_[i].key == word)
                return slots_[i].opcode;
        return -1;
    }

private:
    // About 200 names: a load of under one half keeps probe runs short.
    static constexpr std::size_t slot_count = 512;
    static constexpr std::size_t mask = slot_count - 1;

    static std::size_t hash(std::string_view word)
    {
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (const char c : word)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    }

    struct slot {
        // An empty key marks a free slot, so no opcode name may be empty.
        std::string_view key;
        unsigned char opcode = 0;
    };
    std::array<slot, slot_count> slots_{};
};

const opcode_index& opcodes_by_name()
{
    static const opcode_index index;
    return index;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool all_digits(std::string_view s)
{
    // True for an empty string as well, which makes a bare "L" the byte 0 and obliges append_word
    // to catch "-" before its decimal case.
    for (const char c : s)
        if (!is_digit(c))
            return false;
    return true;
}

bool is_separator(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

[[noreturn]] void fail_unparsable(std::string_view text)
{
    throw std::runtime_error("Error parsing script: " + std::string(text));
}

// The count that a word obliges the following word to add.
class push_tracker {
public:
    // Returns the requirement the coming word must meet and clears it.
    std::uint64_t take_expected()
    {
        const std::uint64_t e = expected_;
        expected_ = 0;
        return e;
    }

    // After a word added `added` bytes at `first`, given what was expected of it.
    void after_word(const unsigned char* first, std::size_t added, std::uint64_t expected_in)
    {
        // A word that was expected is checked for size alone. Its bytes are data or a length, so
        // they never count as a push opcode, even when there is just one.
        if (expected_in != 0) {
            if (added != expected_in)
                throw std::runtime_error("Wrong number of bytes being pushed. Expected:" +
                                         std::to_string(expected_in) +
                                         " Pushed:" + std::to_string(added));
            if (width_ != 0) {
                // Those bytes were an OP_PUSHDATA length field: the data comes next.
                std::uint64_t length = 0;
                // The length field is little-endian, so it is read from its last byte down: 0x00
                // 0x01 gives 1, then 1 * 256 + 0 = 256.
                for (unsigned i = width_; i-- > 0;)
                    length = (length << 8) | first[i];
                // A length of 0 leaves nothing expected, so the next word is free and no empty
                // data word has to follow.
                expected_ = length;
                width_ = 0;
            }
            return;
        }
        // Only a word of a single byte can announce a push. Longer ones, such as 0x026869 or a
        // quoted text, are taken as complete and not looked into.
        if (added != 1)
            return;
        const unsigned char b = first[0];
        if (b < OP_PUSHDATA1) {
            expected_ = b;
        } else if (b <= OP_PUSHDATA4) {
            // Takes two steps: after OP_PUSHDATA1 one byte is expected, and when that is 0x4c, the
            // word after it must add 76.
            width_ = b == OP_PUSHDATA1 ? 1 : b == OP_PUSHDATA2 ? 2 : 4;
            expected_ = width_;
        }
    }

private:
    std::uint64_t expected_ = 0;
    unsigned width_ = 0;  // 1, 2 or 4 while the expected bytes are a length field
};

// "L<digits>": a raw byte below OP_PUSHDATA1, usually a push opcode.
void append_length_specifier(CScript& script, std::string_view digits)
{
    unsigned n = 0;
    for (const char c : digits) {
        n = n * 10 + static_cast<unsigned>(c - '0');
        // Testing after each digit keeps n at 75 or less before the next multiplication, so a long
        // run of digits cannot overflow it.
        if (n >= OP_PUSHDATA1)
            throw std::runtime_error("Length specifier is too big (>= OP_PUSHDATA1).");
    }
    script.push_back(static_cast<unsigned char>(n));
}

// A decimal word with at least one digit. Small values become single bytes
// so that a user can write push opcodes as numbers; below -1 and from 76 up
// there is no such byte, and the number is pushed as a script number.
void append_decimal(CScript& script, std::string_view word, std::string_view text)
{
    const bool negative = word[0] == '-';
    std::uint64_t magnitude = 0;
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;  // |INT64_MIN|
    for (const char c : word.substr(negative ? 1 : 0)) {
        const unsigned d = static_cast<unsigned>(c - '0');
        // Tested before multiplying, so that magnitude * 10 + d never passes 2^63. That bound
        // itself is let through here because it is valid with a minus sign; the check after the
        // loop refuses it without one.
        if (magnitude > (limit - d) / 10)
            fail_unparsable(text);  // does not fit a signed 64-bit number
        magnitude = magnitude * 10 + d;
    }
    if (!negative && magnitude == limit)
        fail_unparsable(text);
    // Negated while still unsigned: for 2^63 the result converts to INT64_MIN, whereas negating it
    // as a signed number would overflow.
    const std::int64_t n = negative ? static_cast<std::int64_t>(0 - magnitude)
                                    : static_cast<std::int64_t>(magnitude);
    if (n >= OP_PUSHDATA1 || n < -1)
        script.append_number(n);
    else if (n == 0)
        script.push_back(OP_0);
    else if (n >= 1 && n <= 16)
        script.push_back(static_cast<unsigned char>(n + (OP_1 - 1)));
    else if (n > 16)
        script.push_back(static_cast<unsigned char>(n));
    else
        script.push_back(OP_1NEGATE);
}

void append_hex_word(CScript& script, std::string_view digits, std::vector<unsigned char>& scratch)
{
    scratch.resize(digits.size() / 2);
    // The length is tested first because the buffer was sized by rounding down: three digits make
    // room for one byte, and decode_hex must not run on them.
    if (digits.size() % 2 != 0 || !decode_hex(digits, scratch.data()))
        throw std::runtime_error(
            "Hex numbers expected to be formatted in full-byte chunks (ex: 0x00 instead of 0x0)");
    script.append(scratch.data(), scratch.data() + scratch.size());
}

void append_word(CScript& script, std::string_view word, std::string_view text,
                 std::vector<unsigned char>& scratch)
{
    // Needs a non-empty word, which the splitting in parse_script_text ensures. The order of the
    // cases matters: a word like 2DUP starts with a digit but fails the all-digits test, and so
    // goes on to the name lookup.
    const char first = word[0];
    if (first == 'L' && all_digits(word.substr(1))) {
        append_length_specifier(script, word.substr(1));
    } else if (word == "-") {
        // Most likely a number cut short; taken for 0 it would push silently.
        throw std::runtime_error("Error parsing script: '-' is not a number (write 0 or OP_0 for an empty push)");
    } else if ((is_digit(first) || first == '-') && all_digits(word.substr(1))) {
        append_decimal(script, word, text);
    } else if (word.size() > 2 && word.starts_with("0x")) {
        append_hex_word(script, word.substr(2), scratch);
    } else if (word.size() >= 2 && first == '\'' && word.back() == '\'') {
        // The quoted text cannot hold a space, tab or line feed, since the text was already split
        // there. The size test before this keeps a lone quote from serving as both ends.
        const auto* quoted = reinterpret_cast<const unsigned char*>(word.data() + 1);
        script.append_push(quoted, word.size() - 2);
    } else if (const int opcode = opcodes_by_name().find(word); opcode >= 0) {
        script.push_back(static_cast<unsigned char>(opcode));
    } else {
        fail_unparsable(text);
    }
}

}  // namespace

CScript parse_script_text(std::string_view text)
{
    CScript script;
    push_tracker tracker;
    std::vector<unsigned char> scratch;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (true) {
        while (i < n && is_separator(text[i]))
            ++i;
        if (i == n)
            break;
        const std::size_t start = i;
        while (i < n && !is_separator(text[i]))
            ++i;
        const std::size_t before = script.size();
        // Taken before the word is appended, so each requirement binds one word only, and
        // after_word is free to set the next.
        const std::uint64_t expected_in = tracker.take_expected();
        try {
            append_word(script, text.substr(start, i - start), text, scratch);
            // The pointer is formed from `before` only now, because appending may have moved the
            // script's buffer.
            tracker.after_word(script.data() + before, script.size() - before, expected_in);
        } catch (const std::runtime_error& e) {
            throw script_text_error(e.what(), start, i - start);
        }
    }
    return script;
}

std::string remove_script_comments(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t hash = text.find('#', pos);
        if (hash == std::string_view::npos) {
            kept.append(text.substr(pos));
            break;
        }
        kept.append(text.substr(pos, hash - pos));
        // Resumes at the line feed, not after it, so it is kept and still separates the last word
        // before the comment from the first word of the next line.
        pos = text.find('\n', hash);
        if (pos == std::string_view::npos)
            break;
    }
    return kept;
}

namespace {

// Where the character at `offset` of remove_script_comments(text) stands in
// `text`.
std::size_t offset_before_comments_removed(std::string_view text, std::size_t offset)
{
    // Walks the same kept stretches as remove_script_comments and uses up `offset` on them. For "1
    // #a\n2x" the kept text is "1 \n2x" with 2x at offset 3: the first stretch takes 2, the next
    // starts at index 4, and 4 + 1 = 5 is where 2x stands.
    std::size_t pos = 0;
    while (true) {
        const std::size_t hash = std::min(text.find('#', pos), text.size());
        if (offset < hash - pos)
            return pos + offset;
        offset -= hash - pos;
        pos = text.find('\n', hash);
        if (pos == std::string_view::npos)
            return text.size();
    }
}

}  // namespace

compiled_script_text compile_script_text(std::string_view text)
{
    compiled_script_text result;
    // Kept because `text` may be pointed at the uncommented copy, which is destroyed before a
    // handler runs. Offsets are therefore mapped using `given`.
    const std::string_view given = text;
    try {
        // Most text has no comment: parse it in place rather than copy megabytes.
        std::string uncommented;
        if (text.find('#') != std::string_view::npos) {
            uncommented = remove_script_comments(text);
            text = uncommented;
        }
        if (!text.empty())
            result.script = parse_script_text(text);
    } catch (const script_text_error& e) {
        result.message = e.what();
        result.error_offset = text.data() == given.data() ? e.offset
                                                          : offset_before_comments_removed(given, e.offset);
        result.error_length = e.length;
    } catch (const std::runtime_error& e) {
        result.message = e.what();
    } catch (...) {
        result.message = "Unknown error";
    }
    result.ok = result.message.empty();
    if (!result.ok)
        result.script.clear();
    return result;
}

namespace {

void append_push_data(std::string& out, const std::vector<unsigned char>& data, bool decode_signatures,
                      push_data_form form)
{
    if (form == push_data_form::numbers) {
        if (const auto number = CScriptNum::decode(data, false)) {
            out += std::to_string(number->to_int32());
            return;
        }
    }
    if (decode_signatures) {
        const unsigned char hash_type = data.back();
        std::uint32_t flags = flag_strict_encoding;
        // Follows the signature's own fork-id bit, so signatures with and without it are each
        // checked under the matching rules.
        if (hash_type & SIGHASH_FORKID)
            flags |= flag_enable_forkid;
        const char* name = sighash_name(hash_type);
        if (name != nullptr && CheckSignatureEncoding(data, flags, nullptr)) {
            out += "0x";
            // Leaves out the last byte, the hash type, because the name in brackets stands for it.
            append_hex(out, data.data(), data.size() - 1);
            out += '[';
            out += name;
            out += ']';
            return;
        }
    }
    out += "0x";
    append_hex(out, data.data(), data.size());
}

}  // namespace

std::string script_to_text(const CScript& script, bool decode_signatures, push_data_form form)
{
    decode_signatures = decode_signatures && !is_provably_unspendable(script);
    std::string out;
    std::vector<unsigned char> data;
    const unsigned char* pos = script.begin();
    while (pos < script.end()) {
        if (!out.empty())
            out += ' ';
        opcodetype opcode;
        if (!next_op(script, pos, opcode, &data)) {
            out += "[error]";
            break;
        }
        if (opcode > OP_PUSHDATA4) {
            out += opcode_name(opcode);
            continue;
        }
        // OP_0 takes this path too, as a push of length 0. A direct push of 0x6869 prints as "2
        // 26984" in numbers form and "2 0x6869" in bytes form.
        if (opcode >= OP_PUSHDATA1) {
            out += opcode_name(opcode);
            out += ' ';
            out += std::to_string(data.size());
        } else {
            out += std::to_string(static_cast<unsigned>(opcode));
        }
        out += ' ';
        append_push_data(out, data, decode_signatures, form);
    }
    return out;
}

std::string script_to_exact_text(const CScript& script)
{
    std::string text;
    const auto word = [&text](std::string_view w) {
        if (!text.empty())
            text += ' ';
        text += w;
    };
    const auto hex_word = [&word](const unsigned char* first, const unsigned char* last) {
        word("0x" + encode_hex(std::vector<unsigned char>(first, last)));
    };
    std::vector<unsigned char> data;
    const unsigned char* pos = script.begin();
    while (pos < script.end()) {
        const unsigned char* const start = pos;
        opcodetype opcode;
        if (!next_op(script, pos, opcode, &data)) {
            // A push cut short: one word, so that no length is checked.
            hex_word(start, script.end());
            break;
        }
        // The L form is needed because a plain 2 would parse as OP_2, not as the byte that pushes
        // two bytes.
        if (opcode > OP_0 && opcode < OP_PUSHDATA1) {
            word("L" + std::to_string(opcode));
            hex_word(start + 1, pos);
            continue;
        }
        const std::string name = opcode_word(opcode);
        // The name is used only if the parser's own lookup turns it back into this opcode;
        // otherwise the raw bytes are written, which need no name.
        if (opcodes_by_name().find(name) != static_cast<int>(opcode)) {
            hex_word(start, pos);
            continue;
        }
        word(name);
        if (opcode >= OP_PUSHDATA1 && opcode <= OP_PUSHDATA4) {
            // next_op left `pos` behind the data, so stepping back over it finds the end of the
            // length field. For 0x4c 0x02 0x68 0x69 that is offset 2, giving "OP_PUSHDATA1 0x02
            // 0x6869".
            const unsigned char* const length_end = pos - data.size();
            hex_word(start + 1, length_end);
            // Empty data must add no word: a bare "0x" does not parse as hex, and after a zero
            // length the parser expects nothing.
            if (!data.empty())
                hex_word(length_end, pos);
        }
    }
    return text;
}
