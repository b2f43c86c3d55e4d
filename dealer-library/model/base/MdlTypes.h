// The function layer's plain records, enumerations and result codes: what
// the dealer-library calls take and hand out. Records are plain structures
// without constructors of their own; the memory registry (Memory.h) starts
// the ones it hands out with MdlInit, and callers that build a record
// themselves start it the same way or fill every field.
#pragma once

#include <cstdint>
#include <cstring>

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

// The main setting or its additional ("Soft_") variant.
enum MDL_SettingsScope : int32_t
{
    MDL_SCOPE_MAIN = 0,
    MDL_SCOPE_SOFT = 1,
};

enum MDL_OperationSide : int32_t
{
    MDL_SIDE_NONE = 0,
    MDL_SIDE_ALL = 1,
    MDL_SIDE_BUY = 2,
    MDL_SIDE_SELL = 3,
};

// Price type of price limits; 0 is none, the texts are the price-type
// keywords of the settings reader.
enum MDL_PriceType : uint32_t
{
    MDL_PRICE_NONE = 0,
    MDL_PRICE_WAPRICE = 1,
    MDL_PRICE_LAST = 2,
    MDL_PRICE_OPEN = 3,
    MDL_PRICE_MARKETPRICE = 4,
    MDL_PRICE_PREVPRICE = 5,
    MDL_PRICE_THEORPRICE = 6,
    MDL_PRICE_BIDOFFER = 7,
};

enum MDL_CommissionType : int32_t
{
    MDL_COMM_FIXED = 0,
    MDL_COMM_TRADE_MAX = 1,
    MDL_COMM_TRADE_MIN = 2,
};

enum MDL_AssetType : int32_t
{
    MDL_ASSET_INVALID = -2,
    MDL_ASSET_NOTSPECIFIED = -1,
    MDL_ASSET_SPOT = 0,
    MDL_ASSET_FORWARD = 1,
    MDL_ASSET_SWAP = 2,
    MDL_ASSET_TIME_DEPOSIT = 3,
    MDL_ASSET_CERTIFICATE_OF_DEPOSIT = 4,
    MDL_ASSET_PMSPOT = 5,
    MDL_ASSET_NDF = 6,
    MDL_ASSET_FLEXFORWARD = 7,
};

// A client's line in the "ClientLag" section: 1 to 5.
enum MDL_ClientLagType : int32_t
{
    MDL_CLIENT_LAG_MIN = 1,
    MDL_CLIENT_LAG_MAX = 5,
};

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
#undef MDL_RECORD_BEGIN
#undef MDL_FIELD
#undef MDL_FIELD_START
#undef MDL_TEXT
#undef MDL_INLINE
#undef MDL_RECORD_END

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
#undef MDL_RECORD_BEGIN
#undef MDL_FIELD
#undef MDL_FIELD_START
#undef MDL_TEXT
#undef MDL_INLINE
#undef MDL_RECORD_END

// Amounts within 1e-7 of each other.
bool operator==(const MDL_ScaleCommExParams& a, const MDL_ScaleCommExParams& b);
// True when the volume or the rate is smaller beyond 1e-7; not an order in
// the strict sense, and nothing is sorted by it.
bool operator<(const MDL_ScaleRate& a, const MDL_ScaleRate& b);
// Same count and, element by element, rate and volume within 1e-7.
bool operator==(const MDL_ArrayOfScaleRates& a, const MDL_ArrayOfScaleRates& b);
