// Small list helpers of the settings model and the list of whole numbers.
#pragma once

#include <cstdint>

#include "vcl/Classes.h"

namespace scrivel
{

using vcl::AnsiString;

// A list of 32-bit integers held in place of pointers.
class TIntegerList : public vcl::TList
{
public:
    std::int32_t Get(int index) const;
    int Add(std::int32_t value);
    // -1 when the value was there already.
    int AddUnique(std::int32_t value);
    bool Contains(std::int32_t value) const;
    void Sort();
    // The index in a sorted list, -1 when absent.
    int FindSorted(std::int32_t value) const;
};

// Frees every item (an object) of the list and empties it; a null list and
// a list of integers are left alone.
void FreeListItemsOf(vcl::TList* list);

// The pieces between CR, LF and the delimiter, trimmed; runs of separators
// give no pieces.
void SplitByCharToStringList(const AnsiString& text, vcl::TStrings& strings, char delimiter);
AnsiString JoinStringsWith(const vcl::TStrings& strings, const AnsiString& separator);
// Lines equal to oldText become newText; a sorted list is sorted again.
void ReplaceInStrings(vcl::TStringList& strings, const AnsiString& oldText, const AnsiString& newText);

} // namespace scrivel
