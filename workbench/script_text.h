#pragma once

#include <tessel/script.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// The word-based script text notation of script documents, transaction
// script cells and compiler listings. Words are separated by spaces, tabs and
// line feeds (a carriage return is part of a word):
//
//   L<n>        the single byte n, n < 76 ("L" alone is 0)
//   <decimal>   0 -> OP_0, 1..16 -> OP_1..OP_16, 17..75 -> that push-opcode
//               byte, -1 -> OP_1NEGATE, >= 76 and < -1 -> a minimal push of
//               the number
//   0x<hex>     the bytes themselves, not a push
//   '<text>'    a push of the characters between the quotes
//   OP_DUP, DUP an opcode by name (case-sensitive)
//
// A word that writes a push opcode (a byte below 76, or OP_PUSHDATA1/2/4)
// obliges the next word to add exactly the bytes it announces; for
// OP_PUSHDATA1/2/4 the next word is the length field, and the word after it
// the data. A requirement still open at the end of the text is not an error.

struct compiled_script_text {
    std::string message;  // empty on success
    bool ok = true;       // true exactly when `message` is empty
    CScript script;       // empty on failure
    // On a parse failure: where the word that failed begins in the text
    // given, and its length.
    std::size_t error_offset = 0;
    std::size_t error_length = 0;
};

// A parse failure: the user-facing message and the word it happened at.
class script_text_error : public std::runtime_error {
public:
    script_text_error(const std::string& message, std::size_t offset_, std::size_t length_)
        : std::runtime_error(message), offset(offset_), length(length_) {}

    std::size_t offset;  // of the failing word in the parsed text
    std::size_t length;
};

// Throws script_text_error with the user-facing message when the text does
// not parse. Comments are not recognised here; see compile_script_text.
CScript parse_script_text(std::string_view text);

// Removes, in each line, a "#" and everything after it up to the line feed.
std::string remove_script_comments(std::string_view text);

// The entry for everything that turns user text into script: removes
// comments, parses, and turns a failure into its message ("Unknown error"
// for an exception other than std::runtime_error). Never throws.
compiled_script_text compile_script_text(std::string_view text);

// How script_to_text shows the data of a push: data of up to 4 bytes as the
// number it stands for (as JSON "asm" members do), or every push as its
// bytes, which a number would hide (0x00000080 and 0x00 both read as 0).
enum class push_data_form { numbers, bytes };

// Prints a script for transaction views, JSON "asm" members and traces.
// Pushes show their opcode, then their data in `form`, longer data always as
// 0x-hex; with `decode_signatures` (and a script that is not provably
// unspendable) data that passes the strict signature encoding check prints
// without its hash-type byte, followed by the type's name in brackets. A
// truncated push prints "[error]" and ends the text. Not the inverse of
// parse_script_text. Never throws.
std::string script_to_text(const CScript& script, bool decode_signatures,
                           push_data_form form = push_data_form::numbers);

// `script` in the notation, on one line, so that parse_script_text gives
// back exactly its bytes, whatever they are: opcodes by name, a push as its
// length and its data ("L2 0x6869", "OP_PUSHDATA1 0x4c 0x..."), and bytes
// that name no opcode or a push cut short as hex. Never throws.
std::string script_to_exact_text(const CScript& script);
