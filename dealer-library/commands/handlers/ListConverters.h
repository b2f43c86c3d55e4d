// The converters of the list commands beside those of Converters.h:
//
//   OutRecords<Item>(list, firm, copy) a list of records the call hands
//                     out: copy(list, item) appends each item, in the order
//                     handed out, after the items the list held as loaded;
//                     the list is handed back to the firm's function layer
//   CodeWithCodes     the copy of a code with its list of codes into a
//                     TDL_StringToArrayStrings
//   KeyedLists<M>(list, key, items, tooLong) keyed lists as an array of
//                     function-layer records M: each key copied into its
//                     fixed field (a key the field cannot hold whole is
//                     refused with tooLong), each item into a buffer of 256
//                     characters of its own (a longer item is refused as
//                     invalid); an empty list as an array of count 0
//   CodeLists<M>(list, key, items, tooLong) the same for a view of codes
//                     with their codes (TDL_StringToArrayStrings), each
//                     listed code copied whole
//   KeyWithItems      the copy of such a record into a TDL_StringListToString
//   LimitKinds<M>(list, codes) limit kinds with their codes, each code whole
//   CodePairs(list)   client and trade-account replacements, each code in
//                     a 13-byte buffer; checked entry by entry, the client
//                     codes first: a longer client code refuses the request
//                     as a too-long client code, a longer trade account as
//                     a too-long trade account
//   Discounts(list)   currencies with their discounts, each currency in its
//                     13-byte field (a longer one refused as too long)
//   RestSecurity(r), RestSecurities(list) class and settle codes with their
//                     securities, each code whole
//   OutListUnlessCarried(list, firm) as OutList, but a null place when the
//                     request already carries items in the list (the
//                     function layer then refuses the call)
//   Term(n)           a 64-bit term as the int the call takes; a term that
//                     int cannot hold is refused as invalid rather than cut
//   AssetTypeAndClasses(list, type, side) classes with an asset type and a
//                     side in one record handed over by its address
//   Spots(list)       spot securities with their lot ratios, each code in its
//                     13-byte field (a longer one refused as a too-long
//                     security code)
//   Spot              the copy of a spot record of the function layer
//   PriceLimit        the copy of a price-limit record of the function layer
//   Tiers(list)       spread tiers, each name in its 13-byte field (a longer
//                     one refused as invalid: the library has no code for it)
//   MainSettings(s)   the main settings of a portfolio risk configuration in
//                     one record handed over by its address; a board tag or
//                     currency its field cannot hold whole is refused with
//                     the tag's or the currency's too-long code
//   TemplateId(id)    a template code and its main asset in one record; a
//                     main asset its field cannot hold is refused as a
//                     too-long security code
//   OutMainSettings(s, firm) the one record the call hands out, copied into
//                     the section and handed back to the firm's function
//                     layer
//   Tier              the copy of a spread tier of the function layer
//   MaxValues(list)   class codes with a side and a maximum value, each code
//                     whole
//   ProhibitedSCs(list) settlement currencies with class and instrument
//                     codes, each in a 13-byte field or buffer: a longer
//                     currency, class or instrument code is refused with its
//                     too-long code
//   MaxValue, ProhibitedSC the copies of these records of the function layer
//   LimitKindCodes, CodePair, Discount, ClassSettleSecurities the copies of
//                     the function layer's records of these lists
//
// As in Converters.h, what a converter owns lives until the end of the
// row's call expression, and the function layer hands nothing out when it
// fails.
#pragma once

#include "Converters.h"
#include "CopyLists.h"

