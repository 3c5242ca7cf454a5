#pragma once

#include "workbench/spend_file.h"

#include <optional>
#include <string>

// What the Spend Properties dialog asks for, as typed: the two script files
// and what ties the spend to a transaction.
struct spend_property_fields {
    std::wstring unlocking;
    std::wstring locking;
    std::wstring transaction;  // a file or the transaction's hex; empty for none
    std::wstring input;
    std::wstring amount;
    std::wstring flags;  // empty for the defaults
};

// The fields of a spend that has them.
spend_property_fields fields_of(const std::string& unlocking, const std::string& locking,
                                const spend_context& context);

// The fields read as a spend's properties, each checked as a .spend file's
// line is and the transaction read (relative to `folder`, the .spend's), or
// the first field that is wrong and why: nothing of a spend changes until
// every value is valid.
struct spend_properties_check {
    enum class field { unlocking, locking, transaction, input, amount, flags };

    std::string unlocking;
    std::string locking;
    spend_context context;
    // The field that is wrong, with what is wrong with it.
    std::optional<field> wrong;
    std::string problem;
};
spend_properties_check check_spend_properties(const spend_property_fields& fields, const std::string& folder);
