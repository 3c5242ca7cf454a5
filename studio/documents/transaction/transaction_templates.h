#pragma once

#include "bitcoin/transaction.h"
#include "workbench/script_templates.h"

#include <optional>

// The transactions new documents start from: one input, spending an output
// of the template's kind, and one output of that kind. Placeholders stand
// where signatures go, and where keys or key hashes go that the user did
// not give (Template Keys); signing replaces them.
enum class transaction_template { empty, p2pk, p2pkh, multisig, p2sh_multisig, op_return };

// The template a menu command asks for: Load gives the empty transaction
// (the file is then read into it), P2PK needs the user's consent first
// (see p2pk_question), and any other command, File › Open included, gives
// P2PKH.
transaction_template template_for_command(int command_id);

// The kind of output a template locks to; none for the empty and the
// OP_RETURN templates, which take no keys.
std::optional<lock_kind> template_lock_kind(transaction_template kind);

CMutableTransaction make_transaction(transaction_template kind, const template_keys& keys = {});

// Asked before a P2PK transaction is made; No gives the empty transaction.
inline constexpr const wchar_t* p2pk_question =
    L"Note that P2PK is reagarded as less secure than P2PKH as the public key is exposed.\n\nDo you wish to proceed?";
