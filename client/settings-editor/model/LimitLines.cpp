/*
 * Reads the lines of a settings section into limit records: order values, order quantities,
 * positions, turnover shares and price deviations. Each reader takes its lines from PrefixedLines,
 * cuts the key at its markers, splits the pieces into the record's lists, reads the value and
 * hands the finished row to AddRecord. A row stays in a local unique_ptr until that last step, so
 * a line given up halfway leaves nothing in the list. A bad number mostly becomes -1 and keeps its
 * row, while a bad period, or a turnover line that fails its checks, is reported and dropped, and
 * reading goes on with the next line.
 */
#include "model/LimitLines.h"

#include "model/InstrumentSets.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "text/DealerEditorUtils.h"
#include "text/LineRules.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// 23:59, the end of a whole day's period.
constexpr double kDayEnd = (23.0 * 60 + 59) / (24.0 * 60);

// One line of the section with the prefix's keys: the key behind the
// prefix and the value.
struct TPrefixedLine
{
    // The whole line with its prefix, kept because error reports quote it as it stands in the
    // section.
    AnsiString line;
    AnsiString key;
    AnsiString value;
};

// The section's lines whose keys begin with the prefix (case ignored; every
// line without one), the prefix cut off.
std::vector<TPrefixedLine> PrefixedLines(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix)
{
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    const AnsiString upperPrefix = UpperCase(prefix);
    std::vector<TPrefixedLine> result;
    for (int i = 0; i < lines.Count(); ++i)
    {
        TPrefixedLine item{lines.Strings(i), {}, {}};
        // SplitKeyValue has to run first, as it fills the key that the prefix test looks at. A
        // line it refuses is passed over without a report. With an empty prefix starts_with holds
        // for any key, so the prefix test drops nothing.
        if (!SplitKeyValue(item.line, item.key, item.value) || !UpperCase(item.key).starts_with(upperPrefix))
        {
            continue;
        }
        // The cut is made in the original key, not in the upper-case copy, so class and instrument
        // names keep their case.
        item.key = item.key.substr(prefix.size());
        result.push_back(std::move(item));
    }
    return result;
}

// The key cut into classes, instruments ("<ALL>" without "_INSTR_") and the
// text after the second marker (found tells whether it is there).
void CutLimitKey(const AnsiString& key, const char* marker, AnsiString& classes, AnsiString& instruments,
                 AnsiString& tail, bool& found)
{
    // Markers are looked for in an upper-case copy and the pieces cut from the original at the
    // same positions, so the marker argument must itself be in upper case. With "_TIME_", the key
    // "A,B_Instr_X_Time_10:00" gives classes "A,B", instruments "X" and tail "10:00".
    const AnsiString upper = UpperCase(key);
    const AnsiString instr = "_INSTR_";
    const AnsiString second = marker;
    const std::size_t instrAt = upper.find(instr);
    const std::size_t secondAt = upper.find(second);
    // npos is the largest size_t, so a marker that is absent loses the min; with neither present
    // the whole key is the classes.
    classes = key.substr(0, std::min(instrAt, secondAt));
    instruments = "<ALL>";
    // An "_INSTR_" behind the second marker is part of the tail and leaves the instruments at
    // "<ALL>". The same happens when the second marker is "_INSTR_" itself, since both positions
    // are then equal.
    if (instrAt != AnsiString::npos && (secondAt == AnsiString::npos || instrAt < secondAt))
    {
        const std::size_t from = instrAt + instr.size();
        instruments = key.substr(from, secondAt == AnsiString::npos ? AnsiString::npos : secondAt - from);
    }
    found = secondAt != AnsiString::npos;
    tail = found ? key.substr(secondAt + second.size()) : AnsiString();
}

bool TryReadTime(const AnsiString& text, TDateTime& time)
{
    return TryStrToTime(Trim(text), time, PointFormat());
}

// "start" or "start,end"; false when a time does not read.
bool ReadPeriod(const AnsiString& text, TDateTime& start, TDateTime& end)
{
    const std::size_t comma = text.find(',');
    if (!TryReadTime(text.substr(0, comma), start))
    {
        return false;
    }
    // Set before the end is read, so that "10:00" alone runs from 10:00 to 23:59. On a false
    // return start and end may already have been written; the caller must drop them.
    end = kDayEnd;
    return comma == AnsiString::npos || TryReadTime(text.substr(comma + 1), end);
}

int IntegerOr(const AnsiString& text, int fallback)
{
    int value = fallback;
    // The fallback is returned by name on failure, so the result does not hang on what a failed
    // conversion leaves in value.
    return TryStrToInt(Trim(text), value) ? value : fallback;
}

