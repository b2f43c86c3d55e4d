// The private-profile calls on Linux: see PrivateProfile.h for the format.
#include "PrivateProfile.h"

#include "FileUtils.h"
#include "TextFile.h"

#include <ravek/events.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>

namespace
{
bool isBlank(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

// Cut at the last carriage return (the line feed is already gone).
void rmcr(std::string& line)
{
    const std::size_t cr = line.rfind('\r');
    if (cr != std::string::npos)
        line.erase(cr);
}

void trimRight(std::string& text)
{
    std::size_t end = text.size();
    while (end && isBlank(text[end - 1]))
        --end;
    text.erase(end);
}

void trimLeft(std::string& text)
{
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    text.erase(0, start);
}

void trimLine(std::string& line)
{
    rmcr(line);
    trimRight(line);
    trimLeft(line);
}

char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool iequals(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    return true;
}

bool isHeaderOf(const std::string& line, const std::string& section)
{
    return line.size() == section.size() + 2 && line.front() == '[' && line.back() == ']' &&
           iequals(line.substr(1, section.size()), section);
}

bool isSectionStart(const std::string& line)
{
    return !line.empty() && line[0] == '[';
}

bool isWriterComment(const std::string& line)
{
    return !line.empty() && (line[0] == ';' || line[0] == '#' || line.compare(0, 2, "//") == 0);
}

// Key and value of a key line, both trimmed; false without "=".
bool splitKeyLine(const std::string& line, std::string& key, std::string& value)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = line.substr(0, eq);
    trimRight(key);
    trimLeft(key);
    value = line.substr(eq + 1);
    trimRight(value);
    trimLeft(value);
    return true;
}

// All lines of the file, trimmed; false when it cannot be opened.
bool readLines(const char* path, std::vector<std::string>& lines)
{
    lines.clear();
    if (path == nullptr)
        return false;
    // The mark of a UTF-8 file is no part of its first line, and a file
    // that cannot be read whole (a NUL in it, a UTF-16 file) reads as one
    // that cannot be read: a writer then leaves it alone.
    std::string text;
    const Library::TextFile::Check check = Library::TextFile::ReadFile(path, text);
    if (!check)
    {
        if (check.fault != Library::TextFile::Fault::Unreadable)
            devent(0, "Error: %s", Library::TextFile::FaultText(check, path, 1033).c_str());
        return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        trimLine(line);
        lines.push_back(line);
    }
    return true;
}

// Index of the first header of the section for the readers (a line that
// begins with ";" is never a header), or npos.
std::size_t findSectionForReader(const std::vector<std::string>& lines, const std::string& section)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i][0] != ';' && isHeaderOf(lines[i], section))
            return i;
    return std::string::npos;
}

std::size_t findSectionForWriter(const std::vector<std::string>& lines, const std::string& section)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (isHeaderOf(lines[i], section))
            return i;
    return std::string::npos;
}

bool findValue(const char* section, const char* key, const char* path, std::string& value)
{
    if (section == nullptr || key == nullptr)
        return false;
    std::vector<std::string> lines;
    if (!readLines(path, lines))
        return false;
    const std::size_t header = findSectionForReader(lines, section);
    if (header == std::string::npos)
        return false;
    const std::string wanted(key);
    for (std::size_t i = header + 1; i < lines.size(); ++i)
    {
        if (isSectionStart(lines[i]))
            return false;
        std::string k, v;
        if (lines[i][0] == ';' || !splitKeyLine(lines[i], k, v))
            continue;
        if (iequals(k, wanted))
        {
            value = v;
            return true;
        }
    }
    return false;
}

// The lines a writer starts from: none for a missing file. False when an
// existing file cannot be read, so that it is never replaced by a file that
// lost its contents.
bool readLinesForWrite(const char* path, std::vector<std::string>& lines)
{
    if (readLines(path, lines))
        return true;
    struct stat st;
    return ::stat(path, &st) != 0 && errno == ENOENT;
}

// Writes the lines, each ended by a line feed, as the new file: created
// when missing, replaced with one rename, or rewritten in place where it
// cannot be replaced (see PrivateProfile.h).
bool writeLines(const char* path, const std::vector<std::string>& lines)
{
    if (path == nullptr || *path == '\0')
        return false;
    std::string data;
    for (const std::string& line : lines)
    {
        data += line;
        data += '\n';
    }
    Library::FileUtils::ReplaceOptions options;
    options.createMissing = true;
    options.inPlaceFallback = true;
    return Library::FileUtils::ReplaceFileContent(path, data, options);
}

