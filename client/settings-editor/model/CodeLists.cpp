/*
 * Moves the editor's smaller sections between the ini file and lists of records, and answers a few
 * lookups by code or id. The readers split each line at its first "=", trim and cut the codes, and
 * then drop, report or keep a bad line as the section requires. Some of them empty their list
 * first and others add to it, so a caller that wants only the section's own lines must check which
 * kind it calls. The writers rebuild the keys from the records, often normalizing lists only at
 * that point.
 */
#include "model/CodeLists.h"

#include <algorithm>

#include "model/LimitKinds.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/SectionText.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// A line's key and value with "=" at the second character or later; the
// key is not trimmed away to nothing.
bool KeyAt2(const AnsiString& line, AnsiString& key, AnsiString& value)
{
    return LineKeyValue(line, key, value);
}

} // namespace

// ------------------------------------------------------------ code lists

void ReadCodeListSection(const AnsiString& section, TOwnedList<TCodeList>& list, TMemIniFile& ini,
                         const AnsiString& prefix, int codeLength)
{
    // Emptied before the walk, so a missing section gives an empty list and not the old one.
    list.clear();
    ForEachSectionLine(ini, section,
                       [&](const AnsiString& line)
                       {
                           const std::size_t equals = line.find('=');
                           // The prefix must not contain "=" itself: then a line that starts with
                           // it has its "=" at or after the prefix's end, and the subtraction
                           // below cannot wrap around. Lines of other prefixes are passed over
                           // without a report.
                           if (equals == AnsiString::npos || equals == 0 || !StartsNoCase(line, prefix))
                           {
                               return;
                           }
                           const AnsiString key = Trim(line.substr(0, equals));
                           // These two are settings of the section, not codes; with an empty
                           // prefix they would otherwise become records.
                           if (SameNoCase(key, "UseTotalBalance") || SameNoCase(key, "AddLockedBoardsClasses"))
                           {
                               return;
                           }
                           auto record = std::make_unique<TCodeList>();
                           // For the prefix "P_" and the line "P_ABC =x,y" the "=" is at 6, so 6 -
                           // 2 = 4 characters, "ABC ", are taken and trimmed to "ABC". Trimming
                           // comes before the cut, so blanks do not use up codeLength.
                           record->code =
                               Trim(line.substr(prefix.size(), equals - prefix.size())).substr(0, codeLength);
                           CommaItems(line.substr(equals + 1), record->list);
                           list.push_back(std::move(record));
                       });
}

void WriteCodeListSection(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TCodeList>& list)
{
    for (const auto& record : list)
    {
        // A code with an empty list is not written and so is gone after the next read;
        // WritePrefixedCodeLists writes such a code.
        if (record->list.Count())
        {
            ini.AddValue(section, record->code, JoinedList(record->list, ", "));
        }
    }
}

void WritePrefixedCodeLists(const AnsiString& section, const TOwnedList<TCodeList>& list, const AnsiString& prefix,
                            TMemIniFile& ini)
{
    for (const auto& record : list)
    {
        // Written even when the list is empty, so the code itself survives a save.
        ini.AddValue(section, prefix + record->code, JoinedList(record->list, ", "));
    }
}

// Takes the lines ReadClientGeneralSection has gathered, where "ADDMULTICURRENCY_" is already off
// the key. A line that does not split is skipped silently.
void ParseAddMultiCurrency(TOwnedList<TCodeList>& list, const TStrings& lines)
{
    list.clear();
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString key;
        AnsiString value;
        if (!KeyAt2(lines.Strings(i), key, value))
        {
            continue;
        }
        auto record = std::make_unique<TCodeList>();
        record->code = key.substr(0, 12);
        CommaItems(value, record->list);
        list.push_back(std::move(record));
    }
}

