#pragma once

#include "workbench/tessel_variables.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The words of scripts and Tessel programs as an editor looks them up:
// what hovering over one shows and what may be typed. Every word comes from
// the tables the notation's parser and the compiler read (the opcode table,
// Tessel's words), so an editor knows exactly the words they know.

// The script word around byte `at` of `line`, words being separated by
// blanks as the notation separates them; its first byte in `first`. Empty
// between words and within a comment.
std::string_view script_word_at(std::string_view line, std::size_t at, std::size_t& first);

// What hovering over the script word `word` shows: for an opcode its name,
// byte and what it takes from the main stack and leaves there; for a push
// its length and its hex, number and text readings; empty for anything
// else.
std::string describe_script_word(std::string_view word);

// What hovering over the Tessel word `word` shows: a built-in's opcode, a
// keyword, or for one of `variables` its slot; empty for anything else.
std::string describe_tessel_word(std::string_view word, const std::vector<tessel_variable>& variables);

// A word an editor offers to type, and what it is.
struct completion_word {
    enum class kind { keyword, builtin, variable };
    std::string word;
    kind what = kind::keyword;
};

// What an editor offers in a script: every opcode name, with and without
// OP_, as keywords, in order.
std::vector<completion_word> script_completions();

// What it offers in a Tessel program: the keywords, true, false and tos,
// the built-ins, then `variables`.
std::vector<completion_word> tessel_completions(const std::vector<tessel_variable>& variables);
