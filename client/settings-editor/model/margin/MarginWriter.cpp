/*
 * Turns the values and lists of a margin record into keys of one ini section. The caller settles
 * whether a value is considered at all; the small writers then choose between writing it, writing
 * "-1" and leaving the key out. WriteMarginLists follows with the lists: some go out together with
 * the base's list for comparison, others in full form only.
 */
#include "model/margin/MarginWriter.h"

#include "model/ListOrderings.h"
#include "model/SectionRules.h"

using namespace vcl;

namespace scrivel::margin_writer
{

// The trimmed flag affects only the test for emptiness: a value of blanks then leaves no key, but
// a value with blanks around its text is written with them.
void WriteText(TMemIniFile& ini, const AnsiString& section, const char* key, const AnsiString& value, bool trimmed)
{
    if (!(trimmed ? Trim(value) : value).empty())
    {
        ini.WriteString(section, key, value);
    }
}

// A value other than 0 and 1 counts as unset. An absent key makes a limit-kind record keep its
// base's value, so in difference form the unset state has to be written as -1; in full form the
// key is simply left out.
void WriteTri(TMemIniFile& ini, const AnsiString& section, const char* key, std::uint8_t value, bool full)
{
    if (value == 0 || value == 1)
    {
        ini.WriteString(section, key, value ? "1" : "0");
    }
    else if (!full)
    {
        ini.WriteString(section, key, "-1");
    }
}

// Zero is a set value and is written. Negative numbers all count as unset, so -5 becomes "-1" in
// difference form and no key in full form.
void WriteInteger(TMemIniFile& ini, const AnsiString& section, const char* key, std::int32_t value, bool full)
{
    // The caller has left out a value equal to the base's in difference form.
    if (value >= 0)
    {
        ini.WriteString(section, key, IntToStr(value));
    }
    else if (!full)
    {
        ini.WriteString(section, key, "-1");
    }
}

void WriteDouble(TMemIniFile& ini, const AnsiString& section, const char* key, double value, bool write)
{
    if (write)
    {
        ini.WriteString(section, key, NumberText(value));
    }
}

void WriteStringsJoined(TMemIniFile& ini, const AnsiString& section, const char* key, const TStrings& list)
{
    if (list.Count())
    {
        ini.WriteString(section, key, JoinedList(list, ", "));
    }
}

void WriteMarginLists(TMemIniFile& ini, const AnsiString& section, bool full, const TMarginRecordLists& base,
                      const TMarginRecordLists& record)
{
    using TLists = TMarginRecordLists;
    // Each row ties a list to the text around its codes, so an entry of securityAssets gets a key
    // starting with "SECURITY_" and ending with "_ASSET". ReadAssetSecurityLine chooses the asset
    // and rest-short lists by these endings, so both sides must change together.
    const struct
    {
        TOwnedList<TAllowedSecurity> TLists::*list;
        const char* prefix;
        const char* suffix;
    } securityLists[] = {
        {&TLists::classValues, "", ""},
        {&TLists::securityValues, "SECURITY_", ""},
        {&TLists::classAssets, "", "_ASSET"},
        {&TLists::securityAssets, "SECURITY_", "_ASSET"},
        {&TLists::classRestShort, "", "_RESTSHORT"},
        {&TLists::securityRestShort, "SECURITY_", "_RESTSHORT"},
    };
    for (const auto& family : securityLists)
    {
        WriteSecurityListValues(ini, section, family.prefix, full, &(base.*family.list), record.*family.list,
                                family.suffix);
    }
    WriteSecurityWeights(ini, section, "_COEF", full, &base.weights, record.weights);
    WriteSecurityDiscounts(ini, section, "_DISC", full, &base.discounts, record.discounts);
    WriteBoardTagList(record.tags, &base.tags, section, true, ini, full, "_TAG");
    if (full)
    {
        WritePrefixedListMap(record.discountsTypeByClasses, section, "DiscountsTypeByClasses_", ini);
    }
    // No comparison with the base here: a list with entries is written in both forms, even when
    // the base holds the same one.
    WriteStringsJoined(ini, section, "ClassesWithT0WritingOff", record.ClassesWithT0WritingOff);
    if (full)
    {
        WriteStringsJoined(ini, section, "NegRepoSecPartAccountClasses", record.NegRepoSecPartAccountClasses);
        WritePrefixedSecurityValues(section, "InstrumentsWithoutCurrencyRisk_", record.instrumentsWithoutCurrencyRisk,
                                    ini);
    }
    WriteCodeListValues(ini, section, "SecToBoard_", false, full, &base.secToBoard, record.secToBoard);
    WriteCodeListValues(ini, section, "AddCommonTrdAcc_", false, full, &base.addCommonTrdAcc, record.addCommonTrdAcc);
    WriteCorrelations(section, "_CORRELATION", record.correlations, full, ini, &base.correlations);
    if (full)
    {
        WriteLimitKindClassMap(section, "ClassToLimitKind_", record.classToLimitKind, ini);
        WriteLimitKindClassMap(section, "SecurityToLimitKind_", record.securityToLimitKind, ini);
        WriteSettleCodeLimitKinds(section, "SettleCodeToLimitKind_", record.settleCodeToLimitKind, ini);
        // An empty list and an absent one are different states. The key is written even without
        // classes, where WriteStringsJoined would drop it.
        if (!record.NegDealClassesAbsent)
        {
            ini.WriteString(section, "NegDealClasses", JoinedList(record.NegDealClasses, ", "));
        }
        WriteStringsJoined(ini, section, "AddLockedBoardsClasses", record.AddLockedBoardsClasses);
    }
}

} // namespace scrivel::margin_writer
