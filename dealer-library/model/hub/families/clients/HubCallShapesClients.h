// The argument shapes of the client calls: client-to-list pairs, written records, the portfolio risk settings
// and templates (HubCallShapes.h tells what a shape is).
#pragma once

#include "HubCallShapes.h"

namespace DL::HubCallShapes
{
// A client and its trade-account list handed in as "client=list"; "null"
// passes a null record, a side written "null" a null text.
// A text a record points at, where "null" stands for a null pointer.
struct NullableText
{
    std::string text;
    bool null = false;
    void Set(const std::string& from)
    {
        text = from;
        null = from == "null";
    }
    char* Pointer() { return null ? nullptr : text.data(); }
};
struct StringToStringRow : KeptRecordRow<MDL_StringToString>
{
    // The two sides the record points at.
    using Kept = std::pair<NullableText, NullableText>;
    static bool Read(const std::string& text, MDL_StringToString&, Kept& sides)
    {
        std::string client;
        std::string list;
        if (!SplitAtEquals(text, client, list))
            return false;
        sides.first.Set(client);
        sides.second.Set(list);
        return true;
    }
    static void Attach(MDL_StringToString& record, Kept& sides)
    {
        record.clientCode = sides.first.Pointer();
        record.trdAccList = sides.second.Pointer();
    }
};
using InStringToString = InKeptRecord<StringToStringRow>;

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
    for (const std::string& item : GetAllSubStrings(text, ','))
    {
        auto& [key, value] = pairs.emplace_back();
        if (!SplitAtEquals(item, key, value))
            return false;
    }
    return true;
}

// A record of settings handed in: "\"\"" one with nothing set, else pairs
// "Key=value" joined by ",", each read by readPair (false for a key it does
// not know or a value it refuses).
template <class Record, class ReadPair>
bool ReadSettingPairs(const std::string& text, Record& record, ReadPair readPair)
{
    MdlInit(record);
    if (text == "\"\"")
        return true;
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ReadPairs(text, pairs))
        return false;
    for (const auto& [key, value] : pairs)
        if (!readPair(key, value))
            return false;
    return true;
}

// A record of portfolio-risk settings handed in: "null" a null record,
// "\"\"" one with nothing present, else scalar parameters "Key=value"
// joined by ",", keys as the section writes them.
inline bool ReadRiskSettings(const std::string& text, MDL_PortfolioRiskConfigSettings& record)
{
    return ReadSettingPairs(text, record,
                            [&record](const std::string& key, const std::string& value)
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
                                return known;
                            });
}
using InRiskSettings = InRecordAt<MDL_PortfolioRiskConfigSettings, ReadRiskSettings>;

// Records handed in as "a=b" pairs joined by ",", each made by Make
// (false when it does not take the pair): "null" a null list, "\"\"" an
// empty one.
template <class Record, bool (*Make)(const std::string&, const std::string&, Record&)>
struct PairRecordsRow : RecordListRow<Record>
{
    static std::vector<std::string> Entries(const std::string& text) { return GetAllSubStrings(text, ','); }
    static bool Read(const std::string& item, Record& record, NoKept&)
    {
        std::string first;
        std::string second;
        return SplitAtEquals(item, first, second) && Make(first, second, record);
    }
};
template <class Record, bool (*Make)(const std::string&, const std::string&, Record&)>
using InPairRecords = InRecordList<PairRecordsRow<Record, Make>>;

// A record of a name and a value made from a pair "name=value": the name
// (shorter than its field N) into its field, the value read by ReadValue.
template <class Record, std::size_t N, char (Record::*Name)[N], class Value, Value Record::*Field,
          bool (*ReadValue)(const std::string&, Value&)>
bool MakeNamed(const std::string& name, const std::string& value, Record& record)
{
    if (name.size() >= N || !ReadValue(value, record.*Field))
        return false;
    name.copy(record.*Name, name.size());
    return true;
}

// Spot assets handed in as "code=lot ratio".
using InSpots = InPairRecords<
    MDL_AdditionalSpotActive,
    MakeNamed<MDL_AdditionalSpotActive, sizeof(MDL_AdditionalSpotActive::spotCode), &MDL_AdditionalSpotActive::spotCode,
              double, &MDL_AdditionalSpotActive::lotRatio, ReadDouble>>;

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
    struct Row : CodeListRow<Row, Record>
    {
        static constexpr MDL_Array<char*> Record::*kLists[] = {First, Second};
        static std::vector<std::string> Entries(const std::string& text) { return SplitCodes(text, ';'); }
        static bool Read(const std::string& item, Record& record, KeptCodes& kept)
        {
            return ReadKeyedCodes(item, '=', record.*Name, N - 1, 2, kept.codes);
        }
    };
    using In = InRecordList<Row>;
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
struct ClientFIApprovesRow : CodeListRow<ClientFIApprovesRow, MDL_ClientFIApproves>
{
    static constexpr MDL_Array<char*> MDL_ClientFIApproves::*kLists[] = {&MDL_ClientFIApproves::lsClients};
    static std::vector<std::string> Entries(const std::string& text) { return SplitCodes(text, ';'); }
    static bool Read(const std::string& item, MDL_ClientFIApproves& record, KeptCodes& kept)
    {
        return ReadKeyedCodes(item, '=', record.complexityType, sizeof record.complexityType - 1, 1, kept.codes);
    }
};
using InClientFIApproves = InRecordList<ClientFIApprovesRow>;

