#pragma once

#include "workbench/txn_script_overrides.h"

#include <optional>

// Where each cell of the transaction grid stands: one cell a row, top to
// bottom the id, the version, five cells per input, two per output and the
// lock time. The only place that knows the grid's arithmetic; the view
// lays rows out and the tests find cells through it.
class transaction_grid {
public:
    enum class section { txid, version, input, output, lock_time };
    enum input_field { prev_txid, output_index, unlocking_script, sighash_flag, sequence };
    enum output_field { value, locking_script };
    static constexpr int input_cells = 5;
    static constexpr int output_cells = 2;

    struct place {
        section part;
        int position = 0;  // the input or output number
        int field = 0;     // the cell within its input or output
    };

    transaction_grid(int inputs, int outputs) : inputs_(inputs), outputs_(outputs) {}

    int row_count() const { return first_input_row + inputs_ * input_cells + outputs_ * output_cells + 1; }
    // REQUIRES: 0 <= row < row_count().
    place place_of(int row) const;
    // REQUIRES: `p` names a cell of this grid.
    int row_of(place p) const;
    // The script cell of a link, if that input or output exists.
    std::optional<int> script_row(const link_key& key) const;
    // The link a script cell stands for; nothing for any other cell.
    std::optional<link_key> link_at(int row) const;

    // What the row's label column says ("Sequence"), and the group column
    // for a cell of an input or output ("Input", "Output"): its text and
    // the row within the group that shows it.
    static const char* label(place p);
    struct group_label {
        const char* text;
        int rows;      // of the group
        int text_row;  // within the group
    };
    static std::optional<group_label> group_of(section part);

private:
    static constexpr int first_input_row = 2;

    int inputs_;
    int outputs_;
};
