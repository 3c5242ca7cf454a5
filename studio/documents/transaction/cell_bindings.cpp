/*
 * Connects the cells of the transaction grid to the fields of a transaction. A constant entry for
 * each kind of cell holds its typing limits, the function that makes its text and, if it can be
 * edited, the one that stores typed text. binding_for picks the entry by section and field, and
 * the caller then hands its functions the transaction and the input or output number. A commit
 * that fails says so in its outcome and leaves the field as it was.
 */
#include "documents/transaction/cell_bindings.h"

#include "bitcoin/money.h"
#include "bitcoin/transaction_wire.h"
#include "documents/transaction/cell_rules.h"
#include "workbench/script_text.h"

namespace {

using grid = transaction_grid;

// The position is not checked here or in the three helpers below, so it must be less than the
// number of inputs or outputs.
TransactionInput& input(CMutableTransaction& tx, int position)
{
    return tx.inputs[static_cast<std::size_t>(position)];
}
const TransactionInput& input(const CMutableTransaction& tx, int position)
{
    return tx.inputs[static_cast<std::size_t>(position)];
}
TransactionOutput& output(CMutableTransaction& tx, int position)
{
    return tx.outputs[static_cast<std::size_t>(position)];
}
const TransactionOutput& output(const CMutableTransaction& tx, int position)
{
    return tx.outputs[static_cast<std::size_t>(position)];
}

// A script cell: its text compiles into the script, or `label` and the
// compiler's message say why not.
outcome commit_script(CScript& script, const std::string& text, const std::string& label)
{
    compiled_script_text compiled = compile_script_text(text);
    if (!compiled.ok)
        return outcome::failure(label + compiled.message);
    // Reached only after a successful compile, so text that does not compile leaves the old script
    // in place.
    script = std::move(compiled.script);
    return outcome::success();
}

// Worked out from the transaction at each display, so it follows edits made in the other cells.
const cell_binding txid_cell{
    false, 0, nullptr, [](const CMutableTransaction& tx, int) { return hash_to_hex(transaction_id(tx)); }};

const cell_binding version_cell{
    true, version_digits, accept_hex_char,
    [](const CMutableTransaction& tx, int) { return hex_u32(static_cast<std::uint32_t>(tx.version)); },
    [](CMutableTransaction& tx, int, const std::string& text) {
        // Two hexadecimal digits give 0 to 255, and all of these are stored. The limit of 2
        // belongs to the check below, which runs before a save: typing 3 succeeds here, and the
        // check then reports it.
        tx.version = static_cast<std::int32_t>(parse_hex_u32(text));
        return outcome::success();
    },
    [](const CMutableTransaction& tx) { return tx.version <= 2 ? outcome::success() : outcome::failure("Invalid nVersion"); }};

// The position in the array is the field number: previous txid, previous index, unlocking script,
// the fixed cell, sequence. binding_for indexes it directly, so a change of order must go together
// with the numbering in transaction_grid.
const cell_binding input_cells[grid::input_cells] = {
    {true, txid_digits, accept_hex_char,
     [](const CMutableTransaction& tx, int at) { return hash_to_hex(input(tx, at).previous_output.txid); },
     [](CMutableTransaction& tx, int at, const std::string& text) {
         input(tx, at).previous_output.txid = hash_from_hex(text);
         return outcome::success();
     }},
    {true, index_digits, accept_hex_char,
     [](const CMutableTransaction& tx, int at) { return hex_u32(input(tx, at).previous_output.index); },
     [](CMutableTransaction& tx, int at, const std::string& text) {
         // Eight hexadecimal digits fill 32 bits exactly, so nothing typed overflows: ffffffff
         // becomes 4294967295, and an empty cell becomes 0.
         input(tx, at).previous_output.index = parse_hex_u32(text);
         return outcome::success();
     }},
    {true, 0, nullptr,
     [](const CMutableTransaction& tx, int at) { return script_to_text(input(tx, at).unlocking_script, false); },
     [](CMutableTransaction& tx, int at, const std::string& text) {
         // The number in the label counts from 0, so the first input is "Input 0".
         return commit_script(input(tx, at).unlocking_script, text,
                              "Input " + std::to_string(at) + " unlocking script: ");
     }},
    // Nothing in a transaction records it; signing is not offered.
    {false, 0, nullptr, [](const CMutableTransaction&, int) { return std::string("UNDEFINED"); }},
    {true, index_digits, accept_hex_char,
     [](const CMutableTransaction& tx, int at) { return hex_u32(input(tx, at).sequence); },
     [](CMutableTransaction& tx, int at, const std::string& text) {
         input(tx, at).sequence = parse_hex_u32(text);
         return outcome::success();
     }},
};

// Indexed by field number like input_cells: the value first, then the locking script.
const cell_binding output_cells[grid::output_cells] = {
    {true, 0, accept_money_char, [](const CMutableTransaction& tx, int at) { return format_money(output(tx, at).value); },
     [](CMutableTransaction& tx, int at, const std::string& text) {
         // Parsed into a local, so that a rejected amount never reaches the transaction. An amount
         // equal to max_money is still accepted.
         std::int64_t value = 0;
         if (!parse_money(text, value) || value > max_money)
             return outcome::failure("Output " + std::to_string(at) +
                                     " value: not an amount (at most 8 decimals, up to 21,000,000)");
         output(tx, at).value = value;
         return outcome::success();
     }},
    {true, 0, nullptr,
     [](const CMutableTransaction& tx, int at) { return script_to_text(output(tx, at).locking_script, false); },
     [](CMutableTransaction& tx, int at, const std::string& text) {
         return commit_script(output(tx, at).locking_script, text,
                              "Output " + std::to_string(at) + " locking script: ");
     }},
};

const cell_binding lock_time_cell{
    true, index_digits, accept_hex_char, [](const CMutableTransaction& tx, int) { return hex_u32(tx.lock_time); },
    [](CMutableTransaction& tx, int, const std::string& text) {
        tx.lock_time = parse_hex_u32(text);
        return outcome::success();
    }};

}  // namespace

const cell_binding& binding_for(transaction_grid::place p)
{
    // The field must lie within the array of its section; it is not checked here.
    switch (p.part) {
    case grid::section::txid: return txid_cell;
    case grid::section::version: return version_cell;
    case grid::section::input: return input_cells[p.field];
    case grid::section::output: return output_cells[p.field];
    // Leaves the switch for the return below it, which gives the function a result on every path
    // without a default label. A compiler can then still warn about a section that has no case.
    case grid::section::lock_time: break;
    }
    return lock_time_cell;
}
