// Step 7: the firm-wide lists, restrictions and limits written after the
// client sections, and the list-section writers that the restriction
// templates use with their key prefixes.
#include "model/ClassCommissions.h"
#include "model/ClientSections.h"
#include "model/CodeLists.h"
#include "model/InstrumentSets.h"
#include "model/LimitKinds.h"
#include "model/margin/MarginLists.h"
#include "model/RestrictionLines.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "model/SecuritySections.h"
#include "model/margin/WeightSections.h"
#include "text/DealerEditorUtils.h"
#include "writer/WriteOptDealer.h"
#include "writer/WriterForms.h"
#include "writer/WriterSteps.h"

using namespace vcl;

namespace scrivel
{

using namespace writer;

namespace
{

// Negative numbers stand for "not set" in the fields that pass through here and come out as empty
// text; zero is a real value and comes out as "0". The callers put the result between commas, so
// an unset field leaves an empty place rather than shifting the ones after it.
AnsiString IntOrEmpty(std::int64_t value)
{
    return value < 0 ? AnsiString() : Int(value);
}

// The suffix that tells two limits for the same classes and instruments apart by their hours. A
// whole-day entry gets no suffix, so its key ends after the instruments; any other gives "_TIME_"
// with the start and the end parted by a comma.
AnsiString TimePart(TDateTime start, TDateTime end)
{
    return IsWholeDay(start, end) ? AnsiString() : "_TIME_" + TimeText(start) + "," + TimeText(end);
}

// Sorts a copy, because the list belongs to the model, which a save only reads. Sorting makes the
// text independent of the order the codes were entered in: "T2" then "T0" comes out as "T0,T2",
// the same as "T0" then "T2".
AnsiString SortedJoined(const TStrings& list, const AnsiString& separator)
{
    TStringList sorted;
    sorted.AddStrings(list);
    sorted.Sort();
    return Joined(sorted, separator);
}

// The keys the counterparty, settlement-currency and settle-date families
// write an entry under, after the template's key prefix.
AnsiString KeyOf(const TProhibitedCPAndSettlementCurrency& entry)
{
    // With counterparty X, currency USD and classes A and B this gives
    // "CP_X_SettlementCurrency_USD_ClassList_A, B". The same function serves the writer and
    // RestrictionEntryKey, so a change to the spelling here reaches both; building the text
    // separately in either place would stop the file's lines from matching the written ones.
    return "CP_" + entry.first + "_SettlementCurrency_" + entry.second + "_ClassList_" + Joined(entry.list, ", ");
}

AnsiString KeyOf(const TRestrictREPOOperationsBasedOnTerm& entry)
{
    // The same layout as the counterparty key with the face value currency put before the classes.
    // The term is not part of the key: it is the line's value, so two entries that differ in term
    // alone have the same key.
    return "CP_" + entry.first + "_SettlementCurrency_" + entry.second + "_FaceValueCurrency_" + entry.third +
           "_ClassList_" + Joined(entry.list, ", ");
}

AnsiString KeyOf(const TRestrictMaxValueForSettlementCurrency& entry)
{
    // The side closes the key here, and "<ALL>" is handed to SideText as the text for an entry
    // that is not bound to one side. The limit itself stays out of the key, as it is the value.
    return "SettlementCurrency_" + entry.text + "_ClassList_" + Joined(entry.list, ", ") + "_Side_" +
           SideText(entry.side, "<ALL>");
}

AnsiString KeyOf(const TMaxSettleDateByAssetType& entry)
{
    // Side 1 adds "_Side_B" and side 2 "_Side_S"; any other number adds nothing, so an entry for
    // both sides ends with the asset type. The classes are joined by a bare comma, unlike the ", "
    // of the other three families.
    const char* side = entry.side == 1 ? "_Side_B" : entry.side == 2 ? "_Side_S" : "";
    return "ClassList_" + Joined(entry.classes, ",") + "_AssetType_" + AssetTypeName(entry.assetType) + side;
}

// The key of the entry a line reads as by the family's reader; empty for
// a line it does not read (a settle date without classes writes none).
template <class TEntry>
AnsiString KeyOfLine(const AnsiString& line, bool (*parse)(const AnsiString&, TEntry&))
{
    TEntry entry;
    return parse(line, entry) ? KeyOf(entry) : AnsiString();
}

// Needs its own function because a parsed line can still be one the writer leaves out:
// WriteMaxSettleDateByAssetType writes nothing for an entry without classes. The two conditions
// have to stay alike, or a key would be given here that no written line can match.
AnsiString KeyOfSettleDateLine(const AnsiString& line)
{
    TMaxSettleDateByAssetType entry;
    return ParseMaxSettleDateByAssetType(line, entry) && entry.classes.Count() > 0 ? KeyOf(entry) : AnsiString();
}

// The firm-wide sections of those families, whose names with "_" are the
// key prefixes of a restriction template's lines.
struct TRestrictionFamily
{
    // The section name as the firm-wide lists write it. It is compared without regard to case, and
    // with "_" added it is also the text a template's key must begin with.
    const char* section;
    // Takes a whole "key=value" line, with a template's prefix already cut off, and returns the
    // writer's key for it, or empty text when the line is not read as an entry.
    AnsiString (*keyOfLine)(const AnsiString& line);
};

AnsiString KeyOfCounterpartyLine(const AnsiString& line)
{
    return KeyOfLine(line, ParseCPAndSettlementCurrency);
}

AnsiString KeyOfRepoTermLine(const AnsiString& line)
{
    return KeyOfLine(line, ParseREPOWithCPBasedOnTerm);
}

AnsiString KeyOfMaxValueLine(const AnsiString& line)
{
    return KeyOfLine(line, ParseMaxValueForSettlementCurrency);
}

// A hard section and its "Soft_" twin share one key function, since their lines have the same
// form. No name here with "_" added begins another one, so a template key can match one row at
// most and the order of the rows does not matter. A family written with TKeyedLines::SpelledApart
// needs its row here to be recognised by RestrictionEntryKey.
const TRestrictionFamily kRestrictionFamilies[] = {
    {"ProhibitedCPAndSettlementCurrency", KeyOfCounterpartyLine},
    {"Soft_ProhibitedCPAndSettlementCurrency", KeyOfCounterpartyLine},
    {"RestrictREPOWithCPBasedOnTerm", KeyOfRepoTermLine},
    {"Soft_RestrictREPOWithCPBasedOnTerm", KeyOfRepoTermLine},
    {"RestrictMaxValueForSettlementCurrency", KeyOfMaxValueLine},
    {"Soft_RestrictMaxValueForSettlementCurrency", KeyOfMaxValueLine},
    {"MaxSettleDateByAssetType", KeyOfSettleDateLine},
};

} // namespace

// Gives the key under which differently spelt lines of one entry can be compared. It finds the
// family by the section name, or in a restriction template by the start of the key, lets the
// family read the line and respell it, and returns the result in capitals. Empty text means that
// the line belongs to none of these families or that its reader refused it.
AnsiString RestrictionEntryKey(const AnsiString& section, const AnsiString& key, const AnsiString& value)
{
    const AnsiString lower = LowerCase(section);
    // The test runs on the lower-case name, so "CL5_Restriction_Template" counts as a template
    // just as "cl5_restriction_template" does. In such a section the lines of several families
    // stand together, which is why the key's prefix and not the section has to tell them apart.
    const bool inTemplate = lower.starts_with("cl") && lower.ends_with("_restriction_template");
    const AnsiString upperKey = UpperCase(key);
    for (const TRestrictionFamily& family : kRestrictionFamilies)
    {
        AnsiString entryKey;
        AnsiString prefix;
        if (inTemplate)
        {
            prefix = UpperCase(AnsiString(family.section) + "_");
            if (!upperKey.starts_with(prefix))
            {
                continue;
            }
            // The prefix is matched in capitals but cut from the key as it was spelt, so the
            // family's reader gets the rest in its own case. For
            // "Soft_RestrictREPOWithCPBasedOnTerm_CP_X..." it is handed "CP_X..." with "=" and the
            // value added again.
            entryKey = family.keyOfLine(key.substr(prefix.size()) + "=" + value);
        }
        else if (SameNoCase(section, family.section))
        {
            entryKey = family.keyOfLine(key + "=" + value);
        }
        else
        {
            continue;
        }
        // An unreadable line must give empty text and not the bare prefix, or all the unreadable
        // lines of a family in a template would look like one entry. The prefix goes back in front
        // so that hard and soft entries of one template stay apart; for a firm-wide section it is
        // empty.
        return entryKey.empty() ? AnsiString() : prefix + UpperCase(entryKey);
    }
    return {};
}

void WriteRestrictOptionOrders(const AnsiString& section, const AnsiString& prefix,
                               const TOwnedList<TRestrictOptionOrders>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Replacing,
                     [](const TRestrictOptionOrders& entry)
                     {
                         // A negative limit date means there is none. All three commas are written
                         // whatever is missing, because the fields are told apart by place: no
                         // date, no deviation, a first term of 5 and no second term give ",,5,".
                         const AnsiString date =
                             entry.limitDate < 0 ? AnsiString() : DateToDDMMYYYY(entry.limitDate);
                         return TKeyedLine{entry.code.str(),
                                           date + "," +
                                               (Absent(entry.strikeDeviation) ? AnsiString()
                                                                              : Num(entry.strikeDeviation)) +
                                               "," + IntOrEmpty(entry.firstTerm) + "," + IntOrEmpty(entry.secondTerm)};
                     });
}

