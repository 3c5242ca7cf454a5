/*
 * Exercises the transaction codec: wire bytes and hex in both directions, compact sizes, the
 * stream they are read from, ids, hash text and coinbase detection. Decoding tests feed hex
 * through stream_of or decode_transaction_hex and compare the result with fixed bytes, fields or
 * the message that failure_of catches. The replaced operator new shares two plain globals with the
 * test that measures allocations, so that measurement relies on no other thread allocating
 * meanwhile.
 */
#include "bitcoin/transaction_wire.h"

#include <tessel/hex.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

// Every allocation of the test binary passes here, so a test can see the
// largest block that a piece of code asked for. GCC takes the free() in a
// replaced operator delete for a mismatch once both are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Off except around the measured call, so allocations by the test framework and by the building of
// test data do not count.
bool tracking = false;
std::size_t largest_allocation = 0;
}  // namespace

void* operator new(std::size_t size)
{
    if (tracking && size > largest_allocation)
        largest_allocation = size;
    // malloc(0) may return null, which would look like exhausted memory here, while operator new
    // must return a distinct pointer even for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Both the plain and the sized form are replaced, since memory that came from malloc must go back
// through free whichever form the compiler calls.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The first transaction of the chain: a published test vector.
const std::string genesis_coinbase =
    "01000000010000000000000000000000000000000000000000000000000000000000000000ffffffff4d04ffff"
    "001d0104455468652054696d65732030332f4a616e2f32303039204368616e63656c6c6f72206f6e20627269"
    "6e6b206f66207365636f6e64206261696c6f757420666f722062616e6b73ffffffff0100f2052a0100000043"
    "4104678afdb0fe5548271967f1a67130b7105cd6a828e03909a67962e0ea1f61deb649f6bc3f4cef38c4f355"
    "04e51ec112de5c384df7ba0b8d578a4c702b6bf11d5fac00000000";
const std::string genesis_coinbase_id = "4a5e1e4baab89f3a32518a88c31bc87f618f76673e2cc77ab2127b7afdeda33b";

CDataStream stream_of(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(decode_hex(hex, bytes)) << hex;
    return CDataStream(std::move(bytes), serialize_type_network, protocol_version);
}

// Takes a plain function pointer, so the lambdas passed in must not capture. Only
// ios_base::failure is caught; another exception type escapes and fails the test. A read that
// succeeds gives "no failure", which matches none of the expected messages.
std::string failure_of(void (*read)(CDataStream&), const std::string& hex)
{
    CDataStream s = stream_of(hex);
    try {
        read(s);
    } catch (const std::ios_base::failure& e) {
        return e.what();
    }
    return "no failure";
}

// Also holds serialized_size to the number of bytes really written, so each use checks the two
// against each other.
std::string wire_hex(const CMutableTransaction& tx)
{
    std::vector<unsigned char> wire;
    serialize_transaction(tx, wire);
    EXPECT_EQ(wire.size(), serialized_size(tx));
    return encode_hex(wire);
}

// Byte i is i * 7 modulo 256: byte 36 is 252 and byte 37 is 3. As 7 is odd the pattern repeats
// only after 256 bytes, so a lost or shifted byte shows in a comparison.
CScript filled_script(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    return CScript(bytes);
}

const std::string end_of_data = "CDataStream::read(): end of data";
const std::string non_canonical = "non-canonical ReadCompactSize()";
const std::string too_large = "ReadCompactSize(): size too large";

}  // namespace