void ReadCommonSecTrdAccSection(const AnsiString& section, TOwnedList<TThreeCodes>& list, TMemIniFile& ini)
{
    TStringList lines;
    SectionLines(ini, section, lines);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString line = lines.Strings(i);
        const std::size_t equals = line.find('=');
        // The comma is looked for in the key alone, so one in the value does not count: "A,B=C"
        // gives A, B and C, while "A=B,C" fills nothing and is reported.
        const AnsiString key = equals == AnsiString::npos ? line : line.substr(0, equals);
        const std::size_t comma = key.find(',');
        auto record = std::make_unique<TThreeCodes>();
        if (equals != AnsiString::npos && comma != AnsiString::npos)
        {
            record->first = Trim(key.substr(0, comma)).substr(0, 12);
            record->second = Trim(key.substr(comma + 1)).substr(0, 12);
            record->third = Trim(line.substr(equals + 1)).substr(0, 12);
        }
        // One test covers both a line of the wrong form, whose record is still empty, and a line
        // with a blank part. Each such line is reported, not just the first.
        if (record->first.empty() || record->second.empty() || record->third.empty())
        {
            ReportSectionError(section, line);
            continue;
        }
        list.push_back(std::move(record));
    }
    SortCommonSecTrdAcc(list);
}

void WriteCommonSecTrdAccSection(TMemIniFile& ini, const AnsiString& section, const TOwnedList<TThreeCodes>& list)
{
    for (const auto& record : list)
    {
        // Written without blanks as "first,second=third", the form the reader above splits.
        ini.AddValue(section, record->first + "," + record->second, record->third);
    }
}

// The item is carried in the key and the value stays empty, the form ReadClientGeneralSection
// reads for "PROHIBITSTOPORDERS_".
void WriteKeysWithoutValues(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                            const TStrings& items)
{
    for (int i = 0; i < items.Count(); ++i)
    {
        ini.AddValue(section, prefix + items.Strings(i), "");
    }
}

void CleanCodeListLines(TStrings& strings)
{
    // Runs backwards so that deleting a line shifts only lines already looked at.
    for (int i = strings.Count() - 1; i >= 0; --i)
    {
        const AnsiString line = Trim(strings.Strings(i));
        // A line with "=" cannot serve as a code: written as a key, it would be read back as a key
        // and a value.
        if (line.empty() || line.find('=') != AnsiString::npos)
        {
            strings.Delete(i);
        }
        else if (line != strings.Strings(i))
        {
            // A sorted list keeps its order: the trimmed line goes back in
            // its own place; another list keeps it where it was.
            const auto* list = dynamic_cast<const TStringList*>(&strings);
            if (list && list->Sorted())
            {
                // A sorted VCL string list refuses assignment by index, hence the delete and add.
                // Its duplicates setting then decides what happens when the trimmed line equals
                // one already there.
                strings.Delete(i);
                strings.Add(line);
            }
            else
            {
                strings.SetStrings(i, line);
            }
        }
    }
}

// ------------------------------------------------------------- tag lists

AnsiString TagListText(const AnsiString& text, bool spaced, TAllSpelling all)
{
    // Only AsWritten bypasses NormalizeList; with Told the text is normalized as well, and
    // ReadBoardTagSection adds the message.
    return all == TAllSpelling::AsWritten ? JoinListItems(text, spaced) : NormalizeList(text, spaced);
}

