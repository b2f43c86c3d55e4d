// The dealer-library settings reader over a generated library: 10,000
// client sections with client, margin and restriction templates and limit
// kinds 0 to 3, about 10 MB of text (and five times that). Beside it the
// anchor: the same text split into lines and key/value pairs with
// string_view, no dictionary. Targets: the reader at least one third of the
// anchor's throughput, the memory it holds at most 3 times the text, and
// the 50 MB library within 5.5 times the 10 MB time. The reader is measured
// over a text it must copy and over a text handed to it (the hub's way);
// beside them its parts alone: the grammar, the dictionary from pairs split
// beforehand, and the sorting of section names into groups. Sections share
// the text and, until edited, the one vector of all parameters read. The
// targets' ratios are also given by pairs timed back to back, which a
// machine shared with busy neighbours disturbs far less than ratios of
// runs made apart.
#include "TIniParser.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
std::string Library(int copies)
{
    std::string text;
    char line[256];
    text += "[General]\nUseCorrelation=0\nSecPricePrior=1\nAddSubClientDelimiter=/\n";
    for (int copy = 0; copy < copies; ++copy)
    {
        for (int t = 0; t < 50; ++t)
        {
            std::snprintf(line, sizeof line,
                          "[clT%d_%d_Client_Template]\nClients=C%05d,C%05d,C%05d\nIncludeClientsWithLeverage=%d.5\n"
                          "TemplateDescription=Template number %d\n",
                          copy, t, t, t + 1, t + 2, t, t);
            text += line;
            for (int kind = 0; kind < 4; ++kind)
            {
                std::snprintf(line, sizeof line,
                              "[clM%d_%d_Margin_Template%s%.0d]\nUseDiscountsType=%d\nBaseDiscCoeff=0.%d5\n"
                              "SecurityDiscounts_DISC=SBER:0.5,0.6,GAZP:0.4,0.7\n",
                              copy, t, kind == 0 ? "" : "_LimitKind_", kind, kind, t);
                text += line;
            }
            std::snprintf(line, sizeof line,
                          "[clR%d_%d_Restriction_Template]\nMaxOrderQuantity_TQBR=1000000\n"
                          "SecurityAllowed_TQBR=SBER,GAZP,LKOH,ROSN,VTBR\n",
                          copy, t);
            text += line;
        }
        for (int c = 0; c < 10000; ++c)
        {
            std::snprintf(line, sizeof line, "[clC%d%05d]\n", copy, c);
            text += line;
            for (int k = 0; k < 12; ++k)
            {
                std::snprintf(line, sizeof line,
                              "Setting%02d_TQBR=SBER%05d,GAZP%05d,LKOH%05d,ROSN%05d,VTBR%05d,MGNT%05d,TATN%d\n", k, c,
                              c + 1, c + 2, c + 3, c + 4, c + 5, k);
                text += line;
            }
            if (c % 4 == 0)
            {
                std::snprintf(line, sizeof line, "[clC%d%05d_Margin_LimitKind_%d]\nNegativeMoneyToShort=1\n", copy, c,
                              c % 3 + 1);
                text += line;
            }
        }
    }
    return text;
}

const std::string& Text(int copies)
{
    static const std::string one = Library(1);
    static const std::string five = Library(5);
    return copies == 1 ? one : five;
}

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    {
        s.remove_suffix(1);
    }
    return s;
}

