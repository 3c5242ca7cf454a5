/*
 * Makes a fresh key as the dialog is constructed and fills three fields from it when the dialog
 * starts.
 */
#include "documents/transaction/new_test_key_dialog.h"

#include "base/secret_buffer.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "toolkit/text.h"

#include <tessel/hex.h>

// key_ is declared before public_key_ and so is made first; the public key is derived from it.
new_test_key_dialog::new_test_key_dialog()
    : dialog(dialog_resource(resource::test_key_dialog)),
      key_(private_key::generate(true, false)),
      public_key_(key_.public_key())
{
}

void new_test_key_dialog::dialog_initialisation()
{
    // The WIF passes through two local strings, both wiped once the field is set.
    std::string wif = key_.wif();
    std::wstring shown = to_wide(wif);
    items().set_text(resource::test_key_wif, shown);
    wipe_text(wif);
    wipe_memory(shown.data(), shown.size() * sizeof(wchar_t));
    items().set_text(resource::test_key_public, to_wide(encode_hex(public_key_)));
    items().set_text(resource::test_key_hash, to_wide(encode_hex(hash160(public_key_))));
}
