// The studio shell: from process start to the terms prompt, switching tabs
// among 50 open documents, and opening one more document next to 50.

#include "resources/resource_ids.h"
#include "scratch_folder.h"
#include "shell/app_settings.h"
#include "shell/configuration.h"
#include "shell/main_window.h"
#include "test_document_type.h"
#include "test_resources.h"
#include "toolkit/device_context.h"
#include "toolkit/scripted_dialogs.h"
#include "toolkit/text.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace command = resource::command;

// A main window without a screen, with `open` text documents.
struct studio_with_documents {
    explicit studio_with_documents(int open)
        : config([] { return std::nullopt; }, [] { return std::nullopt; }, ui),
          window(ui, config, settings, test_resources(), {std::make_shared<text_readwriter>(L"script", L"Script Files")})
    {
        window.set_client_size({1280, 900});
        window.size(1280, 900);
        for (int i = 0; i < open; ++i)
            window.open_files({file(i)});
    }

    std::wstring file(int i) const
    {
        const std::filesystem::path path = folder / ("doc" + std::to_string(i) + ".script");
        if (!std::filesystem::exists(path))
            std::ofstream(path) << "OP_1 OP_2 OP_ADD\n";
        return to_wide(path.string());
    }

    scratch_folder folder;
    scripted_dialogs ui;
    configuration config;
    app_settings settings;
    main_window window;
};

// Activating the next tab and painting the whole window, as the screen
// would after Ctrl+Tab.
void switch_tab_and_repaint(benchmark::State& state)
{
    studio_with_documents studio(static_cast<int>(state.range(0)));
    image surface(1280, 900, rgb(255, 255, 255));
    device_context dc(surface);
    for (auto _ : state) {
        studio.window.command(command::next_tab, 1);
        studio.window.paint(dc);
    }
}
BENCHMARK(switch_tab_and_repaint)->Arg(50)->Unit(benchmark::kMicrosecond);

// Reading, registering and showing one more document (and closing it again
// outside the timing), next to 0 or 50 open ones.
void open_one_more(benchmark::State& state)
{
    const int open = static_cast<int>(state.range(0));
    studio_with_documents studio(open);
    const std::wstring extra = studio.file(open);
    for (auto _ : state) {
        studio.window.open_files({extra});
        state.PauseTiming();
        studio.window.command(command::close_active_tab, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(open_one_more)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

// The real program from exec to its terms prompt on an X display, found by
// its caption. Needs DISPLAY (e.g. under xvfb-run) and xdotool.
void process_start_to_terms_prompt(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") || std::system("command -v xdotool > /dev/null") != 0) {
        state.SkipWithError("needs an X display and xdotool");
        return;
    }
    const scratch_folder scratch;
    const std::filesystem::path sandbox = scratch / "home";
    for (auto _ : state) {
        std::filesystem::remove_all(sandbox);
        std::filesystem::create_directories(sandbox / "runtime");
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            unsetenv("QT_QPA_PLATFORM");
            setenv("HOME", sandbox.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (sandbox / "runtime").c_str(), 1);
            execl(TESSEL_STUDIO_PATH, TESSEL_STUDIO_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        while (std::system("xdotool search --onlyvisible --name '^Tessel$' > /dev/null 2>&1") != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
}
BENCHMARK(process_start_to_terms_prompt)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
