#pragma once

#include "editor/edit_history.h"

#include <optional>
#include <string>

class multi_line_document;

// Where `sought` begins next in `doc`: at or after `from` when searching
// forward, wholly before it when searching back; the search wraps round
// the end of the text. Nothing when the text does not hold it. A match
// lies within one line; letters match in either case unless `match_case`.
std::optional<text_position> find_text(const multi_line_document& doc, const std::string& sought,
                                       text_position from, bool forward, bool match_case);
