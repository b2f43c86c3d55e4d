#include "Conditions.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

// The objects behind the opaque handle types of rowvane.h.
struct ROWVANE_FILTER_OBJECT
{
    rowvane::detail::Filter value;
};
struct ROWVANE_CONDITION_OBJECT
{
    rowvane::detail::Condition value;
};
struct ROWVANE_FORMATTING_OBJECT
{
    rowvane::detail::Formatting value;
};
struct ROWVANE_FORMATSETTINGS_OBJECT
{
    rowvane::detail::FormatSettings value;
};

namespace rowvane::detail
{

namespace
{

// Handles may be made and freed on any thread (no list is involved), so
// each kind keeps its live objects behind a lock. A handle is a number that
// is never handed out twice while the process runs (an address would come
// back for the next object once freed), so a freed or made-up handle is
// refused instead of dereferenced or taken for another object.
std::atomic<std::uintptr_t> g_nextHandle{0x10000};

template <typename Object>
class HandleTable
{
public:
    Object* Find(const Object* handle)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = live_.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == live_.end() ? nullptr : it->second.get();
    }
    Object* Add(std::unique_ptr<Object> object)
    {
        std::uintptr_t number = g_nextHandle.fetch_add(1, std::memory_order_relaxed);
        std::lock_guard<std::mutex> lock(mutex_);
        live_.emplace(number, std::move(object));
        return reinterpret_cast<Object*>(number);
    }
    bool Remove(const Object* handle)
    {
        std::unique_ptr<Object> gone;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = live_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == live_.end())
            return false;
        gone = std::move(it->second);
        live_.erase(it);
        return true;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> live_;
};

// Function-local so that they exist before any static initialiser of a
// program that makes handles, and outlive them.
HandleTable<ROWVANE_FILTER_OBJECT>& Filters()
{
    static auto* table = new HandleTable<ROWVANE_FILTER_OBJECT>();
    return *table;
}
HandleTable<ROWVANE_CONDITION_OBJECT>& Conditions()
{
    static auto* table = new HandleTable<ROWVANE_CONDITION_OBJECT>();
    return *table;
}
HandleTable<ROWVANE_FORMATTING_OBJECT>& Formattings()
{
    static auto* table = new HandleTable<ROWVANE_FORMATTING_OBJECT>();
    return *table;
}
HandleTable<ROWVANE_FORMATSETTINGS_OBJECT>& Settings()
{
    static auto* table = new HandleTable<ROWVANE_FORMATSETTINGS_OBJECT>();
    return *table;
}

bool HasFont(const LOGFONTA& font)
{
    return font.lfFaceName[0] != '\0' || font.lfHeight != 0;
}

FormatSettings SettingsFromRecord(const ROWVANE_FORMATSETTINGS& record)
{
    FormatSettings settings;
    settings.fore = record.foreColor;
    settings.back = record.backColor;
    settings.selFore = record.selForeColor;
    settings.selBack = record.selBackColor;
    settings.hasFont = HasFont(record.font);
    if (settings.hasFont)
    {
        settings.font = record.font;
        settings.font.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    settings.applyToRow = record.applyToRow != 0;
    return settings;
}

void SettingsToRecord(const FormatSettings& settings, ROWVANE_FORMATSETTINGS& record)
{
    record.foreColor = settings.fore;
    record.backColor = settings.back;
    record.selForeColor = settings.selFore;
    record.selBackColor = settings.selBack;
    record.font = settings.hasFont ? settings.font : LOGFONTA{};
    record.applyToRow = settings.applyToRow ? 1 : 0;
}

Condition ValueCondition(const char* value, LONG compare)
{
    Condition condition;
    condition.type = ROWVANE_CONDITION_VALUE;
    condition.compare = compare;
    condition.value = BoundedValue(value);
    return condition;
}

bool StartsWith(const std::string& text, const std::string& part)
{
    return text.size() >= part.size() && text.compare(0, part.size(), part) == 0;
}

bool EndsWith(const std::string& text, const std::string& part)
{
    return text.size() >= part.size() && text.compare(text.size() - part.size(), part.size(), part) == 0;
}

} // namespace

Filter* FilterOf(HLISTFILTER handle)
{
    auto* object = Filters().Find(handle);
    return object ? &object->value : nullptr;
}

Condition* ConditionOf(HLISTCONDITION handle)
{
    auto* object = Conditions().Find(handle);
    return object ? &object->value : nullptr;
}

Formatting* FormattingOf(HLISTFORMATTING handle)
{
    auto* object = Formattings().Find(handle);
    return object ? &object->value : nullptr;
}

FormatSettings* SettingsOf(HLISTFORMATSETTINGS handle)
{
    auto* object = Settings().Find(handle);
    return object ? &object->value : nullptr;
}

HLISTFILTER NewFilter(const Filter& value)
{
    return Filters().Add(std::make_unique<ROWVANE_FILTER_OBJECT>(ROWVANE_FILTER_OBJECT{value}));
}

HLISTCONDITION NewCondition(const Condition& value)
{
    return Conditions().Add(std::make_unique<ROWVANE_CONDITION_OBJECT>(ROWVANE_CONDITION_OBJECT{value}));
}

HLISTFORMATTING NewFormatting(const Formatting& value)
{
    return Formattings().Add(std::make_unique<ROWVANE_FORMATTING_OBJECT>(ROWVANE_FORMATTING_OBJECT{value}));
}

HLISTFORMATSETTINGS NewSettings(const FormatSettings& value)
{
    return Settings().Add(std::make_unique<ROWVANE_FORMATSETTINGS_OBJECT>(ROWVANE_FORMATSETTINGS_OBJECT{value}));
}

bool FreeHandle(HLISTFILTER handle)
{
    return Filters().Remove(handle);
}

bool FreeHandle(HLISTCONDITION handle)
{
    return Conditions().Remove(handle);
}

bool FreeHandle(HLISTFORMATTING handle)
{
    return Formattings().Remove(handle);
}

bool FreeHandle(HLISTFORMATSETTINGS handle)
{
    return Settings().Remove(handle);
}

std::string BoundedValue(const char* value)
{
    if (!value)
        return std::string();
    std::size_t length = strnlen(value, ROWVANE_VALUE_SIZE);
    // One byte of the field is its terminator.
    if (length > ROWVANE_VALUE_SIZE - 1)
        length = ROWVANE_VALUE_SIZE - 1;
    return std::string(value, length);
}

void CopyToField(const std::string& text, char* field, std::size_t size)
{
    if (size == 0)
        return;
    std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

void ToRecord(const Filter& filter, ROWVANE_FILTER& record)
{
    record = ROWVANE_FILTER{};
    record.field = filter.field;
    record.type = filter.type;
    record.enabled = filter.enabled ? 1 : 0;
    record.useOrLogic = filter.useOr ? 1 : 0;
    record.compare1 = ROWVANE_CMP_NONE;
    record.compare2 = ROWVANE_CMP_NONE;
    int slot = 0;
    for (const Condition& condition : filter.conditions)
    {
        if (condition.type != ROWVANE_CONDITION_VALUE)
            continue;
        if (slot == 0)
        {
            CopyToField(condition.value, record.value1, sizeof record.value1);
            record.compare1 = condition.compare;
        }
        else
        {
            CopyToField(condition.value, record.value2, sizeof record.value2);
            record.compare2 = condition.compare;
        }
        if (++slot == 2)
            break;
    }
}

Filter FromRecord(const ROWVANE_FILTER& record)
{
    Filter filter;
    filter.field = record.field;
    filter.type = record.type;
    filter.enabled = record.enabled != 0;
    filter.useOr = record.useOrLogic != 0;
    filter.conditions.push_back(ValueCondition(record.value1, record.compare1));
    filter.conditions.push_back(ValueCondition(record.value2, record.compare2));
    return filter;
}

void ToRecord(const Formatting& formatting, ROWVANE_FORMATTING& record)
{
    record = ROWVANE_FORMATTING{};
    record.field = formatting.field;
    record.type = formatting.type;
    record.enabled = formatting.enabled ? 1 : 0;
    for (auto& group : record.conditions)
    {
        group.compare = ROWVANE_CMP_NONE;
        SettingsToRecord(FormatSettings{}, group.settings);
    }
    std::size_t slot = 0;
    for (const FormatRule& rule : formatting.rules)
    {
        if (rule.condition.type != ROWVANE_CONDITION_VALUE)
            continue;
        auto& group = record.conditions[slot];
        CopyToField(rule.condition.value, group.value, sizeof group.value);
        group.compare = rule.condition.compare;
        SettingsToRecord(rule.settings, group.settings);
        if (++slot == std::size(record.conditions))
            break;
    }
}

Formatting FromRecord(const ROWVANE_FORMATTING& record)
{
    Formatting formatting;
    formatting.field = record.field;
    formatting.type = record.type;
    formatting.enabled = record.enabled != 0;
    for (const auto& group : record.conditions)
        formatting.rules.push_back(
            FormatRule{ValueCondition(group.value, group.compare), SettingsFromRecord(group.settings)});
    return formatting;
}

std::string Upper(const std::string& text)
{
    std::string upper = text;
    if (!upper.empty())
        CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

bool ParseNumber(const std::string& text, long double& out)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
    {
        if (c == ',')
            clean.push_back('.');
        else if (c != ' ' && c != '\t')
            clean.push_back(c);
    }
    if (clean.empty())
        return false;
    char* end = nullptr;
    long double value = std::strtold(clean.c_str(), &end);
    if (end != clean.c_str() + clean.size())
        return false;
    out = value;
    return true;
}

namespace
{

bool NumberOf(const CellValue& value, long double& out)
{
    if (value.hasNumber)
    {
        out = value.number;
        return true;
    }
    return ParseNumber(value.text, out);
}

} // namespace

int CompareCells(const CellValue& a, const CellValue& b, bool asNumbers)
{
    if (asNumbers)
    {
        long double x = 0;
        long double y = 0;
        if (NumberOf(a, x) && NumberOf(b, y))
            return x < y ? -1 : (y < x ? 1 : 0);
    }
    std::string ua = Upper(a.text);
    std::string ub = Upper(b.text);
    // Bytes as unsigned: the Cyrillic letters of the code page sort after
    // the Latin ones, in alphabetical order.
    int order = std::memcmp(ua.data(), ub.data(), ua.size() < ub.size() ? ua.size() : ub.size());
    if (order != 0)
        return order < 0 ? -1 : 1;
    return ua.size() < ub.size() ? -1 : (ua.size() > ub.size() ? 1 : 0);
}

bool Passes(int compare, const CellValue& left, const CellValue& right, bool asNumbers)
{
    switch (compare)
    {
    case ROWVANE_CMP_NONE:
        return true;
    case ROWVANE_CMP_EQUAL:
        return CompareCells(left, right, asNumbers) == 0;
    case ROWVANE_CMP_NOTEQUAL:
        return CompareCells(left, right, asNumbers) != 0;
    case ROWVANE_CMP_LESS:
        return CompareCells(left, right, asNumbers) < 0;
    case ROWVANE_CMP_LESSEQUAL:
        return CompareCells(left, right, asNumbers) <= 0;
    case ROWVANE_CMP_GREATER:
        return CompareCells(left, right, asNumbers) > 0;
    case ROWVANE_CMP_GREATEREQUAL:
        return CompareCells(left, right, asNumbers) >= 0;
    case ROWVANE_CMP_CONTAINS:
        return Upper(left.text).find(Upper(right.text)) != std::string::npos;
    case ROWVANE_CMP_NOTCONTAINS:
        return Upper(left.text).find(Upper(right.text)) == std::string::npos;
    case ROWVANE_CMP_BEGINSWITH:
        return StartsWith(Upper(left.text), Upper(right.text));
    case ROWVANE_CMP_ENDSWITH:
        return EndsWith(Upper(left.text), Upper(right.text));
    default:
        return false;
    }
}

CellValue ValueOfCondition(const Condition& condition)
{
    CellValue value;
    value.text = condition.value;
    return value;
}

bool IsKnownCompare(int compare)
{
    switch (compare)
    {
#define ROWVANE_COMPARE(name, code) case code:
#include "rowvane/compares.def"
#undef ROWVANE_COMPARE
        return true;
    default:
        return false;
    }
}

} // namespace rowvane::detail