inline std::string WriteDerivativesBaseAsset(const MDL_DerivativesBaseAsset& record)
{
    return std::string(record.code == nullptr ? "" : record.code) + "=" +
           (record.mappedCode == nullptr ? "" : record.mappedCode);
}
using OutDerivativesBaseAssets = OutWrittenRecords<MDL_DerivativesBaseAsset, WriteDerivativesBaseAsset>;

// Derivatives base assets handed in: "code=base asset" joined by ";";
// "null" a null list, "\"\"" an empty one.
struct DerivativesBaseAssetsRow : RecordListRow<MDL_DerivativesBaseAsset>
{
    // The codes and base assets the records point at.
    using Kept = std::deque<std::pair<std::string, std::string>>;
    static bool Read(const std::string& item, MDL_DerivativesBaseAsset&, Kept& kept)
    {
        auto& [code, mapped] = kept.emplace_back();
        return SplitAtEquals(item, code, mapped);
    }
    static void Attach(std::vector<MDL_DerivativesBaseAsset>& records, Kept& kept)
    {
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i] = {kept[i].first.data(), kept[i].second.data()};
    }
};
using InDerivativesBaseAssets = InRecordList<DerivativesBaseAssetsRow>;

// The main settings of the global configuration handed in: "null" a null
// record, "\"\"" one with nothing set, else "Key=value" joined by ",",
// keys as the section writes them; LimitKind and PortfolioValueMode mark
// their value present.
inline bool ReadMainRiskSettings(const std::string& text, MDL_MainSettingsOfPortfolioRiskConfigGlobal& r)
{
    return ReadSettingPairs(text, r,
                            [&r](const std::string& key, const std::string& value)
                            {
                                // A text as long as its field stays unterminated, so that the
                                // call meets what a caller may hand it.
                                const auto copy = [&value](char* field, std::size_t size)
                                {
                                    if (value.size() > size)
                                        return false;
                                    value.copy(field, value.size());
                                    return true;
                                };
                                if (key == "BoardTag")
                                    return copy(r.boardTag, sizeof r.boardTag);
                                if (key == "Currency")
                                    return copy(r.currency, sizeof r.currency);
                                if (key == "LimitKind")
                                    return r.isLimitKind = ReadInt(value, r.limitKind);
                                if (key == "OptionLiquidationValueByTheoreticalPrice")
                                    return ReadInt(value, r.optionLiquidationValueByTheoreticalPrice);
                                if (key == "PortfolioValueMode")
                                    return r.isPortfolioValueMode = ReadInt(value, r.portfolioValueMode);
                                if (key == "UseFullPortfolioValue")
                                    return ReadInt(value, r.useFullPortfolioValue);
                                return false;
                            });
}
using InMainRiskSettings = InRecordAt<MDL_MainSettingsOfPortfolioRiskConfigGlobal, ReadMainRiskSettings>;

// Spread tiers handed in as "name=term".
using InSpreadTiers =
    InPairRecords<MDL_SpreadTier, MakeNamed<MDL_SpreadTier, sizeof(MDL_SpreadTier::tierName), &MDL_SpreadTier::tierName,
                                            int, &MDL_SpreadTier::tierTerm, ReadInt>>;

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
struct RiskTemplateRow : KeptRecordRow<MDL_PortfolioRiskConfigTemplateIdentifier>
{
    // The template code the record points at.
    using Kept = NullableText;
    static bool Read(const std::string& text, MDL_PortfolioRiskConfigTemplateIdentifier& record, NullableText& code)
    {
        std::string name;
        std::string asset;
        if (!SplitAtEquals(text, name, asset) || asset.size() > sizeof record.mainAsset)
            return false;
        code.Set(name);
        asset.copy(record.mainAsset, asset.size());
        return true;
    }
    static void Attach(MDL_PortfolioRiskConfigTemplateIdentifier& record, NullableText& code)
    {
        record.templateCode = code.Pointer();
    }
};
using InRiskTemplate = InKeptRecord<RiskTemplateRow>;
} // namespace DL::HubCallShapes