namespace DLHandlers
{
// A list of records of shape Item handed out, each copied into the field
// by copy.
template <class Item, class Field, class Copy>
ListOut<Field, MDL_Array<Item>, Copy> OutRecords(Field& field, const std::string& firm, Copy copy)
{
    return ListOut<Field, MDL_Array<Item>, Copy>(field, firm, copy);
}

struct CodeWithCodesCopy
{
    void operator()(std::vector<TDL_StringToArrayStrings>& list, const MDL_ClassCodeToSettleCodeList& item) const
    {
        TDL_StringToArrayStrings element;
        element.strCode = FieldText(item.classCode);
        Copy_MDL_To_TDL(item.lsSettleCodes, element.lsStrings);
        list.push_back(std::move(element));
    }
    void operator()(std::vector<TDL_StringToArrayStrings>& list, const MDL_ClientCodeToTrdAccList& item) const
    {
        TDL_StringToArrayStrings element;
        element.strCode = FieldText(item.clientCode);
        Copy_MDL_To_TDL(item.lsTrdAccs, element.lsStrings);
        list.push_back(std::move(element));
    }
};
inline constexpr CodeWithCodesCopy CodeWithCodes{};

// An array of records built for one call, with what its records point
// into; released with it.
template <class T>
class BuiltArray
{
public:
    BuiltArray() = default;
    BuiltArray(BuiltArray&&) = default;
    BuiltArray(const BuiltArray&) = delete;
    BuiltArray& operator=(const BuiltArray&) = delete;

    operator MDL_Array<T>*() { return Fill(); }
    operator const MDL_Array<T>*() { return Fill(); }

    std::vector<T> items;
    TextBuffers texts;
    std::vector<std::unique_ptr<char*[]>> pointers;

private:
    MDL_Array<T>* Fill()
    {
        m_array.count = items.size();
        m_array.items = items.data();
        return &m_array;
    }
    MDL_Array<T> m_array{};
};

// Texts of one record as an array of buffers, each of width(text) bytes
// (width may refuse a text by throwing).
template <class T, class Width>
MDL_Array<char*> KeepEach(BuiltArray<T>& built, const TextList& list, Width width)
{
    MDL_Array<char*> texts{};
    built.pointers.emplace_back(new char*[list.size() + 1]());
    for (std::size_t i = 0; i < list.size(); ++i)
        built.pointers.back()[i] = KeepText(built.texts, list[i], width(list[i]));
    texts.count = list.size();
    texts.items = built.pointers.back().get();
    return texts;
}

// Texts of one record as an array of buffers of size bytes each; a text
// that does not fit with its NUL is refused as invalid.
template <class T>
MDL_Array<char*> KeepTexts(BuiltArray<T>& built, const TextList& list, std::size_t size)
{
    return KeepEach(built, list,
                    [size](std::string_view text)
                    {
                        if (text.size() + 1 > size)
                            throw Refusal{MDL_INVALID_ARGUMENT};
                        return size;
                    });
}

// Texts each in a buffer of its own length and NUL.
template <class T>
MDL_Array<char*> KeepWhole(BuiltArray<T>& built, const TextList& list)
{
    return KeepEach(built, list, [](std::string_view text) { return text.size() + 1; });
}

// Keyed lists as records M: each key from the entry's code field into its
// fixed field (tooLong when it cannot hold it whole), its items kept by keep.
template <class M, class S, class Code, std::size_t Width, class Keep>
BuiltArray<M> KeyedItems(const std::vector<S>& list, Code S::*code, char (M::*key)[Width], MDL_Array<char*> M::*items,
                         int32_t tooLong, Keep keep)
{
    BuiltArray<M> built;
    built.items.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        CopyCode(built.items[i].*key, list[i].*code, static_cast<CodeKind>(tooLong));
        built.items[i].*items = keep(built, list[i].lsStrings);
    }
    return built;
}

template <class M, std::size_t Width>
BuiltArray<M> KeyedLists(const std::vector<TDL_StringListToString>& list, char (M::*key)[Width],
                         MDL_Array<char*> M::*items, int32_t tooLong)
{
    return KeyedItems(list, &TDL_StringListToString::str, key, items, tooLong,
                      [](BuiltArray<M>& built, const TextList& texts) { return KeepTexts(built, texts, 256); });
}

