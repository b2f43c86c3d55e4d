#include "SettingsNormalizer.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <locale>
#include <mutex>
#include <span>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "Memory.h"
#include "StringUtils.h"

// Whole-name matching of one table pattern. Most patterns are plain
// alternations of words and are compared directly; the rest go through a
// regular-expression matcher that keeps its backtracking state on the heap,
// so a name of any length is graded without deep recursion.
class SettingPatternMatcher
{
public:
    explicit SettingPatternMatcher(const std::string& pattern)
    {
        if (isWordAlternation(pattern))
        {
            size_t start = 0;
            while (true)
            {
                const size_t bar = pattern.find('|', start);
                words.push_back(pattern.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos)
                {
                    break;
                }
                start = bar + 1;
            }
            return;
        }
        // The classic locale folds A-Z only, whatever the process locale.
        regex.imbue(std::locale::classic());
        regex.assign(pattern, boost::regex::ECMAScript | boost::regex::icase);
        useRegex = true;
        requiredStart = literalStart(pattern);
    }

    bool FullMatch(std::string_view name) const
    {
        if (useRegex)
        {
            // Most names fail on the pattern's first letters: the regular
            // expression runs only for a name that begins with them.
            if (name.size() < requiredStart.size() ||
                !equalsFoldingAsciiLetters(name.substr(0, requiredStart.size()), requiredStart))
            {
                return false;
            }
            // ECMAScript's '.' stops at line ends.
            return boost::regex_match(name.begin(), name.end(), regex, boost::match_not_dot_newline);
        }
        for (const std::string& word : words)
        {
            if (equalsFoldingAsciiLetters(name, word))
            {
                return true;
            }
        }
        return false;
    }

    static bool equalsFoldingAsciiLetters(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
        {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i)
        {
            if (foldAscii(a[i]) != foldAscii(b[i]))
            {
                return false;
            }
        }
        return true;
    }

private:
    static char foldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

    static bool isWordAlternation(const std::string& pattern)
    {
        if (pattern.empty() || pattern.front() == '|' || pattern.back() == '|' ||
            pattern.find("||") != std::string::npos)
        {
            return false;
        }
        for (char c : pattern)
        {
            if (!isWordChar(c) && c != '|')
            {
                return false;
            }
        }
        return true;
    }

    // The word characters every whole match begins with: those the pattern
    // opens with up to its first other character, less one that a
    // quantifier makes optional. None for a pattern with an alternative.
    static std::string literalStart(const std::string& pattern)
    {
        if (pattern.find('|') != std::string::npos)
        {
            return std::string();
        }
        size_t end = 0;
        while (end < pattern.size() && isWordChar(pattern[end]))
        {
            ++end;
        }
        if (end > 0 && end < pattern.size() &&
            (pattern[end] == '?' || pattern[end] == '*' || pattern[end] == '+' || pattern[end] == '{'))
        {
            --end;
        }
        return pattern.substr(0, end);
    }

    static bool isWordChar(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    }

    std::vector<std::string> words;
    boost::regex regex;
    bool useRegex = false;
    std::string requiredStart;
};