void WriteMinOrderQuantityInSetTime(const AnsiString& section, const AnsiString& prefix,
                                    const TOwnedList<TMinOrderQuantityInSetTime>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Replacing,
                     [](const TMinOrderQuantityInSetTime& entry)
                     {
                         // The cut counts the comma, so a class code of up to 20 characters keeps
                         // it before the security: "ABCD" and "XYZ" make the key "ABCD,XYZ". In
                         // the value an unset interval or count leaves its place empty, while the
                         // quantity is written even when it is zero or negative.
                         return TKeyedLine{(entry.classCode.str() + ",").substr(0, 21) + entry.security,
                                           Int(entry.quantity) + "," + IntOrEmpty(entry.interval) + "," +
                                               IntOrEmpty(entry.count)};
                     });
}

void WriteOrderVolumeByTurnover(const AnsiString& section, const AnsiString& prefix,
                                const TOwnedList<TRestOrdVolumeByAvgTurnover>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Replacing,
                     [](const TRestOrdVolumeByAvgTurnover& entry)
                     {
                         return TKeyedLine{Joined(entry.classes, ",") + InstrumentsPart(entry.instruments),
                                           FloatToStrOrEmpty(entry.first) + "," + FloatToStrOrEmpty(entry.second) +
                                               "," + entry.code.str()};
                     });
}

