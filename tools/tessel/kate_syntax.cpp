/*
 * Builds the whole definition as one string. The word lists are walked three times: for the lists
 * themselves, for the rules that look words up in them, and for the styles those rules refer to.
 * The three parts are tied together by name alone, which is why the names come from style_of and
 * list_name each time.
 */
#include "kate_syntax.h"

namespace {

// The attribute a role's words are coloured with, and its default style.
struct role_style {
    const char* attribute;
    const char* style;
};

// A new role needs its own case here: the return after the switch holds null pointers, from which
// no std::string may be built.
role_style style_of(word_role role)
{
    switch (role) {
    case word_role::opcode:
        return {"Opcode", "dsKeyword"};
    case word_role::keyword:
        return {"Keyword", "dsControlFlow"};
    case word_role::constant:
        return {"Constant", "dsConstant"};
    case word_role::builtin:
        return {"Built-in", "dsBuiltIn"};
    }
    return {};
}

// The words hold letters, digits, "_" and "-" only: no escaping.
std::string list_name(word_role role)
{
    // The rules find a list by this name, so both places that write it call this function;
    // "Built-in" gives "Built-ins".
    return std::string(style_of(role).attribute) + "s";
}

}  // namespace

std::string kate_syntax(editor_language language)
{
    const bool script = language == editor_language::script;
    const std::vector<word_list> lists = editor_words(language);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE language>\n";
    xml += std::string("<language name=\"") + (script ? "Tessel script" : "Tessel") +
           "\" section=\"Scripts\" extensions=\"" + (script ? "*.script" : "*.tsl") +
           "\" version=\"1\" kateversion=\"5.0\" casesensitive=\"1\">\n  <highlighting>\n";
    for (const word_list& list : lists) {
        xml += "    <list name=\"" + list_name(list.role) + "\">\n";
        for (const std::string& word : list.words)
            xml += "      <item>" + word + "</item>\n";
        xml += "    </list>\n";
    }
    // Normal stays in force over a line end, while Comment pops there, so a comment lasts for one
    // line.
    xml += "    <contexts>\n      <context name=\"Normal\" attribute=\"Normal Text\" lineEndContext=\"#stay\">\n"
           "        <DetectChar char=\"#\" attribute=\"Comment\" context=\"Comment\"/>\n";
    // Rules are tried in the order written, so a listed word wins over the number rules that
    // follow.
    for (const word_list& list : lists)
        xml += "        <keyword attribute=\"" + std::string(style_of(list.role).attribute) + "\" String=\"" +
               list_name(list.role) + "\"/>\n";
    // The hex pattern stands before Int, so that the 0 of 0x1f is not tried as a decimal number
    // first. A bare 0x matches too.
    xml += "        <RegExpr attribute=\"Number\" String=\"0x[0-9A-Fa-f]*\"/>\n"
           "        <Int attribute=\"Number\"/>\n"
           "      </context>\n"
           "      <context name=\"Comment\" attribute=\"Comment\" lineEndContext=\"#pop\"/>\n"
           "    </contexts>\n    <itemDatas>\n"
           "      <itemData name=\"Normal Text\" defStyleNum=\"dsNormal\"/>\n"
           "      <itemData name=\"Comment\" defStyleNum=\"dsComment\"/>\n"
           "      <itemData name=\"Number\" defStyleNum=\"dsDecVal\"/>\n";
    for (const word_list& list : lists)
        xml += std::string("      <itemData name=\"") + style_of(list.role).attribute + "\" defStyleNum=\"" +
               style_of(list.role).style + "\"/>\n";
    // "-" belongs to a word, so OP_-1 and -1 are words.
    xml += "    </itemDatas>\n  </highlighting>\n  <general>\n"
           "    <comments><comment name=\"singleLine\" start=\"#\"/></comments>\n"
           "    <keywords casesensitive=\"1\" weakDeliminator=\"-\"/>\n"
           "  </general>\n</language>\n";
    return xml;
}
