// The transaction editor on a transaction of 1,000 inputs and 1,000
// outputs: rebuilding the grid, painting one screen of it, Copy - JSON and
// opening its .txn file.

#include "test_view_host.h"

#include "documents/transaction/transaction_view.h"
#include "documents/transaction/transaction_view_readwriter.h"
#include "resources/resource_ids.h"
#include "toolkit/device_context.h"
#include "workbench/script_text.h"
#include "workbench/txn_file.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

// Each length byte in the script texts must match the hex digits after it: 0x47 is 71 bytes or 142
// digits, 0x21 is 33 bytes (02 and 64 digits), and 0x14 is 20 bytes or 40 digits.
CMutableTransaction big_transaction()
{
    CMutableTransaction tx;
    const CScript unlocking = compile_script_text("0x47 0x" + std::string(142, 'a') + " 0x21 0x02" + std::string(64, 'b')).script;
    const CScript locking = compile_script_text("OP_DUP OP_HASH160 0x14 0x" + std::string(40, 'c') + " OP_EQUALVERIFY OP_CHECKSIG").script;
    for (int i = 0; i < 1000; ++i) {
        TransactionInput in;
        // Only the first byte of the txid is set, and it repeats every 256 inputs; the index below
        // tells the inputs apart.
        in.previous_output.txid.bytes[0] = static_cast<unsigned char>(i);
        in.previous_output.index = static_cast<std::uint32_t>(i);
        in.unlocking_script = unlocking;
        tx.inputs.push_back(in);
        tx.outputs.push_back({1000 + i, locking});
    }
    return tx;
}

struct editor {
    // Runs prepare_dc once so that the grid exists before a benchmark asks for cell_count or
    // paints. The view takes host in its initializer, so host must stay declared first.
    editor() : view(host, L"/bench.txn", big_transaction())
    {
        view.set_rect({0, 30, 1280, 1000});
        image scratch(1, 1, rgb(255, 255, 255));
        device_context dc(scratch);
        view.prepare_dc(dc);
    }
    test_view_host host{{1280, 1024}};
    transaction_view view;
};

void BM_rebuild_grid(benchmark::State& state)
{
    editor e;
    // Rebuilding needs a device context but paints nothing here, so a single pixel is enough.
    image scratch(1, 1, rgb(255, 255, 255));
    device_context dc(scratch);
    for (auto _ : state)
        e.view.prepare_dc(dc);
    state.counters["cells"] = e.view.cell_count();
}
BENCHMARK(BM_rebuild_grid)->Unit(benchmark::kMillisecond);

void BM_paint_screen(benchmark::State& state)
{
    editor e;
    // Scrolled before the loop, so only painting is timed.
    e.view.scroll_into_view(e.view.cell_count() / 2);  // the middle of the grid
    image picture(1280, 1024, rgb(255, 255, 255));
    device_context dc(picture);
    for (auto _ : state)
        e.view.paint(dc);
}
BENCHMARK(BM_paint_screen)->Unit(benchmark::kMillisecond);

// Times the whole command, from the loaded transaction to the copied text.
void BM_copy_json(benchmark::State& state)
{
    editor e;
    for (auto _ : state)
        e.view.command(resource::command::copy_json, 0);
}
BENCHMARK(BM_copy_json)->Unit(benchmark::kMillisecond);

void BM_open_txn(benchmark::State& state)
{
    editor e;
    // Formatted once from the editor's own transaction, outside the timing, so the loop measures
    // reading alone.
    const std::string file = format_txn_file(e.view.transaction(), {});
    transaction_view_readwriter rw;
    std::wstring error;
    for (auto _ : state) {
        // Reading consumes the stream, so each iteration needs a new one; copying the text into it
        // is timed as well. The same view is read into every time and so already holds an equal
        // transaction.
        std::istringstream in(file);
        if (!rw.read_view(in, e.view, error))
            state.SkipWithError("the file did not read");
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_open_txn)->Unit(benchmark::kMillisecond);

}  // namespace
