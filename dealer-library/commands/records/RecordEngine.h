// The one engine behind every command record: the field kinds, each with its
// member type and its one store and one load, the macros that turn a row of a
// record definition file into a plain struct with a field visitor, and the
// payload reader and writer over that visitor.
//
// A row reads
//     DL_RECORD(TDL_TwoStrings, READ | WRITE)
//         DL_FIELD(text, firmCode)
//         DL_FIELD(text, strParam)
//     DL_END
// with DL_FIELD(list, key, TDL_X) for a list of element records,
// DL_FIELD(section, key, TDL_X) for one nested record, and
// DL_FIELD_INIT(kind, key, value) for a field that does not start at zero.
// The member name is the wire key. Fields are declared, visited, loaded and
// stored in row order; a record marked ELEMENT travels only inside another.
// A record must be defined before any record that holds it.
//
// Threads: readers and writers keep no state; each call builds its own
// storage, so any number of threads run them at once on their own records.
#pragma once

#include "StorageSerialize.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace DLRecords
{

using Storage = CStorageSerialize::Storage;
using HSSECTION = CStorageSerialize::HSSECTION;

enum class FieldKind : unsigned char
{
    Text,
    Int,
    Int64,
    Char,
    Bool,
    Double,
    TextList,
    IntList,
    DoubleList,
    RecordList,
    Section,
};

// The kind's name as the definition files spell it.
const char* FieldKindName(FieldKind kind) noexcept;

// One store and one load per kind, chosen by the member type: texts, the
// native numbers, text lists, number lists and lists of element records.
inline bool StoreValue(const std::string& field, Storage* storage, HSSECTION section, const char* key)
{
    return CStorageSerialize::SerializeStlStringAnsi(field, storage, section, key);
}
inline bool LoadValue(std::string& field, Storage* storage, HSSECTION section, const char* key)
{
    return CStorageSerialize::UnSerializeStlStringAnsi(field, storage, section, key);
}
template <class T>
    requires std::is_arithmetic_v<T>
bool StoreValue(const T& field, Storage* storage, HSSECTION section, const char* key)
{
    return CStorageSerialize::SerializeNative(field, storage, section, key);
}
template <class T>
    requires std::is_arithmetic_v<T>
bool LoadValue(T& field, Storage* storage, HSSECTION section, const char* key)
{
    return CStorageSerialize::UnSerializeNative(field, storage, section, key);
}
template <class T>
bool StoreValue(const std::vector<T>& field, Storage* storage, HSSECTION section, const char* key)
{
    if constexpr (std::is_arithmetic_v<T>)
    {
        return CStorageSerialize::SerializeSTL_Pod(field, storage, section, key);
    }
    else
    {
        return CStorageSerialize::SerializeSTL_T(field, storage, section, key);
    }
}
template <class T>
bool LoadValue(std::vector<T>& field, Storage* storage, HSSECTION section, const char* key)
{
    if constexpr (std::is_arithmetic_v<T>)
    {
        return CStorageSerialize::UnSerializeSTL_Pod(field, storage, section, key);
    }
    else
    {
        return CStorageSerialize::UnSerializeSTL_T(field, storage, section, key);
    }
}

// A field kind: its member type, the element record of a list (else void),
// and its store and load.
template <class M, FieldKind K, class E = void>
struct FieldOf
{
    using Member = M;
    using Element = E;
    static constexpr FieldKind kKind = K;
    static bool Store(const Member& field, Storage* storage, HSSECTION section, const char* key)
    {
        return StoreValue(field, storage, section, key);
    }
    static bool Load(Member& field, Storage* storage, HSSECTION section, const char* key)
    {
        return LoadValue(field, storage, section, key);
    }
};

using KindText = FieldOf<std::string, FieldKind::Text>;
using KindInt = FieldOf<int, FieldKind::Int>;
using KindInt64 = FieldOf<long long, FieldKind::Int64>;
using KindChar = FieldOf<char, FieldKind::Char>;
using KindBool = FieldOf<bool, FieldKind::Bool>;
using KindDouble = FieldOf<double, FieldKind::Double>;
using KindTextList = FieldOf<std::vector<STL_string>, FieldKind::TextList>;
using KindIntList = FieldOf<std::vector<int>, FieldKind::IntList>;
using KindDoubleList = FieldOf<std::vector<double>, FieldKind::DoubleList>;
template <class E>
using KindList = FieldOf<std::vector<E>, FieldKind::RecordList, E>;

// One nested record in a section of its own. A key that holds no section
// leaves every field of the nested record as it was.
template <class E>
struct KindSection
{
    using Member = E;
    using Element = E;
    static constexpr FieldKind kKind = FieldKind::Section;
    static bool Store(const Member& field, Storage* storage, HSSECTION section, const char* key)
    {
        HSSECTION nested = storage != nullptr ? storage->OpenSection(key, section, true) : nullptr;
        // Storing reads the record only; SerializeMap serves both ways.
        return nested != nullptr && const_cast<Member&>(field).SerializeMap(storage, nested, true);
    }
    static bool Load(Member& field, Storage* storage, HSSECTION section, const char* key)
    {
        HSSECTION nested = storage != nullptr ? storage->OpenSection(key, section, false) : nullptr;
        return nested != nullptr && field.SerializeMap(storage, nested, false);
    }
};

// Every field of the record stored into, or loaded from, one section; the OR
// of the fields' flags.
template <class R>
bool SerializeFields(R& record, Storage* storage, HSSECTION section, bool store)
{
    bool any = false;
    if (store)
    {
        R::VisitFields(std::as_const(record), [&](auto kind, const char* key, const auto& field)
                       { any |= decltype(kind)::Store(field, storage, section, key); });
    }
    else
    {
        R::VisitFields(record, [&](auto kind, const char* key, auto& field)
                       { any |= decltype(kind)::Load(field, storage, section, key); });
    }
    return any;
}

// The reader: the request payload unpacked, every field loaded from the root.
// True when the payload was a packed storage read whole.
template <class R>
bool ReadPayload(R& record, std::vector<unsigned char>& payload)
{
    // The storage copies what it keeps, so the payload is read in place.
    fake_mem_block block(payload.data(), payload.size());
    Storage storage;
    bool whole = false;
    storage.LoadFromSolidBuffer(&block, &whole);
    SerializeFields(record, &storage, nullptr, false);
    return whole;
}

// The writer: every field stored at the root of a fresh storage, and the
// payload replaced by its packed form. The payload changes only once packing
// has succeeded.
template <class R>
void WritePayload(const R& record, std::vector<unsigned char>& payload)
{
    Storage storage;
    SerializeFields(const_cast<R&>(record), &storage, nullptr, true);
    // Packed straight into the payload. A payload too small is replaced only
    // once its successor is allocated, so running out of memory leaves it as
    // it was; every byte is then written by the packer.
    storage.PackInto(
        [&payload](std::size_t size)
        {
            if (size > payload.capacity())
            {
                std::vector<unsigned char>(size).swap(payload);
            }
            else
            {
                payload.resize(size);
            }
            return payload.data();
        });
}

} // namespace DLRecords