TEST(transaction, published_transaction_decodes_and_has_its_id)
{
    CMutableTransaction tx;
    ASSERT_TRUE(decode_transaction_hex(genesis_coinbase, tx));
    EXPECT_EQ(tx.version, 1);
    ASSERT_EQ(tx.inputs.size(), 1u);
    ASSERT_EQ(tx.outputs.size(), 1u);
    EXPECT_EQ(tx.outputs[0].value, 50 * 100'000'000LL);
    // 77 is the length byte 4d that follows the input's index ffffffff in the hex above.
    EXPECT_EQ(tx.inputs[0].unlocking_script.size(), 77u);
    EXPECT_TRUE(is_coinbase(tx));
    EXPECT_EQ(hash_to_hex(transaction_id(tx)), genesis_coinbase_id);
    EXPECT_EQ(serialized_size(tx), genesis_coinbase.size() / 2);
    EXPECT_EQ(encode_transaction_hex(tx), genesis_coinbase);
}

TEST(transaction, empty_transaction_is_ten_bytes)
{
    CMutableTransaction tx;
    // Four bytes of version 2, one zero byte for the input count, one for the output count and
    // four bytes of lock time.
    EXPECT_EQ(encode_transaction_hex(tx), "02000000000000000000");
    CMutableTransaction back;
    // The target starts with another version and a stray output, so the final comparison fails if
    // decoding adds to old contents instead of replacing them.
    back.version = 7;
    back.outputs.emplace_back();
    ASSERT_TRUE(decode_transaction_hex("02000000000000000000", back));
    EXPECT_EQ(back, tx);
}