std::int64_t Integer64Or(const AnsiString& text, std::int64_t fallback)
{
    std::int64_t value = fallback;
    return TryStrToInt64(Trim(text), value) ? value : fallback;
}

// Comma items of a value: the item at index, trimmed, empty past the end.
AnsiString CommaItem(const AnsiString& text, int index)
{
    TStringList items;
    SplitToStringList(items, text, ",", false);
    // Only the upper end is checked: index must be 0 or more.
    return index < items.Count() ? items.Strings(index) : AnsiString();
}

// A number, -1 when empty; false when it does not read.
bool ReadOptionalNumber(const AnsiString& text, double& value)
{
    // Set first, so an empty text answers true with -1, while a text such as "abc" answers false.
    value = -1;
    return Trim(text).empty() || TryReadNumber(text, value);
}

AnsiString JoinedLower(const TStrings& list)
{
    // Items are joined in the order the list holds them, so two lists match only with the same
    // items in the same order.
    AnsiString text;
    for (int i = 0; i < list.Count(); ++i)
    {
        text += (i ? "," : "") + LowerCase(list.Strings(i));
    }
    return text;
}

int ComparePriceLimitsByTime(const TPriceLimitByTime* a, const TPriceLimitByTime* b)
{
    // Case counts here, unlike in the repeat check of the turnover rows. The period is looked at
    // only when classes and instruments are the same: earlier start first, then earlier end.
    if (const int byClasses = JoinedList(a->classes, ", ").compare(JoinedList(b->classes, ", ")); byClasses != 0)
    {
        return byClasses;
    }
    if (const int byInstruments = JoinedList(a->instruments, ", ").compare(JoinedList(b->instruments, ", "));
        byInstruments != 0)
    {
        return byInstruments;
    }
    if (a->start != b->start)
    {
        return a->start < b->start ? -1 : 1;
    }
    return a->end == b->end ? 0 : (a->end < b->end ? -1 : 1);
}

// A key of classes, instruments and an optional period after "_TIME_" (the
// whole day without one); a period that does not read reports the line.
bool CutTimedKey(const TPrefixedLine& item, const AnsiString& section, AnsiString& classes, AnsiString& instruments,
                 TDateTime& start, TDateTime& end)
{
    AnsiString period;
    bool timed = false;
    CutLimitKey(item.key, "_TIME_", classes, instruments, period, timed);
    // The whole day is the default; ReadPeriod overwrites it only for a key with the "_TIME_"
    // marker.
    start = 0;
    end = kDayEnd;
    if (timed && !ReadPeriod(period, start, end))
    {
        ReportSectionError(section, item.line);
        return false;
    }
    return true;
}

} // namespace

void ReadOrderValueLimits(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                          TOwnedList<TOrderValueLimit>& list)
{
    for (const TPrefixedLine& item : PrefixedLines(ini, section, prefix))
    {
        auto row = std::make_unique<TOrderValueLimit>();
        AnsiString classes;
        AnsiString instruments;
        if (!CutTimedKey(item, section, classes, instruments, row->start, row->end))
        {
            continue;
        }
        SplitToStringList(row->classes, classes, ",", true);
        SplitToStringList(row->instruments, instruments, ",", true);
        const std::size_t comma = item.value.find(',');
        // Only the first comma separates: "100,USD" gives 100 and "USD", and "100" gives an empty
        // currency. A value that does not read keeps its row with -1, unlike a period that does
        // not read.
        if (!TryReadNumber(item.value.substr(0, comma), row->value))
        {
            row->value = -1;
        }
        row->currency = comma == AnsiString::npos ? AnsiString() : Trim(item.value.substr(comma + 1)).substr(0, 12);
        AddRecord(list, std::move(row));
    }
}

void ReadOrderQuantityLimits(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                             TOwnedList<TOrderQuantityLimit>& list)
{
    for (const TPrefixedLine& item : PrefixedLines(ini, section, prefix))
    {
        auto row = std::make_unique<TOrderQuantityLimit>();
        AnsiString classes;
        AnsiString instruments;
        AnsiString interval;
        bool hasInterval = false;
        CutLimitKey(item.key, "_INTERVAL_", classes, instruments, interval, hasInterval);
        SplitToStringList(row->classes, classes, ",", true);
        SplitToStringList(row->instruments, instruments, ",", true);
        // The interval is 1 both without the marker and when the text after it is no whole number.
        row->interval = hasInterval ? IntegerOr(interval, 1) : 1;
        row->quantity = IntegerOr(item.value, -1);
        AddRecord(list, std::move(row));
    }
}

