#include "writer/LinesAsRead.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/CommissionScales.h"
#include "model/InstrumentSets.h"
#include "reader/ReadOptDealer.h"
#include "writer/WriteOptDealer.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// A section's lines as "key=value" texts, in the file object's order.
std::vector<AnsiString> SectionValues(TMemIniFile& file, const AnsiString& section)
{
    TStringList lines;
    file.ReadSectionValues(section, lines);
    std::vector<AnsiString> values;
    values.reserve(static_cast<std::size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i)
    {
        values.push_back(lines.Strings(i));
    }
    return values;
}

// A section's keys, found as the section compares them, with their
// spelling and value.
using TKeyValues = std::map<AnsiString, std::pair<AnsiString, AnsiString>>;

TKeyValues KeyValues(const AnsiString& section, const std::vector<AnsiString>& lines)
{
    TKeyValues values;
    for (const AnsiString& line : lines)
    {
        const std::size_t equals = line.find('=');
        const AnsiString key = line.substr(0, equals);
        values.emplace(ComparedKey(section, key), std::make_pair(key, line.substr(equals + 1)));
    }
    return values;
}

std::vector<AnsiString> SectionNames(TMemIniFile& file)
{
    TStringList names;
    file.ReadSections(names);
    std::vector<AnsiString> sections;
    for (int i = 0; i < names.Count(); ++i)
    {
        sections.push_back(names.Strings(i));
    }
    return sections;
}

// The lines of one section of the file that the writer's section does not
// give back (written is null when the writer left the section out).
void KeepSection(const AnsiString& section, bool sectionInFile, const std::vector<AnsiString>& read,
                 const std::vector<AnsiString>* written, TLinesAsRead& kept)
{
    // A line holding a NUL byte was told on opening and read as far as its
    // text reads: the writer's form of its key stays, since the server
    // refuses a library with the byte in it.
    const auto holdsNul = [](const AnsiString& line) { return line.find('\0') != AnsiString::npos; };
    if (std::any_of(read.begin(), read.end(), holdsNul))
    {
        std::vector<AnsiString> keys;
        std::vector<AnsiString> clean;
        for (const AnsiString& line : read)
        {
            if (holdsNul(line))
                keys.push_back(ComparedKey(section, line.substr(0, line.find('='))));
            else
                clean.push_back(line);
        }
        std::vector<AnsiString> writtenClean;
        for (const AnsiString& line : written != nullptr ? *written : std::vector<AnsiString>{})
        {
            if (std::find(keys.begin(), keys.end(), ComparedKey(section, line.substr(0, line.find('=')))) == keys.end())
                writtenClean.push_back(line);
        }
        KeepSection(section, sectionInFile, clean, written != nullptr ? &writtenClean : nullptr, kept);
        return;
    }
    const std::vector<AnsiString> none;
    const std::vector<AnsiString>& writtenLines = written != nullptr ? *written : none;
    if (SectionKeepsFileOrder(section))
    {
        if (read != writtenLines || written == nullptr)
        {
            kept.sections.push_back({section, read, written != nullptr, writtenLines});
        }
        return;
    }
    // The lines of one entry key, in the file and as written, are kept
    // together; the others line by line.
    std::map<AnsiString, TEntryLinesAsRead> byEntry;
    const auto apart = [&](const std::vector<AnsiString>& lines, bool fromFile)
    {
        std::vector<AnsiString> rest;
        for (const AnsiString& line : lines)
        {
            const std::size_t equals = line.find('=');
            const AnsiString entryKey = RestrictionEntryKey(section, line.substr(0, equals), line.substr(equals + 1));
            if (entryKey.empty())
            {
                rest.push_back(line);
                continue;
            }
            TEntryLinesAsRead& entry = byEntry[entryKey];
            (fromFile ? entry.lines : entry.writtenLines).push_back(line);
        }
        return rest;
    };
    const TKeyValues inFile = KeyValues(section, apart(read, true));
    const TKeyValues inWritten = KeyValues(section, apart(writtenLines, false));
    for (auto& [entryKey, entry] : byEntry)
    {
        if (entry.lines != entry.writtenLines)
        {
            entry.section = section;
            entry.entryKey = entryKey;
            kept.entries.push_back(std::move(entry));
        }
    }
    for (const auto& [folded, keyValue] : inFile)
    {
        const auto found = inWritten.find(folded);
        if (found == inWritten.end())
        {
            kept.lines.push_back({section, keyValue.first, true, keyValue.second, false, {}, written != nullptr, true});
        }
        else if (found->second != keyValue)
        {
            kept.lines.push_back(
                {section, keyValue.first, true, keyValue.second, true, found->second.second, true, true});
        }
    }
    for (const auto& [folded, keyValue] : inWritten)
    {
        if (inFile.count(folded) == 0)
        {
            kept.lines.push_back({section, keyValue.first, false, {}, true, keyValue.second, true, sectionInFile});
        }
    }
}