void WritePartnersAndSettleCodes(const AnsiString& section, const AnsiString& prefix,
                                 const TOwnedList<TPartnersAndSettleCodes>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Replacing,
                     [](const TPartnersAndSettleCodes& entry) -> std::optional<TKeyedLine>
                     {
                         // Without partners the line would have a key and nothing to allow or
                         // prohibit, so it is left out altogether.
                         if (entry.partners.Count() == 0)
                         {
                             return std::nullopt;
                         }
                         // The key grows by the conditions that narrow the entry, in a fixed
                         // order: settlement codes, side, term. Class ABCD with codes T2 and T0,
                         // side "B" and term 0 gives "ABCD,T0,T2_SIDE_B_TERM_0"; with none of them
                         // it is just "ABCD".
                         AnsiString key = entry.classCode.str();
                         const AnsiString settleCodes = SortedJoined(entry.settleCodes, ",");
                         // "<ALL>" is treated like an empty list, so an entry for all settlement
                         // codes is written in one form only.
                         if (!settleCodes.empty() && settleCodes != "<ALL>")
                         {
                             key += "," + settleCodes;
                         }
                         if (entry.side == "B" || entry.side == "S")
                         {
                             key += "_SIDE_" + entry.side;
                         }
                         // Zero is a term of its own and is written; only a negative one leaves
                         // the part out.
                         if (entry.term >= 0)
                         {
                             key += "_TERM_" + Int(entry.term);
                         }
                         return TKeyedLine{key, SortedJoined(entry.partners, ",")};
                     });
}

void WriteCPAndSettlementCurrency(const AnsiString& section, const AnsiString& prefix,
                                  const TOwnedList<TProhibitedCPAndSettlementCurrency>& list, TMemIniFile& ini)
{
    // The key has to come from KeyOf, and the list from the mode SpelledApart, as in the other
    // families of kRestrictionFamilies. An entry without values still writes its key, with nothing
    // after the "=".
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::SpelledApart,
                     [](const TProhibitedCPAndSettlementCurrency& entry)
                     {
                         return TKeyedLine{KeyOf(entry), Joined(entry.values, ", ")};
                     });
}

void WriteREPOWithCPBasedOnTerm(const AnsiString& section, const AnsiString& prefix,
                                const TOwnedList<TRestrictREPOOperationsBasedOnTerm>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::SpelledApart,
                     [](const TRestrictREPOOperationsBasedOnTerm& entry)
                     {
                         // Only -1 stands for "no term" and leaves the value empty; a term of 0 is
                         // written as "0". The line is written in both cases, since the key alone
                         // already names a counterparty, the currencies and the classes.
                         return TKeyedLine{KeyOf(entry), entry.term == -1 ? AnsiString() : Int(entry.term)};
                     });
}

void WriteMaxValueForSettlementCurrency(const AnsiString& section, const AnsiString& prefix,
                                        const TOwnedList<TRestrictMaxValueForSettlementCurrency>& list,
                                        TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::SpelledApart,
                     [](const TRestrictMaxValueForSettlementCurrency& entry)
                     {
                         return TKeyedLine{KeyOf(entry), entry.value};
                     });
}

void WriteSecurityRestrictions(const AnsiString& section, const AnsiString& prefix,
                               const TOwnedList<TSecuritySideTermAndClassCodes>& list, bool sideAndTerm,
                               TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Repeating,
                     [sideAndTerm](const TSecuritySideTermAndClassCodes& entry)
                     {
                         // An unset side is the zero character, which must not get into the file.
                         // It is turned into a blank first and the blank is trimmed off, so both a
                         // zero and a blank side become empty text.
                         const AnsiString side =
                             Trim(AnsiString(1, static_cast<char>(entry.side ? entry.side : ' ')));
                         AnsiString key = entry.security;
                         if (sideAndTerm)
                         {
                             // With side and term both commas are always there, so the term keeps
                             // its place: "XYZ,B,5", "XYZ,,5" without a side, "XYZ,B," without a
                             // term and "XYZ,," without either. In the shorter form below, a
                             // missing side takes its comma with it and leaves "XYZ".
                             key += "," + side + (entry.term >= 0 ? "," + Int(entry.term) : AnsiString(","));
                         }
                         else if (!side.empty())
                         {
                             key += "," + side;
                         }
                         return TKeyedLine{key, entry.classes};
                     });
}

void WriteOrderValueLimits(const AnsiString& section, const AnsiString& prefix,
                           const TOwnedList<TOrderValueLimit>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Replacing,
                     [](const TOrderValueLimit& entry)
                     {
                         // The hours belong to the key, so one set of classes and instruments can
                         // have a different limit for each period. The comma stands even when the
                         // value is absent: a limit of 100 in USD gives "100, USD" and one without
                         // an amount ", USD", so the currency stays in second place.
                         return TKeyedLine{Joined(entry.classes, ",") + InstrumentsPart(entry.instruments) +
                                               TimePart(entry.start, entry.end),
                                           (Absent(entry.value) ? AnsiString() : Num(entry.value)) + ", " +
                                               entry.currency.str()};
                     });
}

void WriteOrderQuantityLimits(const AnsiString& section, const AnsiString& prefix,
                              const TOwnedList<TOrderQuantityLimit>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Replacing,
                     [](const TOrderQuantityLimit& entry)
                     {
                         // An interval of 1 is the usual one and is left unsaid in the key; any
                         // other number, 0 included, adds "_INTERVAL_" and itself. A negative
                         // quantity leaves the value empty but keeps the line.
                         return TKeyedLine{Joined(entry.classes, ",") + InstrumentsPart(entry.instruments) +
                                               (entry.interval != 1 ? "_INTERVAL_" + Int(entry.interval)
                                                                    : AnsiString()),
                                           IntOrEmpty(entry.quantity)};
                     });
}

