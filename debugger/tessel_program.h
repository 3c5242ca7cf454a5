#pragma once

#include "base/outcome.h"

#include <tessel/script.h>
#include <tessel/script_compiler.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class script_element;
class script_engine_debugger;
struct stmt;

// A compiled Tessel program as the source-level debugger runs it: the
// script of every generated element, and for each element its statement and
// the source line where that statement's text begins. A copy, so that it
// stays valid whatever the compiler does next.
class Tessel_program {
public:
    Tessel_program() = default;
    // REQUIRES: `statements` and `elements` come from one compilation of
    // `source`.
    Tessel_program(std::string_view source, const std::vector<stmt>& statements,
                   const std::vector<script_element>& elements);

    std::size_t size() const { return statement_.size(); }
    bool empty() const { return statement_.empty(); }
    // -1 for an element that belongs to no statement.
    std::int64_t statement(std::size_t element) const { return statement_[element]; }
    // The 0-based line of the element's statement; an element of no
    // statement stands on the line of the element before it (line 0 when
    // there is none).
    int line(std::size_t element) const { return line_[element]; }
    // The end of the run of elements that begins at `element` and belongs to
    // its statement: what one Step Over runs.
    std::size_t statement_end(std::size_t element) const;
    // The script of elements [first, last).
    CScript script(std::size_t first, std::size_t last) const;

private:
    CScript script_;
    std::vector<std::size_t> offset_;  // of each element in script_, and the end
    std::vector<std::int64_t> statement_;
    std::vector<int> line_;
};

// The line where the statement's text begins: its range starts right after
// the previous token, so blanks and comments before the first token are
// skipped.
int statement_line(std::string_view source, const stmt& s);

struct compiled_program {
    outcome result;
    // On failure, what the statements before the error generated.
    Tessel_program program;
};

// Compiles `source` with a Tessel compiler for debugging or display, with
// no listing: the compiler's symbols, statements and elements then describe
// it. The compiler's options are otherwise left as they are.
compiled_program compile_program(script_engine_debugger& compiler, const std::string& source);
