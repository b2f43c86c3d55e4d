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
// A family's own shapes sit in HubCallShapes<Family>.h beside its calls; a shape
// more than one family takes stays here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "MdlTypes.h"
#include "StringUtils.h"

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
// A text into a fixed char field of a record, false when it is longer than
// the field. A text as long as the field fills it without a terminating
// zero, so a case can hand in an unterminated field.
bool ReadCodeField(const std::string& text, char* field, std::size_t size);

// Points a list handed in at the records its slot keeps (no records: a
// null items pointer) and gives it to the call.
template <class List, class Record>
List* ListOf(List& list, std::vector<Record>& records)
{
    list.count = records.size();
    list.items = records.empty() ? nullptr : records.data();
    return &list;
}

// What every "Out" shape shares: the call fills it, and "null" passes a
// null pointer (any other text a real one).
struct OutShape
{
    static constexpr bool kOut = true;
    template <class Slot>
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        return true;
    }
};

// What every shape of a list the call allocates and hands out shares: a
// pointer the call fills ("null" passes a null one). A shape adds only how
// it writes the list.
template <class List>
struct OutHandedList : OutShape
{
    using Param = List**;
    struct Slot
    {
        List* list = nullptr;
        bool null = false;
    };
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.list; }
};

// A small record handed in by value, or filled by the call (null for
// "null"), read from and written as text by the given functions.
template <class Record, bool (*ReadText)(const std::string&, Record&), auto WriteText>
struct InRecordValue
{
    using Param = Record;
    using Slot = Record;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot) { return ReadText(text, slot); }
    static Param Pass(Slot& slot) { return slot; }
    static std::string Write(const Slot&) { return std::string(); }
};
template <class Record, auto WriteText>
struct OutRecordValue : OutShape
{
    using Param = Record*;
    struct Slot
    {
        Record value{};
        bool null = false;
    };
    static Param Pass(Slot& slot) { return slot.null ? nullptr : &slot.value; }
    static std::string Write(const Slot& slot) { return WriteText(slot.value); }
};

// The scalars.
#define HUB_CALL_SHAPE(Name, Type, Reader, Writer)                                                                     \
    using In##Name = InRecordValue<Type, Reader, Writer>;                                                              \
    using Out##Name = OutRecordValue<Type, Writer>;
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

// Records the call allocates and hands out, written by Writer joined by
// Join.
template <class Record, std::string (*Writer)(const Record&), char Join = ';'>
struct OutRecords : OutHandedList<MDL_Array<Record>>
{
    using Slot = typename OutHandedList<MDL_Array<Record>>::Slot;
    static std::string Write(const Slot& slot)
    {
        std::string text;
        for (uint64_t i = 0; slot.list != nullptr && i < slot.list->count; ++i)
            text += (i == 0 ? "" : std::string(1, Join)) + Writer(slot.list->items[i]);
        return text;
    }
};

// One record the call allocates and hands out, written by WriteText.
template <class Record, std::string (*WriteText)(const Record&)>
struct OutHandedRecord : OutHandedList<Record>
{
    using Slot = typename OutHandedList<Record>::Slot;
    static std::string Write(const Slot& slot) { return slot.list == nullptr ? std::string() : WriteText(*slot.list); }
};

// "key=rest" into its two sides (at the first "="); false without "=".
bool SplitAtEquals(const std::string& text, std::string& key, std::string& rest);

// What a row keeps beside its records while the call runs (most keep
// nothing).
struct NoKept
{
};

// A list of codes handed out: written as the codes joined by ",".
struct OutCodes : OutHandedList<MDL_Array<char*>>
{
    using Slot = typename OutHandedList<MDL_Array<char*>>::Slot;
    static std::string Write(const Slot& slot) { return slot.list == nullptr ? std::string() : WriteCodes(*slot.list); }
};

// Reads the text arguments into the shapes' slots, runs the call and writes
// what it handed out; false when the arguments do not fit the shapes.
template <class... Shapes>
struct Call
{
    // handed, when given, receives every block the call stored behind an
    // out pointer (whatever it answered), for the caller to hand back.
    template <class Function>
    static bool Invoke(Function function, const std::vector<std::string>& args, int32_t& code, std::string& out,
                       std::vector<void*>* handed = nullptr)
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
        if (handed != nullptr)
            CollectAll(slots, *handed, std::index_sequence_for<Shapes...>{});
        return true;
    }

