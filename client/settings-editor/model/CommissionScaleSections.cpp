/*
 * Reads commission scales and flat board commissions from the settings file and writes the board
 * commissions back. ReadCommissionScaleLines parses the body of a scale for both the per-code and
 * the per-board reader, which differ in how they come by their sections. A malformed line is
 * reported and skipped, and reading goes on with the next. The board readers empty their list
 * first, whereas plans and per-code scales are added to what is already there.
 */
#include "model/CommissionScaleSections.h"

#include <cmath>

#include "model/CommissionScales.h"
#include "model/ListOrderings.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{

// Within a code the order is side 0 (none), 1 (B), 2 (S). ReadBoardCommissionSection sets no other
// sides, so the subtraction can't overflow.
int CompareBoardCommissions(const TBoardComisEx* a, const TBoardComisEx* b)
{
    if (const int byCode = CompareStr(a->code, b->code))
    {
        return byCode;
    }
    return a->side - b->side;
}

namespace
{

// The flag of a scale: true exactly for the integer 1.
bool ReadScaleFlag(const AnsiString& value, bool& flag)
{
    int number = 0;
    // Text that is no integer leaves flag as it was and returns false, so the caller reports the
    // line; an integer other than 1, such as 0 or 2, is accepted and turns the flag off.
    if (!TryStrToInt(Trim(value), number))
    {
        return false;
    }
    flag = number == 1;
    return true;
}

} // namespace

// settings starts again from its defaults, but rows is only appended to, so the callers here pass
// the rows of a new record.
void ReadCommissionScaleLines(TOwnedList<TCommissionScaleRow>& rows, const AnsiString& section,
                              TCommissionScaleSettings& settings, TMemIniFile& ini)
{
    settings = TCommissionScaleSettings();
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    TFirstErrorReport report(section);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        const std::size_t at = line.find('=');
        if (at == AnsiString::npos)
        {
            report.Report(line);
            continue;
        }
        const AnsiString key = Trim(line.substr(0, at));
        const AnsiString value = line.substr(at + 1, 200);
        const AnsiString lower = LowerCase(key);
        bool read = true;
        // ReadCommissionScaleSection reads this key itself; without the skip it would reach the
        // threshold branch and be reported as an error.
        if (lower == "clients")
        {
            continue;
        }
        if (lower == "minvalue")
        {
            read = TryReadNumber(value, settings.MinValue);
        }
        else if (lower == "maxvalue")
        {
            read = TryReadNumber(value, settings.MaxValue);
        }
        else if (lower == "minvolume")
        {
            read = TryReadNumber(value, settings.MinVolume);
        }
        else if (lower == "tradecommission")
        {
            read = TryReadNumber(value, settings.TradeCommission);
        }
        else if (lower == "commissionscalefromprice")
        {
            read = ReadScaleFlag(value, settings.CommissionScaleFromPrice);
        }
        else if (lower == "considerrepoterm")
        {
            read = ReadScaleFlag(value, settings.ConsiderRepoTerm);
        }
        else
        {
            // Any other key must be a whole-number threshold: "100000=0.05" adds the row {100000,
            // 0.05}, while the key "0.5" is reported. Both halves must parse before a row is made.
            std::int64_t threshold = 0;
            double rate = 0;
            read = TryStrToInt64(key, threshold) && TryReadNumber(value, rate);
            if (read)
            {
                AddRecord(rows, new TCommissionScaleRow{static_cast<double>(threshold), rate});
            }
        }
        if (!read)
        {
            report.Report(line);
        }
    }
    SortCommissionScale(rows);
}

void ReadCommissionScaleSection(TFastDEClientComisScale& index, const AnsiString& code, const AnsiString& section,
                                TMemIniFile& ini)
{
    const auto lines = ini.SectionLines(section);
    // A missing or empty section adds no scale for the code; one that holds only Clients still
    // adds a scale, without rows.
    if (!lines || lines->empty())
    {
        return;
    }
    auto* scale = new TClientCommissionScale();
    scale->code = code;
    scale->fromFile = true;
    SplitToStringList(scale->clients, StringReplace(ini.ReadString(section, "Clients", ""), " ", "", rfReplaceAll), ",",
                      true);
    ReadCommissionScaleLines(scale->rows, section, scale->settings, ini);
    index.AddSorted(scale);
}