void WritePriceLimitByTime(const AnsiString& section, const AnsiString& prefix,
                           const TOwnedList<TPriceLimitByTime>& list, const TOwnedList<TReferencePrice>* references,
                           TMemIniFile& ini)
{
    // The reference prices share the section of the limits and are told from them by
    // "ReferencePrice_" alone; the prefix argument is not used for them. A caller that has no such
    // list passes null, and only the limits are written.
    if (references)
    {
        ForEachKeyedLine(ini, section, "ReferencePrice_", *references, TKeyedLines::Replacing,
                         [](const TReferencePrice& reference) -> std::optional<TKeyedLine>
                         {
                             // A negative price means none was set, and the instrument writes no
                             // line. A price of 0 is written.
                             if (reference.price < 0)
                             {
                                 return std::nullopt;
                             }
                             return TKeyedLine{reference.instrument,
                                               Num(reference.price) +
                                                   (reference.kind.empty() ? "" : "," + reference.kind)};
                         });
    }
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Replacing,
                     [](const TPriceLimitByTime& entry)
                     {
                         AnsiString centre = MiddlePriceTypeText(entry.centre);
                         // LAST is what an empty place means, so it is not spelt out, and an
                         // unknown centre is written the same way and does not put the word
                         // UNKNOWN into the file.
                         if (centre == "LAST" || centre == "UNKNOWN")
                         {
                             centre.clear();
                         }
                         AnsiString value = Above(entry.deviation, 0) ? Num(entry.deviation) : AnsiString();
                         // The reject mark is the third field, so the centre's comma is written
                         // even when the centre is empty. A deviation of 5 gives "5,,1" with LAST
                         // and reject, "5" with LAST alone, and "5,X" with another centre X and no
                         // reject.
                         if (entry.reject)
                         {
                             value += "," + centre + ",1";
                         }
                         else if (!centre.empty())
                         {
                             value += "," + centre;
                         }
                         return TKeyedLine{Joined(entry.classes, ",") + InstrumentsPart(entry.instruments) +
                                               TimePart(entry.start, entry.end),
                                           value};
                     });
}

void WriteMaxPositionLimit(const AnsiString& section, const AnsiString& prefix,
                           const TOwnedList<TMaxPositionLimit>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Replacing,
                     [](const TMaxPositionLimit& entry)
                     {
                         // The short limit adds its comma only when it is set, while an unset long
                         // limit keeps its place: long 10 alone gives "10", short 20 alone gives
                         // ",20", both give "10,20". A limit of 0 counts as set.
                         return TKeyedLine{Joined(entry.instruments, ","),
                                           IntOrEmpty(entry.longLimit) +
                                               (entry.shortLimit >= 0 ? "," + Int(entry.shortLimit) : "")};
                     });
}

void WriteMaxSettleDateByAssetType(const AnsiString& section, const AnsiString& prefix,
                                   const TOwnedList<TMaxSettleDateByAssetType>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::SpelledApart,
                     [](const TMaxSettleDateByAssetType& entry) -> std::optional<TKeyedLine>
                     {
                         // The rule KeyOfSettleDateLine applies to the lines of a file; change
                         // both together.
                         if (entry.classes.Count() == 0)
                         {
                             return std::nullopt;
                         }
                         // Zero days and negative days both give an empty value. The line still
                         // stands, so the entry itself is not lost when it has no number of days.
                         return TKeyedLine{KeyOf(entry), entry.days > 0 ? Int(entry.days) : AnsiString()};
                     });
}

void WriteMarketToLimitOrderPricePercent(const AnsiString& section,
                                         const TOwnedList<TMarketToLimitOrderPricePercent>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, "", list, TKeyedLines::Replacing,
                     [](const TMarketToLimitOrderPricePercent& entry)
                     {
                         return TKeyedLine{entry.instrument, FloatToStrOrEmpty(entry.percent1) + "," +
                                                                 FloatToStrOrEmpty(entry.percent2)};
                     });
}

void WriteGroupsOfInstruments(const AnsiString& section, const TOwnedList<TDEGroupsOfInstrumentsItem>& list,
                              TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, "", list, TKeyedLines::Replacing,
                     [](const TDEGroupsOfInstrumentsItem& entry)
                     {
                         // The two flags win over the lists: with allClasses set the key says
                         // "<ALL>" even if classes are still listed, and allInstruments does the
                         // same for the value. The classes stand in the key, so one group code can
                         // have several lines, one for each set of classes.
                         return TKeyedLine{
                             entry.code + "_Classes_" +
                                 (entry.allClasses ? AnsiString("<ALL>") : Joined(entry.classes, ",")),
                             entry.allInstruments ? AnsiString("<ALL>") : Joined(entry.instruments, ", ")};
                     });
}

void WriteTranoutTag(const AnsiString& section, const TOwnedList<TTranoutTag>& list, TMemIniFile& ini)
{
    ForEachKeyedLine(ini, section, "", list, TKeyedLines::Replacing,
                     [](const TTranoutTag& entry)
                     {
                         // SUR is the currency taken when none is named, so it is left out: tag T1
                         // gives "T1" with SUR and "T1,USD" with USD. Anything else is written
                         // after a comma, and an empty currency therefore leaves a comma at the
                         // end.
                         const AnsiString currency = entry.currency;
                         return TKeyedLine{entry.code,
                                           entry.tag.str() + (currency == "SUR" ? AnsiString() : "," + currency)};
                     });
}

