// A stable merge sort that stays inside its range whatever the comparison
// answers. The orders of a list come from the caller's callbacks, and a
// comparison that is not a strict weak order (one that answers "1 when
// either row is missing", or "a - b" that overflows) must give some order,
// never a read past the end as the standard sorts may.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace rowvane::detail
{

template <typename T, typename Less>
void StableSort(std::vector<T>& items, Less less)
{
    const std::size_t n = items.size();
    if (n < 2)
        return;
    // Runs of 16 by guarded insertion, then merges of doubling width.
    const std::size_t run = 16;
    for (std::size_t begin = 0; begin < n; begin += run)
    {
        std::size_t end = begin + run < n ? begin + run : n;
        for (std::size_t i = begin + 1; i < end; ++i)
        {
            T value = std::move(items[i]);
            std::size_t j = i;
            while (j > begin && less(value, items[j - 1]))
            {
                items[j] = std::move(items[j - 1]);
                --j;
            }
            items[j] = std::move(value);
        }
    }
    std::vector<T> buffer(n);
    for (std::size_t width = run; width < n; width *= 2)
    {
        for (std::size_t left = 0; left < n; left += 2 * width)
        {
            std::size_t middle = left + width < n ? left + width : n;
            std::size_t right = left + 2 * width < n ? left + 2 * width : n;
            std::size_t i = left;
            std::size_t j = middle;
            std::size_t k = left;
            while (i < middle && j < right)
            {
                // Take from the right run only when it is strictly less:
                // equal items keep their order.
                if (less(items[j], items[i]))
                    buffer[k++] = std::move(items[j++]);
                else
                    buffer[k++] = std::move(items[i++]);
            }
            while (i < middle)
                buffer[k++] = std::move(items[i++]);
            while (j < right)
                buffer[k++] = std::move(items[j++]);
        }
        items.swap(buffer);
    }
}

} // namespace rowvane::detail
