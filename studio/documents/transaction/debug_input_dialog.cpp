#include "documents/transaction/debug_input_dialog.h"

#include "bitcoin/hash256.h"
#include "bitcoin/script_flag_text.h"
#include "bitcoin/script_text.h"
#include "bitcoin/transaction_text.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/app_name.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <tessel/script_flags.h>

#include <charconv>

debug_input_dialog::debug_input_dialog(const CMutableTransaction& tx, std::size_t input, user_dialogs& ui)
    : dialog(dialog_resource(resource::debug_input_dialog)), tx_(tx), input_(input), ui_(ui)
{
}

void debug_input_dialog::dialog_initialisation()
{
    edit_control(items(), resource::debug_flags).set_text(to_wide(flags_to_text(verify_default_flags)));
}

std::optional<spent_output> debug_input_dialog::read_fields(std::string& problem) const
{
    const auto field = [this](int id) { return trim_blank(to_narrow(edit_control(items(), id).text())); };
    spent_output spent;
    const std::string flags = field(resource::debug_flags);
    const auto parsed_flags = parse_flags(flags);
    if (!parsed_flags) {
        problem = "The flags '" + flags + "' are not flag names (see tessel flags).";
        return std::nullopt;
    }
    spent.flags = *parsed_flags;

    const OutputReference& spends = tx_.inputs[input_].previous_output;
    const std::string previous = field(resource::debug_previous);
    if (!previous.empty()) {
        CMutableTransaction holder;
        if (!decode_transaction_text(previous, holder, problem)) {
            problem = "Previous transaction: " + problem;
            return std::nullopt;
        }
        if (transaction_id(holder) != spends.txid) {
            problem = "This is transaction " + hash_to_hex(transaction_id(holder)) + ", but input " +
                      std::to_string(input_) + " spends an output of transaction " + hash_to_hex(spends.txid) + ".";
            return std::nullopt;
        }
        if (spends.index >= holder.outputs.size()) {
            problem = "Input " + std::to_string(input_) + " spends output " + std::to_string(spends.index) +
                      ", and the previous transaction has " + std::to_string(holder.outputs.size()) + " outputs.";
            return std::nullopt;
        }
        spent.output = holder.outputs[spends.index];
        return spent;
    }

    const std::string amount = field(resource::debug_amount);
    const std::string locking = field(resource::debug_locking);
    if (amount.empty() || locking.empty()) {
        problem = "Give the previous transaction, or the amount and the locking script of the output.";
        return std::nullopt;
    }
    const auto [end, failure] = std::from_chars(amount.data(), amount.data() + amount.size(), spent.output.value);
    if (failure != std::errc() || end != amount.data() + amount.size() || spent.output.value < 0) {
        problem = "Amount: a whole number of satoshis.";
        return std::nullopt;
    }
    compiled_script_text script = compile_script_text(locking);
    if (!script.ok) {
        problem = "Locking script: " + script.message;
        return std::nullopt;
    }
    spent.output.locking_script = std::move(script.script);
    return spent;
}

bool debug_input_dialog::ok_allowed()
{
    std::string problem;
    spent_ = read_fields(problem);
    if (!spent_)
        ui_.message_box(this, to_wide(problem), app_name, message_box_buttons::ok, message_box_icon::warning);
    return spent_.has_value();
}
