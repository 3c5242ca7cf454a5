/*
 * Loads, names and saves the two scripts of a spend and reads the transaction it is tied to.
 * Stored names are resolved against the folder of the spend to give the paths used for reading and
 * saving, and are turned back into names when the spend itself is written. Loading reads both
 * scripts before it changes either block. Saving needs the paths, so the files must have been
 * named by one of the loading methods first. A tie is kept as its description only, and the
 * transaction is read again for each run.
 */
#include "documents/spend/spend_document.h"

#include "base/file_io.h"
#include "documents/spend/spend_breakpoint_adapter.h"
#include "documents/spend/spend_listing_document.h"
#include "workbench/echo_text.h"
#include "workbench/spend_file.h"
#include "workbench/transaction_text.h"

#include <filesystem>
#include <optional>

std::shared_ptr<spend_document> spend_document::create()
{
    // The adapter and the listing keep references to the document's own blocks, so the document
    // must exist first and they must not be used after it is gone.
    auto doc = std::make_shared<spend_document>();
    doc->engine = new_script_engine();
    doc->breakpoint_set = std::make_shared<spend_breakpoint_adapter>(doc->unlocking, doc->locking);
    doc->listing = std::make_shared<spend_listing_document>(doc->unlocking, doc->locking);
    // Built last, because it refers to the listing made on the line above.
    doc->run_lines = std::make_shared<spend_listing_lines>(*doc->listing);
    return doc;
}

namespace {

// Reads the script at `path` into `script` when the file exists; false when
// it exists but cannot be read, or is not a regular file (a FIFO would block).
bool read_if_exists(const std::string& path, std::optional<script_file>& script, std::string& error)
{
    std::error_code ignored;
    // An empty script together with a true result is how the caller learns that there is no file.
    script.reset();
    if (!std::filesystem::exists(path, ignored))
        return true;
    std::string text;
    if (!read_named_file(path, text, error))
        return false;
    script = parse_script_file(text);
    return true;
}

// Replaces the file unless it already holds `content`. A file that exists
// but cannot be read is not replaced: what it holds is unknown. False with
// the reason in `error`.
bool write_script(const script_file& content, const std::string& path, std::string& error)
{
    std::optional<script_file> on_disk;
    if (!read_if_exists(path, on_disk, error))
        return false;
    // Parsed content is compared, not bytes, so a file that differs only in what parsing drops is
    // left alone.
    if (on_disk && on_disk->lines == content.lines && on_disk->breakpoints == content.breakpoints)
        return true;
    return write_file_atomically(path, format_script_file(content), error);
}

// Keeps the stored name while it still leads to the same file. For example, "a.script" stored for
// /x/a.script is kept when the spend is in /x, but for a spend in /y it would resolve elsewhere,
// so a new name is made from the path.
std::string kept_name(const std::string& stored, const std::string& path, const std::string& folder)
{
    if (!stored.empty() && resolve_stored_name(stored, folder) == path)
        return stored;
    return stored_name_for(path, folder);
}

}  // namespace

bool spend_document::read_scripts(const spend_file& names, const std::string& folder, std::string& error)
{
    // Both scripts are read into locals, so that a failure on the second cannot leave the first
    // block already replaced.
    script_file unlocking_file, locking_file;
    if (!read_spend_scripts(names, folder, unlocking_file, locking_file, error))
        return false;
    load_named(unlocking_file, locking_file, names, folder);
    return true;
}

void spend_document::name_files(const spend_file& names, const std::string& folder)
{
    // Parsing empty text, rather than using a default script_file, is what gives each block its
    // one empty line to edit.
    const script_file empty = parse_script_file("");
    load_named(empty, empty, names, folder);
}

void spend_document::load_named(const script_file& unlocking_script, const script_file& locking_script,
                                const spend_file& names, const std::string& folder)
{
    unlocking.load(unlocking_script);
    locking.load(locking_script);
    unlocking.file_name = names.unlocking;
    locking.file_name = names.locking;
    unlocking_path = resolve_stored_name(names.unlocking, folder);
    locking_path = resolve_stored_name(names.locking, folder);
}

