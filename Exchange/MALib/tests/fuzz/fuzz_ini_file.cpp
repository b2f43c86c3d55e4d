// Settings files are written by people and by other programs. Whatever a
// file holds, the ini reader reads it without fault, and what it reads
// round-trips through the writer: every section and key read, written into
// a fresh file (once as read, once more in upper case), reads back with its
// value, and the fresh file holds each section and each key once, ignoring
// case. Both readers are checked: the class's own (sections and records)
// and the private-profile calls (the section list, a section's lines and
// single values).
//
// Texts the two grammars of the format read differently by design are left
// out of the round trip: control bytes, which the private-profile calls
// trim and the class keeps, and keys that the writer takes for comments
// ("#", "//") or that no key line can hold ("[", ";").
#include "IniFile.h"
#include "PrivateProfile.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool Plain(const std::string& text)
{
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

// A key whose line would read as a header, a section's end or a comment
// cannot be written ("[", ";"; the class reads such keys from lines that
// begin with a carriage return, which it does not trim there).
bool PlainKey(const std::string& key)
{
    return Plain(key) && (key.empty() || (key[0] != '#' && key[0] != '[' && key[0] != ';')) &&
           key.compare(0, 2, "//") != 0;
}

std::string Path(const char* name)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/fuzz_ini_file." +
           std::to_string(::getpid()) + "." + name;
}

void WriteFile(const std::string& path, const void* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr);
    if (size != 0)
        Check(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
}

// A list of zero-terminated texts in the first used bytes of the buffer.
std::vector<std::string> Split(const std::vector<char>& buffer, std::size_t used)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t i = 0; i < used; ++i)
        if (buffer[i] == '\0')
        {
            items.emplace_back(buffer.data() + start, i - start);
            start = i + 1;
        }
    return items;
}

// Sections in order, each with its keys in order: names unique ignoring
// case, the first spelling and the first value kept.
using Model = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

bool Holds(const std::vector<std::pair<std::string, std::string>>& keys, const std::string& key)
{
    return std::any_of(keys.begin(), keys.end(), [&](const auto& kv) { return Upper(kv.first) == Upper(key); });
}

// What the class reads.
Model ReadClass(const std::string& path)
{
    const Library::Ini::CIniFile file(path);
    Model model;
    for (const std::string& section : file.GetSections())
    {
        Check(file.SectionExist(section));
        if (std::any_of(model.begin(), model.end(), [&](const auto& s) { return Upper(s.first) == Upper(section); }))
            continue;
        std::vector<std::pair<std::string, std::string>> keys;
        for (const auto& record : file.GetRecords(section))
            if (!Holds(keys, record.m_key))
                keys.emplace_back(record.m_key, record.m_value);
        model.emplace_back(section, std::move(keys));
        (void)file.GetStrings(section);
        (void)file.GetValuesMap(section);
    }
    return model;
}

// What the private-profile calls read.
Model ReadProfile(const std::string& path, std::size_t bound)
{
    std::vector<char> buffer(bound);
    const DWORD size = static_cast<DWORD>(buffer.size());
    Model model;
    for (const std::string& section :
         Split(buffer, lx_GetPrivateProfileSectionNames(buffer.data(), size, path.c_str())))
    {
        if (std::memchr(section.data(), 0, section.size()) != nullptr ||
            std::any_of(model.begin(), model.end(), [&](const auto& s) { return Upper(s.first) == Upper(section); }))
            continue;
        std::vector<std::pair<std::string, std::string>> keys;
        for (const std::string& line :
             Split(buffer, lx_GetPrivateProfileSection(section.c_str(), buffer.data(), size, path.c_str())))
        {
            const std::size_t eq = line.find('=');
            if (line.empty() || line[0] == ';' || eq == std::string::npos)
                continue;
            std::string key = line.substr(0, eq);
            while (!key.empty() && static_cast<unsigned char>(key.back()) <= 32)
                key.pop_back();
            if (Holds(keys, key))
                continue;
            std::vector<char> value(bound);
            lx_GetPrivateProfileString(section.c_str(), key.c_str(), "\x01missing", value.data(), size, path.c_str());
            Check(std::string(value.data()) != "\x01missing");
            keys.emplace_back(key, value.data());
        }
        model.emplace_back(section, std::move(keys));
    }
    return model;
}

