// The dealer-library settings reader over a generated library: 10,000
// client sections with client, margin and restriction templates and limit
// kinds 0 to 3, about 10 MB of text (and five times that). Beside it the
// anchor: the same text split into lines and key/value pairs with
// string_view, no dictionary. Targets: the reader at least one third of the
// anchor's throughput, the memory it holds at most 3 times the text, and
// the 50 MB library within 5.5 times the 10 MB time. A third benchmark
// measures building the dictionary alone from the same pairs. The reader
// keeps one copy of the text, shared by its sections, whose parameters are
// views into it in one sorted vector per section.
#include "TIniParser.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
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

void BM_Anchor_SplitLines(benchmark::State& state)
{
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state)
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
        benchmark::DoNotOptimize(pairs);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Anchor_SplitLines)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// What building the dictionary alone costs, for judging the reader against
// the anchor: the same pairs, split beforehand, put into the reader's own
// dictionary type in text order, each section's views moved in at once as
// the grammar does. No grammar, no groups, no copy of the text.
void BM_Floor_DictionaryOnly(benchmark::State& state)
{
    const std::string& text = Text(static_cast<int>(state.range(0)));
    const auto buffer = std::make_shared<const std::string>(text);
    struct Pair
    {
        std::string_view section;
        DL::TIniText key;
        DL::TIniText value;
    };
    std::vector<Pair> pairs;
    std::string_view rest = *buffer;
    std::string_view section;
    while (!rest.empty())
    {
        const size_t end = rest.find('\n');
        const std::string_view line = TrimView(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line[0] == '[')
        {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t eq = line.find('=');
        if (!line.empty() && eq != std::string_view::npos)
        {
            pairs.push_back(
                {section, DL::TIniText(TrimView(line.substr(0, eq))), DL::TIniText(TrimView(line.substr(eq + 1)))});
        }
    }
    std::vector<DL::TSettingsSection::value_type> entries;
    for (auto _ : state)
    {
        auto sections = std::make_unique<DL::TIniSections>();
        DL::TSettingsSection* current = nullptr;
        std::string_view currentName;
        for (const Pair& pair : pairs)
        {
            if (current == nullptr || pair.section.data() != currentName.data())
            {
                if (current != nullptr)
                {
                    current->AdoptParsed(buffer, entries.data(), entries.data() + entries.size(), true);
                }
                entries.clear();
                currentName = pair.section;
                current =
                    &sections->emplace_hint(sections->end(), std::string(pair.section), DL::TSettingsSection())->second;
            }
            entries.emplace_back(pair.key, pair.value);
        }
        if (current != nullptr)
        {
            current->AdoptParsed(buffer, entries.data(), entries.data() + entries.size(), true);
        }
        entries.clear();
        benchmark::DoNotOptimize(sections->size());
        state.PauseTiming();
        sections.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Floor_DictionaryOnly)->Arg(1)->Unit(benchmark::kMillisecond);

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
    const size_t before = mallinfo2().uordblks;
    TIniParser reader;
    reader.InitFromText(text, ';');
    state.counters["memory_x_text"] =
        static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_Reader_Parse)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
