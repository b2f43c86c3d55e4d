/*
 * Turns opaque C handles into the filter, formatting and condition values behind them, converts
 * those values to and from the fixed C records, and tests cell values against conditions.
 * NewHandle stores a copy of a value in the table for its kind, Live finds it again and FreeHandle
 * drops it; the tables share one counter for handle numbers but lock separately. ToRecord and
 * FromRecord carry value conditions through a limited number of slots. Passes is the entry to the
 * tests: order tests go through CompareCells, text tests work on texts folded by Upper.
 */
#include "Conditions.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

// The objects behind the opaque handle types of rowvane.h.
#define ROWVANE_HANDLE(Handle, Object, Value)                                                                          \
    struct Object                                                                                                      \
    {                                                                                                                  \
        rowvane::detail::Value value;                                                                                  \
    };
#include "handles.def"
#undef ROWVANE_HANDLE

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
        // The lock covers the lookup alone. The pointer outlives it, so a caller must not let
        // another thread free the same handle while the object is in use.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = live_.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == live_.end() ? nullptr : it->second.get();
    }
    Object* Add(std::unique_ptr<Object> object)
    {
        // The counter only has to give distinct numbers, so relaxed order is enough; the mutex
        // below publishes the object itself. The first handle is 0x10000 and the next 0x10001,
        // whatever their kinds.
        std::uintptr_t number = g_nextHandle.fetch_add(1, std::memory_order_relaxed);
        std::lock_guard<std::mutex> lock(mutex_);
        live_.emplace(number, std::move(object));
        // The number travels as a pointer but is no address: dereferencing it is invalid, and Find
        // is what turns it into an object.
        return reinterpret_cast<Object*>(number);
    }
    bool Remove(const Object* handle)
    {
        // Declared before the lock and so destroyed after it: the object's destructor runs with
        // the mutex already released.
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

// One table for each kind, function-local so that it exists before any
// static initialiser of a program that makes handles, and outlives them.
template <typename Object>
HandleTable<Object>& TableOf()
{
    // A local static is set up once even if several threads arrive together. Nothing deletes the
    // table, so it needs no destructor at exit.
    static auto* table = new HandleTable<Object>();
    return *table;
}

// Answers the address of the value inside the stored object, so a change made through it is seen
// by the next lookup of the same handle.
template <typename Object>
auto* ValueBehind(const Object* handle)
{
    Object* object = TableOf<Object>().Find(handle);
    return object ? &object->value : nullptr;
}

template <typename Object>
Object* NewObject(const decltype(Object::value)& value)
{
    return TableOf<Object>().Add(std::make_unique<Object>(Object{value}));
}

// The record has no flag for its font, so a font with neither a face name nor a height counts as
// none. Either one is enough.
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
        // The caller may have filled the whole array without a terminator; the last byte is given
        // up so that later reads stop inside it.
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
    // A zeroed font is how a record says it has none: HasFont reads it back as false.
    record.font = settings.hasFont ? settings.font : LOGFONTA{};
    record.applyToRow = settings.applyToRow ? 1 : 0;
}

// The compare code is stored as given. One that Passes does not know makes the condition fail
// there.
Condition ValueCondition(const char* value, LONG compare)
{
    Condition condition;
    condition.type = ROWVANE_CONDITION_VALUE;
    condition.compare = compare;
    condition.value = BoundedValue(value);
    return condition;
}

// These two overloads let PutValueConditions walk plain conditions and formatting rules with the
// same code.
const Condition& ConditionIn(const Condition& condition)
{
    return condition;
}

const Condition& ConditionIn(const FormatRule& rule)
{
    return rule.condition;
}

// The fixed records hold value conditions only: those of items go to
// put(slot, item) in order, as many as there are slots.
template <typename Item, typename Put>
void PutValueConditions(const std::vector<Item>& items, std::size_t slots, Put put)
{
    std::size_t used = 0;
    for (const Item& item : items)
    {
        if (used == slots)
            break;
        // A column condition is passed over and uses up no slot. With two slots and the conditions
        // value A, column B, value C, A lands in slot 0 and C in slot 1.
        if (ConditionIn(item).type == ROWVANE_CONDITION_VALUE)
            put(used++, item);
    }
}

bool StartsWith(const std::string& text, const std::string& part)
{
    return text.size() >= part.size() && text.compare(0, part.size(), part) == 0;
}

bool EndsWith(const std::string& text, const std::string& part)
{
    // The size test must come first: the subtraction is unsigned and would wrap for a part longer
    // than the text.
    return text.size() >= part.size() && text.compare(text.size() - part.size(), part.size(), part) == 0;
}

} // namespace

