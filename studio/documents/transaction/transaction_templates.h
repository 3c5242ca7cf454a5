#pragma once

#include "bitcoin/transaction.h"

#include <optional>

// The transactions new documents start from. Placeholders of 31 bytes
// stand where public keys or key hashes go; the user replaces them.
enum class transaction_template { empty, p2pk, p2pkh, multisig, op_return };

// The template a menu command asks for: Load gives the empty transaction
// (the file is then read into it), P2PK needs the user's consent first
// (see p2pk_question), and any other command, File › Open included, gives
// P2PKH.
transaction_template template_for_command(int command_id);

CMutableTransaction make_transaction(transaction_template kind);

// Asked before a P2PK transaction is made; No gives the empty transaction.
inline constexpr const wchar_t* p2pk_question =
    L"Note that P2PK is reagarded as less secure than P2PKH as the public key is exposed.\n\nDo you wish to proceed?";
