// The grammars for VS Code and the syntax definitions for Kate are written
// from the tables at build time: each names exactly the words of the
// notation or of Tessel.
#include "workbench/opcode_table.h"

#include "base/file_io.h"

#include <tessel/tessel_words.h>

#include <univalue.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// The words of the grammar rule `name` in the built grammar `file`: its
// one alternation "(?:A|B|...)", unescaped.
std::set<std::string> words_of(const std::string& file, const std::string& name)
{
    std::string text, error;
    // A failed read is recorded but does not return here: gtest's ASSERT_ macros need a function
    // returning void, and this one returns a set.
    EXPECT_TRUE(read_text_file(std::string(TESSEL_EDITORS_DIR) + "/vscode/syntaxes/" + file, text, error)) << error;
    UniValue grammar;
    EXPECT_TRUE(grammar.read(text));
    for (const UniValue& rule : grammar["patterns"].getValues()) {
        if (rule["name"].get_str() != name)
            continue;
        const std::string& match = rule["match"].get_str();
        // The 3 steps over "(?:" itself. The first ')' after it is taken as the end, so the
        // alternation must hold no group of its own.
        const std::size_t open = match.find("(?:") + 3;
        const std::size_t close = match.find(')', open);
        std::set<std::string> words;
        std::string word;
        // The loop includes `close` so that the last word, which no '|' follows, is stored too: in
        // "(?:A|B)", A is stored at index 4 and B at index 6.
        for (std::size_t i = open; i <= close; ++i) {
            if (i == close || match[i] == '|') {
                words.insert(word);
                word.clear();
            } else if (match[i] != '\\') {
                // Backslashes are dropped, so an escaped character compares as the plain one in
                // the tables.
                word += match[i];
            }
        }
        return words;
    }
    // Reached when no rule matched, since the first rule of that name returns from the loop.
    ADD_FAILURE() << file << " has no rule " << name;
    return {};
}

// The items of the list `name` in the built Kate syntax definition `file`.
std::set<std::string> kate_words(const std::string& file, const std::string& name)
{
    std::string text, error;
    EXPECT_TRUE(read_text_file(std::string(TESSEL_EDITORS_DIR) + "/kate/" + file, text, error)) << error;
    const std::size_t list = text.find("<list name=\"" + name + "\">");
    EXPECT_NE(list, std::string::npos) << file << " has no list " << name;
    const std::size_t end = text.find("</list>", list);
    std::set<std::string> words;
    // The bound keeps out the items of later lists. It also ends the loop when no item is left, as
    // npos is the largest size_t and so never below `end`.
    for (std::size_t at = text.find("<item>", list); at < end; at = text.find("<item>", at)) {
        at += 6;
        words.insert(text.substr(at, text.find("</item>", at) - at));
    }
    return words;
}

// Sets on both sides make the comparison blind to order and repetition; emplace also accepts
// element types that convert to std::string only explicitly.
template <class Words>
std::set<std::string> as_strings(const Words& words)
{
    std::set<std::string> strings;
    for (const auto& word : words)
        strings.emplace(word);
    return strings;
}

}  // namespace

// The sets are compared for equality, so a word the grammar lacks and a word it has beyond the
// tables both fail.
TEST(editor_grammars, name_every_opcode_and_tessel_word_of_the_tables)
{
    std::set<std::string> opcodes;
    for (const auto& [word, opcode] : opcode_table())
        opcodes.insert(word);
    // Procedures and functions go into one set because each grammar has a single rule or list for
    // both.
    std::set<std::string> builtins;
    for (const builtin& b : tessel_procedures)
        builtins.emplace(b.name);
    for (const builtin& b : tessel_functions)
        builtins.emplace(b.name);

    EXPECT_EQ(words_of("script.tmLanguage.json", "keyword.other.opcode.tessel-script"), opcodes);
    EXPECT_EQ(words_of("tessel.tmLanguage.json", "keyword.control.tessel"), as_strings(tessel_keywords));
    EXPECT_EQ(words_of("tessel.tmLanguage.json", "constant.language.tessel"), as_strings(tessel_value_words));
    EXPECT_EQ(words_of("tessel.tmLanguage.json", "support.function.builtin.tessel"), builtins);

    EXPECT_EQ(kate_words("tessel-script.xml", "Opcodes"), opcodes);
    EXPECT_EQ(kate_words("tessel-tessel.xml", "Keywords"), as_strings(tessel_keywords));
    EXPECT_EQ(kate_words("tessel-tessel.xml", "Constants"), as_strings(tessel_value_words));
    EXPECT_EQ(kate_words("tessel-tessel.xml", "Built-ins"), builtins);
}
