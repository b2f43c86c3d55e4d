// The converters of the risk, restriction and commission rows, beside the
// common ones of Converters.h:
//
//   RiskSettings(s)        portfolio-risk settings for a setter; a code of a
//                          spread list that does not fit whole refuses the
//                          request with its too-long code
//   OutRisk(s, firm)       portfolio-risk settings a getter hands out,
//                          copied into the section (its lists appended)
//   SpreadOrder(s)         one pair of the spread order; a base asset the
//                          field cannot hold whole is refused as a too-long
//                          security code
//   OptionOrder(s)         one option-order restriction, its base asset as
//                          the record's own text
//   OutBody(s, firm)       an option-order restriction body handed out
//   Discounts(s)           the discounts of a security; "INVALID_VALUE" (the
//                          record's start value, so also an absent key)
//                          passes no risk currency
//   OutDiscounts(s)        the discounts a getter fills; no risk currency
//                          comes back as an empty text
//   PartnersRecord(s)      one restriction of partners and settle codes, its
//                          class of up to 15 characters (the keywords);
//                          PartnersRecords(l) a list of them
//   ProhibitedCPs(l), RepoWithCPTerms(l), RepoTerms(l)
//                          entries of counterparty and REPO restrictions;
//                          a CP code, currency or (REPO) class code its
//                          field cannot hold whole is refused, never cut
//   One<M>(s, New, Free)   one record as the single item of the module's
//                          list converters, passed by address
//   CommissionTypeAndRate(s), ScaleParams(s), ClassCommissions(l)
//                          commission records; a tariff-plan name or class
//                          code its field cannot hold whole is refused
//   OutOne<M>(s, firm)     one record of shape M handed out, into a section
//   KnownClasses()         a copy of the port's class codes, as a text list
//   Securities<M>(l), Coeffs(s), OneSecurity<M>(s)
//                          security weights, coefficients, position and
//                          repo-discount restrictions; a code its field
//                          cannot hold whole is refused
//   MaxValues(l)           maximum values by settlement currency
//   ComplexInstruments(l), ApprovedClients(l), InstrumentGroups(l)
//                          the named lists of the global settings
//   NameOrAll(t)           null for an empty name or "<ALL>" (that case
//                          only), else the text cut to 12 characters
//   SettleDates(l)         maximum settle dates by asset type, the array
//                          built here, each class list in its own buffers
//   OutEach<Item>(l, firm) a list handed out in the function layer's shape
//                          Item: each item appended to the list field
//                          through Fill, the list handed back (also an
//                          empty one; none handed out leaves the field as
//                          loaded)
//
// Lifetimes as in Converters.h: what a converter owns lives until the end
// of the row's call expression, and out converters copy when it ends.
#pragma once