// "key=value" lines into the section, each beside any of the same key.
void AddLines(TMemIniFileEx& file, const AnsiString& section, const std::vector<AnsiString>& lines)
{
    for (const AnsiString& line : lines)
    {
        const std::size_t equals = line.find('=');
        file.AddValue(section, line.substr(0, equals), line.substr(equals + 1));
    }
}

// The section of a record the person can remove (a client, a template,
// a margin section, a user), as against a firm-wide section, which the
// writer leaves out when it has nothing of its own to write there (those
// whose names begin with "cl" among them).
bool IsRecordSection(const AnsiString& section)
{
    if (IsClientSection(section))
    {
        return true;
    }
    const AnsiString name = UpperCase(section);
    const AnsiString number = name.rfind("U-", 0) == 0 ? name.substr(2) : name.substr(1);
    return name.size() > 1 && name[0] == 'U' && !number.empty() &&
           number.find_first_not_of("0123456789") == AnsiString::npos;
}

// The part of a record's section name after its code, as the writer
// spells it: a fixed text, for a limit kind above 0 its number, and what
// follows (a volume-based commission group's first class or a set's name,
// with the end of its name).
struct TRecordSuffix
{
    const char* text;
    int kind;
    AnsiString tail;

    AnsiString Section(const AnsiString& code) const
    {
        return "cl" + code + text + (kind > 0 ? IntToStr(kind) : AnsiString()) + tail;
    }
    // Whether a section's name after the code (its ASCII letters small) is
    // this one.
    bool Names(std::string_view lower) const
    {
        const std::string_view fixed(text);
        const auto same = [](char f, char l)
        { return (f >= 'A' && f <= 'Z' ? static_cast<char>(f - 'A' + 'a') : f) == l; };
        if (lower.size() < fixed.size() || !std::equal(fixed.begin(), fixed.end(), lower.begin(), same))
        {
            return false;
        }
        const std::string_view rest = lower.substr(fixed.size());
        return rest == std::string_view((kind > 0 ? IntToStr(kind) : AnsiString()) + LowerCase(tail));
    }
};

// A record of a client or template of the model that has a section of its
// own: the code the writer writes it under and the rest of the name. The
// record is what a rename notes its code as read by (ReadCodes); a record
// that knows the section it was read from (a volume-based commission group,
// a set of instruments) gives it, and is found by it rather than by its
// code as read.
struct TRecordAt
{
    const void* record;
    bool fromFile;
    AnsiString code;
    TRecordSuffix suffix;
    const AnsiString* readSection = nullptr;
};

