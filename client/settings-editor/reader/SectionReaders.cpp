/*
 * Turns sections of the settings file into typed rows and string lists of the settings model, and
 * takes repeated client codes out of the templates once these are filled. Most list readers share
 * one path: a line is split into key and value, a callback fills a fresh record, and AddRecord
 * moves the record into the caller's list, which several readers then sort. A bad line does not
 * end the reading of its section: it is dropped or its item becomes -1, and depending on the
 * section it is told to the message sink. DeduplicateTemplateClients works on the model alone, so
 * the templates must be read before it is called.
 */
#include "reader/SectionReaders.h"

#include <algorithm>

#include "model/Indexes.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/LineRules.h"
#include "text/MessageSink.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// A number, -1 when the item is empty; false when it does not read.
bool OptionalNumber(const AnsiString& item, double& value)
{
    // The -1 stands for an empty item only. After a false the value is not to be relied on, so a
    // caller that keeps the row sets -1 itself.
    value = -1;
    return item.empty() || TryReadNumber(item, value);
}

bool OptionalInteger(const AnsiString& item, int& value)
{
    // The same contract as OptionalNumber: true with -1 for an empty item, false for a text that
    // is no whole number.
    value = -1;
    return item.empty() || TryStrToInt(item, value);
}

// The comma items of a value, each trimmed; an empty text is one empty item.
void ValueItems(const AnsiString& value, TStringList& items)
{
    SplitToStringList(items, value, ",", false);
}

AnsiString ItemAt(const TStringList& items, int index)
{
    // An index past the end reads as an empty item, so a value with fewer items than expected
    // needs no check by the caller: for "5", item 1 is empty.
    return index < items.Count() ? Trim(items.Strings(index)) : AnsiString();
}

bool HasKey(const AnsiString& line, AnsiString& key, AnsiString& value)
{
    // A line with nothing before its "=" counts as one without a key, the same as a line that does
    // not split.
    return SplitKeyValue(line, key, value) && !key.empty();
}

// The key's whole-number value, or false.
bool IntegerKey(const AnsiString& key, int& value)
{
    return TryStrToInt(Trim(key), value);
}

void RemoveCodes(TStringList& list, const TStringList& codes)
{
    // One occurrence leaves the list for each entry of codes, and a code the list does not hold is
    // passed over. RemoveRepeats names a code as often as the list holds it, so all its
    // occurrences go.
    for (int i = 0; i < codes.Count(); ++i)
    {
        const int at = list.IndexOf(codes.Strings(i));
        if (at >= 0)
        {
            list.Delete(at);
        }
    }
}

// One pass of the repeats: the codes of each list already seen in an
// earlier list of the pass leave the later list (through remove).
template <typename Lists, typename Remove>
void RemoveRepeats(const Lists& lists, TStringList& removed, Remove remove)
{
    // The set starts empty with each call, so codes are compared only among the lists of that
    // call, not between kinds of template.
    TClientCodeList seen(100000);
    for (TStringList* clients : lists)
    {
        TStringList repeated;
        for (int i = 0; i < clients->Count(); ++i)
        {
            const AnsiString code = clients->Strings(i);
            // This loop only compares with the earlier lists; the list's own codes join the set in
            // the next loop. A code written twice in one list is therefore no repeat: of "A,B,B"
            // and then "B,C", the first list stays whole and the second keeps "C".
            if (seen.Contains(code))
            {
                repeated.Add(code);
                removed.Add(code);
            }
        }
        for (int i = 0; i < clients->Count(); ++i)
        {
            if (!seen.Contains(clients->Strings(i)))
            {
                seen.AddCode(clients->Strings(i));
            }
        }
        if (repeated.Count() > 0)
        {
            // The list is changed only after both loops over its indexes are done. It is passed
            // itself, not as a copy, so that remove can tell by its address which template it
            // belongs to.
            remove(*clients, repeated);
        }
    }
}

// Each line of the section with a key, handed to read with its key and
// value; a line without a key, or one read refuses (false), is told as the
// section's error, the first one only.
template <class Read>
void ReadKeyedLinesFirstError(TMemIniFile& ini, const AnsiString& section, Read read)
{
    TStringList lines;
    SectionLines(ini, section, lines);
    // The report lives as long as the loop, which is what limits the section to one message; the
    // loop itself goes on, so good lines after a bad one are still read.
    TFirstErrorReport report(section);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        AnsiString key;
        AnsiString value;
        // The order of the tests matters: read is called only with a key that is not empty, so the
        // callbacks do not check for that.
        if (!HasKey(line, key, value) || !read(key, value))
        {
            report.Report(line);
        }
    }
}

