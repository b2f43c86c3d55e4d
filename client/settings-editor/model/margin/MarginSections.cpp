/*
 * Fills margin records from the sections of a settings file, one section per call of
 * ReadMarginSection. The call takes the section's lines, finds or adds the record, reads the
 * single values through a key table built from a .def file, and then runs a separate reader for
 * each form of list line. The lines are first scanned for the forms they may hold, so that a
 * reader with nothing to take is not run and a record without list lines need not make its lists.
 * Lines whose key belongs to no other class are taken as class or security lists. Limit kind 0
 * marks a base section, and only there are the base-only keys and the limit-kind maps read.
 */
#include "model/margin/MarginSections.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/ClassDirectory.h"
#include "model/ClientIndex.h"
#include "model/CodeLists.h"
#include "model/LimitKinds.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "model/margin/MarginLists.h"
#include "model/margin/WeightSections.h"
#include "text/DealerEditorUtils.h"
#include "text/MemIniFile.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Says what the MARGIN_NUMBER reader does after reading: Plain keeps the number, PricePercent
// passes it through NormalizePricePercent.
enum TMarginNumberRule
{
    Plain,
    PricePercent,
};
// Says which integers MARGIN_INTEGER accepts: AsRead stores any number that parses, while
// NotBelowMinusOne leaves the decision to SetIfNotBelowMinusOne.
enum TMarginIntegerRule
{
    NotBelowMinusOne,
    AsRead,
};

// A comma list, blanks removed, into the strings.
void ReadCommaItems(TStringList& strings, const AnsiString& value)
{
    // Cleared first, so the items replace what the list held and a key with an empty value does
    // not keep old ones.
    strings.Clear();
    SplitToStringList(strings, StringReplace(value, " ", "", rfReplaceAll), ",", true);
}

// The prefixed lines of a section as code and trimmed text.
template <typename Store>
void ReadPrefixedLines(const AnsiString& section, const AnsiString& prefix, TMemIniFile& ini, Store store)
{
    TFirstErrorReport report(section);
    ForEachSectionLine(ini, section,
                       [&](const AnsiString& line)
                       {
                           // The prefix is tested on the whole line, so lines of other forms are
                           // passed over without a report.
                           if (!StartsNoCase(line, prefix))
                           {
                               return;
                           }
                           const std::size_t at = line.find('=');
                           // The line has the prefix but no key and value to split, so it is
                           // reported and not stored.
                           if (at == AnsiString::npos || at == 0)
                           {
                               report.Report(line);
                               return;
                           }
                           // The code is what stands between the prefix and the equals sign. If
                           // the sign follows the prefix directly, the length is 0 and the code is
                           // empty, and store is still called with it.
                           store(Trim(line.substr(prefix.size(), at > prefix.size() ? at - prefix.size() : 0)),
                                 Trim(line.substr(at + 1)));
                       });
}

} // namespace

namespace
{

// The keys of the margin settings, one table for every section read.
enum TMarginSettingKey : int
{
// Each row of the .def file becomes one enumerator here and one name in MarginSettingKeys. The
// enumerators serve as indexes into that table, so both expansions must cover the same row kinds.
#define MARGIN_FLAG(key, base) kMargin##key,
#define MARGIN_NUMBER(key, fallback, base, rule) kMargin##key,
#define MARGIN_THREE_STATE(key, shared) kMargin##key,
#define MARGIN_INTEGER(key, base, shared, rule) kMargin##key,
#define MARGIN_TEXT(key, base) kMargin##key,
#define MARGIN_STRINGS(key, base) kMargin##key,
#include "model/margin/MarginReadKeys.def"
    // These keys are not in the .def file because they are read by code of their own. They must
    // stand in the same order as the five names at the end of the table; swapping two in one place
    // alone would read one key's value as the other's.
    kMarginClients,
    kMarginUseSecurityDiscounts,
    kMarginNegativeMoneyToShort,
    kMarginIncludeClientsWithLeverage,
    kMarginNegDealClasses,
};

const TSectionKeyTable& MarginSettingKeys()
{
    // Built on the first call and kept, so all sections share one table.
    static const TSectionKeyTable table({
#define MARGIN_FLAG(key, base) #key,
#define MARGIN_NUMBER(key, fallback, base, rule) #key,
#define MARGIN_THREE_STATE(key, shared) #key,
#define MARGIN_INTEGER(key, base, shared, rule) #key,
#define MARGIN_TEXT(key, base) #key,
#define MARGIN_STRINGS(key, base) #key,
#include "model/margin/MarginReadKeys.def"
        "Clients",
        "UseSecurityDiscounts",
        "NegativeMoneyToShort",
        "IncludeClientsWithLeverage",
        "NegDealClasses",
    });
    return table;
}

// An integer as ReadInteger of the file reads it: the trimmed value.
bool ReadInteger(const TSectionKeyValues& values, int key, int& value)
{
    // False both for an absent key and for text that is no integer. Callers use the number only
    // after true, so bad text leaves the record's value as it was.
    return values.Has(key) && TryStrToInt(Trim(values.Read(key, "")), value);
}

} // namespace

