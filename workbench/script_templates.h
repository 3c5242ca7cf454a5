#pragma once

#include "base/outcome.h"

#include <tessel/script.h>

#include <cstddef>
#include <string_view>
#include <vector>

// The scripts of the kinds of output the transaction templates make, with
// the unlocking script that spends each: placeholders (see
// script_placeholders) wherever a signature goes, and wherever a key or a
// key hash goes that the user has not given. Signing fills them in.

enum class lock_kind { p2pk, p2pkh, multisig, p2sh_multisig };

// The public data an output locks to: public keys, or for P2PKH one key or
// its HASH160. No keys keeps the placeholders (a 2-of-3 for m-of-n).
struct template_keys {
    std::vector<std::vector<unsigned char>> keys;
    // How many of the keys an m-of-n needs; 0 for two of the three
    // placeholders.
    std::size_t needed = 0;
};

// The redeem script of a pay-to-script-hash m-of-n, and the locking script
// of the others.
CScript multisig_script(const template_keys& keys);
CScript locking_template(lock_kind kind, const template_keys& keys);
CScript unlocking_template(lock_kind kind, const template_keys& keys);

// `keys_text` (public keys in hex, separated by blanks) and `needed_text`
// (m, for an m-of-n) read into `keys`; a failure names the field and what
// is wrong. Empty keys keep the placeholders.
outcome read_template_keys(lock_kind kind, std::string_view keys_text, std::string_view needed_text,
                           template_keys& keys);