namespace writer
{
namespace
{

void WritePairs(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TTwoStringsItem>& list)
{
    ForEachKeyedLine(ini, section, "", list, TKeyedLines::Repeating,
                     [](const TTwoStringsItem& pair)
                     { return TKeyedLine{pair.key, pair.value}; });
}

void WriteTags(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TBoardTag>& list)
{
    ForEachKeyedLine(ini, section, "", list, TKeyedLines::Replacing,
                     [](const TBoardTag& tag) { return TKeyedLine{tag.key, tag.value}; });
}

// Unlike WriteTags, which writes the value as it stands, this one passes it through TagListText,
// so the text in the file can differ from the model's. The caller picks the separator with spaced,
// and passes AsWritten where the spelling of "<ALL>" carries a meaning.
void WriteNormalizedTags(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TBoardTag>& list, bool spaced,
                         TAllSpelling all = TAllSpelling::Folded)
{
    ForEachKeyedLine(ini, section, "", list, TKeyedLines::Replacing,
                     [spaced, all](const TBoardTag& tag)
                     { return TKeyedLine{tag.key, TagListText(tag.value, spaced, all)}; });
}

// Lists without codes write no line.
void WriteCodeLists(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TCodeList>& list,
                    const AnsiString& prefix)
{
    ForEachKeyedLine(ini, section, prefix, list, TKeyedLines::Replacing,
                     [](const TCodeList& entry) -> std::optional<TKeyedLine>
                     {
                         if (entry.list.Count() == 0)
                         {
                             return std::nullopt;
                         }
                         return TKeyedLine{entry.code, Joined(entry.list, ", ")};
                     });
}

void WriteClassTexts(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TAllowedSecurity>& list)
{
    ForEachKeyedLine(ini, section, "", list, TKeyedLines::Replacing,
                     [](const TAllowedSecurity& entry)
                     { return TKeyedLine{entry.classCode, entry.list}; });
}

void WriteLinesAsKeysNonEmpty(TMemIniFile& ini, const AnsiString& section, const TStrings& lines)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        // The line itself becomes the key and the value is empty, so an empty line would become a
        // key without a name.
        if (!lines.Strings(i).empty())
        {
            ini.WriteString(section, lines.Strings(i), "");
        }
    }
}

// Blanks around the name and its case do not matter to the test. It only answers yes or no: the
// caller writes the line as the list has it, not the name from this table.
bool IsSessionName(const AnsiString& line)
{
    for (const char* name : {"TRADING", "OPENING", "CLOSING", "CLOSINGAUCTION", "AUCTIONPRICE"})
    {
        if (SameText(Trim(line), name))
        {
            return true;
        }
    }
    return false;
}

void WriteSubBrokers(TMemIniFile& ini, const TOptDealer& d)
{
    // The model is only read: the list is put in order in a copy.
    TOwnedList<TSubBrokerData> brokers;
    for (const auto& broker : d.SubBrokers)
    {
        // Each broker is copied in full, not just its pointer, since NormalizeSubBrokerClients
        // changes the objects it is given.
        brokers.push_back(std::make_unique<TSubBrokerData>(*broker));
    }
    NormalizeSubBrokerClients(brokers);
    for (const auto& broker : brokers)
    {
        const AnsiString code = broker->code;
        // One broker is spread over up to four sections that share its code as the key. This line
        // is written even for a broker without clients; the other three appear only when they say
        // something.
        ini.WriteString("SubBrokers", code, broker->clients);
        if (!broker->globalTemplate.IsEmpty())
        {
            ini.WriteString("SubBrokerGlobals", code, broker->globalTemplate);
        }
        // Here and for yesGlobals the presence of the code is the whole message, so the value
        // stays empty. The two flags are tested apart from each other, and a broker with both set
        // is written to both sections.
        if (broker->noGlobals)
        {
            ini.WriteString("SubBrokerNoGlobals", code, "");
        }
        if (broker->yesGlobals)
        {
            ini.WriteString("SubBrokerYesGlobals", code, "");
        }
    }
}

// Securities without accounts write no line.
void WriteSecurityTrdAccs(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TSecurityTrdAcc>& list)
{
    ForEachKeyedLine(ini, section, "", list, TKeyedLines::Replacing,
                     [](const TSecurityTrdAcc& entry) -> std::optional<TKeyedLine>
                     {
                         if (entry.accounts.Count() == 0)
                         {
                             return std::nullopt;
                         }
                         return TKeyedLine{entry.code, Joined(entry.accounts, ", ")};
                     });
}

void WriteBoardsAndAccounts(TMemIniFile& ini, const TOptDealer& d)
{
    WriteCodeListSection(ini, "AddLimitBoards", d.AddLimitBoards);
    WriteCodeListSection(ini, "AddREPOBoards", d.AddREPOBoards);
    WriteCodeListSection(ini, "AddMultiCurrency", d.AddMultiCurrency);
    // These classes go into the same section as the AddLockedBoards codes written next, under a
    // key of their own. The check keeps an empty list from leaving a key without a value.
    if (d.AddLockedBoardsClasses.Count())
    {
        ini.WriteString("AddLockedBoards", "AddLockedBoardsClasses", Joined(d.AddLockedBoardsClasses, ", "));
    }
    WriteCodeListSection(ini, "AddLockedBoards", d.AddLockedBoards);
    WriteCodeListSection(ini, "AddZadolgBoards", d.AddZadolgBoards);
    // Always written: a file without it reads as the dealer library's own
    // default, which differs from the editor's.
    ini.WriteString("AddZadolgBoards", "UseTotalBalance", Flag(d.UseTotalBalance));
    WriteCodeListSection(ini, "AddMarketMarginalZadolg", d.AddMarketMarginalZadolg);
    WriteCodeListSection(ini, "AddLimitTrdacc", d.AddLimitTrdacc);
    WriteCodeListSection(ini, "AddREPOTrdacc", d.AddREPOTrdacc);
    WriteCodeListSection(ini, "AddCommonTrdacc", d.AddCommonTrdacc);
    WriteCommonSecTrdAccSection(ini, "AddCommonSecTrdacc", d.AddCommonSecTrdacc);
    WriteCodeListSection(ini, "AddNonMarginalBoard", d.AddNonMarginalBoard);
    WriteCodeListSection(ini, "REPOLimitBoards", d.REPOLimitBoards);
    WriteCodeListSection(ini, "REPOLimitTrdAcc", d.REPOLimitTrdAcc);
    WriteCodeListSection(ini, "SecToBoard", d.SecToBoard);
    WriteCodeListSection(ini, "IgnoreTrdAcc", d.IgnoreTrdAcc);
    WriteCodeListSection(ini, "AddLockedTrdAcc", d.AddLockedTrdAcc);
    WriteCodeLists(ini, "SpecialTradingAccounts", d.NonMarginTrdAcc, "NonMarginTrdAcc_");
    WritePrefixedCodeLists("CommissionTags", d.CommissionTags, "Broker_", ini);
}