// Each record of a client or template of the model that has a section of
// its own: visit(const TRecordAt&).
template <class Visit>
void ForEachRecord(const TOptDealer& d, Visit visit)
{
    const auto items = [&](const auto& index, const char* suffix, auto of)
    {
        if (index)
        {
            for (int i = 0; i < index->GetCount(); ++i)
            {
                if (const TObject* item = index->GetItem(i))
                {
                    of(item, suffix);
                }
            }
        }
    };
    const auto general = [&](const TObject* item, const char* suffix)
    {
        const auto& client = *static_cast<const TDEClient*>(item);
        visit(TRecordAt{item, client.FromFile, client.Code.str(), TRecordSuffix{suffix, 0, {}}});
    };
    const auto scale = [&](const TObject* item, const char* suffix)
    {
        const auto& entry = *static_cast<const TClientCommissionScale*>(item);
        visit(TRecordAt{item, entry.fromFile, entry.code.str(), TRecordSuffix{suffix, 0, {}}});
    };
    const auto kinds = [&](const TObject* item, const char* suffix)
    {
        const auto& entry = *static_cast<const TMarginLimitKindEntry*>(item);
        for (int r = 0; r < entry.rows.Count(); ++r)
        {
            if (const auto* margin = static_cast<const TDEClientMargin*>(entry.rows.Items(r)))
            {
                visit(TRecordAt{margin, margin->FromFile, entry.code, TRecordSuffix{suffix, margin->LimitKind, {}}});
            }
        }
    };
    // A group without classes and a set without a name or base indicator
    // have no section: the writer leaves them out.
    const auto groups = [&](const TObject* item, const char* end)
    {
        const auto& entry = *static_cast<const TCodeRowsEntry*>(item);
        for (int g = 0; g < entry.rows.Count(); ++g)
        {
            const TVolumeCommissionGroup& group = *VolumeGroupAt(entry, g);
            if (group.classes.Count() > 0)
            {
                visit(TRecordAt{&entry, !group.readSection.empty(), entry.code,
                                TRecordSuffix{"_VolumeBasedCommission_", 0, group.classes.Strings(0) + end},
                                &group.readSection});
            }
        }
    };
    const auto sets = [&](const TObject* item, const char* end)
    {
        const auto& entry = *static_cast<const TCodeRowsEntry*>(item);
        for (int s = 0; s < entry.rows.Count(); ++s)
        {
            const TSetsOfInstruments& set = *SetAt(entry, s);
            if (!Trim(set.name).empty() && !Trim(set.BaseIndicator).empty())
            {
                visit(TRecordAt{&entry, !set.readSection.empty(), entry.code,
                                TRecordSuffix{"_SetOfInstruments_", 0, set.name + end}, &set.readSection});
            }
        }
    };
    items(d.FastClientGeneral, "", general);
    items(d.FastTemplateGeneral, "_Client_Template", general);
    items(d.FastClientComisScale, "_CommissionScale", scale);
    items(d.FastTemplateComisScale, "_CommissionScale_Template", scale);
    items(d.FastClientMarginLimitKind, "_Margin_LimitKind_", kinds);
    items(d.FastTemplateMarginLimitKind, "_Margin_Template_LimitKind_", kinds);
    items(d.FastClientVolumeBasedComm, "", groups);
    items(d.FastTemplateVolumeBasedComm, "_Template", groups);
    items(d.FastTemplateSetsOfInstruments, "_Template", sets);
    for (const auto& margin : d.ClientMargins)
    {
        visit(TRecordAt{margin.get(), margin->FromFile, margin->Code.str(), TRecordSuffix{"_Margin", 0, {}}});
    }
    for (const auto& margin : d.TemplateMargins)
    {
        visit(TRecordAt{margin.get(), margin->FromFile, margin->Code.str(), TRecordSuffix{"_Margin_Template", 0, {}}});
    }
    for (const auto& restriction : d.RestrictionTemplates)
    {
        visit(TRecordAt{restriction.get(), restriction->FromFile, restriction->Code.str(),
                        TRecordSuffix{"_Restriction_Template", 0, {}}});
    }
}

// The section a kept line of the section goes to: its own, the one its
// record moved to, or none (null) for a record the person removed.
const AnsiString* SectionNow(const TLinesAsRead& kept, const AnsiString& section)
{
    if (kept.movedRecords.empty())
    {
        return &section;
    }
    const auto found = kept.movedRecords.find(UpperCase(section));
    if (found == kept.movedRecords.end())
    {
        return &section;
    }
    return found->second.empty() ? nullptr : &found->second;
}

