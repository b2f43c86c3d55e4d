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
struct PartnersRow : CodeListRow<PartnersRow, MDL_PartnersAndSettleCodesRestrictions>
{
    static constexpr MDL_Array<char*> Record::*kLists[] = {&Record::lsSettleCodes, &Record::lsCP};
    static std::vector<std::string> Entries(const std::string& text) { return GetAllSubStrings(text, '+'); }
    static bool Read(const std::string& item, Record& record, KeptCodes& kept);
};
using InPartnersRecords = InRecordList<PartnersRow>;
using InPartnersRecord = InOneOf<InPartnersRecords>;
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
struct RecordArrayRow : RecordListRow<Record>
{
    using Kept = TTextStore;
    static std::vector<std::string> Entries(const std::string& text) { return GetAllSubStrings(text, '+'); }
    static bool Read(const std::string& item, Record& record, TTextStore& store)
    {
        return Fill(GetAllSubStrings(item, '/'), record, store);
    }
};
template <class Record, bool (*Fill)(const std::vector<std::string>& fields, Record& record, TTextStore& store)>
using InRecordArray = InRecordList<RecordArrayRow<Record, Fill>>;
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
using InAssetTypeAndClasses = InOneOf<InRecordArray<MDL_AssetTypeAndClasses, FillAssetTypeAndClasses>>;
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
struct OptionOrderRow : KeptRecordRow<MDL_RestrictOptionOrders>
{
    // The base asset the record points at.
    using Kept = std::string;
    static bool Read(const std::string& text, MDL_RestrictOptionOrders& record, std::string& asset);
    static void Attach(MDL_RestrictOptionOrders& record, std::string& asset) { record.base_asset = asset.data(); }
};
using InOptionOrderRecord = InKeptRecord<OptionOrderRow>;
std::string WriteOptionOrderBody(const MDL_RestrictOptionOrdersBody& body);
using OutOptionOrderBody = OutHandedRecord<MDL_RestrictOptionOrdersBody, WriteOptionOrderBody>;
} // namespace DL::HubCallShapes