bool spend_document::use_files(const std::string& unlocking_name, const std::string& locking_name,
                               const std::string& folder, std::string& error)
{
    const std::string unlocking_file = resolve_stored_name(unlocking_name, folder);
    const std::string locking_file = resolve_stored_name(locking_name, folder);
    // An optional left empty means that the file does not exist, which is not an error here. Both
    // reads must succeed before the blocks, paths or names below change.
    std::optional<script_file> unlocking_script, locking_script;
    std::string why;
    if (!read_if_exists(unlocking_file, unlocking_script, why)) {
        error = "Unable to open the unlocking script '" + unlocking_name + "'";
        return false;
    }
    if (!read_if_exists(locking_file, locking_script, why)) {
        error = "Unable to open the locking script '" + locking_name + "'";
        return false;
    }
    const script_file empty = parse_script_file("");
    unlocking.load(unlocking_script.value_or(empty));
    locking.load(locking_script.value_or(empty));
    unlocking_path = unlocking_file;
    locking_path = locking_file;
    // The name is made afresh from the resolved path, so it may differ from the one passed in.
    unlocking.file_name = stored_name_for(unlocking_file, folder);
    locking.file_name = stored_name_for(locking_file, folder);
    return true;
}

bool spend_document::write_scripts(std::string& error) const
{
    // Both snapshots are taken and checked before the first write.
    const script_file unlocking_script = unlocking.contents();
    const script_file locking_script = locking.contents();
    // Neither file is written when either would lose lines.
    for (const auto& [script, block] : {std::pair{&unlocking_script, "unlocking"}, {&locking_script, "locking"}})
        if (const std::string problem = script_file_problem(*script); !problem.empty()) {
            error = std::string("The ") + block + " script's " + problem;
            return false;
        }
    std::string reason;
    // Each file is replaced on its own, unlocking first. If the locking script then fails, the
    // unlocking one is already saved, and the next attempt finds it unchanged and skips it.
    if (!write_script(unlocking_script, unlocking_path, reason)) {
        error = "Unable to save the unlocking script to disk.\n" + reason;
        return false;
    }
    if (!write_script(locking_script, locking_path, reason)) {
        error = "Unable to save the locking script to disk.\n" + reason;
        return false;
    }
    return true;
}

spend_file spend_document::names_for(const std::string& folder) const
{
    return {kept_name(unlocking.file_name, unlocking_path, folder), kept_name(locking.file_name, locking_path, folder)};
}

bool spend_document::tie(spend_context tie_context, const std::string& folder, std::string& error)
{
    // Stored before the read below, whose failure must not lose it.
    context = std::move(tie_context);
    if (!context.transaction)
        return true;
    // This is a trial read from disk: only its success and its error matter, and the transaction
    // itself is thrown away.
    std::optional<spend_tie> ignored;
    return tie_for_run(folder, {}, ignored, error);
}

bool spend_document::tie_for_run(const std::string& folder, const transaction_text_source& unsaved_text,
                                 std::optional<spend_tie>& tie, std::string& error) const
{
    tie.reset();
    if (!context.transaction)
        return true;
    const spend_transaction& named = *context.transaction;
    // Filled in a local and moved out at the end, so the caller's tie stays empty on failure.
    spend_tie read{{}, named.input, named.amount, {}};
    bool unsaved = false;
    if (!read_spend_transaction(named, folder, read.tx, error, unsaved_text, &unsaved))
        return false;
    // A transaction given as hex is only described as such, since its text could be very long; a
    // named one is quoted.
    read.description = "tied to " + (is_hex_text(named.transaction) ? std::string("a transaction given as hex")
                                                                     : quoted_text(named.transaction)) +
                       (unsaved ? " (unsaved changes)" : "");
    tie = std::move(read);
    return true;
}

std::vector<std::string> spend_document::reading_warnings(const std::string&) const
{
    // The warnings carry the script paths and ignore the name passed in, because the stray text is
    // in those files and not in the spend's own.
    std::vector<std::string> warnings = unlocking.stray_warnings(unlocking_path);
    for (std::string& warning : locking.stray_warnings(locking_path))
        warnings.push_back(std::move(warning));
    return warnings;
}
