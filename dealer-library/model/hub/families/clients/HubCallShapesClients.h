// The argument shapes of the client calls: client-to-list pairs, written records, the portfolio risk settings
// and templates (HubCallShapes.h tells what a shape is).
#pragma once

#include "HubCallShapes.h"

namespace DL::HubCallShapes
{
// A client and its trade-account list handed in as "client=list"; "null"
// passes a null record, a side written "null" a null text.
struct InStringToString
{
    using Param = const MDL_StringToString*;
    struct Slot
    {
        std::string client;
        std::string list;
        bool nullClient = false;
        bool nullList = false;
        bool null = false;
        MDL_StringToString record{};
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null)
            return true;
        const std::size_t at = text.find('=');
        if (at == std::string::npos)
            return false;
        slot.client = text.substr(0, at);
        slot.list = text.substr(at + 1);
        slot.nullClient = slot.client == "null";
        slot.nullList = slot.list == "null";
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.record.clientCode = slot.nullClient ? nullptr : slot.client.data();
        slot.record.trdAccList = slot.nullList ? nullptr : slot.list.data();
        return &slot.record;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// A list of records the call allocates: written as the records' texts
// joined by ";".
template <class Record, std::string (*WriteRecord)(const Record&)>
using OutWrittenRecords = OutRecords<Record, WriteRecord>;

inline std::string WriteClientCodeToTrdAcc(const MDL_ClientCodeToTrdAcc& record)
{
    return std::string(record.clientCode) + "=" + record.trdAcc;
}
inline std::string WriteClientCodeToTrdAccList(const MDL_ClientCodeToTrdAccList& record)
{
    return std::string(record.clientCode) + "=" + WriteCodes(record.lsTrdAccs);
}
// As a line of the replacement section: old code[,account]=new code[,account].
inline std::string WriteCodeToCode(const MDL_CodeToCodeTrdaccToTrdacc& record)
{
    const auto side = [](const char* code, const char* account)
    { return std::string(code) + (*account == '\0' ? "" : ",") + account; };
    return side(record.clientCode, record.trdAcc) + "=" + side(record.newClientCode, record.newTrdAcc);
}
inline std::string WriteSpreadTier(const MDL_SpreadTier& record)
{
    return std::string(record.tierName) + "=" + WriteInt(record.tierTerm);
}
// The scalar parameters the record marks present, "Key=value" joined by ","
// in the order of the section's keys.
inline std::string WriteRiskSettings(const MDL_PortfolioRiskConfigSettings& record)
{
    std::string text;
    const auto add = [&text](const char* key, const std::string& value)
    { text += (text.empty() ? "" : ",") + std::string(key) + "=" + value; };
#define RISK_SCALAR(key, value, flag, kind, older)                                                                     \
    if (record.flag)                                                                                                   \
        add(key, kind == 'D' ? WriteDouble(record.value) : WriteInt(static_cast<int>(record.value)));
#define DOUBLE 'D'
#define INT 'I'
#include "PortfolioRiskKeys.def"
#undef INT
#undef DOUBLE
#undef RISK_SCALAR
    return text;
}
using OutClientCodeToTrdAccs = OutWrittenRecords<MDL_ClientCodeToTrdAcc, WriteClientCodeToTrdAcc>;
using OutClientCodeToTrdAccLists = OutWrittenRecords<MDL_ClientCodeToTrdAccList, WriteClientCodeToTrdAccList>;
using OutCodeToCodes = OutWrittenRecords<MDL_CodeToCodeTrdaccToTrdacc, WriteCodeToCode>;
using OutSpreadTiers = OutWrittenRecords<MDL_SpreadTier, WriteSpreadTier>;
inline std::string WriteSpot(const MDL_AdditionalSpotActive& record)
{
    return std::string(record.spotCode) + "=" + WriteDouble(record.lotRatio);
}
using OutSpots = OutWrittenRecords<MDL_AdditionalSpotActive, WriteSpot>;
inline std::string WriteSpreadOrder(const MDL_BaseAssetsSpreadOrder& record)
{
    return std::string(record.firstBaseAsset) + "," + record.secondBaseAsset + "=" + WriteInt(record.seqNumber);
}
using OutSpreadOrders = OutWrittenRecords<MDL_BaseAssetsSpreadOrder, WriteSpreadOrder>;

// One pair of the spread order handed in as "first,second=order"; "null"
// a null record.
inline bool ReadSpreadOrder(const std::string& text, MDL_BaseAssetsSpreadOrder& record)
{
    const std::size_t comma = text.find(',');
    const std::size_t equal = text.find('=', comma == std::string::npos ? 0 : comma);
    if (comma == std::string::npos || equal == std::string::npos)
        return false;
    const std::string first = text.substr(0, comma);
    const std::string second = text.substr(comma + 1, equal - comma - 1);
    if (first.size() >= sizeof record.firstBaseAsset || second.size() >= sizeof record.secondBaseAsset)
        return false;
    first.copy(record.firstBaseAsset, first.size());
    second.copy(record.secondBaseAsset, second.size());
    return ReadInt(text.substr(equal + 1), record.seqNumber);
}
using InSpreadOrder = InRecordAt<MDL_BaseAssetsSpreadOrder, ReadSpreadOrder>;

// A record of portfolio-risk settings the call allocates: written as its
// present scalar parameters.
using OutRiskSettings = OutHandedRecord<MDL_PortfolioRiskConfigSettings, WriteRiskSettings>;

// Items "a=b" joined by ","; false for an item without "=".
inline bool ReadPairs(const std::string& text, std::vector<std::pair<std::string, std::string>>& pairs)
{
    pairs.clear();
    std::size_t from = 0;
    while (from <= text.size())
    {
        const std::size_t at = text.find(',', from);
        const std::string item = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
        const std::size_t equal = item.find('=');
        if (equal == std::string::npos)
            return false;
        pairs.emplace_back(item.substr(0, equal), item.substr(equal + 1));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return true;
}

// A record of portfolio-risk settings handed in: "null" a null record,
// "\"\"" one with nothing present, else scalar parameters "Key=value"
// joined by ",", keys as the section writes them.
inline bool ReadRiskSettings(const std::string& text, MDL_PortfolioRiskConfigSettings& record)
{
    MdlInit(record);
    if (text == "\"\"")
        return true;
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ReadPairs(text, pairs))
        return false;
    for (const auto& [key, value] : pairs)
    {
        double number = 0;
        if (!ReadDouble(value, number))
            return false;
        bool known = false;
#define RISK_SCALAR(name, field, flag, kind, older)                                                                    \
    if (key == name)                                                                                                   \
    {                                                                                                                  \
        record.field = static_cast<decltype(record.field)>(number);                                                    \
        record.flag = true;                                                                                            \
        known = true;                                                                                                  \
    }
#include "PortfolioRiskKeys.def"
#undef RISK_SCALAR
        if (!known)
            return false;
    }
    return true;
}
using InRiskSettings = InRecordAt<MDL_PortfolioRiskConfigSettings, ReadRiskSettings>;

// Records handed in as "a=b" pairs joined by ",", each made by Make
// (false when it does not take the pair): "null" a null list, "\"\"" an
// empty one.
template <class Record, bool (*Make)(const std::string&, const std::string&, Record&)>
struct InPairRecords
{
    using Param = const MDL_Array<Record>*;
    struct Slot
    {
        std::vector<Record> records;
        MDL_Array<Record> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        slot.records.clear();
        if (slot.null || text == "\"\"")
            return true;
        std::vector<std::pair<std::string, std::string>> pairs;
        if (!ReadPairs(text, pairs))
            return false;
        for (const auto& [first, second] : pairs)
        {
            Record record{};
            if (!Make(first, second, record))
                return false;
            slot.records.push_back(record);
        }
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : ListOf(slot.list, slot.records); }
    static std::string Write(const Slot&) { return std::string(); }
};

// Spot assets handed in as "code=lot ratio".
inline bool MakeSpot(const std::string& code, const std::string& ratio, MDL_AdditionalSpotActive& spot)
{
    if (code.size() >= sizeof spot.spotCode || !ReadDouble(ratio, spot.lotRatio))
        return false;
    code.copy(spot.spotCode, code.size());
    return true;
}
using InSpots = InPairRecords<MDL_AdditionalSpotActive, MakeSpot>;

// Named records of two code lists (complexity categories, instrument
// groups): "name=codes/codes" joined by ";", codes joined by ","; "null" a
// null list, "\"\"" an empty one. Handed out in the same form.
template <class Record, std::size_t N, char (Record::*Name)[N], MDL_Array<char*> Record::*First,
          MDL_Array<char*> Record::*Second>
struct NamedLists
{
    static std::string WriteRecord(const Record& record)
    {
        return std::string(record.*Name) + "=" + WriteCodes(record.*First) + "/" + WriteCodes(record.*Second);
    }
    struct In
    {
        using Param = const MDL_Array<Record>*;
        struct Slot
        {
            std::vector<std::string> names;
            std::vector<std::vector<std::string>> codes;
            std::vector<std::vector<char*>> pointers;
            std::vector<Record> records;
            MDL_Array<Record> list{};
            bool null = false;
        };
        static constexpr bool kOut = false;
        static std::vector<std::string> Split(const std::string& text, char delimiter)
        {
            std::vector<std::string> items;
            if (text.empty())
                return items;
            std::size_t from = 0;
            while (true)
            {
                const std::size_t at = text.find(delimiter, from);
                items.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
                if (at == std::string::npos)
                    return items;
                from = at + 1;
            }
        }
        static bool Read(const std::string& text, Slot& slot)
        {
            slot.null = text == "null";
            if (slot.null || text == "\"\"")
                return true;
            for (const std::string& item : Split(text, ';'))
            {
                const std::size_t equal = item.find('=');
                const std::size_t slash = item.find('/', equal == std::string::npos ? 0 : equal);
                if (equal == std::string::npos || slash == std::string::npos || equal >= N)
                    return false;
                slot.names.push_back(item.substr(0, equal));
                slot.codes.push_back(Split(item.substr(equal + 1, slash - equal - 1), ','));
                slot.codes.push_back(Split(item.substr(slash + 1), ','));
            }
            return true;
        }
        static Param Pass(Slot& slot)
        {
            if (slot.null)
                return nullptr;
            slot.pointers.clear();
            for (std::vector<std::string>& codes : slot.codes)
            {
                std::vector<char*> pointers;
                for (std::string& code : codes)
                    pointers.push_back(code.data());
                slot.pointers.push_back(std::move(pointers));
            }
            slot.records.assign(slot.names.size(), Record{});
            for (std::size_t i = 0; i < slot.names.size(); ++i)
            {
                Record& record = slot.records[i];
                slot.names[i].copy(record.*Name, slot.names[i].size());
                for (int side = 0; side < 2; ++side)
                {
                    std::vector<char*>& pointers = slot.pointers[2 * i + side];
                    MDL_Array<char*>& list = side == 0 ? record.*First : record.*Second;
                    list.count = pointers.size();
                    list.items = pointers.empty() ? nullptr : pointers.data();
                }
            }
            return ListOf(slot.list, slot.records);
        }
        static std::string Write(const Slot&) { return std::string(); }
    };
    using Out = OutWrittenRecords<Record, WriteRecord>;
};
using ComplexInstrumentsLists = NamedLists<MDL_ComplexInstruments, 13, &MDL_ComplexInstruments::complexityType,
                                           &MDL_ComplexInstruments::lsClasses, &MDL_ComplexInstruments::lsInstruments>;
using GroupsLists =
    NamedLists<MDL_GroupOfInstrumentsAndClasses, 13, &MDL_GroupOfInstrumentsAndClasses::groupName,
               &MDL_GroupOfInstrumentsAndClasses::lsClassCodes, &MDL_GroupOfInstrumentsAndClasses::lsInstrumentCodes>;
using InComplexInstruments = ComplexInstrumentsLists::In;
using OutComplexInstruments = ComplexInstrumentsLists::Out;
using InGroupsOfInstrumentsAndClasses = GroupsLists::In;
using OutGroupsOfInstrumentsAndClasses = GroupsLists::Out;
// Approvals: "client=categories" joined by ";"; the second list of the
// shared form stays empty.
struct ClientFIApprovesLists
{
    static std::string WriteRecord(const MDL_ClientFIApproves& record)
    {
        return std::string(record.complexityType) + "=" + WriteCodes(record.lsClients);
    }
    using Out = OutWrittenRecords<MDL_ClientFIApproves, WriteRecord>;
};
using OutClientFIApproves = ClientFIApprovesLists::Out;
// Approvals handed in: "client=categories" joined by ";", categories
// joined by ","; "null" a null list, "\"\"" an empty one.
struct InClientFIApproves
{
    using Param = const MDL_Array<MDL_ClientFIApproves>*;
    struct Slot
    {
        std::vector<std::string> clients;
        std::vector<std::vector<std::string>> codes;
        std::vector<std::vector<char*>> pointers;
        std::vector<MDL_ClientFIApproves> records;
        MDL_Array<MDL_ClientFIApproves> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        for (const std::string& item : ComplexInstrumentsLists::In::Split(text, ';'))
        {
            const std::size_t equal = item.find('=');
            if (equal == std::string::npos || equal >= sizeof(MDL_ClientFIApproves::complexityType))
                return false;
            slot.clients.push_back(item.substr(0, equal));
            slot.codes.push_back(ComplexInstrumentsLists::In::Split(item.substr(equal + 1), ','));
        }
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.clear();
        slot.records.assign(slot.clients.size(), MDL_ClientFIApproves{});
        for (std::size_t i = 0; i < slot.clients.size(); ++i)
        {
            std::vector<char*> pointers;
            for (std::string& code : slot.codes[i])
                pointers.push_back(code.data());
            slot.pointers.push_back(std::move(pointers));
        }
        for (std::size_t i = 0; i < slot.clients.size(); ++i)
        {
            slot.clients[i].copy(slot.records[i].complexityType, slot.clients[i].size());
            slot.records[i].lsClients.count = slot.pointers[i].size();
            slot.records[i].lsClients.items = slot.pointers[i].empty() ? nullptr : slot.pointers[i].data();
        }
        return ListOf(slot.list, slot.records);
    }
    static std::string Write(const Slot&) { return std::string(); }
};

inline std::string WriteDerivativesBaseAsset(const MDL_DerivativesBaseAsset& record)
{
    return std::string(record.code == nullptr ? "" : record.code) + "=" +
           (record.mappedCode == nullptr ? "" : record.mappedCode);
}
using OutDerivativesBaseAssets = OutWrittenRecords<MDL_DerivativesBaseAsset, WriteDerivativesBaseAsset>;

// Derivatives base assets handed in: "code=base asset" joined by ";";
// "null" a null list, "\"\"" an empty one.
struct InDerivativesBaseAssets
{
    using Param = const MDL_Array<MDL_DerivativesBaseAsset>*;
    struct Slot
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<MDL_DerivativesBaseAsset> records;
        MDL_Array<MDL_DerivativesBaseAsset> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        std::size_t from = 0;
        while (true)
        {
            const std::size_t at = text.find(';', from);
            const std::string item = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
            const std::size_t equal = item.find('=');
            if (equal == std::string::npos)
                return false;
            slot.pairs.emplace_back(item.substr(0, equal), item.substr(equal + 1));
            if (at == std::string::npos)
                return true;
            from = at + 1;
        }
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.records.clear();
        for (auto& [code, mapped] : slot.pairs)
            slot.records.push_back(MDL_DerivativesBaseAsset{code.data(), mapped.data()});
        return ListOf(slot.list, slot.records);
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// The main settings of the global configuration handed in: "null" a null
// record, "\"\"" one with nothing set, else "Key=value" joined by ",",
// keys as the section writes them; LimitKind and PortfolioValueMode mark
// their value present.
inline bool ReadMainRiskSettings(const std::string& text, MDL_MainSettingsOfPortfolioRiskConfigGlobal& r)
{
    MdlInit(r);
    if (text == "\"\"")
        return true;
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ReadPairs(text, pairs))
        return false;
    for (const auto& pair : pairs)
    {
        const std::string& key = pair.first;
        const std::string& value = pair.second;
        // A text as long as its field stays unterminated, so that the
        // call meets what a caller may hand it.
        const auto copy = [&value](char* field, std::size_t size)
        {
            if (value.size() > size)
                return false;
            value.copy(field, value.size());
            return true;
        };
        bool read = true;
        if (key == "BoardTag")
            read = copy(r.boardTag, sizeof r.boardTag);
        else if (key == "Currency")
            read = copy(r.currency, sizeof r.currency);
        else if (key == "LimitKind")
            read = r.isLimitKind = ReadInt(value, r.limitKind);
        else if (key == "OptionLiquidationValueByTheoreticalPrice")
            read = ReadInt(value, r.optionLiquidationValueByTheoreticalPrice);
        else if (key == "PortfolioValueMode")
            read = r.isPortfolioValueMode = ReadInt(value, r.portfolioValueMode);
        else if (key == "UseFullPortfolioValue")
            read = ReadInt(value, r.useFullPortfolioValue);
        else
            read = false;
        if (!read)
            return false;
    }
    return true;
}
using InMainRiskSettings = InRecordAt<MDL_MainSettingsOfPortfolioRiskConfigGlobal, ReadMainRiskSettings>;

// Spread tiers handed in as "name=term".
inline bool MakeSpreadTier(const std::string& name, const std::string& term, MDL_SpreadTier& tier)
{
    if (name.size() >= sizeof tier.tierName || !ReadInt(term, tier.tierTerm))
        return false;
    name.copy(tier.tierName, name.size());
    return true;
}
using InSpreadTiers = InPairRecords<MDL_SpreadTier, MakeSpreadTier>;

// The main settings of the global configuration the call allocates:
// written as InMainRiskSettings reads them, the fields it marks present.
inline std::string WriteMainRiskSettings(const MDL_MainSettingsOfPortfolioRiskConfigGlobal& r)
{
    std::string text;
    const auto add = [&text](const char* key, const std::string& value)
    { text += (text.empty() ? "" : ",") + std::string(key) + "=" + value; };
    if (r.boardTag[0] != '\0')
        add("BoardTag", std::string(r.boardTag, ::strnlen(r.boardTag, sizeof r.boardTag)));
    if (r.currency[0] != '\0')
        add("Currency", std::string(r.currency, ::strnlen(r.currency, sizeof r.currency)));
    if (r.isLimitKind)
        add("LimitKind", WriteInt(r.limitKind));
    if (r.optionLiquidationValueByTheoreticalPrice != 0)
        add("OptionLiquidationValueByTheoreticalPrice", WriteInt(r.optionLiquidationValueByTheoreticalPrice));
    if (r.isPortfolioValueMode)
        add("PortfolioValueMode", WriteInt(r.portfolioValueMode));
    if (r.useFullPortfolioValue != 0)
        add("UseFullPortfolioValue", WriteInt(r.useFullPortfolioValue));
    return text;
}
using OutMainRiskSettings = OutHandedRecord<MDL_MainSettingsOfPortfolioRiskConfigGlobal, WriteMainRiskSettings>;

// Portfolio-risk templates handed out as "template=main asset" joined by
// ";".
inline std::string WriteRiskTemplate(const MDL_PortfolioRiskConfigTemplateIdentifier& record)
{
    return std::string(record.templateCode == nullptr ? "" : record.templateCode) + "=" + record.mainAsset;
}
using OutRiskTemplates = OutWrittenRecords<MDL_PortfolioRiskConfigTemplateIdentifier, WriteRiskTemplate>;

// A template handed in as "template=main asset"; "null" a null record, a
// template written "null" a null code. A main asset as long as its field
// stays unterminated, as a caller may hand it.
struct InRiskTemplate
{
    using Param = const MDL_PortfolioRiskConfigTemplateIdentifier*;
    struct Slot
    {
        std::string code;
        MDL_PortfolioRiskConfigTemplateIdentifier record{};
        bool nullCode = false;
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null)
            return true;
        const std::size_t at = text.find('=');
        if (at == std::string::npos)
            return false;
        slot.code = text.substr(0, at);
        slot.nullCode = slot.code == "null";
        const std::string asset = text.substr(at + 1);
        if (asset.size() > sizeof slot.record.mainAsset)
            return false;
        asset.copy(slot.record.mainAsset, asset.size());
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.record.templateCode = slot.nullCode ? nullptr : slot.code.data();
        return &slot.record;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
} // namespace DL::HubCallShapes
