// Converters between the command payload's records and the function layer's
// plain records: each New_ converter builds a function-layer list from a
// payload vector for a setter call, its Free_ converter releases it after
// the call; the portfolio-risk settings go both ways and into their
// change-log text.
//
// Ownership: what a New_ converter or get_PortfolioRiskConfigSettings
// allocates is ordinary heap memory of the calling handler, released by the
// matching Free_ converter (which leaves the list's count and pointer as
// they are and takes a list whose pointer is null). What the function layer
// hands out is only read here.
//
// A text longer than its fixed field is never cut or written past the field:
// the New_ converter then releases what it built, leaves the list empty and
// answers the function layer's too-long code of that kind of code, which the
// handler answers as 1000 plus that code without calling the function layer.
// Otherwise it answers 0. The payload records are templates here, so that
// the converters serve whichever record type carries the named fields.
#pragma once

#include "AuditText.h"
#include "MdlTypes.h"
#include "TextList.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A list of records without buffers of their own: released as one block.
#define RECORD_FLAT_FREE(freeName, Record)                                                                             \
    inline void freeName(MDL_Array<Record>& list)                                                                      \
    {                                                                                                                  \
        RecordConvert::FreeBlock(list);                                                                                \
    }
// A list of records of one number and one code, copied as they are.
#define RECORD_NUMBER_AND_CODE_LIST(newName, freeName, Record, number, code, tooLong)                                  \
    template <class P>                                                                                                 \
    int32_t newName(MDL_Array<Record>& list, const std::vector<P>& source)                                             \
    {                                                                                                                  \
        return RecordConvert::BuildList(                                                                               \
            list, source,                                                                                              \
            [](Record& e, const P& p)                                                                                  \
            {                                                                                                          \
                e.number = p.number;                                                                                   \
                return RecordConvert::CopyCode(e.code, p.code, tooLong);                                               \
            },                                                                                                         \
            RecordConvert::FreeBlock<Record>);                                                                         \
    }                                                                                                                  \
    RECORD_FLAT_FREE(freeName, Record)

#define RISK_SCALAR(key, value, flag, kind, older) +1
inline constexpr int kPortfolioRiskScalars = 0
#include "PortfolioRiskKeys.def"
    ;
#undef RISK_SCALAR

namespace RecordConvert
{
// The text with its NUL into the field: 0, or tooLong with the field left
// cleared when it does not fit.
template <std::size_t Size>
int32_t CopyCode(char (&field)[Size], const std::string& text, int32_t tooLong)
{
    if (text.size() + 1 > Size)
        return tooLong;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return MDL_OK;
}

// A block of count cleared elements: a zero-length block for none, never
// null.
template <class E>
E* NewBlock(std::size_t count)
{
    return new E[count]();
}

// Builds list from source with fill(element, payload element); on a code
// the part built is released by free and the list left empty.
template <class E, class Source, class Fill, class Free>
int32_t BuildList(MDL_Array<E>& list, const Source& source, Fill fill, Free free)
{
    list.count = source.size();
    list.items = NewBlock<E>(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        const int32_t code = fill(list.items[i], source[i]);
        if (code != MDL_OK)
        {
            list.count = i + 1;
            free(list);
            list.count = 0;
            list.items = nullptr;
            return code;
        }
    }
    return MDL_OK;
}

template <class E>
void FreeBlock(MDL_Array<E>& list)
{
    delete[] list.items;
}
} // namespace RecordConvert

// ---- string and number lists

int32_t New_MDL_ArrayStrings(MDL_Array<char*>& list, const TextList& source);
int32_t New_MDL_ArrayStrings(MDL_Array<char*>& list, const std::vector<std::string>& source);
void Free_MDL_ArrayStrings(MDL_Array<char*>& list);
int32_t New_MDL_ArrayIntNumbers(MDL_Array<int>& list, const std::vector<int>& source);
void Free_MDL_ArrayIntNumbers(MDL_Array<int>& list);

// ---- records with code fields

template <class P>
int32_t New_MDL_ArrayPriceLimit(MDL_Array<MDL_PriceLimit>& list, const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_PriceLimit& e, const P& p)
        {
            e.priceType = p.priceType;
            e.deviationPercent = p.deviationPercent;
            return RecordConvert::CopyCode(e.activeCode, p.activeCode, MDL_SECURITY_CODE_TOO_LONG);
        },
        RecordConvert::FreeBlock<MDL_PriceLimit>);
}
RECORD_FLAT_FREE(Free_MDL_ArrayPriceLimit, MDL_PriceLimit)

