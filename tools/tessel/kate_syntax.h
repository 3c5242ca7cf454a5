#pragma once

#include "editor_words.h"

#include <string>

// A syntax definition (XML) for Kate and the editors built on its
// highlighting, its words from editor_words; it names the highlighting
// modes "Tessel script" and "Tessel", which Kate's LSP client settings
// start tessel lsp for.
std::string kate_syntax(editor_language language);