struct KeyWithItemsCopy
{
    template <std::size_t Width>
    static void Append(std::vector<TDL_StringListToString>& list, const char (&key)[Width],
                       const MDL_Array<char*>& items)
    {
        TDL_StringListToString entry;
        entry.str = FieldText(key);
        Copy_MDL_To_TDL(items, entry.lsStrings);
        list.push_back(std::move(entry));
    }
    void operator()(std::vector<TDL_StringListToString>& list, const MDL_StringListToTag& item) const
    {
        Append(list, item.tag, item.list);
    }
    void operator()(std::vector<TDL_StringListToString>& list, const MDL_StringListToClass& item) const
    {
        Append(list, item.classCode, item.list);
    }
    void operator()(std::vector<TDL_StringListToString>& list, const MDL_StringListToSec& item) const
    {
        Append(list, item.secCode, item.list);
    }
    void operator()(std::vector<TDL_StringListToString>& list, const MDL_StringListToCurrency& item) const
    {
        Append(list, item.currency, item.list);
    }
    void operator()(std::vector<TDL_StringListToString>& list, const MDL_ClassListForCurrency& item) const
    {
        Append(list, item.currency, item.lsClasses);
    }
};
inline constexpr KeyWithItemsCopy KeyWithItems{};

template <class M, std::size_t Width>
BuiltArray<M> CodeLists(const std::vector<TDL_StringToArrayStrings>& list, char (M::*key)[Width],
                        MDL_Array<char*> M::*items, int32_t tooLong)
{
    return KeyedItems(list, &TDL_StringToArrayStrings::strCode, key, items, tooLong,
                      [](BuiltArray<M>& built, const TextList& texts) { return KeepWhole(built, texts); });
}

template <class M>
BuiltArray<M> LimitKinds(const std::vector<TDL_IntToArrayString>& list, MDL_Array<char*> M::*codes)
{
    BuiltArray<M> built;
    built.items.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        built.items[i].limitKind = list[i].intParam;
        built.items[i].*codes = KeepWhole(built, list[i].lsStrings);
    }
    return built;
}

inline BuiltArray<MDL_CodeToCodeTrdaccToTrdacc> CodePairs(const std::vector<TDL_PairOfStringPairs>& list)
{
    for (const TDL_PairOfStringPairs& entry : list)
    {
        if (entry.pair1.str1.size() > 12 || entry.pair1.str2.size() > 12)
            throw Refusal{MDL_CLIENT_CODE_TOO_LONG};
        if (entry.pair2.str1.size() > 12 || entry.pair2.str2.size() > 12)
            throw Refusal{MDL_TRADE_ACCOUNT_TOO_LONG};
    }
    BuiltArray<MDL_CodeToCodeTrdaccToTrdacc> built;
    built.items.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        built.items[i].clientCode = KeepText(built.texts, list[i].pair1.str1, 13);
        built.items[i].newClientCode = KeepText(built.texts, list[i].pair1.str2, 13);
        built.items[i].trdAcc = KeepText(built.texts, list[i].pair2.str1, 13);
        built.items[i].newTrdAcc = KeepText(built.texts, list[i].pair2.str2, 13);
    }
    return built;
}

inline BuiltArray<MDL_CurrencyWithDiscount> Discounts(const std::vector<TDL_StringAndDouble>& list)
{
    BuiltArray<MDL_CurrencyWithDiscount> built;
    built.items = CodeAndNumberItems(list, &MDL_CurrencyWithDiscount::currency, &TDL_StringAndDouble::str, Currency,
                                     &MDL_CurrencyWithDiscount::discount, &TDL_StringAndDouble::value);
    return built;
}

inline BuiltArray<MDL_TwoStringsAndArrayStrings> RestSecurities(const std::vector<TDL_TwoStringsAndArrayStrings>& list)
{
    BuiltArray<MDL_TwoStringsAndArrayStrings> built;
    built.items.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        built.items[i].strParam1 = KeepText(built.texts, list[i].strParam1, list[i].strParam1.size() + 1);
        built.items[i].strParam2 = KeepText(built.texts, list[i].strParam2, list[i].strParam2.size() + 1);
        built.items[i].lsStrings = KeepWhole(built, list[i].lsStrings);
    }
    return built;
}