void WriteProhibitions(TMemIniFile& ini, const TOptDealer& d)
{
    if (!d.ProhibitOrdersClients.empty())
    {
        ini.WriteString("ProhibitOrders", "Clients", d.ProhibitOrdersClients);
    }
    if (!d.IgnoreClasses.empty())
    {
        ini.WriteString("ProhibitOrders", "IgnoreClasses", d.IgnoreClasses);
    }
    if (d.ManagerCanClosePos)
    {
        ini.WriteString("ProhibitOrders", "ManagerCanClosePos", "1");
    }
    // The two kinds differ in names and fields only, so one loop writes both. The table holds
    // pointers into the model and copies of the flags. MakeClientsAllowed does not depend on the
    // client list: it is written even when no client is named.
    const struct
    {
        const char* section;
        const TStringList* clients;
        bool makeAllowed;
    } orderKinds[] = {{"ProhibitIcebergOrders", &d.ProhibitIcebergOrders, d.ProhibitIcebergOrdersMakeClientsAllowed},
                      {"ProhibitAuctionOrders", &d.ProhibitAuctionOrders, d.ProhibitAuctionOrdersMakeClientsAllowed}};
    for (const auto& kind : orderKinds)
    {
        if (kind.clients->Count())
        {
            ini.WriteString(kind.section, "Clients", Joined(*kind.clients, ", "));
        }
        if (kind.makeAllowed)
        {
            ini.WriteString(kind.section, "MakeClientsAllowed", "1");
        }
    }
    // Ref is called on a model without const, though the lists it gives are only passed on to
    // writers that take them as const. Its result is used at once without a test, so it has to
    // give a list for both 0 and 1.
    auto& m = const_cast<TOptDealer&>(d);
    // Throughout this function index 0 is the hard restriction and index 1 the soft one, whose
    // section has the same name with "Soft_" in front.
    for (const int index : {0, 1})
    {
        const AnsiString soft = index ? "Soft_" : "";
        WriteSecurityRestrictions(soft + "ProhibitREPOByFirstPartSideAndTerm", "",
                                  *m.ProhibitREPOByFirstPartSideAndTerm.Ref(index, nullptr), true, ini);
        WriteSecurityRestrictions(soft + "SecurityRestricted", "", *m.SecurityRestricted.Ref(index, nullptr), false,
                                  ini);
    }
    WriteLinesAsKeysNonEmpty(ini, "ClientsPifProhibited", d.ClientsPifProhibited);
    // The main section only while the feature is on; the firms' own sections
    // always, each keeping its lines in the order written.
    for (const auto& firm : d.ChangeFutClientCodesSection)
    {
        // The flag marks the entry that belongs to the main section. It is written only with the
        // feature on and a firm code present, and the continue stands outside that test so that a
        // flagged entry never falls through to a section of its own.
        if (firm->flag)
        {
            if (d.ChangeFutClientCodes && !Blank(firm->code))
            {
                ini.WriteString("ChangeFutClientCodes", "Firm", firm->code);
                WriteFutClientCodesIndex(ini, "ChangeFutClientCodes", firm->codes);
            }
            continue;
        }
        // The name is held to 33 characters. "ChangeFutClientCodes_" takes 21 of them, which
        // leaves the first 12 characters of the firm's code.
        WriteFutClientCodesIndex(ini, ("ChangeFutClientCodes_" + firm->code).substr(0, 33), firm->codes);
    }
    for (const int index : {0, 1})
    {
        const AnsiString section = AnsiString(index ? "Soft_" : "") + "RestOrdVolumeByAvgTurnover";
        // The period shares the section with the turnover entries, as a key beside theirs, and is
        // written ahead of them. Zero or less means none was set and writes nothing.
        if (d.BasePeriod.Get(index, 0) > 0)
        {
            ini.WriteString(section, "BasePeriod", Int(d.BasePeriod.Get(index, 0)));
        }
        WriteOrderVolumeByTurnover(section, "", *m.RestOrdVolumeByAvgTurnover.Ref(index, nullptr), ini);
    }
    for (const int index : {0, 1})
    {
        const AnsiString soft = index ? "Soft_" : "";
        WriteCPAndSettlementCurrency(soft + "ProhibitedCPAndSettlementCurrency", "",
                                     *m.ProhibitedCPAndSettlementCurrency.Ref(index, nullptr), ini);
        WriteREPOWithCPBasedOnTerm(soft + "RestrictREPOWithCPBasedOnTerm", "",
                                   *m.RestrictREPOWithCPBasedOnTerm.Ref(index, nullptr), ini);
        WriteMaxValueForSettlementCurrency(soft + "RestrictMaxValueForSettlementCurrency", "",
                                           *m.RestrictMaxValueForSettlementCurrency.Ref(index, nullptr), ini);
    }
    // The entries stay while their check is off: the page keeps them, and
    // the check switched on again finds them.
    ForEachKeyedLine(ini, "MinClientAssets", "", d.MinClientAssets, TKeyedLines::Replacing,
                     [](const TMinClientAssets& entry) {
                         return TKeyedLine{entry.code, Num(entry.value)};
                     });
    WriteNormalizedTags(ini, "DiscountsTypeByClasses", d.DiscountsTypeByClasses, true);
}