#include "Converters.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace DLHandlers
{
// Settings of a portfolio-risk configuration built for one call.
class RiskSettingsArg
{
public:
    explicit RiskSettingsArg(const TDL_PortfolioRiskConfigSettings& settings)
    {
        // A refusing conversion has released what it built.
        const int32_t code = get_PortfolioRiskConfigSettings(&m_settings, &settings);
        if (code != MDL_OK)
            throw Refusal{code};
    }
    RiskSettingsArg(const RiskSettingsArg&) = delete;
    RiskSettingsArg& operator=(const RiskSettingsArg&) = delete;
    ~RiskSettingsArg() { Free_PortfolioRiskConfigSettings(m_settings); }
    operator const MDL_PortfolioRiskConfigSettings*() const { return &m_settings; }

private:
    MDL_PortfolioRiskConfigSettings m_settings{};
};
inline RiskSettingsArg RiskSettings(const TDL_PortfolioRiskConfigSettings& settings)
{
    return RiskSettingsArg(settings);
}

// Settings handed out by the firm's function layer.
class RiskSettingsOut
{
public:
    RiskSettingsOut(TDL_PortfolioRiskConfigSettings& field, const std::string& firm) : m_field(field), m_firm(firm) {}
    RiskSettingsOut(const RiskSettingsOut&) = delete;
    RiskSettingsOut& operator=(const RiskSettingsOut&) = delete;
    ~RiskSettingsOut()
    {
        if (m_settings == nullptr)
            return;
        set_PortfolioRiskConfigSettings(&m_field, m_settings);
        MDL_FreeMemory(m_firm.c_str(), reinterpret_cast<void**>(&m_settings));
    }
    operator MDL_PortfolioRiskConfigSettings**() { return &m_settings; }

private:
    TDL_PortfolioRiskConfigSettings& m_field;
    const std::string& m_firm;
    MDL_PortfolioRiskConfigSettings* m_settings = nullptr;
};
inline RiskSettingsOut OutRisk(TDL_PortfolioRiskConfigSettings& field, const std::string& firm)
{
    return RiskSettingsOut(field, firm);
}

// A record of the function layer built for one call and passed by address.
template <class M>
class RecordArg
{
public:
    operator const M*() const { return &value; }
    operator M*() { return &value; }

    M value{};
};

inline RecordArg<MDL_BaseAssetsSpreadOrder> SpreadOrder(const TDL_BaseAssetsSpreadOrder& pair)
{
    RecordArg<MDL_BaseAssetsSpreadOrder> arg;
    CopyCode(arg.value.firstBaseAsset, pair.firstBaseAsset, Security);
    CopyCode(arg.value.secondBaseAsset, pair.secondBaseAsset, Security);
    arg.value.seqNumber = pair.seqNumber;
    return arg;
}

inline RecordArg<MDL_RestrictOptionOrders> OptionOrder(TDL_RestrictOptionOrders& restriction)
{
    RecordArg<MDL_RestrictOptionOrders> arg;
    arg.value.base_asset = restriction.base_asset.data();
    const TDL_RestrictOptionOrdersBody& body = restriction.restrBody;
    arg.value.restrBody.day = body.day;
    arg.value.restrBody.month = body.month;
    arg.value.restrBody.year = body.year;
    arg.value.restrBody.minTerm = body.minTerm;
    arg.value.restrBody.maxTerm = body.maxTerm;
    arg.value.restrBody.max_dev_strike = body.max_dev_strike;
    return arg;
}

inline RecordArg<MDL_Discounts> Discounts(TDL_Discounts& discounts)
{
    RecordArg<MDL_Discounts> arg;
    MDL_Discounts& d = arg.value;
    d.KLong = discounts.KLong;
    d.KShort = discounts.KShort;
    d.DLong = discounts.DLong;
    d.DShort = discounts.DShort;
    d.DLong_min = discounts.DLong_min;
    d.DShort_min = discounts.DShort_min;
    d.riskCurrency = discounts.riskCurrency == INVALID_VALUE ? nullptr : discounts.riskCurrency.data();
    d.isCollateral = discounts.isCollateral;
    d.isShortPosAllowed = discounts.isShortPosAllowed;
    return arg;
}

inline auto OutDiscounts(TDL_Discounts& discounts)
{
    return Out<MDL_Discounts>(
        [&discounts](const MDL_Discounts& d)
        {
            discounts.KLong = d.KLong;
            discounts.KShort = d.KShort;
            discounts.DLong = d.DLong;
            discounts.DShort = d.DShort;
            discounts.DLong_min = d.DLong_min;
            discounts.DShort_min = d.DShort_min;
            discounts.riskCurrency = d.riskCurrency != nullptr ? d.riskCurrency : "";
            discounts.isCollateral = d.isCollateral;
            discounts.isShortPosAllowed = d.isShortPosAllowed;
        });
}

// ---- items handed out, into the request record's items

inline void Fill(TDL_PortfolioRiskConfigTemplateIdentifier& out, const MDL_PortfolioRiskConfigTemplateIdentifier& in)
{
    out.templateCode = in.templateCode != nullptr ? in.templateCode : "";
    out.mainAsset = FieldText(in.mainAsset);
}
inline void Fill(TDL_BaseAssetsSpreadOrder& out, const MDL_BaseAssetsSpreadOrder& in)
{
    out.firstBaseAsset = FieldText(in.firstBaseAsset);
    out.secondBaseAsset = FieldText(in.secondBaseAsset);
    out.seqNumber = in.seqNumber;
}
inline void FillTexts(TextList& out, const MDL_Array<char*>& in)
{
    for (uint64_t i = 0; i < in.count; ++i)
        out.emplace_back(in.items[i] != nullptr ? in.items[i] : "");
}
inline void Fill(TDL_VolumeRestrictionByAvgTurnover& out, const MDL_VolumeRestrictionByAvgTurnover& in)
{
    FillTexts(out.classList, in.classList);
    FillTexts(out.instrList, in.instrList);
    out.restPercent = in.restPercent;
    out.alertPercent = in.alertPercent;
    out.valuationClass = FieldText(in.valuationClass);
}
inline void Fill(TDL_VolumeRestriction& out, const MDL_VolumeRestriction& in)
{
    out.classCode = FieldText(in.classCode);
    out.restPercent = in.restPercent;
    out.alertPercent = in.alertPercent;
    out.valuationClass = FieldText(in.valuationClass);
}
inline void Fill(TDL_RestrictOptionOrdersBody& out, const MDL_RestrictOptionOrdersBody& in)
{
    out.day = in.day;
    out.month = in.month;
    out.year = in.year;
    out.minTerm = in.minTerm;
    out.maxTerm = in.maxTerm;
    out.max_dev_strike = in.max_dev_strike;
}
inline void Fill(TDL_RestrictOptionOrders& out, const MDL_RestrictOptionOrders& in)
{
    out.base_asset = in.base_asset != nullptr ? in.base_asset : "";
    Fill(out.restrBody, in.restrBody);
}
inline void Fill(TDL_RestrictSecurityByClass& out, const MDL_RestrictSecurityByClass& in)
{
    FillTexts(out.lsTradeAccounts, in.lsTradeAccounts);
    out.isPeriodExists = in.isPeriodExists;
    out.FromTimeHours = in.fromTimeHours;
    out.FromTimeMinutes = in.fromTimeMinutes;
    out.TillTimeHours = in.tillTimeHours;
    out.TillTimeMinutes = in.tillTimeMinutes;
}
inline void Fill(TDL_ClassBySide& out, const MDL_ClassBySide& in)
{
    out.classCode = FieldText(in.classCode);
    out.side = in.side;
}
inline void Fill(TDL_SecurityBySide& out, const MDL_SecurityBySide& in)
{
    out.secCode = FieldText(in.secCode);
    out.side = in.side;
}
inline void Fill(TDL_TranoutTag& out, const MDL_TranoutTag& in)
{
    out.nonTradeInstrument = FieldText(in.nonTradeInstrument);
    out.classCode = FieldText(in.classCode);
    out.currency = FieldText(in.currency);
}

inline void Fill(TDL_MaxPositionLimit& out, const MDL_MaxPositionLimit& in)
{
    FillTexts(out.lsInstruments, in.lsInstruments);
    out.isLongPosLimit = in.isLongPosLimit;
    out.longPosLimit = in.longPosLimit;
    out.isShortPosLimit = in.isShortPosLimit;
    out.shortPosLimit = in.shortPosLimit;
}
inline void Fill(TDL_MaxSettleDateByAssetType& out, const MDL_MaxSettleDateByAssetType& in)
{
    FillTexts(out.assetTypesAndClasses.lsClasses, in.lsClasses);
    out.assetTypesAndClasses.assetType = in.assetType;
    out.assetTypesAndClasses.side = in.side;
    out.maxSettleDate = in.maxSettleDate;
}

// Maximum settle dates for one call: every element's classes in buffers of
// their own, the array and its class lists released with the call.
class SettleDatesArg
{
public:
    explicit SettleDatesArg(const std::vector<TDL_MaxSettleDateByAssetType>& list)
        : m_classes(list.size()), m_items(list.size())
    {
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const TDL_ByAssetTypeAndClasses& source = list[i].assetTypesAndClasses;
            for (std::string_view code : source.lsClasses)
                m_classes[i].push_back(KeepText(m_texts, code, code.size() + 1));
            m_items[i].lsClasses.count = m_classes[i].size();
            m_items[i].lsClasses.items = m_classes[i].data();
            m_items[i].assetType = source.assetType;
            m_items[i].side = source.side;
            m_items[i].maxSettleDate = list[i].maxSettleDate;
        }
        m_array.count = m_items.size();
        m_array.items = m_items.data();
    }
    SettleDatesArg(const SettleDatesArg&) = delete;
    SettleDatesArg& operator=(const SettleDatesArg&) = delete;
    operator MDL_Array<MDL_MaxSettleDateByAssetType>*() { return &m_array; }
    operator const MDL_Array<MDL_MaxSettleDateByAssetType>*() { return &m_array; }

private:
    TextBuffers m_texts;
    std::vector<std::vector<char*>> m_classes;
    std::vector<MDL_MaxSettleDateByAssetType> m_items;
    MDL_Array<MDL_MaxSettleDateByAssetType> m_array{};
};
inline SettleDatesArg SettleDates(const std::vector<TDL_MaxSettleDateByAssetType>& list)
{
    return SettleDatesArg(list);
}

