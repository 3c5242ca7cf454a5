#include "man_page.h"

#include "command.h"
#include "help_text.h"

#include <sstream>

namespace {

// Text as roff shows it as it stands: backslashes and hyphens escaped, and
// a line that would begin with a control character protected.
std::string roff_text(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

std::string roff_line(const std::string& text)
{
    const std::string escaped = roff_text(text);
    return (escaped.starts_with('.') || escaped.starts_with('\'') ? "\\&" : "") + escaped + '\n';
}

// The terminal's line breaks go: roff fills each paragraph itself.
std::string unwrapped(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\n')
            c = ' ';
    return out;
}

// Paragraphs as .PP; lines that begin with two spaces as a block shown as
// it stands.
std::string roff_description(const std::string& description)
{
    std::string out, paragraph;
    bool in_block = false;
    const auto end_paragraph = [&] {
        if (!paragraph.empty())
            out += ".PP\n" + roff_line(paragraph);
        paragraph.clear();
    };
    std::istringstream lines(description);
    for (std::string line; std::getline(lines, line);) {
        const bool block_line = line.starts_with("  ");
        if (block_line != in_block) {
            end_paragraph();
            out += block_line ? ".PP\n.nf\n" : ".fi\n";
            in_block = block_line;
        }
        if (in_block)
            out += roff_line(line);
        else if (line.empty())
            end_paragraph();
        else
            paragraph += (paragraph.empty() ? "" : " ") + line;
    }
    end_paragraph();
    if (in_block)
        out += ".fi\n";
    return out;
}

std::string command_section(const command& c)
{
    std::string out = ".SS \"" + c.name + "\"\n.nf\n";
    for (const std::string& synopsis : c.synopses)
        out += "\\fBtessel " + c.name + "\\fR" + (synopsis.empty() ? "" : " " + roff_text(unwrapped(synopsis))) +
               '\n';
    out += ".fi\n" + roff_description(c.description);
    for (const command_option& option : c.options)
        out += ".TP\n.B " + roff_text(option_usage(option)) + '\n' + roff_line(unwrapped(option.text));
    out += ".PP\nExit status:\n.RS\n";
    for (const exit_status_meaning& e : c.exit_statuses)
        out += ".TP\n.B " + std::to_string(e.status) + '\n' + roff_line(e.meaning);
    out += ".RE\n";
    return out;
}

}  // namespace

std::string man_page_commands()
{
    std::string out;
    for (const command& c : tessel_commands())
        out += command_section(c);
    return out;
}

std::string man_page(const std::string& page)
{
    const std::string marker = ".\\\" COMMANDS\n";
    std::string out = page;
    if (const std::size_t at = out.find(marker); at != std::string::npos)
        out.replace(at, marker.size(), man_page_commands());
    return out;
}
