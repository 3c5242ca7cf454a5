/*
 * Turns the text the user typed about a spent output into the output itself and its verification
 * flags. The flags are parsed first and are needed either way. A previous transaction, when given,
 * decides the output alone; otherwise the amount and the locking script must both be there. The
 * first problem found ends the reading with a message.
 */
#include "documents/transaction/spent_output_entries.h"

#include "bitcoin/hash256.h"
#include "toolkit/text.h"
#include "workbench/script_flag_text.h"
#include "workbench/script_text.h"
#include "workbench/transaction_text.h"

#include <charconv>

namespace {

// A locking script as typed: hex, as tessel verify --spent takes it, when
// the text is nothing but pairs of hex digits; else script text.
std::optional<CScript> locking_script(const std::string& text, std::string& problem)
{
    std::vector<unsigned char> bytes;
    // Hex is tried first, so 51 is the single byte 0x51 and not the number 51; 515, of odd length,
    // is compiled as script text.
    if (text.size() % 2 == 0 && is_hex_text(without_hex_prefix(text)) && decode_hex_text(text, bytes))
        return CScript(bytes);
    compiled_script_text script = compile_script_text(text);
    if (!script.ok) {
        problem = "Locking script: " + script.message;
        return std::nullopt;
    }
    return std::move(script.script);
}

}  // namespace

std::optional<spent_output> read_spent_output(const CMutableTransaction& tx, std::size_t input,
                                              const debug_input_entries& entries, std::string& problem)
{
    const auto field = [](const std::wstring& entry) { return trim_blank(to_narrow(entry)); };
    spent_output spent;
    const std::string flags = field(entries.flags);
    const auto parsed_flags = parse_flags(flags);
    if (!parsed_flags) {
        problem = "The flags '" + flags + "' are not flag names (see tessel flags).";
        return std::nullopt;
    }
    spent.flags = *parsed_flags;

    const OutputReference& spends = tx.inputs[input].previous_output;
    const std::string previous = field(entries.previous);
    if (!previous.empty()) {
        CMutableTransaction holder;
        if (!decode_transaction_text(previous, holder, problem)) {
            problem = "Previous transaction: " + problem;
            return std::nullopt;
        }
        // The id ties the pasted transaction to the one the input names; without this test an
        // output of an unrelated transaction would supply the amount and script.
        if (transaction_id(holder) != spends.txid) {
            problem = "This is transaction " + hash_to_hex(transaction_id(holder)) + ", but input " +
                      std::to_string(input) + " spends an output of transaction " + hash_to_hex(spends.txid) + ".";
            return std::nullopt;
        }
        // Guards the access below: with two outputs the valid indexes are 0 and 1, and 2 is
        // refused.
        if (spends.index >= holder.outputs.size()) {
            problem = "Input " + std::to_string(input) + " spends output " + std::to_string(spends.index) +
                      ", and the previous transaction has " + std::to_string(holder.outputs.size()) + " outputs.";
            return std::nullopt;
        }
        // Amount and script both come from here, and the typed amount and locking script are not
        // looked at.
        spent.output = holder.outputs[spends.index];
        return spent;
    }

    const std::string amount = field(entries.amount);
    const std::string locking = field(entries.locking);
    if (amount.empty() || locking.empty()) {
        problem = "Give the previous transaction, or the amount and the locking script of the output.";
        return std::nullopt;
    }
    const auto [end, failure] = std::from_chars(amount.data(), amount.data() + amount.size(), spent.output.value);
    // The parse must use up the whole text: 1500 passes, while 1.5 stops at the point and is
    // refused. A number too large sets `failure`, and -5 parses, so the sign is tested separately.
    if (failure != std::errc() || end != amount.data() + amount.size() || spent.output.value < 0) {
        problem = "Amount: a whole number of satoshis.";
        return std::nullopt;
    }
    std::optional<CScript> script = locking_script(locking, problem);
    if (!script)
        return std::nullopt;
    spent.output.locking_script = std::move(*script);
    return spent;
}