// The anchor's pass over a text: its lines split into trimmed key/value
// pairs with string_view, counted. Its code starts on a cache line of its
// own: where the linker happened to put it, its loop could straddle lines
// and run a fifth slower from one build to the next, with no change of its
// own.
__attribute__((aligned(64))) size_t AnchorPass(std::string_view text)
{
    size_t pairs = 0;
    size_t bytes = 0;
    std::string_view rest = text;
    while (!rest.empty())
    {
        const size_t end = rest.find('\n');
        std::string_view line = TrimView(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const size_t eq = line.find('=');
        if (!line.empty() && line[0] != '[' && eq != std::string_view::npos)
        {
            bytes += TrimView(line.substr(0, eq)).size() + TrimView(line.substr(eq + 1)).size();
            ++pairs;
        }
    }
    benchmark::DoNotOptimize(bytes);
    return pairs;
}

void BM_Anchor_SplitLines(benchmark::State& state)
{
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(AnchorPass(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Anchor_SplitLines)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// What building the dictionary alone costs, for judging the reader against
// the anchor: the same pairs, split beforehand into the reader's own text
// type, put into the reader's own dictionary in text order, each section
// taking its run of the entries as the grammar hands it. No grammar, no
// groups, no copy of the text.
void BM_Floor_DictionaryOnly(benchmark::State& state)
{
    const std::string& text = Text(static_cast<int>(state.range(0)));
    auto store = std::make_shared<DL::TIniParsedText>();
    store->size = text.size();
    store->handed = text;
    struct Run
    {
        std::string_view section;
        size_t first;
        size_t last;
        bool sorted;
    };
    const DL::StringMapComparerFunc less;
    std::vector<Run> runs;
    char* const bytes = store->handed.data();
    std::string_view rest(bytes, text.size());
    std::string_view lastKey;
    while (!rest.empty())
    {
        const size_t end = rest.find('\n');
        const std::string_view line = TrimView(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line[0] == '[')
        {
            runs.push_back({line.substr(1, line.size() - 2), store->entries.size(), store->entries.size(), true});
            continue;
        }
        const size_t eq = line.find('=');
        if (!line.empty() && eq != std::string_view::npos && !runs.empty())
        {
            const std::string_view key = TrimView(line.substr(0, eq));
            const std::string_view value = TrimView(line.substr(eq + 1));
            bytes[key.data() + key.size() - bytes] = '\0';
            bytes[value.data() + value.size() - bytes] = '\0';
            if (runs.back().last > runs.back().first && !less(lastKey, key))
            {
                runs.back().sorted = false;
            }
            lastKey = key;
            store->Add(static_cast<size_t>(key.data() - bytes), key.size(), static_cast<size_t>(value.data() - bytes),
                       value.size());
            runs.back().last = store->entries.size();
        }
    }
    const std::shared_ptr<const DL::TIniParsedText> shared = std::move(store);
    for (auto _ : state)
    {
        auto sections = std::make_unique<DL::TIniSections>();
        auto last = sections->end();
        for (const Run& run : runs)
        {
            last = sections->emplace_hint(last == sections->end() ? last : std::next(last), std::string(run.section),
                                          DL::TSettingsSection());
            last->second.AdoptParsed(shared, shared->entries.data() + run.first, shared->entries.data() + run.last,
                                     run.sorted);
        }
        benchmark::DoNotOptimize(sections->size());
        state.PauseTiming();
        sections.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Floor_DictionaryOnly)->Arg(1)->Unit(benchmark::kMillisecond);

// The grammar alone: the text read into the dictionary, without the
// groups and indexes the reader builds over it.
void BM_Grammar_Only(benchmark::State& state)
{
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        auto sections = std::make_unique<DL::TIniSections>();
        DL::TClientCvalSection cval;
        DL::ParseSettings(text, ';', sections.get(), cval);
        benchmark::DoNotOptimize(sections->size());
        state.PauseTiming();
        sections.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Grammar_Only)->Arg(1)->Unit(benchmark::kMillisecond);

// Sorting the library's section names into groups by their shape, alone:
// every section of a load passes through it.
void BM_Classify_SectionNames(benchmark::State& state)
{
    TIniParser reader;
    reader.InitFromText(Text(1), ';');
    std::vector<std::string> names;
    for (const auto& [name, section] : reader.GetSections())
    {
        names.push_back(name);
    }
    std::string globalName, clientCode, templateName;
    for (auto _ : state)
    {
        size_t types = 0;
        for (const std::string& name : names)
        {
            globalName.clear();
            clientCode.clear();
            templateName.clear();
            int32_t number = -1;
            TIniParser::ESectSubType subType = TIniParser::esstNone;
            types += static_cast<size_t>(
                TIniParser::ClassifySectionName(name, globalName, clientCode, templateName, number, subType));
        }
        benchmark::DoNotOptimize(types);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_Classify_SectionNames)->Unit(benchmark::kMillisecond);

void BM_Reader_Parse(benchmark::State& state)
{
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        auto reader = std::make_unique<TIniParser>();
        reader->InitFromText(text, ';');
        benchmark::DoNotOptimize(reader->GetSections().size());
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    // What the reader holds once the text is read, as a multiple of it.
    // Large blocks are mapped apart from the heap: both are counted.
    const auto held = []
    {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // A large copy buffer kept from the reads above would count as memory
    // taken anew: it goes back first.
    DL::DropKeptTextCopy();
    const size_t before = held();
    TIniParser reader;
    reader.InitFromText(text, ';');
    state.counters["memory_x_text"] = static_cast<double>(held() - before) / static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_Reader_Parse)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The reader over a text handed over, as the hub hands it the library it
// read or was sent: the reader keeps the string, so no copy is made. The
// string is made before the clock runs, as the hub's exists before.
void BM_Reader_ParseHanded(benchmark::State& state)
{
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::string handed = text;
        auto reader = std::make_unique<TIniParser>();
        state.ResumeTiming();
        reader->InitFromText(std::move(handed), ';');
        benchmark::DoNotOptimize(reader->GetSections().size());
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Reader_ParseHanded)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The targets' ratios, each from pairs timed back to back in one
// iteration, so that a neighbour slowing the machine for a while slows
// both sides of a pair alike: the reader's time over the anchor's on the
// 10 MB library (range 0: a text the reader copies, 1: a text handed
// over), and the 50 MB library's copied read over the 10 MB one's.
// The times of pairs run back to back, summed: the first of a pair from
// Start to Switch, the second from Switch to Stop.
class TPairTimes
{
public:
    void Start() { m_at = std::chrono::steady_clock::now(); }
    void Switch()
    {
        const auto now = std::chrono::steady_clock::now();
        m_first += now - m_at;
        m_at = now;
    }
    void Stop() { m_second += std::chrono::steady_clock::now() - m_at; }
    double SecondOverFirst() const
    {
        return std::chrono::duration<double>(m_second) / std::chrono::duration<double>(m_first);
    }

private:
    std::chrono::steady_clock::time_point m_at;
    std::chrono::steady_clock::duration m_first{};
    std::chrono::steady_clock::duration m_second{};
};

void BM_Ratio_ReaderToAnchor(benchmark::State& state)
{
    const bool handed = state.range(0) == 1;
    const std::string& text = Text(1);
    TPairTimes times;
    for (auto _ : state)
    {
        std::string copy = handed ? text : std::string();
        auto parsed = std::make_unique<TIniParser>();
        times.Start();
        benchmark::DoNotOptimize(AnchorPass(text));
        times.Switch();
        if (handed)
        {
            parsed->InitFromText(std::move(copy), ';');
        }
        else
        {
            parsed->InitFromText(text, ';');
        }
        benchmark::DoNotOptimize(parsed->GetSections().size());
        times.Stop();
    }
    state.counters["ratio"] = times.SecondOverFirst();
}
BENCHMARK(BM_Ratio_ReaderToAnchor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Ratio_50To10(benchmark::State& state)
{
    TPairTimes times;
    for (auto _ : state)
    {
        auto small = std::make_unique<TIniParser>();
        auto large = std::make_unique<TIniParser>();
        times.Start();
        small->InitFromText(Text(1), ';');
        times.Switch();
        large->InitFromText(Text(5), ';');
        times.Stop();
        benchmark::DoNotOptimize(small->GetSections().size() + large->GetSections().size());
    }
    state.counters["ratio"] = times.SecondOverFirst();
}
BENCHMARK(BM_Ratio_50To10)->Unit(benchmark::kMillisecond);
// The reader over a file: a 40 MB library written once to a temporary file,
// read by the reader from its path, against reading the same file into one
// buffer of its size and one memchr pass counting its lines (target: within
// 3 times, also given by pairs timed back to back), and against the road
// through a stream iterator into a string.
const std::string& LibraryFile()
{
    // The name lives as long as the program, so the removal at its exit
    // still finds it.
    static char name[] = "/tmp/bench_dlreader_XXXXXX";
    static const std::string path = []
    {
        const int fd = ::mkstemp(name);
        const std::string& text = Text(4);
        std::size_t written = 0;
        while (fd >= 0 && written < text.size())
        {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        if (fd >= 0)
            ::close(fd);
        std::atexit([] { std::remove(name); });
        return std::string(name);
    }();
    return path;
}

void BM_Reader_File(benchmark::State& state)
{
    const std::string& path = LibraryFile();
    for (auto _ : state)
    {
        auto reader = std::make_unique<TIniParser>();
        reader->Init(path.c_str(), TIniParser::SOURCE_FILE, ';', 0);
        benchmark::DoNotOptimize(reader->GetSections().size());
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text(4).size()));
}
BENCHMARK(BM_Reader_File)->Unit(benchmark::kMillisecond);

// The anchor's pass over a file: read into one buffer of its size, its
// lines counted with memchr.
std::size_t ReadMemchrPass(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat status = {};
    ::fstat(fd, &status);
    std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(status.st_size)]);
    const ssize_t got = ::read(fd, bytes.get(), static_cast<std::size_t>(status.st_size));
    ::close(fd);
    std::size_t lines = 0;
    const char* at = bytes.get();
    const char* end = at + (got > 0 ? got : 0);
    while (const char* nl = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))))
    {
        ++lines;
        at = nl + 1;
    }
    return lines;
}

void BM_Anchor_ReadMemchr(benchmark::State& state)
{
    const std::string& path = LibraryFile();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ReadMemchrPass(path));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text(4).size()));
}
BENCHMARK(BM_Anchor_ReadMemchr)->Unit(benchmark::kMillisecond);

// The file target's ratio from pairs timed back to back: the reader's read
// of the file over the anchor's.
void BM_Ratio_FileToAnchor(benchmark::State& state)
{
    const std::string& path = LibraryFile();
    TPairTimes times;
    for (auto _ : state)
    {
        auto reader = std::make_unique<TIniParser>();
        times.Start();
        benchmark::DoNotOptimize(ReadMemchrPass(path));
        times.Switch();
        reader->Init(path.c_str(), TIniParser::SOURCE_FILE, ';', 0);
        benchmark::DoNotOptimize(reader->GetSections().size());
        times.Stop();
    }
    state.counters["ratio"] = times.SecondOverFirst();
}
BENCHMARK(BM_Ratio_FileToAnchor)->Unit(benchmark::kMillisecond);

void BM_StreamIteratorRead(benchmark::State& state)
{
    const std::string& path = LibraryFile();
    for (auto _ : state)
    {
        std::ifstream file(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text(4).size()));
}
BENCHMARK(BM_StreamIteratorRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