// The firm's volume-based commission groups, each section named by its
// group's first class: a group whose first class the person changed is
// written under another name and its kept lines go there; the section of a
// group the person removed (or removed and made anew) takes its lines with
// it.
void FollowFirmVolumeGroups(TLinesAsRead& kept, const TOptDealer& asRead, const TOptDealer& edited)
{
    // By the section read, in capitals: where its group is written now
    // (empty: no group of the edited model was read from it).
    std::map<AnsiString, AnsiString> now;
    for (const auto& group : asRead.VolumeBasedCommission)
    {
        if (!group->readSection.empty())
        {
            now.emplace(UpperCase(group->readSection), AnsiString());
        }
    }
    for (const auto& group : edited.VolumeBasedCommission)
    {
        const auto found = group->readSection.empty() ? now.end() : now.find(UpperCase(group->readSection));
        if (found != now.end())
        {
            found->second = VolumeGroupSection(*group);
        }
    }
    for (const auto& [read, section] : now)
    {
        if (UpperCase(section) != read)
        {
            kept.movedRecords.emplace(read, section);
        }
    }
}

} // namespace

void FollowRecords(TLinesAsRead& kept, const TOptDealer& asRead, const TOptDealer& edited)
{
    FollowFirmVolumeGroups(kept, asRead, edited);
    // The kept lines' sections of records by their codes as the file spells
    // them: only those codes are looked at, and a record's section is told
    // by its name after the code, with no name made for it.
    struct TKeptSection
    {
        AnsiString section;
        AnsiString lowerSuffix;
        // A record of the file's, and where a record of the edited model
        // that the file gave stands now (empty: none claimed it).
        bool record = false;
        bool claimed = false;
        AnsiString now;
    };
    std::unordered_map<AnsiString, std::vector<TKeptSection>> byCode;
    const auto note = [&](const AnsiString& section)
    {
        const AnsiString code = RecordSectionCode(section);
        if (code.empty())
        {
            return;
        }
        std::vector<TKeptSection>& sections = byCode[code];
        const AnsiString lowerSuffix = LowerCase(section.substr(2 + code.size()));
        for (const TKeptSection& held : sections)
        {
            if (held.lowerSuffix == lowerSuffix)
            {
                return;
            }
        }
        sections.push_back({section, lowerSuffix, false, false, {}});
    };
    for (const TLineAsRead& line : kept.lines)
    {
        note(line.section);
    }
    for (const TEntryLinesAsRead& entry : kept.entries)
    {
        note(entry.section);
    }
    for (const TSectionSpelling& spelling : kept.spellings)
    {
        note(spelling.inFile);
    }
    if (byCode.empty())
    {
        return;
    }
    const auto sectionOf = [&](const AnsiString& code, const TRecordSuffix& suffix) -> TKeptSection*
    {
        const auto found = byCode.find(code);
        if (found != byCode.end())
        {
            for (TKeptSection& section : found->second)
            {
                if (suffix.Names(section.lowerSuffix))
                {
                    return &section;
                }
            }
        }
        return nullptr;
    };
    // The kept section a record was read from: the one it names, or the one
    // of its code as read and its name after the code.
    const auto sectionRead = [&](const TRecordAt& at, const AnsiString& readCode) -> TKeptSection*
    {
        if (at.readSection == nullptr)
        {
            return sectionOf(readCode, at.suffix);
        }
        const AnsiString code = RecordSectionCode(*at.readSection);
        const auto found = byCode.find(code);
        if (code.empty() || found == byCode.end())
        {
            return nullptr;
        }
        const AnsiString lowerSuffix = LowerCase(at.readSection->substr(2 + code.size()));
        for (TKeptSection& section : found->second)
        {
            if (section.lowerSuffix == lowerSuffix)
            {
                return &section;
            }
        }
        return nullptr;
    };
    ForEachRecord(asRead,
                  [&](const TRecordAt& at)
                  {
                      if (TKeptSection* section = at.fromFile ? sectionRead(at, at.code) : nullptr)
                      {
                          section->record = true;
                      }
                  });
    ForEachRecord(edited,
                  [&](const TRecordAt& at)
                  {
                      if (!at.fromFile)
                      {
                          return;
                      }
                      const auto renamed = edited.ReadCodes.find(at.record);
                      const bool sameCode = renamed == edited.ReadCodes.end() || renamed->second == at.code;
                      TKeptSection* section = sectionRead(at, sameCode ? at.code : renamed->second);
                      if (section == nullptr || !section->record)
                      {
                          return;
                      }
                      // A group or set stays where it was read while the
                      // writer's name for it is that one.
                      AnsiString now =
                          sameCode && at.readSection == nullptr ? section->section : at.suffix.Section(at.code);
                      if (at.readSection != nullptr && LowerCase(now) == LowerCase(*at.readSection))
                      {
                          now = section->section;
                      }
                      section->claimed = true;
                      section->now = std::move(now);
                  });
    for (const auto& [code, sections] : byCode)
    {
        for (const TKeptSection& section : sections)
        {
            if (section.record && (!section.claimed || section.now != section.section))
            {
                kept.movedRecords.emplace(UpperCase(section.section), section.claimed ? section.now : AnsiString());
            }
        }
    }
}