// A key passes the blank test, the three reserved names and the affix before its value is looked
// at. The records are added to whatever the list holds, and the whole list is sorted at the end.
void ReadBoardTagSection(TOwnedList<TBoardTag>& list, const AnsiString& section, const AnsiString& affix,
                         bool normalize, bool affixIsPrefix, TMemIniFile& ini, const TClassCheck* check,
                         TAllSpelling all)
{
    TFirstErrorReport report(section);
    ForEachRawKeyValue(
        ini, section,
        [&](const AnsiString& rawKey, const AnsiString& rest, const AnsiString& line)
        {
            if (Trim(rawKey).empty())
            {
                report.Report(line);
                return;
            }
            AnsiString key = Trim(rawKey).substr(0, 200);
            // These switches stand among the tags of a section, and with an empty affix they would
            // be taken for tags.
            if (SameNoCase(key, "WithinAvailableCurrencyBalance") || SameNoCase(key, "DoNotCheckForDiffSettlCurr") ||
                SameNoCase(key, "AllowPositionClosing"))
            {
                return;
            }
            if (!affix.empty())
            {
                // A key without the affix belongs to another family of the same section, so it is
                // passed over and not reported.
                if (affixIsPrefix ? !StartsNoCase(key, affix) : !EndsNoCase(key, affix))
                {
                    return;
                }
                // With the ending "_X" the key "ABC_X" keeps 5 - 2 = 3 characters, "ABC".
                key = affixIsPrefix ? key.substr(affix.size()) : key.substr(0, key.size() - affix.size());
            }
            auto tag = std::make_unique<TBoardTag>();
            tag->key = key;
            AnsiString value = TagListText(rest, normalize, all);
            // Both the pointer and the function it points to may be empty; in either case the
            // classes are taken as they are.
            if (check && *check)
            {
                TStringList classes;
                CommaItems(value, classes);
                const AnsiString removed = RemoveUnknownClasses(classes, check);
                // The value is rebuilt only when a class was removed, so an untouched line keeps
                // the text TagListText made. The report goes out for each such line, while
                // malformed lines go through the first-error report.
                if (!removed.empty())
                {
                    ReportSectionError(section, line, Text(TextId::RemovedClasses) + removed);
                    value = JoinedList(classes, normalize ? ", " : ",");
                }
            }
            // Compared after normalizing, so any spelling that NormalizeList turns into "<ALL>" is
            // told too; rest still holds what the line itself says.
            if (all == TAllSpelling::Told && value == "<ALL>")
            {
                TellAllReadAsCode(section, line, rest);
            }
            tag->value = value;
            list.push_back(std::move(tag));
        },
        [&](const AnsiString& line) { report.Report(line); });
    SortByFirstString(list);
}

// ------------------------------------------------------ key-value sections

void ReadClientToStringSection(std::vector<TClientToString>& list, const AnsiString& section, TMemIniFile& ini)
{
    TStringList lines;
    SectionLines(ini, section, lines);
    for (int i = 0; i < lines.Count(); ++i)
    {
        TClientToString pair;
        if (!KeyAt2(lines.Strings(i), pair.code, pair.text))
        {
            ReportSectionError(section, lines.Strings(i));
            continue;
        }
        list.push_back(pair);
    }
    // The sort is stable, so lines whose codes compare equal keep the order they have in the file.
    std::stable_sort(list.begin(), list.end(),
                     [](const TClientToString& a, const TClientToString& b)
                     { return CompareLocale(a.code, b.code, true) < 0; });
}

void WriteClientToStringList(const std::vector<TClientToString>& list, const AnsiString& section, TMemIniFile& ini)
{
    AddKeyValueLines(ini, section, list);
}

void AddKeyValueLines(TMemIniFile& ini, const AnsiString& section, const std::vector<TClientToString>& list)
{
    for (const TClientToString& pair : list)
    {
        ini.AddValue(section, pair.code, pair.text);
    }
}

// ------------------------------------------------ derivatives client codes

namespace
{

// The firm indexes hold many codes each: 1000003 buckets, made on first use.
constexpr std::uint32_t kFirmCodeBuckets = 1000003;

// A "code=accounts" line of a futures client-code section: the code
// trimmed and cut to 12 characters, the rest as written; false for a line
// without a code before its '='.
bool SplitFutClientCodeLine(const AnsiString& line, AnsiString& code, AnsiString& rest)
{
    // Splits at the first "=", so later ones stay in the accounts text, which is not trimmed here.
    const std::size_t equals = line.find('=');
    if (equals == AnsiString::npos || equals == 0)
    {
        return false;
    }
    code = Trim(line.substr(0, equals)).substr(0, 12);
    rest = line.substr(equals + 1);
    return true;
}

} // namespace