inline void Fill(TDL_PartnersAndSettleCodesRestrictions& out, const MDL_PartnersAndSettleCodesRestrictions& in)
{
    out.classCode = FieldText(in.classCode);
    FillTexts(out.lsSettleCodes, in.lsSettleCodes);
    out.operationSide = in.operationSide;
    out.maxTerm = in.maxTerm;
    FillTexts(out.lsCP, in.lsCP);
}

inline auto PartnersRecords(const std::vector<TDL_PartnersAndSettleCodesRestrictions>& list)
{
    return Arr<MDL_Array<MDL_PartnersAndSettleCodesRestrictions>>(
        list, New_MDL_ArrayPartnersAndSettleCodesRestrictions<TDL_PartnersAndSettleCodesRestrictions>,
        Free_MDL_ArrayPartnersAndSettleCodesRestrictions);
}

inline void Fill(TDL_ProhibitedCPAndSettlementCurrency& out, const MDL_ProhibitedCPAndSettlementCurrency& in)
{
    out.cP = FieldText(in.cP);
    out.settlementCurrency = FieldText(in.settlementCurrency);
    FillTexts(out.lsClassCodes, in.lsClassCodes);
    FillTexts(out.lsInstrumentCodes, in.lsInstrumentCodes);
}
inline void Fill(TDL_RestrictREPOWithCPBasedOnTerm& out, const MDL_RestrictREPOWithCPBasedOnTerm& in)
{
    out.cP = FieldText(in.cP);
    out.settlementCurrency = FieldText(in.settlementCurrency);
    out.faceValueCurrency = FieldText(in.faceValueCurrency);
    FillTexts(out.lsClassCodes, in.lsClassCodes);
    out.maxTerm = in.maxTerm;
}
inline void Fill(TDL_RestrictREPOBasedOnTerm& out, const MDL_RestrictREPOBasedOnTerm& in)
{
    out.settlementCurrency = FieldText(in.settlementCurrency);
    out.faceValueCurrency = FieldText(in.faceValueCurrency);
    FillTexts(out.lsClassCodes, in.lsClassCodes);
    out.maxTerm = in.maxTerm;
}

