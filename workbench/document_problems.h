#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A problem an editor underlines in a document while it is typed: what the
// tool and the studio would say on reading, running or compiling it.
struct document_problem {
    enum class level { error, warning };

    std::size_t line = 0;   // from 0
    std::size_t first = 0;  // the bytes of the line it covers: [first, last)
    std::size_t last = 0;
    level severity = level::error;
    std::string message;
};

// The problems of the document `text` whose file is `path`, by the kind its
// name gives (.tsl, .spend, anything else a .script):
//  - a script: each line that does not parse, at the word that failed; an
//    OP_IF (or OP_NOTIF) still open after the last line, at its line;
//  - a Tessel program: the compiler's error, on its line;
//  - both: a line after "Breakpoints" that is no breakpoint number, script
//    text that line most likely cut off;
//  - a spend: what is wrong with the file, each script it names that is
//    not a file, and a transaction it is tied to that cannot be read
//    (names resolve against the folder of `path`).
// Only the files a spend names are read.
std::vector<document_problem> document_problems(const std::string& path, std::string_view text);