// Copies the texts into a zeroed buffer, each zero-terminated, while they
// fit with one zero byte left for the end of the list.
DWORD copyList(const std::vector<std::string>& items, char* buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    std::memset(buffer, 0, size);
    std::size_t used = 0;
    for (const std::string& item : items)
    {
        if (used + item.size() + 1 > static_cast<std::size_t>(size) - 1)
            break;
        std::memcpy(buffer + used, item.data(), item.size());
        used += item.size() + 1;
    }
    return static_cast<DWORD>(used);
}

void copyCut(const std::string& text, char* buffer, DWORD size)
{
    const std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}
} // namespace

void lx_GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                DWORD size, const char* path)
{
    if (buffer == nullptr || size == 0)
        return;
    std::string value;
    if (findValue(section, key, path, value))
    {
        copyCut(value, buffer, size);
        std::size_t n = std::strlen(buffer);
        if (n && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r'))
            buffer[--n] = '\0';
        if (n && buffer[n - 1] == '\r')
            buffer[--n] = '\0';
        return;
    }
    copyCut(defaultValue ? std::string(defaultValue) : std::string(), buffer, size);
}

int lx_GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path)
{
    std::string value;
    if (!findValue(section, key, path, value))
        return defaultValue;
    const long n = std::strtol(value.c_str(), nullptr, 10);
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

bool lx_WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path)
{
    if (section == nullptr || path == nullptr)
        return false;
    std::vector<std::string> lines;
    if (!readLinesForWrite(path, lines))
        return false;
    const std::size_t header = findSectionForWriter(lines, section);

    if (key == nullptr)
    {
        // Remove the section: its header and key lines; empty lines and
        // comments stay where they are.
        if (header != std::string::npos)
        {
            std::vector<std::string> kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(header));
            std::size_t i = header + 1;
            for (; i < lines.size() && !isSectionStart(lines[i]); ++i)
                if (lines[i].empty() || isWriterComment(lines[i]))
                    kept.push_back(lines[i]);
            kept.insert(kept.end(), lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
            lines.swap(kept);
        }
        return writeLines(path, lines);
    }

    const std::string wanted(key);
    std::size_t found = std::string::npos; // the old key line
    std::size_t next = lines.size();       // the next section's header or the end
    if (header != std::string::npos)
        for (std::size_t i = header + 1; i < lines.size(); ++i)
        {
            if (isSectionStart(lines[i]))
            {
                next = i;
                break;
            }
            if (isWriterComment(lines[i]))
                continue;
            std::string k, v;
            if (!splitKeyLine(lines[i], k, v))
                continue;
            if (iequals(k, wanted))
            {
                found = i;
                break;
            }
        }

    if (value == nullptr)
    {
        if (found != std::string::npos)
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
        return writeLines(path, lines);
    }

    const std::string newLine = wanted + "=" + value;
    if (header == std::string::npos)
    {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(newLine);
    }
    else if (found != std::string::npos)
        lines[found] = newLine;
    else
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(next), newLine);
    return writeLines(path, lines);
}

bool lx_WritePrivateProfileSection(const char* section, const char* entries, const char* path)
{
    if (section == nullptr || path == nullptr)
        return false;
    std::vector<std::string> lines;
    if (!readLinesForWrite(path, lines))
        return false;
    std::vector<std::string> items;
    if (entries)
        for (const char* p = entries; *p; p += std::strlen(p) + 1)
            items.emplace_back(p);

    const std::size_t header = findSectionForWriter(lines, section);
    if (header != std::string::npos)
    {
        std::vector<std::string> result(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(header));
        if (entries)
        {
            result.push_back(lines[header]);
            result.insert(result.end(), items.begin(), items.end());
        }
        std::size_t i = header + 1;
        for (; i < lines.size() && !isSectionStart(lines[i]); ++i)
            if (lines[i].empty() || isWriterComment(lines[i]))
                result.push_back(lines[i]);
        result.insert(result.end(), lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
        lines.swap(result);
    }
    else if (entries)
    {
        if (!lines.empty() && !lines.back().empty())
            lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.insert(lines.end(), items.begin(), items.end());
    }
    return writeLines(path, lines);
}

DWORD lx_GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* path)
{
    std::vector<std::string> lines;
    readLines(path, lines);
    std::vector<std::string> names;
    for (const std::string& line : lines)
        if (isSectionStart(line))
        {
            const std::size_t close = line.rfind(']');
            names.push_back(close == std::string::npos ? line.substr(1) : line.substr(1, close - 1));
        }
    return copyList(names, buffer, size);
}

DWORD lx_GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* path)
{
    std::vector<std::string> lines;
    std::vector<std::string> items;
    if (section && readLines(path, lines))
    {
        const std::size_t header = findSectionForReader(lines, section);
        if (header != std::string::npos)
            for (std::size_t i = header + 1; i < lines.size() && !isSectionStart(lines[i]); ++i)
                if (!lines[i].empty()) // an empty entry would end the list early
                    items.push_back(lines[i]);
    }
    return copyList(items, buffer, size);
}
