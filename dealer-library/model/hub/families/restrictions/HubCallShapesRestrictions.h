// The argument shapes of the restriction calls (HubCallShapes.h tells what a shape is).
#pragma once

#include "HubCallShapes.h"

namespace DL::HubCallShapes
{
// (security, side) records handed out: written as "code:side" joined by ",".
struct OutSecuritiesBySide : OutHandedList<MDL_Array<MDL_SecurityBySide>>
{
    using Slot = typename OutHandedList<MDL_Array<MDL_SecurityBySide>>::Slot;
    static std::string Write(const Slot& slot);
};

// "class:side".
std::string WriteClassBySide(const MDL_ClassBySide& record);
// "code{A=terms;B=terms;S=terms}" with the sides in use only, the terms
// joined by "," (-1: any term).
std::string WriteProhibitRepoTerms(const MDL_ProhibitREPOByFirstPartSideAndTerm& record);
// "accounts@hh:mm-hh:mm" ("-" for no accounts; the times only with a period).
std::string WriteRestrictSecurityRow(const MDL_RestrictSecurityByClass& record);
using OutRestrictSecurityRows = OutRecords<MDL_RestrictSecurityByClass, WriteRestrictSecurityRow, ' '>;
using OutClassesBySide = OutRecords<MDL_ClassBySide, WriteClassBySide, ','>;

// Partners-and-settle-codes records handed in and out, each written
// "class/settle codes/side/maximum term/partners" (codes joined by ",").
// In: "null" passes null; records are joined by "+", "\"\"" is no record.
struct InPartnersRecords
{
    using Param = const MDL_Array<MDL_PartnersAndSettleCodesRestrictions>*;
    struct Slot
    {
        std::vector<std::vector<std::string>> settles;
        std::vector<std::vector<std::string>> partners;
        std::vector<std::vector<char*>> pointers;
        std::vector<MDL_PartnersAndSettleCodesRestrictions> records;
        MDL_Array<MDL_PartnersAndSettleCodesRestrictions> list{0, nullptr};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot);
    static Param Pass(Slot& slot);
    static std::string Write(const Slot&) { return std::string(); }
};
struct InPartnersRecord
{
    using Param = const MDL_PartnersAndSettleCodesRestrictions*;
    using Slot = InPartnersRecords::Slot;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        return InPartnersRecords::Read(text, slot) && (slot.null || slot.records.size() == 1);
    }
    static Param Pass(Slot& slot)
    {
        const auto* list = InPartnersRecords::Pass(slot);
        return list == nullptr ? nullptr : list->items;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
// "asset=day.month.year,deviation,minimum term,maximum term".
std::string WriteOptionOrderRestriction(const MDL_RestrictOptionOrders& record);
using OutOptionOrderRestrictions = OutRecords<MDL_RestrictOptionOrders, WriteOptionOrderRestriction, ' '>;
// Texts a record handed in points into, kept where they do not move.
struct TTextStore
{
    // The codes of text split at "," (none for an empty text) as a list.
    MDL_Array<char*> List(const std::string& text);
    std::deque<std::vector<std::string>> texts;
    std::deque<std::vector<char*>> pointers;
};
// Records handed in: "null" passes null, "\"\"" no record; records are
// joined by "+" and their fields by "/", read by Fill.
template <class Record, bool (*Fill)(const std::vector<std::string>& fields, Record& record, TTextStore& store)>
struct InRecordArray
{
    using Param = const MDL_Array<Record>*;
    struct Slot
    {
        TTextStore store;
        std::vector<Record> records;
        MDL_Array<Record> list{0, nullptr};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "\"\"")
            return true;
        for (const std::string& item : GetAllSubStrings(text, '+'))
        {
            Record record{};
            if (!Fill(GetAllSubStrings(item, '/'), record, slot.store))
                return false;
            slot.records.push_back(record);
        }
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : ListOf(slot.list, slot.records); }
    static std::string Write(const Slot&) { return std::string(); }
};
// "cp/currency/classes/instruments", "currency/classes/instruments",
// "cp/currency/face value currency/classes/term",
// "currency/face value currency/classes/term", "currency/classes/side/value"
// and "classes/side/value".
bool FillProhibitedCP(const std::vector<std::string>& fields, MDL_ProhibitedCPAndSettlementCurrency& record,
                      TTextStore& store);
bool FillProhibitedSC(const std::vector<std::string>& fields, MDL_ProhibitedSettlementCurrency& record,
                      TTextStore& store);
bool FillRepoWithCP(const std::vector<std::string>& fields, MDL_RestrictREPOWithCPBasedOnTerm& record,
                    TTextStore& store);
bool FillRepoByTerm(const std::vector<std::string>& fields, MDL_RestrictREPOBasedOnTerm& record, TTextStore& store);
bool FillMaxValueSC(const std::vector<std::string>& fields, MDL_RestrictMaxValueForSettlementCurrency& record,
                    TTextStore& store);
bool FillMaxValue(const std::vector<std::string>& fields, MDL_RestrictMaxValue& record, TTextStore& store);
using InProhibitedCPRecords = InRecordArray<MDL_ProhibitedCPAndSettlementCurrency, FillProhibitedCP>;
using InProhibitedSCRecords = InRecordArray<MDL_ProhibitedSettlementCurrency, FillProhibitedSC>;
using InRepoWithCPRecords = InRecordArray<MDL_RestrictREPOWithCPBasedOnTerm, FillRepoWithCP>;
using InRepoByTermRecords = InRecordArray<MDL_RestrictREPOBasedOnTerm, FillRepoByTerm>;
using InMaxValueSCRecords = InRecordArray<MDL_RestrictMaxValueForSettlementCurrency, FillMaxValueSC>;
using InMaxValueRecords = InRecordArray<MDL_RestrictMaxValue, FillMaxValue>;
// "classes/asset type/side/maximum settle date" and "classes/asset type/side".
bool FillMaxSettleDate(const std::vector<std::string>& fields, MDL_MaxSettleDateByAssetType& record, TTextStore& store);
bool FillAssetTypeAndClasses(const std::vector<std::string>& fields, MDL_AssetTypeAndClasses& record,
                             TTextStore& store);
using InMaxSettleDateRecords = InRecordArray<MDL_MaxSettleDateByAssetType, FillMaxSettleDate>;
struct InAssetTypeAndClasses
{
    using Records = InRecordArray<MDL_AssetTypeAndClasses, FillAssetTypeAndClasses>;
    using Param = const MDL_AssetTypeAndClasses*;
    using Slot = Records::Slot;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        return Records::Read(text, slot) && (slot.null || slot.records.size() == 1);
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : slot.records.data(); }
    static std::string Write(const Slot&) { return std::string(); }
};
std::string WriteMaxSettleDate(const MDL_MaxSettleDateByAssetType& record);
using OutMaxSettleDateRecords = OutRecords<MDL_MaxSettleDateByAssetType, WriteMaxSettleDate, ' '>;
std::string WritePartnersRecord(const MDL_PartnersAndSettleCodesRestrictions& record);
using OutPartnersRecords = OutRecords<MDL_PartnersAndSettleCodesRestrictions, WritePartnersRecord, ' '>;
using OutProhibitRepoTerms = OutRecords<MDL_ProhibitREPOByFirstPartSideAndTerm, WriteProhibitRepoTerms, ' '>;
// The counterparty, settlement-currency and maximum-value records handed
// out, each written in the form its "In" shape reads.
std::string WriteProhibitedCP(const MDL_ProhibitedCPAndSettlementCurrency& record);
std::string WriteProhibitedSC(const MDL_ProhibitedSettlementCurrency& record);
std::string WriteRepoWithCP(const MDL_RestrictREPOWithCPBasedOnTerm& record);
std::string WriteRepoByTerm(const MDL_RestrictREPOBasedOnTerm& record);
std::string WriteMaxValueSC(const MDL_RestrictMaxValueForSettlementCurrency& record);
std::string WriteMaxValue(const MDL_RestrictMaxValue& record);
using OutProhibitedCPRecords = OutRecords<MDL_ProhibitedCPAndSettlementCurrency, WriteProhibitedCP, ' '>;
using OutProhibitedSCRecords = OutRecords<MDL_ProhibitedSettlementCurrency, WriteProhibitedSC, ' '>;
using OutRepoWithCPRecords = OutRecords<MDL_RestrictREPOWithCPBasedOnTerm, WriteRepoWithCP, ' '>;
using OutRepoByTermRecords = OutRecords<MDL_RestrictREPOBasedOnTerm, WriteRepoByTerm, ' '>;
using OutMaxValueSCRecords = OutRecords<MDL_RestrictMaxValueForSettlementCurrency, WriteMaxValueSC, ' '>;
using OutMaxValueRecords = OutRecords<MDL_RestrictMaxValue, WriteMaxValue, ' '>;
// One option-order restriction handed in, read in the form its writer
// gives ("asset=day.month.year,deviation,minimum term,maximum term"), and
// the body of one handed out ("day.month.year,deviation,minimum,maximum").
struct InOptionOrderRecord
{
    using Param = const MDL_RestrictOptionOrders*;
    struct Slot
    {
        std::string asset;
        MDL_RestrictOptionOrders record{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot);
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.record.base_asset = slot.asset.data();
        return &slot.record;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
std::string WriteOptionOrderBody(const MDL_RestrictOptionOrdersBody& body);
using OutOptionOrderBody = OutHandedRecord<MDL_RestrictOptionOrdersBody, WriteOptionOrderBody>;
} // namespace DL::HubCallShapes