// One record of the list shape, handed over by its address.
class RestSecurityArg
{
public:
    explicit RestSecurityArg(const TDL_TwoStringsAndArrayStrings& record) : m_built(RestSecurities({record})) {}
    operator MDL_TwoStringsAndArrayStrings*() { return m_built.items.data(); }

private:
    BuiltArray<MDL_TwoStringsAndArrayStrings> m_built;
};
inline RestSecurityArg RestSecurity(const TDL_TwoStringsAndArrayStrings& record)
{
    return RestSecurityArg(record);
}

class CarriedListOut
{
public:
    CarriedListOut(TextList& field, const std::string& firm) : m_carried(!field.empty()), m_out(field, firm) {}
    operator MDL_Array<char*>**() { return m_carried ? nullptr : static_cast<MDL_Array<char*>**>(m_out); }

private:
    bool m_carried;
    ListOut<TextList> m_out;
};
inline CarriedListOut OutListUnlessCarried(TextList& field, const std::string& firm)
{
    return CarriedListOut(field, firm);
}

inline int32_t Term(long long term)
{
    if (term < INT32_MIN || term > INT32_MAX)
        throw Refusal{MDL_INVALID_ARGUMENT};
    return static_cast<int32_t>(term);
}

class AssetTypeAndClassesArg
{
public:
    AssetTypeAndClassesArg(const TextList& classes, int32_t assetType, int32_t side) : m_classes(Arr(classes))
    {
        m_record.lsClasses = static_cast<const MDL_Array<char*>&>(m_classes);
        m_record.assetType = assetType;
        m_record.side = side;
    }
    AssetTypeAndClassesArg(const AssetTypeAndClassesArg&) = delete;
    AssetTypeAndClassesArg& operator=(const AssetTypeAndClassesArg&) = delete;
    operator MDL_AssetTypeAndClasses*() { return &m_record; }
    operator const MDL_AssetTypeAndClasses*() { return &m_record; }

private:
    ArrayArg<char*> m_classes;
    MDL_AssetTypeAndClasses m_record{};
};
inline AssetTypeAndClassesArg AssetTypeAndClasses(const TextList& classes, int32_t assetType, int32_t side)
{
    return AssetTypeAndClassesArg(classes, assetType, side);
}

inline BuiltArray<MDL_AdditionalSpotActive> Spots(const std::vector<TDL_AdditionalSpotActive>& list)
{
    BuiltArray<MDL_AdditionalSpotActive> built;
    built.items =
        CodeAndNumberItems(list, &MDL_AdditionalSpotActive::spotCode, &TDL_AdditionalSpotActive::spotCode, Security,
                           &MDL_AdditionalSpotActive::lotRatio, &TDL_AdditionalSpotActive::lotRatio);
    return built;
}

DL_OUT_ITEM(Spot, TDL_AdditionalSpotActive, MDL_AdditionalSpotActive,
            DL_OUT(spotCode, spotCode) DL_OUT(lotRatio, lotRatio))

DL_OUT_ITEM(PriceLimit, TDL_PriceLimit, MDL_PriceLimit,
            DL_OUT(activeCode, activeCode) DL_OUT(priceType, priceType) DL_OUT(deviationPercent, deviationPercent))

inline BuiltArray<MDL_SpreadTier> Tiers(const std::vector<TDL_SpreadTier>& list)
{
    BuiltArray<MDL_SpreadTier> built;
    built.items = CodeAndNumberItems(list, &MDL_SpreadTier::tierName, &TDL_SpreadTier::tierName,
                                     static_cast<CodeKind>(MDL_INVALID_ARGUMENT), &MDL_SpreadTier::tierTerm,
                                     &TDL_SpreadTier::tierTerm);
    return built;
}

DL_OUT_ITEM(Tier, TDL_SpreadTier, MDL_SpreadTier, DL_OUT(tierName, tierName) DL_OUT(tierTerm, tierTerm))

