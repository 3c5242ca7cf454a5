/*
 * Finds what is wrong in a document and returns it as problems placed by line and column, both
 * counted from 0. The ending of the path chooses between three checks: a Tessel source is
 * compiled, a spend file is parsed and the things it names are looked up, and other text is
 * compiled line by line as a script. The checks append to one shared list. Scripts and Tessel
 * sources also share the warning about a stray line among the breakpoints.
 */
#include "workbench/document_problems.h"

#include "workbench/script_file.h"
#include "workbench/script_text.h"
#include "workbench/spend_file.h"
#include "workbench/stored_names.h"
#include "workbench/tessel_compile.h"

#include <tessel/script.h>
#include <tessel/tessel_compiler.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

using level = document_problem::level;

// Line `number` of `lines` from its first to its last character that is
// not blank; a line the text does not have (an empty document's first) is
// empty.
document_problem whole_line(const std::vector<std::string>& lines, std::size_t number, level severity,
                            std::string message)
{
    const std::string_view line = number < lines.size() ? std::string_view(lines[number]) : std::string_view();
    const std::size_t first = line.find_first_not_of(" \t\r");
    const std::size_t last = line.find_last_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {number, 0, line.size(), severity, std::move(message)};
    // The end is one past the last character: "  OP_IF " gives 2 to 7. The branch above marks a
    // blank line over its full length.
    return {number, first, last + 1, severity, std::move(message)};
}

void stray_breakpoint(const script_file& file, const std::vector<std::string>& lines,
                      std::vector<document_problem>& problems)
{
    // `stray_line` counts from 1, so 0 and numbers past the text are turned away before 1 is
    // subtracted.
    if (!file.stray_line || *file.stray_line == 0 || *file.stray_line > lines.size())
        return;
    const std::size_t line = *file.stray_line - 1;
    problems.push_back(whole_line(lines, line, level::warning,
                                  "not a breakpoint number; a line reading 'Breakpoints' ended the script"));
}

void script_problems(std::string_view text, std::vector<document_problem>& problems)
{
    const script_file file = parse_script_file(text);
    const std::vector<std::string> lines = split_lines(text);
    // The lines of the OP_IFs still open, innermost last.
    std::vector<std::size_t> open;
    for (std::size_t number = 0; number < file.lines.size(); ++number) {
        const std::string& line = file.lines[number];
        const compiled_script_text compiled = compile_script_text(line);
        if (!compiled.ok) {
            // An error without a length is widened to one character so that there is something to
            // mark: offset 4 gives 4 to 5. The cap at the line's length below keeps the mark
            // inside the line.
            const std::size_t last = compiled.error_offset + std::max<std::size_t>(compiled.error_length, 1);
            problems.push_back({number, compiled.error_offset, std::min(last, line.size()), level::error,
                                compiled.message});
            // The operations of a line that does not compile are not looked at, so its OP_IFs and
            // OP_ENDIFs do not count towards `open`.
            continue;
        }
        const unsigned char* pos = compiled.script.begin();
        for (opcodetype opcode; next_op(compiled.script, pos, opcode);) {
            // An entry is pushed for each opening, so two on one line push its number twice. An
            // OP_ENDIF with nothing open is passed over here.
            if (opcode == OP_IF || opcode == OP_NOTIF)
                open.push_back(number);
            else if (opcode == OP_ENDIF && !open.empty())
                open.pop_back();
        }
    }
    if (!open.empty())
        problems.push_back(whole_line(file.lines, open.back(), level::warning,
                                      "Invalid OP_IF construction: this OP_IF is still open after the last line"));
    stray_breakpoint(file, lines, problems);
}

void tessel_problems(std::string_view text, std::vector<document_problem>& problems)
{
    const std::unique_ptr<Tessel_compiler> compiler(static_cast<Tessel_compiler*>(create_Tessel_compiler()));
    compiler->set_options(0);  // no listing
    std::string listing;
    const outcome compiled = compile_tessel(*compiler, tessel_source(text), listing);
    const std::vector<std::string> lines = split_lines(text);
    if (!compiled.ok) {
        std::string message = compiled.message;
        // The message's own line number is cut off, since the problem already carries its line.
        // The last occurrence is sought, so the same words earlier in the message stay.
        const std::size_t at = message.rfind(" at line: ");
        if (at != std::string::npos)
            message.erase(at);
        const std::size_t line = compiler->error_line && !lines.empty()
                                     ? std::min<std::size_t>(*compiler->error_line - 1, lines.size() - 1)
                                     : 0;
        problems.push_back(whole_line(lines, line, level::error, std::move(message)));
    }
    // Done whether or not the source compiled, so a stray line is reported beside a compile error.
    stray_breakpoint(parse_script_file(text), lines, problems);
}

void spend_problems(const std::string& path, std::string_view text, std::vector<document_problem>& problems)
{
    const std::vector<std::string> lines = split_lines(text);
    spend_file names;
    spend_context context;
    std::string error;
    // The second parse runs only if the first succeeded, so `error` belongs to the one that
    // failed. Neither gives a line, so the message is put on the first.
    if (!parse_spend_file(text, names, error) || !parse_spend_context(text, context, error)) {
        problems.push_back(whole_line(lines, 0, level::error, error));
        return;
    }
    const std::string folder = document_folder(path);
    // The first two lines hold the unlocking and the locking name, in that order, so the line
    // number also selects the name.
    for (std::size_t line = 0; line < 2 && line < lines.size(); ++line) {
        const std::string& name = line == 0 ? names.unlocking : names.locking;
        const std::string file = resolve_stored_name(name, folder);
        // Passing an error code keeps the file system calls from throwing; its value is not read,
        // as their answers decide.
        std::error_code ignored;
        if (!std::filesystem::exists(file, ignored))
            problems.push_back(whole_line(lines, line, level::error, "'" + name + "' does not exist"));
        else if (!std::filesystem::is_regular_file(file, ignored))
            problems.push_back(whole_line(lines, line, level::error, "'" + name + "' is not a regular file"));
    }
    // The transaction it is tied to, read as a run reads it.
    if (CMutableTransaction tx; context.transaction && !read_spend_transaction(*context.transaction, folder, tx, error)) {
        // The reader reports no line, so the tie is looked for in the text again; if no line
        // begins that way, the first is marked.
        const auto tie = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.starts_with("transaction="); });
        const std::size_t line = tie == lines.end() ? 0 : static_cast<std::size_t>(tie - lines.begin());
        problems.push_back(whole_line(lines, line, level::error, error));
    }
}

}  // namespace

std::vector<document_problem> document_problems(const std::string& path, std::string_view text)
{
    std::vector<document_problem> problems;
    if (path.ends_with(".tsl"))
        tessel_problems(text, problems);
    else if (path.ends_with(".spend"))
        spend_problems(path, text, problems);
    else
        script_problems(text, problems);
    return problems;
}
