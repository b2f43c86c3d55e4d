/*
 * Turns the lines of several settings sections into owned records, and writes three of these kinds
 * back as key and value lines. The allowed-security readers all end in one line parser, and the
 * functions around it only fetch the section and fix its switches. That parser and the partners
 * reader append to the lists they are given, while the readers of the other sections empty theirs
 * first. Each writer puts its commas where the matching reader splits, so a change to one side of
 * a pair needs the same change to the other.
 */
#include "model/SecuritySections.h"

#include "text/DealerEditorDefs.h"
#include "model/ListOrderings.h"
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

// The items of a comma list, blanks removed, each once (case ignored).
void FillSortedItems(TStringList& list, const AnsiString& value)
{
    list.Clear();
    SplitToStringList(list, StringReplace(value, " ", "", rfReplaceAll), ",", true);
}

} // namespace

const TStringList& KnownSingleKeys()
{
    // The list is built on the first call and then shared by later ones. It is held by a pointer
    // and not deleted, so no destructor runs at program exit and code that still asks for the keys
    // then finds them intact.
    static const TStringList* keys = []
    {
        auto* list = new TStringList();
        SetupStrings(*list, TStringsRule::SortedCase);
// Each entry of KnownKeys.def becomes one Add call, with the name itself turned to text.
// ReadAllowedSecurityLines searches with a key in capitals, so the names must go in that way too.
#define CLIENT_LINE_KEY(name) list->Add(UpperCase(#name));
#include "model/KnownKeys.def"
        return list;
    }();
    return *keys;
}

const TStringList& TemplateGeneralKeys()
{
    static const TStringList* keys = []
    {
        auto* list = new TStringList();
        SetupStrings(*list, TStringsRule::SortedCase);
#define TEMPLATE_GENERAL_KEY(name) list->Add(UpperCase(#name));
#include "model/KnownKeys.def"
        return list;
    }();
    return *keys;
}

void ReadAllowedSecurityLines(TOwnedList<TAllowedSecurity>* byClass, TOwnedList<TAllowedSecurity>* bySecurity,
                              const TStrings& lines, bool allWhenEmpty, bool withSide, bool validateClasses,
                              const AnsiString& section, bool allAsWritten)
{
    // One report object serves the whole call, both for bad sides and for lines handed to the
    // second callback below. Creating it per line would lose the limit of one report per section.
    TFirstErrorReport report(section);
    const auto readLine = [&](const AnsiString& key, const AnsiString& rest, const AnsiString& line)
    {
        const AnsiString upperKey = UpperCase(key);
        int known = 0;
        // These keys belong to other readers, so they are passed over without a report. The test
        // must come before the class branch, which would otherwise take such a key for a class
        // code.
        if (KnownSingleKeys().Find(upperKey, known) || upperKey.starts_with("ALLOWEDPARTNERSANDSETTLECODES_") ||
            upperKey.starts_with("PROHIBITEDPARTNERSANDSETTLECODES_"))
        {
            return;
        }
        auto record = std::make_unique<TAllowedSecurity>();
        TOwnedList<TAllowedSecurity>* target = nullptr;
        if (upperKey.starts_with("SECURITY_") && bySecurity)
        {
            // The prefix "SECURITY_" is 9 characters long, so "security_SBER" gives "SBER". The
            // prefix is matched in any case, but the code keeps the spelling of the file.
            record->classCode = key.substr(9, 20);
            target = bySecurity;
        }
        else if (byClass)
        {
            AnsiString classes = key;
            if (withSide)
            {
                // "TQBR,S_ACC" is cut at the comma into "TQBR" and "S_ACC", then at the underscore
                // into side "S" and account "ACC", which gives side 2. A key without a comma has
                // an empty side and is all classes.
                const std::size_t comma = key.find(',');
                AnsiString side = comma == AnsiString::npos ? AnsiString() : Trim(key.substr(comma + 1)).substr(0, 20);
                classes = key.substr(0, comma);
                // The writer puts a trading account behind the side: "S_ACC".
                const std::size_t account = side.find('_');
                if (account != AnsiString::npos)
                {
                    record->trdAcc = side.substr(account + 1, 20);
                    side = Trim(side.substr(0, account));
                }
                if (UpperCase(side) == "S")
                {
                    record->side = 2;
                }
                else
                {
                    // Whatever is not "S" is read as side 1. A missing or unknown side is reported
                    // as a bad line, but the record is still kept.
                    record->side = 1;
                    if (UpperCase(side) != "B")
                    {
                        report.Report(line);
                    }
                }
            }
            classes = classes.substr(0, 20);
            // The check rewrites classes in place, so the record below gets the known ones only.
            // When none remains, the line is dropped before anything is added to the list.
            if (validateClasses && !KeepKnownClasses(line, classes))
            {
                return;
            }
            record->classCode = classes;
            target = byClass;
        }
        else
        {
            return;
        }
        record->list = NormalizeList(rest, true);
        if (allAsWritten)
        {
            TellAllReadAsCode(section, line, rest);
        }
        // The test looks at the normalized list, not at the raw text. It follows the spelling
        // notice above, which is given the text as read, so an "<ALL>" filled in here is not taken
        // for one from the file.
        if (allWhenEmpty && record->list.empty())
        {
            record->list = "<ALL>";
        }
        AddRecord(*target, std::move(record));
    };
    ForEachRawKeyValue(lines, readLine, [&](const AnsiString& line) { report.Report(line); });
}

