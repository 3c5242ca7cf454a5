/*
 * Collects the public keys, and for the m-of-n kinds the number of signatures, that an output
 * template locks to. The kind given at construction decides the explanation shown and whether the
 * signature count can be edited. The new-key command writes into the key field only; nothing
 * reaches keys_ until OK, when both fields are parsed together and a failure is shown and refuses
 * the OK.
 */
#include "documents/transaction/template_keys_dialog.h"

#include "documents/transaction/new_test_key_dialog.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/app_name.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <tessel/hex.h>

namespace {

const wchar_t* kind_text(lock_kind kind)
{
    switch (kind) {
    case lock_kind::p2pk: return L"The output pays to a public key (P2PK).";
    case lock_kind::p2pkh: return L"The output pays to a public key's HASH160 (P2PKH): give the key or its HASH160.";
    case lock_kind::multisig: return L"The output needs m signatures of n public keys (m-of-n).";
    case lock_kind::p2sh_multisig: return L"The output pays to the hash of an m-of-n script (P2SH).";
    }
    return L"";
}

bool is_multisig(lock_kind kind)
{
    return kind == lock_kind::multisig || kind == lock_kind::p2sh_multisig;
}

}  // namespace

template_keys_dialog::template_keys_dialog(lock_kind kind, user_dialogs& ui)
    : dialog(dialog_resource(resource::keys_for_template_dialog)), kind_(kind), ui_(ui)
{
}

void template_keys_dialog::dialog_initialisation()
{
    items().set_text(resource::template_keys_kind, kind_text(kind_));
    // An m-of-n starts at 2 signatures; the single-key kinds leave the field empty and disabled,
    // and OK then passes that empty text on to the parser.
    items().set_text(resource::template_keys_needed, is_multisig(kind_) ? L"2" : L"");
    items().enable(resource::template_keys_needed, is_multisig(kind_));
}

bool template_keys_dialog::command(int id, int)
{
    if (id != resource::template_keys_new_key)
        return false;
    new_test_key_dialog made;
    ui_.run_modal(made, this);
    std::wstring keys = items().text(resource::template_keys_keys);
    if (!is_multisig(kind_))
        keys.clear();  // one key: the new one replaces what was there
    // With m-of-n the new key is added after the ones already typed, one blank between them; an
    // empty field gets no leading blank.
    items().set_text(resource::template_keys_keys,
                     keys + (keys.empty() ? L"" : L" ") + to_wide(encode_hex(made.public_key())));
    return true;
}

bool template_keys_dialog::ok_allowed()
{
    const outcome read = read_template_keys(kind_, to_narrow(items().text(resource::template_keys_keys)),
                                            to_narrow(items().text(resource::template_keys_needed)), keys_);
    if (!read.ok)
        ui_.message_box(this, to_wide(read.message), app_name, message_box_buttons::ok, message_box_icon::warning);
    return read.ok;
}
