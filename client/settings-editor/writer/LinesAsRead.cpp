#include "writer/LinesAsRead.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    const TKeyValues inFile = KeyValues(section, read);
    const TKeyValues inWritten = KeyValues(section, writtenLines);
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
// writer leaves out when it has nothing of its own to write there.
bool IsRecordSection(const AnsiString& section)
{
    const AnsiString name = UpperCase(section);
    if (name.rfind("CL", 0) == 0)
    {
        return true;
    }
    const AnsiString number = name.rfind("U-", 0) == 0 ? name.substr(2) : name.substr(1);
    return name.size() > 1 && name[0] == 'U' && !number.empty() &&
           number.find_first_not_of("0123456789") == AnsiString::npos;
}

} // namespace

TLinesAsRead KeepLinesAsRead(TMemIniFile& file, const TOptDealer& asRead, const TStrings& classes)
{
    TLinesAsRead kept;
    TMemIniFileEx written("");
    WriteOptDealer(written, asRead, classes);
    std::map<AnsiString, AnsiString> writtenSpelling;
    for (const AnsiString& section : SectionNames(written))
    {
        writtenSpelling.emplace(AnsiUpperCase(section), section);
    }
    for (const AnsiString& section : SectionNames(file))
    {
        const std::vector<AnsiString> read = SectionValues(file, section);
        const auto spelt = writtenSpelling.find(AnsiUpperCase(section));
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
        const bool holds = written.ValueExists(line.section, line.key);
        if (line.written)
        {
            // The person changed or removed the setting: the writer's line.
            if (!holds || written.ReadString(line.section, line.key, "") != line.writtenValue)
            {
                continue;
            }
            if (line.inFile)
            {
                written.WriteString(line.section, line.key, line.value);
            }
            else if (!line.sectionInFile)
            {
                // A key the writer adds goes, and with the last of them a
                // section the file did not have.
                written.DeleteKey(line.section, line.key);
                if (SectionValues(written, line.section).empty())
                {
                    written.EraseSection(line.section);
                }
            }
            else if (SectionValues(written, line.section).size() > 1)
            {
                // In a section of the file, unless it is all the section
                // holds: the editor would read the section as gone.
                written.DeleteKey(line.section, line.key);
            }
            continue;
        }
        // A key the writer left out: the person gave it a value of its own,
        // or removed the record whose section it stood in.
        if (holds || (line.sectionWritten && IsRecordSection(line.section) && !written.SectionExists(line.section)))
        {
            continue;
        }
        written.WriteString(line.section, line.key, line.value);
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
        if (!written.SectionExists(spelling.written))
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
    asRead.Clear();
    RestoreLinesAsRead(written, kept);
}

} // namespace scrivel