// The request readers and reply writers of the dealer-library commands. They
// use no state of the object; a record has a reader when its row is marked
// READ and a writer when it is marked WRITE.
class CExecDealerAPI
{
public:
    // Fills the fields the request carries; the payload stays as it was.
    // True when the payload was a packed storage read whole.
    template <class R>
    static bool LoadDataForMDeallibAPI(R& record, std::vector<unsigned char>& payload)
    {
        static_assert(R::kFlags & R::READ, "this record has no request reader");
        return DLRecords::ReadPayload(record, payload);
    }

    // Replaces the payload by the packed record; the record stays as it was.
    template <class R>
    static void StoreDataForMDealerAPI(R& record, std::vector<unsigned char>& payload)
    {
        static_assert(R::kFlags & R::WRITE, "this record has no reply writer");
        DLRecords::WritePayload(record, payload);
    }
};

// ---- the kinds of the definition files

#define DL_KIND_text(...) ::DLRecords::KindText
#define DL_KIND_int(...) ::DLRecords::KindInt
#define DL_KIND_int64(...) ::DLRecords::KindInt64
#define DL_KIND_char(...) ::DLRecords::KindChar
#define DL_KIND_bool(...) ::DLRecords::KindBool
#define DL_KIND_double(...) ::DLRecords::KindDouble
#define DL_KIND_text_list(...) ::DLRecords::KindTextList
#define DL_KIND_int_list(...) ::DLRecords::KindIntList
#define DL_KIND_double_list(...) ::DLRecords::KindDoubleList
#define DL_KIND_list(Element) ::DLRecords::KindList<Element>
#define DL_KIND_section(Element) ::DLRecords::KindSection<Element>

// ---- the record expansion: a plain struct whose members are its fields,
// with start values as member initialisers, and its field visitor. Each field
// takes the next number of __COUNTER__, so the visitor finds the fields in
// row order without a second pass over the rows.

#define DL_RECORD_STRUCT(Name, flags)                                                                             \
    struct Name                                                                                                   \
    {                                                                                                             \
        using DLSelf = Name;                                                                                      \
        enum : unsigned                                                                                           \
        {                                                                                                         \
            ELEMENT = 0,                                                                                          \
            READ = 1,                                                                                             \
            WRITE = 2                                                                                             \
        };                                                                                                        \
        static constexpr unsigned kFlags = (flags);                                                               \
        static constexpr const char* kName = #Name;                                                               \
        static constexpr int kFieldBase = __COUNTER__;

#define DL_RECORD_MEMBER(Kind, name, init, number)                                                                \
    Kind::Member name{init};                                                                                      \
    template <class Self, class V>                                                                                \
    static void DLVisit(std::integral_constant<int, (number) - kFieldBase>, Self& self, V& visit)                 \
    {                                                                                                             \
        visit(Kind{}, #name, self.name);                                                                          \
    }

#define DL_RECORD_END                                                                                             \
    static constexpr int kFieldCount = __COUNTER__ - kFieldBase - 1;                                              \
    template <class Self, class V, int... I>                                                                      \
    static void DLVisitAll(std::integer_sequence<int, I...>, Self& self, V& visit)                                \
    {                                                                                                             \
        (DLVisit(std::integral_constant<int, I + 1>{}, self, visit), ...);                                        \
    }                                                                                                             \
    /* Calls visit(kind, key, field) for every field in row order; Self is */                                     \
    /* the record or the constant record. */                                                                      \
    template <class Self, class V>                                                                                \
    static void VisitFields(Self& self, V&& visit)                                                                \
    {                                                                                                             \
        DLVisitAll(std::make_integer_sequence<int, kFieldCount>{}, self, visit);                                  \
    }                                                                                                             \
    template <class S>                                                                                            \
    bool SerializeMap(S* storage, typename S::HSSECTION section, bool store)                                      \
    {                                                                                                             \
        return ::DLRecords::SerializeFields(*this, storage, section, store);                                      \
    }                                                                                                             \
    friend bool operator==(const DLSelf&, const DLSelf&) = default;                                               \
    }                                                                                                             \
    ;
