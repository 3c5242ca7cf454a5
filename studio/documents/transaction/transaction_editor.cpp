/*
 * Holds a transaction with its script links and keeps the grid of rows in step with it. Rows are
 * turned into places by the grid, and a place picks the binding that prints, parses or checks that
 * cell. Operations that add, delete or replace inputs and outputs change the document first and
 * then call lay_out(), because the grid knows only the two counts. Failures come back as outcomes
 * or empty optionals, for the caller to show.
 */
#include "documents/transaction/transaction_editor.h"

#include "bitcoin/transaction_rules.h"
#include "bitcoin/transaction_wire.h"

#include <cctype>

namespace {

// Clipboard text without the blanks and NULs around it.
std::string trimmed(std::string_view text)
{
    // isspace takes an unsigned char value; a negative char passed directly would be undefined
    // behaviour.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && (space(text.front()) || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (space(text.back()) || text.back() == '\0'))
        text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

transaction_editor::transaction_editor(CMutableTransaction tx)
{
    doc_.tx = std::move(tx);
    lay_out();
}

void transaction_editor::lay_out()
{
    grid_ = transaction_grid(static_cast<int>(doc_.tx.inputs.size()), static_cast<int>(doc_.tx.outputs.size()));
}

void transaction_editor::replace_document(txn_file doc)
{
    doc_ = std::move(doc);
    lay_out();
}

std::string transaction_editor::cell_text(int row) const
{
    return binding(row).display(doc_.tx, grid_.place_of(row).position);
}

bool transaction_editor::cell_linked(int row) const
{
    const auto key = grid_.link_at(row);
    return key && doc_.links.links().count(*key) != 0;
}

outcome transaction_editor::commit_cell(int row, const std::string& text)
{
    const cell_binding& b = binding(row);
    // A binding without a commit function takes no value; success lets a caller commit every row
    // in turn without skipping these.
    if (b.commit == nullptr)
        return outcome::success();
    return b.commit(doc_.tx, grid_.place_of(row).position, text);
}

outcome transaction_editor::check_before_save() const
{
    // post_check gets the whole transaction, so the cells must be committed before; the topmost
    // failing row decides the message.
    for (int row = 0; row < grid_.row_count(); ++row)
        if (const cell_binding& b = binding(row); b.post_check != nullptr)
            if (outcome check = b.post_check(doc_.tx); !check.ok)
                return check;
    return outcome::success();
}

std::optional<std::string> transaction_editor::broken_rule() const
{
    const std::optional<transaction_rule_failure> broken = check_transaction_rules(doc_.tx);
    if (!broken)
        return std::nullopt;
    // An output the user has not filled in yet holds -1 satoshi.
    if (broken->code == "bad-txns-vout-negative")
        for (std::size_t i = 0; i < doc_.tx.outputs.size(); ++i)
            if (doc_.tx.outputs[i].value == -1)
                return "output " + std::to_string(i) + " has no value yet";
    return broken->message;
}

std::size_t transaction_editor::add_input(TransactionInput input)
{
    doc_.tx.inputs.push_back(std::move(input));
    lay_out();
    return doc_.tx.inputs.size() - 1;
}

std::size_t transaction_editor::add_output()
{
    doc_.tx.outputs.emplace_back();
    lay_out();
    return doc_.tx.outputs.size() - 1;
}

outcome transaction_editor::delete_row(transaction_grid::section part, std::optional<int> position)
{
    const bool input = part == transaction_grid::section::input;
    const int count = static_cast<int>(input ? doc_.tx.inputs.size() : doc_.tx.outputs.size());
    if (!input && count == 1)
        return outcome::failure("You cannot delete all outputs.");
    if (count == 0)
        return outcome::success();
    // A missing or out-of-range position means the last row: with 3 inputs, 1 removes input 1,
    // while -1, 3 or none removes input 2.
    const int removed = position && *position >= 0 && *position < count ? *position : count - 1;
    if (input)
        doc_.tx.inputs.erase(doc_.tx.inputs.begin() + removed);
    else
        doc_.tx.outputs.erase(doc_.tx.outputs.begin() + removed);
    // Links are keyed by position, so the table must hear of the removal, or a link could stay
    // with a number that now belongs to the next input or output.
    doc_.links.remove_row(input ? link_kind::input : link_kind::output, removed);
    lay_out();
    return outcome::success();
}

outcome transaction_editor::link_script(const link_key& key, const std::string& path)
{
    const link_outcome linked = apply_link(doc_, key, path, {});
    if (linked.failure == link_failure::none)
        return outcome::success();
    // Erasing the key leaves the cell unlinked after a failure, even if it had a link before.
    doc_.links.erase(key);
    return outcome::failure(link_failure_text(linked, key, path, std::nullopt));
}

void transaction_editor::unlink_script(const link_key& key)
{
    // Only the link goes; the script stays in the transaction.
    doc_.links.erase(key);
}

std::optional<CMutableTransaction> transaction_editor::pasted_transaction(std::string_view text)
{
    CMutableTransaction pasted;
    if (!decode_transaction_hex(trimmed(text), pasted))
        return std::nullopt;
    return pasted;
}

void transaction_editor::replace_transaction(CMutableTransaction tx)
{
    doc_.tx = std::move(tx);
    // Old links name positions in the replaced transaction and mean nothing in the new one.
    doc_.links.clear();
    lay_out();
}
