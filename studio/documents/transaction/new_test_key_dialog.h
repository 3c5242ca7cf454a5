#pragma once

#include "bitcoin/private_key.h"
#include "toolkit/dialog.h"

#include <vector>

// New Test Key: a key made from the operating system's random source,
// shown as its WIF, public key and HASH160, with a line saying that
// whoever sees it can spend what it locks. The key lives only as long as
// the dialog and is written nowhere; its public key stays for the caller.
class new_test_key_dialog : public dialog {
public:
    new_test_key_dialog();

    const std::vector<unsigned char>& public_key() const { return public_key_; }

protected:
    void dialog_initialisation() override;

private:
    private_key key_;
    std::vector<unsigned char> public_key_;
};
