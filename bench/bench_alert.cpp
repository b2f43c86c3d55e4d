// Costs of the alert: building a reply field by field, reading it back,
// compressing it and inflating it.
#include "Alert.h"
#include "ZAlert.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A reply of rows: each an id, a name, a price and a flag.
CAlert buildRows(int rows)
{
    CAlert a;
    for (int i = 0; i < rows; ++i)
        a << i << std::string("instrument ") + std::to_string(i % 500) << 100.25 + i << (i % 3 == 0);
    return a;
}

void BM_AlertBuild(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        CAlert a = buildRows(rows);
        benchmark::DoNotOptimize(a.get_data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AlertBuild)->Arg(100)->Arg(10000)->Arg(200000);

void BM_AlertRead(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const CAlert source = buildRows(rows);
    for (auto _ : state)
    {
        CAlert a(source.get_data(), source.get_size());
        int id = 0;
        std::string name;
        double price = 0;
        bool flag = false;
        while (!a.empty())
            a >> id >> name >> price >> flag;
        benchmark::DoNotOptimize(price);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * source.get_size());
}
BENCHMARK(BM_AlertRead)->Arg(100)->Arg(10000)->Arg(200000);

void BM_AlertDeflate(benchmark::State& state)
{
    const CAlert source = buildRows(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CAlert a(source.get_data(), source.get_size());
        unsigned char flags = 0;
        ZAlert::Deflate(a, flags);
        benchmark::DoNotOptimize(flags);
    }
    state.SetBytesProcessed(state.iterations() * source.get_size());
}
BENCHMARK(BM_AlertDeflate)->Arg(100)->Arg(10000)->Arg(200000);

void BM_AlertInflate(benchmark::State& state)
{
    CAlert compressed = buildRows(static_cast<int>(state.range(0)));
    const unsigned original = compressed.get_size();
    unsigned char flags = 0;
    ZAlert::Deflate(compressed, flags);
    for (auto _ : state)
    {
        CAlert a(compressed.get_data(), compressed.get_size());
        unsigned char f = flags;
        ZAlert::Inflate(a, f);
        benchmark::DoNotOptimize(a.get_data());
    }
    state.SetBytesProcessed(state.iterations() * original);
}
BENCHMARK(BM_AlertInflate)->Arg(100)->Arg(10000)->Arg(200000);

// The rows of a reply image as a writer has them at hand: an id, a name,
// a price and a flag each.
struct Row
{
    int id;
    std::string name;
    double price;
    bool flag;
};

std::vector<Row> rowsAtHand(int count)
{
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({i, "instrument " + std::to_string(i % 500), 100.25 + i, i % 3 == 0});
    return rows;
}

// The image's size, known before the first field: type bytes, lengths and
// payloads.
std::size_t imageBytes(const std::vector<Row>& rows)
{
    std::size_t bytes = 0;
    for (const Row& r : rows)
        bytes += (1 + 4) + (1 + 4 + r.name.size()) + (1 + 8) + (1 + 2);
    return bytes;
}

// Encoding the rows into a new alert, field by field; with the argument's
// second value 1 the whole image is reserved once first.
void BM_AlertEncodeImage(benchmark::State& state)
{
    const std::vector<Row> rows = rowsAtHand(static_cast<int>(state.range(0)));
    const bool reserve = state.range(1) != 0;
    const std::size_t bytes = imageBytes(rows);
    std::size_t size = 0;
    for (auto _ : state)
    {
        CAlert a;
        if (reserve)
            a.reserve(bytes);
        for (const Row& r : rows)
            a << r.id << r.name << r.price << r.flag;
        size = a.get_size();
        benchmark::DoNotOptimize(a.get_data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_AlertEncodeImage)->Args({10000, 0})->Args({10000, 1})->Args({200000, 0})->Args({200000, 1});

// Decoding the same image field by field where it lies.
void BM_AlertDecodeImage(benchmark::State& state)
{
    const std::vector<Row> rows = rowsAtHand(static_cast<int>(state.range(0)));
    CAlert a;
    for (const Row& r : rows)
        a << r.id << r.name << r.price << r.flag;
    const unsigned fields = a.get_fields_count();
    Row r{};
    for (auto _ : state)
    {
        a.set_fields_count(fields);
        a.set_begin();
        while (!a.empty())
            a >> r.id >> r.name >> r.price >> r.flag;
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * a.get_size()));
}
BENCHMARK(BM_AlertDecodeImage)->Arg(10000)->Arg(200000);

// The anchor: memcpy of the image's bytes into a new block.
void BM_MemcpyImage(benchmark::State& state)
{
    const std::size_t bytes = imageBytes(rowsAtHand(static_cast<int>(state.range(0)))) + 4;
    const std::vector<char> source(bytes, 'r');
    for (auto _ : state)
    {
        std::unique_ptr<char[]> target(new char[bytes]);
        std::memcpy(target.get(), source.data(), bytes);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyImage)->Arg(10000)->Arg(200000);

// About 7 MB of mixed fields as a large reply carries them: integers,
// prices, flags, texts of many lengths, small binaries and nested alerts.
struct MixedRow
{
    int id;
    long long volume;
    double price;
    bool flag;
    char side;
    std::string name;
    std::vector<unsigned char> blob;
};

constexpr std::size_t kMixedBytes = 7u << 20;

const std::vector<MixedRow>& mixedRows()
{
    static const std::vector<MixedRow> rows = []
    {
        std::vector<MixedRow> out;
        std::size_t bytes = 4;
        for (int i = 0; bytes < kMixedBytes; ++i)
        {
            MixedRow r{i,
                       1000000LL * i,
                       100.25 + i,
                       i % 3 == 0,
                       static_cast<char>('A' + i % 26),
                       std::string(4 + i % 61, static_cast<char>('a' + i % 26)),
                       std::vector<unsigned char>(static_cast<std::size_t>(i % 7 == 0 ? 200 : 8), 0x5a)};
            bytes += 5 + 9 + 9 + 3 + 2 + 5 + r.name.size() + 5 + r.blob.size() + 5 + 4 + 5;
            out.push_back(std::move(r));
        }
        return out;
    }();
    return rows;
}

void encodeMixedInto(CAlert& a)
{
    CAlert inner;
    inner << 1;
    for (const MixedRow& r : mixedRows())
        a << r.id << r.volume << r.price << r.flag << r.side << r.name << r.blob << inner;
}

CAlert encodeMixed()
{
    CAlert a;
    encodeMixedInto(a);
    return a;
}

// Encoding into an alert that keeps its storage from the pass before: the
// cost of the fields alone, against memcpy into a warm buffer.
void BM_AlertEncodeMixedWarm(benchmark::State& state)
{
    CAlert a = encodeMixed();
    for (auto _ : state)
    {
        a.resize(4);
        a.set_fields_count(0);
        encodeMixedInto(a);
        benchmark::DoNotOptimize(a.get_data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * a.get_size()));
}
BENCHMARK(BM_AlertEncodeMixedWarm)->Unit(benchmark::kMillisecond);

// Encoding: the whole image built field by field from values at hand, in a
// new alert each time (its storage comes fresh from the system).
void BM_AlertEncodeMixed(benchmark::State& state)
{
    std::size_t size = 0;
    for (auto _ : state)
    {
        CAlert a = encodeMixed();
        size = a.get_size();
        benchmark::DoNotOptimize(a.get_data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_AlertEncodeMixed)->Unit(benchmark::kMillisecond);

// Decoding: every field read back from the image where it lies.
void BM_AlertDecodeMixed(benchmark::State& state)
{
    CAlert a = encodeMixed();
    const unsigned fields = a.get_fields_count();
    MixedRow r{};
    CAlert inner;
    for (auto _ : state)
    {
        // Reading counts the image's fields off; each pass starts afresh.
        a.set_fields_count(fields);
        a.set_begin();
        while (!a.empty())
            a >> r.id >> r.volume >> r.price >> r.flag >> r.side >> r.name >> r.blob >> inner;
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * a.get_size()));
}
BENCHMARK(BM_AlertDecodeMixed)->Unit(benchmark::kMillisecond);

// The anchor: memcpy of the same bytes into a buffer of the same size.
void BM_MemcpyMixed(benchmark::State& state)
{
    const CAlert a = encodeMixed();
    std::vector<char> target(a.get_size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), a.get_data(), a.get_size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * a.get_size()));
}
BENCHMARK(BM_MemcpyMixed)->Unit(benchmark::kMillisecond);

// The anchor of a fresh alert: memcpy of the same bytes into a new block.
void BM_MemcpyMixedFresh(benchmark::State& state)
{
    const CAlert a = encodeMixed();
    for (auto _ : state)
    {
        std::unique_ptr<char[]> target(new char[a.get_size()]);
        std::memcpy(target.get(), a.get_data(), a.get_size());
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * a.get_size()));
}
BENCHMARK(BM_MemcpyMixedFresh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