TEST(transaction, wire_form_round_trips_with_every_length_form)
{
    CMutableTransaction tx;
    tx.version = -3;
    tx.lock_time = 0xfedcba98;
    // Lengths 0 and 252 fit the single-byte form, 253 is the first to need the fd form, and 70,000
    // is above 65,535 and needs the fe form.
    for (const std::size_t size : {0u, 252u, 253u, 70'000u}) {
        TransactionInput input;
        input.previous_output.txid.bytes[0] = static_cast<unsigned char>(size);
        input.previous_output.index = static_cast<std::uint32_t>(size);
        input.unlocking_script = filled_script(size);
        input.sequence = 0x01020304;
        tx.inputs.push_back(input);
        // Gives the values -1000, -748, -747 and 69,000, so the sign of an amount has to survive
        // the round trip too.
        tx.outputs.push_back({static_cast<std::int64_t>(size) - 1000, filled_script(size)});
    }
    const std::string hex = wire_hex(tx);
    EXPECT_TRUE(hex.starts_with("fdffffff04"));  // version -3, four inputs
    EXPECT_TRUE(hex.ends_with("98badcfe"));
    CMutableTransaction back;
    ASSERT_TRUE(decode_transaction_hex(hex, back));
    EXPECT_EQ(back, tx);
}

TEST(transaction, compact_sizes_use_the_shortest_form)
{
    // Pairs on both sides of each change of form: 252 and 253, 0xffff and 0x10000, 0xffffffff and
    // 0x100000000. The bytes after the prefix are little-endian.
    const struct {
        std::uint64_t n;
        std::string hex;
    } cases[] = {
        {0, "00"},
        {252, "fc"},
        {253, "fdfd00"},
        {0xffff, "fdffff"},
        {0x10000, "fe00000100"},
        {0xffffffff, "feffffffff"},
        {0x100000000, "ff0000000001000000"},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> out;
        WriteCompactSize(out, c.n);
        EXPECT_EQ(encode_hex(out), c.hex) << c.n;
        EXPECT_EQ(out.size(), compact_size_length(c.n));
        // Writing has no such limit, but reading refuses larger numbers, so the last two cases are
        // checked in the writing direction only.
        if (c.n <= max_compact_size) {
            CDataStream s = stream_of(c.hex);
            EXPECT_EQ(ReadCompactSize(s), c.n);
            EXPECT_TRUE(s.empty());
        }
    }
}

TEST(transaction, compact_size_rejections)
{
    const auto read = [](CDataStream& s) { ReadCompactSize(s); };
    // Each of these three numbers would fit the next shorter form: 252 in one byte, 0xffff after
    // fd, 0xffffffff after fe.
    EXPECT_EQ(failure_of(read, "fdfc00"), non_canonical);
    EXPECT_EQ(failure_of(read, "feffff0000"), non_canonical);
    EXPECT_EQ(failure_of(read, "ffffffffff00000000"), non_canonical);
    EXPECT_EQ(failure_of(read, "fe01000002"), too_large);
    // 0x100000000 does need the ff form, so the encoding is canonical and only the size limit
    // rejects it.
    EXPECT_EQ(failure_of(read, "ff0000000001000000"), too_large);
    EXPECT_EQ(failure_of(read, "fe"), end_of_data);
    EXPECT_EQ(failure_of(read, ""), end_of_data);
    // 0x02000000 is the limit itself and is still accepted; fe01000002 above is one more.
    CDataStream s = stream_of("fe00000002");
    EXPECT_EQ(ReadCompactSize(s), max_compact_size);
}

TEST(transaction, stream_empties_itself_after_the_last_byte)
{
    CDataStream s = stream_of("010203");
    unsigned char bytes[3];
    s.read(bytes, 2);
    EXPECT_FALSE(s.empty());
    EXPECT_EQ(s.size(), 1u);
    // Asking for two bytes when one is left must consume nothing: the read after it still has to
    // deliver the 0x03.
    EXPECT_THROW(s.read(bytes, 2), std::ios_base::failure);
    s.read(bytes, 1);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(bytes[0], 0x03);
    EXPECT_EQ(s.size(), 0u);
}

TEST(transaction, truncated_and_oversized_wire_forms_fail)
{
    const auto read = [](CDataStream& s) { deserialize_transaction(s); };
    EXPECT_EQ(failure_of(read, "020000"), end_of_data);
    EXPECT_EQ(failure_of(read, "02000000fe01000002"), too_large);  // 33,554,433 inputs
    // The 72 zeros are 36 bytes, a 32-byte txid and a 4-byte index, so the bad compact size lands
    // where the script length is read.
    EXPECT_EQ(failure_of(read, "0200000001" + std::string(72, '0') + "fdfc00"), non_canonical);
    // Dropping two hex digits removes the last byte of the lock time, the final field read.
    EXPECT_EQ(failure_of(read, genesis_coinbase.substr(0, genesis_coinbase.size() - 2)), end_of_data);
}

// Counts and lengths come from untrusted bytes: the biggest ones allowed must
// not turn into allocations far beyond the data that is really there.
TEST(transaction, promised_sizes_do_not_allocate_ahead_of_the_data)
{
    // The stream is built before tracking starts, so its own buffer is not measured. EXPECT_THROW
    // swallows the exception, which lets the next line switch tracking off again.
    const auto largest_for = [](const std::string& hex) {
        CDataStream s = stream_of(hex);
        largest_allocation = 0;
        tracking = true;
        EXPECT_THROW(deserialize_transaction(s), std::ios_base::failure);
        tracking = false;
        return largest_allocation;
    };
    // 33,554,432 inputs announced, none present.
    EXPECT_LE(largest_for("02000000fe00000002"), read_ahead_limit);
    // One input whose script announces 33,554,432 bytes and brings 3.
    EXPECT_LE(largest_for("0200000001" + std::string(72, '0') + "fe00000002aabbcc"), 1024u);
    // No inputs; 33,554,432 outputs announced, none present.
    EXPECT_LE(largest_for("0200000000fe00000002"), read_ahead_limit);
}

TEST(transaction, malformed_hex_is_rejected_without_touching_the_target)
{
    const std::string empty_tx = "02000000000000000000";
    // Covers a whole spare byte after a complete transaction, an odd digit at either end, blanks,
    // a 0x prefix, no text, non-digits, and 18 digits, one byte short of the ten needed.
    for (const std::string& text : {empty_tx + "00", empty_tx + "0", std::string("0") + empty_tx,
                                    empty_tx + " ", " " + empty_tx, "0x" + empty_tx,
                                    std::string(""), std::string("zz") + empty_tx.substr(2),
                                    empty_tx.substr(0, 18)}) {
        CMutableTransaction tx;
        // A marker that differs from the zero lock time in the text, so a partly written target
        // would be noticed.
        tx.lock_time = 99;
        EXPECT_FALSE(decode_transaction_hex(text, tx)) << '"' << text << '"';
        EXPECT_EQ(tx.lock_time, 99u);
    }
}

TEST(transaction, upper_case_hex_decodes_and_encodes_lower)
{
    std::string upper = genesis_coinbase;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    CMutableTransaction tx;
    ASSERT_TRUE(decode_transaction_hex(upper, tx));
    EXPECT_EQ(encode_transaction_hex(tx), genesis_coinbase);
}

TEST(transaction, coinbase_is_one_input_spending_the_null_output)
{
    CMutableTransaction tx;
    EXPECT_FALSE(is_coinbase(tx));
    tx.inputs.emplace_back();
    EXPECT_TRUE(is_coinbase(tx));

    // Each copy breaks one condition. The id differs only in its last byte, so a check of the
    // leading bytes alone would not pass; in the third copy both inputs still spend the null
    // output.
    CMutableTransaction other_id = tx;
    other_id.inputs[0].previous_output.txid.bytes[31] = 1;
    CMutableTransaction other_index = tx;
    other_index.inputs[0].previous_output.index = 0;
    CMutableTransaction two_inputs = tx;
    two_inputs.inputs.emplace_back();
    for (const auto* t : {&other_id, &other_index, &two_inputs})
        EXPECT_FALSE(is_coinbase(*t));
}

TEST(transaction, editor_defaults)
{
    const TransactionInput input;
    EXPECT_TRUE(input.previous_output.is_null());
    EXPECT_TRUE(input.unlocking_script.empty());
    EXPECT_EQ(input.sequence, 0xFFFFFFFFu);
    const TransactionOutput output;
    EXPECT_EQ(output.value, -1);
    EXPECT_TRUE(output.locking_script.empty());
}

TEST(transaction, every_field_changes_the_id)
{
    CMutableTransaction tx;
    tx.inputs.emplace_back();
    tx.inputs.emplace_back();
    tx.outputs.emplace_back();
    const Hash256 id = transaction_id(tx);
    EXPECT_EQ(transaction_id(tx), id);  // computed afresh, same fields, same id

    // Each copy differs from tx in one place, and the new value has to differ from the default:
    // version 1 against 2, output value 0 against -1, index 0 against that of the null output.
    std::vector<CMutableTransaction> changed(6, tx);
    changed[0].version = 1;
    changed[1].inputs[1].sequence = 0xFFFFFFFE;
    changed[2].inputs[0].previous_output.index = 0;
    changed[3].inputs[1].unlocking_script.push_back(OP_1);
    changed[4].outputs[0].value = 0;
    changed[5].lock_time = 1;
    for (const auto& c : changed)
        EXPECT_NE(transaction_id(c), id);
}

TEST(transaction, hash_text_is_in_display_order)
{
    Hash256 one;
    // Display order is the reverse of storage order: the first stored byte becomes the last two
    // digits of the text.
    one.bytes[0] = 0x01;
    const std::string text = std::string(62, '0') + "01";
    EXPECT_EQ(hash_to_hex(one), text);
    EXPECT_EQ(hash_from_hex(text), one);

    // Digits are aligned to the right, so "abc" reads as 0x0abc, and text without a leading digit
    // gives zero. Leading blanks and a 0x or 0X prefix are skipped.
    const struct {
        std::string text;
        std::string display;
    } cases[] = {
        {"1", text},
        {"  0x01", text},
        {"0X1zz99", text},  // reading stops at the first non-digit
        {"abc", std::string(60, '0') + "0abc"},
        {"ff" + text, text},  // more than 64 digits keep the last 64
        {"", std::string(64, '0')},
        {"xyz", std::string(64, '0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hash_to_hex(hash_from_hex(c.text)), c.display) << c.text;
}
