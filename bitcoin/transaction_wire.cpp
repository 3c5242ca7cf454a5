/*
 * Converts transactions to and from their wire bytes and hex. On the way out the size is computed
 * first, append_wire grows the vector once by that amount, and a wire_writer fills the new bytes
 * through a bare pointer, so the computed size and the writer must agree to the byte. On the way
 * in the read helpers take the fields from the stream in the same order, growing memory in steps.
 * A change to the layout has to be made in serialized_size, serialize_transaction and
 * deserialize_transaction alike.
 */
#include "bitcoin/transaction_wire.h"

#include <tessel/hex.h>

#include <algorithm>
#include <cstring>

namespace {

// Writes into space reserved up front, so serialising costs one allocation.
class wire_writer {
public:
    explicit wire_writer(unsigned char* out) : out_(out) {}

    // Least significant byte first: 300 in width 2 gives 2c 01. The width may be at most 8, since
    // shifting a 64-bit value by 64 or more is undefined.
    void integer(std::uint64_t value, unsigned width)
    {
        for (unsigned i = 0; i < width; ++i)
            *out_++ = static_cast<unsigned char>(value >> (8 * i));
    }

    // Values below 253 take one byte; larger ones take a marker byte and then 2, 4 or 8 bytes. For
    // 300, compact_size_length gives 3, so width is 2 and the output is fd 2c 01.
    void compact_size(std::uint64_t n)
    {
        if (n < 253) {
            integer(n, 1);
        } else {
            const unsigned width = compact_size_length(n) - 1;
            integer(width == 2 ? 0xfd : width == 4 ? 0xfe : 0xff, 1);
            integer(n, width);
        }
    }

    void bytes(const unsigned char* data, std::size_t size)
    {
        // The data pointer of an empty script may be null, which memcpy must not be given even for
        // zero bytes.
        if (size != 0)
            std::memcpy(out_, data, size);
        out_ += size;
    }

    void script(const CScript& s)
    {
        compact_size(s.size());
        bytes(s.data(), s.size());
    }

    void output_reference(const OutputReference& ref)
    {
        bytes(ref.txid.bytes.data(), ref.txid.bytes.size());
        integer(ref.index, 4);
    }

    void output(const TransactionOutput& o)
    {
        integer(static_cast<std::uint64_t>(o.value), 8);
        script(o.locking_script);
    }

private:
    unsigned char* out_;
};

template <class T>
T read_integer(CDataStream& stream)
{
    unsigned char bytes[sizeof(T)];
    stream.read(bytes, sizeof bytes);
    std::uint64_t value = 0;
    // The least significant byte came first, so the loop starts at the last one: 2c 01 becomes
    // 0x01, then 0x012c, which is 300. Four ff bytes read as int32_t give -1.
    for (std::size_t i = sizeof(T); i-- > 0;)
        value = (value << 8) | bytes[i];
    return static_cast<T>(value);
}

// The script arrives in chunks, each appended only once its bytes are known
// to be there, so a length that promises more than the stream holds
// allocates nothing for the missing part.
void read_script(CDataStream& stream, CScript& script)
{
    script.clear();
    std::uint64_t left = ReadCompactSize(stream);
    while (left != 0) {
        // The minimum is taken in 64 bits, so the cast cannot cut off a large length. A script of
        // 12,000,000 bytes arrives in chunks of 5,000,000, 5,000,000 and 2,000,000.
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(left, read_ahead_limit));
        stream.read_with(chunk, [&script](const unsigned char* data, std::size_t n) {
            script.reserve(script.size() + n);
            script.append(data, data + n);
        });
        left -= chunk;
    }
}

void read_input(CDataStream& stream, TransactionInput& input)
{
    stream.read(input.previous_output.txid.bytes.data(), input.previous_output.txid.bytes.size());
    input.previous_output.index = read_integer<std::uint32_t>(stream);
    read_script(stream, input.unlocking_script);
    input.sequence = read_integer<std::uint32_t>(stream);
}

void read_output(CDataStream& stream, TransactionOutput& output)
{
    output.value = read_integer<std::int64_t>(stream);
    read_script(stream, output.locking_script);
}

