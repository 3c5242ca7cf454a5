// Transaction hex from arbitrary text, and the wire form from arbitrary bytes.
//
// Checked on every input: decode_transaction_hex never throws; a decoded
// transaction encodes back to the same hex in lower case, its computed size
// is the byte count, and its JSON is well-formed JSON. The input is tried
// both as hex text and, hex-encoded, as wire bytes.
#include "bitcoin/transaction_wire.h"
#include "fuzz_check.h"
#include "workbench/transaction_json.h"

#include <tessel/hex.h>

#include <univalue.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(const std::string& hex)
{
    CMutableTransaction tx;
    if (!decode_transaction_hex(hex, tx))
        return;
    std::string lower = hex;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    require(encode_transaction_hex(tx) == lower, "decoded transaction encodes differently");
    require(serialized_size(tx) * 2 == hex.size(), "serialized_size disagrees with the wire form");
    UniValue parsed;
    require(parsed.read(transaction_to_json(tx).write()), "transaction JSON does not parse");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(std::string(reinterpret_cast<const char*>(data), size));
    check(encode_hex(data, size));
    return 0;
}
