// The studio's bitcoin data at the sizes users reach: long script documents
// and a transaction of about one megabyte.
#include "bitcoin/transaction_wire.h"
#include "workbench/script_runner.h"
#include "workbench/script_text.h"
#include "workbench/transaction_json.h"

#include <tessel/hex.h>

#include <benchmark/benchmark.h>
#include <univalue.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the same bytes in every run of the benchmark: byte i is seed * 31 + i * 17, cut to eight
// bits, so hex_run(1, 3) encodes 31, 48 and 65. Seeds that are 256 apart give the same bytes.
std::string hex_run(unsigned seed, std::size_t bytes)
{
    std::vector<unsigned char> b(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        b[i] = static_cast<unsigned char>(seed * 31 + i * 17);
    return encode_hex(b);
}

// 100,000 lines of the kinds a script document holds: opcode names, small
// numbers and 20- and 33-byte pushes.
std::string script_document()
{
    std::string doc;
    for (unsigned i = 0; i < 100'000; ++i) {
        // The remainder deals out the six kinds of line in turn, so the mix is even and the
        // document is the same on each run.
        switch (i % 6) {
        case 0:
            doc += "OP_DUP OP_HASH160 20 0x" + hex_run(i, 20) + " OP_EQUALVERIFY";
            break;
        case 1:
            doc += "33 0x" + hex_run(i, 33) + " OP_CHECKSIG";
            break;
        case 2:
            doc += "OP_1 2 OP_ADD 3 OP_NUMEQUALVERIFY";
            break;
        case 3:
            doc += "OP_IF OP_TOALTSTACK OP_ELSE DUP OP_ENDIF";
            break;
        case 4:
            doc += "OP_FROMALTSTACK OP_SWAP";
            break;
        default:
            doc += "0 OP_PICK 16 OP_DROP";
            break;
        }
        doc += '\n';
    }
    return doc;
}

void BM_parse_script_document(benchmark::State& state)
{
    // Built before the loop, so that only the parsing is timed.
    const std::string doc = script_document();
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_script_text(doc));
    // The total over the iterations, from which the library works out a rate; the "MB" counter
    // below is the size of one document instead.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
    state.counters["MB"] = static_cast<double>(doc.size()) / 1e6;
}
BENCHMARK(BM_parse_script_document)->Unit(benchmark::kMillisecond);

// 6,000 inputs with 107-byte unlocking scripts (a 72-byte signature and a
// compressed key) and 3,000 pay-to-key-hash outputs: about one megabyte.
CMutableTransaction large_transaction()
{
    // The lengths inside must agree with the bytes: 0x45 is 69, made of 2 + 33 for the first
    // integer and 2 + 32 for the second. The first has a 00 in front because 0x89 has its top bit
    // set and would read as negative; 0x1e needs none. With the two header bytes and the final 41,
    // which lies outside the sequence, that makes 72.
    const std::string der = "3045022100" + std::string("89") + hex_run(1, 31) + "0220" + "1e" + hex_run(2, 31) + "41";
    std::vector<unsigned char> signature, key;
    decode_hex(der, signature);
    decode_hex("02" + hex_run(3, 32), key);
    CMutableTransaction tx;
    for (unsigned i = 0; i < 6000; ++i) {
        TransactionInput input;
        input.previous_output.txid = hash_from_hex(hex_run(i, 32));
        input.previous_output.index = i % 7;
        // Each push adds one length byte, so the script takes 1 + 72 + 1 + 33 = 107 bytes. With
        // the outpoint, the script's length and the sequence number an input takes 148 bytes on
        // the wire, or 888,000 for all 6,000.
        input.unlocking_script.append_push(signature).append_push(key);
        tx.inputs.push_back(input);
    }
    for (unsigned i = 0; i < 3000; ++i) {
        std::vector<unsigned char> key_hash;
        decode_hex(hex_run(i, 20), key_hash);
        TransactionOutput output{static_cast<std::int64_t>(i) * 1000, CScript()};
        // The finished script has 25 bytes, so an output takes 34 on the wire with its amount and
        // script length. The 3,000 outputs add 102,000 bytes to those of the inputs.
        output.locking_script.append_opcode(OP_DUP).append_opcode(OP_HASH160).append_push(key_hash);
        output.locking_script.append_opcode(OP_EQUALVERIFY).append_opcode(OP_CHECKSIG);
        tx.outputs.push_back(output);
    }
    return tx;
}

