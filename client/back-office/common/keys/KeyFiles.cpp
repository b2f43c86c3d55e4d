#include "common/keys/KeyFiles.h"

#include "kit/DlgEditBase.h"

#include "IniFile.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <optional>
#include <strings.h>

namespace korrin::keys
{
namespace
{
using Record = Library::Ini::CIniFile::CRecord;

const Record* FindKey(const std::vector<Record>& records, const char* key)
{
    // The ini reader compares keys without regard to case; so do we.
    for (const auto& record : records)
    {
        if (strcasecmp(record.m_key.c_str(), key) == 0)
        {
            return &record;
        }
    }
    return nullptr;
}

// The whole text as a decimal number of type N; none for anything else
// (an empty text, blanks, overflow, trailing characters).
template <class N>
std::optional<N> ParseDecimal(const std::string& text)
{
    N value{};
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value, 10);
    if (text.empty() || error != std::errc() || end != last)
    {
        return std::nullopt;
    }
    return value;
}

std::string OemToAnsi(const std::string& text)
{
    std::string out(text.size(), '\0');
    if (!text.empty() && !OemToCharBuffA(text.data(), out.data(), static_cast<DWORD>(text.size())))
    {
        return text;
    }
    return out;
}

std::string TrimBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The line from 1 whose section header names the section (blanks inside the
// brackets and letter case aside, as the ini reader takes them); 0 when no
// line does.
int SectionLine(const std::string& path, const std::string& section)
{
    const std::string wanted = TrimBlanks(section);
    std::ifstream file(path, std::ios::in | std::ios::binary);
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
    {
        const std::size_t open = line.find_first_not_of(" \t");
        const std::size_t close = line.rfind(']');
        if (open == std::string::npos || line[open] != '[' || close == std::string::npos || close < open)
        {
            continue;
        }
        const std::string name = TrimBlanks(line.substr(open + 1, close - open - 1));
        if (strcasecmp(name.c_str(), wanted.c_str()) == 0)
        {
            return number;
        }
    }
    return 0;
}
} // namespace

bool UnixSecondsToFileTime(long long seconds, FILETIME& time)
{
    constexpr long long kEpochSeconds = static_cast<long long>(kUnixEpochTicks / kTicksPerSecond);
    constexpr long long kMaxSeconds =
        static_cast<long long>(std::numeric_limits<long long>::max() / kTicksPerSecond) - kEpochSeconds;
    if (seconds < -kEpochSeconds || seconds > kMaxSeconds)
    {
        return false;
    }
    const auto ticks = static_cast<unsigned long long>(seconds + kEpochSeconds) * kTicksPerSecond;
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFULL);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return true;
}

void ShowKeyFileRefused(HWND window, const std::string& path, int line)
{
    std::string text = korrin::edit::FillIn(korrin::edit::Text(TEXT_KEY_FILE_REFUSED), path);
    const std::size_t at = text.find("%d");
    if (at != std::string::npos)
    {
        text.replace(at, 2, std::to_string(line));
    }
    korrin::edit::ShowError(window, text);
}

bool ReadRsaKeyFile(const std::string& path, std::vector<RsaKeyEntry>& entries, int* badLine)
{
    if (badLine != nullptr)
    {
        *badLine = 0;
    }
    const Library::Ini::CIniFile file(path);
    if (!file.IsFile())
    {
        return false;
    }
    // Read into a list of our own: a refused file must not leave the caller's
    // list half replaced.
    std::vector<RsaKeyEntry> read;
    for (const auto& section : file.GetSections())
    {
        const auto records = file.GetRecords(section);
        if (records.empty())
        {
            if (badLine != nullptr)
            {
                *badLine = SectionLine(path, section);
            }
            return false;
        }
        const Record* keyId = FindKey(records, "KEYID");
        const Record* bits = FindKey(records, "BITS");
        const Record* content = FindKey(records, "KEY");
        if (keyId == nullptr || bits == nullptr || content == nullptr)
        {
            continue;
        }
        const auto bitCount = ParseDecimal<int>(bits->m_value);
        if (!bitCount)
        {
            continue;
        }
        std::optional<int> userId;
        if (const Record* user = FindKey(records, "USERID"))
        {
            userId = ParseDecimal<int>(user->m_value);
            if (!userId)
            {
                continue;
            }
        }
        long long seconds = 0;
        if (const Record* created = FindKey(records, "TIME"))
        {
            const auto parsed = ParseDecimal<long long>(created->m_value);
            if (!parsed)
            {
                continue;
            }
            seconds = *parsed;
        }
        FILETIME creation{};
        if (!UnixSecondsToFileTime(seconds, creation))
        {
            continue;
        }
        std::string secret = "n";
        if (const Record* flag = FindKey(records, "SECRET"); flag != nullptr && !flag->m_value.empty())
        {
            secret = flag->m_value[0] == '0' ? "n" : "y";
        }
        if (secret != "n")
        {
            continue;
        }

        RsaKeyEntry entry;
        entry.name = OemToAnsi(section);
        if (userId)
        {
            entry.key.m_userId = *userId;
        }
        entry.key.m_rsaKeyId = keyId->m_value;
        entry.key.m_keySecret = secret;
        entry.key.m_keyBits = *bitCount;
        entry.key.m_rsaKey = content->m_value;
        entry.key.m_keyTime = creation;
        read.push_back(std::move(entry));
    }
    entries = std::move(read);
    return true;
}

bool ReadVerbaKeyWord(const std::string& path, std::string& word)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        return false;
    }
    word.clear();
    file >> word;
    // A word with a zero byte in it is no text (a file saved as UTF-16, a
    // binary one): the edit would show less than the key would store, so
    // the file counts as holding no word.
    if (word.find('\0') != std::string::npos)
    {
        word.clear();
    }
    return true;
}

bool CheckRsaKeyBits(HWND window, const CInfoRsaKey& key)
{
    if (key.m_keyBits <= kMaxRsaKeyBits)
    {
        return true;
    }
    korrin::edit::ShowError(window, korrin::edit::Text(TEXT_KEY_BITS_UNSUPPORTED));
    return false;
}
} // namespace korrin::keys
