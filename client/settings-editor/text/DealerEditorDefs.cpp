#include "text/DealerEditorDefs.h"

#include <algorithm>
#include <vector>

using namespace vcl;

namespace scrivel
{
namespace
{

void* AsItem(std::int32_t value)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

std::int32_t AsValue(void* item)
{
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(item));
}

} // namespace

std::int32_t TIntegerList::Get(int index) const
{
    return AsValue(Items(index));
}

int TIntegerList::Add(std::int32_t value)
{
    return TList::Add(AsItem(value));
}

int TIntegerList::AddUnique(std::int32_t value)
{
    return Contains(value) ? -1 : Add(value);
}

bool TIntegerList::Contains(std::int32_t value) const
{
    return IndexOf(AsItem(value)) >= 0;
}

void TIntegerList::Sort()
{
    TList::Sort(
        [](void* a, void* b)
        {
            const std::int32_t x = AsValue(a);
            const std::int32_t y = AsValue(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        });
}

int TIntegerList::FindSorted(std::int32_t value) const
{
    int low = 0;
    int high = Count() - 1;
    while (low <= high)
    {
        const int middle = low + (high - low) / 2;
        const std::int32_t at = Get(middle);
        if (at == value)
        {
            return middle;
        }
        if (at < value)
        {
            low = middle + 1;
        }
        else
        {
            high = middle - 1;
        }
    }
    return -1;
}

void FreeListItemsOf(TList* list)
{
    if (!list || dynamic_cast<TIntegerList*>(list))
    {
        return;
    }
    for (int i = 0; i < list->Count(); ++i)
    {
        delete static_cast<TObject*>(list->Items(i));
    }
    list->Clear();
}

void SplitByCharToStringList(const AnsiString& text, TStrings& strings, char delimiter)
{
    strings.Clear();
    std::size_t from = 0;
    const auto separator = [delimiter](char c) { return c == '\r' || c == '\n' || c == delimiter; };
    while (from < text.size())
    {
        while (from < text.size() && separator(text[from]))
        {
            ++from;
        }
        std::size_t to = from;
        while (to < text.size() && !separator(text[to]))
        {
            ++to;
        }
        if (to > from)
        {
            strings.Add(Trim(text.substr(from, to - from)));
        }
        from = to;
    }
}

AnsiString JoinStringsWith(const TStrings& strings, const AnsiString& separator)
{
    AnsiString joined;
    for (int i = 0; i < strings.Count(); ++i)
    {
        if (i)
        {
            joined += separator;
        }
        joined += strings.Strings(i);
    }
    return joined;
}

void ReplaceInStrings(TStringList& strings, const AnsiString& oldText, const AnsiString& newText)
{
    const bool sorted = strings.Sorted();
    strings.SetSorted(false);
    for (int i = 0; i < strings.Count(); ++i)
    {
        if (strings.Strings(i) == oldText)
        {
            strings.SetStrings(i, newText);
        }
    }
    if (sorted)
    {
        // Sorting again keeps the duplicates setting; repeats the change
        // made are dropped as the setting says.
        std::vector<std::pair<AnsiString, TObject*>> lines;
        for (int i = 0; i < strings.Count(); ++i)
        {
            lines.emplace_back(strings.Strings(i), strings.Objects(i));
        }
        strings.Clear();
        strings.SetSorted(true);
        for (const auto& [line, object] : lines)
        {
            strings.AddObject(line, object);
        }
    }
}

} // namespace scrivel