// Each line of the section with a key makes a record of the list, filled
// from the key and value by fill (false: the line is dropped); a line
// without a key is told as the section's error.
template <class T, class Fill>
void ReadKeyedRecords(TMemIniFile& ini, const AnsiString& section, TOwnedList<T>& list, Fill fill)
{
    ForEachKeyValue(ini, section, TKeylessLine::Reported, [&](const AnsiString& key, const AnsiString& value)
    {
        // The list is not emptied here, so rows are added behind those it already holds; a reader
        // that has to start afresh clears it first. A row that fill refuses is freed at the end of
        // the call, without a message.
        auto row = std::make_unique<T>();
        if (fill(*row, key, value))
            AddRecord(list, std::move(row));
    });
}

} // namespace

void ReadClientsAllowedSection(TMemIniFile& ini, const AnsiString& section, TStrings& clients, bool& flag)
{
    // Any number but 0 sets the flag; without the key it is false.
    flag = ini.ReadInteger(section, "MakeClientsAllowed", 0) != 0;
    SplitTextToStrings(ini.ReadString(section, "Clients", ""), clients, true, ',');
}

void ReadRestrictOptionOrders(TMemIniFile& ini, const AnsiString& section, TOwnedList<TRestrictOptionOrders>& list)
{
    list.clear();
    ReadKeyedLinesFirstError(ini, section,
                             [&](const AnsiString& key, const AnsiString& value)
                             {
                                 // At least one comma is required, even if all items are empty:
                                 // "X=" is refused, while "X=," makes a row.
                                 if (value.find(',') == AnsiString::npos)
                                 {
                                     return false;
                                 }
                                 auto row = std::make_unique<TRestrictOptionOrders>();
                                 row->code = key;
                                 AnsiString rest = value;
                                 AnsiString date;
                                 AnsiString deviation;
                                 AnsiString first;
                                 AnsiString second;
                                 // Each cut takes the leading item off rest, so the order of these
                                 // calls is the order of the fields. For ",2.5,1,3" the date is
                                 // empty, the deviation 2.5 and the terms are 1 and 3. Whatever
                                 // follows a fourth comma stays in rest and is ignored.
                                 CutFirstCommaItem(rest, date);
                                 CutFirstCommaItem(rest, deviation);
                                 CutFirstCommaItem(rest, first);
                                 CutFirstCommaItem(rest, second);
                                 bool good = true;
                                 // An empty date leaves limitDate as the new record has it; a
                                 // negative result of the conversion marks a text that is no date.
                                 if (!date.empty())
                                 {
                                     row->limitDate = DDMMYYYYToDate(date);
                                     good = row->limitDate >= 0;
                                 }
                                 good = good && OptionalNumber(deviation, row->strikeDeviation) &&
                                        OptionalInteger(first, row->firstTerm) &&
                                        OptionalInteger(second, row->secondTerm);
                                 // One unreadable item refuses the whole line, so no half-filled
                                 // row gets into the list.
                                 if (!good)
                                 {
                                     return false;
                                 }
                                 AddRecord(list, std::move(row));
                                 return true;
                             });
}

void ReadMinOrderQuantityInSetTime(TMemIniFile& ini, const AnsiString& section,
                                   TOwnedList<TMinOrderQuantityInSetTime>& list)
{
    list.clear();
    ReadKeyedLinesFirstError(ini, section,
                             [&](const AnsiString& key, const AnsiString& value)
                             {
                                 // The comma looked for is in the key, before the "=":
                                 // "AB,CD=10,5" gives class "AB", security "CD", quantity 10,
                                 // interval 5 and count -1. Only the first comma divides, a later
                                 // one stays in the security.
                                 const std::size_t comma = key.find(',');
                                 if (comma == AnsiString::npos)
                                 {
                                     return false;
                                 }
                                 auto row = std::make_unique<TMinOrderQuantityInSetTime>();
                                 row->classCode = Trim(key.substr(0, comma)).substr(0, 20);
                                 row->security = Trim(key.substr(comma + 1));
                                 TStringList items;
                                 ValueItems(Trim(value), items);
                                 const auto integerAt = [&items](int index)
                                 {
                                     int number = -1;
                                     // A missing, empty or unreadable item gives -1, whatever the
                                     // failed conversion left in number.
                                     return TryStrToInt(ItemAt(items, index), number) ? number : -1;
                                 };
                                 row->quantity = integerAt(0);
                                 // Any negative interval or count becomes -1, so the model holds a
                                 // single value for "not set": "10,-5" gives interval -1 and count
                                 // -1.
                                 row->interval = std::max(integerAt(1), -1);
                                 row->count = std::max(integerAt(2), -1);
                                 // This also catches a quantity that is missing or no number,
                                 // since both came out as -1. An unreadable interval or count does
                                 // not cost the row.
                                 if (row->quantity < 0)
                                 {
                                     return false;
                                 }
                                 AddRecord(list, std::move(row));
                                 return true;
                             });
}