template <class P>
int32_t New_MDL_ArrayOfScaleRates(MDL_ArrayOfScaleRates& list, const std::vector<P>& source)
{
    list.count = source.size();
    list.items = RecordConvert::NewBlock<MDL_ScaleRate>(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        list.items[i].volume = source[i].volume;
        list.items[i].rate = source[i].rate;
    }
    return MDL_OK;
}
inline void Free_MDL_ArrayOfScaleRates(MDL_ArrayOfScaleRates& list)
{
    delete[] list.items;
}

void Free_MDL_ArrayClassGroupsWithScale(MDL_Array<MDL_ClassGroupWithScale>& list);
template <class P>
int32_t New_MDL_ArrayClassGroupsWithScale(MDL_Array<MDL_ClassGroupWithScale>& list, const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_ClassGroupWithScale& e, const P& p)
        {
            e.scaleParams.minValue = p.scaleParams.minValue;
            e.scaleParams.maxValue = p.scaleParams.maxValue;
            e.scaleParams.minTurnover = p.scaleParams.minTurnover;
            New_MDL_ArrayOfScaleRates(e.scale, p.scale);
            return New_MDL_ArrayStrings(e.lsClassCodes, p.lsClassCodes);
        },
        Free_MDL_ArrayClassGroupsWithScale);
}

template <class P>
int32_t New_MDL_ArrayVolumeRestriction(MDL_Array<MDL_VolumeRestriction>& list, const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_VolumeRestriction& e, const P& p)
        {
            e.restPercent = p.restPercent;
            e.alertPercent = p.alertPercent;
            const int32_t code = RecordConvert::CopyCode(e.classCode, p.classCode, MDL_CLASS_CODE_TOO_LONG);
            return code != MDL_OK
                       ? code
                       : RecordConvert::CopyCode(e.valuationClass, p.valuationClass, MDL_CLASS_CODE_TOO_LONG);
        },
        RecordConvert::FreeBlock<MDL_VolumeRestriction>);
}
RECORD_FLAT_FREE(Free_MDL_ArrayVolumeRestriction, MDL_VolumeRestriction)

void Free_MDL_ArrayVolumeRestrictionByAvgTurnover(MDL_Array<MDL_VolumeRestrictionByAvgTurnover>& list);
template <class P>
int32_t New_MDL_ArrayVolumeRestrictionByAvgTurnover(MDL_Array<MDL_VolumeRestrictionByAvgTurnover>& list,
                                                    const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_VolumeRestrictionByAvgTurnover& e, const P& p)
        {
            e.restPercent = p.restPercent;
            e.alertPercent = p.alertPercent;
            New_MDL_ArrayStrings(e.classList, p.classList);
            New_MDL_ArrayStrings(e.instrList, p.instrList);
            return RecordConvert::CopyCode(e.valuationClass, p.valuationClass, MDL_CLASS_CODE_TOO_LONG);
        },
        Free_MDL_ArrayVolumeRestrictionByAvgTurnover);
}

RECORD_NUMBER_AND_CODE_LIST(New_MDL_ArraySpotListForBaseAsset, Free_MDL_ArraySpotListForBaseAsset,
                            MDL_AdditionalSpotActive, lotRatio, spotCode, MDL_SECURITY_CODE_TOO_LONG)

RECORD_NUMBER_AND_CODE_LIST(New_MDL_ArrayOfSpreadTiers, Free_MDL_ArrayOfSpreadTiers, MDL_SpreadTier, tierTerm, tierName,
                            MDL_SECURITY_CODE_TOO_LONG)

// Each element's template code gets a buffer of its own (its length plus
// one), released with the list.
void Free_MDL_ArrayPortfolioRiskConfigTemplateIdentifier(MDL_Array<MDL_PortfolioRiskConfigTemplateIdentifier>& list);
template <class P>
int32_t New_MDL_ArrayPortfolioRiskConfigTemplateIdentifier(MDL_Array<MDL_PortfolioRiskConfigTemplateIdentifier>& list,
                                                           const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_PortfolioRiskConfigTemplateIdentifier& e, const P& p)
        {
            e.templateCode = new char[p.templateCode.size() + 1];
            std::memcpy(e.templateCode, p.templateCode.c_str(), p.templateCode.size() + 1);
            return RecordConvert::CopyCode(e.mainAsset, p.mainAsset, MDL_SECURITY_CODE_TOO_LONG);
        },
        Free_MDL_ArrayPortfolioRiskConfigTemplateIdentifier);
}

