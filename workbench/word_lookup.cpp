/*
 * Builds the hover texts and completion lists for script words and Tessel words. For a script,
 * script_word_at cuts the word out of a line and describe_script_word explains it, first from the
 * opcode table and otherwise by compiling the word and decoding the result. Tessel words are
 * matched by name against the built-in tables, the keywords and the caller's variables. Nothing is
 * kept between calls; an empty result means there is nothing to show.
 */
#include "workbench/word_lookup.h"

#include "workbench/opcode_table.h"
#include "workbench/script_text.h"

#include <tessel/hex.h>
#include <tessel/script.h>
#include <tessel/script_num.h>
#include <tessel/tessel_words.h>

#include <algorithm>

namespace {

// Only the low byte of `value` is shown.
std::string byte_text(unsigned value)
{
    return "0x" + encode_hex(std::vector<unsigned char>{static_cast<unsigned char>(value)});
}

// "OP_DUP (0x76): x -> x x": the opcode, its byte, and what it takes from
// the main stack and leaves there.
std::string describe_opcode(opcodetype opcode)
{
    std::string text = opcode_word(opcode) + " (" + byte_text(opcode) + ")";
    const auto info = std::find_if(std::begin(opcode_list), std::end(opcode_list),
                                   [opcode](const opcode_info& op) { return op.value == opcode; });
    // An opcode without an entry in the list is still described, by name and byte alone.
    if (info != std::end(opcode_list))
        text += ": " + std::string(info->effect);
    return text;
}

// The same bytes are given in every reading that applies: the single byte 0x41 reads as hex 41,
// number 65 and text "A". The number is left out when the bytes do not decode as one.
std::string describe_push(const std::vector<unsigned char>& data)
{
    std::string text = "push of " + std::to_string(data.size()) + " byte" + (data.size() == 1 ? "" : "s") +
                       ": hex " + (data.empty() ? "(none)" : encode_hex(data));
    if (const auto number = CScriptNum::decode(data, false))
        text += ", number " + std::to_string(number->value());
    // all_of is true for an empty range, so without the first test an empty push would show an
    // empty text. The range is printable ASCII, 0x20 to 0x7e.
    if (!data.empty() &&
        std::all_of(data.begin(), data.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; }))
        text += ", text \"" + std::string(data.begin(), data.end()) + "\"";
    return text;
}

std::string describe_builtin(const builtin& b, const char* kind)
{
    // any_arity is a marker rather than a count, so it is tested before the number is printed.
    return std::string(kind) + " " + std::string(b.name) + ": compiles to " + opcode_word(b.opcode) + " (" +
           byte_text(b.opcode) + ")" +
           (b.arity == builtin::any_arity ? ", any number of arguments"
                                          : ", " + std::to_string(b.arity) + " argument" + (b.arity == 1 ? "" : "s"));
}

}  // namespace

// The result is a view into the caller's line. `first` is set only when a word is found.
std::string_view script_word_at(std::string_view line, std::size_t at, std::size_t& first)
{
    // A comment runs from any "#" to the line's end, inside quotes too.
    line = line.substr(0, line.find('#'));
    // With the comment already cut off, a position inside it lies past the end and is caught here,
    // as is one just after the last character.
    if (at >= line.size() || line[at] == ' ' || line[at] == '\t')
        return {};
    // In "OP_DUP OP_ADD" with `at` 9, first walks back to 7 and last is 13, the line's length,
    // giving "OP_ADD".
    first = at;
    while (first > 0 && line[first - 1] != ' ' && line[first - 1] != '\t')
        --first;
    // find_first_of returns npos when no blank follows, and min turns that into the line's length.
    const std::size_t last = std::min(line.find_first_of(" \t", at), line.size());
    return line.substr(first, last - first);
}

std::string describe_script_word(std::string_view word)
{
    const auto& table = opcode_table();
    if (const auto found = table.find(std::string(word)); found != table.end())
        return describe_opcode(found->second);
    // Words outside the table, such as pushes, are explained by what they compile to.
    const compiled_script_text compiled = compile_script_text(word);
    if (!compiled.ok)
        return {};
    const unsigned char* pos = compiled.script.begin();
    opcodetype opcode;
    std::vector<unsigned char> data;
    // The word must compile to exactly one operation; bytes left after the first mean that no
    // single description fits.
    if (!next_op(compiled.script, pos, opcode, &data) || pos != compiled.script.end())
        return {};
    // Opcodes up to OP_PUSHDATA4 are pushes with data in the script. OP_0 falls in that range but
    // carries none, so it is described as an opcode.
    return opcode <= OP_PUSHDATA4 && opcode != OP_0 ? describe_push(data) : describe_opcode(opcode);
}

// The first match wins, so a variable that shares a built-in's name or a keyword is shown as that
// word.
std::string describe_tessel_word(std::string_view word, const std::vector<tessel_variable>& variables)
{
    for (const builtin& b : tessel_procedures)
        if (b.name == word)
            return describe_builtin(b, "procedure");
    for (const builtin& b : tessel_functions)
        if (b.name == word)
            return describe_builtin(b, "function");
    if (std::find(tessel_keywords.begin(), tessel_keywords.end(), word) != tessel_keywords.end())
        return "keyword " + std::string(word);
    if (word == tessel_tos)
        return "tos: the top of the main stack";
    for (const tessel_variable& v : variables)
        if (v.name == word)
            return "variable " + v.name + ": alternate-stack slot " + std::to_string(v.slot) +
                   " (from the bottom), first assigned on line " + std::to_string(v.line + 1);
    return {};
}

std::vector<completion_word> script_completions()
{
    std::vector<completion_word> words;
    for (const auto& [word, opcode] : opcode_table())
        words.push_back({word, completion_word::kind::keyword});
    return words;
}

// The groups are joined as they come, without sorting or removing duplicates. Names are copied, so
// the list does not depend on `variables` afterwards.
std::vector<completion_word> tessel_completions(const std::vector<tessel_variable>& variables)
{
    std::vector<completion_word> words;
    for (const std::string_view word : tessel_keywords)
        words.push_back({std::string(word), completion_word::kind::keyword});
    for (const std::string_view word : tessel_value_words)
        words.push_back({std::string(word), completion_word::kind::keyword});
    for (const builtin& b : tessel_procedures)
        words.push_back({std::string(b.name), completion_word::kind::builtin});
    for (const builtin& b : tessel_functions)
        words.push_back({std::string(b.name), completion_word::kind::builtin});
    for (const tessel_variable& v : variables)
        words.push_back({v.name, completion_word::kind::variable});
    return words;
}
