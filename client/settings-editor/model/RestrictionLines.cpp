/*
 * Turns the text lines of restriction sections into records and reports the lines that do not
 * read. Three kinds of line are cut at fixed markers by SplitAtMarkers and go through
 * ReadParsedLines, which parses, collects and sorts; settle-date lines have a parser and a reader
 * of their own. ParseSecurityRestrictions reads "code,side,term=classes" lines and keeps their
 * order. The public parsers of single lines answer false on an exception as well as on bad text,
 * so one bad line does not stop the rest. The marker arrays and the asset type table both come
 * from RestrictionLines.def.
 */
#include "model/RestrictionLines.h"

#include <array>
#include <exception>
#include <limits>

#include "model/ListOrderings.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Each array takes its length from its row, and the parsers address the pieces by fixed position.
// Changing the number or order of markers in the .def therefore means changing the matching
// parser.
#define RESTRICTION_KEY(name, ...) const std::array k##name##Markers = {__VA_ARGS__};
#include "model/RestrictionLines.def"

struct TAssetType
{
    int code;
    const char* name;
};

const TAssetType kAssetTypes[] = {
#define ASSET_TYPE(code, name) {code, name},
#include "model/RestrictionLines.def"
};

// The pieces behind each marker up to the next one, trimmed, the last one
// the rest of the line; the markers are found in an upper-case copy, each
// at or after the end of the one before. False when one is missing.
template <std::size_t N>
bool SplitAtMarkers(const AnsiString& line, const std::array<const char*, N>& markers,
                    std::array<AnsiString, N>& pieces)
{
    // Places found in this copy are used to cut the original line, which relies on upper-casing
    // keeping every byte in place. The markers themselves must be upper case to be found.
    const AnsiString upper = UpperCase(line);
    std::array<std::size_t, N> starts{};
    std::size_t from = 0;
    for (std::size_t i = 0; i < N; ++i)
    {
        // With the markers "K_" and "_L=" the line "k_abc_l= 5" gives the places 0 and 5, and so
        // the pieces "abc" and "5". Text before the first marker lands in no piece.
        const std::size_t at = upper.find(markers[i], from);
        if (at == AnsiString::npos)
        {
            return false;
        }
        starts[i] = at;
        from = at + AnsiString(markers[i]).size();
    }
    // A piece ends where the next marker starts, so cutting waits until all markers are found; a
    // failed split leaves the pieces untouched.
    for (std::size_t i = 0; i < N; ++i)
    {
        const std::size_t begin = starts[i] + AnsiString(markers[i]).size();
        const std::size_t end = i + 1 < N ? starts[i + 1] : line.size();
        pieces[i] = Trim(line.substr(begin, end - begin));
    }
    return true;
}

// Comma items, trimmed, into the list (sorted, each once).
void FillList(TStringList& list, const AnsiString& text)
{
    TStringList items;
    SplitToStringList(items, text, ",", true);
    list.Clear();
    for (int i = 0; i < items.Count(); ++i)
    {
        list.Add(items.Strings(i));
    }
}

// One row per line, the failures reported, the rows sorted.
template <typename T, typename Parse, typename Compare>
void ReadParsedLines(const AnsiString& section, const AnsiString& prefix, const TStrings& lines, TOwnedList<T>& list,
                     Parse parse, Compare compare)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        // The prefix is matched without case and is optional: a line without it is parsed whole.
        const bool prefixed = !prefix.empty() && UpperCase(line).starts_with(UpperCase(prefix));
        // A fresh row per line, so whatever a failed parse left in it is freed with it and never
        // reaches the list.
        auto row = std::make_unique<T>();
        if (parse(prefixed ? line.substr(prefix.size()) : line, *row))
        {
            AddRecord(list, std::move(row));
        }
        else
        {
            ReportSectionError(section, line);
        }
    }
    // The list is not cleared first, so rows it held before are sorted together with the new ones.
    SortRecords(list, compare);
}

