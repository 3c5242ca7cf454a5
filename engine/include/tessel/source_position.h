#pragma once

#include <cstdint>

// A place in Tessel source. `line` counts the newlines before the place
// (0-based; messages print it plus one). `column` is the offset of the place
// minus the offset of the last newline before it, so it is 0-based on the
// first line and 1-based after. `offset` is the byte offset in the source,
// which the listing writer uses to copy a statement's text.
struct source_position {
    std::int64_t column = 0;
    std::uint64_t line = 0;
    std::int64_t offset = 0;
};

// The source range of one compiled statement: an entry of the statement map.
struct stmt {
    source_position begin;
    source_position end;
};