TLinesAsRead KeepLinesAsRead(TMemIniFile& file, const TOptDealer& asRead, const TStrings& classes)
{
    TLinesAsRead kept;
    TMemIniFileEx written("");
    WriteOptDealer(written, asRead, classes);
    std::map<AnsiString, AnsiString> writtenSpelling;
    for (const AnsiString& section : SectionNames(written))
    {
        writtenSpelling.emplace(UpperCase(section), section);
    }
    for (const AnsiString& section : SectionNames(file))
    {
        const std::vector<AnsiString> read = SectionValues(file, section);
        const auto spelt = writtenSpelling.find(UpperCase(section));
        if (spelt == writtenSpelling.end())
        {
            KeepSection(section, true, read, nullptr, kept);
            continue;
        }
        if (spelt->second != section)
        {
            kept.spellings.push_back({section, spelt->second});
        }
        const std::vector<AnsiString> writtenLines = SectionValues(written, section);
        KeepSection(section, true, read, &writtenLines, kept);
    }
    for (const AnsiString& section : SectionNames(written))
    {
        if (!file.SectionExists(section))
        {
            const std::vector<AnsiString> writtenLines = SectionValues(written, section);
            KeepSection(section, false, {}, &writtenLines, kept);
        }
    }
    return kept;
}

