// The argument shapes of the hub calls listed in HubCalls.def: the type a
// call takes after the firm code, and how a caller that has only text (the
// case runner, the probe) reads an argument and writes what a call hands
// out.
//
// A call takes one or more shapes. Each shape reads one text argument:
// an "In" shape its value, an "Out" shape "null" for a null pointer and any
// other text (by custom "-") for a real one. Trailing "Out" arguments may be
// left out and are then real pointers, so a call with a single "Out" shape
// takes no argument at all. What the "Out" shapes hand out is written only
// when the call answers 0, joined by " / " when there are several.
//
// A shape is a struct with:
//   Param                     the parameter type of the call;
//   Slot                      what the runner keeps while the call runs;
//   kOut                      whether the call fills it;
//   Read(text, slot)          false when the text does not read;
//   Pass(slot)                the parameter handed to the call;
//   Write(slot)               the text of what the call handed out (kOut).
// A family that needs a shape of its own adds it here beside the others.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "MdlTypes.h"

namespace DL::HubCallShapes
{
// One text argument as the shape's value; false when it does not read.
bool ReadBool(const std::string& text, bool& value);
bool ReadInt(const std::string& text, int& value);
bool ReadChar(const std::string& text, char& value);
bool ReadDouble(const std::string& text, double& value);
std::string WriteBool(bool value);
std::string WriteInt(int value);
std::string WriteChar(char value);
std::string WriteDouble(double value);
std::string WriteCodes(const MDL_Array<char*>& codes);

#define HUB_CALL_SHAPE(Name, Type, Reader, Writer)                                                                     \
    struct In##Name                                                                                                    \
    {                                                                                                                  \
        using Param = Type;                                                                                            \
        using Slot = Type;                                                                                             \
        static constexpr bool kOut = false;                                                                            \
        static bool Read(const std::string& text, Slot& slot) { return Reader(text, slot); }                           \
        static Param Pass(Slot& slot) { return slot; }                                                                 \
        static std::string Write(const Slot&) { return std::string(); }                                                \
    };                                                                                                                 \
    struct Out##Name                                                                                                   \
    {                                                                                                                  \
        using Param = Type*;                                                                                           \
        struct Slot                                                                                                    \
        {                                                                                                              \
            Type value{};                                                                                              \
            bool null = false;                                                                                         \
        };                                                                                                             \
        static constexpr bool kOut = true;                                                                             \
        static bool Read(const std::string& text, Slot& slot)                                                          \
        {                                                                                                              \
            slot.null = text == "null";                                                                                \
            return true;                                                                                               \
        }                                                                                                              \
        static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }                                    \
        static std::string Write(const Slot& slot) { return Writer(slot.value); }                                      \
    };
HUB_CALL_SHAPE(Bool, bool, ReadBool, WriteBool)
HUB_CALL_SHAPE(Int, int, ReadInt, WriteInt)
HUB_CALL_SHAPE(Char, char, ReadChar, WriteChar)
HUB_CALL_SHAPE(Double, double, ReadDouble, WriteDouble)
#undef HUB_CALL_SHAPE

// A text handed in as a C string: "null" passes a null pointer, "\"\"" an
// empty text, anything else the text as written.
struct InText
{
    using Param = const char*;
    struct Slot
    {
        std::string text;
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        slot.text = text == "\"\"" ? std::string() : text;
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : slot.text.c_str(); }
    static std::string Write(const Slot&) { return std::string(); }
};

// A list of codes handed out: written as the codes joined by ",".
struct OutCodes
{
    using Param = MDL_Array<char*>**;
    struct Slot
    {
        MDL_Array<char*>* codes = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.codes; }
    static std::string Write(const Slot& slot)
    {
        return slot.codes == nullptr ? std::string() : WriteCodes(*slot.codes);
    }
};

// Reads the text arguments into the shapes' slots, runs the call and writes
// what it handed out; false when the arguments do not fit the shapes.
template <class... Shapes>
struct Call
{
    template <class Function>
    static bool Invoke(Function function, const std::vector<std::string>& args, int32_t& code, std::string& out)
    {
        if (args.size() > sizeof...(Shapes))
            return false;
        std::tuple<typename Shapes::Slot...> slots;
        if (!ReadAll(args, slots, std::index_sequence_for<Shapes...>{}))
            return false;
        code = std::apply([&function](auto&... slot) { return function(Shapes::Pass(slot)...); }, slots);
        out.clear();
        if (code == 0)
            WriteAll(slots, out, std::index_sequence_for<Shapes...>{});
        return true;
    }

private:
    template <std::size_t... I>
    static bool ReadAll(const std::vector<std::string>& args, std::tuple<typename Shapes::Slot...>& slots,
                        std::index_sequence<I...>)
    {
        // A missing argument is allowed only for an "Out" shape.
        return (... && (I < args.size() ? Shapes::Read(args[I], std::get<I>(slots)) : Shapes::kOut));
    }
    template <std::size_t... I>
    static void WriteAll(const std::tuple<typename Shapes::Slot...>& slots, std::string& out, std::index_sequence<I...>)
    {
        bool first = true;
        const auto add = [&out, &first](bool isOut, const std::string& text)
        {
            if (!isOut)
                return;
            if (!first)
                out += " / ";
            out += text;
            first = false;
        };
        (add(Shapes::kOut, Shapes::Write(std::get<I>(slots))), ...);
    }
};
} // namespace DL::HubCallShapes

