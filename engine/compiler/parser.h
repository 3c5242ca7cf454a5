#pragma once

#include "compiler/builtins.h"
#include "compiler/lexer.h"
#include "compiler/syntax_tree.h"

// Recursive-descent parser for Tessel, one statement at a time, so that the
// driver can generate each statement before reading the next. Syntax errors
// are thrown as parse_error; the parser never recovers.
class parser {
public:
    // Parentheses, unary operators, calls and blocks may nest this deep.
    static constexpr int max_nesting = 100;

    explicit parser(lexer& lex) : lex_(lex) {}

    // Parses one statement, then skips the blanks after it.
    // REQUIRES: !lex.at_end().
    node_ptr parse_statement();

private:
    class nesting_guard;

    node_ptr procedure_statement();
    node_ptr assertion_statement();
    node_ptr if_statement();
    node_ptr for_statement();
    node_ptr assignment();
    node_ptr block();
    node_ptr condition();
    node_ptr cfactor();
    node_ptr comparison();
    node_ptr additive();
    node_ptr term();
    node_ptr primary();
    node_ptr call(const builtin* (*lookup)(std::string_view));
    bool peek_is(std::string_view text);

    lexer& lex_;
    int nesting_ = 0;
};