// Each entry of handles.def gives three overloads chosen by the handle's type, so a handle is
// looked up in the table of its own kind.
#define ROWVANE_HANDLE(Handle, Object, Value)                                                                          \
    Value* Live(Handle handle)                                                                                         \
    {                                                                                                                  \
        return ValueBehind(handle);                                                                                    \
    }                                                                                                                  \
    Handle NewHandle(const Value& value)                                                                               \
    {                                                                                                                  \
        return NewObject<Object>(value);                                                                               \
    }                                                                                                                  \
    bool FreeHandle(Handle handle)                                                                                     \
    {                                                                                                                  \
        return TableOf<Object>().Remove(handle);                                                                       \
    }
#include "handles.def"
#undef ROWVANE_HANDLE

std::string BoundedValue(const char* value)
{
    if (!value)
        return std::string();
    // The count stops at the field's size, so a field without a terminator is not read past its
    // end.
    std::size_t length = strnlen(value, ROWVANE_VALUE_SIZE);
    // One byte of the field is its terminator.
    if (length > ROWVANE_VALUE_SIZE - 1)
        length = ROWVANE_VALUE_SIZE - 1;
    return std::string(value, length);
}

void CopyToField(const std::string& text, char* field, std::size_t size)
{
    // There is no room even for the terminator, and size - 1 below would wrap round to a huge
    // length.
    if (size == 0)
        return;
    // One byte is kept for the terminator: "abcdef" in a field of 4 bytes becomes "abc".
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
    char* values[] = {record.value1, record.value2};
    LONG* compares[] = {&record.compare1, &record.compare2};
    // A slot that no condition reaches must read as unused, so each compare is set before the
    // conditions are put in.
    for (LONG* compare : compares)
        *compare = ROWVANE_CMP_NONE;
    PutValueConditions(filter.conditions, std::size(values),
                       [&](std::size_t slot, const Condition& condition)
                       {
                           CopyToField(condition.value, values[slot], ROWVANE_VALUE_SIZE);
                           *compares[slot] = condition.compare;
                       });
}

Filter FromRecord(const ROWVANE_FILTER& record)
{
    Filter filter;
    filter.field = record.field;
    filter.type = record.type;
    filter.enabled = record.enabled != 0;
    filter.useOr = record.useOrLogic != 0;
    // Both slots become conditions, used or not. One with ROWVANE_CMP_NONE stays in the filter,
    // and RowPasses in ListModel skips it.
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
        // Default settings carry ROWVANE_COLOR_NONE. The zero left by clearing the record would
        // mean black in a COLORREF.
        SettingsToRecord(FormatSettings{}, group.settings);
    }
    PutValueConditions(formatting.rules, std::size(record.conditions),
                       [&](std::size_t slot, const FormatRule& rule)
                       {
                           auto& group = record.conditions[slot];
                           CopyToField(rule.condition.value, group.value, sizeof group.value);
                           group.compare = rule.condition.compare;
                           SettingsToRecord(rule.settings, group.settings);
                       });
}

Formatting FromRecord(const ROWVANE_FORMATTING& record)
{
    Formatting formatting;
    formatting.field = record.field;
    formatting.type = record.type;
    formatting.enabled = record.enabled != 0;
    // Slot order becomes rule order, which matters because the first rule that holds decides in
    // ListModel::FormatFor.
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
    // Blanks are dropped wherever they stand and a comma becomes a point: "1 234,5" reads as
    // 1234.5. "1,234.5" turns into "1.234.5", which is refused.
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
    // strtold takes the decimal point of the C locale in force, so the point put in above counts
    // as one while that locale uses a point.
    long double value = std::strtold(clean.c_str(), &end);
    // The whole text must be used up: "12kg" stops at the k and is refused, with out left
    // untouched.
    if (end != clean.c_str() + clean.size())
        return false;
    out = value;
    return true;
}

namespace
{

// A number supplied with the value wins; its text is parsed only when there is none.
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
    // Both sides must be numbers, otherwise the pair falls through to the text order. 10 comes
    // after 9 as a number, but "10" comes before "9" as a text.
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
    // Equal over the shorter length, so the shorter text goes first: "AB" before "ABC".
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
    // From here on the tests look at text alone and ignore asNumbers. An empty right side is
    // contained in every text, and every text begins and ends with it.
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

// hasNumber stays false, so a comparison by numbers parses this text in NumberOf.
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
// The labels come from compares.def, so a code added there is known here at once, while Passes
// still needs a case of its own for it.
#define ROWVANE_COMPARE(name, code) case code:
#include "rowvane/compares.def"
#undef ROWVANE_COMPARE
        return true;
    default:
        return false;
    }
}

} // namespace rowvane::detail
