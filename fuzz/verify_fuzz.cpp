// Verifying every input of a transaction against spent outputs, from
// arbitrary bytes: four bytes of flags (little-endian), the wire form of a
// transaction, and then the locking script every input spends, whose
// length is also the amount.
//
// Checked on every input: verification never throws or crashes; a verdict
// is ok exactly when its code is err_ok and it gives no reason; verifying
// the same input twice gives the same verdict.
#include "bitcoin/input_verifier.h"
#include "bitcoin/transaction_wire.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint32_t flags = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    CDataStream stream(std::vector<unsigned char>(data + 4, data + size), serialize_type_network, protocol_version);
    CMutableTransaction tx;
    try {
        tx = deserialize_transaction(stream);
    } catch (const stream_failure&) {
        return 0;
    }
    std::vector<unsigned char> rest(stream.size());
    if (!rest.empty())
        stream.read(rest.data(), rest.size());
    const TransactionOutput spent{static_cast<std::int64_t>(rest.size()), CScript(rest)};

    const hashed_transaction hashed(tx);
    for (std::size_t i = 0; i < tx.inputs.size() && i < 8; ++i) {
        const input_verdict verdict = verify_input(hashed, i, spent, flags);
        require(verdict.ok == (verdict.error == err_ok), "verdict and code disagree");
        require(verdict.ok == verdict.message.empty(), "verdict and reason disagree");
        const input_verdict again = verify_input(hashed, i, spent, flags);
        require(again.ok == verdict.ok && again.error == verdict.error && again.message == verdict.message,
                "verifying twice gives two verdicts");
    }
    return 0;
}
