/*
 * Turns source text into tokens on demand, holding at most one token read ahead. peek() fills the
 * lookahead slot; take() empties it or, when nothing is held, calls read_token(), which skips
 * blanks and picks the token kind from the first character. next(), expect() and reject_next() are
 * built on take(). The line count moves only in skip_blanks(), so no token may span a newline.
 * Errors leave through syntax_error(), which stamps them with position().
 */
#include "compiler/lexer.h"

#include <tessel/hex.h>
#include <tessel/tessel_words.h>

#include <array>

namespace {

// ASCII only, whatever the locale: bytes above 0x7f start no token.
bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_hex_digit(char c)
{
    return hex_digit_value(c) >= 0;
}

bool is_word_char(char c)
{
    return is_letter(c) || is_digit(c) || c == '_';
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_keyword(std::string_view word)
{
    for (std::string_view k : tessel_keywords)
        if (k == word)
            return true;
    return false;
}

constexpr std::string_view single_char_tokens = "%()*+,-/:;[]{}~";

}  // namespace

std::string printed(const token& t)
{
    // Indexed by the numeric value of token_kind, so the order must follow the enum: standard is 4
    // and prints as "_std".
    static constexpr std::array<const char*, 7> kind_names{"_undefined", "_integer", "_hex", "_bool",
                                                           "_std",       "_name",    "_ident"};
    std::string text = "type=";
    text += kind_names[static_cast<std::size_t>(t.kind)];
    if (t.kind != token_kind::undefined)
        text += ", value='" + t.text + "'";
    return text;
}

void lexer::syntax_error(const std::string& message) const
{
    throw parse_error(message, position());
}

source_position lexer::position() const
{
    if (lookahead_)
        return lookahead_position_;
    return {static_cast<std::int64_t>(pos_ - last_newline_), line_, static_cast<std::int64_t>(pos_)};
}

void lexer::skip_blanks()
{
    bool in_comment = false;
    while (pos_ < source_.size()) {
        const char c = source_[pos_];
        // Tested ahead of the comment state, so that the newline ending a # comment is still
        // counted and the text after it is read as code.
        if (c == '\n') {
            last_newline_ = pos_;
            ++line_;
            in_comment = false;
        } else if (!in_comment && c == '#') {
            in_comment = true;
        } else if (!in_comment && !is_blank(c)) {
            return;
        }
        ++pos_;
    }
}

const token& lexer::peek()
{
    if (!lookahead_) {
        // Saved before read_token() moves pos_ past the token; while the token is held, position()
        // answers with this place.
        lookahead_position_ = position();
        lookahead_ = read_token();
    }
    return *lookahead_;
}

token lexer::take()
{
    if (!lookahead_)
        return read_token();
    token t = std::move(*lookahead_);
    lookahead_.reset();
    return t;
}

token lexer::next(token_kind kind)
{
    // By the time the kind is compared, take() has emptied the lookahead, so a mismatch is
    // reported at a place past the offending token.
    token t = take();
    if (t.kind != kind)
        syntax_error("Unexpected token: " + printed(t));
    return t;
}

void lexer::reject_next()
{
    syntax_error("Unexpected token: " + printed(take()));
}

void lexer::expect(std::string_view text)
{
    const token t = take();
    if (t.kind != token_kind::standard || t.text != text)
        syntax_error("Expected: '" + std::string(text) + "', got '" + t.text + "'");
}

std::string_view lexer::take_run(bool (*belongs)(char))
{
    const std::size_t start = pos_;
    while (pos_ < source_.size() && belongs(source_[pos_]))
        ++pos_;
    return source_.substr(start, pos_ - start);
}

// `first` alone, or `first` `second` when the next character completes it.
token lexer::two_char(char first, char second)
{
    std::string text(1, first);
    if (next_char_is(second)) {
        text += second;
        ++pos_;
    }
    return {std::move(text), token_kind::standard};
}

token lexer::read_token()
{
    skip_blanks();
    if (pos_ >= source_.size())
        syntax_error("Unexpected EOF.");
    const char c = source_[pos_++];

    if (single_char_tokens.find(c) != std::string_view::npos)
        return {std::string(1, c), token_kind::standard};
    switch (c) {
    case '!':
    case '<':
    case '=':
    case '>':
        return two_char(c, '=');
    case '&':
    case '|':
        return two_char(c, c);
    case '.':
        if (!next_char_is('.'))
            syntax_error("Unexpected character '.'");
        ++pos_;
        return {"..", token_kind::standard};
    case '$':
        return {std::string(take_run(is_word_char)), token_kind::name};
    default:
        break;
    }
    // Must come before the decimal case, which would split 0x1f into the integer 0 and the
    // identifier x1f.
    if (c == '0' && next_char_is('x')) {
        ++pos_;
        const std::string_view digits = take_run(is_hex_digit);
        if (digits.size() % 2 != 0)
            syntax_error("Hex constants must be have an even number of digits.");
        return {std::string(digits), token_kind::hex};
    }
    if (is_digit(c)) {
        // Steps back onto the first digit so that take_run() includes it. In 1..5 the run stops at
        // the dot, giving the tokens 1, .. and 5.
        --pos_;
        return {std::string(take_run(is_digit)), token_kind::integer};
    }
    if (is_letter(c)) {
        --pos_;
        std::string word(take_run(is_word_char));
        if (word == tessel_true || word == tessel_false)
            return {std::move(word), token_kind::boolean};
        const token_kind kind = is_keyword(word) ? token_kind::standard : token_kind::ident;
        return {std::move(word), kind};
    }
    syntax_error("Unexpected character '" + std::string(1, c) + "' encountered.");
}
