#pragma once

#include "debugger/spend_session.h"
#include "documents/debugger/debugger_document.h"
#include "documents/script/sourcecode_block.h"
#include "workbench/spend_file.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct script_file;

class spend_listing_document;
class spend_listing_lines;

// A spend: an unlocking block and the locking block it is meant to satisfy,
// each kept in its own .script file, debugged together as one listing on
// one engine. The .spend file only names the two files.
class spend_document : public debugger_document {
public:
    // Both blocks empty, a fresh engine, a spend_breakpoint_adapter over the
    // blocks as the breakpoint set, and the listing that shows both blocks.
    static std::shared_ptr<spend_document> create();

    // Reads the files that `names` (as a .spend file in `folder` holds them)
    // name into the blocks. On failure `error` says which file could not be
    // read and nothing changes.
    bool read_scripts(const spend_file& names, const std::string& folder, std::string& error);
    // Names the two files for a spend in `folder` and gives each block one
    // empty line, reading nothing.
    void name_files(const spend_file& names, const std::string& folder);
    // Points the blocks at the files `unlocking` and `locking` (relative
    // names resolved against `folder`), reading each that exists; one that
    // does not starts as one empty line and is created by the next save.
    // On failure nothing changes.
    bool use_files(const std::string& unlocking, const std::string& locking, const std::string& folder,
                   std::string& error);
    // Writes each block into its file, atomically, unless the file already
    // holds exactly its lines and breakpoints (a new spend keeps an existing
    // file as it is). On failure `error` names the block.
    bool write_scripts(std::string& error) const;
    // How a .spend file in `folder` names the two files: as read, while
    // that still leads to the same file, else relative to `folder`.
    spend_file names_for(const std::string& folder) const;

    // Ties the spend to the transaction `context` names (relative to
    // `folder`, the .spend's), or unties it when it names none; runs take
    // the context's flags. False with why when the transaction cannot be
    // read now; the context is kept all the same, so that a save writes it
    // back and a later run tries again.
    bool tie(spend_context tie_context, const std::string& folder, std::string& error);
    // The transaction a run starts with, read as `unsaved_text` gives a
    // file (what an open tab shows) or else from disk: nothing when the
    // spend is tied to none; false with why when it cannot be read.
    bool tie_for_run(const std::string& folder, const transaction_text_source& unsaved_text,
                     std::optional<spend_tie>& tie, std::string& error) const;
    // Each block's file that has text after its breakpoints.
    std::vector<std::string> reading_warnings(const std::string& name) const override;

    // Each block's file_name is its name as the .spend file holds it.
    sourcecode_block unlocking;
    sourcecode_block locking;
    // The files the blocks were read from and are saved to: their names
    // resolved against the .spend file's folder.
    std::string unlocking_path;
    std::string locking_path;
    // The unlocking block's lines followed by the locking block's, and the
    // same as the session reads them.
    std::shared_ptr<spend_listing_document> listing;
    std::shared_ptr<spend_listing_lines> run_lines;
    // The optional lines of the .spend file, kept as read and written back.
    spend_context context;

private:
    // Fills the blocks and names them as a .spend file in `folder` does.
    void load_named(const script_file& unlocking_script, const script_file& locking_script, const spend_file& names,
                    const std::string& folder);
};