private:
    // A shape whose parameter is a pointer to a pointer hands out a block:
    // the pointer it passed is where the call stored it.
    template <class Shape>
    static void Collect(typename Shape::Slot& slot, std::vector<void*>& handed)
    {
        using Param = typename Shape::Param;
        if constexpr (Shape::kOut && std::is_pointer_v<Param> && std::is_pointer_v<std::remove_pointer_t<Param>>)
        {
            const Param where = Shape::Pass(slot);
            if (where != nullptr && *where != nullptr)
                handed.push_back(const_cast<void*>(static_cast<const void*>(*where)));
        }
        // A record filled in the caller's place may hold blocks of its own.
        if constexpr (requires { Shape::Collect(slot, handed); })
            Shape::Collect(slot, handed);
    }
    template <std::size_t... I>
    static void CollectAll(std::tuple<typename Shapes::Slot...>& slots, std::vector<void*>& handed,
                           std::index_sequence<I...>)
    {
        (Collect<Shapes>(std::get<I>(slots), handed), ...);
    }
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
        [[maybe_unused]] const auto add = [&out, &first](bool isOut, const std::string& text)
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
// ---- Shapes several families share ----
// A list handed in: "null" passes a null array, "\"\"" or "{}" an empty
// one, any other text its items split at "," (empty items kept).
struct InCodes
{
    using Param = const MDL_Array<char*>*;
    struct Slot
    {
        std::vector<std::string> texts;
        std::vector<char*> pointers;
        MDL_Array<char*> array{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        slot.texts.clear();
        if (!slot.null && text != "\"\"" && text != "{}")
            slot.texts = GetAllSubStrings(text);
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        slot.pointers.clear();
        for (std::string& item : slot.texts)
            slot.pointers.push_back(item.data());
        return ListOf(slot.array, slot.pointers);
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// ---- Records that carry lists of codes, handed in ----
// The items of text split at delimiter, empty ones kept; an empty text has
// none.
std::vector<std::string> SplitCodes(const std::string& text, char delimiter = ',');

// The code lists one entry of a list handed in brought, each record's in the
// order of its row's kLists.
using CodeLists = std::vector<std::vector<std::string>>;
// One entry "key<mark>codes[/codes...]" of a list handed in: the key, at
// most longest characters, into field (a key as long as the field stays
// unterminated), and lists lists of codes split at "/" onto codes (codes
// split at ","; an empty list has none). False without the mark, for a
// longer key or too few lists.
bool ReadKeyedCodes(const std::string& entry, char mark, char* field, std::size_t longest, std::size_t lists,
                    CodeLists& codes);
// What most rows of InRecordList share: a const list of records, "\"\"" for
// no record, entries joined by ";" (an empty text is one empty entry),
// nothing kept beside the records.
template <class R>
struct RecordListRow
{
    using Record = R;
    using List = MDL_Array<Record>;
    using Param = const List*;
    using Kept = NoKept;
    static constexpr const char* kNone = "\"\"";
    static std::vector<std::string> Entries(const std::string& text) { return GetAllSubStrings(text, ';'); }
    template <class Kept>
    static void Attach(std::vector<Record>&, Kept&)
    {
    }
};

// A list of records handed in: "null" passes a null list, Row::kNone an empty
// one, any other text the entries Row::Entries splits it into, each read by
// Row::Read into a fresh record (and what the row keeps); false at the first
// entry that does not read. Row::Attach points the records at what the row
// kept once the call is about to run, as the slot may have moved since.
template <class Row>
struct InRecordList
{
    using Record = typename Row::Record;
    using Param = typename Row::Param;
    struct Slot
    {
        typename Row::Kept kept;
        std::vector<Record> records;
        typename Row::List list{};
        bool null = false;
    };
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        slot.null = text == "null";
        if (slot.null || text == Row::kNone)
            return true;
        for (const std::string& entry : Row::Entries(text))
            if (!Row::Read(entry, slot.records.emplace_back(), slot.kept))
                return false;
        return true;
    }
    static Param Pass(Slot& slot)
    {
        if (slot.null)
            return nullptr;
        Row::Attach(slot.records, slot.kept);
        return ListOf(slot.list, slot.records);
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// One record handed in as a list of exactly one: "null" passes a null
// pointer; a text of no record or of more than one does not read.
template <class List, class Pointer = const typename List::Record*>
struct InOneOf
{
    using Param = Pointer;
    using Slot = typename List::Slot;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot)
    {
        return List::Read(text, slot) && (slot.null || slot.records.size() == 1);
    }
    static Param Pass(Slot& slot)
    {
        const auto* list = List::Pass(slot);
        return list == nullptr ? nullptr : list->items;
    }
    static std::string Write(const Slot&) { return std::string(); }
};

// One record handed in by pointer (Row::Param, const or not): "null" passes a
// null pointer, any other text the record Row::Read reads from it (and what
// the row keeps), as the one record of a list. Row::Attach points the record
// at what the row kept once the call is about to run.
template <class Row>
struct OneRecordRow : Row
{
    using List = MDL_Array<typename Row::Record>;
    using Param = List*;
    // "null" is read first; no other text is no record.
    static constexpr const char* kNone = "null";
    static std::vector<std::string> Entries(const std::string& text) { return {text}; }
    static void Attach(std::vector<typename Row::Record>& records, typename Row::Kept& kept)
    {
        Row::Attach(records.front(), kept);
    }
};
template <class Row>
using InKeptRecord = InOneOf<InRecordList<OneRecordRow<Row>>, typename Row::Param>;
// What most rows of InKeptRecord share: nothing kept beside the record.
template <class R, class Pointer = const R*>
struct KeptRecordRow
{
    using Record = R;
    using Param = Pointer;
    using Kept = NoKept;
    template <class Kept>
    static void Attach(Record&, Kept&)
    {
    }
};

// One record handed in by pointer, read by ReadText: "null" passes a null
// pointer. Pointer is the parameter type of the call (const or not).
template <class Record, bool (*ReadText)(const std::string&, Record&), class Pointer = const Record*>
struct RecordAtRow : KeptRecordRow<Record, Pointer>
{
    static bool Read(const std::string& text, Record& record, NoKept&) { return ReadText(text, record); }
};
template <class Record, bool (*ReadText)(const std::string&, Record&), class Pointer = const Record*>
using InRecordAt = InKeptRecord<RecordAtRow<Record, ReadText, Pointer>>;

// The codes records of a CodeListRow point at, each record's lists in the
// order of its row's kLists.
struct KeptCodes
{
    CodeLists codes;
    std::vector<std::vector<char*>> pointers;
};
// A row of records that each carry lists of codes: Self::Read pushes one
// list a member of Self::kLists onto the kept codes.
template <class Self, class R>
struct CodeListRow : RecordListRow<R>
{
    using Kept = KeptCodes;
    template <class Records>
    static void Attach(Records& records, KeptCodes& kept)
    {
        kept.pointers.assign(kept.codes.size(), {});
        std::size_t at = 0;
        for (R& record : records)
            for (MDL_Array<char*> R::*member : Self::kLists)
            {
                std::vector<char*>& pointers = kept.pointers[at];
                for (std::string& code : kept.codes[at++])
                    pointers.push_back(code.data());
                record.*member = {pointers.size(), pointers.empty() ? nullptr : pointers.data()};
            }
    }
};

// ---- Records read by a codec, which several families' shapes are made of ----
// The texts that records read from an argument point into; they stay put
// while the call runs.
struct TRecordStore
{
    std::vector<std::unique_ptr<std::string>> texts;
    std::vector<std::unique_ptr<std::vector<char*>>> lists;
};

// One record handed in: "null" passes a null pointer.
template <class Codec>
struct CodecRecordRow : KeptRecordRow<typename Codec::Record, typename Codec::Record*>
{
    using Kept = TRecordStore;
    static bool Read(const std::string& text, typename Codec::Record& record, TRecordStore& store)
    {
        return Codec::Read(text, record, store);
    }
};
template <class Codec>
using InCodecRecord = InKeptRecord<CodecRecordRow<Codec>>;

// A list of records handed in: "null" passes a null list, "{}" the empty
// list, anything else records joined by ";".
template <class Codec>
struct CodecRecordsRow : RecordListRow<typename Codec::Record>
{
    using Param = MDL_Array<typename Codec::Record>*;
    using Kept = TRecordStore;
    static constexpr const char* kNone = "{}";
    static constexpr auto Read = CodecRecordRow<Codec>::Read;
};
template <class Codec>
using InCodecRecords = InRecordList<CodecRecordsRow<Codec>>;

// A codec of records as text, its Read (false when the text does not read)
// and Write beside the family's shapes; a codec of records only handed out
// writes them.
#define HUB_RECORD_CODEC(Name, R)                                                                                      \
    struct Name                                                                                                        \
    {                                                                                                                  \
        using Record = R;                                                                                              \
        static bool Read(const std::string& text, Record& record, TRecordStore& store);                                \
        static std::string Write(const Record& record);                                                                \
    };
#define HUB_WRITTEN_CODEC(Name, R)                                                                                     \
    struct Name                                                                                                        \
    {                                                                                                                  \
        using Record = R;                                                                                              \
        static std::string Write(const Record& record);                                                                \
    };

// A list of records handed out: written as the records joined by ";".
template <class Codec>
using OutCodecRecords = OutRecords<typename Codec::Record, &Codec::Write>;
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
#define HUB_CALL_PARAMS(...) __VA_OPT__(HUB_CALL_MAP(HUB_CALL_PARAM_, __VA_ARGS__))
#define HUB_CALL_ARGS(...) __VA_OPT__(HUB_CALL_MAP(HUB_CALL_ARG_, __VA_ARGS__))
#define HUB_CALL_TYPES(...) __VA_OPT__(HUB_CALL_MAP(HUB_CALL_TYPE_, __VA_ARGS__))
// The same lists behind the firm code of the MDL_ calls; a call without
// shapes takes the firm code alone.
#define HUB_CALL_FIRM_PARAMS(...) const char* firm __VA_OPT__(, HUB_CALL_PARAMS(__VA_ARGS__))
#define HUB_CALL_FIRM_ARGS(...) firm __VA_OPT__(, HUB_CALL_ARGS(__VA_ARGS__))