void RestoreLinesAsRead(TMemIniFileEx& written, const TLinesAsRead& kept)
{
    for (const TLineAsRead& line : kept.lines)
    {
        const AnsiString* now = SectionNow(kept, line.section);
        if (now == nullptr)
        {
            // The person removed the record: its lines go with it.
            continue;
        }
        const AnsiString& section = *now;
        const bool holds = written.ValueExists(section, line.key);
        if (line.written)
        {
            // The person changed or removed the setting: the writer's line.
            if (!holds || written.ReadString(section, line.key, "") != line.writtenValue)
            {
                continue;
            }
            if (line.inFile)
            {
                written.WriteString(section, line.key, line.value);
            }
            else if (!line.sectionInFile)
            {
                // A key the writer adds goes, and with the last of them a
                // section the file did not have.
                written.DeleteKey(section, line.key);
                if (SectionValues(written, section).empty())
                {
                    written.EraseSection(section);
                }
            }
            else if (SectionValues(written, section).size() > 1)
            {
                // In a section of the file, unless it is all the section
                // holds: the editor would read the section as gone.
                written.DeleteKey(section, line.key);
            }
            continue;
        }
        // A key the writer left out: the person gave it a value of its own,
        // or removed the record whose section it stood in.
        if (holds || (line.sectionWritten && IsRecordSection(section) && !written.SectionExists(section)))
        {
            continue;
        }
        written.WriteString(section, line.key, line.value);
    }
    // The entries of each section as it is named now, in their order: each
    // section's lines are read once and the section written once, however
    // many of its entries go back.
    std::vector<AnsiString> entrySections;
    std::map<AnsiString, std::vector<const TEntryLinesAsRead*>> entriesOf;
    for (const TEntryLinesAsRead& entry : kept.entries)
    {
        if (const AnsiString* now = SectionNow(kept, entry.section))
        {
            std::vector<const TEntryLinesAsRead*>& of = entriesOf[*now];
            if (of.empty())
            {
                entrySections.push_back(*now);
            }
            of.push_back(&entry);
        }
    }
    for (const AnsiString& now : entrySections)
    {
        // The section's lines the writer wrote now, each with the entry it
        // reads as.
        const std::vector<AnsiString> lines = SectionValues(written, now);
        std::vector<AnsiString> keys;
        std::map<AnsiString, std::vector<AnsiString>> linesOf;
        for (const AnsiString& line : lines)
        {
            const std::size_t equals = line.find('=');
            keys.push_back(RestrictionEntryKey(now, line.substr(0, equals), line.substr(equals + 1)));
            linesOf[keys.back()].push_back(line);
        }
        // The person changed the entries whose lines are not those the
        // writer wrote for the model as read; the others go back as read.
        std::set<AnsiString> asRead;
        std::vector<AnsiString> back;
        for (const TEntryLinesAsRead* entry : entriesOf[now])
        {
            const auto found = linesOf.find(entry->entryKey);
            if ((found != linesOf.end() ? found->second : std::vector<AnsiString>()) == entry->writtenLines)
            {
                asRead.insert(entry->entryKey);
                back.insert(back.end(), entry->lines.begin(), entry->lines.end());
            }
        }
        if (asRead.empty())
        {
            continue;
        }
        // The section's other lines stay as they are, the entries' are the
        // file's (a key of them may repeat, so no line is taken by its key).
        std::vector<AnsiString> others;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            if (asRead.count(keys[i]) == 0)
            {
                others.push_back(lines[i]);
            }
        }
        written.EraseSection(now);
        AddLines(written, now, others);
        AddLines(written, now, back);
    }
    for (const TSectionAsRead& section : kept.sections)
    {
        const bool holds = written.SectionExists(section.section);
        if (holds != section.written || (holds && SectionValues(written, section.section) != section.writtenLines))
        {
            continue;
        }
        written.EraseSection(section.section);
        AddLines(written, section.section, section.lines);
    }
    for (const TSectionSpelling& spelling : kept.spellings)
    {
        // A record moved or made anew is spelt as the writer spells it.
        if (!written.SectionExists(spelling.written) || SectionNow(kept, spelling.inFile) != &spelling.inFile)
        {
            continue;
        }
        // A section without lines cannot be written again under another
        // name: it keeps the writer's.
        const std::vector<AnsiString> lines = SectionValues(written, spelling.written);
        if (lines.empty())
        {
            continue;
        }
        written.EraseSection(spelling.written);
        AddLines(written, spelling.inFile, lines);
    }
}

void WriteOptDealerOverFile(TMemIniFileEx& written, const TOptDealer& dealer, const TStrings& classes,
                            std::string_view fileText)
{
    WriteOptDealer(written, dealer, classes);
    {
        // A library the editor wrote itself and the person left as it was
        // is written back as it is: nothing to compare.
        TStringList lines;
        written.BuildLines(lines);
        if (lines.Text() == fileText)
        {
            return;
        }
    }
    // The model as the file was read, once more from the file's text (the
    // reading lets go of the sections it has read, so the lines are taken
    // from a second parse).
    TOptDealer asRead;
    {
        TMemIniFileEx file("");
        file.ParseText(fileText);
        AnsiString limitKinds;
        static_cast<void>(ReadOptDealer(file, asRead, limitKinds));
    }
    TLinesAsRead kept;
    {
        TMemIniFileEx file("");
        file.ParseText(fileText);
        kept = KeepLinesAsRead(file, asRead, classes);
    }
    FollowRecords(kept, asRead, dealer);
    asRead.Clear();
    RestoreLinesAsRead(written, kept);
}

} // namespace scrivel