// Every write rewrites the whole file: a round trip takes this many keys
// at most, so that one input stays quick.
constexpr std::size_t kMostKeys = 24;

// The model's plain part, sections without keys left out, at most the
// first kMostKeys keys.
Model PlainPart(const Model& model)
{
    Model plain;
    std::size_t taken = 0;
    for (const auto& [section, keys] : model)
    {
        if (!Plain(section))
            continue;
        std::vector<std::pair<std::string, std::string>> kept;
        for (const auto& [key, value] : keys)
            if (PlainKey(key) && Plain(value) && taken < kMostKeys)
            {
                kept.emplace_back(key, value);
                ++taken;
            }
        if (!kept.empty())
            plain.emplace_back(section, std::move(kept));
    }
    return plain;
}

// Writes the model into a fresh file through the class, then once more
// with every name in upper case.
void WriteModel(const std::string& path, const Model& model)
{
    WriteFile(path, "", 0);
    Library::Ini::CIniFile file(path);
    for (bool upper : {false, true})
        for (const auto& [section, keys] : model)
            for (const auto& [key, value] : keys)
                Check(file.SetValue(upper ? Upper(section) : section, upper ? Upper(key) : key, value));
}

// The file holds the model: each section once ignoring case, in the
// spelling it was made with, each key once ignoring case (a key written
// again takes the spelling of the last write), each with its value, in the
// model's order.
void CheckHolds(const Model& read, const Model& model)
{
    Check(read.size() == model.size());
    for (std::size_t s = 0; s < model.size(); ++s)
    {
        Check(read[s].first == model[s].first);
        const auto& keys = read[s].second;
        Check(keys.size() == model[s].second.size());
        for (std::size_t k = 0; k < keys.size(); ++k)
        {
            Check(Upper(keys[k].first) == Upper(model[s].second[k].first));
            Check(keys[k].second == model[s].second[k].second);
        }
    }
}
bool Unique(std::vector<std::string> names)
{
    for (std::string& name : names)
        name = Upper(name);
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

// A file the writer made holds each section and each key of a section once,
// ignoring case, as both readers list them.
void CheckUnique(const std::string& path, std::size_t bound)
{
    const Library::Ini::CIniFile file(path);
    const std::vector<std::string> sections = file.GetSections();
    Check(Unique(sections));
    for (const std::string& section : sections)
    {
        std::vector<std::string> keys;
        for (const auto& record : file.GetRecords(section))
            keys.push_back(record.m_key);
        Check(Unique(keys));
    }
    std::vector<char> buffer(bound);
    const DWORD size = static_cast<DWORD>(buffer.size());
    Check(Unique(Split(buffer, lx_GetPrivateProfileSectionNames(buffer.data(), size, path.c_str()))));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The readers take the file as text: a NUL byte has no place in it.
    if (std::memchr(data, 0, size) != nullptr)
        return 0;
    static const std::string source = Path("source.ini");
    static const std::string copy = Path("copy.ini");
    WriteFile(source, data, size);
    const std::size_t bound = 2 * size + 64;

    const Model byClass = PlainPart(ReadClass(source));
    const Model byProfile = PlainPart(ReadProfile(source, bound));

    WriteModel(copy, byClass);
    CheckUnique(copy, bound);
    CheckHolds(ReadClass(copy), byClass);
    CheckHolds(PlainPart(ReadProfile(copy, bound)), byClass);

    WriteModel(copy, byProfile);
    CheckUnique(copy, bound);
    CheckHolds(PlainPart(ReadProfile(copy, bound)), byProfile);

    std::remove(source.c_str());
    std::remove(copy.c_str());
    return 0;
}
