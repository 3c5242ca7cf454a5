/*
 * Converts between a transaction and its text form, a hex line followed by lines that tie script
 * files to inputs or outputs. When reading, parse_txn_file splits the text, decodes the first
 * line, then sends each later non-empty line through parse_link_line to apply_link, which records
 * the path and overwrites the script. The hex has to be decoded first because apply_link checks
 * positions against the transaction's own inputs and outputs. Script files are reached through a
 * reader callback, read_linked_script by default. format_txn_file goes the other way and writes
 * the transaction with the paths in the link table.
 */
#include "workbench/txn_file.h"

#include "bitcoin/transaction_wire.h"
#include "workbench/echo_text.h"
#include "workbench/script_file.h"
#include "workbench/script_text.h"
#include "workbench/stored_names.h"

#include <climits>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::string_view input_prefix = "input[";
constexpr std::string_view output_prefix = "output[";

// The text after the path's last ".", when no folder separator follows it.
std::string_view extension_of(std::string_view path)
{
    // The dot has to come after the last separator of either style: "a.b/x.script" gives "script",
    // while "a.b/x" gives nothing.
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos)
        return {};
    return path.substr(dot + 1);
}

// The result holds at least one element, even for empty text, which is what lets parse_txn_file
// use lines[0] unchecked. The views point into `text`, which must outlive them. "a\n" gives "a"
// and an empty line.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (;;) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Files edited on Windows end their lines with a carriage return.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

link_outcome apply_link(txn_file& file, const link_key& key, const std::string& name, const std::string& folder,
                        const linked_script_reader& read_script)
{
    const bool input = key.kind == link_kind::input;
    const auto rows = input ? file.tx.inputs.size() : file.tx.outputs.size();
    // This comes before the insert, so a key without a row never enters the table. With two
    // inputs, positions 0 and 1 pass.
    if (key.position < 0 || static_cast<std::size_t>(key.position) >= rows)
        return {link_failure::out_of_range, {}};
    // The table keeps the first name for a key, so the first line's script
    // is the one applied: a later line's would show a script that the next
    // save and reload, which know only the first name, would replace.
    if (file.links.contains(key))
        return {};
    const std::string path = resolve_stored_name(name, folder);
    // Recorded before the file is looked at, so any failure below keeps the link while the script
    // stays as the hex gave it. It also means that a later line for the same key is skipped even
    // when this one fails.
    file.links.insert(key, path);
    // The comparison is exact, so "a.SCRIPT" is refused too.
    if (extension_of(name) != "script")
        return {link_failure::not_a_script, {}};
    const linked_script_text script = read_script(path);
    switch (script.result) {
    case linked_script_text::outcome::cannot_open:
        return {link_failure::cannot_open, {}};
    case linked_script_text::outcome::cannot_read:
        return {link_failure::cannot_read, {}};
    case linked_script_text::outcome::ok:
        break;
    }
    // Compiled before the transaction is touched, so a script that fails to compile leaves the old
    // one in place.
    compiled_script_text compiled = compile_script_text(script.text);
    if (!compiled.ok)
        return {link_failure::does_not_compile, std::move(compiled.message)};
    const auto at = static_cast<std::size_t>(key.position);
    if (input)
        file.tx.inputs[at].unlocking_script = std::move(compiled.script);
    else
        file.tx.outputs[at].locking_script = std::move(compiled.script);
    return {};
}

std::string link_failure_text(const link_outcome& outcome, const link_key& key, const std::string& name,
                              std::optional<int> line_number)
{
    const std::string where = line_number ? "Error on line " + std::to_string(*line_number) + ": " : std::string();
    switch (outcome.failure) {
    case link_failure::none:
        return {};
    case link_failure::out_of_range:
        return where + (key.kind == link_kind::input ? "Transaction input" : "Transaction output") +
               " - index is out of range.";
    case link_failure::not_a_script:
        return where + "Extension not registered.";
    case link_failure::cannot_open:
        return where + "Unable to open the script file '" + quoted_text(name) + "'.";
    case link_failure::cannot_read:
        return where + "Unable to load script file '" + quoted_text(name) + "'.";
    case link_failure::does_not_compile:
        return "Error in script" + (line_number ? " at line " + std::to_string(*line_number) : std::string()) +
               " in file '" + quoted_text(name) + "'. " + outcome.compile_message + "\n";
    }
    return {};
}