void RemoveKeyLines(TStrings& lines, std::initializer_list<const char*> names)
{
    // Runs from the end because a deletion moves the later lines up; going forward would skip the
    // line after each deleted one.
    for (int i = lines.Count() - 1; i >= 0; --i)
    {
        const AnsiString line = lines.Strings(i);
        for (const char* name : names)
        {
            // The "=" belongs to the comparison, so the name "Firm" does not take "FirmName=1"
            // with it.
            if (StartsNoCase(line, AnsiString(name) + "="))
            {
                lines.Delete(i);
                // Needed after the deletion: index i now means another line or none, while line
                // still holds the old text, so a second matching name would delete the wrong one.
                break;
            }
        }
    }
}

void ReadMarketToLimitOrderPricePercent(TMemIniFile& ini, const AnsiString& section,
                                        TOwnedList<TMarketToLimitOrderPricePercent>& list)
{
    ReadKeyedRecords(ini, section, list, [](TMarketToLimitOrderPricePercent& row, const AnsiString& key, const AnsiString& value)
    {
        row.instrument = key;
        TStringList items;
        ValueItems(value, items);
        // An unreadable percent does not drop the row, unlike in ReadRestrictOptionOrders:
        // "X=abc,2" is kept with -1 and 2.
        if (!OptionalNumber(ItemAt(items, 0), row.percent1))
        {
            row.percent1 = -1;
        }
        if (!OptionalNumber(ItemAt(items, 1), row.percent2))
        {
            row.percent2 = -1;
        }
        return true;
    });
    SortMarketToLimitPercents(list);
}

void ReadTranoutTag(TMemIniFile& ini, const AnsiString& section, TOwnedList<TTranoutTag>& list)
{
    ReadKeyedRecords(ini, section, list, [](TTranoutTag& row, const AnsiString& key, const AnsiString& value)
    {
        row.code = key;
        const std::size_t comma = value.find(',');
        // Without a comma the position is npos and substr takes the whole value as the tag.
        row.tag = Trim(value.substr(0, comma));
        // The default applies only when there is no comma: "T1" gives "SUR", but "T1," gives an
        // empty currency.
        row.currency = comma == AnsiString::npos ? AnsiString("SUR") : Trim(value.substr(comma + 1));
        return !AnsiString(row.tag).empty();
    });
    SortRecords(list, [](const TTranoutTag* a, const TTranoutTag* b)
                { return AnsiString(a->code).compare(AnsiString(b->code)); });
}

void ReadDiscountsTypeByClasses(TMemIniFile& ini, const AnsiString& section, TOwnedList<TBoardTag>& list)
{
    list.clear();
    ReadKeyedRecords(ini, section, list, [](TBoardTag& row, const AnsiString& key, const AnsiString& value)
    {
        row.key = key;
        row.value = value;
        return true;
    });
    // Whole-number keys ascending; a key that is none keeps its place
    // among the others after them.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::unique_ptr<TBoardTag>& a, const std::unique_ptr<TBoardTag>& b)
                     {
                         int x = 0;
                         int y = 0;
                         const bool ax = IntegerKey(a->key, x);
                         const bool by = IntegerKey(b->key, y);
                         // Numbers go before other keys; two keys that are no numbers compare as
                         // equal, and the stable sort then leaves them in their order. The keys
                         // "10", "abc", "2" come out as "2", "10", "abc".
                         if (ax != by)
                         {
                             return ax;
                         }
                         return ax && x < y;
                     });
}

