#include "IniFile.h"

#include "FileUtils.h"
#include "PrivateProfile.h"
#include "TextFile.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Library
{
namespace Ini
{
namespace
{
// What the private-profile reader is asked into; an answer of this length
// less two or more may have been cut.
constexpr std::size_t ValueBufferSize = 32001;
constexpr std::size_t LongestWholeValue = 31999;

bool isLeadBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isTrailBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimLine(const std::string& line)
{
    std::size_t begin = 0;
    while (begin < line.size() && isLeadBlank(line[begin]))
        ++begin;
    std::size_t end = line.size();
    while (end > begin && isTrailBlank(line[end - 1]))
        --end;
    return line.substr(begin, end - begin);
}

// Trimmed on both sides by the same blanks as a whole line.
std::string trimPart(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && (isLeadBlank(text[begin]) || text[begin] == '\r' || text[begin] == '\n'))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && isTrailBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool isHeader(const std::string& trimmed)
{
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

bool sameNoCase(const std::string& a, const std::string& b)
{
    return Library::Utils::StringNoCaseEq(a, b);
}

// The record of a trimmed line, or false for a comment or a line without
// "=".
bool recordOf(const std::string& line, CIniFile::CRecord& record)
{
    if (line.empty() || line.front() == ';')
        return false;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    record.m_key = trimPart(line.substr(0, eq));
    record.m_value = trimPart(line.substr(eq + 1));
    return true;
}
} // namespace

CIniFile::CIniFile(const std::string& path) : m_path(Library::FileUtils::GetFullPath(path))
{
}

bool CIniFile::IsFile() const
{
    try
    {
        return std::filesystem::is_regular_file(std::filesystem::path(m_path));
    }
    catch (const std::exception& e)
    {
        devent(0, "Error: %s", e.what());
        return false;
    }
}

bool CIniFile::ReadLines(std::vector<std::string>& lines) const
{
    lines.clear();
    // A byte order mark would make the first header "\xEF\xBB\xBF[name]"
    // and drop that section; a file that cannot be read whole reads as
    // none, never as the part before the fault.
    std::string text;
    const TextFile::Check check = TextFile::ReadFile(m_path, text);
    if (!check)
    {
        if (check.fault != TextFile::Fault::Unreadable)
            devent(0, "Error: %s", TextFile::FaultText(check, m_path, 1033).c_str());
        return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return true;
}

bool CIniFile::FindLongValue(const std::string& section, const std::string& key, std::string& value) const
{
    std::vector<std::string> lines;
    if (!ReadLines(lines))
        return false;
    const std::string header = "[" + section + "]";
    std::size_t i = 0;
    while (i < lines.size() && !sameNoCase(trimLine(lines[i]), header))
        ++i;
    for (++i; i < lines.size(); ++i)
    {
        const std::string line = trimLine(lines[i]);
        if (line.empty())
            continue;
        if (isHeader(line))
            break;
        if (line.front() == ';')
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        if (sameNoCase(trimPart(line.substr(0, eq)), key))
        {
            value = trimPart(line.substr(eq + 1));
            return true;
        }
    }
    return false;
}

std::string CIniFile::GetValue(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const
{
    if (!IsFile())
        return defaultValue;
    std::vector<char> buffer(ValueBufferSize, '\0');
    lx_GetPrivateProfileString(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                               static_cast<DWORD>(buffer.size()), m_path.c_str());
    std::string value(buffer.data());
    if (value.size() <= LongestWholeValue)
        return value;
    std::string whole;
    if (FindLongValue(section, key, whole))
        return whole;
    return defaultValue;
}

unsigned int CIniFile::GetValue(const std::string& section, const std::string& key, unsigned int defaultValue) const
{
    if (!IsFile())
        return 0;
    return static_cast<unsigned int>(
        lx_GetPrivateProfileInt(section.c_str(), key.c_str(), static_cast<int>(defaultValue), m_path.c_str()));
}

unsigned int CIniFile::GetValueWithRange(const std::string& section, const std::string& key, unsigned int defaultValue,
                                         int minimum, int maximum) const
{
    const unsigned int value = GetValue(section, key, defaultValue);
    const int signedValue = static_cast<int>(value);
    if (signedValue < minimum || signedValue > maximum)
        return 0;
    return value;
}

std::vector<std::string> CIniFile::GetSections() const
{
    std::vector<std::string> sections;
    std::vector<std::string> lines;
    if (!ReadLines(lines))
        return sections;
    for (const std::string& raw : lines)
    {
        const std::string line = trimLine(raw);
        if (isHeader(line))
            sections.push_back(line.substr(1, line.size() - 2));
    }
    return sections;
}

bool CIniFile::SectionExist(const std::string& section) const
{
    for (const std::string& name : GetSections())
        if (sameNoCase(name, section))
            return true;
    return false;
}

std::vector<CIniFile::CRecord> CIniFile::GetRecords(const std::string& section) const
{
    std::vector<CRecord> records;
    std::vector<std::string> lines;
    if (!ReadLines(lines))
        return records;
    const std::string header = "[" + section + "]";
    std::size_t i = 0;
    while (i < lines.size() && !sameNoCase(trimLine(lines[i]), header))
        ++i;
    for (++i; i < lines.size(); ++i)
    {
        const std::string line = trimLine(lines[i]);
        if (!line.empty() && line.front() == '[')
            break;
        CRecord record;
        if (recordOf(line, record))
            records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::string> CIniFile::GetStrings(const std::string& section) const
{
    std::vector<std::string> strings;
    std::vector<std::string> lines;
    if (!ReadLines(lines))
        return strings;
    const std::string header = "[" + section + "]";
    std::size_t i = 0;
    while (i < lines.size() && trimLine(lines[i]) != header)
        ++i;
    for (++i; i < lines.size(); ++i)
    {
        const std::string line = trimLine(lines[i]);
        if (isHeader(line))
            break;
        if (!line.empty())
            strings.push_back(line);
    }
    return strings;
}

std::map<std::string, std::string> CIniFile::GetValuesMap(const std::string& section) const
{
    std::map<std::string, std::string> values;
    for (const std::string& line : GetStrings(section))
    {
        std::string packed;
        for (char c : line)
            if (c != ' ' && c != '\t')
                packed += c;
        std::vector<std::string> parts;
        Library::Utils::ParseStrToVector('=', packed, parts);
        if (parts.size() == 2)
            values[parts[0]] = parts[1];
    }
    return values;
}

bool CIniFile::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    if (!IsFile())
        return false;
    // The private-profile writer of this platform keeps a value of any
    // length whole and replaces the file in one rename, so long values need
    // no rewrite of their own.
    return lx_WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), m_path.c_str());
}

void CIniFile::SetValue(const std::string& section, const std::string& key, unsigned int value)
{
    if (!IsFile())
        return;
    lx_WritePrivateProfileString(section.c_str(), key.c_str(), std::to_string(value).c_str(), m_path.c_str());
}

bool CIniFile::SetRecords(const std::string& section, const std::vector<CRecord>& records)
{
    for (const CRecord& record : records)
        if (!SetValue(section, record.m_key, record.m_value))
            return false;
    return true;
}

bool CIniFile::SetStrings(const std::string& section, const char* data)
{
    return lx_WritePrivateProfileSection(section.c_str(), data, m_path.c_str());
}
} // namespace Ini
} // namespace Library