template <class P>
int32_t New_MDL_ArrayTranoutTag(MDL_Array<MDL_TranoutTag>& list, const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_TranoutTag& e, const P& p)
        {
            int32_t code = RecordConvert::CopyCode(e.classCode, p.classCode, MDL_CLASS_CODE_TOO_LONG);
            if (code == MDL_OK)
                code = RecordConvert::CopyCode(e.currency, p.currency, MDL_CURRENCY_CODE_TOO_LONG);
            if (code == MDL_OK)
                code = RecordConvert::CopyCode(e.nonTradeInstrument, p.nonTradeInstrument, MDL_SECURITY_CODE_TOO_LONG);
            return code;
        },
        RecordConvert::FreeBlock<MDL_TranoutTag>);
}
RECORD_FLAT_FREE(Free_MDL_ArrayTranoutTag, MDL_TranoutTag)

void Free_MDL_ArrayMaxPositionLimit(MDL_Array<MDL_MaxPositionLimit>& list);
template <class P>
int32_t New_MDL_ArrayMaxPositionLimit(MDL_Array<MDL_MaxPositionLimit>& list, const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_MaxPositionLimit& e, const P& p)
        {
            e.isLongPosLimit = p.isLongPosLimit;
            e.longPosLimit = p.longPosLimit;
            e.isShortPosLimit = p.isShortPosLimit;
            e.shortPosLimit = p.shortPosLimit;
            return New_MDL_ArrayStrings(e.lsInstruments, p.lsInstruments);
        },
        Free_MDL_ArrayMaxPositionLimit);
}

void Free_MDL_ArrayPartnersAndSettleCodesRestrictions(MDL_Array<MDL_PartnersAndSettleCodesRestrictions>& list);
template <class P>
int32_t New_MDL_ArrayPartnersAndSettleCodesRestrictions(MDL_Array<MDL_PartnersAndSettleCodesRestrictions>& list,
                                                        const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_PartnersAndSettleCodesRestrictions& e, const P& p)
        {
            e.operationSide = p.operationSide;
            e.maxTerm = p.maxTerm;
            New_MDL_ArrayStrings(e.lsSettleCodes, p.lsSettleCodes);
            New_MDL_ArrayStrings(e.lsCP, p.lsCP);
            return RecordConvert::CopyCode(e.classCode, p.classCode, MDL_CLASS_CODE_TOO_LONG);
        },
        Free_MDL_ArrayPartnersAndSettleCodesRestrictions);
}

void Free_MDL_ArrayMinOrderQty(MDL_Array<MDL_MinOrderQty>& list);
template <class P>
int32_t New_MDL_ArrayMinOrderQty(MDL_Array<MDL_MinOrderQty>& list, const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_MinOrderQty& e, const P& p)
        {
            e.qty = p.qty;
            New_MDL_ArrayStrings(e.lsClasses, p.lsClasses);
            return New_MDL_ArrayStrings(e.lsInstruments, p.lsInstruments);
        },
        Free_MDL_ArrayMinOrderQty);
}

void Free_MDL_ArrayMinOrderValue(MDL_Array<MDL_MinOrderValue>& list);
template <class P>
int32_t New_MDL_ArrayMinOrderValue(MDL_Array<MDL_MinOrderValue>& list, const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_MinOrderValue& e, const P& p)
        {
            e.value = p.value;
            New_MDL_ArrayStrings(e.lsClasses, p.lsClasses);
            New_MDL_ArrayStrings(e.lsInstruments, p.lsInstruments);
            return RecordConvert::CopyCode(e.currency, p.currency, MDL_CURRENCY_CODE_TOO_LONG);
        },
        Free_MDL_ArrayMinOrderValue);
}

RECORD_NUMBER_AND_CODE_LIST(New_MDL_ArrayClassMinOrderQty, Free_MDL_ArrayClassMinOrderQty, MDL_ClassMinOrderQty, qty,
                            classCode, MDL_CLASS_CODE_TOO_LONG)

template <class P>
int32_t New_MDL_ArrayClassMinOrderValue(MDL_Array<MDL_ClassMinOrderValue>& list, const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_ClassMinOrderValue& e, const P& p)
        {
            e.value = p.value;
            const int32_t code = RecordConvert::CopyCode(e.classCode, p.classCode, MDL_CLASS_CODE_TOO_LONG);
            return code != MDL_OK ? code : RecordConvert::CopyCode(e.currency, p.currency, MDL_CURRENCY_CODE_TOO_LONG);
        },
        RecordConvert::FreeBlock<MDL_ClassMinOrderValue>);
}
RECORD_FLAT_FREE(Free_MDL_ArrayClassMinOrderValue, MDL_ClassMinOrderValue)

