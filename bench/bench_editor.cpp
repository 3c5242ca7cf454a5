// The code editor at scale: loading and colouring a million script lines,
// painting a page, and typing into a large document.

#include "editor/code_document.h"
#include "editor/code_window.h"
#include "test_resources.h"
#include "documents/script/script_colourer.h"
#include "toolkit/device_context.h"
#include "toolkit/window.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

namespace {

// Script lines of 30 characters: opcodes, data and a comment.
std::string script_line(int i)
{
    static const char* const lines[] = {
        "OP_DUP OP_HASH160 0x14 # key  ",
        "OP_1 OP_2 OP_ADD OP_3 OP_EQUAL",
        "0x0102030405 OP_SIZE OP_SWAP  ",
        "# a comment line of 30 chars  ",
    };
    return lines[i % 4];
}

std::shared_ptr<code_document> script_document(int lines)
{
    auto doc = std::make_shared<code_document>(script_colourer(), printable_ascii);
    doc->reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i)
        doc->add_line(script_line(i));
    return doc;
}

void load_coloured(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    script_colourer();  // the opcode table is built once per process, not per load
    double bytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto doc = script_document(lines);
        bytes = static_cast<double>(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(doc->line_count());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_line"] = bytes / lines;
}
BENCHMARK(load_coloured)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

struct editor {
    explicit editor(int lines) : doc(script_document(lines)), pane(owner, test_resources(), doc, true)
    {
        owner.set_client_size({1000, 800});
        pane.set_rect({0, 0, 1000, 800});
        pane.ensure_row_visible(lines / 2);
        pane.set_focus(nullptr);
    }
    window owner;
    std::shared_ptr<code_document> doc;
    code_window pane;
};

void paint_page(benchmark::State& state)
{
    editor e(static_cast<int>(state.range(0)));
    image picture(1000, 800, rgb(255, 255, 255));
    for (auto _ : state) {
        device_context dc(picture);
        e.pane.paint(dc);
    }
    state.counters["rows"] = e.pane.visible_rows() + 2;
}
BENCHMARK(paint_page)->Arg(100)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// One typed character and its Backspace: each stores and recolours one line.
void type_and_erase(benchmark::State& state)
{
    editor e(static_cast<int>(state.range(0)));
    e.pane.key_down(vkey::end, no_modifiers);
    for (auto _ : state) {
        e.pane.character(U'x', no_modifiers);
        e.pane.character(char_code::backspace, no_modifiers);
    }
}
BENCHMARK(type_and_erase)->Arg(100)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
