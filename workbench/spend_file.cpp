/*
 * Reads and writes the text that ties two scripts to an optional transaction and flags, and loads
 * what that text names. The two parsers take the same whole text: one reads the first two lines,
 * the other skips them and reads the rest. Both work on local values and fill the caller's only on
 * success. Loading then resolves the stored names against the spend's folder, so that folder must
 * be passed along with the names.
 */
#include "workbench/spend_file.h"

#include "base/file_io.h"
#include "bitcoin/money.h"
#include "workbench/echo_text.h"
#include "workbench/script_flag_text.h"
#include "workbench/transaction_text.h"

#include <charconv>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Every carriage return ending the name goes, as in script files: one left
// behind would be lost on the next save and reload.
std::string without_carriage_return(std::string_view line)
{
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return std::string(line);
}

// One optional line into `context`; the message of what is wrong with it.
std::optional<std::string> parse_context_line(std::string_view line, spend_context& context,
                                              spend_transaction& tied, bool& located)
{
    // The first equals sign splits the line, so a value may hold more of them: transaction=a=b.txn
    // names a=b.txn. Without one, the whole line becomes the key and the value stays empty, which
    // is refused below.
    const std::size_t equals = line.find('=');
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
    if (value.empty() || (key != "transaction" && key != "input" && key != "amount" && key != "flags"))
        return "expected transaction=, input=, amount= or flags=, not '" + std::string(line) + "'";
    std::string error;
    if (key == "transaction") {
        // `tied` gathers the three transaction fields whatever order their lines come in. Setting
        // `context.transaction` here mostly records that the line was seen; the caller copies
        // `tied` again once all lines are read.
        tied.transaction = value;
        context.transaction = tied;
    } else if (key == "input") {
        if (!parse_spend_input(value, tied.input, error))
            return error;
        // An input or an amount means nothing without a transaction, but that line may still
        // follow, so the caller checks this flag at the end.
        located = true;
    } else if (key == "amount") {
        if (!parse_spend_amount(value, tied.amount, error))
            return error;
        located = true;
    } else {
        std::uint32_t flags = 0;
        if (!parse_spend_flags(value, flags, error))
            return error;
        // A repeated line is accepted, and the last one wins.
        context.flags = flags;
    }
    return std::nullopt;
}

// The lines after the second; empty when there are none.
std::vector<std::string_view> lines_after_names(std::string_view text)
{
    // These are views into `text`, so they hold only as long as the caller's text does.
    std::vector<std::string_view> lines;
    for (int skip = 2; skip > 0; --skip) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
    // Empty lines in the middle stay in the result, which keeps an entry's index in step with its
    // line number. A final line feed ends the last line and does not start another.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

}  // namespace

bool parse_spend_input(std::string_view text, std::uint32_t& input, std::string& error)
{
    // from_chars stops at the first character it cannot use, so "12x" is caught by comparing `end`
    // with the end of the text. A number too large for 32 bits, such as 4294967296, fails through
    // the error code.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), input);
    if (failure == std::errc() && end == text.data() + text.size() && !text.empty() && text[0] != '-')
        return true;
    error = "the input '" + std::string(text) + "' is not an input number";
    return false;
}

bool parse_spend_amount(std::string_view text, std::int64_t& amount, std::string& error)
{
    // The reason is placed after "is" in the message, so it has to read as the rest of that
    // sentence.
    std::string why;
    if (parse_satoshis(text, amount, why))
        return true;
    error = "the amount '" + std::string(text) + "' is " + why;
    return false;
}

bool parse_spend_flags(std::string_view text, std::uint32_t& flags, std::string& error)
{
    // `flags` keeps its old value when the names cannot be parsed.
    const std::optional<std::uint32_t> parsed = parse_flags(text);
    if (parsed) {
        flags = *parsed;
        return true;
    }
    error = "the flags '" + std::string(text) + "' are not flag names (see tessel flags)";
    return false;
}

bool parse_spend_file(std::string_view text, spend_file& names, std::string& error)
{
    if (text.empty()) {
        error = "The spend file is empty: it names no scripts.";
        return false;
    }
    // Both names end up read only when the first one ends with a line feed.
    const std::size_t first_end = text.find('\n');
    // The text "a" stops here, while "a" with a line feed goes on and fails below for its empty
    // second name.
    if (first_end == std::string_view::npos) {
        error = "Unable to read from file.";
        return false;
    }
    std::string_view rest = text.substr(first_end + 1);
    // The second name ends at the next line feed or at the end of the text, so the last line feed
    // is optional.
    rest = rest.substr(0, rest.find('\n'));
    spend_file read{without_carriage_return(text.substr(0, first_end)), without_carriage_return(rest)};
    // Tested after trimming, so a line holding only a carriage return counts as empty.
    if (read.unlocking.empty()) {
        error = "No unlocking script filename specified.";
        return false;
    }
    if (read.locking.empty()) {
        error = "No locking script filename specified.";
        return false;
    }
    names = std::move(read);
    return true;
}