inline constexpr CodeKind Partner = static_cast<CodeKind>(MDL_PARTNER_CODE_TOO_LONG);

// Records of the function layer built for one call with the lists of texts
// they point into; all of it released with the call.
template <class M>
class EntriesArg
{
public:
    template <class P, class Make>
    EntriesArg(const std::vector<P>& source, Make make) : m_items(source.size())
    {
        for (std::size_t i = 0; i < source.size(); ++i)
            make(*this, m_items[i], source[i]);
        m_array.count = m_items.size();
        m_array.items = m_items.data();
    }
    EntriesArg(const EntriesArg&) = delete;
    EntriesArg& operator=(const EntriesArg&) = delete;
    operator MDL_Array<M>*() { return &m_array; }
    operator const MDL_Array<M>*() { return &m_array; }

    // The codes into the list out; width 0 keeps every code whole, else
    // each sits in a buffer of width bytes and one that does not fit whole
    // is refused as kind.
    void Codes(MDL_Array<char*>& out, const TextList& codes, std::size_t width = 0, CodeKind kind = Class)
    {
        std::vector<char*>& list = m_lists.emplace_back();
        for (std::string_view code : codes)
        {
            if (width != 0 && code.size() + 1 > width)
                throw Refusal{kind};
            list.push_back(KeepText(m_texts, code, width != 0 ? width : code.size() + 1));
        }
        out.count = list.size();
        out.items = list.data();
    }

private:
    TextBuffers m_texts;
    std::vector<std::vector<char*>> m_lists;
    std::vector<M> m_items;
    MDL_Array<M> m_array{};
};