void ReadBoardCommissionScales(const AnsiString& prefix, TOwnedList<TBoardCommissionScale>& list, TMemIniFile& ini)
{
    list.clear();
    const AnsiString start = LowerCase(prefix) + "bd";
    TStringList sections;
    ini.ReadSectionsStartingWith(prefix + "bd", sections);
    for (int i = 0; i < sections.Count(); ++i)
    {
        const AnsiString& name = sections.Strings(i);
        const AnsiString lower = LowerCase(name);
        // With the prefix "tp1_", start has 6 characters; in "tp1_bdab12_CommissionScale" the
        // ending is found at 10, so the board is the 4 characters "ab12", stored as "AB12".
        // Searching from start.size() keeps end from falling before the board, which would make
        // the length wrap around.
        const std::size_t end = lower.find("_commissionscale", start.size());
        if (!lower.starts_with(start) || end == AnsiString::npos)
        {
            continue;
        }
        auto* scale = AddRecord(list, new TBoardCommissionScale());
        scale->board = AnsiUpperCase(name.substr(start.size(), end - start.size())).substr(0, 20);
        ReadCommissionScaleLines(scale->rows, name, scale->settings, ini);
    }
}

bool HasBoardScale(const TOwnedList<TBoardCommissionScale>& list, const AnsiString& board)
{
    for (const auto& scale : list)
    {
        // A scale without rows doesn't count, and the search goes on to later scales of the same
        // board.
        if (AnsiCompareText(scale->board, board) == 0 && !scale->rows.empty())
        {
            return true;
        }
    }
    return false;
}

void ReadCommissionScalePlans(TOwnedList<TTariffPlan>& list, TMemIniFile& ini)
{
    const AnsiString start = "COMMISSIONSCALEBOARDS_";
    TStringList sections;
    ini.ReadSectionsStartingWith(start, sections);
    for (int i = 0; i < sections.Count(); ++i)
    {
        const AnsiString& name = sections.Strings(i);
        // start is in capitals, so name is capitalised for the test only and the plan keeps the
        // file's letters: "CommissionScaleBoards_Gold" makes the plan "Gold", whose boards are
        // read with "_Gold" and "tpGold_".
        if (!UpperCase(name).starts_with(start))
        {
            continue;
        }
        auto* plan = AddRecord(list, new TTariffPlan());
        plan->name = name.substr(start.size(), 100);
        ReadCommissionScaleBoards(ini, plan->groups, "_" + plan->name, "tp" + plan->name + "_");
    }
}

void ReadBoardCommissionSection(TOwnedList<TBoardComisEx>& list, const AnsiString& section, const TStrings& lines)
{
    list.clear();
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        AnsiString key;
        AnsiString value;
        if (!SplitKeyValue(line, key, value) || value.empty())
        {
            ReportSectionError(section, line);
            continue;
        }
        auto record = std::make_unique<TBoardComisEx>();
        const std::size_t side = UpperCase(key).find("_SIDE_");
        if (side != AnsiString::npos)
        {
            record->code = Trim(key.substr(0, side));
            // "_SIDE_" has 6 characters and only the letter after it counts: "AB12_side_buy" gives
            // the code AB12 and side 1. The length test covers a key that ends in "_SIDE_", which
            // gets side 0.
            const char letter = side + 6 < key.size() ? UpperCase(key.substr(side + 6, 1))[0] : '\0';
            record->side = letter == 'B' ? 1 : (letter == 'S' ? 2 : 0);
        }
        else
        {
            record->code = key;
        }
        if (record->code.empty() || !TryReadNumber(value, record->value))
        {
            ReportSectionError(section, line);
            continue;
        }
        AddRecord(list, std::move(record));
    }
    SortRecords(list, CompareBoardCommissions);
}

void WriteBoardCommissionSection(const TOwnedList<TBoardComisEx>& list, const AnsiString& section, TMemIniFile& ini)
{
    // A row without its commission (negative) is written too: the module
    // reads it as not set, and the row the person added stays.
    for (const auto& record : list)
    {
        // Turns the side back into the ending that ReadBoardCommissionSection understands: side 2
        // of AB12 becomes "AB12_SIDE_S".
        const char* ending = record->side == 1 ? "_SIDE_B" : (record->side == 2 ? "_SIDE_S" : "");
        ini.AddValue(section, record->code + ending, SettingsFloatText(record->value));
    }
}

} // namespace scrivel
