// Text forms of the argument shapes the Restrictions family added.
#include "HubCallShapesRestrictions.h"

#include <cstdio>
#include <cstdlib>

namespace DL::HubCallShapes
{
std::string OutSecuritiesBySide::Write(const Slot& slot)
{
    std::string text;
    if (slot.list == nullptr)
        return text;
    for (uint64_t i = 0; i < slot.list->count; ++i)
    {
        if (i != 0)
            text += ',';
        text += slot.list->items[i].secCode;
        text += ':';
        text += std::to_string(slot.list->items[i].side);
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
        if (!side->isSideUsed || side->maxTerm == nullptr)
            continue;
        text += (first ? "" : ";") + std::string(name) + "=";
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
    std::snprintf(times, sizeof times, "@%02d:%02d-%02d:%02d", record.fromTimeHours, record.fromTimeMinutes,
                  record.tillTimeHours, record.tillTimeMinutes);
    return text + times;
}
namespace
{
std::string Joined(const MDL_Array<char*>& codes)
{
    std::string text;
    for (uint64_t i = 0; i < codes.count; ++i)
        text += (i == 0 ? "" : ",") + std::string(codes.items[i]);
    return text;
}
} // namespace

bool InPartnersRecords::Read(const std::string& text, Slot& slot)
{
    slot.null = text == "null";
    if (slot.null || text == "\"\"")
        return true;
    for (const std::string& item : GetAllSubStrings(text, '+'))
    {
        const std::vector<std::string> fields = GetAllSubStrings(item, '/');
        if (fields.size() != 5 || fields[0].size() > 15)
            return false;
        MDL_PartnersAndSettleCodesRestrictions record{};
        std::snprintf(record.classCode, sizeof record.classCode, "%s", fields[0].c_str());
        int side = 0;
        if (!ReadInt(fields[2], side))
            return false;
        record.operationSide = side;
        char* end = nullptr;
        record.maxTerm = std::strtoll(fields[3].c_str(), &end, 10);
        if (fields[3].empty() || *end != '\0')
            return false;
        slot.settles.push_back(fields[1].empty() ? std::vector<std::string>() : GetAllSubStrings(fields[1], ','));
        slot.partners.push_back(fields[4].empty() ? std::vector<std::string>() : GetAllSubStrings(fields[4], ','));
        slot.records.push_back(record);
    }
    return true;
}

InPartnersRecords::Param InPartnersRecords::Pass(Slot& slot)
{
    if (slot.null)
        return nullptr;
    slot.pointers.clear();
    slot.pointers.reserve(slot.records.size() * 2);
    for (std::size_t i = 0; i < slot.records.size(); ++i)
    {
        const auto fill = [&slot](std::vector<std::string>& codes, MDL_Array<char*>& list)
        {
            slot.pointers.emplace_back();
            for (std::string& code : codes)
                slot.pointers.back().push_back(code.data());
            list.count = slot.pointers.back().size();
            list.items = slot.pointers.back().empty() ? nullptr : slot.pointers.back().data();
        };
        fill(slot.settles[i], slot.records[i].lsSettleCodes);
        fill(slot.partners[i], slot.records[i].lsCP);
    }
    slot.list.count = slot.records.size();
    slot.list.items = slot.records.empty() ? nullptr : slot.records.data();
    return &slot.list;
}

std::string WritePartnersRecord(const MDL_PartnersAndSettleCodesRestrictions& record)
{
    return std::string(record.classCode) + "/" + Joined(record.lsSettleCodes) + "/" +
           std::to_string(record.operationSide) + "/" + std::to_string(record.maxTerm) + "/" + Joined(record.lsCP);
}
std::string WriteOptionOrderRestriction(const MDL_RestrictOptionOrders& record)
{
    const MDL_RestrictOptionOrdersBody& body = record.restrBody;
    return std::string(record.base_asset == nullptr ? "" : record.base_asset) + "=" + std::to_string(body.day) + "." +
           std::to_string(body.month) + "." + std::to_string(body.year) + "," + WriteDouble(body.max_dev_strike) + "," +
           std::to_string(body.minTerm) + "," + std::to_string(body.maxTerm);
}
MDL_Array<char*> TTextStore::List(const std::string& text)
{
    texts.emplace_back(text.empty() ? std::vector<std::string>() : GetAllSubStrings(text, ','));
    pointers.emplace_back();
    for (std::string& code : texts.back())
        pointers.back().push_back(code.data());
    return {pointers.back().size(), pointers.back().empty() ? nullptr : pointers.back().data()};
}

namespace
{
bool FillText(char* field, std::size_t size, const std::string& text)
{
    if (text.size() >= size)
        return false;
    std::snprintf(field, size, "%s", text.c_str());
    return true;
}
} // namespace

bool FillProhibitedCP(const std::vector<std::string>& fields, MDL_ProhibitedCPAndSettlementCurrency& record,
                      TTextStore& store)
{
    if (fields.size() != 4 || !FillText(record.cP, sizeof record.cP, fields[0]) ||
        !FillText(record.settlementCurrency, sizeof record.settlementCurrency, fields[1]))
        return false;
    record.lsClassCodes = store.List(fields[2]);
    record.lsInstrumentCodes = store.List(fields[3]);
    return true;
}

bool FillProhibitedSC(const std::vector<std::string>& fields, MDL_ProhibitedSettlementCurrency& record,
                      TTextStore& store)
{
    if (fields.size() != 3 || !FillText(record.settlementCurrency, sizeof record.settlementCurrency, fields[0]))
        return false;
    record.lsClassCodes = store.List(fields[1]);
    record.lsInstrumentCodes = store.List(fields[2]);
    return true;
}

bool FillRepoWithCP(const std::vector<std::string>& fields, MDL_RestrictREPOWithCPBasedOnTerm& record,
                    TTextStore& store)
{
    int term = 0;
    if (fields.size() != 5 || !FillText(record.cP, sizeof record.cP, fields[0]) ||
        !FillText(record.settlementCurrency, sizeof record.settlementCurrency, fields[1]) ||
        !FillText(record.faceValueCurrency, sizeof record.faceValueCurrency, fields[2]) || !ReadInt(fields[4], term))
        return false;
    record.lsClassCodes = store.List(fields[3]);
    record.maxTerm = term;
    return true;
}

bool FillRepoByTerm(const std::vector<std::string>& fields, MDL_RestrictREPOBasedOnTerm& record, TTextStore& store)
{
    int term = 0;
    if (fields.size() != 4 || !FillText(record.settlementCurrency, sizeof record.settlementCurrency, fields[0]) ||
        !FillText(record.faceValueCurrency, sizeof record.faceValueCurrency, fields[1]) || !ReadInt(fields[3], term))
        return false;
    record.lsClassCodes = store.List(fields[2]);
    record.maxTerm = term;
    return true;
}

bool FillMaxValueSC(const std::vector<std::string>& fields, MDL_RestrictMaxValueForSettlementCurrency& record,
                    TTextStore& store)
{
    int side = 0;
    double value = 0;
    if (fields.size() != 4 || !FillText(record.settlementCurrency, sizeof record.settlementCurrency, fields[0]) ||
        !ReadInt(fields[2], side) || !ReadDouble(fields[3], value))
        return false;
    record.lsClassCodes = store.List(fields[1]);
    record.side = side;
    record.maxValue = value;
    return true;
}

bool FillMaxValue(const std::vector<std::string>& fields, MDL_RestrictMaxValue& record, TTextStore& store)
{
    int side = 0;
    double value = 0;
    if (fields.size() != 3 || !ReadInt(fields[1], side) || !ReadDouble(fields[2], value))
        return false;
    record.lsClassCodes = store.List(fields[0]);
    record.side = side;
    record.maxValue = value;
    return true;
}
bool FillMaxSettleDate(const std::vector<std::string>& fields, MDL_MaxSettleDateByAssetType& record, TTextStore& store)
{
    int type = 0;
    int side = 0;
    int date = 0;
    if (fields.size() != 4 || !ReadInt(fields[1], type) || !ReadInt(fields[2], side) || !ReadInt(fields[3], date))
        return false;
    record.lsClasses = store.List(fields[0]);
    record.assetType = type;
    record.side = side;
    record.maxSettleDate = date;
    return true;
}

bool FillAssetTypeAndClasses(const std::vector<std::string>& fields, MDL_AssetTypeAndClasses& record, TTextStore& store)
{
    int type = 0;
    int side = 0;
    if (fields.size() != 3 || !ReadInt(fields[1], type) || !ReadInt(fields[2], side))
        return false;
    record.lsClasses = store.List(fields[0]);
    record.assetType = type;
    record.side = side;
    return true;
}

std::string WriteMaxSettleDate(const MDL_MaxSettleDateByAssetType& record)
{
    return Joined(record.lsClasses) + "/" + std::to_string(record.assetType) + "/" + std::to_string(record.side) + "/" +
           std::to_string(record.maxSettleDate);
}

namespace
{
template <std::size_t N>
std::string Field(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}
} // namespace

std::string WriteProhibitedCP(const MDL_ProhibitedCPAndSettlementCurrency& record)
{
    return Field(record.cP) + "/" + Field(record.settlementCurrency) + "/" + Joined(record.lsClassCodes) + "/" +
           Joined(record.lsInstrumentCodes);
}

std::string WriteProhibitedSC(const MDL_ProhibitedSettlementCurrency& record)
{
    return Field(record.settlementCurrency) + "/" + Joined(record.lsClassCodes) + "/" +
           Joined(record.lsInstrumentCodes);
}

std::string WriteRepoWithCP(const MDL_RestrictREPOWithCPBasedOnTerm& record)
{
    return Field(record.cP) + "/" + Field(record.settlementCurrency) + "/" + Field(record.faceValueCurrency) + "/" +
           Joined(record.lsClassCodes) + "/" + std::to_string(record.maxTerm);
}

std::string WriteRepoByTerm(const MDL_RestrictREPOBasedOnTerm& record)
{
    return Field(record.settlementCurrency) + "/" + Field(record.faceValueCurrency) + "/" +
           Joined(record.lsClassCodes) + "/" + std::to_string(record.maxTerm);
}

std::string WriteMaxValueSC(const MDL_RestrictMaxValueForSettlementCurrency& record)
{
    return Field(record.settlementCurrency) + "/" + Joined(record.lsClassCodes) + "/" + std::to_string(record.side) +
           "/" + WriteDouble(record.maxValue);
}

std::string WriteMaxValue(const MDL_RestrictMaxValue& record)
{
    return Joined(record.lsClassCodes) + "/" + std::to_string(record.side) + "/" + WriteDouble(record.maxValue);
}

std::string WriteOptionOrderBody(const MDL_RestrictOptionOrdersBody& body)
{
    return std::to_string(body.day) + "." + std::to_string(body.month) + "." + std::to_string(body.year) + "," +
           WriteDouble(body.max_dev_strike) + "," + std::to_string(body.minTerm) + "," + std::to_string(body.maxTerm);
}

bool InOptionOrderRecord::Read(const std::string& text, Slot& slot)
{
    slot.null = text == "null";
    if (slot.null)
        return true;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    slot.asset = text.substr(0, equals) == "\"\"" ? std::string() : text.substr(0, equals);
    const std::vector<std::string> parts = GetAllSubStrings(text.substr(equals + 1), ',');
    if (parts.size() != 4)
        return false;
    const std::vector<std::string> date = GetAllSubStrings(parts[0], '.');
    MDL_RestrictOptionOrdersBody& body = slot.record.restrBody;
    return date.size() == 3 && ReadInt(date[0], body.day) && ReadInt(date[1], body.month) &&
           ReadInt(date[2], body.year) && ReadDouble(parts[1], body.max_dev_strike) &&
           ReadInt(parts[2], body.minTerm) && ReadInt(parts[3], body.maxTerm);
}
} // namespace DL::HubCallShapes
