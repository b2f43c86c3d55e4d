// The list control "MultiList" (librowvane.so) with 100,000 rows: filling
// it as the client core does (a text callback for every cell, rows that
// carry their object), which must ask no cell text, then the first look at
// it (the rows that fit in the window asked for their texts), in insertion
// order and with a default comparison of the rows. Each fill starts from an
// empty list; emptying it is not timed.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "rowvane.h"
#include "rowvane/ListView.h"

namespace
{

long long g_textsAsked = 0;

int CALLBACK CellText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size, ROWVANE_NUMBER* number)
{
    ++g_textsAsked;
    std::snprintf(buffer, static_cast<std::size_t>(size), "%ld/%d", static_cast<long>(datum), column);
    number->asInt64 = datum;
    return 1;
}

int CALLBACK NewestFirst(LONG_PTR, LONG_PTR a, LONG_PTR b, int, const SORTFIELD*)
{
    return a < b ? 1 : (a > b ? -1 : 0);
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// A window 800 x 600 holding a list of four columns and its title row.
class ListWindow
{
public:
    explicit ListWindow(bool defaultOrder)
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchRowvaneParent";
        RegisterClassExA(&wc);
        parent_ = CreateWindowExA(0, "BenchRowvaneParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                                  nullptr, nullptr);
        list_ = CreateListClientEx(nullptr, parent_, 2);
        ListSortEnable(list_, CellText, 0);
        SetFixed(list_, 1, 0);
        for (WORD type : {ROWVANE_TYPE_TEXT3, ROWVANE_TYPE_INT64, ROWVANE_TYPE_TEXT3, ROWVANE_TYPE_DOUBLE})
        {
            ROWVANE_COLUMNTYPE descriptor{type, 0, 1};
            AddColumn(list_, 120, &descriptor);
        }
        InsLineWithData(list_, 0);
        for (int c = 0; c < 4; ++c)
            SetData(list_, 0, c, "Title");
        SetProperty(list_, -1, -1, ROWVANE_P_TEXTCALLBACK, reinterpret_cast<LONG_PTR>(&CellText));
        SetProperty(list_, 0, -1, ROWVANE_P_TEXTCALLBACK, 0);
        if (defaultOrder)
            ListDefSortEnableEx(list_, NewestFirst, 0, 0, 0);
        Pump();
    }
    ~ListWindow()
    {
        DestroyWindow(parent_);
        Pump();
    }
    HWND List() const { return list_; }

private:
    HWND parent_ = nullptr;
    HWND list_ = nullptr;
};

// The first look a presenter takes: the cells of the rows that fit.
long long Draw(HWND list)
{
    rowvane::ListReader reader(list);
    rowvane::VisibleRows visible = reader.Visible();
    long long bytes = 0;
    for (int r = visible.first; r < visible.first + visible.count; ++r)
        for (int c = 0; c < reader.ColumnCount(); ++c)
            bytes += static_cast<long long>(reader.CellText(r, c).size());
    return bytes;
}

void Run(benchmark::State& state, bool defaultOrder, bool draw)
{
    ListWindow window(defaultOrder);
    HWND list = window.List();
    const LONG_PTR rows = state.range(0);
    long long askedWhileFilling = 0;
    for (auto _ : state)
    {
        g_textsAsked = 0;
        for (LONG_PTR i = 1; i <= rows; ++i)
            InsLineWithData(list, i);
        benchmark::DoNotOptimize(GetNRows(list));
        askedWhileFilling += g_textsAsked;
        if (draw)
            benchmark::DoNotOptimize(Draw(list));
        state.PauseTiming();
        if (GetNRows(list) != rows + 1)
            state.SkipWithError("the list does not hold the rows filled");
        DelLines(list, 1, -1);
        Pump();
        state.ResumeTiming();
    }
    if (askedWhileFilling != 0)
        state.SkipWithError("filling asked cell texts");
    state.counters["texts_asked_filling"] = static_cast<double>(askedWhileFilling);
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_Fill(benchmark::State& state)
{
    Run(state, false, false);
}

void BM_FillAndFirstDraw(benchmark::State& state)
{
    Run(state, false, true);
}

void BM_FillInDefaultOrderAndFirstDraw(benchmark::State& state)
{
    Run(state, true, true);
}

} // namespace

BENCHMARK(BM_Fill)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndFirstDraw)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillInDefaultOrderAndFirstDraw)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
