/*
 * Gathers the words of a language from the tables of the opcodes and the Tessel compiler, grouped
 * by the role an editor colours them by, so a word added to a table appears here without a change.
 */
#include "editor_words.h"

#include "workbench/opcode_table.h"

#include <tessel/tessel_words.h>

std::vector<word_list> editor_words(editor_language language)
{
    if (language == editor_language::script) {
        word_list opcodes{word_role::opcode, {}};
        for (const auto& [word, opcode] : opcode_table())
            opcodes.words.push_back(word);
        return {opcodes};
    }
    word_list builtins{word_role::builtin, {}};
    // Procedures and functions live in separate tables but share one role, so both go into a
    // single list, procedures first.
    for (const builtin& b : tessel_procedures)
        builtins.words.emplace_back(b.name);
    for (const builtin& b : tessel_functions)
        builtins.words.emplace_back(b.name);
    return {{word_role::keyword, {tessel_keywords.begin(), tessel_keywords.end()}},
            {word_role::constant, {tessel_value_words.begin(), tessel_value_words.end()}},
            builtins};
}
