// Helpers over the model's owning lists of records (TOwnedList): adding a
// record, a stable sort by a comparison of two records, finding and taking
// out a record.
#pragma once

#include <algorithm>
#include <memory>

#include "model/SectionRecords.h"

namespace scrivel
{

// Takes the record over and answers it.
template <typename T>
T* AddRecord(TOwnedList<T>& list, T* record)
{
    list.emplace_back(record);
    return record;
}

template <typename T>
T* AddRecord(TOwnedList<T>& list, std::unique_ptr<T> record)
{
    return AddRecord(list, record.release());
}

// compare answers negative, zero or positive; equal records keep their order.
template <typename T, typename Compare>
void SortRecords(TOwnedList<T>& list, Compare compare)
{
    std::stable_sort(list.begin(), list.end(), [&compare](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
                     { return compare(a.get(), b.get()) < 0; });
}

// The record's place, -1 when the list does not hold it.
template <typename T>
int IndexOfRecord(const TOwnedList<T>& list, const T* record)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (list[i].get() == record)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes the record at index out without freeing it; the caller owns it.
template <typename T>
T* ExtractRecord(TOwnedList<T>& list, int index)
{
    T* record = list.at(static_cast<std::size_t>(index)).release();
    list.erase(list.begin() + index);
    return record;
}

template <typename T>
int RecordCount(const TOwnedList<T>& list)
{
    return static_cast<int>(list.size());
}

// The record a grid shows on a data row (the first under the title is row
// 1); null without a list or past its end.
template <typename T>
T* RecordOnGridRow(TOwnedList<T>* list, int row)
{
    if (list == nullptr || row < 1 || row > RecordCount(*list))
        return nullptr;
    return (*list)[static_cast<std::size_t>(row - 1)].get();
}

template <typename T>
const T* RecordOnGridRow(const TOwnedList<T>* list, int row)
{
    return RecordOnGridRow(const_cast<TOwnedList<T>*>(list), row);
}

} // namespace scrivel