void ReadAllowedSecuritySection(TOwnedList<TAllowedSecurity>* byClass, TOwnedList<TAllowedSecurity>* bySecurity,
                                const AnsiString& section, bool validateClasses, TMemIniFile& ini)
{
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    // The dealer library reads the lists of the firm-wide sections as
    // written, but for those of RestShortSecurities: it reads them in
    // capitals.
    ReadAllowedSecurityLines(byClass, bySecurity, lines, false, false, validateClasses, section,
                             !SameText(section, "RestShortSecurities"));
}

void ReadSecurityRestrictionSection(TOwnedList<TAllowedSecurity>& list, const AnsiString& section, bool emptyMeansAll,
                                    TMemIniFile& ini)
{
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    // The null second list sends every line that is not a known single key to the class branch,
    // and no class is checked against the directory here.
    ReadAllowedSecurityLines(&list, nullptr, lines, emptyMeansAll, false, false, section, false);
}

void ReadTagListSection(TOwnedList<TAllowedSecurity>& list, const AnsiString& section, TMemIniFile& ini)
{
    ReadSecurityRestrictionSection(list, section, false, ini);
}

void ReadPartnersAndSettleCodes(TOwnedList<TPartnersAndSettleCodes>& list, const TStrings& lines,
                                const AnsiString& section)
{
    const auto skip = [&section](const AnsiString& line)
    {
        // Without a section name there is nothing to report against, so the line is skipped
        // silently.
        if (!section.empty())
        {
            ReportSectionError(section, line);
        }
    };
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString key;
        AnsiString value;
        if (!SplitKeyValue(lines.Strings(i), key, value) || value.empty())
        {
            skip(lines.Strings(i));
            continue;
        }
        auto record = std::make_unique<TPartnersAndSettleCodes>();
        AnsiString rest = value;
        while (!rest.empty())
        {
            const std::size_t comma = rest.find(',');
            const AnsiString item = Trim(rest.substr(0, comma));
            rest = comma == AnsiString::npos ? AnsiString() : rest.substr(comma + 1);
            if (item.empty())
            {
                continue;
            }
            // "<ALL>" in any spelling replaces the partners read so far and ends the loop:
            // "A,<all>,B" leaves the single entry "<ALL>". The rest of the program therefore never
            // gets it mixed with partner names from this reader.
            if (UpperCase(item) == "<ALL>")
            {
                record->partners.Clear();
                record->partners.Add("<ALL>");
                break;
            }
            record->partners.Add(item);
        }
        // A value such as ", ," is not empty but yields no partner, so it is caught here, after
        // the split.
        if (record->partners.Count() == 0)
        {
            skip(lines.Strings(i));
            continue;
        }
        const std::size_t term = key.find("_TERM_");
        const std::size_t side = key.find("_SIDE_");
        // A marker that is not found gives npos, the largest value, so the minimum is the first
        // marker present. With neither, it is npos and substr takes the whole key. In
        // "TQBR,T0_SIDE_B_TERM_5" the head is "TQBR,T0": class "TQBR", settle code "T0".
        const std::size_t head = std::min(term, side);
        TStringList items;
        SplitToStringList(items, Trim(key.substr(0, head)), ",", false);
        if (items.Count() == 0 || Trim(items.Strings(0)).empty())
        {
            skip(lines.Strings(i));
            continue;
        }
        record->classCode = items.Strings(0);
        for (int s = 1; s < items.Count(); ++s)
        {
            if (!items.Strings(s).empty())
            {
                record->settleCodes.Add(items.Strings(s));
            }
        }
        if (side != AnsiString::npos)
        {
            const std::size_t from = side + 6;
            // The side text ends at a later term marker or at the end of the key. Both markers can
            // share an underscore: in "X_SIDE_TERM_5" the side text would start at 7 and end at 6,
            // and the unsigned difference would wrap to a huge length, hence the test for a length
            // of 0.
            const std::size_t to = term != AnsiString::npos && term > side ? term : key.size();
            const AnsiString sideText = Trim(key.substr(from, to > from ? to - from : 0));
            // Only a capital "B" or "S" is taken. With other text the line still counts and the
            // record keeps its initial side.
            if (sideText == "B" || sideText == "S")
            {
                record->side = sideText;
            }
        }
        // The term text runs to the end of the key, so the term has to be the last part, as in
        // "_SIDE_B_TERM_5". Text that is no number gives -1 and the line stays.
        if (term != AnsiString::npos && !TryStrToInt64(Trim(key.substr(term + 6)), record->term))
        {
            record->term = -1;
        }
        AddRecord(list, std::move(record));
    }
}

