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
#define HUB_CALL_COUNT(...) HUB_CALL_COUNT_(__VA_ARGS__, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define HUB_CALL_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, N, ...) N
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
#define HUB_CALL_PARAM_(shape, n) DL::HubCallShapes::shape::Param a##n
#define HUB_CALL_ARG_(shape, n) a##n
#define HUB_CALL_TYPE_(shape, n) DL::HubCallShapes::shape
#define HUB_CALL_PARAMS(...) HUB_CALL_MAP(HUB_CALL_PARAM_, __VA_ARGS__)
#define HUB_CALL_ARGS(...) HUB_CALL_MAP(HUB_CALL_ARG_, __VA_ARGS__)
#define HUB_CALL_TYPES(...) HUB_CALL_MAP(HUB_CALL_TYPE_, __VA_ARGS__)

// ---- Orders family ----
#include <memory>

namespace DL::HubCallShapes
{
// A value of one of the function layer's enumerations, as its number.
template <class Enum>
struct InEnum
{
    using Param = Enum;
    using Slot = int;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot) { return ReadInt(text, slot); }
    static Param Pass(Slot& slot) { return static_cast<Enum>(slot); }
    static std::string Write(const Slot&) { return std::string(); }
};
using InScope = InEnum<MDL_SettingsScope>;
using InClientLagType = InEnum<MDL_ClientLagType>;

// The texts that records read from an argument point into; they stay put
// while the call runs.
struct TRecordStore
{
    std::vector<std::unique_ptr<std::string>> texts;
    std::vector<std::unique_ptr<std::vector<char*>>> lists;
};

// Codes joined by "," into a list whose items point into store; the empty
// text gives the empty list (count 0, no items).
void ReadCodeList(const std::string& text, TRecordStore& store, MDL_Array<char*>& list);
// text cut at every separator; the empty text gives one empty part.
std::vector<std::string> SplitAt(const std::string& text, char separator);
bool ReadInt64(const std::string& text, int64_t& value);
void CopyCode(const std::string& text, char* field, std::size_t size);

// A list of codes handed in: "null" passes a null list, "{}" the empty
// list, anything else codes joined by ",".
struct InCodes
{
    using Param = MDL_Array<char*>*;
    struct Slot
    {
        TRecordStore store;
        MDL_Array<char*> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (!slot.null)
            ReadCodeList(text == "{}" ? std::string() : text, slot.store, slot.list);
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.list; }
    static std::string Write(const Slot&) { return std::string(); }
};

// Record codecs: fields joined by ":", code lists inside a field by ",".
//   MDL_MinOrderQty         classes:instruments:qty
//   MDL_MinOrderValue       classes:instruments:value:currency
//   MDL_ClassMinOrderQty    class:qty
//   MDL_ClassMinOrderValue  class:value:currency
struct MinOrderQtyCodec
{
    using Record = MDL_MinOrderQty;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct MinOrderValueCodec
{
    using Record = MDL_MinOrderValue;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct ClassMinOrderQtyCodec
{
    using Record = MDL_ClassMinOrderQty;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct ClassMinOrderValueCodec
{
    using Record = MDL_ClassMinOrderValue;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_MaxPositionLimit    instruments:long:short (an empty limit: not set)
struct MaxPositionLimitCodec
{
    using Record = MDL_MaxPositionLimit;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_VolumeRestrictionByAvgTurnover  classes:instruments:rest:alert:valuation
//   MDL_VolumeRestriction               class:rest:alert:valuation
struct VolumeByAvgTurnoverCodec
{
    using Record = MDL_VolumeRestrictionByAvgTurnover;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct VolumeRestrictionCodec
{
    using Record = MDL_VolumeRestriction;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_TranoutTag          instrument:class:currency
struct TranoutTagCodec
{
    using Record = MDL_TranoutTag;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

// One record handed in: "null" passes a null pointer.
template <class Codec>
struct InRecord
{
    using Param = typename Codec::Record*;
    struct Slot
    {
        TRecordStore store;
        typename Codec::Record record{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return slot.null || Codec::Read(text, slot.record, slot.store);
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.record; }
    static std::string Write(const Slot&) { return std::string(); }
};

// A list of records handed in: "null" passes a null list, "{}" the empty
// list, anything else records joined by ";".
template <class Codec>
struct InRecords
{
    using Param = MDL_Array<typename Codec::Record>*;
    struct Slot
    {
        TRecordStore store;
        std::vector<typename Codec::Record> records;
        MDL_Array<typename Codec::Record> list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == "{}")
            return true;
        for (const std::string& part : SplitAt(text, ';'))
        {
            slot.records.emplace_back();
            if (!Codec::Read(part, slot.records.back(), slot.store))
                return false;
        }
        return true;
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

// A list of records handed out: written as the records joined by ";".
template <class Codec>
struct OutRecords
{
    using Param = MDL_Array<typename Codec::Record>**;
    struct Slot
    {
        MDL_Array<typename Codec::Record>* list = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.list; }
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : ";") + Codec::Write(slot.list->items[i]);
        return text;
    }
};

using InMinOrderQty = InRecord<MinOrderQtyCodec>;
using InMinOrderValue = InRecord<MinOrderValueCodec>;
using InMinOrderQtys = InRecords<MinOrderQtyCodec>;
using InMinOrderValues = InRecords<MinOrderValueCodec>;
using OutMinOrderQtys = OutRecords<MinOrderQtyCodec>;
using OutMinOrderValues = OutRecords<MinOrderValueCodec>;
using InClassMinOrderQty = InRecord<ClassMinOrderQtyCodec>;
using InClassMinOrderValue = InRecord<ClassMinOrderValueCodec>;
using InClassMinOrderQtys = InRecords<ClassMinOrderQtyCodec>;
using InClassMinOrderValues = InRecords<ClassMinOrderValueCodec>;
using OutClassMinOrderQtys = OutRecords<ClassMinOrderQtyCodec>;
using OutClassMinOrderValues = OutRecords<ClassMinOrderValueCodec>;
using InMaxPositionLimits = InRecords<MaxPositionLimitCodec>;
using OutMaxPositionLimits = OutRecords<MaxPositionLimitCodec>;
using InVolumesByAvgTurnover = InRecords<VolumeByAvgTurnoverCodec>;
using OutVolumesByAvgTurnover = OutRecords<VolumeByAvgTurnoverCodec>;
using InVolumeRestrictions = InRecords<VolumeRestrictionCodec>;
using OutVolumeRestrictions = OutRecords<VolumeRestrictionCodec>;
// A list of numbers handed out: written joined by ",".
struct OutInts
{
    using Param = MDL_Array<int>**;
    struct Slot
    {
        MDL_Array<int>* list = nullptr;
        bool null = false;
    };
    static constexpr bool kOut = true;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.list; }
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : ",") + std::to_string(slot.list->items[i]);
        return text;
    }
};
using InTranoutTags = InRecords<TranoutTagCodec>;
using OutTranoutTags = OutRecords<TranoutTagCodec>;
} // namespace DL::HubCallShapes
