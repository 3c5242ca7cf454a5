/*
 * Builds a TextMate grammar as a JSON object whose patterns are flat name and match pairs. The
 * word lists become one alternation each, and fixed rules for comments, numbers and the like are
 * added around them. Each scope name ends in the language's suffix, so a theme can tell the two
 * languages apart.
 */
#include "textmate_grammar.h"

#include <univalue.h>

#include <string_view>

namespace {

// `words` as one alternation of a pattern, each escaped, between `before`
// and `after`.
std::string alternatives(const std::vector<std::string>& words, std::string_view before, std::string_view after)
{
    std::string pattern = std::string(before) + "(?:";
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The bounds around the group make the order of the words harmless: on "OP_10", an earlier
        // alternative "OP_1" fails at the closing bound, and the match goes on to "OP_10".
        if (i != 0)
            pattern += '|';
        for (const char c : words[i]) {
            if (std::string_view("\\^$.|?*+()[]{}-").find(c) != std::string_view::npos)
                pattern += '\\';
            pattern += c;
        }
    }
    return pattern + ")" + std::string(after);
}

UniValue rule(const std::string& name, const std::string& match)
{
    UniValue r(UniValue::VOBJ);
    r.pushKV("name", name);
    r.pushKV("match", match);
    return r;
}

std::string scope_of(word_role role)
{
    switch (role) {
    case word_role::opcode:
        return "keyword.other.opcode";
    case word_role::keyword:
        return "keyword.control";
    case word_role::constant:
        return "constant.language";
    case word_role::builtin:
        return "support.function.builtin";
    }
    return {};
}

}  // namespace

std::string textmate_grammar(editor_language language)
{
    const bool script = language == editor_language::script;
    const std::string suffix = script ? ".tessel-script" : ".tessel";
    // A script's words stand between blanks (opcode names hold "-"); Tessel's
    // are whole identifiers.
    const std::string_view before = script ? "(?<![^\\s])" : "\\b", after = script ? "(?![^\\s])" : "\\b";
    UniValue patterns(UniValue::VARR);
    // When two rules match at the same place, TextMate takes the one listed first, so the order of
    // these calls matters.
    patterns.push_back(rule("comment.line.number-sign" + suffix, "#.*$"));
    // The closing quote is optional, so a string still being typed, such as 'abc, is coloured up
    // to the next blank.
    if (script)
        patterns.push_back(rule("string.quoted.single" + suffix, "'[^'\\s]*'?"));
    for (const word_list& list : editor_words(language))
        patterns.push_back(rule(scope_of(list.role) + suffix, alternatives(list.words, before, after)));
    if (script) {
        // The doubled negative, "not preceded by a non-blank", also holds at the start and end of
        // a line, where a plain test for a blank would fail.
        patterns.push_back(rule("constant.numeric.hex" + suffix, "(?<![^\\s])0x[0-9A-Fa-f]*(?![^\\s])"));
        patterns.push_back(rule("constant.numeric" + suffix, "(?<![^\\s])(?:L[0-9]*|-?[0-9]+)(?![^\\s])"));
    } else {
        patterns.push_back(rule("variable.other.environment" + suffix, "\\$[A-Za-z_][A-Za-z0-9_]*"));
        patterns.push_back(rule("constant.numeric" + suffix, "\\b(?:0x[0-9A-Fa-f]+|[0-9]+)\\b"));
    }
    patterns.push_back(rule("markup.other.breakpoints" + suffix, "^(?i:breakpoints)\\s*$"));

    UniValue grammar(UniValue::VOBJ);
    grammar.pushKV("name", script ? "Tessel script" : "Tessel");
    grammar.pushKV("scopeName", "source" + suffix);
    grammar.pushKV("patterns", patterns);
    return grammar.write(2);
}
