// The parts of a margin record that the margin writer reads: its single
// values by their key names (one field per row of MarginKeys.def) and its
// lists. The settings model's margin record has both.
#pragma once

#include <cmath>
#include <cstdint>

#include "model/SectionRecords.h"
#include "vcl/Classes.h"

namespace scrivel
{

// A minimum discount rate the section does not give: the base section's (or
// the global) rate applies. The dealer library reads a written -2 as no key
// too, while -1 is a value of its own (the global rate in a limit-kind
// section), so -2 stands for not given.
inline constexpr double kRateNotGiven = -2;
inline bool RateGiven(double rate)
{
    return std::fabs(rate - kRateNotGiven) >= 1e-13;
}

// Where a margin record keeps a single value, by the base column of its row
// (MarginKeys.def, MarginReadKeys.def): true for the values only a base
// section (limit kind 0) reads, which the record keeps in its base part
// (BaseSettings to read, MutableBaseSettings to write: most records are
// limit-kind ones, so the model's record makes that part on the first
// write); false for those it keeps itself.
#define MARGIN_IN_RECORD_false(...) __VA_ARGS__
#define MARGIN_IN_RECORD_true(...)
#define MARGIN_IN_BASE_PART_false(...)
#define MARGIN_IN_BASE_PART_true(...) __VA_ARGS__
#define MARGIN_VALUES_OF_false(record) (record)
#define MARGIN_VALUES_OF_true(record) (record).BaseSettings()
#define MARGIN_MUTABLE_VALUES_OF_false(record) (record)
#define MARGIN_MUTABLE_VALUES_OF_true(record) (record).MutableBaseSettings()
// Sets a value where the record keeps it; a value its base part holds
// already makes no part.
#define MARGIN_SET_false(record, key, value) (record).key = (value)
#define MARGIN_SET_true(record, key, value)                                                                            \
    ((record).BaseSettings().key == (value) ? void() : void((record).MutableBaseSettings().key = (value)))

#define MARGIN_FIELD_TEXT(key) AnsiString key;
#define MARGIN_FIELD_TRIMTEXT(key) AnsiString key;
#define MARGIN_FIELD_BOOL(key) bool key = false;
#define MARGIN_FIELD_TRI(key) std::uint8_t key = 2;
#define MARGIN_FIELD_INT(key) std::int32_t key = -1;
#define MARGIN_FIELD_NONNEG(key) std::int32_t key = -1;
#define MARGIN_FIELD_ABOVE(key) double key = -1;
#define MARGIN_FIELD_PRICEPCT(key) double key = -500;
#define MARGIN_FIELD_NOTUNSET(key) double key = -1;
#define MARGIN_FIELD_GIVEN(key) double key = kRateNotGiven;

// The single values of a margin record's base part at their "not set"
// values.
struct TMarginBaseValues
{
#define MARGIN_KEY(kind, key, considered, base) MARGIN_IN_BASE_PART_##base(MARGIN_FIELD_##kind(key))
#include "model/margin/MarginKeys.def"
};

// The single values of a margin record at their "not set" values.
struct TMarginSettings
{
#define MARGIN_KEY(kind, key, considered, base) MARGIN_IN_RECORD_##base(MARGIN_FIELD_##kind(key))
#include "model/margin/MarginKeys.def"
    // "NegativeMoneyToShort" = number[,classes]: below -1 not set.
    std::int32_t NegativeMoneyToShort = -2;
    AnsiString NegativeMoneyToShortClasses;
    // "LossLimit" = value, unit.
    double LossLimit = -1;
    AnsiString LossLimitUnit;
    double BaseDiscCoeff1 = -1;
    double BaseDiscCoeff2 = -1;
    double BaseDiscCoeff3 = -1;
    TMarginBaseValues baseValues;
    const TMarginBaseValues& BaseSettings() const
    {
        return baseValues;
    }
    TMarginBaseValues& MutableBaseSettings()
    {
        return baseValues;
    }
};

#undef MARGIN_FIELD_TEXT
#undef MARGIN_FIELD_TRIMTEXT
#undef MARGIN_FIELD_BOOL
#undef MARGIN_FIELD_TRI
#undef MARGIN_FIELD_INT
#undef MARGIN_FIELD_NONNEG
#undef MARGIN_FIELD_ABOVE
#undef MARGIN_FIELD_PRICEPCT
#undef MARGIN_FIELD_NOTUNSET
#undef MARGIN_FIELD_GIVEN

// The lists of a margin record.
struct TMarginRecordLists
{
    TOwnedList<TAllowedSecurity> classValues;       // code = list
    TOwnedList<TAllowedSecurity> securityValues;    // "SECURITY_" + code
    TOwnedList<TAllowedSecurity> classAssets;       // code + "_ASSET"
    TOwnedList<TAllowedSecurity> securityAssets;    // "SECURITY_" + code + "_ASSET"
    TOwnedList<TAllowedSecurity> classRestShort;    // code + "_RESTSHORT"
    TOwnedList<TAllowedSecurity> securityRestShort; // "SECURITY_" + code + "_RESTSHORT"
    TOwnedList<TSecurityWeight> weights;
    TOwnedList<TSecurityDiscounts> discounts;
    TOwnedList<TBoardTag> tags;
    TOwnedList<TBoardTag> discountsTypeByClasses;
    vcl::TStringList ClassesWithT0WritingOff;
    vcl::TStringList NegRepoSecPartAccountClasses;
    TOwnedList<TAllowedSecurity> instrumentsWithoutCurrencyRisk;
    TOwnedList<TCodeList> secToBoard;
    TOwnedList<TCodeList> addCommonTrdAcc;
    TOwnedList<TCorrelationItem> correlations;
    TOwnedList<TLimitKindClasses> classToLimitKind;
    TOwnedList<TLimitKindClasses> securityToLimitKind;
    TOwnedList<TLimitKindSettleCodes> settleCodeToLimitKind;
    vcl::TStringList NegDealClasses;
    bool NegDealClassesAbsent = true;
    vcl::TStringList AddLockedBoardsClasses;
};

} // namespace scrivel
