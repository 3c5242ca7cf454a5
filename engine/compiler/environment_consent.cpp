/*
 * Lists the distinct environment names a source refers to, in order of first appearance, by
 * running the lexer alone without the parser.
 */
#include <tessel/environment_consent.h>

#include "compiler/lexer.h"

std::vector<std::string> environment_references(std::string_view source)
{
    std::vector<std::string> names;
    std::set<std::string, std::less<>> seen;
    lexer lex(source);
    // A lexical error ends the scan and keeps the names found before it.
    try {
        lex.skip_blanks();
        while (!lex.at_end()) {
            const token t = lex.next(lex.peek().kind);
            if (t.kind == token_kind::name && !t.text.empty() && seen.insert(t.text).second)
                names.push_back(t.text);
            lex.skip_blanks();
        }
    } catch (const parse_error&) {
    }
    return names;
}
