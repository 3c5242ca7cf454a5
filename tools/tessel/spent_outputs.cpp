/*
 * Turns the words of a command line into the transaction to work on and the outputs its inputs
 * spend. The table of spent outputs is indexed by input, and both functions that fill it expect it
 * to be as long as `tx.inputs` already. The transaction is read first, since a previous
 * transaction is matched to its inputs by id and an input number is checked against their count.
 */
#include "spent_outputs.h"

#include "bitcoin/money.h"
#include "options.h"
#include "transaction_argument.h"
#include "workbench/echo_text.h"
#include "workbench/transaction_text.h"

#include <tessel/hex.h>

std::string input_range(const CMutableTransaction& tx)
{
    if (tx.inputs.size() == 1)
        return "the transaction has only input 0";
    // Needs at least one input: with none, `size() - 1` would wrap round to a huge number.
    return "the transaction has inputs 0 to " + std::to_string(tx.inputs.size() - 1);
}

outcome read_transaction(const std::string& word, std::istream& in, CMutableTransaction& tx)
{
    transaction_argument argument;
    std::string error;
    if (!read_transaction_argument(word, in, argument, error))
        return outcome::failure(argument.name + ": cannot read: " + error);
    // A .txn file's linked scripts are named relative to its own folder.
    if (!decode_transaction_text(argument.text, tx, error, argument.folder))
        return outcome::failure(argument.name + ": " + terminal_text(error));
    return outcome::success();
}

outcome add_previous_transaction(const std::string& word, std::istream& in, const CMutableTransaction& tx,
                                 spent_outputs& spent)
{
    CMutableTransaction previous;
    if (outcome read = read_transaction(word, in, previous); !read.ok)
        return read;
    const Hash256 id = transaction_id(previous);
    bool used = false;
    // The loop goes on after a match, because several inputs may spend different outputs of the
    // same previous transaction.
    for (std::size_t i = 0; i < tx.inputs.size(); ++i) {
        const OutputReference& ref = tx.inputs[i].previous_output;
        if (ref.txid != id)
            continue;
        // The id matches but the index may still be too high: index 2 needs at least three
        // outputs. Checking here keeps the element access below in range.
        if (ref.index >= previous.outputs.size())
            return outcome::failure("input " + std::to_string(i) + " spends output " + std::to_string(ref.index) +
                                    " of " + hash_to_hex(id) + ", which has " +
                                    std::to_string(previous.outputs.size()) + " outputs");
        spent[i] = previous.outputs[ref.index];
        used = true;
    }
    if (!used)
        return outcome::failure("--prev-tx " + terminal_text(word, 40) +
                                ": no input spends an output of transaction " + hash_to_hex(id));
    return outcome::success();
}

outcome add_spent_output(const std::string& value, const CMutableTransaction& tx, std::vector<bool>& named,
                         spent_outputs& spent)
{
    const std::string where = "--spent " + terminal_text(value, 40) + ": ";
    const std::size_t first = value.find(':');
    // With no first colon, `second` takes the same npos, so one test catches either colon missing.
    // For "0:5000:76a9", `first` is 1 and `second` is 6: the input is "0", the amount is the four
    // characters from 2, and the script starts at 7.
    const std::size_t second = first == std::string::npos ? first : value.find(':', first + 1);
    if (second == std::string::npos)
        return outcome::failure(where + "expected INPUT:SATOSHIS:LOCKING_SCRIPT_HEX");
    const std::string input_word = value.substr(0, first);
    if (!is_decimal_text(input_word))
        return outcome::failure(where + "the input '" + terminal_text(input_word) + "' is not a number");
    const auto input = parse_decimal(input_word, tx.inputs.size() - 1);
    if (!input)
        return outcome::failure(where + "no input '" + terminal_text(input_word) + "': " + input_range(tx));
    const std::string amount_word = value.substr(first + 1, second - first - 1);
    std::int64_t amount = 0;
    std::string why;
    if (!parse_satoshis(amount_word, amount, why))
        return outcome::failure(where + "the amount '" + terminal_text(amount_word) + "' is " + why);
    std::vector<unsigned char> script;
    if (!decode_hex(std::string_view(value).substr(second + 1), script))
        return outcome::failure(where + "the locking script is not hex");
    // Asked before the assignment below, so a second --spent for an input fails rather than
    // replacing the first. An output that came from a previous transaction does not set `named`
    // and is replaced.
    if (named[*input])
        return outcome::failure(where + "input " + std::to_string(*input) + " is named by --spent twice");
    named[*input] = true;
    spent[*input] = TransactionOutput{amount, CScript(script)};
    return outcome::success();
}

