#pragma once

// The last byte of a transaction signature: a base type that says which
// outputs the signature covers, plus two modifier bits.
enum sighash_type : unsigned char {
    SIGHASH_ALL = 0x01,
    SIGHASH_NONE = 0x02,
    SIGHASH_SINGLE = 0x03,
    SIGHASH_FORKID = 0x40,
    SIGHASH_ANYONECANPAY = 0x80,
};