TFutFirmEntry::TFutFirmEntry(const AnsiString& firm) : code(firm.substr(0, 12)), codes(kFirmCodeBuckets)
{
}

std::unique_ptr<TFutFirmEntry> NewFutFirmEntry(const AnsiString& firm)
{
    return std::make_unique<TFutFirmEntry>(firm);
}

void SortRTSFirmCodes(TOwnedList<TFutFirmEntry>& list)
{
    SortList(list,
             [](const TFutFirmEntry* a, const TFutFirmEntry* b) { return CompareShortCodes(a, b, a->code, b->code); });
}

void ReadFutClientCodes(const AnsiString& section, TFastDEClientFutTrdAcc& index, TMemIniFile& ini)
{
    // The index owns its records: emptying it frees them.
    index.Clear();
    TStringList lines;
    SectionLines(ini, section, lines);
    // Set before Sort, which compares by it. The lines have to be in order before the loop,
    // because the records go in through AddSorted one after another.
    lines.SetCaseSensitive(true);
    lines.SetDuplicates(dupAccept);
    lines.Sort();
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString code;
        AnsiString rest;
        // Lines without a code and the key "firm", in any case, are passed over without a report.
        if (!SplitFutClientCodeLine(lines.Strings(i), code, rest) || SameNoCase(code, "firm"))
        {
            continue;
        }
        index.AddSorted(new TRTSClientCode(code, rest));
    }
}

// Keeps the file's order and one record per code: the first line wins and later ones are ignored.
void ReadFutClientCodeList(const AnsiString& section, TOwnedList<TRTSClientCode>& list, TMemIniFile& ini)
{
    list.clear();
    TStringList lines;
    SectionLines(ini, section, lines);
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString code;
        AnsiString rest;
        if (!SplitFutClientCodeLine(lines.Strings(i), code, rest))
        {
            continue;
        }
        // Compared after the cut to 12 characters and without regard to case, so "ABCDEFGHIJKLM"
        // and "ABCDEFGHIJKLN" count as the same code. The search goes through the whole list for
        // each line, which suits short sections only.
        const bool known = std::any_of(list.begin(), list.end(),
                                       [&code](const auto& record) { return SameNoCase(record->code, code); });
        if (!known)
        {
            list.push_back(std::make_unique<TRTSClientCode>(code, rest));
        }
    }
}

void WriteFutClientCodesIndex(TMemIniFile& ini, const AnsiString& section, const TFastDEClientFutTrdAcc& index)
{
    for (int i = 0; i < index.GetCount(); ++i)
    {
        const auto* record = static_cast<const TRTSClientCode*>(index.GetItem(i));
        if (record)
        {
            // The accounts are kept as read and normalized only here, so a saved line may differ
            // from the one loaded even if nobody edited it.
            ini.AddValue(section, record->code, NormalizeSortedListCase(record->value, false, true));
        }
    }
}

// ----------------------------------------------------- small sections

void ReadMinClientAssets(const AnsiString& section, TOwnedList<TMinClientAssets>& list, TMemIniFile& ini)
{
    TFirstErrorReport report(section);
    // A line that does not read still keeps its place, as an empty record.
    ForEachRawKeyValue(
        ini, section,
        [&](const AnsiString& key, const AnsiString& rest, const AnsiString& line)
        {
            auto record = std::make_unique<TMinClientAssets>();
            record->code = Trim(key).substr(0, 12);
            // Read into a local first, so a failed read leaves the record with the value it was
            // made with.
            double value = 0;
            if (ReadNumber(Trim(rest).substr(0, 200), value))
                record->value = value;
            else
                report.Report(line);
            list.push_back(std::move(record));
        },
        [&](const AnsiString& line)
        {
            report.Report(line);
            list.push_back(std::make_unique<TMinClientAssets>());
        });
    SortMinClientAssets(list);
}

