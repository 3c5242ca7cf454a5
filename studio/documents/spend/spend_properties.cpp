/*
 * Converts a spend's properties to the text of the dialog's fields and back. The way back stops at
 * the first bad field and reports it with a reason. Checks on the text alone come first, and the
 * transaction is read only when they have passed, since the input number can be compared only with
 * a transaction that was read.
 */
#include "documents/spend/spend_properties.h"

#include "toolkit/text.h"
#include "workbench/script_flag_text.h"
#include "workbench/transaction_text.h"

spend_property_fields fields_of(const std::string& unlocking, const std::string& locking,
                                const spend_context& context)
{
    spend_property_fields fields{to_wide(unlocking), to_wide(locking), {}, {}, {}, {}};
    if (context.transaction) {
        fields.transaction = to_wide(context.transaction->transaction);
        fields.input = std::to_wstring(context.transaction->input);
        fields.amount = std::to_wstring(context.transaction->amount);
    }
    // Absent flags leave the field empty, which the check reads back as absent, so the defaults
    // are not turned into explicit flags.
    if (context.flags)
        fields.flags = to_wide(flags_to_text(*context.flags));
    return fields;
}

spend_properties_check check_spend_properties(const spend_property_fields& fields, const std::string& folder)
{
    using field = spend_properties_check::field;
    spend_properties_check check;
    // Records the fault and returns a copy of the result, so each check below can report and leave
    // in one statement. Values accepted earlier stay in that copy, so callers must look at wrong
    // before using them.
    const auto wrong = [&check](field f, std::string problem) {
        check.wrong = f;
        check.problem = std::move(problem);
        return check;
    };
    check.unlocking = to_narrow(fields.unlocking);
    check.locking = to_narrow(fields.locking);
    for (const auto& [name, f] : {std::pair{&check.unlocking, field::unlocking}, {&check.locking, field::locking}})
        if (const std::string problem = spend_name_problem(*name); !problem.empty())
            return wrong(f, problem);

    const std::string transaction = trim_blank(to_narrow(fields.transaction));
    const std::string input = trim_blank(to_narrow(fields.input));
    const std::string amount = trim_blank(to_narrow(fields.amount));
    const std::string flags = trim_blank(to_narrow(fields.flags));
    std::string error;
    // Flags are handled before the early return for an empty transaction, because a spend may have
    // flags without being tied.
    if (!flags.empty()) {
        std::uint32_t bits = 0;
        if (!parse_spend_flags(flags, bits, error))
            return wrong(field::flags, error);
        check.context.flags = bits;
    }
    if (transaction.empty()) {
        if (!input.empty() || !amount.empty())
            return wrong(field::transaction, "an input or an amount needs the transaction it belongs to");
        return check;
    }
    if (const std::string problem = spend_name_problem(transaction); !problem.empty())
        return wrong(field::transaction, problem);
    // An input or amount left blank keeps the 0 set here.
    spend_transaction tied{transaction, 0, 0};
    if (!input.empty() && !parse_spend_input(input, tied.input, error))
        return wrong(field::input, error);
    if (!amount.empty() && !parse_spend_amount(amount, tied.amount, error))
        return wrong(field::amount, error);
    CMutableTransaction tx;
    if (!read_named_transaction(transaction, folder, tx, error))
        return wrong(field::transaction, error);
    // Inputs count from 0, so a transaction with 2 inputs accepts 0 and 1, and typing 2 is
    // reported as not in the transaction.
    if (tied.input >= tx.inputs.size())
        return wrong(field::input, "input " + input + " is not in the transaction, which has " +
                                       std::to_string(tx.inputs.size()) +
                                       (tx.inputs.size() == 1 ? " input" : " inputs") + " (counted from 0)");
    check.context.transaction = tied;
    return check;
}