// The parameter list, the argument list and the shape list of a row of
// HubCalls.def: HUB_CALL_PARAMS(InText, OutInt) gives
// "DL::HubCallShapes::InText::Param a1, DL::HubCallShapes::OutInt::Param a2",
// HUB_CALL_ARGS(InText, OutInt) "a1, a2" and HUB_CALL_TYPES(InText, OutInt)
// "DL::HubCallShapes::InText, DL::HubCallShapes::OutInt".
#define HUB_CALL_COUNT(...) HUB_CALL_COUNT_(__VA_ARGS__, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define HUB_CALL_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, N, ...) N
#define HUB_CALL_CAT(a, b) HUB_CALL_CAT_(a, b)
#define HUB_CALL_CAT_(a, b) a##b
#define HUB_CALL_MAP(M, ...) HUB_CALL_CAT(HUB_CALL_MAP_, HUB_CALL_COUNT(__VA_ARGS__))(M, __VA_ARGS__)
#define HUB_CALL_MAP_1(M, s1) M(s1, 1)
#define HUB_CALL_MAP_2(M, s1, s2) HUB_CALL_MAP_1(M, s1), M(s2, 2)
#define HUB_CALL_MAP_3(M, s1, s2, s3) HUB_CALL_MAP_2(M, s1, s2), M(s3, 3)
#define HUB_CALL_MAP_4(M, s1, s2, s3, s4) HUB_CALL_MAP_3(M, s1, s2, s3), M(s4, 4)
#define HUB_CALL_MAP_5(M, s1, s2, s3, s4, s5) HUB_CALL_MAP_4(M, s1, s2, s3, s4), M(s5, 5)
#define HUB_CALL_MAP_6(M, s1, s2, s3, s4, s5, s6) HUB_CALL_MAP_5(M, s1, s2, s3, s4, s5), M(s6, 6)
#define HUB_CALL_MAP_7(M, s1, s2, s3, s4, s5, s6, s7) HUB_CALL_MAP_6(M, s1, s2, s3, s4, s5, s6), M(s7, 7)
#define HUB_CALL_MAP_8(M, s1, s2, s3, s4, s5, s6, s7, s8) HUB_CALL_MAP_7(M, s1, s2, s3, s4, s5, s6, s7), M(s8, 8)
#define HUB_CALL_MAP_9(M, s1, s2, s3, s4, s5, s6, s7, s8, s9)                                                          \
    HUB_CALL_MAP_8(M, s1, s2, s3, s4, s5, s6, s7, s8), M(s9, 9)
#define HUB_CALL_MAP_10(M, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10)                                                    \
    HUB_CALL_MAP_9(M, s1, s2, s3, s4, s5, s6, s7, s8, s9), M(s10, 10)
#define HUB_CALL_PARAM_(shape, n) DL::HubCallShapes::shape::Param a##n
#define HUB_CALL_ARG_(shape, n) a##n
#define HUB_CALL_TYPE_(shape, n) DL::HubCallShapes::shape
#define HUB_CALL_PARAMS(...) HUB_CALL_MAP(HUB_CALL_PARAM_, __VA_ARGS__)
#define HUB_CALL_ARGS(...) HUB_CALL_MAP(HUB_CALL_ARG_, __VA_ARGS__)
#define HUB_CALL_TYPES(...) HUB_CALL_MAP(HUB_CALL_TYPE_, __VA_ARGS__)

// ---- Restrictions family ----
namespace DL::HubCallShapes
{
// A list of codes handed in: "null" passes a null list, "\"\"" a list of no
// codes, anything else the codes split at ",".
struct InCodes
{
    using Param = const MDL_Array<char*>*;
    struct Slot
    {
        std::vector<std::string> codes;
        std::vector<char*> pointers;
        MDL_Array<char*> list{0, nullptr};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot);
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.clear();
        for (std::string& code : slot.codes)
            slot.pointers.push_back(code.data());
        slot.list.count = slot.pointers.size();
        slot.list.items = slot.pointers.empty() ? nullptr : slot.pointers.data();
        return &slot.list;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// (security, side) records handed out: written as "code:side" joined by ",".
struct OutSecuritiesBySide
{
    using Param = MDL_Array<MDL_SecurityBySide>**;
    struct Slot
    {
        MDL_Array<MDL_SecurityBySide>* records = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.records; }
    static std::string Write(const Slot& slot);
};

// Records handed out, written by Writer joined by Join.
template <class Record, std::string (*Writer)(const Record&), char Join>
struct OutRecords
{
    using Param = MDL_Array<Record>**;
    struct Slot
    {
        MDL_Array<Record>* records = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.records; }
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.records != nullptr && i < slot.records->count; ++i)
            text += (i == 0 ? "" : std::string(1, Join)) + Writer(slot.records->items[i]);
        return text;
    }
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
        std::size_t from = 0;
        while (true)
        {
            const std::size_t plus = text.find('+', from);
            const std::string item = text.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            std::vector<std::string> fields;
            std::size_t at = 0;
            while (true)
            {
                const std::size_t slash = item.find('/', at);
                fields.push_back(item.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
                if (slash == std::string::npos)
                    break;
                at = slash + 1;
            }
            Record record{};
            if (!Fill(fields, record, slot.store))
                return false;
            slot.records.push_back(record);
            if (plus == std::string::npos)
                return true;
            from = plus + 1;
        }
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.list.count = slot.records.size();
        slot.list.items = slot.records.empty() ? nullptr : slot.records.data();
        return &slot.list;
    }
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
} // namespace DL::HubCallShapes