namespace
{
constexpr uint64_t UNMATCHED_PRIORITY = 100000;
// User and limit-kind numbers: none, or too large to read.
constexpr int64_t NO_NUMBER = -1;
constexpr int64_t UNREADABLE_NUMBER = -2;

// One matcher per distinct pattern for the whole process.
std::shared_ptr<const SettingPatternMatcher> compiledPattern(const std::string& pattern)
{
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const SettingPatternMatcher>> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = cache[pattern];
    if (!slot)
    {
        slot = std::make_shared<const SettingPatternMatcher>(pattern);
    }
    return slot;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits of text from pos on as far as they go; false without a
// digit or when the number exceeds limit.
bool readDigits(std::string_view text, size_t pos, uint64_t limit, uint64_t& number)
{
    if (pos >= text.size() || !isDigit(text[pos]))
    {
        return false;
    }
    uint64_t value = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
    {
        const uint64_t digit = static_cast<uint64_t>(text[pos] - '0');
        if (value > (limit - digit) / 10)
        {
            return false;
        }
        value = value * 10 + digit;
    }
    number = value;
    return true;
}

int64_t readInt32Number(std::string_view text, size_t pos)
{
    uint64_t number = 0;
    return readDigits(text, pos, INT32_MAX, number) ? static_cast<int64_t>(number) : UNREADABLE_NUMBER;
}

bool allDigitsFrom(std::string_view text, size_t pos)
{
    if (pos >= text.size())
    {
        return false;
    }
    for (; pos < text.size(); ++pos)
    {
        if (!isDigit(text[pos]))
        {
            return false;
        }
    }
    return true;
}

bool istartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           SettingPatternMatcher::equalsFoldingAsciiLetters(text.substr(0, prefix.size()), prefix);
}

bool isUserName(std::string_view name)
{
    return name.size() >= 2 && (name[0] == 'u' || name[0] == 'U') && allDigitsFrom(name, 1);
}

bool isPreTradeName(std::string_view name)
{
    static const std::string_view prefix = "PreTrade_";
    return istartsWith(name, prefix) && allDigitsFrom(name, prefix.size());
}

int64_t userNumberOf(std::string_view name)
{
    if (isUserName(name))
    {
        return readInt32Number(name, 1);
    }
    if (isPreTradeName(name))
    {
        return readInt32Number(name, name.find('_') + 1);
    }
    return NO_NUMBER;
}

bool icontains(std::string_view text, std::string_view part)
{
    for (size_t at = 0; at + part.size() <= text.size(); ++at)
    {
        if (SettingPatternMatcher::equalsFoldingAsciiLetters(text.substr(at, part.size()), part))
        {
            return true;
        }
    }
    return false;
}

bool iends_with(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           SettingPatternMatcher::equalsFoldingAsciiLetters(text.substr(text.size() - suffix.size()), suffix);
}

int64_t limitKindOf(std::string_view name)
{
    if (name.substr(0, 2) == "cl" && (iends_with(name, "_Margin") || iends_with(name, "_Margin_Template")))
    {
        return 0;
    }
    // Both forms begin with "cl", hold "_LimitKind_" and end with a digit:
    // the other names are not matched against them.
    static constexpr std::string_view limitKindPart = "_LimitKind_";
    if (!istartsWith(name, "cl") || name.empty() || !isDigit(name.back()) || !icontains(name, limitKindPart))
    {
        return NO_NUMBER;
    }
    static const std::shared_ptr<const SettingPatternMatcher> limitKindName =
        compiledPattern("cl.{1,12}_Margin_LimitKind_\\d+|cl.+_Margin_Template_LimitKind_\\d+");
    if (limitKindName->FullMatch(name))
    {
        return readInt32Number(name, name.rfind('_') + 1);
    }
    return NO_NUMBER;
}

// What the comparison needs of one name, worked out once before sorting.
struct Grade
{
    uint64_t priority = UNMATCHED_PRIORITY;
    uint64_t number = 0;
    bool hasNumber = false;
    int64_t userNumber = NO_NUMBER;
    int64_t limitKind = NO_NUMBER;
    bool isPreTrade = false;
};

Grade describe(std::string_view name, uint64_t priority, uint64_t number, bool hasNumber)
{
    Grade grade;
    grade.priority = priority;
    grade.number = number;
    grade.hasNumber = hasNumber;
    grade.userNumber = userNumberOf(name);
    grade.limitKind = limitKindOf(name);
    grade.isPreTrade = isPreTradeName(name);
    return grade;
}

Grade gradeKey(std::string_view key, const std::vector<SettingPriority>& table)
{
    for (const SettingPriority& entry : table)
    {
        if (!entry.Matches(key))
        {
            continue;
        }
        if (!entry.isNumeric)
        {
            return describe(key, entry.priority, 0, false);
        }
        uint64_t number = 0;
        if (readDigits(key, entry.isPattern ? 0 : entry.keyPrefix.size(), UINT64_MAX, number))
        {
            return describe(key, entry.priority, number, true);
        }
    }
    return describe(key, UNMATCHED_PRIORITY, 0, false);
}

void requireReadable(int64_t number)
{
    if (number == UNREADABLE_NUMBER)
    {
        throw std::out_of_range("a user or limit-kind number of a settings name does not fit 32 bits");
    }
}

// Bytes compare as signed chars, so bytes 128-255 come before ASCII.
bool signedByteLess(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const auto x = static_cast<signed char>(a[i]);
        const auto y = static_cast<signed char>(b[i]);
        if (x != y)
        {
            return x < y;
        }
    }
    return a.size() < b.size();
}