// Prohibited counterparties with settlement currencies: a CP code or a
// currency its field cannot hold whole is refused; classes and instruments
// go whole.
inline EntriesArg<MDL_ProhibitedCPAndSettlementCurrency> ProhibitedCPs(
    const std::vector<TDL_ProhibitedCPAndSettlementCurrency>& list)
{
    return EntriesArg<MDL_ProhibitedCPAndSettlementCurrency>(
        list,
        [&](auto& arg, MDL_ProhibitedCPAndSettlementCurrency& e, const TDL_ProhibitedCPAndSettlementCurrency& p)
        {
            CopyCode(e.cP, p.cP, Partner);
            CopyCode(e.settlementCurrency, p.settlementCurrency, Currency);
            arg.Codes(e.lsClassCodes, p.lsClassCodes);
            arg.Codes(e.lsInstrumentCodes, p.lsInstrumentCodes);
        });
}
// REPO term restrictions: every code, each class code too, in its 13-byte
// field, refused with its too-long code when it does not fit whole.
inline EntriesArg<MDL_RestrictREPOWithCPBasedOnTerm> RepoWithCPTerms(
    const std::vector<TDL_RestrictREPOWithCPBasedOnTerm>& list)
{
    return EntriesArg<MDL_RestrictREPOWithCPBasedOnTerm>(
        list,
        [&](auto& arg, MDL_RestrictREPOWithCPBasedOnTerm& e, const TDL_RestrictREPOWithCPBasedOnTerm& p)
        {
            CopyCode(e.cP, p.cP, Partner);
            CopyCode(e.settlementCurrency, p.settlementCurrency, Currency);
            CopyCode(e.faceValueCurrency, p.faceValueCurrency, Currency);
            arg.Codes(e.lsClassCodes, p.lsClassCodes, 13, Class);
            e.maxTerm = p.maxTerm;
        });
}
inline EntriesArg<MDL_RestrictREPOBasedOnTerm> RepoTerms(const std::vector<TDL_RestrictREPOBasedOnTerm>& list)
{
    return EntriesArg<MDL_RestrictREPOBasedOnTerm>(
        list,
        [&](auto& arg, MDL_RestrictREPOBasedOnTerm& e, const TDL_RestrictREPOBasedOnTerm& p)
        {
            CopyCode(e.settlementCurrency, p.settlementCurrency, Currency);
            CopyCode(e.faceValueCurrency, p.faceValueCurrency, Currency);
            arg.Codes(e.lsClassCodes, p.lsClassCodes, 13, Class);
            e.maxTerm = p.maxTerm;
        });
}

inline void Fill(TDL_MinOrderQty& out, const MDL_MinOrderQty& in)
{
    FillTexts(out.lsClasses, in.lsClasses);
    FillTexts(out.lsInstruments, in.lsInstruments);
    out.qty = in.qty;
}
inline void Fill(TDL_MinOrderValue& out, const MDL_MinOrderValue& in)
{
    FillTexts(out.lsClasses, in.lsClasses);
    FillTexts(out.lsInstruments, in.lsInstruments);
    out.value = in.value;
    out.currency = FieldText(in.currency);
}

// One record converted as the one item of a list by the module's New_ and
// Free_ converters, passed by address.
template <class M, class P, class Free>
class OneArg
{
public:
    template <class New>
    OneArg(const P& record, New make, Free free) : m_one{record}, m_free(free)
    {
        const int32_t code = make(m_list, m_one);
        if (code != MDL_OK)
            throw Refusal{code};
    }
    OneArg(const OneArg&) = delete;
    OneArg& operator=(const OneArg&) = delete;
    ~OneArg() { m_free(m_list); }
    operator M*() { return m_list.items; }
    operator const M*() const { return m_list.items; }

private:
    std::vector<P> m_one;
    MDL_Array<M> m_list{};
    Free m_free;
};
template <class M, class P, class New, class Free>
OneArg<M, P, Free> One(const P& record, New make, Free free)
{
    return OneArg<M, P, Free>(record, make, free);
}

// One restriction of partners and settle codes for one call. The class
// field holds the class keywords of up to 15 characters; a longer class
// code is refused as too long.
inline auto PartnersRecord(const TDL_PartnersAndSettleCodesRestrictions& record)
{
    return One<MDL_PartnersAndSettleCodesRestrictions>(
        record, New_MDL_ArrayPartnersAndSettleCodesRestrictions<TDL_PartnersAndSettleCodesRestrictions>,
        Free_MDL_ArrayPartnersAndSettleCodesRestrictions);
}

inline void Fill(TDL_ArrayStrings& out, const MDL_Array<char*>& in)
{
    FillTexts(out.arrStrings, in);
}
inline void Fill(TDL_VolumeBasedCommissionRates& out, const MDL_VolumeBasedCommissionRates& in)
{
    out.volume = in.volume;
    out.side = in.side;
    out.commissionType = in.commissionType;
    out.rate1 = in.rate1;
    out.rate2 = in.rate2;
}
inline void Fill(TDL_ClassListForCurrency& out, const MDL_ClassListForCurrency& in)
{
    out.currency = FieldText(in.currency);
    FillTexts(out.lsClasses, in.lsClasses);
}

inline void Fill(TDL_ClassMinOrderQty& out, const MDL_ClassMinOrderQty& in)
{
    out.classCode = FieldText(in.classCode);
    out.qty = in.qty;
}
inline void Fill(TDL_ClassMinOrderValue& out, const MDL_ClassMinOrderValue& in)
{
    out.classCode = FieldText(in.classCode);
    out.value = in.value;
    out.currency = FieldText(in.currency);
}