// A settle-date line into the row; false when it does not read.
bool ParseMaxSettleDateLine(const AnsiString& line, TMaxSettleDateByAssetType& row)
{
    // A line such as "CLASSLIST_AA,BB_ASSETTYPE_T_SIDE_B=5" gives the classes AA and BB, the type
    // named T, side 1 and 5 days. The markers may be in any case, but the values are cut from the
    // line as written.
    const AnsiString upper = UpperCase(line);
    const AnsiString classMarker = "CLASSLIST_";
    const AnsiString typeMarker = "_ASSETTYPE_";
    const AnsiString sideMarker = "_SIDE_";
    const std::size_t classAt = upper.find(classMarker);
    if (classAt == AnsiString::npos)
    {
        return false;
    }
    const std::size_t classesFrom = classAt + classMarker.size();
    const std::size_t typeAt = upper.find(typeMarker, classesFrom);
    if (typeAt == AnsiString::npos)
    {
        return false;
    }
    const std::size_t typeFrom = typeAt + typeMarker.size();
    const std::size_t equals = upper.find('=', typeFrom);
    if (equals == AnsiString::npos)
    {
        return false;
    }
    // A side marker among the classes stands before the asset type.
    const std::size_t earlySide = upper.find(sideMarker, classesFrom);
    if (earlySide != AnsiString::npos && earlySide < typeAt)
    {
        return false;
    }
    std::size_t sideAt = upper.find(sideMarker, typeFrom);
    // A side marker behind the '=' is not the row's side; it stays in the days text, which then
    // fails to read as a number.
    if (sideAt != AnsiString::npos && sideAt > equals)
    {
        sideAt = AnsiString::npos;
    }
    // Here 0 means no side given, 1 is B and 2 is S. This differs from
    // ParseMaxValueForSettlementCurrency, where B is 0, so the two codes must not be mixed.
    int side = 0;
    if (sideAt != AnsiString::npos)
    {
        const char letter =
            FirstCharOrBlank(line.substr(sideAt + sideMarker.size(), equals - sideAt - sideMarker.size()));
        if (letter != 'B' && letter != 'S')
        {
            return false;
        }
        side = letter == 'B' ? 1 : 2;
    }
    const std::size_t typeEnd = sideAt != AnsiString::npos ? sideAt : equals;
    const int type = AssetTypeFromName(Trim(line.substr(typeFrom, typeEnd - typeFrom)));
    if (type < 0)
    {
        return false;
    }
    const AnsiString daysText = Trim(line.substr(equals + 1));
    int days = 0;
    // Nothing behind the '=' means 0 days; a negative number or other text refuses the line.
    if (!daysText.empty() && (!TryStrToInt(daysText, days) || days < 0))
    {
        return false;
    }
    // The row is written only after every check has passed, so a refused line leaves it as it was.
    FillList(row.classes, line.substr(classesFrom, typeAt - classesFrom));
    row.assetType = type;
    row.side = side;
    row.days = days;
    return true;
}

// Orders by the classes as one comma text, then asset type, side and days; 0 only when all four
// agree.
int CompareMaxSettleDates(const TMaxSettleDateByAssetType* a, const TMaxSettleDateByAssetType* b)
{
    const int byClasses = a->classes.CommaText().compare(b->classes.CommaText());
    if (byClasses != 0)
    {
        return byClasses;
    }
    if (a->assetType != b->assetType)
    {
        return a->assetType < b->assetType ? -1 : 1;
    }
    if (a->side != b->side)
    {
        return a->side < b->side ? -1 : 1;
    }
    return a->days == b->days ? 0 : (a->days < b->days ? -1 : 1);
}

} // namespace