void ReadGroupsOfInstruments(TMemIniFile& ini, const AnsiString& section,
                             TOwnedList<TDEGroupsOfInstrumentsItem>& list)
{
    list.clear();
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    const AnsiString marker = "_CLASSES_";
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        AnsiString key;
        AnsiString value;
        // The marker is in capitals because the key is compared in capitals, so "_Classes_" is
        // found in any case. The position is then used on the key as written.
        const std::size_t at = SplitKeyValue(line, key, value) ? UpperCase(key).find(marker) : AnsiString::npos;
        if (at == AnsiString::npos)
        {
            ReportSectionError(section, line);
            continue;
        }
        auto row = std::make_unique<TDEGroupsOfInstrumentsItem>();
        row->code = UpperCase(key.substr(0, at));
        // In "grp_Classes_AB,CD=EF" the marker is at 3 and has 9 characters, so the code is "GRP"
        // and the classes are read from position 12.
        CommaTextToStrings(key.substr(at + marker.size()), row->classes, true);
        // Only "<ALL>" as the sole item sets the flag and empties the list; beside other items it
        // stays an ordinary entry. The instruments below follow the same rule.
        if (row->classes.Count() == 1 && row->classes.Strings(0) == "<ALL>")
        {
            row->classes.Clear();
            row->allClasses = true;
        }
        CommaTextToStrings(value, row->instruments, false);
        if (row->instruments.Count() == 1 && UpperCase(row->instruments.Strings(0)) == "<ALL>")
        {
            row->instruments.Clear();
            row->allInstruments = true;
        }
        AddRecord(list, std::move(row));
    }
    SortRecords(list, [](const TDEGroupsOfInstrumentsItem* a, const TDEGroupsOfInstrumentsItem* b)
                { return CompareLocale(a->code, b->code, true); });
}

void ReadReferencePrices(TMemIniFile& ini, const AnsiString& section, TOwnedList<TReferencePrice>& list)
{
    const AnsiString prefix = "ReferencePrice_";
    ForEachKeyValue(ini, section, TKeylessLine::Skipped, [&](const AnsiString& key, const AnsiString& value)
    {
        // The section may hold other keys as well; they are passed over without a message.
        if (!StartsNoCase(key, prefix))
        {
            return;
        }
        const AnsiString instrument = key.substr(prefix.size());
        TStringList items;
        ValueItems(value, items);
        const AnsiString price = ItemAt(items, 0);
        // An empty price drops the line, but one that is no number keeps it:
        // "ReferencePrice_X=abc,K" gives price -1 and kind "K".
        if (instrument.empty() || price.empty())
        {
            return;
        }
        auto row = std::make_unique<TReferencePrice>();
        row->instrument = instrument;
        if (!TryReadNumber(price, row->price))
        {
            row->price = -1;
        }
        row->kind = ItemAt(items, 1);
        AddRecord(list, std::move(row));
    });
    SortReferencePrices(list);
}

void ReadNameValueSection(TMemIniFile& ini, const AnsiString& section, TOwnedList<TTwoStringsItem>& list)
{
    ReadKeyedRecords(ini, section, list, [](TTwoStringsItem& row, const AnsiString& key, const AnsiString& value)
    {
        row.key = key;
        row.value = value;
        return true;
    });
}

void ReadTemplateNamedSections(TMemIniFile& ini, const AnsiString& prefix, TOwnedList<TDEStringToStringList>& list)
{
    TStringList names;
    SectionsWithPrefix(ini, prefix, names);
    for (int i = 0; i < names.Count(); ++i)
    {
        auto row = std::make_unique<TDEStringToStringList>();
        // The key is the full section name with its prefix, not just the part after it.
        row->key = names.Strings(i);
        ini.ReadSectionValues(names.Strings(i), row->values);
        AddRecord(list, std::move(row));
    }
}

void ReadBoardListSection(TMemIniFile& ini, const AnsiString& section, bool allWhenEmpty, TOwnedList<TBoardTag>& list)
{
    ReadKeyedRecords(ini, section, list, [&](TBoardTag& row, const AnsiString& key, const AnsiString& value)
    {
        // Only the first 12 characters of the key are kept. Keys that differ later than that still
        // make a row each, as nothing here joins equal keys.
        row.key = key.substr(0, 12);
        row.value = value.empty() && allWhenEmpty ? AnsiString("<ALL>") : value;
        return true;
    });
}

