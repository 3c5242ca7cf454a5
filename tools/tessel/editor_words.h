#pragma once

#include <string>
#include <vector>

// The languages whose words editors colour: the script notation and Tessel.
enum class editor_language { script, tessel };

// A class of words an editor colours alike.
enum class word_role { opcode, keyword, constant, builtin };

struct word_list {
    word_role role;
    std::vector<std::string> words;
};

// The words of `language` by role, from the tables the notation's parser
// and the compiler read: every opcode name of a script, with and without
// OP_; Tessel's keywords, value words (true, false, tos) and built-ins.
// What the editors' grammars are written from.
std::vector<word_list> editor_words(editor_language language);
