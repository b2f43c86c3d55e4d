// A list of texts in one line, as the windows and the requests show them.
#pragma once

#include <string>

namespace korrin
{
// The item itself, for lists that are texts already.
struct TextAsIs
{
    template <class Item>
    const Item& operator()(const Item& item) const
    {
        return item;
    }
};

// text(item) of every item, with separator before each once anything was
// written (an empty text at the start adds none).
template <class Items, class Text = TextAsIs>
std::string Joined(const Items& items, const std::string& separator, Text text = {})
{
    std::string joined;
    for (const auto& item : items)
    {
        if (!joined.empty())
            joined += separator;
        joined += text(item);
    }
    return joined;
}
} // namespace korrin