inline void Fill(TDL_CommissionTypeAndRate& out, const MDL_CommissionTypeAndRate& in)
{
    out.commissionType = in.commissionType;
    out.TPName = FieldText(in.TPName);
    out.brokerCommissionRate = in.brokerCommissionRate;
    out.tradeCommissionRate = in.tradeCommissionRate;
    out.tradeLotCommissionRate = in.tradeLotCommissionRate;
    out.oneSecCommissionRate = in.oneSecCommissionRate;
    out.repoBrokerRate = in.repoBrokerRate;
}
inline void Fill(TDL_ClassCommissionType& out, const MDL_ClassCommissionType& in)
{
    out.classCode = FieldText(in.classCode);
    out.BrokCommType = in.brokCommType;
    out.rate1 = in.rate1;
    out.rate2 = in.rate2;
}
// The scale restrictions of a section and of the global scale travel in two
// records of the same fields.
template <class P>
requires std::is_same_v<P, TDL_MinMaxTurnover> || std::is_same_v<P, TDL_ScaleCommExParams>
void Fill(P& out, const MDL_ScaleCommExParams& in)
{
    out.minValue = in.minValue;
    out.maxValue = in.maxValue;
    out.minTurnover = in.minTurnover;
}

inline constexpr CodeKind Name = static_cast<CodeKind>(MDL_NAME_TOO_LONG);

// A commission type with its simple rates; a tariff-plan name its field
// cannot hold whole is refused as a name too long.
inline RecordArg<MDL_CommissionTypeAndRate> CommissionTypeAndRate(const TDL_CommissionTypeAndRate& rate)
{
    RecordArg<MDL_CommissionTypeAndRate> arg;
    MDL_CommissionTypeAndRate& m = arg.value;
    m.commissionType = rate.commissionType;
    CopyCode(m.TPName, rate.TPName, Name);
    m.brokerCommissionRate = rate.brokerCommissionRate;
    m.tradeCommissionRate = rate.tradeCommissionRate;
    m.tradeLotCommissionRate = rate.tradeLotCommissionRate;
    m.oneSecCommissionRate = rate.oneSecCommissionRate;
    m.repoBrokerRate = rate.repoBrokerRate;
    return arg;
}
template <class P>
RecordArg<MDL_ScaleCommExParams> ScaleParams(const P& values)
{
    RecordArg<MDL_ScaleCommExParams> arg;
    arg.value.minValue = values.minValue;
    arg.value.maxValue = values.maxValue;
    arg.value.minTurnover = values.minTurnover;
    return arg;
}
// Class commissions; a class code its field cannot hold whole is refused.
inline ArrayArg<MDL_ClassCommissionType> ClassCommissions(const std::vector<TDL_ClassCommissionType>& list)
{
    std::vector<MDL_ClassCommissionType> items(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        CopyCode(items[i].classCode, list[i].classCode, Class);
        items[i].brokCommType = static_cast<decltype(items[i].brokCommType)>(list[i].BrokCommType);
        items[i].rate1 = list[i].rate1;
        items[i].rate2 = list[i].rate2;
    }
    return ArrayArg<MDL_ClassCommissionType>(std::move(items), {}, false);
}

inline void Fill(TDL_ClassGroupWithScale& out, const MDL_ClassGroupWithScale& in)
{
    FillTexts(out.lsClassCodes, in.lsClassCodes);
    out.scaleParams.minValue = in.scaleParams.minValue;
    out.scaleParams.maxValue = in.scaleParams.maxValue;
    out.scaleParams.minTurnover = in.scaleParams.minTurnover;
    for (uint64_t i = 0; i < in.scale.count; ++i)
        AppendItem(out.scale, in.scale.items[i]);
}
inline void Fill(TDL_ProhibitREPOByFirstPartSideAndTerm& out, const MDL_ProhibitREPOByFirstPartSideAndTerm& in)
{
    out.secCode = FieldText(in.secCode);
    copyMDLtoTDL_REPOBySideToTerm(in.termByAny, out.TermByAny);
    copyMDLtoTDL_REPOBySideToTerm(in.termByBuy, out.TermByBuy);
    copyMDLtoTDL_REPOBySideToTerm(in.termBySell, out.TermBySell);
}

// The class codes the port's last class-list request read, copied for one
// call; empty before the first such request.
inline ArrayArg<char*> KnownClasses()
{
    return Arr(ExecDealerAPI().RequestClassList());
}