template <class P>
int32_t New_MDL_ArrayOfVolumeBasedCommissionRates(MDL_Array<MDL_VolumeBasedCommissionRates>& list,
                                                  const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_VolumeBasedCommissionRates& e, const P& p)
        {
            e.volume = p.volume;
            e.side = p.side;
            e.commissionType = p.commissionType;
            e.rate1 = p.rate1;
            e.rate2 = p.rate2;
            return int32_t{MDL_OK};
        },
        RecordConvert::FreeBlock<MDL_VolumeBasedCommissionRates>);
}
RECORD_FLAT_FREE(Free_MDL_ArrayOfVolumeBasedCommissionRates, MDL_VolumeBasedCommissionRates)

void Free_MDL_ArrayClassListForCurrency(MDL_Array<MDL_ClassListForCurrency>& list);
template <class P>
int32_t New_MDL_ArrayClassListForCurrency(MDL_Array<MDL_ClassListForCurrency>& list, const std::vector<P>& source)
{
    return RecordConvert::BuildList(
        list, source,
        [](MDL_ClassListForCurrency& e, const P& p)
        {
            New_MDL_ArrayStrings(e.lsClasses, p.lsClasses);
            return RecordConvert::CopyCode(e.currency, p.currency, MDL_CURRENCY_CODE_TOO_LONG);
        },
        Free_MDL_ArrayClassListForCurrency);
}

// ---- portfolio-risk settings

// Fills target for a setter call: 0, or a too-long code with target's
// lists released and left empty. Release the lists with
// Free_PortfolioRiskConfigSettings after the call.
template <class P>
int32_t get_PortfolioRiskConfigSettings(MDL_PortfolioRiskConfigSettings* target, const P* source)
{
#define RISK_SCALAR(key, value, flag, kind, older)                                                                     \
    target->value = source->value;                                                                                     \
    target->flag = source->flag != 0;
#include "PortfolioRiskKeys.def"
#undef RISK_SCALAR
    const auto noFree = [](auto&) {};
    int32_t code = RecordConvert::BuildList(
        target->interSpread, source->interSpread,
        [](MDL_InterSpread& e, const auto& p)
        {
            e.spreadRatio.longRate = p.spreadRatio.longRate;
            e.spreadRatio.shortRate = p.spreadRatio.shortRate;
            int32_t c = RecordConvert::CopyCode(e.baseAsset, p.baseAsset, MDL_SECURITY_CODE_TOO_LONG);
            if (c == MDL_OK)
                c = RecordConvert::CopyCode(e.spreadRatio.firstTier, p.spreadRatio.firstTier,
                                            MDL_SECURITY_CODE_TOO_LONG);
            if (c == MDL_OK)
                c = RecordConvert::CopyCode(e.spreadRatio.secondTier, p.spreadRatio.secondTier,
                                            MDL_SECURITY_CODE_TOO_LONG);
            return c;
        },
        RecordConvert::FreeBlock<MDL_InterSpread>);
    MdlInit(target->intraSpread);
    if (code == MDL_OK)
        code = RecordConvert::BuildList(
            target->intraSpread, source->intraSpread,
            [](MDL_SpreadRatio& e, const auto& p)
            {
                e.longRate = p.longRate;
                e.shortRate = p.shortRate;
                const int32_t c = RecordConvert::CopyCode(e.firstTier, p.firstTier, MDL_SECURITY_CODE_TOO_LONG);
                return c != MDL_OK ? c
                                   : RecordConvert::CopyCode(e.secondTier, p.secondTier, MDL_SECURITY_CODE_TOO_LONG);
            },
            RecordConvert::FreeBlock<MDL_SpreadRatio>);
    MdlInit(target->volatilitySlope);
    if (code == MDL_OK)
        code = RecordConvert::BuildList(
            target->volatilitySlope, source->volatilitySlope,
            [](MDL_VolatilitySlope& e, const auto& p)
            {
                e.optionType = p.optionType;
                e.strikeDeviation = p.strikeDeviation;
                e.volatilityRatio = p.volatilityRatio;
                return int32_t{MDL_OK};
            },
            noFree);
    if (code != MDL_OK)
    {
        delete[] target->interSpread.items;
        delete[] target->intraSpread.items;
        MdlInit(target->interSpread);
        MdlInit(target->intraSpread);
    }
    return code;
}
void Free_PortfolioRiskConfigSettings(MDL_PortfolioRiskConfigSettings& settings);

