// The interpreter on long straight-line scripts, one per kind of work. Items
// are opcodes read by the interpreter (executed or skipped), so items per
// second gives the cost of one instruction.
#include <tessel/interpreter.h>
#include <tessel/script_flags.h>
#include <tessel/sha256.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::int64_t count_ops(const CScript& script)
{
    std::int64_t count = 0;
    const unsigned char* pos = script.begin();
    opcodetype opcode;
    while (next_op(script, pos, opcode))
        ++count;
    return count;
}

CScript& repeat(CScript& script, int times, std::initializer_list<opcodetype> opcodes)
{
    while (times-- > 0)
        for (opcodetype opcode : opcodes)
            script.append_opcode(opcode);
    return script;
}

const valtype element32(32, 0xa5);

constexpr int dispatch_rounds = 1000;

void set_per_op(benchmark::State& state, std::int64_t ops)
{
    state.SetItemsProcessed(state.iterations() * ops);
    state.counters["per_op"] =
        benchmark::Counter(static_cast<double>(ops), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// The script is checked once before timing so that a bench never measures
// an early failure.
void evaluate(benchmark::State& state, const CScript& script)
{
    std::vector<valtype> stack, altstack;
    std::vector<bool> exec_flags;
    const BaseSignatureChecker checker;
    ScriptError_t error;
    if (!EvalScript(stack, altstack, exec_flags, script, engine_default_flags, checker, &error)) {
        state.SkipWithError(("script failed with error " + std::to_string(error)).c_str());
        return;
    }
    for (auto _ : state) {
        stack.clear();
        altstack.clear();
        exec_flags.clear();
        benchmark::DoNotOptimize(
            EvalScript(stack, altstack, exec_flags, script, engine_default_flags, checker, &error));
    }
    set_per_op(state, count_ops(script));
}

void dispatch(benchmark::State& state)
{
    CScript script;
    repeat(script, dispatch_rounds, {OP_1, OP_DUP, OP_DROP, OP_DROP}).append_opcode(OP_1);
    evaluate(state, script);
}
BENCHMARK(dispatch);

// The floor for `dispatch`: the same pushes, copies and pops of 1-byte
// elements on the same kind of stack, with no script to read. dispatch's
// per_op over this one's is the interpreter's overhead per instruction.
void dispatch_floor(benchmark::State& state)
{
    std::vector<valtype> stack;
    for (auto _ : state) {
        stack.clear();
        for (int i = 0; i < dispatch_rounds; ++i) {
            stack.emplace_back(1, 0x01);
            stack.push_back(stack.back());
            benchmark::DoNotOptimize(stack.back().data());
            stack.pop_back();
            stack.pop_back();
        }
        stack.emplace_back(1, 0x01);
        benchmark::DoNotOptimize(stack.back().data());
    }
    set_per_op(state, 4 * dispatch_rounds + 1);
}
BENCHMARK(dispatch_floor);

void arithmetic(benchmark::State& state)
{
    constexpr std::int64_t modulus = 65521;
    CScript script;
    script.append_opcode(OP_1);
    std::int64_t expected = 1;
    for (int i = 0; i < 1000; ++i) {
        script.append_opcode(OP_3).append_opcode(OP_MUL).append_opcode(OP_1ADD);
        script.append_number(modulus).append_opcode(OP_MOD);
        expected = (expected * 3 + 1) % modulus;
    }
    script.append_number(expected).append_opcode(OP_EQUAL);
    evaluate(state, script);
}
BENCHMARK(arithmetic);

void splice(benchmark::State& state)
{
    CScript script;
    script.append_push(element32);
    for (int i = 0; i < 1000; ++i) {
        script.append_opcode(OP_DUP).append_opcode(OP_CAT);
        script.append_number(32).append_opcode(OP_SPLIT).append_opcode(OP_NIP);
    }
    evaluate(state, script);
}
BENCHMARK(splice);

// The extra counter is the time per OP_SHA256 (with its OP_DUP and OP_DROP),
// to set beside sha256_of_32_bytes.
void hashing(benchmark::State& state)
{
    CScript script;
    script.append_push(element32);
    repeat(script, 600, {OP_DUP, OP_SHA256, OP_DROP});
    evaluate(state, script);
    state.counters["per_sha256"] = benchmark::Counter(
        600, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(hashing);

void sha256_of_32_bytes(benchmark::State& state)
{
    unsigned char out[sha256::output_size];
    for (auto _ : state) {
        sha256().write(element32.data(), element32.size()).finalize(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(sha256_of_32_bytes);

// `depth` nested conditionals around 1000 OP_1s. Opened with OP_1 every
// branch runs; opened with OP_0 everything inside is skipped. The cost per
// opcode should not depend on the depth.
void conditionals(benchmark::State& state, opcodetype condition)
{
    const int depth = static_cast<int>(state.range(0));
    CScript script;
    repeat(script, depth, {condition, OP_IF});
    repeat(script, 1000, {OP_1});
    repeat(script, depth, {OP_ENDIF});
    evaluate(state, script);
}
BENCHMARK_CAPTURE(conditionals, taken, OP_1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(conditionals, skipped, OP_0)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
