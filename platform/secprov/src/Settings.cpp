/*
 * Parses ini text into one flat map and answers lookups from it. Load throws away what an earlier
 * call stored and fills the map again; Get and GetPath then just read it, so Load has to run
 * first. Storing and looking up build their map key through the same helper.
 */
#include "Settings.h"

#include <cctype>
#include <fstream>

namespace secprov
{
namespace
{

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
    {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
    {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string Lower(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Key(const std::string& section, const std::string& key)
{
    // A line from getline holds no newline, so section "a" with key "bc" ("a\nbc") cannot collide
    // with section "ab" with key "c" ("ab\nc").
    return Lower(section) + '\n' + Lower(key);
}

} // namespace

bool Settings::Load(const std::string& path)
{
    path_ = path;
    values_.clear();
    if (path.empty())
    {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    std::string line;
    std::string section;
    bool first = true;
    while (std::getline(in, line))
    {
        if (first)
        {
            first = false;
            // Left in place, the UTF-8 byte order mark would hide a leading '[' and the first
            // section header would be lost.
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
            {
                line.erase(0, 3);
            }
        }
        std::string text = Trim(line);
        if (text.empty() || text[0] == ';' || text[0] == '#')
        {
            continue;
        }
        if (text.front() == '[')
        {
            std::size_t close = text.find(']');
            if (close != std::string::npos)
            {
                section = Trim(text.substr(1, close - 1));
            }
            continue;
        }
        // The first '=' splits the line: "A=b=c" gives key "A" and value "b=c".
        std::size_t eq = text.find('=');
        if (eq == std::string::npos)
        {
            continue;
        }
        std::string key = Trim(text.substr(0, eq));
        if (key.empty())
        {
            continue;
        }
        // The first occurrence of a key wins, as with the platform's profile
        // reader.
        values_.emplace(Key(section, key), Trim(text.substr(eq + 1)));
    }
    return true;
}

std::string Settings::Get(const std::string& section, const std::string& key, const std::string& fallback) const
{
    auto it = values_.find(Key(section, key));
    // A key present with an empty value gives the empty text, not the fallback.
    return it == values_.end() ? fallback : it->second;
}

std::string Settings::GetPath(const std::string& section, const std::string& key) const
{
    std::string value = Get(section, key);
    if (value.empty() || value[0] == '/')
    {
        return value;
    }
    std::size_t slash = path_.rfind('/');
    if (slash == std::string::npos)
    {
        return value;
    }
    // "/etc/app/x.ini" with "certs/a.pem" gives "/etc/app/certs/a.pem".
    return path_.substr(0, slash + 1) + value;
}

} // namespace secprov