void ReadFutFirmSections(TMemIniFile& ini, TOwnedList<TFutFirmEntry>& list)
{
    list.clear();
    const AnsiString main = "ChangeFutClientCodes";
    // The firm code is trimmed and cut to 12 characters before the test, so a "Firm" of blanks
    // counts as none.
    const AnsiString firm = Trim(ini.ReadString(main, "Firm", "")).substr(0, 12);
    if (!firm.empty())
    {
        auto entry = NewFutFirmEntry(firm);
        // The firm of the main section: the writer gives it that section back.
        entry->flag = true;
        ReadFutClientCodes(main, entry->codes, ini);
        list.push_back(std::move(entry));
    }
    else
    {
        TStringList lines;
        SectionLines(ini, main, lines);
        // One message stands for the whole section, with its first line as the sample; a missing
        // or empty section is no problem.
        if (lines.Count() > 0)
        {
            // The codes of a firm that is not named would be lost on save.
            ReportSectionError(main, lines.Strings(0));
        }
    }
    // The added "_" keeps the main section itself out of the names found, so it is not read a
    // second time.
    const AnsiString prefix = main + "_";
    TStringList names;
    SectionsWithPrefix(ini, prefix, names);
    for (int i = 0; i < names.Count(); ++i)
    {
        const AnsiString name = names.Strings(i);
        const AnsiString code = name.substr(prefix.size());
        if (code.size() > 12)
        {
            // Its lines would go to a section of the cut code.
            ReportSectionError(name, code);
        }
        auto entry = NewFutFirmEntry(code.substr(0, 12));
        ReadFutClientCodes(prefix + AnsiString(entry->code), entry->codes, ini);
        list.push_back(std::move(entry));
    }
    // The main section's entry is sorted in among the others, so its place in the list says
    // nothing; only its flag still tells it apart.
    SortRTSFirmCodes(list);
}

void DeduplicateTemplateClients(TOptDealer& dealer)
{
    // All three passes below add to this one list, so a single message covers the general
    // templates, the scales and the margins.
    TStringList removed;
    SetupStrings(removed, TStringsRule::SortedCase);

    // General templates, with the commission scale of the same code.
    std::vector<TStringList*> general;
    for (int i = 0; dealer.FastTemplateGeneral && i < dealer.FastTemplateGeneral->GetCount(); ++i)
    {
        auto* templ = static_cast<TDEClient*>(dealer.FastTemplateGeneral->GetItem(i));
        // A user template is left out of the pass altogether: it loses no codes, and its codes do
        // not count as seen for the others.
        if (templ && !templ->UserTemplate && templ->Clients)
        {
            general.push_back(templ->Clients.get());
        }
    }
    RemoveRepeats(general, removed,
                  [&dealer](TStringList& clients, const TStringList& repeated)
                  {
                      RemoveCodes(clients, repeated);
                      for (int i = 0; dealer.FastTemplateGeneral && i < dealer.FastTemplateGeneral->GetCount(); ++i)
                      {
                          auto* templ = static_cast<TDEClient*>(dealer.FastTemplateGeneral->GetItem(i));
                          // The list's address finds the template it belongs to, and the
                          // template's code finds its scale. The repeats must leave that scale
                          // before the pass over the scales: if T1 and T2 both list "A", the
                          // general pass keeps it in T1, but with the scales ordered T2, T1 their
                          // own pass would keep it in T2.
                          if (templ && templ->Clients.get() == &clients && dealer.FastTemplateComisScale)
                          {
                              if (TClientCommissionScale* scale =
                                      dealer.FastTemplateComisScale->FindByCode(AnsiString(templ->Code)))
                              {
                                  RemoveCodes(scale->clients, repeated);
                              }
                          }
                      }
                  });

    // Commission-scale templates whose general template is no user's.
    std::vector<TStringList*> scales;
    for (int i = 0; dealer.FastTemplateComisScale && i < dealer.FastTemplateComisScale->GetCount(); ++i)
    {
        auto* scale = static_cast<TClientCommissionScale*>(dealer.FastTemplateComisScale->GetItem(i));
        if (!scale)
        {
            continue;
        }
        const TDEClient* templ =
            dealer.FastTemplateGeneral ? dealer.FastTemplateGeneral->FindByCode(AnsiString(scale->code)) : nullptr;
        // A scale with no general template of its code takes part too; only one whose general
        // template is a user's is left out.
        if (!templ || !templ->UserTemplate)
        {
            scales.push_back(&scale->clients);
        }
    }
    // Starts with an empty set of seen codes, so a code may stay in one general template and in
    // one scale as well.
    RemoveRepeats(scales, removed, RemoveCodes);

    std::vector<TStringList*> margins;
    for (const auto& margin : dealer.TemplateMargins)
    {
        margins.push_back(&margin->MutableClients());
    }
    // As in the passes before, the first margin template in the list's order keeps a shared code.
    RemoveRepeats(margins, removed, RemoveCodes);

    if (removed.Count() > 0)
    {
        TellMessage(Text(TextId::ReaderRepeatedTemplateClients) + JoinedList(removed, ", "));
    }
}

} // namespace scrivel
