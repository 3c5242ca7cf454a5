/*
 * Turns compiled elements into one script, with tables giving each element's offset in it, its
 * statement and its source line, so that a debugger can cut out a run of elements and tell which
 * line it stands on. The constructor builds the tables in one pass, after statement_line has found
 * where each statement's text begins. compile_program compiles the source and copies the
 * compiler's results into such a program.
 */
#include "debugger/tessel_program.h"

#include "workbench/tessel_compile.h"

#include <tessel/script_element.h>
#include <tessel/source_position.h>
#include <tessel/tessel_compiler.h>

#include <algorithm>

Tessel_program::Tessel_program(std::string_view source, const std::vector<stmt>& statements,
                               const std::vector<script_element>& elements)
{
    std::vector<int> statement_lines;
    statement_lines.reserve(statements.size());
    for (const stmt& s : statements)
        statement_lines.push_back(statement_line(source, s));

    offset_.reserve(elements.size() + 1);
    statement_.reserve(elements.size());
    line_.reserve(elements.size());
    int line = 0;
    for (const script_element& e : elements) {
        offset_.push_back(script_.size());
        if (e.is_data)
            script_.append_push(e.data);
        else
            script_.append_opcode(e.opcode);
        statement_.push_back(e.statement);
        if (e.statement >= 0)
            line = statement_lines[static_cast<std::size_t>(e.statement)];
        line_.push_back(line);
    }
    // The extra offset lets script() accept size() as its last element. Elements of 1, 3 and 1
    // bytes give offsets 0, 1, 4, 5, so script(1, 3) takes the bytes from 1 up to 5.
    offset_.push_back(script_.size());
}

std::size_t Tessel_program::statement_end(std::size_t element) const
{
    // Starts one past element, so a caller looping on the result moves forward. Only neighbours
    // are joined: for statements 0, 0, 1, 0 the end from element 0 is 2.
    std::size_t end = element + 1;
    while (end < size() && statement_[end] == statement_[element])
        ++end;
    return end;
}

CScript Tessel_program::script(std::size_t first, std::size_t last) const
{
    return CScript(script_.begin() + offset_[first], script_.begin() + offset_[last]);
}

int statement_line(std::string_view source, const stmt& s)
{
    auto line = static_cast<int>(s.begin.line);
    bool in_comment = false;
    const auto end = std::min(static_cast<std::size_t>(s.end.offset), source.size());
    for (auto i = static_cast<std::size_t>(s.begin.offset); i < end; ++i) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            in_comment = false;
        } else if (c == '#') {
            in_comment = true;
        } else if (!in_comment && c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f') {
            return line;
        }
    }
    // The range held only blanks and comments, so the line where it starts is used.
    return static_cast<int>(s.begin.line);
}

compiled_program compile_program(script_engine_debugger& compiler, const std::string& source)
{
    const std::uint32_t options = compiler.options();
    compiler.set_options(options & ~Tessel_compiler::option_write_listing);
    std::string listing;
    compiled_program compiled{compile_tessel(compiler, source, listing), {}};
    compiler.set_options(options);
    compiled.program = Tessel_program(source, compiler.statements, compiler.code.elements);
    return compiled;
}
