/*
 * Answers queries on an ini file by passing the stored path to the lx_GetPrivateProfile calls.
 * Text answers are fetched into a buffer that grows while they may have been cut, and are then
 * trimmed. Lists come back as zero-separated text, which ReadList fetches and SplitList cuts into
 * items for GetRecords and SectionExist. The path is the only state, so queries share no buffers.
 */
#include "SettingsFile.h"

#include "PrivateProfile.h"

#include <sys/stat.h>

#include <cstring>
#include <strings.h>

namespace hestor
{

namespace
{

// For two blanks, "a b" and a line end, first is 2 and last is 4, so 3 characters are kept. Text
// of blanks alone returns early, because substr would throw on npos.
std::string TrimBlanks(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Calls a list-filling profile call with a buffer that grows until the list
// fits; answers the zero-separated list.
template <class Fill>
std::vector<char> ReadList(Fill fill)
{
    std::vector<char> buffer(16 * 1024);
    for (;;)
    {
        const DWORD used = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        // The call always leaves one zero for the end of the list; a list that
        // came close to the end may have been cut.
        if (used + 2 < buffer.size() || buffer.size() >= (64u << 20))
            return buffer;
        // Sizes go from 16 KiB by fours to 64 MiB, where the list is taken as it is, even if cut.
        // The first buffer is accepted for up to 16381 characters.
        buffer.assign(buffer.size() * 4, '\0');
    }
}

// An empty item ends the list: "a=1", zero, "b=2", zero, zero gives two items.
std::vector<std::string> SplitList(const std::vector<char>& buffer)
{
    std::vector<std::string> items;
    const char* p = buffer.data();
    const char* end = p + buffer.size();
    while (p < end && *p != '\0')
    {
        // Bounded by the rest of the buffer, so an item without its zero is not read past the end.
        const std::size_t length = strnlen(p, static_cast<std::size_t>(end - p));
        items.emplace_back(p, length);
        p += length + 1;
    }
    return items;
}

} // namespace

SettingsFile::SettingsFile(std::string path) : m_path(std::move(path))
{
}

bool SettingsFile::Exists() const
{
    struct stat st
    {
    };
    return !m_path.empty() && ::stat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string SettingsFile::GetValue(const std::string& section, const std::string& key, const std::string& def) const
{
    // Values are read whole: the buffer grows while the value fills it.
    std::vector<char> buffer(4096);
    for (;;)
    {
        lx_GetPrivateProfileString(section.c_str(), key.c_str(), def.c_str(), buffer.data(),
                                   static_cast<DWORD>(buffer.size()), m_path.c_str());
        const std::size_t length = strnlen(buffer.data(), buffer.size());
        // Text that leaves no spare place may have been cut: in 4096 bytes a length of 4094 is
        // accepted, 4095 leads to a retry with 16384. Growth ends at 16 MiB. The default is
        // trimmed like a value.
        if (length + 1 < buffer.size() || buffer.size() >= (16u << 20))
            return TrimBlanks(std::string(buffer.data(), length));
        buffer.assign(buffer.size() * 4, '\0');
    }
}

int SettingsFile::GetValue(const std::string& section, const std::string& key, int def) const
{
    return lx_GetPrivateProfileInt(section.c_str(), key.c_str(), def, m_path.c_str());
}

std::vector<SettingsFile::Record> SettingsFile::GetRecords(const std::string& section) const
{
    std::vector<Record> records;
    const auto lines =
        SplitList(ReadList([&](char* buffer, DWORD size)
                           { return lx_GetPrivateProfileSection(section.c_str(), buffer, size, m_path.c_str()); }));
    for (const std::string& raw : lines)
    {
        const std::string line = TrimBlanks(raw);
        // Tested after trimming, so an indented ';' also marks a comment.
        if (line.empty() || line[0] == ';')
            continue;
        // The first '=' divides the line: "a = b=c" gives key "a" and value "b=c". Repeated keys
        // each keep their own record.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        Record record{TrimBlanks(line.substr(0, eq)), TrimBlanks(line.substr(eq + 1))};
        if (record.key.empty())
            continue;
        records.push_back(std::move(record));
    }
    return records;
}

bool SettingsFile::SectionExist(const std::string& section) const
{
    const auto names = SplitList(ReadList([&](char* buffer, DWORD size)
                                          { return lx_GetPrivateProfileSectionNames(buffer, size, m_path.c_str()); }));
    // Only the names from the file are trimmed; section must come without blanks around it to
    // match.
    for (const std::string& name : names)
        if (strcasecmp(TrimBlanks(name).c_str(), section.c_str()) == 0)
            return true;
    return false;
}

} // namespace hestor