void ReadFloodControl(const AnsiString& section, TFloodControl& record, TMemIniFile& ini)
{
    // Reset first, so a section without a usable line gives the default record and not the
    // previous settings.
    record = TFloodControl();
    const AnsiString prefix = "FloodControl,";
    TStringList lines;
    SectionLines(ini, section, lines);
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString key;
        AnsiString value;
        int count = 0;
        // The count is part of the key: "FloodControl,5=1" gives a count of 5, switched on. A line
        // whose count does not read, such as "FloodControl,x=1", is passed over and the next one
        // tried; the first that reads ends the search.
        if (LineKeyValue(lines.Strings(i), key, value) && StartsNoCase(key, prefix) &&
            ReadInt(key.substr(prefix.size(), 10), count))
        {
            int flag = 0;
            record.count = count;
            // A value that is not a number counts as off, and the count is kept all the same.
            record.on = ReadInt(value, flag) && flag != 0;
            return;
        }
    }
}

void WriteFloodControl(const AnsiString& section, const TFloodControl& record, TMemIniFile& ini)
{
    // Nothing is written when the control is off, so its count is not kept across a save.
    if (record.on)
    {
        // With the count in the key, changing it from 5 to 7 writes a new key and does not replace
        // a "FloodControl,5" line. The section should hold no such line beforehand, since the
        // reader stops at the first.
        ini.WriteString(section, "FloodControl," + IntToStr(record.count), "1");
    }
}

void ReadSectionLines(const AnsiString& section, TStrings& lines, TMemIniFile& ini)
{
    ini.ReadSectionValues(section, lines);
}

void ReadPrefixedSections(const AnsiString& prefix, TOwnedList<TCopiedSection>& list, TMemIniFile& ini)
{
    TStringList names;
    SectionsWithPrefix(ini, prefix, names);
    for (int i = 0; i < names.Count(); ++i)
    {
        auto copied = std::make_unique<TCopiedSection>();
        copied->name = names.Strings(i).substr(0, 200);
        // Read under the full name, as the name cut to 200 characters might not find the section.
        // The stored name keeps its prefix, so WritePrefixedSections needs none.
        ini.ReadSectionValues(names.Strings(i), copied->lines);
        list.push_back(std::move(copied));
    }
}

void WriteSectionLines(const AnsiString& section, const TStrings& lines, TMemIniFile& ini)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString line = lines.Strings(i);
        const std::size_t equals = line.find('=');
        // Only the first "=" divides the line: "A=B=C" becomes key "A" with value "B=C". A line
        // without one becomes a key with an empty value.
        ini.AddValue(section, equals == AnsiString::npos ? line : line.substr(0, equals),
                     equals == AnsiString::npos ? AnsiString() : line.substr(equals + 1));
    }
}

void WritePrefixedSections(const TOwnedList<TCopiedSection>& list, TMemIniFile& ini)
{
    for (const auto& copied : list)
    {
        WriteSectionLines(copied->name, copied->lines, ini);
    }
}

// ------------------------------------------------- allowed-security lines

void WriteAllowedSecurityLists(const TOwnedList<TAllowedSecurity>& byClass,
                               const TOwnedList<TAllowedSecurity>* bySecurity, const AnsiString& section, bool withSide,
                               TMemIniFile& ini, const AnsiString& suffix, const AnsiString& prefix)
{
    // The key is put together as prefix, class, side, suffix, account: class "ABC", side 1, suffix
    // "_SECURITY" and account "T1" give "ABC,B_SECURITY_T1" when the prefix is empty.
    const auto accountPart = [&suffix](const TAllowedSecurity& record)
    { return record.trdAcc.empty() ? suffix : suffix + "_" + record.trdAcc; };
    for (const auto& record : byClass)
    {
        if (Trim(record->list).empty())
        {
            continue;
        }
        AnsiString key = prefix + record->classCode;
        // Any side other than 1 or 2 gets no mark in the key.
        if (withSide && (record->side == 1 || record->side == 2))
        {
            key += record->side == 1 ? ",B" : ",S";
        }
        ini.AddValue(section, key + accountPart(*record), NormalizeSortedList(record->list, true));
    }
    // bySecurity may be null, which the loop condition tests before it asks for the size.
    for (std::size_t i = 0; bySecurity && i < bySecurity->size(); ++i)
    {
        const TAllowedSecurity& record = *(*bySecurity)[i];
        if (!Trim(record.list).empty())
        {
            // Here the fixed "SECURITY_" takes the place of the caller's prefix, and the side is
            // not written.
            ini.AddValue(section, "SECURITY_" + record.classCode + accountPart(record),
                         NormalizeSortedList(record.list, true));
        }
    }
}