bool ParseCPAndSettlementCurrency(const AnsiString& line, TProhibitedCPAndSettlementCurrency& entry)
{
    try
    {
        // Emptied before the line is checked: after a failure both lists are empty, while the two
        // texts keep their earlier values.
        entry.list.Clear();
        entry.values.Clear();
        std::array<AnsiString, kCPAndSettlementCurrencyMarkers.size()> pieces;
        if (!SplitAtMarkers(line, kCPAndSettlementCurrencyMarkers, pieces))
        {
            return false;
        }
        entry.first = pieces[0];
        entry.second = pieces[1];
        FillList(entry.list, pieces[2]);
        FillList(entry.values, pieces[3]);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool ParseREPOWithCPBasedOnTerm(const AnsiString& line, TRestrictREPOOperationsBasedOnTerm& entry)
{
    try
    {
        entry.list.Clear();
        std::array<AnsiString, kREPOWithCPBasedOnTermMarkers.size()> pieces;
        if (!SplitAtMarkers(line, kREPOWithCPBasedOnTermMarkers, pieces))
        {
            return false;
        }
        // -1 stands for no term and comes only from an empty piece. A written "-1" refuses the
        // line here, whereas ParseSecurityRestrictions takes a negative term as none.
        int term = -1;
        if (!pieces[4].empty() && (!TryStrToInt(pieces[4], term) || term < 0))
        {
            return false;
        }
        entry.first = pieces[0];
        entry.second = pieces[1];
        entry.third = pieces[2];
        FillList(entry.list, pieces[3]);
        entry.term = term;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool ParseMaxValueForSettlementCurrency(const AnsiString& line, TRestrictMaxValueForSettlementCurrency& entry)
{
    try
    {
        entry.list.Clear();
        std::array<AnsiString, kMaxValueForSettlementCurrencyMarkers.size()> pieces;
        if (!SplitAtMarkers(line, kMaxValueForSettlementCurrencyMarkers, pieces))
        {
            return false;
        }
        // B is 0, S is 1 and "<ALL>" is 2, the codes SideText turns back into text. The comparison
        // is exact, so "s" or an empty piece refuses the line.
        int side = 0;
        if (pieces[2] == "<ALL>")
        {
            side = 2;
        }
        else if (pieces[2] == "S")
        {
            side = 1;
        }
        else if (pieces[2] != "B")
        {
            return false;
        }
        entry.text = pieces[0];
        FillList(entry.list, pieces[1]);
        entry.side = side;
        // Kept as text and not checked to be a number.
        entry.value = pieces[3];
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void ParseSecurityRestrictions(TOwnedList<TSecuritySideTermAndClassCodes>& entries, const TStrings& lines,
                               const AnsiString& section)
{
    const auto report = [&section](const AnsiString& line)
    {
        // An empty section name turns the reporting off; the lines are read the same way.
        if (!section.empty())
        {
            ReportSectionError(section, line);
        }
    };
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        try
        {
            const std::size_t equals = line.find('=');
            const AnsiString key = equals == AnsiString::npos ? AnsiString() : Trim(line.substr(0, equals));
            const AnsiString value = equals == AnsiString::npos ? AnsiString() : Trim(line.substr(equals + 1));
            // A line without '=' has both parts empty and is refused here, together with lines
            // that lack only one of them.
            if (key.empty() || value.empty())
            {
                report(line);
                continue;
            }
            // The key is "code", "code,side" or "code,side,term"; parts left out stay a blank side
            // and the term -1.
            AnsiString code = key;
            char side = ' ';
            int term = -1;
            // False marks a line that is still stored, with its unusable part dropped or cut, and
            // also reported.
            bool readable = true;
            const std::size_t comma = key.find(',');
            if (comma != AnsiString::npos)
            {
                code = Trim(key.substr(0, comma));
                const AnsiString rest = Trim(key.substr(comma + 1));
                const std::size_t second = rest.find(',');
                side = FirstCharOrBlank(second == AnsiString::npos ? rest : rest.substr(0, second));
                if (second != AnsiString::npos)
                {
                    const AnsiString termText = Trim(rest.substr(second + 1));
                    int number = -1;
                    // The upper limit is that of the record's 16-bit term. "40000" fails it and is
                    // not negative either, so the entry is stored with the term -1 and the line is
                    // reported; "-5" gives -1 without a report.
                    if (TryStrToInt(termText, number) && number >= 0 &&
                        number <= std::numeric_limits<std::int16_t>::max())
                    {
                        term = number;
                    }
                    else
                    {
                        // A negative term is the written form of none.
                        readable = termText.empty() || (TryStrToInt(termText, number) && number < 0);
                    }
                }
            }
            // Unlike a bad term or a long code, an unknown side drops the line altogether.
            if (side != ' ' && side != 'B' && side != 'S')
            {
                report(line);
                continue;
            }
            // Only the first 12 characters are kept, so longer codes that differ later end up
            // equal.
            if (code.size() > 12)
            {
                code = code.substr(0, 12);
                readable = false;
            }
            auto entry = std::make_unique<TSecuritySideTermAndClassCodes>();
            entry->security = code;
            entry->side = static_cast<std::uint8_t>(side);
            entry->term = static_cast<std::int16_t>(term);
            entry->classes = value;
            AddRecord(entries, std::move(entry));
            if (!readable)
            {
                report(line);
            }
        }
        catch (const std::exception&)
        {
            return;
        }
    }
}

void ReadCPAndSettlementCurrencyLines(const AnsiString& section, const AnsiString& prefix, const TStrings& lines,
                                      TOwnedList<TProhibitedCPAndSettlementCurrency>& list)
{
    // The parser fills one row and the comparison orders the finished list; the two readers below
    // differ only in this pair.
    ReadParsedLines(section, prefix, lines, list, ParseCPAndSettlementCurrency, CompareProhibitedCPCurrency);
}

void ReadREPOWithCPBasedOnTermLines(const AnsiString& section, const AnsiString& prefix, const TStrings& lines,
                                    TOwnedList<TRestrictREPOOperationsBasedOnTerm>& list)
{
    ReadParsedLines(section, prefix, lines, list, ParseREPOWithCPBasedOnTerm, CompareRepoTermRestrictions);
}

void ReadMaxValueForSettlementCurrencyLines(const AnsiString& section, const AnsiString& prefix, const TStrings& lines,
                                            TOwnedList<TRestrictMaxValueForSettlementCurrency>& list)
{
    ReadParsedLines(section, prefix, lines, list, ParseMaxValueForSettlementCurrency, CompareMaxValueRestrictions);
}

bool ParseMaxSettleDateByAssetType(const AnsiString& line, TMaxSettleDateByAssetType& row)
{
    try
    {
        return ParseMaxSettleDateLine(line, row);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void ReadMaxSettleDateByAssetType(const AnsiString& section, const TStrings& lines,
                                  TOwnedList<TMaxSettleDateByAssetType>& list)
{
    // Starts afresh, unlike the readers built on ReadParsedLines, which add to the list.
    list.clear();
    for (int i = 0; i < lines.Count(); ++i)
    {
        auto row = std::make_unique<TMaxSettleDateByAssetType>();
        if (ParseMaxSettleDateByAssetType(lines.Strings(i), *row))
        {
            AddRecord(list, std::move(row));
        }
        else
        {
            ReportSectionError(section, lines.Strings(i));
        }
    }
    SortRecords(list, CompareMaxSettleDates);
}

// The caller chooses the wording for both sides (code 2); a code outside 0 to 2 gives empty text.
AnsiString SideText(int side, const AnsiString& allSides)
{
    switch (side)
    {
    case 0:
        return "B";
    case 1:
        return "S";
    case 2:
        return allSides;
    default:
        return {};
    }
}

AnsiString AssetTypeName(int type)
{
    for (const TAssetType& row : kAssetTypes)
    {
        if (row.code == type)
        {
            return row.name;
        }
    }
    // Reached only when no table row has the code, so a caller gets a text for every number.
    return "UNDEFINED";
}

int AssetTypeFromName(const AnsiString& name)
{
    for (const TAssetType& row : kAssetTypes)
    {
        // Case counts, so a name in other letters is unknown. The settle-date parser takes any
        // negative answer as unknown, which means table codes must be 0 or more.
        if (name == row.name)
        {
            return row.code;
        }
    }
    return -1;
}

} // namespace scrivel
