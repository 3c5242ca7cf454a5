#include "help_text.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr std::size_t line_width = 78;
// Options written longer than this take a line of their own.
constexpr std::size_t max_option_width = 16;

// `text` filled into lines of at most line_width characters, the first
// starting at `first_column`, every later one indented by `indent` spaces.
std::string filled(const std::string& text, std::size_t indent, std::size_t first_column)
{
    std::istringstream words(text);
    std::string out;
    std::size_t column = first_column;
    bool line_empty = true;
    for (std::string word; words >> word;) {
        if (!line_empty && column + 1 + word.size() > line_width) {
            out += '\n' + std::string(indent, ' ');
            column = indent;
            line_empty = true;
        }
        if (!line_empty) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        line_empty = false;
    }
    return out;
}

// A text wrapped for the terminal, each later line indented by `indent`.
std::string indented(const std::string& text, std::size_t indent)
{
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '\n')
            out += std::string(indent, ' ');
    }
    return out;
}

}  // namespace

std::string option_usage(const command_option& option)
{
    if (option.value.empty())
        return option.name;
    return option.name + (option.name.ends_with('=') ? "" : " ") + option.value;
}

std::string program_help()
{
    std::string text = "usage: tessel COMMAND [OPTIONS] ARGUMENTS\n"
                       "       tessel --version\n\ncommands:\n";
    for (const command& c : tessel_commands())
        text += "  " + c.name + std::string(c.name.size() < 8 ? 8 - c.name.size() : 1, ' ') + c.summary + '\n';
    text += "\n'tessel COMMAND --help' describes one command.\n"
            "Exit status: 0 success, 1 the script failed or the data is invalid,\n"
            "2 bad usage or an unreadable file; each command's help says more.\n"
            "A FILE given as - is standard input; -- ends the options.\n";
    return text;
}

std::string command_help(const command& c)
{
    std::string text;
    for (std::size_t i = 0; i < c.synopses.size(); ++i) {
        const std::string lead = (i == 0 ? "usage: " : "       ") + std::string("tessel ") + c.name;
        text += lead + (c.synopses[i].empty() ? "" : " " + indented(c.synopses[i], lead.size() + 1)) + '\n';
    }
    text += '\n' + c.description + '\n';
    if (!c.options.empty()) {
        // The texts line up right of the options; one too long for that
        // column starts its text on the next line.
        std::size_t width = 0;
        for (const command_option& option : c.options)
            width = std::max(width, option_usage(option).size());
        const std::size_t column = 2 + std::min(width, max_option_width) + 3;
        text += '\n';
        for (const command_option& option : c.options) {
            const std::string usage = option_usage(option);
            text += "  " + usage;
            if (2 + usage.size() + 2 > column)
                text += '\n' + std::string(column, ' ');
            else
                text += std::string(column - 2 - usage.size(), ' ');
            text += filled(option.text, column, column) + '\n';
        }
    }
    text += "\nexit status:\n";
    for (const exit_status_meaning& e : c.exit_statuses)
        text += "  " + std::to_string(e.status) + "  " + filled(e.meaning, 5, 5) + '\n';
    return text;
}
