// Text forms of the argument shapes the Restrictions family added.
#include "HubCallShapes.h"

namespace DL::HubCallShapes
{
bool InCodes::Read(const std::string& text, Slot& slot)
{
    slot.null = text == "null";
    slot.codes.clear();
    if (slot.null || text == "\"\"")
        return true;
    std::size_t from = 0;
    while (true)
    {
        const std::size_t comma = text.find(',', from);
        slot.codes.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}

std::string OutSecuritiesBySide::Write(const Slot& slot)
{
    std::string text;
    if (slot.records == nullptr)
        return text;
    for (uint64_t i = 0; i < slot.records->count; ++i)
    {
        if (i != 0)
            text += ',';
        text += slot.records->items[i].secCode;
        text += ':';
        text += std::to_string(slot.records->items[i].side);
    }
    return text;
}
} // namespace DL::HubCallShapes
