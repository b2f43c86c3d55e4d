// Writing a margin section from a margin record, in full form (the base
// section of limit kind 0: every value that is set) or in difference form
// (a limit-kind section: what differs from the base record, and the keys
// that are always written when they hold).
//
// The writer reads a record's single values by their names (the fields of
// TMarginSettings, one per row of MarginKeys.def, which the model's margin
// record has too), in the record or in its BaseSettings() as the row's base
// column says, and its lists through its Lists().
#pragma once

#include <cmath>
#include <cstdint>

#include "model/LimitKinds.h"
#include "model/ListOrderings.h"
#include "model/margin/MarginLists.h"
#include "model/margin/MarginRecord.h"
#include "text/MemIniFile.h"
#include "model/SectionIo.h"
#include "model/SectionRecords.h"
#include "text/DealerEditorUtils.h"

namespace scrivel
{

namespace margin_writer
{

enum TConsidered
{
    Both,
    Full,
    Always,
};

inline bool Considered(TConsidered considered, bool full, bool differs)
{
    return considered == Always || full || (considered == Both && differs);
}

inline bool Differs(const AnsiString& a, const AnsiString& b)
{
    return a != b;
}
inline bool Differs(bool a, bool b)
{
    return a != b;
}
inline bool Differs(std::uint8_t a, std::uint8_t b)
{
    return a != b;
}
inline bool Differs(std::int32_t a, std::int32_t b)
{
    return a != b;
}
inline bool Differs(double a, double b)
{
    return std::fabs(a - b) >= 1e-13;
}

void WriteText(TMemIniFile& ini, const AnsiString& section, const char* key, const AnsiString& value, bool trimmed);
void WriteTri(TMemIniFile& ini, const AnsiString& section, const char* key, std::uint8_t value, bool full);
void WriteInteger(TMemIniFile& ini, const AnsiString& section, const char* key, std::int32_t value, bool full);
void WriteDouble(TMemIniFile& ini, const AnsiString& section, const char* key, double value, bool write);
void WriteStringsJoined(TMemIniFile& ini, const AnsiString& section, const char* key, const vcl::TStrings& list);

// The lists of a margin record, each by its own rule.
void WriteMarginLists(TMemIniFile& ini, const AnsiString& section, bool full, const TMarginRecordLists& base,
                      const TMarginRecordLists& record);

} // namespace margin_writer

template <class TMargin>
void WriteMarginSection(TMemIniFile& ini, const AnsiString& section, bool full, const TMargin& base,
                        const TMargin& record)
{
    using namespace margin_writer;
    const TMargin& b = full ? record : base;
#define MARGIN_WRITE_TEXT(key) WriteText(ini, section, #key, v.key, false);
#define MARGIN_WRITE_TRIMTEXT(key) WriteText(ini, section, #key, v.key, true);
#define MARGIN_WRITE_BOOL(key)                                                                                         \
    if (v.key)                                                                                                         \
        ini.WriteString(section, #key, "1");
#define MARGIN_WRITE_TRI(key) WriteTri(ini, section, #key, v.key, full);
#define MARGIN_WRITE_INT(key) WriteInteger(ini, section, #key, v.key, full);
#define MARGIN_WRITE_NONNEG(key)                                                                                       \
    if (v.key >= 0)                                                                                                    \
        ini.WriteString(section, #key, vcl::IntToStr(v.key));
#define MARGIN_WRITE_ABOVE(key) WriteDouble(ini, section, #key, v.key, v.key > -1e-13);
// Both forms keep -200 and -1, which the reader holds as values of their own.
#define MARGIN_WRITE_PRICEPCT(key)                                                                                     \
    WriteDouble(ini, section, #key, v.key, full ? PricePercentSet(v.key) : v.key > -200 - 1e-13);
#define MARGIN_WRITE_NOTUNSET(key) WriteDouble(ini, section, #key, v.key, std::fabs(v.key + 1) >= 1e-13);
#define MARGIN_WRITE_GIVEN(key) WriteDouble(ini, section, #key, v.key, RateGiven(v.key));
#define MARGIN_KEY(kind, key, considered, base)                                                                        \
    {                                                                                                                  \
        const auto& v = MARGIN_VALUES_OF_##base(record);                                                               \
        if (Considered(considered, full, Differs(v.key, MARGIN_VALUES_OF_##base(b).key)))                              \
        {                                                                                                              \
            MARGIN_WRITE_##kind(key)                                                                                   \
        }                                                                                                              \
    }
#include "model/margin/MarginKeys.def"
#undef MARGIN_WRITE_TEXT
#undef MARGIN_WRITE_TRIMTEXT
#undef MARGIN_WRITE_BOOL
#undef MARGIN_WRITE_TRI
#undef MARGIN_WRITE_INT
#undef MARGIN_WRITE_NONNEG
#undef MARGIN_WRITE_ABOVE
#undef MARGIN_WRITE_PRICEPCT
#undef MARGIN_WRITE_NOTUNSET
#undef MARGIN_WRITE_GIVEN
    if ((full || record.NegativeMoneyToShort != b.NegativeMoneyToShort) && record.NegativeMoneyToShort >= -1)
    {
        WriteNegativeMoneyToShort(section, record.NegativeMoneyToShort, record.NegativeMoneyToShortClasses, ini);
    }
    if (full || Differs(record.LossLimit, b.LossLimit) || record.LossLimitUnit != b.LossLimitUnit)
    {
        WriteLossLimit(section, record.LossLimitUnit, ini, record.LossLimit);
    }
    if (full && (record.BaseDiscCoeff1 > -1e-13 || record.BaseDiscCoeff2 > -1e-13 || record.BaseDiscCoeff3 > -1e-13))
    {
        const auto part = [](double value) { return value > -1e-13 ? NumberText(value) : AnsiString(); };
        ini.WriteString(section, "BaseDiscCoeff",
                        part(record.BaseDiscCoeff1) + "," + part(record.BaseDiscCoeff2) + "," +
                            part(record.BaseDiscCoeff3));
    }
    WriteMarginLists(ini, section, full, b.Lists(), record.Lists());
}

} // namespace scrivel
