/*
 * Reads the four fields of a new input and turns them into a TransactionInput. OK triggers the
 * reading: read_fields() checks the fields one after another and stops at the first that fails,
 * and ok_allowed() shows that message or lets the dialog end with input_ set.
 */
#include "documents/transaction/transaction_inputs_dialog.h"

#include "documents/transaction/cell_rules.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/app_name.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"
#include "workbench/script_text.h"

transaction_inputs_dialog::transaction_inputs_dialog(user_dialogs& ui)
    : dialog(dialog_resource(resource::inputs_dialog)), ui_(ui)
{
}

void transaction_inputs_dialog::dialog_initialisation()
{
    // Both are hexadecimal and pass the checks unchanged; ffffffff is the highest 32-bit sequence.
    edit_control(items(), resource::inputs_index).set_text(L"0");
    edit_control(items(), resource::inputs_sequence).set_text(L"ffffffff");
}

std::optional<TransactionInput> transaction_inputs_dialog::read_fields(std::string& problem) const
{
    const auto field = [this](int id) { return to_narrow(edit_control(items(), id).text()); };
    const std::string txid = field(resource::inputs_txid);
    const std::string index = field(resource::inputs_index);
    const std::string sequence = field(resource::inputs_sequence);
    if (!valid_hex_field(txid, txid_digits)) {
        problem = "Transaction ID: up to 64 hexadecimal digits.";
        return std::nullopt;
    }
    if (!valid_hex_field(index, index_digits)) {
        problem = "Index: up to 8 hexadecimal digits.";
        return std::nullopt;
    }
    // The script is typed as text and compiled here; the result is moved into the input only if
    // the sequence passes too.
    compiled_script_text script = compile_script_text(field(resource::inputs_script));
    if (!script.ok) {
        problem = "Unlocking Script: " + script.message;
        return std::nullopt;
    }
    if (!valid_hex_field(sequence, index_digits)) {
        problem = "Sequence: up to 8 hexadecimal digits.";
        return std::nullopt;
    }
    // From here the conversions see only checked text; 8 hexadecimal digits fill exactly 32 bits,
    // and an index of 1f is 31.
    TransactionInput input;
    input.previous_output.txid = hash_from_hex(txid);
    input.previous_output.index = parse_hex_u32(index);
    input.unlocking_script = std::move(script.script);
    input.sequence = parse_hex_u32(sequence);
    return input;
}

bool transaction_inputs_dialog::ok_allowed()
{
    std::string problem;
    // Replaced at each try, so a refused OK leaves no input from an earlier one.
    input_ = read_fields(problem);
    if (!input_)
        ui_.message_box(this, to_wide(problem), app_name, message_box_buttons::ok, message_box_icon::warning);
    return input_.has_value();
}