// True when name a goes before name b.
bool goesBefore(std::string_view a, const Grade& ga, std::string_view b, const Grade& gb)
{
    if (ga.priority != gb.priority)
    {
        return ga.priority < gb.priority;
    }
    requireReadable(ga.userNumber);
    requireReadable(gb.userNumber);
    if (ga.userNumber != NO_NUMBER && gb.userNumber != NO_NUMBER)
    {
        if (ga.userNumber != gb.userNumber)
        {
            return ga.userNumber < gb.userNumber;
        }
        return gb.isPreTrade;
    }
    requireReadable(ga.limitKind);
    requireReadable(gb.limitKind);
    if (ga.limitKind != NO_NUMBER && gb.limitKind != NO_NUMBER)
    {
        if (ga.limitKind != gb.limitKind)
        {
            return ga.limitKind < gb.limitKind;
        }
        return signedByteLess(a, b);
    }
    if (ga.hasNumber && gb.hasNumber)
    {
        return ga.number < gb.number;
    }
    return signedByteLess(a, b);
}

template <typename T>
struct Graded
{
    T item;
    Grade grade;
};

// Runs work, then putBack, which also runs when work throws.
template <typename Work, typename PutBack>
void withPutBack(Work work, PutBack putBack)
{
    try
    {
        work();
    }
    catch (...)
    {
        putBack();
        throw;
    }
    putBack();
}

// The list's own stable bottom-up merge sort over items graded once each.
// The sort keeps every element in the list when a comparison throws, and
// so does this: the items go back in whatever order they then stand.
template <typename T, typename NameOf, typename GradeOf>
void sortGraded(std::list<T>& items, NameOf nameOf, GradeOf gradeOf)
{
    std::list<Graded<T>> graded;
    for (T& item : items)
    {
        Grade grade = gradeOf(item);
        graded.push_back(Graded<T>{std::move(item), grade});
    }
    withPutBack(
        [&]()
        {
            graded.sort([&](const Graded<T>& later, const Graded<T>& earlier)
                        { return goesBefore(nameOf(later.item), later.grade, nameOf(earlier.item), earlier.grade); });
        },
        [&]()
        {
            auto target = items.begin();
            for (Graded<T>& g : graded)
            {
                *target++ = std::move(g.item);
            }
        });
}

// The grading of a whole text's sections: each name graded by the first
// rule of the table it matches (a name met again keeps its first grading),
// and the names whose rule keeps the keys as they stand.
template <typename Sections, typename Grades, typename Unsorted>
void gradeSections(const Sections& sections, const std::vector<SettingPriority>& priorities, Grades& sectionPriorities,
                   Unsorted& unsortedSections)
{
    for (const auto& section : sections)
    {
        if (sectionPriorities.count(section.name) != 0)
        {
            continue;
        }
        for (size_t i = 0; i < priorities.size(); ++i)
        {
            if (priorities[i].Matches(section.name))
            {
                sectionPriorities.emplace(section.name, RuleCompare{priorities[i].priority, i});
                if (!priorities[i].sortKeys)
                {
                    unsortedSections.insert(section.name);
                }
                break;
            }
        }
    }
}

// The grade of a section by its name's rule; a name no rule matches goes last.
template <typename Grades>
auto sectionGrade(const Grades& sectionPriorities)
{
    return [&sectionPriorities](const auto& s)
    {
        const auto found = sectionPriorities.find(s.name);
        return found == sectionPriorities.end() ? describe(s.name, UNMATCHED_PRIORITY, 0, false)
                                                : describe(s.name, found->second.priority, 0, false);
    };
}

