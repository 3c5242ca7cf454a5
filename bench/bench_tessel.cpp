// Tessel documents at scale: compiling and starting to debug a program of
// 10,000 statements, and a source step with its repaint.

#include "documents/tessel/tessel_readwriter.h"
#include "documents/tessel/tessel_view.h"
#include "resources/resource_ids.h"
#include "test_view_host.h"
#include "toolkit/device_context.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// Assignments, branches, a check and a small loop over four variables; the values
// stay small, so every statement runs.
std::string program_text(int statements)
{
    static const char* const shapes[] = {
        "a = a + 1;",
        "if (a % 2 == 0) {\n  b = b + a;\n} else {\n  c = c - 1;\n}",  // three statements
        "d = a * 2;",
        "Verify(d)",
        "for i in [1..2] {\n  c = c + i;\n}",  // two statements
        "b = b % 1000;",
    };
    // Statements per entry of shapes, in the same order; a changed shape needs its count changed
    // too.
    static const int counts[] = {1, 3, 1, 1, 2, 1};
    std::string text = "a = 0;\nb = 0;\nc = 0;\nd = 0;\n";
    // n starts at 4 for the assignments above. A full cycle adds 9 statements, so for 10,000 the
    // loop makes 1,110 cycles (n = 9,994) and then four more shapes (1 + 3 + 1 + 1), ending
    // exactly on 10,000. Other totals can be overshot by up to two, as shapes are added whole.
    // Verify(d) holds because a has been incremented before d is taken from it.
    for (int n = 4, k = 0; n < statements; k = (k + 1) % 6) {
        text += shapes[k];
        text += '\n';
        n += counts[k];
    }
    return text + "Breakpoints";
}

// The view is created with a reference to the host, so host is declared before v and outlives this
// object's hold on the view.
struct debugged_program {
    explicit debugged_program(int statements)
    {
        v = std::static_pointer_cast<Tessel_view>(rw.create_view(host, L"bench.tsl", 0));
        std::istringstream in(program_text(statements));
        std::wstring error;
        rw.read_view(in, *v, error);
        v->set_rect({0, 0, 1280, 1000});
    }

    test_view_host host{{1280, 1000}};
    Tessel_readwriter rw;
    std::shared_ptr<Tessel_view> v;
};

void compile_and_start_10000_statements(benchmark::State& state)
{
    debugged_program p(10'000);
    for (auto _ : state) {
        p.v->command(resource::command::start_debugging, 1);
        state.PauseTiming();
        if (!p.v->session().debugging())
            state.SkipWithError("debugging did not start");
        // Without the stop, the next start_debugging would meet a live session and continue it, as
        // continue_through_10000_statements does on purpose, instead of compiling again.
        p.v->command(resource::command::stop_debugging, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(compile_and_start_10000_statements)->Unit(benchmark::kMillisecond);

void source_step_with_repaint(benchmark::State& state)
{
    debugged_program p(10'000);
    image picture(1280, 1000, rgb(255, 255, 255));
    // Started before the loop, so compiling is not counted in the steps.
    p.v->command(resource::command::start_debugging, 1);
    for (auto _ : state) {
        p.v->command(resource::command::step_over, 1);
        device_context dc(picture);
        p.v->paint(dc);
        // The step that ends the program is still timed with its repaint; only the restart is left
        // out.
        if (!p.v->session().debugging()) {
            state.PauseTiming();
            p.v->command(resource::command::start_debugging, 1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(source_step_with_repaint)->Unit(benchmark::kMicrosecond);

void continue_through_10000_statements(benchmark::State& state)
{
    debugged_program p(10'000);
    for (auto _ : state) {
        state.PauseTiming();
        p.v->command(resource::command::start_debugging, 1);
        state.ResumeTiming();
        // The same command, given while debugging, runs the program on from its first stop. This
        // is the part being timed.
        p.v->command(resource::command::start_debugging, 1);
        // A session still open means the run stopped on the way, and a failed line means a
        // statement failed; either would make the time meaningless.
        if (p.v->session().debugging() || p.v->session().failed_line())
            state.SkipWithError("the run did not reach the end");
    }
}
// The count is fixed because each iteration also compiles the whole program outside the timing,
// which would add up unseen if the library chose the count.
BENCHMARK(continue_through_10000_statements)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
