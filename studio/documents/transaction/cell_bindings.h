#pragma once

#include "base/outcome.h"
#include "bitcoin/transaction.h"
#include "documents/transaction/transaction_grid.h"

#include <string>
#include <utility>

// How each kind of cell of the transaction grid shows and takes its value:
// one entry per (section, field). Every function finds its input or output
// by number in the transaction it is given, when it is called, so no cell
// holds on to a part of the transaction that Add, Delete, a paste or a
// reload may move.
struct cell_binding {

    bool editable = true;
    int max_length = 0;                     // in characters; 0 for any length
    bool (*accepts)(char32_t c) = nullptr;  // null: any printable character
    std::string (*display)(const CMutableTransaction& tx, int position) = nullptr;
    // Stores typed text; null for a cell whose text is never read back.
    outcome (*commit)(CMutableTransaction& tx, int position, const std::string& text) = nullptr;
    // Checks the whole transaction before a save; null when nothing is
    // checked.
    outcome (*post_check)(const CMutableTransaction& tx) = nullptr;
};

const cell_binding& binding_for(transaction_grid::place p);