// A count read from the stream is a promise, not a fact: the list grows one
// batch of read_ahead_limit bytes' worth of entries at a time, and each
// batch is read completely before the next is allocated.
template <class T, class ReadOne>
void read_list(CDataStream& stream, std::vector<T>& list, ReadOne read_one)
{
    list.clear();
    const std::uint64_t count = ReadCompactSize(stream);
    constexpr std::size_t batch = read_ahead_limit / sizeof(T);
    while (list.size() < count) {
        const std::size_t done = list.size();
        // If an entry took 100 bytes, a batch would be 50,000 entries, and a count of 120,000
        // would grow the list to 50,000, then 100,000, then 120,000.
        const std::size_t grown = static_cast<std::size_t>(std::min<std::uint64_t>(count, done + batch));
        list.reserve(grown);  // exactly one batch more, not the vector's doubling
        list.resize(grown);
        for (std::size_t i = done; i < grown; ++i)
            read_one(stream, list[i]);
    }
}

// Grows `out` by `size` bytes and hands a writer for them to `write`.
template <class Write>
void append_wire(std::vector<unsigned char>& out, std::size_t size, Write write)
{
    // The start is kept as an index and the pointer taken after resize, which may move the buffer.
    // The writer checks no bounds: a size too small makes it write past the end, one too large
    // leaves zero bytes behind.
    const std::size_t start = out.size();
    out.resize(start + size);
    wire_writer w(out.data() + start);
    write(w);
}

std::size_t script_wire_size(const CScript& script)
{
    return compact_size_length(script.size()) + script.size();
}

}  // namespace

void serialize_output_reference(const OutputReference& ref, std::vector<unsigned char>& out)
{
    append_wire(out, 36, [&](wire_writer& w) { w.output_reference(ref); });
}

void serialize_output(const TransactionOutput& output, std::vector<unsigned char>& out)
{
    append_wire(out, 8 + script_wire_size(output.locking_script), [&](wire_writer& w) { w.output(output); });
}

void serialize_script(const CScript& script, std::vector<unsigned char>& out)
{
    append_wire(out, script_wire_size(script), [&](wire_writer& w) { w.script(script); });
}

void serialize_integer(std::uint64_t value, unsigned width, std::vector<unsigned char>& out)
{
    append_wire(out, width, [&](wire_writer& w) { w.integer(value, width); });
}

std::uint64_t serialized_size(const CMutableTransaction& tx)
{
    // One input and one output with empty scripts come to 4 + 1 + (36 + 1 + 4) + 1 + (8 + 1) + 4 =
    // 60 bytes.
    std::uint64_t size = 4 + compact_size_length(tx.inputs.size());
    for (const auto& input : tx.inputs)
        size += 36 + script_wire_size(input.unlocking_script) + 4;
    size += compact_size_length(tx.outputs.size());
    for (const auto& output : tx.outputs)
        size += 8 + script_wire_size(output.locking_script);
    return size + 4;
}

void serialize_transaction(const CMutableTransaction& tx, std::vector<unsigned char>& out)
{
    append_wire(out, serialized_size(tx), [&](wire_writer& w) {
        w.integer(static_cast<std::uint32_t>(tx.version), 4);
        w.compact_size(tx.inputs.size());
        for (const auto& input : tx.inputs) {
            w.output_reference(input.previous_output);
            w.script(input.unlocking_script);
            w.integer(input.sequence, 4);
        }
        w.compact_size(tx.outputs.size());
        for (const auto& output : tx.outputs)
            w.output(output);
        w.integer(tx.lock_time, 4);
    });
}

CMutableTransaction deserialize_transaction(CDataStream& stream)
{
    CMutableTransaction tx;
    tx.version = read_integer<std::int32_t>(stream);
    read_list(stream, tx.inputs, read_input);
    read_list(stream, tx.outputs, read_output);
    tx.lock_time = read_integer<std::uint32_t>(stream);
    return tx;
}

std::string encode_transaction_hex(const CMutableTransaction& tx)
{
    std::vector<unsigned char> wire;
    serialize_transaction(tx, wire);
    return encode_hex(wire);
}

bool decode_transaction_hex(std::string_view text, CMutableTransaction& tx)
{
    std::vector<unsigned char> bytes;
    if (text.empty() || !decode_hex(text, bytes))
        return false;
    try {
        CDataStream stream(std::move(bytes), serialize_type_network, protocol_version);
        // Decoding into a local keeps tx as it was when a read throws or bytes are left over.
        CMutableTransaction decoded = deserialize_transaction(stream);
        if (!stream.empty())
            return false;  // bytes after the lock time
        tx = std::move(decoded);
        return true;
    } catch (...) {
        return false;
    }
}