void ReadMaxPositionLimit(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                          TOwnedList<TMaxPositionLimit>& list)
{
    for (const TPrefixedLine& item : PrefixedLines(ini, section, prefix))
    {
        if (Trim(item.key).empty())
        {
            continue;
        }
        auto row = std::make_unique<TMaxPositionLimit>();
        TStringList instruments;
        SplitToStringList(instruments, item.key, ",", true);
        for (int i = 0; i < instruments.Count(); ++i)
        {
            row->instruments.Add(instruments.Strings(i));
        }
        const std::size_t comma = item.value.find(',');
        row->longLimit = Integer64Or(item.value.substr(0, comma), -1);
        // "500" gives long 500 and short -1; "500,200" gives 500 and 200. Each side falls back by
        // itself, so a bad long limit does not lose the short one.
        row->shortLimit = comma == AnsiString::npos ? -1 : Integer64Or(item.value.substr(comma + 1), -1);
        AddRecord(list, std::move(row));
    }
}

void ReadOrderVolumeByTurnover(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                               TOwnedList<TRestOrdVolumeByAvgTurnover>& list)
{
    for (const TPrefixedLine& item : PrefixedLines(ini, section, prefix))
    {
        if (SameNoCase(item.key, "BasePeriod"))
        {
            continue;
        }
        auto row = std::make_unique<TRestOrdVolumeByAvgTurnover>();
        AnsiString classes;
        AnsiString instruments;
        AnsiString unused;
        bool found = false;
        // With "_INSTR_" as the second marker the instruments arrive in the tail, and found tells
        // whether to take them from there; otherwise "<ALL>" from CutLimitKey stands.
        CutLimitKey(item.key, "_INSTR_", classes, instruments, unused, found);
        if (found)
        {
            instruments = unused;
        }
        SplitToStringList(row->classes, classes, ",", true);
        SplitToStringList(row->instruments, instruments, ",", true);
        bool repeated = false;
        // The row is checked against the whole list, including rows it held before this call, so
        // the first of two equal keys wins.
        for (const auto& other : list)
        {
            repeated = repeated || (JoinedLower(other->classes) == JoinedLower(row->classes) &&
                                    JoinedLower(other->instruments) == JoinedLower(row->instruments));
        }
        // This condition also fills row->first and row->second. "5" gives 5 and -1, and ",7" gives
        // -1 and 7; a value empty as a whole is refused before any number is read.
        if (Trim(item.value).empty() || repeated || !ReadOptionalNumber(CommaItem(item.value, 0), row->first) ||
            !ReadOptionalNumber(CommaItem(item.value, 1), row->second))
        {
            ReportSectionError(section, item.line);
            continue;
        }
        row->code = CommaItem(item.value, 2).substr(0, 12);
        AddRecord(list, std::move(row));
    }
}

void ReadPriceLimitByTime(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                          TOwnedList<TPriceLimitByTime>& list, bool skipReferencePrices)
{
    for (const TPrefixedLine& item : PrefixedLines(ini, section, prefix))
    {
        if (skipReferencePrices && StartsNoCase(item.key, "ReferencePrice_"))
        {
            continue;
        }
        auto row = std::make_unique<TPriceLimitByTime>();
        AnsiString classes;
        AnsiString instruments;
        if (!CutTimedKey(item, section, classes, instruments, row->start, row->end))
        {
            continue;
        }
        TStringList items;
        SplitToStringList(items, classes, ",", true);
        for (int i = 0; i < items.Count(); ++i)
        {
            row->classes.Add(items.Strings(i));
        }
        SplitToStringList(items, instruments, ",", true);
        for (int i = 0; i < items.Count(); ++i)
        {
            row->instruments.Add(items.Strings(i));
        }
        if (!TryReadNumber(CommaItem(item.value, 0), row->deviation))
        {
            row->deviation = -1;
        }
        // The default is put in as text before the conversion, so a missing centre takes the same
        // path as a written "LAST".
        const AnsiString centre = CommaItem(item.value, 1);
        row->centre = MiddlePriceTypeOfText(centre.empty() ? AnsiString("LAST") : centre);
        row->reject = StrToBoolDefMinusOne(CommaItem(item.value, 2), false);
        AddRecord(list, std::move(row));
    }
    // Sorts the whole list once after the last line, so rows present before the call are put in
    // order as well.
    SortRecords(list, ComparePriceLimitsByTime);
}

} // namespace scrivel
