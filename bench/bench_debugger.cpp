// Debugging at scale: a Step with its repaint and a Continue over a
// 100,000-line script, and the stack window painting a stack of 10,000
// elements.

#include "test_view_host.h"

#include "documents/script/script_readwriter.h"
#include "documents/script/script_view.h"
#include "resources/resource_ids.h"
#include "toolkit/device_context.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// Lines that leave the stacks as they found them, so a long run stays
// within the stack limit.
std::string script_text(int lines)
{
    // Each shape must clear up after itself. In the first, 1 and 2 add up to 3 and OP_EQUALVERIFY
    // takes both numbers; in the second, OP_NIP removes the string beneath its size and OP_DROP
    // the size.
    static const char* const shapes[] = {
        "1 2 OP_ADD 3 OP_EQUALVERIFY",
        "'abc' OP_SIZE OP_NIP OP_DROP # size",
        "OP_1 OP_IF 0x0102 OP_DROP OP_ENDIF",
        "",
    };
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += shapes[i % 4];
        text += '\n';
    }
    return text + "Breakpoints";
}

struct debugged_script {
    explicit debugged_script(int lines)
    {
        v = std::static_pointer_cast<script_view>(rw.create_view(host, L"bench.script", 0));
        std::istringstream in(script_text(lines));
        std::wstring error;
        rw.read_view(in, *v, error);
        v->set_rect({0, 0, 1280, 1000});
    }

    // `v` comes last, so it releases its view before the host and the readwriter that made it are
    // destroyed.
    test_view_host host{{1280, 1000}};
    script_readwriter rw;
    std::shared_ptr<script_view> v;
};

void step_with_repaint(benchmark::State& state)
{
    debugged_script s(100'000);
    image picture(1280, 1000, rgb(255, 255, 255));
    // Starting the session is left out of the time; the loop then steps on through that one
    // session, and does not start again at the first line.
    s.v->command(resource::command::start_debugging, 1);
    for (auto _ : state) {
        s.v->command(resource::command::step_over, 1);
        device_context dc(picture);
        s.v->paint(dc);
    }
}
BENCHMARK(step_with_repaint)->Unit(benchmark::kMicrosecond);

void continue_to_the_end(benchmark::State& state)
{
    debugged_script s(100'000);
    for (auto _ : state) {
        state.PauseTiming();
        // The same command does two jobs: here it starts a session, untimed, and when given again
        // below it continues that session to the end. The run must finish, or the next iteration's
        // first command would continue the old session.
        s.v->command(resource::command::start_debugging, 1);
        state.ResumeTiming();
        s.v->command(resource::command::start_debugging, 1);
        if (s.v->session().debugging() || s.v->session().failed_line())
            state.SkipWithError("the run did not reach the end");
    }
}
BENCHMARK(continue_to_the_end)->Unit(benchmark::kMillisecond)->Iterations(5);

void stack_window_repaint(benchmark::State& state)
{
    debugged_script s(10);
    // The stacks are filled directly in the engine, so the script itself can stay at 10 lines. As
    // no command made this change, the view has to be told through stacks_changed before the first
    // paint.
    s.v->debug_document()->engine->main_stack.assign(10'000, std::vector<unsigned char>(20, 0xab));
    s.v->debug_document()->engine->alt_stack.assign(10'000, std::vector<unsigned char>(3, 0x01));
    s.v->stacks_changed();
    image picture(1280, 1000, rgb(255, 255, 255));
    for (auto _ : state) {
        device_context dc(picture);
        s.v->stacks().paint(dc);
    }
}
BENCHMARK(stack_window_repaint)->Unit(benchmark::kMicrosecond);

}  // namespace
