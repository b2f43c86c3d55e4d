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

// A text as T by tryParse(value), or EConvertError with the row's message
// naming the text.
template <typename T, typename TryParse>
T ParsedOrRaise(const AnsiString& text, Msg message, TryParse tryParse)
{
    T value{};
    if (!tryParse(value))
    {
        throw EConvertError(Message(message, text));
    }
    return value;
}

// A text as T by tryParse(value), or the fallback.
template <typename T, typename TryParse>
T ParsedOr(T fallback, TryParse tryParse)
{
    T value{};
    return tryParse(value) ? value : fallback;
}

// The quoting of a picture, character by character: text between two "'"
// or two '"' stands as it is.
class PictureQuotes
{
public:
    // True when c is a quote mark or quoted text: not a picture letter.
    bool Quoted(char c)
    {
        mark_ = false;
        if (quote_)
        {
            mark_ = c == quote_;
            if (mark_)
            {
                quote_ = 0;
            }
            return true;
        }
        if (c == '"' || c == '\'')
        {
            quote_ = c;
            mark_ = true;
            return true;
        }
        return false;
    }
    // Whether the last quoted character was a mark rather than text.
    bool Mark() const { return mark_; }

private:
    char quote_ = 0;
    bool mark_ = false;
};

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
