/*
 * Converts between grid rows and the cells they show, using only the counts of inputs and outputs.
 * place_of() peels the blocks off from the top and row_of() adds them up again, so a change to the
 * layout has to be made in both. The link lookups build on these two, and the labels follow the
 * same field numbers.
 */
#include "documents/transaction/transaction_grid.h"

transaction_grid::place transaction_grid::place_of(int row) const
{
    if (row == 0)
        return {section::txid};
    if (row == 1)
        return {section::version};
    // With 2 inputs and 1 output, row 9 becomes 7 here, and 7 / 5 and 7 % 5 give input 1, field 2,
    // its unlocking script.
    row -= first_input_row;
    if (row < inputs_ * input_cells)
        return {section::input, row / input_cells, row % input_cells};
    row -= inputs_ * input_cells;
    if (row < outputs_ * output_cells)
        return {section::output, row / output_cells, row % output_cells};
    // Rows past the end land here too, so an invalid row is not detected.
    return {section::lock_time};
}

int transaction_grid::row_of(place p) const
{
    switch (p.part) {
    case section::txid: return 0;
    case section::version: return 1;
    case section::input: return first_input_row + p.position * input_cells + p.field;
    // With 2 inputs, the locking script of output 0 is at 2 + 10 + 0 + 1 = row 13.
    case section::output: return first_input_row + inputs_ * input_cells + p.position * output_cells + p.field;
    case section::lock_time: break;
    }
    return row_count() - 1;
}

std::optional<int> transaction_grid::script_row(const link_key& key) const
{
    if (key.kind == link_kind::input)
        return key.position < inputs_ ? std::optional(row_of({section::input, key.position, unlocking_script}))
                                      : std::nullopt;
    return key.position < outputs_ ? std::optional(row_of({section::output, key.position, locking_script}))
                                   : std::nullopt;
}

std::optional<link_key> transaction_grid::link_at(int row) const
{
    const place p = place_of(row);
    if (p.part == section::input && p.field == unlocking_script)
        return link_key{link_kind::input, p.position};
    if (p.part == section::output && p.field == locking_script)
        return link_key{link_kind::output, p.position};
    return std::nullopt;
}

const char* transaction_grid::label(place p)
{
    // Indexed by field, so the order must match input_field and output_field.
    static constexpr const char* input_labels[input_cells] = {"Prev. Transaction", "Output index",
                                                              "Unlocking script", "SIGHASH flag", "Sequence"};
    static constexpr const char* output_labels[output_cells] = {"Value", "Locking script"};
    switch (p.part) {
    case section::txid: return "Transaction ID";
    case section::version: return "Version";
    case section::input: return input_labels[p.field];
    case section::output: return output_labels[p.field];
    case section::lock_time: break;
    }
    return "Lock time";
}

std::optional<transaction_grid::group_label> transaction_grid::group_of(section part)
{
    // The text stands on the third of an input's five rows and on an output's first.
    if (part == section::input)
        return group_label{"Input", input_cells, 2};
    if (part == section::output)
        return group_label{"Output", output_cells, 0};
    return std::nullopt;
}
