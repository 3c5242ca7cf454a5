#pragma once

#include "editor_words.h"

#include <string>

// A TextMate grammar (JSON) for the language, its words from editor_words:
// what VS Code, among others, colours with.
std::string textmate_grammar(editor_language language);
