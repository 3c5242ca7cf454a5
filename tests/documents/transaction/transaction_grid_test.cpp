#include "documents/transaction/cell_bindings.h"
#include "documents/transaction/transaction_grid.h"

#include <gtest/gtest.h>

using grid = transaction_grid;

// Every row of a grid of two inputs and two outputs, its place, and back.
TEST(transaction_grid, rows_and_places_map_both_ways)
{
    const grid g(2, 2);
    ASSERT_EQ(g.row_count(), 2 + 2 * 5 + 2 * 2 + 1);
    const struct {
        int row;
        grid::place place;
        const char* label;
    } rows[] = {
        {0, {grid::section::txid}, "Transaction ID"},
        {1, {grid::section::version}, "Version"},
        {2, {grid::section::input, 0, grid::prev_txid}, "Prev. Transaction"},
        {9, {grid::section::input, 1, grid::unlocking_script}, "Unlocking script"},
        {11, {grid::section::input, 1, grid::sequence}, "Sequence"},
        {12, {grid::section::output, 0, grid::value}, "Value"},
        {15, {grid::section::output, 1, grid::locking_script}, "Locking script"},
        {16, {grid::section::lock_time}, "Lock time"},
    };
    for (const auto& r : rows) {
        const grid::place p = g.place_of(r.row);
        EXPECT_EQ(p.part, r.place.part) << r.row;
        EXPECT_EQ(p.position, r.place.position) << r.row;
        EXPECT_EQ(p.field, r.place.field) << r.row;
        EXPECT_EQ(g.row_of(r.place), r.row);
        EXPECT_STREQ(grid::label(p), r.label);
    }
    // Script cells are the links' rows, and only theirs.
    EXPECT_EQ(g.script_row({link_kind::input, 1}), 9);
    EXPECT_EQ(g.script_row({link_kind::output, 1}), 15);
    EXPECT_EQ(g.script_row({link_kind::output, 2}), std::nullopt);
    EXPECT_EQ(g.link_at(15), (link_key{link_kind::output, 1}));
    EXPECT_EQ(g.link_at(14), std::nullopt);
}

// A binding finds its input when called, so a cell made before the inputs
// moved still reads and writes the right one.
TEST(transaction_grid, bindings_look_the_transaction_up_when_called)
{
    CMutableTransaction tx;
    tx.inputs.resize(1);
    const cell_binding& sequence = binding_for({grid::section::input, 0, grid::sequence});
    tx.inputs.resize(100);  // moves the vector's storage
    ASSERT_TRUE(sequence.commit(tx, 0, "fffffffe").ok);
    EXPECT_EQ(tx.inputs[0].sequence, 0xfffffffeu);
    EXPECT_EQ(sequence.display(tx, 0), "fffffffe");
    EXPECT_FALSE(binding_for({grid::section::txid}).editable);
    tx.outputs.emplace_back();
    EXPECT_EQ(binding_for({grid::section::output, 0, grid::value}).commit(tx, 0, "x"),
              outcome::failure("Output 0 value: not an amount (at most 8 decimals, up to 21,000,000)"));
}