class MainSettingsArg
{
public:
    explicit MainSettingsArg(const TDL_MainSettingsOfPortfolioRiskConfigGlobal& settings)
    {
        std::memset(&m_record, 0, sizeof m_record);
        CopyCode(m_record.boardTag, settings.boardTag, static_cast<CodeKind>(MDL_TAG_TOO_LONG));
        CopyCode(m_record.currency, settings.currency, Currency);
        m_record.isLimitKind = settings.isLimitKind;
        m_record.limitKind = settings.limitKind;
        m_record.optionLiquidationValueByTheoreticalPrice = settings.optionLiquidationValueByTheoreticalPrice;
        m_record.isPortfolioValueMode = settings.isPortfolioValueMode;
        m_record.portfolioValueMode = settings.portfolioValueMode;
        m_record.useFullPortfolioValue = settings.useFullPortfolioValue;
    }
    operator const MDL_MainSettingsOfPortfolioRiskConfigGlobal*() const { return &m_record; }

private:
    MDL_MainSettingsOfPortfolioRiskConfigGlobal m_record;
};
inline MainSettingsArg MainSettings(const TDL_MainSettingsOfPortfolioRiskConfigGlobal& settings)
{
    return MainSettingsArg(settings);
}

class TemplateIdArg
{
public:
    explicit TemplateIdArg(const TDL_PortfolioRiskConfigTemplateIdentifier& id)
    {
        std::memset(&m_record, 0, sizeof m_record);
        CopyCode(m_record.mainAsset, id.mainAsset, Security);
        m_record.templateCode = KeepText(m_texts, id.templateCode, id.templateCode.size() + 1);
    }
    TemplateIdArg(const TemplateIdArg&) = delete;
    TemplateIdArg& operator=(const TemplateIdArg&) = delete;
    operator const MDL_PortfolioRiskConfigTemplateIdentifier*() const { return &m_record; }

private:
    TextBuffers m_texts;
    MDL_PortfolioRiskConfigTemplateIdentifier m_record;
};
inline TemplateIdArg TemplateId(const TDL_PortfolioRiskConfigTemplateIdentifier& id)
{
    return TemplateIdArg(id);
}

class MainSettingsOut
{
public:
    MainSettingsOut(TDL_MainSettingsOfPortfolioRiskConfigGlobal& settings, const std::string& firm)
        : m_settings(settings), m_firm(firm)
    {
    }
    MainSettingsOut(const MainSettingsOut&) = delete;
    MainSettingsOut& operator=(const MainSettingsOut&) = delete;
    ~MainSettingsOut()
    {
        if (m_record == nullptr)
            return;
        m_settings.boardTag = FieldText(m_record->boardTag);
        m_settings.currency = FieldText(m_record->currency);
        m_settings.isLimitKind = m_record->isLimitKind;
        m_settings.limitKind = m_record->limitKind;
        m_settings.optionLiquidationValueByTheoreticalPrice = m_record->optionLiquidationValueByTheoreticalPrice;
        m_settings.isPortfolioValueMode = m_record->isPortfolioValueMode;
        m_settings.portfolioValueMode = m_record->portfolioValueMode;
        m_settings.useFullPortfolioValue = m_record->useFullPortfolioValue;
        MDL_FreeMemory(m_firm.c_str(), reinterpret_cast<void**>(&m_record));
    }
    operator MDL_MainSettingsOfPortfolioRiskConfigGlobal**() { return &m_record; }

private:
    TDL_MainSettingsOfPortfolioRiskConfigGlobal& m_settings;
    const std::string& m_firm;
    MDL_MainSettingsOfPortfolioRiskConfigGlobal* m_record = nullptr;
};
inline MainSettingsOut OutMainSettings(TDL_MainSettingsOfPortfolioRiskConfigGlobal& settings, const std::string& firm)
{
    return MainSettingsOut(settings, firm);
}

inline BuiltArray<MDL_RestrictMaxValue> MaxValues(const std::vector<TDL_RestrictMaxValue>& list)
{
    BuiltArray<MDL_RestrictMaxValue> built;
    built.items.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        built.items[i].lsClassCodes = KeepWhole(built, list[i].lsClassCodes);
        built.items[i].side = list[i].side;
        built.items[i].maxValue = list[i].maxValue;
    }
    return built;
}

