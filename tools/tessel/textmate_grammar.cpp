#include "textmate_grammar.h"

#include "workbench/opcode_table.h"

#include <tessel/tessel_words.h>

#include <univalue.h>

#include <string_view>
#include <vector>

namespace {

// `words` as one alternative of a pattern, each escaped; a word stands
// between blanks (or a line's ends), since opcode names hold "-" and
// Tessel's words are whole identifiers.
std::string alternatives(const std::vector<std::string>& words, std::string_view before, std::string_view after)
{
    std::string pattern = std::string(before) + "(?:";
    for (std::size_t i = 0; i < words.size(); ++i) {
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

UniValue grammar(const std::string& name, const std::string& scope, const UniValue& patterns)
{
    UniValue g(UniValue::VOBJ);
    g.pushKV("name", name);
    g.pushKV("scopeName", scope);
    g.pushKV("patterns", patterns);
    return g;
}

std::vector<std::string> names(const auto& builtins)
{
    std::vector<std::string> words;
    for (const builtin& b : builtins)
        words.emplace_back(b.name);
    return words;
}

}  // namespace

std::string textmate_grammar(grammar_language language)
{
    UniValue patterns(UniValue::VARR);
    if (language == grammar_language::script) {
        std::vector<std::string> opcodes;
        for (const auto& [word, opcode] : opcode_table())
            opcodes.push_back(word);
        constexpr std::string_view blank_before = "(?<![^\\s])", blank_after = "(?![^\\s])";
        patterns.push_back(rule("comment.line.number-sign.tessel-script", "#.*$"));
        patterns.push_back(rule("string.quoted.single.tessel-script", "'[^']*'?"));
        patterns.push_back(rule("keyword.other.opcode.tessel-script", alternatives(opcodes, blank_before, blank_after)));
        patterns.push_back(rule("constant.numeric.hex.tessel-script", "(?<![^\\s])0x[0-9A-Fa-f]*(?![^\\s])"));
        patterns.push_back(rule("constant.numeric.tessel-script", "(?<![^\\s])(?:L[0-9]*|-?[0-9]+)(?![^\\s])"));
        patterns.push_back(rule("markup.other.breakpoints.tessel-script", "^(?i:breakpoints)\\s*$"));
        return grammar("Tessel script", "source.tessel-script", patterns).write(2);
    }
    std::vector<std::string> keywords(tessel_keywords.begin(), tessel_keywords.end());
    std::vector<std::string> values(tessel_value_words.begin(), tessel_value_words.end());
    std::vector<std::string> builtins = names(tessel_procedures);
    for (std::string& name : names(tessel_functions))
        builtins.push_back(std::move(name));
    patterns.push_back(rule("comment.line.number-sign.tessel", "#.*$"));
    patterns.push_back(rule("keyword.control.tessel", alternatives(keywords, "\\b", "\\b")));
    patterns.push_back(rule("constant.language.tessel", alternatives(values, "\\b", "\\b")));
    patterns.push_back(rule("support.function.builtin.tessel", alternatives(builtins, "\\b", "\\b")));
    patterns.push_back(rule("variable.other.environment.tessel", "\\$[A-Za-z_][A-Za-z0-9_]*"));
    patterns.push_back(rule("constant.numeric.tessel", "\\b(?:0x[0-9A-Fa-f]+|[0-9]+)\\b"));
    patterns.push_back(rule("markup.other.breakpoints.tessel", "^(?i:breakpoints)\\s*$"));
    return grammar("Tessel", "source.tessel", patterns).write(2);
}