// Fills a reply record from what a getter handed out; appends to target's
// lists.
template <class P>
void set_PortfolioRiskConfigSettings(P* target, const MDL_PortfolioRiskConfigSettings* source)
{
#define RISK_SCALAR(key, value, flag, kind, older)                                                                     \
    target->value = source->value;                                                                                     \
    target->flag = source->flag;
#include "PortfolioRiskKeys.def"
#undef RISK_SCALAR
    for (uint64_t i = 0; i < source->interSpread.count; ++i)
    {
        const MDL_InterSpread& e = source->interSpread.items[i];
        auto& p = target->interSpread.emplace_back();
        p.baseAsset = e.baseAsset;
        p.spreadRatio.firstTier = e.spreadRatio.firstTier;
        p.spreadRatio.secondTier = e.spreadRatio.secondTier;
        p.spreadRatio.longRate = e.spreadRatio.longRate;
        p.spreadRatio.shortRate = e.spreadRatio.shortRate;
    }
    for (uint64_t i = 0; i < source->intraSpread.count; ++i)
    {
        const MDL_SpreadRatio& e = source->intraSpread.items[i];
        auto& p = target->intraSpread.emplace_back();
        p.firstTier = e.firstTier;
        p.secondTier = e.secondTier;
        p.longRate = e.longRate;
        p.shortRate = e.shortRate;
    }
    for (uint64_t i = 0; i < source->volatilitySlope.count; ++i)
    {
        const MDL_VolatilitySlope& e = source->volatilitySlope.items[i];
        auto& p = target->volatilitySlope.emplace_back();
        p.optionType = e.optionType;
        p.strikeDeviation = e.strikeDeviation;
        p.volatilityRatio = e.volatilityRatio;
    }
}

namespace RecordConvert
{
inline std::string RiskValue(double value)
{
    return DoubleToStr(value, 6);
}
inline std::string RiskValue(int32_t value)
{
    return IntToStr(value);
}
template <class List, class Entry>
std::string Bracketed(const List& list, Entry entry)
{
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (i != 0)
            text += ";";
        text += entry(list[i]);
    }
    return text + "],";
}
} // namespace RecordConvert

// The settings as one change-log line (see the change log's layout).
template <class P>
std::string store_PortfolioRiskConfigSettings(const P* settings)
{
    using RecordConvert::RiskValue;
    std::string text;
    int scalar = 0;
    const auto lists = [&](int position)
    {
        // The two spread lists stand after the fifteenth scalar, the slopes
        // after the eighteenth.
        if (position == 15)
        {
            text += RecordConvert::Bracketed(settings->interSpread,
                                             [](const auto& e)
                                             {
                                                 return e.baseAsset + "," + e.spreadRatio.firstTier + "," +
                                                        e.spreadRatio.secondTier + "," +
                                                        RiskValue(e.spreadRatio.longRate) + "," +
                                                        RiskValue(e.spreadRatio.shortRate);
                                             });
            text += RecordConvert::Bracketed(settings->intraSpread,
                                             [](const auto& e) {
                                                 return e.firstTier + "," + e.secondTier + "," + RiskValue(e.longRate) +
                                                        "," + RiskValue(e.shortRate);
                                             });
        }
        if (position == 18)
            text += RecordConvert::Bracketed(settings->volatilitySlope,
                                             [](const auto& e) {
                                                 return IntToStr(e.optionType) + "," + RiskValue(e.strikeDeviation) +
                                                        "," + RiskValue(e.volatilityRatio);
                                             });
    };
#define RISK_SCALAR(key, value, flag, kind, older)                                                                     \
    lists(scalar);                                                                                                     \
    text += std::string(settings->flag ? "1" : "0") + "," + RiskValue(settings->value);                                \
    if (++scalar < kPortfolioRiskScalars)                                                                              \
        text += ",";
#include "PortfolioRiskKeys.def"
#undef RISK_SCALAR
    return text;
}

// One side's term rule of a REPO prohibition into its payload form.
template <class P>
void copyMDLtoTDL_REPOBySideToTerm(const MDL_REPOBySideToTerm& source, P& target)
{
    target.isSideUsed = source.isSideUsed ? 1 : 0;
    if (source.maxTerm == nullptr)
        return;
    target.maxTerm.reserve(target.maxTerm.size() + source.maxTerm->count);
    for (uint64_t i = 0; i < source.maxTerm->count; ++i)
        target.maxTerm.push_back(source.maxTerm->items[i]);
}

#undef RECORD_NUMBER_AND_CODE_LIST
#undef RECORD_FLAT_FREE