// Codes each in a 13-byte buffer; a longer one is refused with tooLong.
template <class T>
MDL_Array<char*> KeepCodes(BuiltArray<T>& built, const TextList& list, int32_t tooLong)
{
    for (std::string_view code : list)
        if (code.size() > 12)
            throw Refusal{tooLong};
    return KeepTexts(built, list, 13);
}

inline BuiltArray<MDL_ProhibitedSettlementCurrency> ProhibitedSCs(
    const std::vector<TDL_ProhibitedSettlementCurrency>& list)
{
    BuiltArray<MDL_ProhibitedSettlementCurrency> built;
    built.items.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        CopyCode(built.items[i].settlementCurrency, list[i].settlementCurrency, Currency);
        built.items[i].lsClassCodes = KeepCodes(built, list[i].lsClassCodes, MDL_CLASS_CODE_TOO_LONG);
        built.items[i].lsInstrumentCodes = KeepCodes(built, list[i].lsInstrumentCodes, MDL_SECURITY_CODE_TOO_LONG);
    }
    return built;
}

inline void MaxValue(std::vector<TDL_RestrictMaxValue>& list, const MDL_RestrictMaxValue& item)
{
    TDL_RestrictMaxValue entry;
    Copy_MDL_To_TDL(item.lsClassCodes, entry.lsClassCodes);
    entry.side = item.side;
    entry.maxValue = item.maxValue;
    list.push_back(std::move(entry));
}

inline void ProhibitedSC(std::vector<TDL_ProhibitedSettlementCurrency>& list,
                         const MDL_ProhibitedSettlementCurrency& item)
{
    TDL_ProhibitedSettlementCurrency entry;
    entry.settlementCurrency = FieldText(item.settlementCurrency);
    Copy_MDL_To_TDL(item.lsClassCodes, entry.lsClassCodes);
    Copy_MDL_To_TDL(item.lsInstrumentCodes, entry.lsInstrumentCodes);
    list.push_back(std::move(entry));
}

inline std::string TextOf(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}

struct LimitKindCodesCopy
{
    template <class M>
    void operator()(std::vector<TDL_IntToArrayString>& list, const M& item) const
    {
        TDL_IntToArrayString entry;
        entry.intParam = item.limitKind;
        if constexpr (requires { item.lsClasses; })
            Copy_MDL_To_TDL(item.lsClasses, entry.lsStrings);
        else
            Copy_MDL_To_TDL(item.lsSecurities, entry.lsStrings);
        list.push_back(std::move(entry));
    }
};
inline constexpr LimitKindCodesCopy LimitKindCodes{};

inline void CodePair(std::vector<TDL_PairOfStringPairs>& list, const MDL_CodeToCodeTrdaccToTrdacc& item)
{
    TDL_PairOfStringPairs entry;
    entry.pair1.str1 = TextOf(item.clientCode);
    entry.pair1.str2 = TextOf(item.newClientCode);
    entry.pair2.str1 = TextOf(item.trdAcc);
    entry.pair2.str2 = TextOf(item.newTrdAcc);
    list.push_back(std::move(entry));
}

DL_OUT_ITEM(Discount, TDL_StringAndDouble, MDL_CurrencyWithDiscount, DL_OUT(str, currency) DL_OUT(value, discount))

inline void ClassSettleSecurities(std::vector<TDL_StringToStringWithArrayStrings>& list,
                                  const MDL_ClassToSettleCodeToSecListElem& item)
{
    TDL_StringToStringWithArrayStrings entry;
    entry.strParam1 = FieldText(item.classCode);
    entry.stringToArrayStrings.reserve(item.settleCodes.count);
    for (uint64_t i = 0; i < item.settleCodes.count; ++i)
    {
        const MDL_SettleCodeToSecListElem& settle = item.settleCodes.items[i];
        TDL_StringToArrayStrings codes;
        codes.strCode = FieldText(settle.settleCode);
        Copy_MDL_To_TDL(settle.lsSecurities, codes.lsStrings);
        entry.stringToArrayStrings.push_back(std::move(codes));
    }
    list.push_back(std::move(entry));
}
} // namespace DLHandlers
