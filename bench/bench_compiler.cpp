// The Tessel compiler on generated programs of 50 variables: parsing, code
// generation and the listing. Items are generated script elements, so items
// per second shows whether the time stays linear in the size of the output.
#include <tessel/tessel_compiler.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

constexpr int variables = 50;

std::string variable(int slot)
{
    std::string name = "v";
    name += std::to_string(slot);
    return name;
}

// The first 50 statements give every variable a value; the rest mix
// assignments, reads, conditionals and built-ins over random slots.
std::string program(int statements)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed](int bound) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(bound));
    };
    const auto var = [&next] { return variable(next(variables)); };
    std::string text;
    for (int i = 0; i < variables && i < statements; ++i)
        text += variable(i) + " = " + std::to_string(i * 7) + ";\n";
    for (int i = variables; i < statements; ++i) {
        switch (next(4)) {
        case 0:
            text += var() + " = " + var() + " + " + std::to_string(next(1000)) + ";\n";
            break;
        case 1:
            text += "if (" + var() + " > 100) {\n  " + var() + " = 1;\n} else {\n  tos = 0x0102;\n}\n";
            break;
        case 2:
            text += var() + " = " + std::to_string(next(100000)) + " * 3;\n";
            break;
        default:
            text += "tos = size(SHA256(0x00) || 0x01) - depth(); # built-ins\n";
            break;
        }
    }
    return text;
}

// Counts the listing's bytes and drops them, as a file would take them.
class counting_buffer : public std::streambuf {
public:
    std::streamsize bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += n;
        return n;
    }
    int_type overflow(int_type c) override
    {
        ++bytes;
        return traits_type::not_eof(c);
    }
};

void compile_program(benchmark::State& state)
{
    const std::string source = program(static_cast<int>(state.range(0)));
    Tessel_compiler compiler;
    std::size_t elements = 0;
    std::streamsize listing_bytes = 0;
    for (auto _ : state) {
        std::istringstream in(source);
        counting_buffer sink;
        std::ostream listing(&sink);
        const command_result result = compiler.compile(in, listing);
        if (!result.first) {
            state.SkipWithError(result.second.c_str());
            return;
        }
        elements = compiler.code.elements.size();
        listing_bytes = sink.bytes;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(elements));
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["source_bytes"] = static_cast<double>(source.size());
    state.counters["listing_bytes"] = static_cast<double>(listing_bytes);
}

}  // namespace

BENCHMARK(compile_program)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