std::string format_txn_file(const CMutableTransaction& tx, const txn_script_overrides& links,
                            const std::string& folder)
{
    // The hex carries the scripts `tx` holds now, so a linked script's bytes are written here as
    // well as its path below.
    std::string text = encode_transaction_hex(tx);
    for (const auto& [key, path] : links.links()) {
        text += '\n';
        text += key.kind == link_kind::input ? input_prefix : output_prefix;
        text += std::to_string(key.position);
        text += "]=";
        text += folder.empty() ? path : stored_name_for(path, folder);
    }
    return text;
}

std::optional<txn_link_line> parse_link_line(std::string_view line)
{
    txn_link_line link;
    if (line.starts_with(input_prefix)) {
        link.key.kind = link_kind::input;
        line.remove_prefix(input_prefix.size());
    } else if (line.starts_with(output_prefix)) {
        link.key.kind = link_kind::output;
        line.remove_prefix(output_prefix.size());
    } else {
        return std::nullopt;
    }
    // `digits` counts the characters read and so marks where the number ends. The limit is tested
    // after each digit: position is at most INT_MAX before a step, so ten times that plus 9 still
    // fits in a long long. "2147483647" is accepted and "2147483648" is not.
    std::size_t digits = 0;
    long long position = 0;
    for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits) {
        position = position * 10 + (line[digits] - '0');
        if (position > INT_MAX)
            return std::nullopt;
    }
    const auto equals = line.find('=', digits);
    // For "input[2]=a" the rest is "2]=a": digits is 1, equals is 2 and the path is "a". "2=a"
    // fails because equals is the same as digits, and "2]=" because nothing follows the sign. Any
    // further "=" belongs to the path.
    if (digits == 0 || equals == std::string_view::npos || equals == digits || equals + 1 == line.size())
        return std::nullopt;
    link.key.position = static_cast<int>(position);
    link.path = line.substr(equals + 1);
    return link;
}

linked_script_text read_linked_script(const std::string& path)
{
    // Opening a FIFO would block, so only a regular file is opened here;
    // anything else is left to read_script_lines to refuse.
    std::error_code ec;
    // This overload reports trouble through the returned status instead of throwing, and a missing
    // path then fails the exists test. Symbolic links are followed, so a link to a regular file
    // counts as one.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status) || (std::filesystem::is_regular_file(status) && !std::ifstream(path)))
        return {linked_script_text::outcome::cannot_open, {}};
    std::vector<std::string> lines;
    std::string error;
    if (!read_script_lines(path, lines, error))
        return {linked_script_text::outcome::cannot_read, {}};
    linked_script_text script;
    // The last line gets its line feed too: lines "a" and "b" become "a\nb\n".
    for (const std::string& line : lines)
        script.text += line + '\n';
    return script;
}

bool parse_txn_file(std::string_view text, txn_file& out, std::string& error, const std::string& folder,
                    const linked_script_reader& read_script)
{
    const std::vector<std::string_view> lines = lines_of(text);
    if (!decode_transaction_hex(lines[0], out.tx)) {
        error = "Unable to decode transaction hex";
        return false;
    }
    // Once false it stays false, so a later link that works does not hide an earlier failure; a
    // later failure does overwrite the message.
    bool applied = true;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // A final line feed ends the last line, as in any text file; empty
        // lines are no links.
        if (lines[i].empty())
            continue;
        const int line_number = static_cast<int>(i) + 1;
        const auto link = parse_link_line(lines[i]);
        if (!link) {
            error = "Error on line " + std::to_string(line_number) + ": Unable to parse linked script";
            return false;
        }
        const link_outcome outcome = apply_link(out, link->key, link->path, folder, read_script);
        if (outcome.failure != link_failure::none) {
            error = link_failure_text(outcome, link->key, link->path, line_number);
            applied = false;
        }
    }
    return applied;
}
