/*
 * Tests how the lexer splits source into tokens, where it reports errors and what looking ahead
 * does to its position. The token table runs through tokens, which drives the lexer to the end of
 * the text and flattens tokens and any error into one string. The other tests call next, expect
 * and peek directly to check the positions.
 */
#include "compiler/lexer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every token of `source` as printed() shows it, separated by " | ", or the
// error with its 0-based line.
std::string tokens(std::string_view source)
{
    lexer lex(source);
    std::string out;
    try {
        // Blanks and comments must go before at_end is asked, or trailing ones would look like
        // another token.
        lex.skip_blanks();
        while (!lex.at_end()) {
            // Asking for the kind just peeked means next cannot fail on a mismatch, so only errors
            // in the text itself remain.
            const token t = lex.next(lex.peek().kind);
            out += (out.empty() ? "" : " | ") + printed(t);
            lex.skip_blanks();
        }
    } catch (const parse_error& e) {
        // Tokens read before the error stay in the result, so a row also shows how far the lexer
        // got.
        out += (out.empty() ? "" : " | ") + std::string("error: ") + e.what() + " @" + std::to_string(e.position.line);
    }
    return out;
}

}  // namespace

TEST(Lexer, TokenTable)
{
    // Operators take the longest match, so "!=!" gives != and then !. A hex value drops its 0x,
    // which must be lower case: 0X1 is the integer 0 and the name X1. A $ turns even a keyword
    // into a name and allows a leading underscore, which a plain identifier may not have.
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"a = 0x0A;", "type=_ident, value='a' | type=_std, value='=' | type=_hex, value='0A' | type=_std, value=';'"},
        {"0xg", "type=_hex, value='' | type=_ident, value='g'"},
        {"007", "type=_integer, value='007'"},
        {"x*2", "type=_ident, value='x' | type=_std, value='*' | type=_integer, value='2'"},
        {"-5", "type=_std, value='-' | type=_integer, value='5'"},
        {"0X1", "type=_integer, value='0' | type=_ident, value='X1'"},
        {"$if if", "type=_name, value='if' | type=_std, value='if'"},
        {"$ $_a1", "type=_name, value='' | type=_name, value='_a1'"},
        {"true false Assert and", "type=_bool, value='true' | type=_bool, value='false' | type=_std, value='Assert' | "
                                  "type=_std, value='and'"},
        {"!=! <= < == = >=>", "type=_std, value='!=' | type=_std, value='!' | type=_std, value='<=' | "
                         "type=_std, value='<' | type=_std, value='==' | type=_std, value='=' | "
                         "type=_std, value='>=' | type=_std, value='>'"},
        {"&&&|||..", "type=_std, value='&&' | type=_std, value='&' | type=_std, value='||' | type=_std, value='|' | "
                     "type=_std, value='..'"},
        {"a_1B # comment ; x\n;", "type=_ident, value='a_1B' | type=_std, value=';'"},
        {"x # comment to the end", "type=_ident, value='x'"},
        {"", ""},
        // errors, with the 0-based line of the offending character
        {"0x123", "error: Hex constants must be have an even number of digits. @0"},
        {"x^2", "type=_ident, value='x' | error: Unexpected character '^' encountered. @0"},
        {"\n\n_a", "error: Unexpected character '_' encountered. @2"},
        {"'a'", "error: Unexpected character ''' encountered. @0"},
        {"1.2", "type=_integer, value='1' | error: Unexpected character '.' @0"},
        {"\xc3\xa9", "error: Unexpected character '\xc3' encountered. @0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tokens(c.source), c.expected) << c.source;
}

TEST(Lexer, NextAndExpectReportAfterTheTokenTheyTook)
{
    lexer lex("x\n  y");
    lex.skip_blanks();
    EXPECT_EQ(lex.next(token_kind::ident).text, "x");
    try {
        lex.expect(";");
        FAIL();
    } catch (const parse_error& e) {
        EXPECT_STREQ(e.what(), "Expected: ';', got 'y'");
        EXPECT_EQ(e.position.line, 1u);
        // y is at offset 4, so 5 is the place just after it.
        EXPECT_EQ(e.position.offset, 5);
        EXPECT_EQ(e.position.column, 4);  // counted from the newline itself
    }
    // The failed expect already took y, so only the end of the text is left.
    try {
        lex.next(token_kind::ident);
        FAIL();
    } catch (const parse_error& e) {
        EXPECT_STREQ(e.what(), "Unexpected EOF.");
    }
}

TEST(Lexer, LookaheadKeepsThePlaceWhereItWasAskedFor)
{
    lexer lex("a   \n  b");
    lex.skip_blanks();
    lex.next(token_kind::ident);
    EXPECT_EQ(lex.peek().text, "b");
    const source_position p = lex.position();
    // peek has found b on the next line, yet the position is still just after a.
    EXPECT_EQ(p.offset, 1);
    EXPECT_EQ(p.line, 0u);
    // A default token has no value part in its printed form.
    EXPECT_EQ(printed(token{}), "type=_undefined");
}