void CopyAllowedSecurities(TOwnedList<TAllowedSecurity>& target, const TOwnedList<TAllowedSecurity>& source)
{
    // The two arguments must be different lists: passing the same one twice would empty it before
    // anything is copied.
    target.clear();
    for (const auto& record : source)
    {
        // Each record is copied whole, so later edits of one list do not reach the other; the cuts
        // below touch only the copy.
        auto copy = std::make_unique<TAllowedSecurity>(*record);
        copy->classCode = copy->classCode.substr(0, 20);
        copy->trdAcc = copy->trdAcc.substr(0, 20);
        target.push_back(std::move(copy));
    }
}

// ------------------------------------------------------ per-code lookups

int CommissionTypeOfCode(const AnsiString& code, bool scaleFlag, const TFastDEClientGeneral& index)
{
    const TDEClient* client = index.FindByCode(code);
    // The fallback has to match the type NewGeneralClient gives and WriteClientCommission leaves
    // out, or a code without an entry would show another type than it gets once it has one.
    return client ? client->CommissionType : (scaleFlag ? 2 : 1);
}

void TariffPlanOfCode(const AnsiString& code, const TFastDEClientGeneral& index, AnsiString& name)
{
    const TDEClient* client = index.FindByCode(code);
    // Assigned in either case, so a missing code clears a name left over from an earlier call.
    name = client ? client->TPName : AnsiString();
}

// Leaves the commission type as it is: a client on the scale simply has no plan afterwards, and
// WriteClientCommission omits the key. The name must match exactly, including case.
void ClearTariffPlanEverywhere(TFastDEClientGeneral& index, const AnsiString& planName)
{
    for (int i = 0; i < index.GetCount(); ++i)
    {
        auto* client = static_cast<TDEClient*>(index.GetItem(i));
        if (client && client->TPName == planName)
        {
            client->TPName.clear();
        }
    }
}

TUserDE NewUserDE(int id, const AnsiString& name)
{
    TUserDE user;
    user.UserId = id;
    user.UserName = name;
    user.Commission = -1;
    user.OblCommission = -1;
    user.OrderMaxValue = -1;
    user.FloodControl = -1;
    user.FloodControlEnabled = false;
    return user;
}

// The pointer leads into the vector itself, so it is valid only until users are added or removed;
// AddMissingUsers can invalidate it.
TUserDE* FindUserById(std::vector<TUserDE>& users, int id)
{
    for (TUserDE& user : users)
    {
        if (user.UserId == id)
        {
            return &user;
        }
    }
    return nullptr;
}

// Looks at the broker's code, and the match is exact, including case. The list keeps ownership of
// the result, which is null when no broker matches.
TSubBrokerData* FindSubBrokerByName(const TOwnedList<TSubBrokerData>& list, const AnsiString& code)
{
    for (const auto& broker : list)
    {
        if (broker->code == code)
        {
            return broker.get();
        }
    }
    return nullptr;
}

void AddMissingUsers(std::vector<TUserDE>& users, const std::vector<int>& ids)
{
    for (const int id : ids)
    {
        // Searches the list as it grows, so an id given twice is added once: for 3, 3 the second
        // pass finds the user the first one made. Users already there keep their place and
        // settings.
        if (!FindUserById(users, id))
        {
            users.push_back(NewUserDE(id, {}));
        }
    }
}

} // namespace scrivel