void WriteLimitsAndPortfolio(TMemIniFile& ini, const TOptDealer& d)
{
    WriteGeneralKeys(ini, d, TGeneralStep::ComplexInstruments);
    WritePairs(ini, "ComplexFIApprovedClients", d.ComplexFIApprovedClients);
    WriteGroupsOfInstruments("ComplexInstruments", d.ComplexInstruments, ini);
    WriteGroupsOfInstruments("GroupsOfInstrumentsAndClasses", d.GroupsOfInstrumentsAndClasses, ini);
    // Each main currency has a section of its own, "Currency_USD" for USD, with one line for every
    // rate, keyed by the other currency. A currency without rates writes nothing here.
    for (const auto& currency : d.Currencies)
    {
        for (const auto& rate : currency->rates)
        {
            ini.WriteString("Currency_" + currency->mainCurrency, rate->currency, Num(rate->rate));
        }
    }
    WriteLinesAsKeys(ini, "ClassesWithTradeCurrency", "", d.ClassesWithTradeCurrency);
    WriteLinesAsKeys(ini, "ClientsNoMultiCurrency", "", d.ClientsNoMultiCurrency);
    ForEachKeyedLine(ini, "SecLotBoard", "", d.SecLotBoard, TKeyedLines::Replacing,
                     [](const TSecLotBoardItem& lot)
                     { return TKeyedLine{lot.key, lot.value}; });
    WriteLimitKindClassMap("ClassToLimitKind", "", d.ClassToLimitKind, ini);
    WriteLimitKindClassMap("SecurityToLimitKind", "", d.SecurityToLimitKind, ini);
    WriteSettleCodeLimitKinds("SettleCodeToLimitKind", "", d.SettleCodeToLimitKind, ini);

    WriteOrderValueLimits("OrderMaxValue", "", d.OrderMaxValueSection, ini);
    WriteOrderValueLimits("OrderMinValue", "", d.OrderMinValue, ini);
    WriteOrderQuantityLimits("MaxOrderQuantity", "", d.MaxOrderQuantity, ini);
    WriteOrderQuantityLimits("MinOrderQuantity", "", d.MinOrderQuantity, ini);
    WriteOrderQuantityLimits("FloodControlByInstrument", "", d.FloodControlByInstrument, ini);
    // The reference prices go along with the limits, so both lists end up in this one section.
    WritePriceLimitByTime("PriceLimitByTime", "", d.PriceLimitByTime, &d.ReferencePrice, ini);
    WriteMaxPositionLimit("MaxPositionLimit", "", d.MaxPositionLimit, ini);
    WriteCounterpartyLimits("CounterpartyLimits", d.CounterpartyLimits, false, ini);
    WriteNonCompBidShares(d.NonCompBidShareRestriction, d.NonCompBidShareRestrictionText,
                          "NonCompBidShareRestriction", ini);
    WriteSettleCodesWithoutLimiting("SettleCodesWithoutLimiting", d.SettleCodesWithoutLimiting, ini);
    WriteMaxSettleDateByAssetType("MaxSettleDateByAssetType", "", d.MaxSettleDateByAssetType, ini);

    WriteClassTexts(ini, "CrossTradeRetry", d.CrossTradeRetrySection);
    WriteTags(ini, "InstrumentsWithoutCurrencyRisk", d.InstrumentsWithoutCurrencyRisk);
    WritePositionPriceCurrency("PositionPriceCurrency", d.FillPosPriceCurrForSecExclBonds, d.FillPosPriceCurrForBonds,
                               ini, d.PositionPriceCurrency);
    WriteClassTexts(ini, "GrossLimitNoRefundClasses", d.GrossLimitNoRefundClasses);
    WriteCorrelations("AddCorrelation", "", d.AddCorrelation, true, ini, nullptr);
    WriteLinesAsKeys(ini, "CurrBoards", "", d.CurrBoards);

    // The free name and value lines go in first, and the three settings that have fields of their
    // own follow into the same section. Those are written only when they differ from what their
    // absence means: off for the two flags, 3 for the mode.
    WriteNameValueLines(ini, "PortfolioRiskConfig", d.PortfolioRiskConfig, false);
    if (d.OptionLiquidationValueByTheoreticalPrice)
    {
        ini.WriteString("PortfolioRiskConfig", "OptionLiquidationValueByTheoreticalPrice", "1");
    }
    if (d.PortfolioValueMode != 3)
    {
        ini.WriteString("PortfolioRiskConfig", "PortfolioValueMode", Int(d.PortfolioValueMode));
    }
    if (d.UseFullPortfolioValue)
    {
        ini.WriteString("PortfolioRiskConfig", "UseFullPortfolioValue", "1");
    }
    WriteNameValueLines(ini, "PortfolioSpreadOrder", d.PortfolioSpreadOrder, false);
    WriteLinesAsKeys(ini, "IgnoreShortPriceCheckBoard", "", d.IgnoreShortPriceCheckBoard);
    WriteRestrictSecurity("RestrictSecurity", d.RestrictSecurity, ini);
    for (const auto& named : d.PortfolioRiskConfigTemplates)
    {
        // The template's key is the section name as it stands, with nothing put in front, so it
        // must already be the full name the section has in the file. The same holds for the base
        // asset templates below.
        WriteNameValueLines(ini, named->key, named->values, false);
    }
    WriteNameValueLines(ini, "BaseAssets", d.BaseAssets, false);
    for (const auto& named : d.BaseAssetsTemplates)
    {
        WriteNameValueLines(ini, named->key, named->values, false);
    }
}

