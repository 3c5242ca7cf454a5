#pragma once

#include "bitcoin/data_stream.h"
#include "bitcoin/transaction.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The standard transaction serialization without any witness section:
// version, inputs (id, index, script, sequence), outputs (value, script),
// lock time; integers little-endian, counts and script lengths as compact
// sizes.

// Appends the wire form to `out`.
void serialize_transaction(const CMutableTransaction& tx, std::vector<unsigned char>& out);

// Pieces of the wire form, appended to `out`, for the signature hashes that
// commit to parts of a transaction: an outpoint (36 bytes), an output, a
// script with its compact-size length, and a little-endian integer of
// `width` bytes.
void serialize_output_reference(const OutputReference& ref, std::vector<unsigned char>& out);
void serialize_output(const TransactionOutput& output, std::vector<unsigned char>& out);
void serialize_script(const CScript& script, std::vector<unsigned char>& out);
void serialize_integer(std::uint64_t value, unsigned width, std::vector<unsigned char>& out);

// Reads one transaction; throws stream_failure. However large the counts
// read, memory grows at most `read_ahead_limit` bytes beyond the data
// actually present before a read fails.
CMutableTransaction deserialize_transaction(CDataStream& stream);

inline constexpr std::size_t read_ahead_limit = 5'000'000;

// The byte length of the wire form, without building it.
std::uint64_t serialized_size(const CMutableTransaction& tx);

// The wire form as lowercase hex.
std::string encode_transaction_hex(const CMutableTransaction& tx);

// Accepts only hex digits of either case, an even non-zero count, and a
// transaction that uses every byte. On failure returns false and leaves `tx`
// unchanged. Never throws.
bool decode_transaction_hex(std::string_view text, CMutableTransaction& tx);