inline void Fill(TDL_SecWithWeightAndRestrictions& out, const MDL_SecWithWeightAndRestrictions& in)
{
    out.secCode = FieldText(in.secCode);
    out.longCoeff = in.longCoeff;
    out.shortCoeff = in.shortCoeff;
    out.longRestriction = in.longRestriction;
    out.shortRestriction = in.shortRestriction;
    out.maxVariancePerscent = in.maxVariancePerscent;
}
inline void Fill(TDL_SecWithCoeffs& out, const MDL_SecWithCoeffs& in)
{
    out.secCode = FieldText(in.secCode);
    out.longCoeff = in.longCoeff;
    out.shortCoeff = in.shortCoeff;
}
inline void Fill(TDL_SecWithRestrictions& out, const MDL_SecWithRestrictions& in)
{
    out.secCode = FieldText(in.secCode);
    out.longRestriction = in.longRestriction;
    out.shortRestriction = in.shortRestriction;
}
inline void Fill(TDL_SecWithVariance& out, const MDL_SecWithVariance& in)
{
    out.secCode = FieldText(in.secCode);
    out.maxVariancePerscent = in.maxVariancePerscent;
}
// The reverse, for the setters; a security code its field cannot hold whole
// is refused.
inline void Put(MDL_SecWithWeightAndRestrictions& out, const TDL_SecWithWeightAndRestrictions& in)
{
    CopyCode(out.secCode, in.secCode, Security);
    out.longCoeff = in.longCoeff;
    out.shortCoeff = in.shortCoeff;
    out.longRestriction = in.longRestriction;
    out.shortRestriction = in.shortRestriction;
    out.maxVariancePerscent = in.maxVariancePerscent;
}
inline void Put(MDL_SecWithCoeffs& out, const TDL_SecWithCoeffs& in)
{
    CopyCode(out.secCode, in.secCode, Security);
    out.longCoeff = in.longCoeff;
    out.shortCoeff = in.shortCoeff;
}
inline void Put(MDL_SecWithRestrictions& out, const TDL_SecWithRestrictions& in)
{
    CopyCode(out.secCode, in.secCode, Security);
    out.longRestriction = in.longRestriction;
    out.shortRestriction = in.shortRestriction;
}
inline void Put(MDL_SecWithVariance& out, const TDL_SecWithVariance& in)
{
    CopyCode(out.secCode, in.secCode, Security);
    out.maxVariancePerscent = in.maxVariancePerscent;
}
template <class M, class P>
ArrayArg<M> Securities(const std::vector<P>& list)
{
    std::vector<M> items(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        Put(items[i], list[i]);
    return ArrayArg<M>(std::move(items), {}, false);
}
inline RecordArg<MDL_SecWithCoeffs> Coeffs(const TDL_SecWithCoeffs& security)
{
    RecordArg<MDL_SecWithCoeffs> arg;
    Put(arg.value, security);
    return arg;
}
template <class M, class P>
RecordArg<M> OneSecurity(const P& security)
{
    RecordArg<M> arg;
    Put(arg.value, security);
    return arg;
}

inline void Fill(TDL_RestrictMaxValueForSettlementCurrency& out, const MDL_RestrictMaxValueForSettlementCurrency& in)
{
    out.settlementCurrency = FieldText(in.settlementCurrency);
    FillTexts(out.lsClassCodes, in.lsClassCodes);
    out.side = in.side;
    out.maxValue = in.maxValue;
}
// Maximum values by settlement currency: a currency its field cannot hold
// whole is refused; class codes go whole.
inline EntriesArg<MDL_RestrictMaxValueForSettlementCurrency> MaxValues(
    const std::vector<TDL_RestrictMaxValueForSettlementCurrency>& list)
{
    return EntriesArg<MDL_RestrictMaxValueForSettlementCurrency>(
        list,
        [&](auto& arg, MDL_RestrictMaxValueForSettlementCurrency& e, const TDL_RestrictMaxValueForSettlementCurrency& p)
        {
            CopyCode(e.settlementCurrency, p.settlementCurrency, Currency);
            arg.Codes(e.lsClassCodes, p.lsClassCodes);
            e.side = p.side;
            e.maxValue = p.maxValue;
        });
}

inline void Fill(TDL_ComplexInstrument& out, const MDL_ComplexInstruments& in)
{
    out.complexityType = FieldText(in.complexityType);
    FillTexts(out.lsClasses, in.lsClasses);
    FillTexts(out.lsInstruments, in.lsInstruments);
}
inline void Fill(TDL_ClientFIApproves& out, const MDL_ClientFIApproves& in)
{
    out.clientCode = FieldText(in.complexityType);
    FillTexts(out.lsApproves, in.lsClients);
}
inline void Fill(TDL_GroupsOfInstrumentsAndClasses& out, const MDL_GroupOfInstrumentsAndClasses& in)
{
    out.groupName = FieldText(in.groupName);
    FillTexts(out.lsClassCodes, in.lsClassCodes);
    FillTexts(out.lsInstrumentCodes, in.lsInstrumentCodes);
}
// The lists of the global complex instruments, approved clients and groups:
// a name its 13-byte field cannot hold whole is refused (a client code as
// a client code too long, a complexity type or group name as a name too
// long); the lists of codes go whole.
inline EntriesArg<MDL_ComplexInstruments> ComplexInstruments(const std::vector<TDL_ComplexInstrument>& list)
{
    return EntriesArg<MDL_ComplexInstruments>(list,
                                              [&](auto& arg, MDL_ComplexInstruments& e, const TDL_ComplexInstrument& p)
                                              {
                                                  CopyCode(e.complexityType, p.complexityType, Name);
                                                  arg.Codes(e.lsClasses, p.lsClasses);
                                                  arg.Codes(e.lsInstruments, p.lsInstruments);
                                              });
}
inline EntriesArg<MDL_ClientFIApproves> ApprovedClients(const std::vector<TDL_ClientFIApproves>& list)
{
    return EntriesArg<MDL_ClientFIApproves>(list,
                                            [&](auto& arg, MDL_ClientFIApproves& e, const TDL_ClientFIApproves& p)
                                            {
                                                CopyCode(e.complexityType, p.clientCode, Client);
                                                arg.Codes(e.lsClients, p.lsApproves);
                                            });
}
inline EntriesArg<MDL_GroupOfInstrumentsAndClasses> InstrumentGroups(
    const std::vector<TDL_GroupsOfInstrumentsAndClasses>& list)
{
    return EntriesArg<MDL_GroupOfInstrumentsAndClasses>(
        list,
        [&](auto& arg, MDL_GroupOfInstrumentsAndClasses& e, const TDL_GroupsOfInstrumentsAndClasses& p)
        {
            CopyCode(e.groupName, p.groupName, Name);
            arg.Codes(e.lsClassCodes, p.lsClassCodes);
            arg.Codes(e.lsInstrumentCodes, p.lsInstrumentCodes);
        });
}
// A name that asks for every entry: empty, or the word <ALL> as written.
class NameOrAll
{
public:
    explicit NameOrAll(const std::string& name) : m_all(name.empty() || name == "<ALL>")
    {
        // The library's names hold 12 characters: a longer one asks for the
        // group of its first 12.
        name.copy(m_name, sizeof m_name - 1);
    }
    NameOrAll(const NameOrAll&) = delete;
    NameOrAll& operator=(const NameOrAll&) = delete;
    operator const char*() const { return m_all ? nullptr : m_name; }

private:
    bool m_all;
    char m_name[13] = {};
};

// Each handed-out item appended to the list field through the Fill above.
struct FillEach
{
    template <class Field, class Item>
    void operator()(Field& field, const Item& item) const
    {
        Fill(field.emplace_back(), item);
    }
};
template <class Item, class Field>
ListOut<Field, MDL_Array<Item>, FillEach> OutEach(Field& field, const std::string& firm)
{
    return ListOut<Field, MDL_Array<Item>, FillEach>(field, firm);
}

// One record the function layer hands out, copied into a section.
template <class M, class Field>
class OneOut
{
public:
    OneOut(Field& field, const std::string& firm) : m_field(field), m_firm(firm) {}
    OneOut(const OneOut&) = delete;
    OneOut& operator=(const OneOut&) = delete;
    ~OneOut()
    {
        if (m_value == nullptr)
            return;
        Fill(m_field, *m_value);
        MDL_FreeMemory(m_firm.c_str(), reinterpret_cast<void**>(&m_value));
    }
    operator M**() { return &m_value; }

private:
    Field& m_field;
    const std::string& m_firm;
    M* m_value = nullptr;
};
template <class M, class Field>
OneOut<M, Field> OutOne(Field& field, const std::string& firm)
{
    return OneOut<M, Field>(field, firm);
}
inline OneOut<MDL_RestrictOptionOrdersBody, TDL_RestrictOptionOrdersBody> OutBody(TDL_RestrictOptionOrdersBody& field,
                                                                                  const std::string& firm)
{
    return OneOut<MDL_RestrictOptionOrdersBody, TDL_RestrictOptionOrdersBody>(field, firm);
}
} // namespace DLHandlers
