#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Base58Check, the text form of keys and addresses: the payload, then the
// first four bytes of its double SHA-256, written in base 58 with the
// alphabet that leaves out 0, O, I and l; each leading zero byte is a '1'.

std::string encode_base58check(std::span<const unsigned char> payload);

// The payload of `text`; nothing when it holds a character outside the
// alphabet or its checksum does not match. The caller wipes `payload` when
// it is a secret.
bool decode_base58check(std::string_view text, std::vector<unsigned char>& payload);