bool parse_spend_context(std::string_view text, spend_context& context, std::string& error)
{
    spend_context read;
    spend_transaction tied;
    bool located = false;
    const std::vector<std::string_view> lines = lines_after_names(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = without_carriage_return(lines[i]);
        // Skipped lines still advance `i`, so later messages name the right line.
        if (line.empty())
            continue;
        if (auto problem = parse_context_line(line, read, tied, located)) {
            error = "Line " + std::to_string(i + 3) + " of the spend: " + *problem;
            return false;
        }
    }
    // Only decided once every line is read, since input= may stand before transaction=.
    if (located && !read.transaction) {
        error = "The spend names an input or an amount but no transaction.";
        return false;
    }
    // Takes in the input= and amount= lines that came after transaction=. With transaction=t.txn
    // and then input=2, the earlier copy still says input 0.
    if (read.transaction)
        read.transaction = tied;
    context = std::move(read);
    return true;
}

std::string format_spend_file(const spend_file& names, const spend_context& context)
{
    // Each optional line brings its own leading line feed, so the text ends without one, whichever
    // lines are present.
    std::string text = names.unlocking + '\n' + names.locking;
    // The input and amount are written even when they are 0, but never without a transaction,
    // because parse_spend_context refuses that.
    if (context.transaction) {
        text += "\ntransaction=" + context.transaction->transaction;
        text += "\ninput=" + std::to_string(context.transaction->input);
        text += "\namount=" + std::to_string(context.transaction->amount);
    }
    if (context.flags)
        text += "\nflags=" + flags_to_text(*context.flags);
    return text;
}

bool read_spend_transaction(const spend_transaction& tied, const std::string& folder, CMutableTransaction& tx,
                            std::string& error, const transaction_text_source& unsaved_text, bool* from_unsaved)
{
    // Decoded into a local first, so `tx` is unchanged when the input turns out not to exist.
    CMutableTransaction read;
    if (!read_named_transaction(tied.transaction, folder, read, error, unsaved_text, from_unsaved))
        return false;
    // Inputs count from 0: a transaction with 2 inputs takes 0 and 1, and input 2 is refused.
    if (tied.input >= read.inputs.size()) {
        error = "The spend's input " + std::to_string(tied.input) + " is not in the transaction, which has " +
                std::to_string(read.inputs.size()) + (read.inputs.size() == 1 ? " input" : " inputs");
        return false;
    }
    tx = std::move(read);
    return true;
}

bool read_named_transaction(const std::string& named, const std::string& folder, CMutableTransaction& tx,
                            std::string& error, const transaction_text_source& unsaved_text, bool* from_unsaved)
{
    std::string text = named;
    std::string transaction_folder;
    // Cleared before anything can fail, so the caller's flag is set on every return.
    if (from_unsaved != nullptr)
        *from_unsaved = false;
    // Text that passes as hex is taken as the transaction itself and is not looked up as a file.
    if (!is_hex_text(named)) {
        const std::string path = resolve_stored_name(named, folder);
        std::string ignored;
        // The source is tested before the call because calling an empty std::function throws. Text
        // it supplies wins over the file on disk, which is then not read.
        if (std::optional<std::string> unsaved = unsaved_text ? unsaved_text(path) : std::nullopt) {
            text = std::move(*unsaved);
            if (from_unsaved != nullptr)
                *from_unsaved = true;
        } else if (!read_named_file(path, text, ignored)) {
            // The message gives the name as the spend stores it, not the resolved path.
            error = "Unable to open the transaction '" + quoted_text(named) + "'";
            return false;
        }
        // Names inside a transaction file resolve against that file's own folder, which may differ
        // from the spend's. For hex the folder stays empty.
        transaction_folder = document_folder(path);
    }
    if (!decode_transaction_text(text, tx, error, transaction_folder)) {
        error = "The spend's transaction: " + error;
        return false;
    }
    return true;
}

std::string spend_name_problem(const std::string& name)
{
    if (name.empty())
        return "No file is named.";
    // The format separates names by line feeds, so one inside a name would split it in two, and a
    // carriage return at its end would be trimmed on reading.
    if (name.find_first_of("\r\n") != std::string::npos)
        return "A file name in a spend cannot hold a line break.";
    return {};
}

spend_file default_spend_names(const std::string& spend_path)
{
    // Dropping the folder leaves names that resolve beside the spend: /x/pay.spend gives
    // pay.unlocking.script and pay.locking.script.
    std::string stem = fs::path(spend_path).filename().string();
    constexpr std::string_view extension = ".spend";
    if (stem.ends_with(extension))
        stem.resize(stem.size() - extension.size());
    return {stem + ".unlocking.script", stem + ".locking.script"};
}

bool read_spend_scripts(const spend_file& names, const std::string& folder, script_file& unlocking,
                        script_file& locking, std::string& error)
{
    std::string unlocking_text, locking_text, ignored;
    if (!read_named_file(resolve_stored_name(names.unlocking, folder), unlocking_text, ignored)) {
        error = "Unable to open the unlocking script '" + quoted_text(names.unlocking) + "'";
        return false;
    }
    if (!read_named_file(resolve_stored_name(names.locking, folder), locking_text, ignored)) {
        error = "Unable to open the locking script '" + quoted_text(names.locking) + "'";
        return false;
    }
    // Parsing waits until both files are read, so a missing locking script leaves `unlocking` as
    // it was.
    unlocking = parse_script_file(unlocking_text);
    locking = parse_script_file(locking_text);
    return true;
}
