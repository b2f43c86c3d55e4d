// The argument shapes of the commission calls: records and lists of records as text, tag lists, class groups and
// lists, price types and code lists (HubCallShapes.h tells what a shape is).
#pragma once

#include "HubCallShapes.h"

namespace DL::HubCallShapes
{
// Records as text: fields split at ":" in the record's order, the records
// of a list split at ";", "{}" an empty list and "null" a null pointer.
// Codes in a list of codes split at ","; lists of code lists at ";".
#define HUB_RECORD_TEXT(R)                                                                                             \
    bool ReadRecord(const std::string& text, R& record);                                                               \
    std::string WriteRecord(const R& record);
#define HUB_RECORD_WRITTEN(R) std::string WriteRecord(const R& record);
HUB_RECORD_TEXT(MDL_ScaleCommExParams)
HUB_RECORD_TEXT(MDL_ScaleRate)
HUB_RECORD_TEXT(MDL_CommissionTypeAndRate)
HUB_RECORD_TEXT(MDL_ClassCommissionType)
HUB_RECORD_TEXT(MDL_BaseAssetCommissionRate)
HUB_RECORD_TEXT(MDL_VolumeBasedCommissionRates)
HUB_RECORD_TEXT(MDL_PriceLimit)
HUB_RECORD_TEXT(MDL_CurrencyWithDiscount)
// Handed out only.
HUB_RECORD_WRITTEN(MDL_PriceTypeAndPercent)
HUB_RECORD_WRITTEN(MDL_StringListToTag)
HUB_RECORD_WRITTEN(MDL_ClassListForCurrency)
// "classes/minValue:maxValue:minTurnover/volume:rate,volume:rate".
HUB_RECORD_WRITTEN(MDL_ClassGroupWithScale)
#undef HUB_RECORD_WRITTEN
#undef HUB_RECORD_TEXT

// One record handed in and one the call allocates, as text.
template <class R>
using InRecordOf = InRecordAt<R, ReadRecord, R*>;
template <class R>
using OutRecordOf = OutHandedRecord<R, WriteRecord>;

// A list record (count and items) of records R handed in.
template <class L, class R>
struct ListOfRow : RecordListRow<R>
{
    using List = L;
    using Param = List*;
    static constexpr const char* kNone = "{}";
    static bool Read(const std::string& entry, R& record, NoKept&) { return ReadRecord(entry, record); }
};
template <class List, class R>
using InListOf = InRecordList<ListOfRow<List, R>>;

// A list record the call allocates: its items written by WriteItem joined by
// ";", "{}" when it holds none.
template <class List, class R, std::string (*WriteItem)(const R&) = WriteRecord>
struct OutListOf : OutHandedList<List>
{
    using Slot = typename OutHandedList<List>::Slot;
    static std::string Write(const Slot& slot)
    {
        if (slot.list == nullptr)
            return std::string();
        if (slot.list->count == 0)
            return "{}";
        std::string text;
        for (uint64_t i = 0; i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + WriteItem(slot.list->items[i]);
        return text;
    }
};

using InScaleParams = InRecordOf<MDL_ScaleCommExParams>;
using OutScaleParams = OutRecordOf<MDL_ScaleCommExParams>;
using InCommissionTypeAndRate = InRecordOf<MDL_CommissionTypeAndRate>;
using OutCommissionTypeAndRate = OutRecordOf<MDL_CommissionTypeAndRate>;
using InScaleRates = InListOf<MDL_ArrayOfScaleRates, MDL_ScaleRate>;
using OutScaleRates = OutListOf<MDL_ArrayOfScaleRates, MDL_ScaleRate>;
using InClassCommissions = InListOf<MDL_Array<MDL_ClassCommissionType>, MDL_ClassCommissionType>;
using OutClassCommissions = OutListOf<MDL_Array<MDL_ClassCommissionType>, MDL_ClassCommissionType>;
using InBaseAssetRates = InListOf<MDL_Array<MDL_BaseAssetCommissionRate>, MDL_BaseAssetCommissionRate>;
using OutBaseAssetRates = OutListOf<MDL_Array<MDL_BaseAssetCommissionRate>, MDL_BaseAssetCommissionRate>;
using InVolumeRates = InListOf<MDL_Array<MDL_VolumeBasedCommissionRates>, MDL_VolumeBasedCommissionRates>;
using OutVolumeRates = OutListOf<MDL_Array<MDL_VolumeBasedCommissionRates>, MDL_VolumeBasedCommissionRates>;

using InPriceLimits = InListOf<MDL_Array<MDL_PriceLimit>, MDL_PriceLimit>;
using OutPriceLimits = OutListOf<MDL_Array<MDL_PriceLimit>, MDL_PriceLimit>;

using InCurrencyDiscounts = InListOf<MDL_Array<MDL_CurrencyWithDiscount>, MDL_CurrencyWithDiscount>;
using OutCurrencyDiscounts = OutListOf<MDL_Array<MDL_CurrencyWithDiscount>, MDL_CurrencyWithDiscount>;
using OutTagLists = OutListOf<MDL_Array<MDL_StringListToTag>, MDL_StringListToTag>;

// Records of a key and its codes handed in: "key:code,code;key:code" ("{}"
// none), the key at most N - 1 characters; with EmptyIsOneCode a key without
// codes hands in one empty code.
template <class R, std::size_t N, char (R::*Key)[N], MDL_Array<char*> R::*Codes, bool EmptyIsOneCode>
struct ColonKeyedRow : CodeListRow<ColonKeyedRow<R, N, Key, Codes, EmptyIsOneCode>, R>
{
    using Param = MDL_Array<R>*;
    static constexpr const char* kNone = "{}";
    static constexpr MDL_Array<char*> R::*kLists[] = {Codes};
    static bool Read(const std::string& item, R& record, KeptCodes& kept)
    {
        MdlInit(record);
        if (!ReadKeyedCodes(item, ':', record.*Key, N - 1, 1, kept.codes))
            return false;
        if (EmptyIsOneCode && kept.codes.back().empty())
            kept.codes.back().emplace_back();
        return true;
    }
};
// Tags with their codes: "tag:code,code;tag:code".
using InTagLists =
    InRecordList<ColonKeyedRow<MDL_StringListToTag, 5, &MDL_StringListToTag::tag, &MDL_StringListToTag::list, true>>;

using OutClassLists = OutListOf<MDL_Array<MDL_ClassListForCurrency>, MDL_ClassListForCurrency>;
using OutClassGroups = OutListOf<MDL_Array<MDL_ClassGroupWithScale>, MDL_ClassGroupWithScale>;

// Class groups with their scales handed in, in the form they are written
// out: "classes/minValue:maxValue:minTurnover/volume:rate,volume:rate",
// groups split at ";" ("{}" none); empty classes or steps give empty lists.
struct ClassGroupsRow : CodeListRow<ClassGroupsRow, MDL_ClassGroupWithScale>
{
    static constexpr const char* kNone = "{}";
    static constexpr MDL_Array<char*> MDL_ClassGroupWithScale::*kLists[] = {&MDL_ClassGroupWithScale::lsClassCodes};
    // Beside the classes, the steps of each group's scale.
    struct Kept : KeptCodes
    {
        std::vector<std::vector<MDL_ScaleRate>> steps;
    };
    static bool Read(const std::string& item, MDL_ClassGroupWithScale& record, Kept& kept)
    {
        const std::vector<std::string> parts = GetAllSubStrings(item, '/');
        if (parts.size() != 3)
            return false;
        MdlInit(record);
        if (!ReadRecord(parts[1], record.scaleParams))
            return false;
        kept.codes.push_back(SplitCodes(parts[0]));
        std::vector<MDL_ScaleRate>& steps = kept.steps.emplace_back();
        for (const std::string& step : SplitCodes(parts[2]))
            if (!ReadRecord(step, steps.emplace_back()))
                return false;
        return true;
    }
    static void Attach(std::vector<MDL_ClassGroupWithScale>& records, Kept& kept)
    {
        CodeListRow::Attach(records, kept);
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i].scale = {kept.steps[i].size(), kept.steps[i].empty() ? nullptr : kept.steps[i].data()};
    }
};
using InClassGroups = InRecordList<ClassGroupsRow>;

// Currencies with their classes: "currency:class,class;...".
using InClassLists = InRecordList<ColonKeyedRow<MDL_ClassListForCurrency, 255, &MDL_ClassListForCurrency::currency,
                                                &MDL_ClassListForCurrency::lsClasses, false>>;

// A price type as its number; any number reads, so that a call can refuse
// one out of range.
struct InPriceType
{
    using Param = MDL_PriceType;
    using Slot = MDL_PriceType;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        int value = 0;
        if (!ReadInt(text, value) || value < 0)
            return false;
        slot = static_cast<MDL_PriceType>(value);
        return true;
    }
    static Param Pass(Slot& slot) { return slot; }
    static std::string Write(const Slot&) { return std::string(); }
};

struct OutPriceType : OutShape
{
    using Param = MDL_PriceType*;
    struct Slot
    {
        MDL_PriceType value = MDL_PRICE_NONE;
        bool null = false;
    };
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }
    static std::string Write(const Slot& slot) { return WriteInt(static_cast<int>(slot.value)); }
};

// Lists of code lists handed out: the lists split by ";", "{}" for none.
using OutCodeLists = OutListOf<MDL_Array<MDL_Array<char*>>, MDL_Array<char*>, WriteCodes>;
} // namespace DL::HubCallShapes
