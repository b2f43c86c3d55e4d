// The function layer's plain records, enumerations and result codes: what
// the dealer-library calls take and hand out. Records are plain structures
// without constructors of their own; the memory registry (Memory.h) starts
// the ones it hands out with MdlInit, and callers that build a record
// themselves start it the same way or fill every field.
#pragma once

#include <cstdint>
#include <cstring>

#include "EnumRows.h"

// A list of the function layer: a count and that many contiguous elements.
// An empty list has count 0 and null items.
template <class T>
struct MDL_Array
{
    uint64_t count;
    T* items;
};

// Result codes of every function-layer call.
enum MDLErrors : int32_t
{
#define MDL_ERROR(name, code) name = code,
#include "MdlErrors.def"
#undef MDL_ERROR
};

#include "MdlEnums.def"

#define MDL_RECORD_BEGIN(Name)                                                                                         \
    struct Name                                                                                                        \
    {
#define MDL_FIELD(type, name) type name;
#define MDL_FIELD_START(type, name, start) type name;
#define MDL_TEXT(name, size) char name[size];
#define MDL_INLINE(type, name) type name;
#define MDL_RECORD_END(Name)                                                                                           \
    }                                                                                                                  \
    ;
#include "MdlRecords.def"

// Start values of a record: codes and texts empty, lists empty, pointers
// null, numbers 0, except where a record gives another start value.
template <class T>
inline void MdlInit(MDL_Array<T>& list)
{
    list.count = 0;
    list.items = nullptr;
}

#define MDL_RECORD_BEGIN(Name)                                                                                         \
    inline void MdlInit(Name& r)                                                                                       \
    {                                                                                                                  \
        std::memset(&r, 0, sizeof r);
#define MDL_FIELD(type, name)
#define MDL_FIELD_START(type, name, start) r.name = start;
#define MDL_TEXT(name, size)
#define MDL_INLINE(type, name) MdlInit(r.name);
#define MDL_RECORD_END(Name) }
#include "MdlRecords.def"

// Amounts within 1e-7 of each other.
bool operator==(const MDL_ScaleCommExParams& a, const MDL_ScaleCommExParams& b);
// True when the volume or the rate is smaller beyond 1e-7; not an order in
// the strict sense, and nothing is sorted by it.
bool operator<(const MDL_ScaleRate& a, const MDL_ScaleRate& b);
// Same count and, element by element, rate and volume within 1e-7.
bool operator==(const MDL_ArrayOfScaleRates& a, const MDL_ArrayOfScaleRates& b);