void ReadCounterpartyLimits(TMemIniFile& ini, const AnsiString& section, TOwnedList<TThreeStringsStruct>& list)
{
    list.clear();
    ForEachKeyValue(ini, section, TKeylessLine::Reported,
                    [&](const AnsiString& key, const AnsiString& value)
                    {
                        // Only the first comma divides: "100,A,B" gives "100" and "A,B". The
                        // second part is kept as it stands, without a trim.
                        const std::size_t comma = value.find(',');
                        AddRecord(list, new TThreeStringsStruct{key, Trim(value.substr(0, comma)),
                                                                comma == AnsiString::npos ? AnsiString()
                                                                                          : value.substr(comma + 1)});
                    });
    SortThreeStrings(list);
}

void WriteCounterpartyLimits(const AnsiString& section, const TOwnedList<TThreeStringsStruct>& list,
                             bool commaOnlyWhenSet, TMemIniFile& ini)
{
    for (const auto& record : list)
    {
        AnsiString value = record->second;
        // With an empty third part the value is "100," or, under commaOnlyWhenSet, "100". The
        // reader above makes the same record of both, so the switch matters only for the text in
        // the file.
        if (!commaOnlyWhenSet || !record->third.empty())
        {
            value += "," + record->third;
        }
        ini.AddValue(section, record->first, value);
    }
}

void ReadNonCompBidShares(TMemIniFile& ini, const AnsiString& section, TOwnedList<TThreeStringsStruct>& list,
                          AnsiString& excludedAccounts)
{
    list.clear();
    excludedAccounts.clear();
    ForEachKeyValue(ini, section, TKeylessLine::Reported,
                    [&](const AnsiString& key, const AnsiString& value)
                    {
                        // This key, in any spelling, holds accounts and not a share, so it fills
                        // excludedAccounts and adds no record. The return leaves only the callback
                        // for this line.
                        if (UpperCase(key) == "EXCLUDEDTRDACCS")
                        {
                            excludedAccounts = NormalizeSortedList(value, true);
                            return;
                        }
                        // Here the key is the part with commas: "tqbr,B,A=5" has the first string
                        // "TQBR", a sorted list of "B,A" as the second and "5" as the third.
                        const std::size_t comma = key.find(',');
                        const AnsiString rest = comma == AnsiString::npos ? AnsiString() : key.substr(comma + 1);
                        AddRecord(list, new TThreeStringsStruct{AnsiUpperCase(Trim(key.substr(0, comma))),
                                                                NormalizeSortedListCase(rest, false, true), value});
                    });
    SortThreeStrings(list);
}

void WriteNonCompBidShares(const TOwnedList<TThreeStringsStruct>& list, const AnsiString& excludedAccounts,
                           const AnsiString& section, TMemIniFile& ini)
{
    if (!excludedAccounts.empty())
    {
        ini.AddValue(section, "ExcludedTrdAccs", NormalizeSortedList(excludedAccounts, false));
    }
    for (const auto& record : list)
    {
        AnsiString key = record->first;
        // The comma is added only in front of a list that has items, so a record without one gets
        // its bare first string as the key.
        if (!record->second.empty())
        {
            key += "," + NormalizeSortedListCase(record->second, false, true);
        }
        ini.AddValue(section, key, record->third);
    }
}

void ReadSettleCodesWithoutLimiting(TMemIniFile& ini, const AnsiString& section,
                                    TOwnedList<TDEStringToStringList>& list)
{
    list.clear();
    ForEachKeyValue(ini, section, TKeylessLine::Reported,
                    [&](const AnsiString& key, const AnsiString& value)
                    {
                        auto* record = AddRecord(list, new TDEStringToStringList());
                        record->key = key;
                        // The sorting rule has to be set before the items go in, as they are
                        // placed while being added.
                        SetupStrings(record->values, TStringsRule::Sorted);
                        FillSortedItems(record->values, value);
                    });
    SortStringToStringList(list);
}

void WriteSettleCodesWithoutLimiting(const AnsiString& section, const TOwnedList<TDEStringToStringList>& list,
                                     TMemIniFile& ini)
{
    for (const auto& record : list)
    {
        ini.AddValue(section, record->key, JoinStringsWith(record->values, ","));
    }
}

void ReadSecurityTrdAccSection(const AnsiString& section, TOwnedList<TSecurityTrdAcc>& list, TMemIniFile& ini)
{
    list.clear();
    ForEachRawKeyValue(ini, section,
                       [&](const AnsiString& key, const AnsiString& rest, const AnsiString&)
                       {
                           auto* record = AddRecord(list, new TSecurityTrdAcc());
                           // Raw keys are trimmed here. From the accounts every blank is removed,
                           // also one inside a name, and no sort follows, which keeps their order.
                           record->code = Trim(key);
                           SplitByCharToStringList(StringReplace(rest, " ", "", rfReplaceAll), record->accounts, ',');
                       });
}

} // namespace scrivel
