// The settings editor's frame of derivatives client codes over a firm with
// 200,000 codes: a keystroke in its filter (the window of 50 rows refilled
// from the whole map) for a text that many codes hold, one that a single
// code holds and one that none holds, and the check of the whole map when
// the frame is left. The frame sits on a form of its own; nothing is shown.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "frames/lists/ClientCodeFrames.h"
#include "ScrivelBenchHost.h"
#include "vcl/Forms.h"

namespace
{
constexpr int kCodes = 200000;

void RegisterHost()
{
    scrivel_bench::RegisterHost<';'>();
}

struct Frame
{
    Frame()
    {
        RegisterHost();
        for (int n = 0; n < kCodes; ++n)
        {
            char code[16];
            char account[16];
            std::snprintf(code, sizeof code, "K%06d", n);
            std::snprintf(account, sizeof account, "SPBFUT%05d", n % 50000);
            map.AddSorted(new scrivel::TRTSClientCode(code, account));
        }
        form = std::make_unique<vcl::TForm>(vcl::Application);
        frame = new scrivel::TfrmTableFutClientCodes(form.get());
        frame->SetParent(form.get());
        frame->SetDataAndRefill(&firm, &map, nullptr, &changed);
    }
    ~Frame() { form.reset(); }
    // The firm the codes belong to, as the page passes it.
    scrivel::TRecordLife firm;
    scrivel::TFastDEClientFutTrdAcc map{1000003};
    bool changed = false;
    std::unique_ptr<vcl::TForm> form;
    scrivel::TfrmTableFutClientCodes* frame = nullptr;
};

Frame& Shared()
{
    // Never destroyed: the window model's state of this thread ends before
    // the program's static objects, and destroying the form after it wrote
    // freed memory at exit.
    static Frame* frame = new Frame;
    return *frame;
}

void BM_FilterKeystroke(benchmark::State& state, const char* text)
{
    Frame& f = Shared();
    bool flip = false;
    for (auto _ : state)
    {
        // Each keystroke changes the text: the edit refills only on a change.
        f.frame->edtCCFilter->SetText(flip ? vcl::AnsiString(text) : vcl::AnsiString(text) + " ");
        flip = !flip;
        benchmark::DoNotOptimize(f.frame->strGrdClientCodes->RowCount());
    }
}

void BM_ExitCheck(benchmark::State& state)
{
    Frame& f = Shared();
    f.frame->edtCCFilter->SetText("");
    for (auto _ : state)
        f.frame->FrameExit(f.frame);
    state.SetItemsProcessed(state.iterations() * kCodes);
}

} // namespace

BENCHMARK_CAPTURE(BM_FilterKeystroke, many_codes, "K1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterKeystroke, one_code, "K199999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterKeystroke, no_code, "ZZZ")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitCheck)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
