#include "documents/transaction/debug_input_dialog.h"

#include "bitcoin/hash256.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/app_name.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "workbench/script_flag_text.h"
#include "workbench/script_text.h"
#include "workbench/transaction_text.h"

#include <tessel/script_flags.h>

#include <charconv>

namespace {

// Each field's control, and where it is remembered.
constexpr std::pair<int, std::wstring debug_input_entries::*> fields[] = {
    {resource::debug_previous, &debug_input_entries::previous},
    {resource::debug_amount, &debug_input_entries::amount},
    {resource::debug_locking, &debug_input_entries::locking},
    {resource::debug_flags, &debug_input_entries::flags},
};

// A locking script as typed: hex, as tessel verify --spent takes it, when
// the text is nothing but pairs of hex digits; else script text.
std::optional<CScript> locking_script(const std::string& text, std::string& problem)
{
    std::vector<unsigned char> bytes;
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

debug_input_dialog::debug_input_dialog(const CMutableTransaction& tx, std::size_t input,
                                       debug_input_entries& entries, user_dialogs& ui)
    : dialog(dialog_resource(resource::debug_input_dialog)), tx_(tx), input_(input), entries_(entries), ui_(ui)
{
}

void debug_input_dialog::dialog_initialisation()
{
    const OutputReference& spends = tx_.inputs[input_].previous_output;
    edit_control(items(), resource::debug_spends)
        .set_text(L"Input " + std::to_wstring(input_) + L" spends output " + std::to_wstring(spends.index) +
                  L" of transaction " + to_wide(hash_to_hex(spends.txid)) + L".");
    if (entries_.flags.empty())
        entries_.flags = to_wide(flags_to_text(verify_default_flags));
    for (const auto& [id, entry] : fields)
        edit_control(items(), id).set_text(entries_.*entry);
}

void debug_input_dialog::keep_entries()
{
    for (const auto& [id, entry] : fields)
        entries_.*entry = edit_control(items(), id).text();
}

void debug_input_dialog::on_cancel()
{
    keep_entries();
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
    std::optional<CScript> script = locking_script(locking, problem);
    if (!script)
        return std::nullopt;
    spent.output.locking_script = std::move(*script);
    return spent;
}

bool debug_input_dialog::ok_allowed()
{
    keep_entries();
    std::string problem;
    spent_ = read_fields(problem);
    if (!spent_)
        ui_.message_box(this, to_wide(problem), app_name, message_box_buttons::ok, message_box_icon::warning);
    return spent_.has_value();
}
