#pragma once

#include <string>

// The languages an editor's grammar colours.
enum class grammar_language { script, tessel };

// A TextMate grammar (JSON) for the language, written from the tables the
// notation's parser and the compiler read: every opcode name of a script,
// with and without OP_, and Tessel's keywords, value words and built-ins.
// Editors that read TextMate grammars (VS Code among them) colour with it.
std::string textmate_grammar(grammar_language language);