void WriteSchedulesAndCommissionLists(TMemIniFile& ini, const TOptDealer& d)
{
    // A negative time means that none is set. Midnight is 0 and is written, so the test must not
    // become "greater than zero". The same goes for the second time below.
    if (d.ClearingTime >= 0)
    {
        ini.WriteString("ClearingSchedule", "ClearingTime", TimeText(d.ClearingTime));
    }
    if (d.PromClearingTime >= 0)
    {
        ini.WriteString("ClearingSchedule", "PromClearingTime", TimeText(d.PromClearingTime));
    }
    WriteRestrictOptionOrders("RestrictOptionOrders", "", d.RestrictOptionOrders, ini);
    auto& m = const_cast<TOptDealer&>(d);
    WritePartnersAndSettleCodes("AllowedPartnersAndSettleCodes", "", d.AllowedPartnersAndSettleCodes, ini);
    // Index 0 goes to the plain section and index 1 to the "Soft_" one. The allowed partners above
    // have a single list and no soft form.
    WritePartnersAndSettleCodes("ProhibitedPartnersAndSettleCodes", "",
                                *m.ProhibitedPartnersAndSettleCodes.Ref(0, nullptr), ini);
    WritePartnersAndSettleCodes("Soft_ProhibitedPartnersAndSettleCodes", "",
                                *m.ProhibitedPartnersAndSettleCodes.Ref(1, nullptr), ini);
    WriteMinOrderQuantityInSetTime("MinOrderQuantityInSetTime", "", d.MinOrderQuantityInSetTime, ini);
    WriteNormalizedTags(ini, "CommissionCurrency", d.CommissionCurrency, true);
    WriteNormalizedTags(ini, "CommissionSettingsCurrency", d.CommissionSettingsCurrency, true);
    // The dealer library reads these codes as written: "<all>" is one code
    // there, as the lists read it.
    WriteNormalizedTags(ini, "MOEXCommissionExportClasses", d.MOEXCommissionExportClasses, true,
                        TAllSpelling::AsWritten);
    WriteNormalizedTags(ini, "ReplaceableInstruments", d.ReplaceableInstruments, true, TAllSpelling::AsWritten);
    WriteNormalizedTags(ini, "SubstitutableCurrencies", d.SubstitutableCurrencies, false, TAllSpelling::AsWritten);
    WriteCommissionWriteOffCurrency(d.CommissionWriteOffCurrency, "CommissionWriteOffCurrency", "", ini);
    WriteLinesAsKeys(ini, "RestrictSecuritiesPropotionInCollateral", "", d.RestrictSecuritiesPropotionInCollateral);
    WriteLinesAsKeys(ini, "TransactionSideEffectMarkClasses", "", d.TransactionSideEffectMarkClasses);
    for (int i = 0; i < d.IgnoreShortPriceCheckPeriod.Count(); ++i)
    {
        // Lines that are not one of the five session names stay out of the file, though the model
        // may still hold them.
        if (IsSessionName(d.IgnoreShortPriceCheckPeriod.Strings(i)))
        {
            ini.WriteString("IgnoreShortPriceCheckPeriod", d.IgnoreShortPriceCheckPeriod.Strings(i), "");
        }
    }
    WriteTags(ini, "ClientBuyMarketOrderInstruments", d.ClientBuyMarketOrderInstruments);
    WriteClassValueLines(d.ClientMarketOrderPercentByClasses, "ClientMarketOrderPercentByClasses", "", false, false,
                         ini, "");
    WriteMarketToLimitOrderPricePercent("MarketToLimitOrderPricePercent", d.MarketToLimitOrderPricePercent, ini);
    WriteTranoutTag("TranoutTag", d.TranoutTag, ini);
}

} // namespace

// Runs the step from one model into one file. The helpers only read the model and add to ini, and
// leave out most of what is empty or unset, so a model with few settings gives few sections.
void WriteListSections(TMemIniFile& ini, const TOptDealer& d)
{
    // A list of nothing but blanks counts as empty and writes no section. Otherwise the clients go
    // through JoinListItems, so the file gets the list as that function puts it together and not
    // the raw text of the field.
    if (!Blank(d.IgnoreChecksClients))
    {
        ini.WriteString("IgnoreChecks", "Clients", JoinListItems(d.IgnoreChecksClients, true));
    }
    WriteSubBrokers(ini, d);
    WritePairs(ini, "InfoGlobals", d.InfoGlobals);
    WritePairs(ini, "GlobalLimitTrdaccs", d.GlobalLimitTrdaccs);
    WriteSecurityTrdAccs(ini, "SecurityAllowedTrdAcc", d.SecurityAllowedTrdAcc);
    WriteSecurityTrdAccs(ini, "SecurityProhibitedTrdAcc", d.SecurityProhibitedTrdAcc);
    WriteBoardsAndAccounts(ini, d);
    WriteProhibitions(ini, d);
    WriteLimitsAndPortfolio(ini, d);
    WriteSchedulesAndCommissionLists(ini, d);
}

} // namespace writer
} // namespace scrivel