void ReadMarginSettingsByKey(TDEClientMargin& record, const AnsiString& section, TMemIniFile& ini, bool base)
{
    // The section's lines walked once; each key read from its first line.
    const TSectionKeyValues values(MarginSettingKeys(), ini.SectionLines(section));
    // A present but empty key empties the client list, while an absent one leaves it alone.
    if (values.Has(kMarginClients))
    {
        ReadCommaItems(record.MutableClients(), values.Read(kMarginClients, ""));
    }
    // Each value is set where the record keeps it (MARGIN_SET): a base-only
    // key that is absent makes no base part.
#define MARGIN_FLAG(key, baseOnly)                                                                                     \
    if ((base || !(baseOnly)) && values.Has(kMargin##key))                                                             \
    {                                                                                                                  \
        const bool was = MARGIN_VALUES_OF_##baseOnly(record).key;                                                      \
        MARGIN_SET_##baseOnly(record, key, StrToIntDef(values.Read(kMargin##key, ""), was ? 1 : 0) != 0);              \
    }
// Runs for an absent key as well: the value the record already holds is then the one that goes
// through the price percent rule. Text that is no number also keeps the held value. For a
// base-only key, writing back an equal value makes no base part, so the unconditional set costs
// nothing there.
#define MARGIN_NUMBER(key, fallback, baseOnly, rule)                                                                   \
    if (base || !(baseOnly))                                                                                           \
    {                                                                                                                  \
        double value = MARGIN_VALUES_OF_##baseOnly(record).key;                                                        \
        double number = 0;                                                                                             \
        if (values.Has(kMargin##key) && TryReadNumber(values.Read(kMargin##key, ""), number))                          \
            value = number;                                                                                            \
        if ((rule) == PricePercent)                                                                                    \
            value = NormalizePricePercent(false, value);                                                               \
        MARGIN_SET_##baseOnly(record, key, value);                                                                     \
    }
// The record stores 0, 1 or 2, and the file's -1 stands for 2. Other numbers are ignored: 5 leaves
// the field unchanged. There is no base test, so these keys are read in sections of every limit
// kind.
#define MARGIN_THREE_STATE(key, shared)                                                                                \
    {                                                                                                                  \
        int number = 0;                                                                                                \
        if (ReadInteger(values, kMargin##key, number) && number >= -1 && number <= 1)                                  \
            record.key = number == -1 ? 2 : static_cast<std::uint8_t>(number);                                         \
    }
// The held value is copied, changed by the rule and set back, so a number that the rule refuses
// leaves the field as it was.
#define MARGIN_INTEGER(key, baseOnly, shared, rule)                                                                    \
    if (base || !(baseOnly))                                                                                           \
    {                                                                                                                  \
        int number = 0;                                                                                                \
        if (ReadInteger(values, kMargin##key, number))                                                                 \
        {                                                                                                              \
            int value = MARGIN_VALUES_OF_##baseOnly(record).key;                                                       \
            if ((rule) == AsRead)                                                                                      \
                value = number;                                                                                        \
            else                                                                                                       \
                SetIfNotBelowMinusOne(value, number);                                                                  \
            MARGIN_SET_##baseOnly(record, key, value);                                                                 \
        }                                                                                                              \
    }
// A present key with an empty value overwrites the held text with an empty one.
#define MARGIN_TEXT(key, baseOnly)                                                                                     \
    if ((base || !(baseOnly)) && values.Has(kMargin##key))                                                             \
    {                                                                                                                  \
        MARGIN_SET_##baseOnly(record, key, values.Read(kMargin##key, ""));                                             \
    }
// Goes to the record's lists even for a base-only key, since string lists are not part of the base
// values. MutableLists is called only when the key is present.
#define MARGIN_STRINGS(key, baseOnly)                                                                                  \
    if ((base || !(baseOnly)) && values.Has(kMargin##key))                                                             \
    {                                                                                                                  \
        ReadCommaItems(record.MutableLists().key, values.Read(kMargin##key, ""));                                      \
    }
#include "model/margin/MarginReadKeys.def"

    int discounts = 0;
    // Differs from the three-state keys: numbers above 1 are not ignored but stored as 2, just
    // like -1. Numbers below -1 leave the field unchanged.
    if (ReadInteger(values, kMarginUseSecurityDiscounts, discounts) && discounts >= -1)
    {
        record.UseSecurityDiscounts = discounts == 0 || discounts == 1 ? static_cast<std::uint8_t>(discounts) : 2;
    }
    if (values.Has(kMarginNegativeMoneyToShort))
    {
        AnsiString classes;
        const int number = ParseNegativeMoneyToShort(values.Read(kMarginNegativeMoneyToShort, ""), classes);
        // Number and classes are set together or not at all. Text without a whole number gives -2,
        // so "abc,X" changes neither field.
        if (number >= -1)
        {
            record.NegativeMoneyToShort = number;
            record.NegativeMoneyToShortClasses = classes;
        }
    }
    // The held text is the default, so an absent key keeps it. The flag below follows the
    // resulting text and not the presence of the key: an empty value in the file clears it.
    record.IncludeClientsWithLeverage =
        values.Read(kMarginIncludeClientsWithLeverage, record.IncludeClientsWithLeverage);
    record.HasIncludeClientsWithLeverage = !record.IncludeClientsWithLeverage.empty();
    if (base && values.Has(kMarginNegDealClasses))
    {
        TMarginRecordLists& lists = record.MutableLists();
        ReadCommaItems(lists.NegDealClasses, values.Read(kMarginNegDealClasses, ""));
        // Lets a writer tell a key given with no classes from a key that was not given; the list
        // is empty in both cases.
        lists.NegDealClassesAbsent = false;
    }
}

void ReadPrefixedSecurityLines(const AnsiString& section, const AnsiString& prefix, TOwnedList<TAllowedSecurity>& list,
                               TMemIniFile& ini)
{
    ReadPrefixedLines(section, prefix, ini,
                      [&](const AnsiString& code, const AnsiString& text)
                      {
                          auto* record = AddRecord(list, new TAllowedSecurity());
                          // Codes are cut to 20 characters, the same length as in
                          // ReadAssetSecurityLine.
                          record->classCode = code.substr(0, 20);
                          record->list = text;
                      });
}

void ReadPrefixedTagLines(const AnsiString& section, const AnsiString& prefix, TOwnedList<TBoardTag>& list,
                          TMemIniFile& ini)
{
    ReadPrefixedLines(section, prefix, ini,
                      [&](const AnsiString& code, const AnsiString& text) {
                          // Unlike the security lines above, the key is stored at its full length.
                          AddRecord(list, new TBoardTag{code, text});
                      });
}

// Sorts one line into one of six lists by its start and its ending: with or without "SECURITY_",
// and plain, "_ASSET" or "_RESTSHORT". The case of these parts does not matter, and the code keeps
// the case of the file.
void ReadAssetSecurityLine(TDEClientMargin& record, const AnsiString& line)
{
    const std::size_t at = line.find('=');
    if (at == AnsiString::npos || at == 0)
    {
        return;
    }
    // Cut before the endings are tested, so an ending is seen only when it lies within the first
    // 40 characters.
    const AnsiString key = line.substr(0, std::min<std::size_t>(at, 40));
    const AnsiString upperKey = UpperCase(key);
    auto security = std::make_unique<TAllowedSecurity>();
    // A pointer to member remembers the choice without touching the record, so a line that is
    // refused below does not make the record's lists.
    TOwnedList<TAllowedSecurity> TMarginRecordLists::*target = nullptr;
    if (upperKey.starts_with("SECURITY_"))
    {
        // 9 is the length of "SECURITY_", and 6 and 10 are the lengths of the two endings.
        // "SECURITY_ABC_ASSET" leaves "ABC_ASSET", and without its last 6 characters "ABC", which
        // goes to securityAssets.
        AnsiString code = key.substr(9);
        const AnsiString upperCode = upperKey.substr(9);
        target = &TMarginRecordLists::securityValues;
        if (upperCode.ends_with("_ASSET"))
        {
            code.resize(code.size() - 6);
            target = &TMarginRecordLists::securityAssets;
        }
        else if (upperCode.ends_with("_RESTSHORT"))
        {
            code.resize(code.size() - 10);
            target = &TMarginRecordLists::securityRestShort;
        }
        security->classCode = code.substr(0, 20);
    }
    else
    {
        AnsiString classes = key;
        target = &TMarginRecordLists::classValues;
        // The size test demands something before the ending: a key that is just "_ASSET" is itself
        // taken as a class name and goes to classValues.
        if (key.size() > 6 && upperKey.ends_with("_ASSET"))
        {
            classes.resize(key.size() - 6);
            target = &TMarginRecordLists::classAssets;
        }
        else if (key.size() > 10 && upperKey.ends_with("_RESTSHORT"))
        {
            classes.resize(key.size() - 10);
            target = &TMarginRecordLists::classRestShort;
        }
        classes = classes.substr(0, 20);
        // Only class keys are checked here; a security's code is stored without a check. A false
        // result drops the whole line.
        if (!KeepKnownClasses(line, classes))
        {
            return;
        }
        security->classCode = classes;
    }
    security->list = NormalizeList(line.substr(at + 1), true);
    AddRecord(record.MutableLists().*target, std::move(security));
}

namespace
{

// The single keys of a margin section: their lines are no asset lines.
// They are the settings read in one walk but for the client list, and the
// two keys that have readers of their own.
bool IsMarginSingleKey(const AnsiString& key)
{
    // Names the keys that ReadMarginSection reads through ReadBaseDiscCoeff and ReadLossLimit.
    // Without them here, their lines would be classed as asset lines and taken for class lists.
    static const TSectionKeyTable prefixed({"BaseDiscCoeff", "LossLimit"});
    const int setting = MarginSettingKeys().Find(key);
    return (setting >= 0 && setting != kMarginClients) || prefixed.Find(key) >= 0;
}

// The readers of a margin section that each walk it for lines of one form,
// and a text every line of that form holds, in small letters: a section
// where no line holds it gives that reader nothing to take or to tell.
enum TMarginLineForm
{
    // The order must match kFormTexts, which is indexed by these values; kFormCount stays last
    // because it gives the size of the arrays.
    kFormTags,
    kFormSecToBoard,
    kFormAddCommonTrdAcc,
    kFormCorrelations,
    kFormClassToLimitKind,
    kFormSecurityToLimitKind,
    kFormSettleCodeToLimitKind,
    kFormWithoutCurrencyRisk,
    kFormDiscountsType,
    kFormCount,
};
// The texts must be in small letters, as they are searched in a lowered copy of the line. An entry
// left out would be an empty view, which is found in every line, so its reader would run for each
// section that has lines.
constexpr std::string_view kFormTexts[kFormCount] = {
    "_tag",
    "sectoboard_",
    "addcommontrdacc_",
    "_correlation",
    "classtolimitkind_",
    "securitytolimitkind_",
    "settlecodetolimitkind_",
    "instrumentswithoutcurrencyrisk_",
    "discountstypebyclasses_",
};

// Which forms the lines may hold. The tag reader also tells a line without
// a key, or with a blank one: such a line makes it run.
std::array<bool, kFormCount> MarginLineForms(const std::vector<std::string_view>& lines)
{
    std::array<bool, kFormCount> forms{};
    std::string lower;
    for (const std::string_view line : lines)
    {
        // Without an equals sign, at is npos and the key is the whole line.
        const std::size_t at = line.find('=');
        const std::string_view key = line.substr(0, at);
        if (at == std::string_view::npos || at == 0 ||
            std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
        {
            forms[kFormTags] = true;
        }
        // The same string is filled anew for each line so that its memory can be reused. Only A to
        // Z are lowered; other bytes stay as they are, which is enough because the form texts are
        // plain ASCII.
        lower.assign(line);
        for (char& c : lower)
        {
            if (c >= 'A' && c <= 'Z')
            {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        for (int form = 0; form < kFormCount; ++form)
        {
            // The whole line is searched, value included, so a form may be marked without need:
            // "A=x_tag" marks the tags. That merely runs a reader that finds nothing, whereas a
            // form wrongly left out would lose its lines.
            if (!forms[form] && lower.find(kFormTexts[form]) != std::string::npos)
            {
                forms[form] = true;
            }
        }
    }
    return forms;
}

// The record's lists when it has made them, else null.
TMarginRecordLists* MadeLists(TDEClientMargin& record)
{
    // Asks ListsMade first because MutableLists would make the lists just by being called.
    return record.ListsMade() ? &record.MutableLists() : nullptr;
}

} // namespace

// Reads one section into the record of this code and limit kind. The single values come first,
// then the lists by form, then the lines left over, and the sort of the whole record list comes
// last.
void ReadMarginSection(TOwnedList<TDEClientMargin>& list, const AnsiString& code, const AnsiString& section,
                       TMemIniFile& ini, const TDEClientMargin* base, int limitKind)
{
    const auto held = ini.SectionLines(section);
    // Left before FindOrAddMargin, so a missing or empty section adds no record.
    if (!held || held->empty())
    {
        return;
    }
    // The lines as they stand now, as views: nothing here writes the file.
    const std::vector<std::string_view> lines(held->begin(), held->end());
    // A weight or discount line's name ends with "_coef" or "_disc": the
    // lines with no "_" in their names are none, and are not copied for
    // those readers.
    TStringList listLines;
    for (const std::string_view line : lines)
    {
        // Only the name is searched, up to the equals sign: "ABC=x_y" is not copied. A line
        // without the sign is searched whole and may be copied, but ListLineCode then refuses it.
        if (line.substr(0, line.find('=')).find('_') != std::string_view::npos)
        {
            listLines.Add(AnsiString(line));
        }
    }
    TDEClientMargin& record = *FindOrAddMargin(list, code, limitKind, base);
    // Opens the base-only keys in ReadMarginSettingsByKey and the limit-kind maps further down.
    const bool isBase = limitKind == 0;
    ReadMarginSettingsByKey(record, section, ini, isBase);
    ReadBaseDiscCoeff(ini, section, record.BaseDiscCoeff1, record.BaseDiscCoeff3, record.BaseDiscCoeff2);
    // ReadLossLimit writes into an AnsiString, so the unit passes through a local and is moved
    // back afterwards.
    AnsiString lossLimitUnit = record.LossLimitUnit;
    ReadLossLimit(section, record.LossLimit, lossLimitUnit, ini);
    record.LossLimitUnit = std::move(lossLimitUnit);
    // Also entered without any line when the record has lists already, because both parsers end by
    // sorting what they hold.
    if (listLines.Count() != 0 || record.ListsMade())
    {
        ParseSecurityWeights(listLines, record.MutableLists().weights);
        ParseSecurityDiscounts(listLines, record.MutableLists().discounts);
    }
    // A reader with no line of its form does no more than put its list in
    // order (or empty it, for the code lists): nothing to do for lists the
    // record has not made.
    const std::array<bool, kFormCount> forms = MarginLineForms(lines);
    // This and the following blocks share one pattern: with a line of the form, MutableLists may
    // make the lists and the reader runs; without one, lists already made are only brought to the
    // state the reader would have left.
    if (forms[kFormTags])
    {
        // The dealer library reads a board tag's classes as written.
        ReadBoardTagSection(record.MutableLists().tags, section, "_tag", true, false, ini, nullptr, TAllSpelling::Told);
    }
    else if (TMarginRecordLists* made = MadeLists(record))
    {
        SortByFirstString(made->tags);
    }
    if (forms[kFormSecToBoard])
    {
        ReadCodeListSection(section, record.MutableLists().secToBoard, ini, "sectoboard_", 12);
    }
    else if (TMarginRecordLists* made = MadeLists(record))
    {
        // The code lists are emptied where the tags and correlations are sorted: entries held from
        // before do not outlive a section that gives none.
        made->secToBoard.clear();
    }
    if (forms[kFormAddCommonTrdAcc])
    {
        ReadCodeListSection(section, record.MutableLists().addCommonTrdAcc, ini, "addcommontrdacc_", 12);
    }
    else if (TMarginRecordLists* made = MadeLists(record))
    {
        made->addCommonTrdAcc.clear();
    }
    if (forms[kFormCorrelations])
    {
        ReadCorrelations(section, "_CORRELATION", record.MutableLists().correlations, ini);
    }
    else if (TMarginRecordLists* made = MadeLists(record))
    {
        SortCorrelations(made->correlations);
    }
    for (const std::string_view line : lines)
    {
        const std::size_t at = line.find('=');
        // Class 2 is what remains after the client keys, the single keys and the list forms.
        // "ABC=..." is taken here, while "ABC_coef=..." is class 3 and was read above.
        if (at != std::string_view::npos && at > 0 &&
            ClassifyMarginKey(AnsiString(line.substr(0, at)), IsMarginSingleKey) == 2)
        {
            ReadAssetSecurityLine(record, AnsiString(line));
            // The dealer library reads a class's list as written, a
            // security's in capitals.
            if (!UpperCase(AnsiString(line.substr(0, at))).starts_with("SECURITY_"))
            {
                TellAllReadAsCode(section, AnsiString(line), AnsiString(line.substr(at + 1)));
            }
        }
    }
    if (isBase)
    {
        // Handed by pointer to the maps that name classes, those for classes and for settle codes.
        // The security map gets a null pointer instead, so no class check is passed for it.
        const TClassCheck check = [](const AnsiString& classCode) { return ClassDirectory().ClassExists(classCode); };
        if (forms[kFormClassToLimitKind])
        {
            ReadLimitKindClassMap(ini, section, "ClassToLimitKind_", record.MutableLists().classToLimitKind, &check);
        }
        else if (TMarginRecordLists* made = MadeLists(record))
        {
            SortLimitKindClasses(made->classToLimitKind);
        }
        if (forms[kFormSecurityToLimitKind])
        {
            ReadLimitKindClassMap(ini, section, "SecurityToLimitKind_", record.MutableLists().securityToLimitKind,
                                  nullptr);
        }
        else if (TMarginRecordLists* made = MadeLists(record))
        {
            SortLimitKindClasses(made->securityToLimitKind);
        }
        if (forms[kFormSettleCodeToLimitKind])
        {
            ReadSettleCodeLimitKinds(ini, section, "SettleCodeToLimitKind_",
                                     record.MutableLists().settleCodeToLimitKind, &check);
        }
        else if (TMarginRecordLists* made = MadeLists(record))
        {
            SortLimitKindClassesSettleCodes(made->settleCodeToLimitKind);
        }
        // This form and the next have no else branch: their readers only append and do not sort,
        // so without a line there is nothing to do even for lists already made.
        if (forms[kFormWithoutCurrencyRisk])
        {
            ReadPrefixedSecurityLines(section, "InstrumentsWithoutCurrencyRisk_",
                                      record.MutableLists().instrumentsWithoutCurrencyRisk, ini);
        }
        if (forms[kFormDiscountsType])
        {
            ReadPrefixedTagLines(section, "DiscountsTypeByClasses_", record.MutableLists().discountsTypeByClasses, ini);
        }
    }
    // Sorting moves the records within the list, so it stays after the last use of record. The
    // comparison looks at the code alone and not at the limit kind.
    if (list.size() > 1)
    {
        SortRecords(list, [](const TDEClientMargin* a, const TDEClientMargin* b)
                    { return CompareCodesGeneralFirst(a->Code.str(), b->Code.str()); });
    }
}

} // namespace scrivel
