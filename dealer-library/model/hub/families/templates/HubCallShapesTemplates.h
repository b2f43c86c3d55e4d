// The argument shapes of the client templates' calls: number and text lists, kind lists, security records,
// client lags, discounts and settle-kind rows (HubCallShapes.h tells what a shape is).
#pragma once

#include "HubCallShapes.h"

namespace DL::HubCallShapes
{

// Items handed in as a list joined by Join (an empty text is one empty
// item), each read by ReadText into a fresh item: "null" passes a null list,
// "\"\"" the empty one; false at the first item that does not read.
template <class Item, bool (*ReadText)(const std::string&, Item&), char Join = ';'>
struct EntryRecordsRow : RecordListRow<Item>
{
    static std::vector<std::string> Entries(const std::string& text) { return GetAllSubStrings(text, Join); }
    static bool Read(const std::string& entry, Item& record, NoKept&) { return ReadText(entry, record); }
};
template <class Item, bool (*ReadText)(const std::string&, Item&), char Join = ';'>
using InEntryRecords = InRecordList<EntryRecordsRow<Item, ReadText, Join>>;

// A list of numbers handed in; false when an item is not a number.
using InDoubles = InEntryRecords<double, ReadDouble, ','>;
using InInts = InEntryRecords<int, ReadInt, ','>;

// A list of numbers handed out: written joined by ",".
template <class Number>
struct OutNumbers : OutHandedList<MDL_Array<Number>>
{
    using Slot = typename OutHandedList<MDL_Array<Number>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        if (slot.list == nullptr)
            return text;
        for (uint64_t i = 0; i < slot.list->count; ++i)
            text += (i == 0 ? "" : ",") + WriteNumber(slot.list->items[i]);
        return text;
    }

private:
    static std::string WriteNumber(double value) { return WriteDouble(value); }
    static std::string WriteNumber(int value) { return WriteInt(value); }
};
using OutDoubles = OutNumbers<double>;
using OutInts = OutNumbers<int>;

// A text the call allocates and hands out through a char**.
struct OutText : OutHandedList<char>
{
    using Slot = typename OutHandedList<char>::Slot;
    static std::string Write(const Slot& slot) { return slot.list == nullptr ? std::string() : slot.list; }
};

