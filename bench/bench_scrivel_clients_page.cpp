// The settings editor's clients page over a library of 300,000 clients with
// their own settings, plus 100 commission templates of 100 clients each: one
// commission value typed and left (the value stored, the index rebuilt, the
// list refilled and the client selected again) and one row selection (the
// index put in code order, the list refilled and the client's controls
// filled); beside them the index rebuild alone. The page sits on a form of
// its own; nothing is shown.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "frames/GridFrame.h"
#include "model/ClientIndex.h"
#include "pages/clients/ClientsPage.h"
#include "ScrivelBenchHost.h"
#include "vcl/Forms.h"

namespace
{
constexpr int kClients = 300000;
constexpr int kTemplates = 100;

void RegisterHost()
{
    scrivel_bench::RegisterHost<'|'>();
}

std::string ClientCode(int n)
{
    char code[16];
    std::snprintf(code, sizeof code, "C%06d", n);
    return code;
}

struct Page
{
    Page()
    {
        RegisterHost();
        scrivel::RegisterFrameClasses();
        model.SetDefaults();
        model.CheckClient = true;
        // The indexes as the reader makes them.
        model.FastClientGeneral = std::make_unique<scrivel::TFastDEClientGeneral>(scrivel::kClientIndexBuckets);
        model.FastClientComisScale = std::make_unique<scrivel::TFastDEClientComisScale>(scrivel::kClientIndexBuckets);
        model.FastTemplateGeneral = std::make_unique<scrivel::TFastDEClientGeneral>(scrivel::kClientIndexBuckets);
        model.FastTemplateComisScale = std::make_unique<scrivel::TFastDEClientComisScale>(scrivel::kClientIndexBuckets);
        for (int n = 0; n < kClients; ++n)
            model.FastClientGeneral->Add(scrivel::NewGeneralClient(ClientCode(n), false));
        for (int t = 0; t < kTemplates; ++t)
        {
            scrivel::TDEClient* templ = scrivel::NewGeneralClient("T" + std::to_string(t), false);
            for (int c = 0; c < 100; ++c)
                scrivel::ClientListOf(*templ).Add("L" + std::to_string(t * 100 + c));
            model.FastTemplateGeneral->Add(templ);
        }
        form = std::make_unique<vcl::TForm>(vcl::Application);
        page = scrivel::MountClientsPage(form.get(), model);
    }
    ~Page() { form.reset(); }
    scrivel::TOptDealer model;
    std::unique_ptr<vcl::TForm> form;
    scrivel::TClientsPage* page = nullptr;
};

Page& Shared()
{
    // Never destroyed: the window model's state of this thread ends before
    // the program's static objects, and destroying the form after it wrote
    // freed memory at exit.
    static Page* page = new Page;
    return *page;
}

void BM_CommissionValueEdit(benchmark::State& state)
{
    Page& p = Shared();
    p.page->strGrdClients->FocusCell(0, kClients / 2);
    bool flip = false;
    for (auto _ : state)
    {
        p.page->edtClientBrokerComis->SetText(flip ? "0.25" : "0.5");
        flip = !flip;
        p.page->ClientValueEditExit(p.page->edtClientBrokerComis);
        benchmark::DoNotOptimize(p.page->CurrentClientIndex());
    }
}

// The index part of the edit alone: the page's rebuild of the client index
// from the model, without the list refill and the selection.
void BM_ClientIndexRebuild(benchmark::State& state)
{
    Page& p = Shared();
    scrivel::TFastDEClientComposite composite(scrivel::kClientIndexBuckets);
    scrivel::TCompositeSources sources;
    sources.clientGeneral = p.model.FastClientGeneral.get();
    sources.clientScale = p.model.FastClientComisScale.get();
    sources.templateGeneral = p.model.FastTemplateGeneral.get();
    sources.templateScale = p.model.FastTemplateComisScale.get();
    sources.clientMargins = &p.model.ClientMargins;
    sources.templateMargins = &p.model.TemplateMargins;
    sources.clientMarginIndex = p.model.FastClientMarginLimitKind.get();
    sources.templateMarginIndex = p.model.FastTemplateMarginLimitKind.get();
    scrivel::TCompositeMode mode;
    mode.useCommissionScale = p.model.UseCommissionScale;
    mode.generalMode = true;
    mode.marginMode = true;
    for (auto _ : state)
    {
        composite.Clear();
        scrivel::BuildClientComposite(composite, sources, mode);
        benchmark::DoNotOptimize(composite.GetCount());
    }
}

void BM_RowSelection(benchmark::State& state)
{
    Page& p = Shared();
    bool flip = false;
    for (auto _ : state)
    {
        p.page->strGrdClients->FocusCell(0, flip ? 10 : kClients - 10);
        flip = !flip;
        benchmark::DoNotOptimize(p.page->CurrentClientIndex());
    }
}

} // namespace

BENCHMARK(BM_CommissionValueEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientIndexRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowSelection)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