void BM_decode_transaction_hex(benchmark::State& state)
{
    const std::string hex = encode_transaction_hex(large_transaction());
    CMutableTransaction tx;
    for (auto _ : state)
        benchmark::DoNotOptimize(decode_transaction_hex(hex, tx));
    // Counts hex digits, two to a byte of the transaction, so halve this rate before comparing it
    // with that of BM_deserialize_transaction, which counts wire bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * hex.size()));
    state.counters["hex_MB"] = static_cast<double>(hex.size()) / 1e6;
}
BENCHMARK(BM_decode_transaction_hex)->Unit(benchmark::kMicrosecond);

void BM_deserialize_transaction(benchmark::State& state)
{
    std::vector<unsigned char> wire;
    serialize_transaction(large_transaction(), wire);
    for (auto _ : state) {
        // Reading uses a stream up, so each iteration needs a new one; copying the bytes into it
        // is kept out of the time.
        state.PauseTiming();
        CDataStream stream(wire, serialize_type_network, protocol_version);
        state.ResumeTiming();
        benchmark::DoNotOptimize(deserialize_transaction(stream));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}
BENCHMARK(BM_deserialize_transaction)->Unit(benchmark::kMicrosecond);

void BM_encode_transaction_hex(benchmark::State& state)
{
    const CMutableTransaction tx = large_transaction();
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_transaction_hex(tx));
}
BENCHMARK(BM_encode_transaction_hex)->Unit(benchmark::kMicrosecond);

void BM_transaction_to_json(benchmark::State& state)
{
    const CMutableTransaction tx = large_transaction();
    // The JSON value is a temporary, so freeing it is part of the time as well as building it.
    for (auto _ : state)
        benchmark::DoNotOptimize(transaction_to_json(tx));
}
BENCHMARK(BM_transaction_to_json)->Unit(benchmark::kMillisecond);

// Builds the same value as BM_transaction_to_json and then writes it out, so the difference
// between the two is the cost of the text.
void BM_transaction_json_text(benchmark::State& state)
{
    const CMutableTransaction tx = large_transaction();
    for (auto _ : state)
        benchmark::DoNotOptimize(transaction_to_json(tx).write());
}
BENCHMARK(BM_transaction_json_text)->Unit(benchmark::kMillisecond);

// A document of N lines "1 OP_IF" closed by N lines "OP_ENDIF", run as
// `tessel run` runs it (many lines to a call of the interpreter) and line
// by line (as a trace or a debugger steps it). The time per line should not
// grow with N.
std::vector<std::string> nested_conditionals(std::size_t depth)
{
    std::vector<std::string> lines(depth, "1 OP_IF");
    // resize keeps the lines already there and fills only the new half: a depth of 2 gives two "1
    // OP_IF" lines, then two "OP_ENDIF" lines.
    lines.resize(2 * depth, "OP_ENDIF");
    return lines;
}

void run_nest(benchmark::State& state, const line_observer& observe)
{
    const std::vector<std::string> lines = nested_conditionals(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A new engine for each iteration, so that no run starts from the state an earlier one
        // left; making it is timed too.
        const std::unique_ptr<script_engine> engine(create_script_engine());
        if (!run_script_lines(*engine, lines, observe).ok)
            state.SkipWithError("the nest did not run");
    }
    // Items are lines, twice the depth: an argument of 10,000 counts 20,000 per iteration. Items
    // per second should therefore stay level from one argument to the next.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_nested_conditionals(benchmark::State& state)
{
    run_nest(state, {});
}
BENCHMARK(BM_nested_conditionals)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_nested_conditionals_line_by_line(benchmark::State& state)
{
    // The observer does nothing, so what this adds to BM_nested_conditionals is the price of
    // stepping and not of any work done at a line.
    run_nest(state, [](std::size_t, const script_run_result&) {});
}
BENCHMARK(BM_nested_conditionals_line_by_line)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
