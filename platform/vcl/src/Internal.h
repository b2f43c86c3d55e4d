// What the library's sources share: the message texts, the separators the
// number conversions read, and the stable sort of the lists.
#pragma once

#include <cstddef>
#include <vector>

#include "vcl/SysUtils.h"

namespace vcl::internal
{

enum class Msg
{
#define VCL_MESSAGE(name, text) name,
#include "Messages.def"
};

const char* MessageText(Msg id);

// The message of the row, with its arguments.
template <typename... Args>
AnsiString Message(Msg id, const Args&... args)
{
    return Format(MessageText(id), args...);
}

// The decimal separator of the process-wide settings, read without building
// the whole settings.
char CurrentDecimalSeparator();

// A merge sort that keeps equal items in order and stays within the range
// whatever less answers (a comparison that is no strict order gives some
// order, never a fault).
template <typename T, typename Less>
void StableSort(std::vector<T>& items, Less less)
{
    const std::size_t count = items.size();
    if (count < 2)
    {
        return;
    }
    std::vector<T> buffer(count);
    std::vector<T>* from = &items;
    std::vector<T>* to = &buffer;
    for (std::size_t width = 1; width < count; width *= 2)
    {
        for (std::size_t left = 0; left < count; left += 2 * width)
        {
            const std::size_t middle = left + width < count ? left + width : count;
            const std::size_t right = left + 2 * width < count ? left + 2 * width : count;
            std::size_t i = left;
            std::size_t j = middle;
            std::size_t k = left;
            while (i < middle && j < right)
            {
                // The right one goes first only when it sorts strictly before.
                if (less((*from)[j], (*from)[i]))
                {
                    (*to)[k++] = std::move((*from)[j++]);
                }
                else
                {
                    (*to)[k++] = std::move((*from)[i++]);
                }
            }
            while (i < middle)
            {
                (*to)[k++] = std::move((*from)[i++]);
            }
            while (j < right)
            {
                (*to)[k++] = std::move((*from)[j++]);
            }
        }
        std::swap(from, to);
    }
    if (from != &items)
    {
        items = std::move(*from);
    }
}

} // namespace vcl::internal