// The key table of a section's rule; a section no rule matches has none.
template <typename Grades, typename Name>
const std::vector<SettingPriority>& keyTableOf(const Grades& sectionPriorities,
                                               const std::vector<SettingPriority>& priorities, const Name& name)
{
    static const std::vector<SettingPriority> noKeyTable;
    const auto found = sectionPriorities.find(name);
    return found == sectionPriorities.end() ? noKeyTable : priorities[found->second.index].keyPriorities;
}

// One pass over a settings text as both readers take it: a comment runs
// from commentChar to the line end, blank lines and lines without a key
// before "=" are passed over, a header line ends the keys gathered so far
// and names the section that the next key opens, and a section named again
// is read but dropped. The reader gets Open(name) for a section's first
// key, Key(name, value) for every key and HandOver(keep) where the keys
// gathered since the last hand-over end: keep is false for keys of a
// dropped section or of no section. Open answers false, opening nothing,
// for a name it opened before (bytes compared exactly).
template <typename Reader>
void walkSettingsText(std::string_view text, char commentChar, Reader& reader)
{
    std::string_view pending;
    bool repeat = false;
    // Keys before the first header read here belong to no section.
    bool inSection = false;
    size_t from = 0;
    while (from < text.size())
    {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        const size_t comment = line.find(commentChar);
        if (comment != std::string_view::npos)
        {
            line = line.substr(0, comment);
        }
        line = DL::Trim(line);
        if (line.empty())
        {
            continue;
        }
        if (line.front() == '[')
        {
            reader.HandOver(!repeat && inSection);
            const size_t close = line.find(']', 1);
            if (close == std::string_view::npos || close == 1)
            {
                continue;
            }
            pending = line.substr(1, close - 1);
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
        {
            continue;
        }
        if (!pending.empty())
        {
            repeat = !reader.Open(pending);
            inSection = true;
            pending = std::string_view();
        }
        reader.Key(DL::Trim(line.substr(0, equals)), DL::Trim(line.substr(equals + 1)));
    }
    reader.HandOver(!repeat && inSection);
}

// One section as both writers render it: the header, each key as
// name=value, and an empty line.
template <typename Keys, typename TextOf>
void appendSection(std::string& text, std::string_view name, const Keys& keys, std::string_view lineEnd, TextOf textOf)
{
    text += '[';
    text += name;
    text += ']';
    text += lineEnd;
    for (const auto& key : keys)
    {
        const auto [keyName, value] = textOf(key);
        text += keyName;
        text += '=';
        text += value;
        text += lineEnd;
    }
    text += lineEnd;
}

struct Tables
{
    std::vector<SettingPriority> sectionTypes;
};

const Tables& fixedTables()
{
    static const Tables tables = []
    {
        Tables built;
        std::map<std::string, std::vector<SettingPriority>> keyTables;
        std::vector<std::string> portfolioPrefixes;
#define NORMALIZER_PORTFOLIO_PREFIX(text) portfolioPrefixes.push_back(text);
#include "NormalizerTypes.def"

        auto addKey = [&](const char* table, bool isPattern, uint64_t priority, const char* text, bool numeric)
        {
            SettingPriority entry =
                isPattern ? SettingPriority(priority, text) : SettingPriority::Prefix(priority, text);
            entry.isNumeric = numeric;
            keyTables[table].push_back(std::move(entry));
        };
        const bool PATTERN = true;
        const bool PREFIX = false;
#define NORMALIZER_KEY(table, kind, priority, text, numeric) addKey(#table, kind, priority, text, numeric);
#define NORMALIZER_PORTFOLIO_KEYS(table, priority)                                                                     \
    for (const std::string& prefix : portfolioPrefixes)                                                                \
    {                                                                                                                  \
        addKey(#table, PREFIX, priority, prefix.c_str(), false);                                                       \
    }
#include "NormalizerTypes.def"
        (void)PATTERN;

        uint64_t nextPriority = 0;
        auto addSection = [&](uint64_t priority, const char* pattern, const char* table, bool sortKeys)
        {
            SettingPriority type(priority, pattern);
            type.sortKeys = sortKeys;
            const auto keys = keyTables.find(table);
            if (keys != keyTables.end())
            {
                type.keyPriorities = keys->second;
            }
            built.sectionTypes.push_back(std::move(type));
            nextPriority = priority + 1;
        };
#define NORMALIZER_SECTION(priority, pattern, table, sortKeys) addSection(priority, pattern, #table, sortKeys);
#define NORMALIZER_SECTION_BLOCK(table, pattern) addSection(nextPriority, pattern, #table, true);
#include "NormalizerTypes.def"
        return built;
    }();
    return tables;
}
} // namespace

SettingPriority::SettingPriority(uint64_t priority, const std::string& pattern)
    : priority(priority), pattern(pattern), isPattern(true), matcher(compiledPattern(pattern))
{
}

SettingPriority SettingPriority::Prefix(uint64_t priority, const std::string& prefix)
{
    SettingPriority entry(priority, std::string());
    entry.pattern.clear();
    entry.isPattern = false;
    entry.keyPrefix = prefix;
    entry.matcher.reset();
    return entry;
}

bool SettingPriority::Matches(std::string_view name) const
{
    if (!isPattern)
    {
        return name.substr(0, keyPrefix.size()) == keyPrefix;
    }
    return matcher && matcher->FullMatch(name);
}

namespace
{
// The sections of a settings text as the normaliser object holds them.
void parseSettingsText(std::string_view text, char commentChar, std::list<SettingsNormalizer::Section>& sections)
{
    struct ListReader
    {
        std::list<SettingsNormalizer::Section>& sections;
        std::list<SettingsNormalizer::Key> collected;
        std::set<std::string_view> taken;

        bool Open(std::string_view name)
        {
            if (!taken.insert(name).second)
            {
                return false;
            }
            sections.push_back(SettingsNormalizer::Section{std::string(name), {}});
            return true;
        }
        void Key(std::string_view name, std::string_view value)
        {
            collected.push_back(SettingsNormalizer::Key{std::string(name), std::string(value)});
        }
        void HandOver(bool keep)
        {
            if (keep)
            {
                sections.back().keys.splice(sections.back().keys.end(), collected);
            }
            collected.clear();
        }
    } reader{sections, {}, {}};
    walkSettingsText(text, commentChar, reader);
}
} // namespace

void ParseSettingsList(std::istream& in, char commentChar, std::list<SettingsNormalizer::Section>* sections)
{
    // A stream that can give no line gives no section.
    if (sections == nullptr || !in.good())
    {
        return;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    parseSettingsText(whole.str(), commentChar, *sections);
}

SettingsNormalizer::SettingsNormalizer()
{
    setPriorities();
}

void SettingsNormalizer::setPriorities()
{
    priorities = fixedTables().sectionTypes;
}

void SettingsNormalizer::ReadFrom(const std::string& text)
{
    sections.clear();
    parseSettingsText(text, ';', sections);
}

void SettingsNormalizer::Load(const std::string& path)
{
    sections.clear();
    std::ifstream in(path, std::ios::binary);
    if (in)
    {
        ParseSettingsList(in, ';', &sections);
    }
}

void SettingsNormalizer::Normalize()
{
    gradeSections(sections, priorities, sectionPriorities, unsortedSections);

    auto sectionName = [](const Section& s) -> std::string_view { return s.name; };
    if (sections.size() >= 2)
    {
        sortGraded(sections, sectionName, sectionGrade(sectionPriorities));
    }

    for (Section& section : sections)
    {
        if (section.keys.size() < 2 || unsortedSections.count(section.name) != 0)
        {
            continue;
        }
        const std::vector<SettingPriority>& table = keyTableOf(sectionPriorities, priorities, section.name);
        sortGraded(
            section.keys, [](const Key& k) -> std::string_view { return k.name; },
            [&](const Key& k) { return gradeKey(k.name, table); });
    }
}

namespace
{
std::string renderSections(const std::list<SettingsNormalizer::Section>& sections, const char* lineEnd)
{
    std::string text;
    for (const SettingsNormalizer::Section& section : sections)
    {
        appendSection(text, section.name, section.keys, lineEnd,
                      [](const SettingsNormalizer::Key& key)
                      { return std::pair<std::string_view, std::string_view>(key.name, key.value); });
    }
    return text;
}
} // namespace

void SettingsNormalizer::WriteTo(std::string& text) const
{
    text = renderSections(sections, "\r\n");
}

void SettingsNormalizer::Save(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
    {
        out << renderSections(sections, "\n");
    }
}

unsigned SettingsNormalizer::GetSectionCount() const
{
    return static_cast<unsigned>(sections.size());
}

void SettingsNormalizer::ClearSettings()
{
    sections.clear();
}

namespace
{
// The order std::list::sort gives a run of items, worked on their
// positions: the list's bottom-up merge sort merges runs aligned to powers
// of two, then the runs left over from the shortest up, and each merge
// takes an item of the later run only when it goes strictly before. The
// same merges make the same comparisons, so the order is the list sort's
// whatever the comparison, and a comparison that throws throws here too
// (the positions are then in no useful order).
template <typename Before>
void listSortOrder(std::vector<uint32_t>& items, std::vector<uint32_t>& scratch, Before before)
{
    const size_t n = items.size();
    if (n < 2)
    {
        return;
    }
    scratch.resize(n);
    // [first, middle) is the earlier run, [middle, last) the later.
    const auto merge = [&](size_t first, size_t middle, size_t last)
    {
        std::copy(items.begin() + static_cast<std::ptrdiff_t>(first), items.begin() + static_cast<std::ptrdiff_t>(last),
                  scratch.begin() + static_cast<std::ptrdiff_t>(first));
        size_t a = first;
        size_t b = middle;
        size_t out = first;
        while (a < middle && b < last)
        {
            items[out++] = before(scratch[b], scratch[a]) ? scratch[b++] : scratch[a++];
        }
        while (a < middle)
        {
            items[out++] = scratch[a++];
        }
        while (b < last)
        {
            items[out++] = scratch[b++];
        }
    };
    // The runs of whole powers of two, the longest first, each sorted by
    // merging its aligned halves.
    std::vector<size_t> runStarts;
    size_t start = 0;
    for (int bit = 63; bit >= 0; --bit)
    {
        const size_t length = size_t{1} << bit;
        if ((n & length) == 0)
        {
            continue;
        }
        for (size_t width = 1; width < length; width *= 2)
        {
            for (size_t at = start; at < start + length; at += 2 * width)
            {
                merge(at, at + width, at + 2 * width);
            }
        }
        runStarts.push_back(start);
        start += length;
    }
    // Each run, from the second shortest up, takes in all that follows it.
    for (size_t i = runStarts.size() - 1; i-- > 0;)
    {
        merge(runStarts[i], runStarts[i + 1], n);
    }
}

// Positions 0 .. count-1.
void countUp(std::vector<uint32_t>& items, size_t count)
{
    items.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        items[i] = static_cast<uint32_t>(i);
    }
}

// The ordering of a whole library text as one pass over it: the lines stay
// where they are in the text, and the reading holds only where each name
// and value stands, 12 bytes a line, and for each section its place, its
// rule and its grade, so a large library is held about twice while it is
// ordered and three times while the ordered text is written, not ten
// times as a node with two strings per line would cost. It reads, grades
// and sorts as the normaliser object does, in the order of the same list
// sort, so it gives the same text byte for byte.
class TextOrdering
{
public:
    explicit TextOrdering(std::string_view text) : m_text(text) {}

    // False when the text is too large for the offsets kept.
    bool Read(char commentChar)
    {
        if (m_text.size() > UINT32_MAX)
        {
            return false;
        }
        walkSettingsText(m_text, commentChar, *this);
        std::vector<uint32_t>().swap(m_taken);
        return true;
    }

    // The reader of walkSettingsText: a section holds the keys placed
    // since it was opened, and a dropped section's keys are taken back.
    bool Open(std::string_view name)
    {
        if (!take(name))
        {
            return false;
        }
        m_sections.push_back(Section{name, static_cast<uint32_t>(m_keys.size()), 0, NO_RULE});
        return true;
    }
    void Key(std::string_view name, std::string_view value)
    {
        m_keys.push_back(KeyPlaces{place(name), static_cast<uint32_t>(value.size())});
    }
    void HandOver(bool keep)
    {
        if (keep)
        {
            m_sections.back().count += static_cast<uint32_t>(m_keys.size() - m_collected);
        }
        else
        {
            m_keys.resize(m_collected);
        }
        m_collected = m_keys.size();
    }

    void Normalize()
    {
        const std::vector<SettingPriority>& priorities = fixedTables().sectionTypes;
        // Each name is graded by the first rule it matches; the names are
        // distinct, as the reading keeps a section's first header only.
        for (Section& section : m_sections)
        {
            for (size_t i = 0; i < priorities.size(); ++i)
            {
                if (priorities[i].Matches(section.name))
                {
                    section.rule = static_cast<uint32_t>(i);
                    break;
                }
            }
        }
        std::vector<uint32_t> scratch;
        countUp(m_order, m_sections.size());
        {
            std::vector<Grade> grades;
            grades.reserve(m_sections.size());
            for (const Section& section : m_sections)
            {
                grades.push_back(describe(
                    section.name, section.rule == NO_RULE ? UNMATCHED_PRIORITY : priorities[section.rule].priority, 0,
                    false));
            }
            listSortOrder(m_order, scratch,
                          [&](uint32_t a, uint32_t b)
                          { return goesBefore(m_sections[a].name, grades[a], m_sections[b].name, grades[b]); });
        }
        // Keys of one name in sections of one rule grade alike: a grade is
        // worked out once for as many names as the memo holds.
        std::vector<std::unordered_map<std::string_view, Grade>> memo(priorities.size() + 1);
        size_t memoized = 0;
        static const std::vector<SettingPriority> noKeyTable;
        std::vector<uint32_t> order;
        std::vector<Grade> grades;
        std::vector<KeyPlaces> sorted;
        for (const Section& section : m_sections)
        {
            if (section.count < 2 || (section.rule != NO_RULE && !priorities[section.rule].sortKeys))
            {
                continue;
            }
            const std::vector<SettingPriority>& table =
                section.rule == NO_RULE ? noKeyTable : priorities[section.rule].keyPriorities;
            auto& known = memo[section.rule == NO_RULE ? priorities.size() : section.rule];
            const auto keys = m_keys.begin() + section.first;
            grades.clear();
            for (uint32_t i = 0; i < section.count; ++i)
            {
                const std::string_view name = view(keys[i].name);
                const auto found = known.find(name);
                if (found != known.end())
                {
                    grades.push_back(found->second);
                    continue;
                }
                grades.push_back(gradeKey(name, table));
                if (memoized < kMemoizedGrades)
                {
                    known.emplace(name, grades.back());
                    ++memoized;
                }
            }
            countUp(order, section.count);
            listSortOrder(order, scratch,
                          [&](uint32_t a, uint32_t b)
                          { return goesBefore(view(keys[a].name), grades[a], view(keys[b].name), grades[b]); });
            sorted.clear();
            for (uint32_t at : order)
            {
                sorted.push_back(keys[at]);
            }
            std::copy(sorted.begin(), sorted.end(), keys);
        }
    }

    // The ordered text with CR LF line ends, as the normaliser writes it.
    std::string Write() const
    {
        constexpr std::string_view lineEnd = "\r\n";
        size_t size = 0;
        for (const Section& section : m_sections)
        {
            size += section.name.size() + 2 + 2 * lineEnd.size();
            for (uint32_t i = 0; i < section.count; ++i)
            {
                const KeyPlaces& key = m_keys[section.first + i];
                size += key.name.size + 1 + key.valueSize + lineEnd.size();
            }
        }
        std::string text;
        text.reserve(size);
        for (uint32_t at : m_order)
        {
            const Section& section = m_sections[at];
            appendSection(text, section.name, std::span<const KeyPlaces>(m_keys.data() + section.first, section.count),
                          lineEnd,
                          [this](const KeyPlaces& key)
                          { return std::pair<std::string_view, std::string_view>(view(key.name), valueOf(key)); });
        }
        return text;
    }

private:
    static constexpr uint32_t NO_RULE = UINT32_MAX;
    // Key names whose grade is kept for the rest of an ordering: a library
    // repeats a few hundred key names over its sections, and one of
    // distinct names keeps the memo small.
    static constexpr size_t kMemoizedGrades = size_t{1} << 16;

    struct Place
    {
        uint32_t at;
        uint32_t size;
    };
    // A value is found again from its name rather than kept: behind the
    // name stand blanks, the line's first "=" and the blanks before the
    // value.
    struct KeyPlaces
    {
        Place name;
        uint32_t valueSize;
    };
    struct Section
    {
        std::string_view name;
        uint32_t first;
        uint32_t count;
        // The first section type whose pattern the name matches.
        uint32_t rule;
    };

    Place place(std::string_view part) const
    {
        return Place{static_cast<uint32_t>(part.data() - m_text.data()), static_cast<uint32_t>(part.size())};
    }
    std::string_view view(Place place) const { return m_text.substr(place.at, place.size); }
    std::string_view valueOf(const KeyPlaces& key) const
    {
        if (key.valueSize == 0)
        {
            return std::string_view();
        }
        size_t at = m_text.find('=', size_t{key.name.at} + key.name.size) + 1;
        while (DL::AsciiIsSpace(static_cast<unsigned char>(m_text[at])))
        {
            ++at;
        }
        return m_text.substr(at, key.valueSize);
    }

    // True for a name no section opened before has: the names opened are
    // kept as places among the sections, in a table of open addressing.
    bool take(std::string_view name)
    {
        if ((m_sections.size() + 1) * 2 > m_taken.size())
        {
            std::vector<uint32_t> grown(std::max<size_t>(64, m_taken.size() * 2), EMPTY_SLOT);
            for (uint32_t at : m_taken)
            {
                if (at != EMPTY_SLOT)
                {
                    grown[slotOf(grown, m_sections[at].name)] = at;
                }
            }
            m_taken.swap(grown);
        }
        const size_t slot = slotOf(m_taken, name);
        if (m_taken[slot] != EMPTY_SLOT)
        {
            return false;
        }
        m_taken[slot] = static_cast<uint32_t>(m_sections.size());
        return true;
    }
    // The slot that holds the name, or the empty one where it would go.
    size_t slotOf(const std::vector<uint32_t>& table, std::string_view name) const
    {
        const size_t mask = table.size() - 1;
        for (size_t slot = std::hash<std::string_view>()(name) & mask;; slot = (slot + 1) & mask)
        {
            if (table[slot] == EMPTY_SLOT || m_sections[table[slot]].name == name)
            {
                return slot;
            }
        }
    }
    static constexpr uint32_t EMPTY_SLOT = UINT32_MAX;

    std::string_view m_text;
    std::vector<Section> m_sections;
    std::vector<KeyPlaces> m_keys;
    size_t m_collected = 0;
    std::vector<uint32_t> m_taken;
    // The sections in the stored order, by their place in m_sections.
    std::vector<uint32_t> m_order;
};
} // namespace

bool NormalizeSettingsText(std::string& text, std::string* error)
{
    try
    {
        std::string ordered;
        {
            TextOrdering ordering(text);
            if (!ordering.Read(';'))
            {
                if (error != nullptr)
                {
                    *error = "the settings text is too large to be ordered";
                }
                return false;
            }
            ordering.Normalize();
            // The sorting's lists and maps, freed by now, stay resident
            // with the allocator beside the copy written next.
            if (text.size() >= DL::kLargeSettingsText)
            {
                DL::GiveBackFreedMemory();
            }
            ordered = ordering.Write();
        }
        text.swap(ordered);
        return true;
    }
    catch (const std::exception& e)
    {
        if (error != nullptr)
        {
            *error = e.what();
        }
        return false;
    }
}
