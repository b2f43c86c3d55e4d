/*
 * Turns one template section of the settings file into a TDEClientRestriction appended to the
 * caller's list. A few keys are fetched by name, then a single walk over the lines sets the simple
 * fields and gathers the remaining recognised lines into buckets by key prefix. After the walk
 * each bucket goes to its family's reader, which fills the matching list of the record. The limit
 * families take another path: the walk passes over them and their readers go back to the ini.
 */
#include "model/RestrictionSections.h"

#include "model/ClientIndex.h"
#include "model/LimitLines.h"
#include "model/RestrictionLines.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "model/SecuritySections.h"
#include "text/LineRules.h"
#include "text/SectionText.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The prefixes whose families their own readers take from the section.
const char* const kFamilyPrefixes[] = {
#define TEMPLATE_LIMITS(reader, prefix, list) prefix,
#include "model/TemplateLimitFamilies.def"
};

} // namespace

void ReadRestrictionTemplateSection(TOwnedList<TDEClientRestriction>& list, const AnsiString& code,
                                    const AnsiString& section, TMemIniFile& ini)
{
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    // This test comes before AddRecord, so a section without lines leaves the caller's list as it
    // was.
    if (lines.Count() == 0)
    {
        return;
    }
    TDEClientRestriction* restriction = AddRecord(list, NewClientRestriction(code));
    restriction->FromFile = true;
    // Blanks go before the split, inside a code as well as around it: "C1, C 2" becomes "C1,C2".
    SplitToStringList(*restriction->Clients,
                      StringReplace(ini.ReadString(section, "Clients", ""), " ", "", rfReplaceAll), ",", true);
    restriction->IncludeClientsWithLeverage = ini.ReadString(section, "IncludeClientsWithLeverage", "");
    // A missing key and a key with an empty value both read as "", so neither sets the flag.
    restriction->HasIncludeClientsWithLeverage = !restriction->IncludeClientsWithLeverage.empty();
    restriction->TemplateDescription = ini.ReadString(section, "TemplateDescription", "");

    // Whole lines per family of counterparty and settlement-currency keys.
    struct TFamily
    {
        const char* prefix;
        TStringList lines;
    };
    // The order matters: each plain family is followed by its SOFT_ twin, and the loop below picks
    // them as index, 2 + index and 4 + index. The prefixes must be in capitals, as they are
    // compared with the upper-case key.
    TFamily counterparties[6] = {
        {"PROHIBITEDCPANDSETTLEMENTCURRENCY_", {}},     {"SOFT_PROHIBITEDCPANDSETTLEMENTCURRENCY_", {}},
        {"RESTRICTREPOWITHCPBASEDONTERM_", {}},         {"SOFT_RESTRICTREPOWITHCPBASEDONTERM_", {}},
        {"RESTRICTMAXVALUEFORSETTLEMENTCURRENCY_", {}}, {"SOFT_RESTRICTMAXVALUEFORSETTLEMENTCURRENCY_", {}}};
    // Rest of the key (20 characters) "=" value per family of security keys.
    TFamily securities[6] = {{"SECURITYALLOWED_", {}},
                             {"SECURITYRESTRICTED_", {}},
                             {"SOFT_SECURITYRESTRICTED_", {}},
                             {"RESTRICTREPOBYFIRSTPARTSIDE_", {}},
                             {"PROHIBITREPOBYFIRSTPARTSIDEANDTERM_", {}},
                             {"SOFT_PROHIBITREPOBYFIRSTPARTSIDEANDTERM_", {}}};
    TStringList maxSettleDates;

    const auto readLine = [&](const AnsiString& key, const AnsiString& value, const AnsiString& line)
    {
        const AnsiString upperKey = UpperCase(key);
        bool taken = upperKey == "CLIENTS";
        for (const char* prefix : kFamilyPrefixes)
        {
            taken = taken || upperKey.starts_with(UpperCase(prefix));
        }
        // Leaves these lines to the code outside the walk: Clients was read above, the limit
        // families are read by the calls at the end.
        if (taken)
        {
            return;
        }
        if (upperKey == "QUALIFIEDINVESTORS")
        {
            // Exactly "1" turns this on; another text, "true" included, turns it off.
            restriction->QualifiedInvestors = value == "1";
            return;
        }
        if (upperKey == "ACCESSTOCOMPLEXINSTRUMENTS")
        {
            restriction->AccessToComplexInstruments = value;
            return;
        }
        if (upperKey == "ALLOWEDISINPREFIX")
        {
            restriction->AllowedISINPrefix = NormalizeSortedList(value, true);
            return;
        }
        if (upperKey == "ALLOWPOSCLOSINGFORINVALIDISINPREFIX")
        {
            restriction->AllowPosClosingForInvalidISINPrefix = value == "1";
            return;
        }
        for (TFamily& family : counterparties)
        {
            if (!taken && upperKey.starts_with(family.prefix))
            {
                family.lines.Add(line);
                taken = true;
            }
        }
        // Positions carry meaning here too: 0 and 3 stand alone, while 1 and 2, like 4 and 5, are
        // a plain family and its SOFT_ twin.
        for (TFamily& family : securities)
        {
            AnsiString rest;
            if (!taken && MatchKeyPrefix(upperKey, key, family.prefix, rest))
            {
                // The prefix is dropped and the line rebuilt, so "SecurityRestricted_ABC,B = X" is
                // kept as "ABC,B=X". The cut to 20 characters counts a side and term along with
                // the code.
                family.lines.Add(rest.substr(0, 20) + "=" + value);
                taken = true;
                // The dealer library reads these two lists as written; the
                // line is told as the file has it.
                if (&family == &securities[0] || &family == &securities[3])
                {
                    TellAllReadAsCode(section, line, value);
                }
            }
        }
        // The whole line is kept because its parser looks for the markers inside the key itself.
        if (!taken && upperKey.starts_with("MAXSETTLEDATEBYASSETTYPE_"))
        {
            maxSettleDates.Add(line);
        }
    };
    // Fills the buckets, so it has to run before the readers below.
    ForEachKeyValue(lines, section, TKeylessLine::Reported, readLine);

    // Allowed securities by security, in the "security_" form.
    TStringList allowed;
    for (int i = 0; i < securities[0].lines.Count(); ++i)
    {
        allowed.Add("security_" + securities[0].lines.Strings(i));
    }
    // The bucket goes to the second target here and to the first in the next call; the unused
    // target is null.
    ReadAllowedSecurityLines(nullptr, &restriction->SecurityAllowed_, allowed, false, false, false, section, false);
    ReadAllowedSecurityLines(&restriction->RestrictREPOByFirstPartSide_, nullptr, securities[3].lines, false, true,
                             true, section, false);
    // Index 0 fills the plain lists, index 1 the SOFT_ ones.
    for (int index = 0; index < 2; ++index)
    {
        ParseSecurityRestrictions(*restriction->SecurityRestricted_.Ref(index, nullptr), securities[1 + index].lines,
                                  section);
        ParseSecurityRestrictions(*restriction->ProhibitREPOByFirstPartSideAndTerm_.Ref(index, nullptr),
                                  securities[4 + index].lines, section);
        ReadCPAndSettlementCurrencyLines(section, counterparties[index].prefix, counterparties[index].lines,
                                         *restriction->ProhibitedCPAndSettlementCurrency_.Ref(index, nullptr));
        ReadREPOWithCPBasedOnTermLines(section, counterparties[2 + index].prefix, counterparties[2 + index].lines,
                                       *restriction->RestrictREPOWithCPBasedOnTerm_.Ref(index, nullptr));
        ReadMaxValueForSettlementCurrencyLines(
            section, counterparties[4 + index].prefix, counterparties[4 + index].lines,
            *restriction->RestrictMaxValueForSettlementCurrency_.Ref(index, nullptr));
    }
    ReadMaxSettleDateByAssetType(section, maxSettleDates, restriction->MaxSettleDateByAssetType_);
// Expands the same table as kFamilyPrefixes, so a family added there is both passed over in the
// walk and read here.
#define TEMPLATE_LIMITS(reader, prefix, list) reader(ini, section, prefix, list);
#include "model/TemplateLimitFamilies.def"
}

} // namespace scrivel