// Lists of codes by limit kind handed out: "kind=codes" per record, joined
// by ";".
template <class Record, MDL_Array<char*> Record::*Codes>
std::string WriteKindList(const Record& record)
{
    return WriteInt(record.limitKind) + "=" + WriteCodes(record.*Codes);
}
template <class Record, MDL_Array<char*> Record::*Codes>
using OutKindLists = OutRecords<Record, WriteKindList<Record, Codes>>;
// Lists of codes by limit kind handed in in the same form ("\"\"" for no
// record, "kind=" for a kind without codes).
template <class Record, MDL_Array<char*> Record::*Codes>
struct KindListsRow : CodeListRow<KindListsRow<Record, Codes>, Record>
{
    static constexpr MDL_Array<char*> Record::*kLists[] = {Codes};
    static bool Read(const std::string& entry, Record& record, KeptCodes& kept)
    {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos || !ReadInt(entry.substr(0, equals), record.limitKind))
            return false;
        kept.codes.push_back(SplitCodes(entry.substr(equals + 1)));
        return true;
    }
};
template <class Record, MDL_Array<char*> Record::*Codes>
using InKindLists = InRecordList<KindListsRow<Record, Codes>>;
using InClassToLimitKinds = InKindLists<MDL_ClassToLimitKind, &MDL_ClassToLimitKind::lsClasses>;
using InSecToLimitKinds = InKindLists<MDL_SecToLimitKind, &MDL_SecToLimitKind::lsSecurities>;
using OutClassToLimitKinds = OutKindLists<MDL_ClassToLimitKind, &MDL_ClassToLimitKind::lsClasses>;
using OutSecToLimitKinds = OutKindLists<MDL_SecToLimitKind, &MDL_SecToLimitKind::lsSecurities>;
// Base discount coefficients handed in as "c1,c2,c3" (false for another
// shape), and handed out in the same form.
bool ReadBaseDiscCoeff(const std::string& text, MDL_BaseDiscCoeff& value);
std::string WriteBaseDiscCoeff(const MDL_BaseDiscCoeff& value);
using InBaseDiscCoeff = InRecordValue<MDL_BaseDiscCoeff, ReadBaseDiscCoeff, WriteBaseDiscCoeff>;
using OutBaseDiscCoeff = OutRecordValue<MDL_BaseDiscCoeff, WriteBaseDiscCoeff>;
// Lists of codes by code handed in as "code=a,b;code=c" ("\"\"" for none,
// "code=" for a code without items), and handed out in the same form.
template <class Record, char (Record::*Code)[13]>
struct KeyedCodeListsRow : CodeListRow<KeyedCodeListsRow<Record, Code>, Record>
{
    static constexpr MDL_Array<char*> Record::*kLists[] = {&Record::list};
    static bool Read(const std::string& entry, Record& record, KeptCodes& kept)
    {
        return ReadKeyedCodes(entry, '=', record.*Code, 13, 1, kept.codes);
    }
};
template <class Record, char (Record::*Code)[13]>
using InKeyedCodeLists = InRecordList<KeyedCodeListsRow<Record, Code>>;
template <class Record, char (Record::*Code)[13]>
std::string WriteKeyedCodeList(const Record& record)
{
    return std::string(record.*Code) + "=" + WriteCodes(record.list);
}
template <class Record, char (Record::*Code)[13]>
using OutKeyedCodeLists = OutRecords<Record, WriteKeyedCodeList<Record, Code>>;
using InClassCodeLists = InKeyedCodeLists<MDL_StringListToClass, &MDL_StringListToClass::classCode>;
using InSecCodeLists = InKeyedCodeLists<MDL_StringListToSec, &MDL_StringListToSec::secCode>;
using OutClassCodeLists = OutKeyedCodeLists<MDL_StringListToClass, &MDL_StringListToClass::classCode>;
using OutSecCodeLists = OutKeyedCodeLists<MDL_StringListToSec, &MDL_StringListToSec::secCode>;
using InCurrencyCodeLists = InKeyedCodeLists<MDL_StringListToCurrency, &MDL_StringListToCurrency::currency>;
using OutCurrencyCodeLists = OutKeyedCodeLists<MDL_StringListToCurrency, &MDL_StringListToCurrency::currency>;
// Security records of a code and numbers, handed in and out as
// "code=n,n,..." joined by ";" (one record for the single-record shapes).
template <class Record>
struct SecurityFields;
template <>
struct SecurityFields<MDL_SecWithWeightAndRestrictions>
{
    static constexpr double MDL_SecWithWeightAndRestrictions::*kFields[] = {
        &MDL_SecWithWeightAndRestrictions::longCoeff, &MDL_SecWithWeightAndRestrictions::shortCoeff,
        &MDL_SecWithWeightAndRestrictions::longRestriction, &MDL_SecWithWeightAndRestrictions::shortRestriction,
        &MDL_SecWithWeightAndRestrictions::maxVariancePerscent};
};
template <>
struct SecurityFields<MDL_SecWithCoeffs>
{
    static constexpr double MDL_SecWithCoeffs::*kFields[] = {&MDL_SecWithCoeffs::longCoeff,
                                                             &MDL_SecWithCoeffs::shortCoeff};
};
template <>
struct SecurityFields<MDL_SecWithRestrictions>
{
    static constexpr double MDL_SecWithRestrictions::*kFields[] = {&MDL_SecWithRestrictions::longRestriction,
                                                                   &MDL_SecWithRestrictions::shortRestriction};
};
template <>
struct SecurityFields<MDL_SecWithVariance>
{
    static constexpr double MDL_SecWithVariance::*kFields[] = {&MDL_SecWithVariance::maxVariancePerscent};
};
template <class Record>
bool ReadSecurityRecord(const std::string& text, Record& record)
{
    const std::size_t equals = text.find('=');
    // A code fills the 13-byte field, without its terminator when it has
    // 13 characters (the call refuses it then).
    if (equals == std::string::npos || equals > sizeof record.secCode)
        return false;
    std::memset(record.secCode, 0, sizeof record.secCode);
    std::memcpy(record.secCode, text.c_str(), equals);
    const std::vector<std::string> numbers = GetAllSubStrings(text.substr(equals + 1));
    if (numbers.size() != std::size(SecurityFields<Record>::kFields))
        return false;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!ReadDouble(numbers[i], record.*SecurityFields<Record>::kFields[i]))
            return false;
    return true;
}
template <class Record>
std::string WriteSecurityRecord(const Record& record)
{
    std::string text = std::string(record.secCode) + "=";
    for (std::size_t i = 0; i < std::size(SecurityFields<Record>::kFields); ++i)
        text += (i == 0 ? "" : ",") + WriteDouble(record.*SecurityFields<Record>::kFields[i]);
    return text;
}
template <class Record>
using InSecurityRecord = InRecordAt<Record, ReadSecurityRecord<Record>>;
template <class Record>
using InSecurityRecords = InEntryRecords<Record, ReadSecurityRecord<Record>>;
template <class Record>
using OutSecurityRecords = OutRecords<Record, WriteSecurityRecord<Record>>;
using InWeights = InSecurityRecords<MDL_SecWithWeightAndRestrictions>;
using OutWeights = OutSecurityRecords<MDL_SecWithWeightAndRestrictions>;
using InCoeffs = InSecurityRecord<MDL_SecWithCoeffs>;
using InCoeffsList = InSecurityRecords<MDL_SecWithCoeffs>;
using OutCoeffsList = OutSecurityRecords<MDL_SecWithCoeffs>;
using OutRestrictionsList = OutSecurityRecords<MDL_SecWithRestrictions>;
using OutVarianceList = OutSecurityRecords<MDL_SecWithVariance>;
using InRestrictions = InSecurityRecord<MDL_SecWithRestrictions>;
using InRestrictionsList = InSecurityRecords<MDL_SecWithRestrictions>;
using InVariance = InSecurityRecord<MDL_SecWithVariance>;
using InVarianceList = InSecurityRecords<MDL_SecWithVariance>;
// Client margin schemes handed in and out as "code=scheme" joined by ";".
inline bool ReadClientLag(const std::string& entry, MDL_ClientLag& record)
{
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos || equals > sizeof record.clientCode ||
        !ReadInt(entry.substr(equals + 1), record.lagType))
        return false;
    std::memcpy(record.clientCode, entry.c_str(), equals);
    return true;
}
inline std::string WriteClientLag(const MDL_ClientLag& record)
{
    return std::string(record.clientCode) + "=" + WriteInt(record.lagType);
}
using InClientLags = InEntryRecords<MDL_ClientLag, ReadClientLag>;
using OutClientLags = OutRecords<MDL_ClientLag, WriteClientLag>;
// A security's discounts handed in as "KLong,KShort,DLong,DShort,DLong_min,
// DShort_min" with an optional ":currency:collateral:short" ("null" for a
// null record; a record without the tail has a null risk currency), and
// handed out in the same form with the tail always written.
struct DiscountsSlot
{
    MDL_Discounts value{};
    std::string currency;
    bool withCurrency = false;
    bool null = false;
};
bool ReadDiscounts(const std::string& text, DiscountsSlot& slot);
std::string WriteDiscounts(const MDL_Discounts& value);
struct InDiscounts
{
    using Param = const MDL_Discounts*;
    using Slot = DiscountsSlot;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot) { return ReadDiscounts(text, slot); }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        // The text is pointed at only now: the slot may have moved since it was read.
        slot.value.riskCurrency = slot.withCurrency ? slot.currency.data() : nullptr;
        return &slot.value;
    }
    static std::string Write(const Slot&) { return std::string(); }
};
struct OutDiscounts : OutRecordValue<MDL_Discounts, WriteDiscounts>
{
    // The risk currency is a registered buffer the caller hands back.
    static void Collect(Slot& slot, std::vector<void*>& handed)
    {
        if (slot.value.riskCurrency != nullptr)
            handed.push_back(slot.value.riskCurrency);
    }
};
// Settle codes of classes assigned to limit kinds, in the form the
// library stores them: "kind,class,class=settle,settle" per record, joined
// by ";" ("\"\"" for no record; "kind=" for a record without classes).
struct OutSettleKindRows : OutHandedList<MDL_Array<MDL_LimitKindToSettleCodeListToClassList>>
{
    using Slot = typename OutHandedList<MDL_Array<MDL_LimitKindToSettleCodeListToClassList>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
        {
            const MDL_LimitKindToSettleCodeListToClassList& row = slot.list->items[i];
            const std::string classes = WriteCodes(row.lsClasses);
            text += (i == 0 ? "" : ";") + WriteInt(row.limitKind) + (classes.empty() ? "" : ",") + classes + "=" +
                    WriteCodes(row.lsSettleCodes);
        }
        return text;
    }
};
struct SettleKindRow : CodeListRow<SettleKindRow, MDL_LimitKindToSettleCodeListToClassList>
{
    static constexpr MDL_Array<char*> Record::*kLists[] = {&Record::lsClasses, &Record::lsSettleCodes};
    static bool Read(const std::string& entry, Record& record, KeptCodes& kept)
    {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos)
            return false;
        const std::vector<std::string> key = GetAllSubStrings(entry.substr(0, equals), ',');
        if (key.empty() || !ReadInt(key.front(), record.limitKind))
            return false;
        kept.codes.emplace_back(key.begin() + 1, key.end());
        kept.codes.push_back(SplitCodes(entry.substr(equals + 1)));
        return true;
    }
};
using InSettleKindRows = InRecordList<SettleKindRow>;
} // namespace DL::HubCallShapes
