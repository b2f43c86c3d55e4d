// Text forms of the argument shapes the Restrictions family added.
#include "HubCallShapes.h"

#include <cstdio>

namespace DL::HubCallShapes
{
// Splits argument text into codes for a call, and turns the records a call hands out back into
// text. Reading stores only strings; InCodes::Pass takes pointers into them later, so the slot's
// codes must stay unchanged while the call runs. The writers that take a single record are joined
// into a list by OutRecords.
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
        // Without a further comma the length is npos - from, which substr cuts to the rest of the
        // text. Empty pieces are kept: "A,,B" gives "A", "" and "B".
        slot.codes.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos)
            return true;
        from = comma + 1;
    }
}

std::string OutSecuritiesBySide::Write(const Slot& slot)
{
    std::string text;
    // A null list and a list of no records both give an empty text.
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
std::string WriteClassBySide(const MDL_ClassBySide& record)
{
    return std::string(record.classCode) + ":" + std::to_string(record.side);
}

std::string WriteProhibitRepoTerms(const MDL_ProhibitREPOByFirstPartSideAndTerm& record)
{
    std::string text = std::string(record.secCode) + "{";
    const std::pair<const char*, const MDL_REPOBySideToTerm*> sides[] = {
        {"A", &record.termByAny}, {"B", &record.termByBuy}, {"S", &record.termBySell}};
    bool first = true;
    for (const auto& [name, side] : sides)
    {
        // A side in use whose list is empty still appears, as "B="; with no side written the
        // result is "code{}".
        if (!side->isSideUsed || side->maxTerm == nullptr)
            continue;
        text += (first ? "" : ";") + std::string(name) + "=";
        // Cleared only after a side is written, so skipped sides leave no stray ";": buy terms 1
        // and 7 with sell term -1 give "{B=1,7;S=-1}".
        first = false;
        for (uint64_t i = 0; i < side->maxTerm->count; ++i)
            text += (i == 0 ? "" : ",") + std::to_string(side->maxTerm->items[i]);
    }
    return text + "}";
}
std::string WriteRestrictSecurityRow(const MDL_RestrictSecurityByClass& record)
{
    std::string text;
    for (uint64_t i = 0; i < record.lsTradeAccounts.count; ++i)
        text += (i == 0 ? "" : ",") + std::string(record.lsTradeAccounts.items[i]);
    if (text.empty())
        text = "-";
    if (!record.isPeriodExists)
        return text;
    char times[32];
    // Two-digit padding turns 9, 5, 18, 0 into "@09:05-18:00".
    std::snprintf(times, sizeof times, "@%02d:%02d-%02d:%02d", record.fromTimeHours, record.fromTimeMinutes,
                  record.tillTimeHours, record.tillTimeMinutes);
    return text + times;
}
} // namespace DL::HubCallShapes
