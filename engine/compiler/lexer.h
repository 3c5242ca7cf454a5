#pragma once

#include <tessel/source_position.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

enum class token_kind : std::int32_t {
    undefined = 0,  // marks an empty lookahead slot; never produced
    integer = 1,    // decimal digits
    hex = 2,        // 0x constant; the text holds the digits only
    boolean = 3,    // true, false
    standard = 4,   // operators, punctuation and keywords
    name = 5,       // $NAME, an environment reference; the text omits the $
    ident = 6,      // plain identifiers
};

struct token {
    std::string text;
    token_kind kind = token_kind::undefined;
};

// "type=_std, value=';'": how tokens appear in messages.
std::string printed(const token& t);

// Every lexical or syntax error. The driver reports position.line + 1.
class parse_error : public std::runtime_error {
public:
    parse_error(const std::string& message, const source_position& where)
        : std::runtime_error(message), position(where) {}

    source_position position;
};

// Tokenizer with one token of lookahead over a whole source held in memory.
// The source must outlive the lexer. Errors are thrown as parse_error.
class lexer {
public:
    explicit lexer(std::string_view source) : source_(source) {}

    // Consumes white space and # comments.
    void skip_blanks();
    // The next token, left in place.
    const token& peek();
    // Takes the next token; throws "Unexpected token: ..." unless it has `kind`.
    token next(token_kind kind);
    // Takes the next token; throws unless it is the operator or keyword `text`.
    void expect(std::string_view text);
    // Takes the next token and reports it as unexpected.
    [[noreturn]] void reject_next();
    // Where the held lookahead token was asked for (the end of the previous
    // token or blank run), else the current place.
    source_position position() const;
    bool at_end() const { return !lookahead_ && pos_ >= source_.size(); }

    // Throws parse_error(message) at position(): the one way errors leave the
    // lexer and the parser.
    [[noreturn]] void syntax_error(const std::string& message) const;

private:
    token take();
    token read_token();
    bool next_char_is(char c) const { return pos_ < source_.size() && source_[pos_] == c; }
    std::string_view take_run(bool (*belongs)(char));
    token two_char(char first, char second);

    std::string_view source_;
    std::size_t pos_ = 0;
    std::optional<token> lookahead_;
    source_position lookahead_position_;
    std::size_t last_newline_ = 0;
    std::uint64_t line_ = 0;
};
