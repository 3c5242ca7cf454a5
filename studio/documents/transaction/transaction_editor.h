#pragma once

#include "base/outcome.h"
#include "documents/transaction/cell_bindings.h"
#include "documents/transaction/spent_output_entries.h"
#include "documents/transaction/transaction_grid.h"
#include "workbench/txn_file.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// A transaction document apart from its view: the transaction with its
// linked scripts, the grid that lays it out, how each cell shows and takes
// its value, what Debug Input... and Sign were given by input, and the
// document's operations. Nothing here asks the user anything: the view
// asks, calls an operation, and tells what its outcome says.
class transaction_editor {
public:
    explicit transaction_editor(CMutableTransaction tx);

    const txn_file& document() const { return doc_; }
    const CMutableTransaction& transaction() const { return doc_.tx; }
    // For the signing dialog, which puts signatures into the inputs; the
    // grid stays as it is, since no input or output comes or goes.
    CMutableTransaction& transaction() { return doc_.tx; }
    const txn_script_overrides& links() const { return doc_.links; }
    // A file was read: its transaction and links replace the document's.
    void replace_document(txn_file doc);
    const transaction_grid& grid() const { return grid_; }

    // The cells, by grid row.
    const cell_binding& binding(int row) const { return binding_for(grid_.place_of(row)); }
    std::string cell_text(int row) const;
    // A linked script cell shows the linked file's script and takes no
    // typing.
    bool cell_linked(int row) const;
    outcome commit_cell(int row, const std::string& text);
    // The checks of the whole transaction a save makes after every cell is
    // committed; the first that fails.
    outcome check_before_save() const;

    // The first rule of the whole transaction a node would refuse it by, in
    // words, as tessel verify names it; nothing when none is broken.
    std::optional<std::string> broken_rule() const;

    // Operations; each leaves the grid laid out anew.
    // Returns the new input's or output's number.
    std::size_t add_input(TransactionInput input);
    std::size_t add_output();
    // Removes input or output `position`, or the last one; the last output
    // stays.
    outcome delete_row(transaction_grid::section part, std::optional<int> position);
    // The script of `path` replaces the cell's; a script that cannot be
    // read or compiled links nothing.
    outcome link_script(const link_key& key, const std::string& path);
    void unlink_script(const link_key& key);
    // Paste: the transaction a text holds (our hex, or plain transaction
    // hex), which then replaces the document's and unlinks its scripts.
    static std::optional<CMutableTransaction> pasted_transaction(std::string_view text);
    void replace_transaction(CMutableTransaction tx);

    std::map<std::size_t, debug_input_entries>& spent_output_entries() { return debug_entries_; }

private:
    void lay_out();

    txn_file doc_;
    transaction_grid grid_{0, 0};
    // What Debug Input... and Sign were given last, by input.
    std::map<std::size_t, debug_input_entries> debug_entries_;
};
