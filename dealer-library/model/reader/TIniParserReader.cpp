// The settings reader: construction from a file or a text, the dictionary
// and its lookups, the typed getters, the name lists and the bounded
// copies into callers' buffers.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>

#include "CodeLists.h"
#include "Errors.h"
#include "FileText.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniParser.h"

namespace
{
// Copies the slices, each followed by a NUL, then one more NUL, when they
// fit into size bytes, and answers the bytes written; otherwise writes the
// empty list (two NULs) when two bytes fit and answers the size needed.
template <class Slices>
long writeNulList(const Slices& slices, char* buffer, size_t size)
{
    size_t needed = 1;
    slices([&needed](std::string_view a, std::string_view b) { needed += a.size() + b.size() + 1; });
    if (buffer == nullptr || needed > size)
    {
        if (buffer != nullptr && size >= 2)
        {
            buffer[0] = '\0';
            buffer[1] = '\0';
        }
        return static_cast<long>(needed);
    }
    char* out = buffer;
    slices(
        [&out](std::string_view a, std::string_view b)
        {
            out = std::copy(a.begin(), a.end(), out);
            out = std::copy(b.begin(), b.end(), out);
            *out++ = '\0';
        });
    *out++ = '\0';
    return static_cast<long>(out - buffer);
}
} // namespace

void TIniParser::sortByBytes(std::vector<const std::string*>& names)
{
    // The two orders differ only where a letter's case, or a byte between
    // the upper- and lower-case letters, decides; so the names come in long
    // runs that are in byte order already (all of them when the names are
    // written in one manner). The runs are merged pairwise, pass by pass:
    // a few passes over a few runs, where sorting afresh would compare every
    // name's long shared beginning log n times.
    const auto byBytes = [](const std::string* a, const std::string* b) { return *a < *b; };
    std::vector<size_t> runs{0};
    for (size_t i = 1; i < names.size(); ++i)
    {
        if (byBytes(names[i], names[i - 1]))
        {
            runs.push_back(i);
        }
    }
    runs.push_back(names.size());
    if (runs.size() <= 2)
    {
        return;
    }
    std::vector<const std::string*> merged(names.size());
    std::vector<size_t> next;
    while (runs.size() > 2)
    {
        next.assign(1, 0);
        size_t r = 0;
        for (; r + 2 < runs.size(); r += 2)
        {
            std::merge(names.begin() + static_cast<std::ptrdiff_t>(runs[r]),
                       names.begin() + static_cast<std::ptrdiff_t>(runs[r + 1]),
                       names.begin() + static_cast<std::ptrdiff_t>(runs[r + 1]),
                       names.begin() + static_cast<std::ptrdiff_t>(runs[r + 2]),
                       merged.begin() + static_cast<std::ptrdiff_t>(runs[r]), byBytes);
            next.push_back(runs[r + 2]);
        }
        // An odd run out goes over as it is.
        if (r + 1 < runs.size())
        {
            std::copy(names.begin() + static_cast<std::ptrdiff_t>(runs[r]), names.end(),
                      merged.begin() + static_cast<std::ptrdiff_t>(runs[r]));
            next.push_back(runs.back());
        }
        names.swap(merged);
        runs.swap(next);
    }
}

TIniParser::TIniParser() = default;

TIniParser::TIniParser(const char* source, int sourceType, char comment, unsigned flags)
{
    Init(source, sourceType, comment, flags);
}

TIniParser::~TIniParser() = default;

void TIniParser::clearAll()
{
    CErrors errors;
    errors += SetIniSectionCodes();
    errors += SetPartIniSectionCodes();
    errors += SetIniParamCodes();
    errors += SetPartIniParamCodes();
    errors += SetPriceTypes();
    CErrors::ThrowExceptionIfErrorsOccurred(errors);
    m_sections.clear();
    m_cval.clear();
    m_templateClientLists.clear();
    m_names = SectionNames();
    m_paramStrings.clear();
}

const std::string& TIniParser::paramString(const DL::TIniText& value) const
{
    // Keyed by where the value's bytes stand; an edit may put other bytes
    // there since, so the copy is checked and renewed.
    std::string& kept = m_paramStrings[value.data()];
    if (std::string_view(kept) != value)
    {
        kept.assign(value.data(), value.size());
    }
    return kept;
}

bool TIniParser::Init(const char* source, int sourceType, char comment, unsigned /*flags*/)
{
    if (sourceType == SOURCE_TEXT && source != nullptr)
    {
        return InitFromText(std::string_view(source), comment);
    }
    clearAll();
    if (sourceType == SOURCE_FILE && source != nullptr)
    {
        std::string text;
        if (DL::ReadFileText(source, text))
        {
            // The reader keeps the string read, as it keeps any text handed over.
            return InitFromText(std::move(text), comment);
        }
    }
    DivideSectionsIntoGroups();
    return false;
}

bool TIniParser::InitFromText(std::string_view text, char comment)
{
    clearAll();
    DL::TSectionOrder order;
    DL::ParseSettings_T(text, comment, &m_sections, m_cval, &order);
    InitSectionNames();
    divideSections(&order);
    return true;
}

bool TIniParser::InitFromText(std::string&& text, char comment)
{
    clearAll();
    DL::TSectionOrder order;
    DL::ParseSettingsText(std::move(text), comment, &m_sections, m_cval, &order);
    InitSectionNames();
    divideSections(&order);
    return true;
}

void TIniParser::RefreshSectionNames()
{
    InitSectionNames();
    m_templateClientLists.clear();
}

void TIniParser::InitSectionNames()
{
    m_names = SectionNames();
}

const TIniParser::SectionNames& TIniParser::names() const
{
    if (m_names.ready)
    {
        return m_names;
    }
    SectionNames& built = m_names;
    built.up.reserve(m_sections.size());
    built.written.reserve(m_sections.size());
    built.upOrdered.reserve(m_sections.size());
    // The dictionary orders names by their upper-case bytes, so their upper
    // cases come out of it sorted. The spellings as written are sorted by
    // their bytes through pointers, and copied once.
    std::vector<const std::string*> written;
    written.reserve(m_sections.size());
    for (const auto& [name, parameters] : m_sections)
    {
        written.push_back(&name);
        built.up.push_back(DL::StrUpper(name));
    }
    sortByBytes(written);
    for (const std::string* name : written)
    {
        built.written.push_back(*name);
        built.upOrdered.push_back(DL::StrUpper(*name));
    }
    built.ready = true;
    return m_names;
}

TIniParser::TSectionIt TIniParser::FindIniSection(const std::string& name)
{
    return m_sections.find(name);
}

TIniParser::TSectionCIt TIniParser::FindIniSection(const std::string& name) const
{
    return m_sections.find(name);
}

TIniParser::TSectionIt TIniParser::FindIniSection(DL::EIniSectCodeNum code)
{
    return m_sections.find(GetIniSectCode(code));
}

TIniParser::TSectionCIt TIniParser::FindIniSection(DL::EIniSectCodeNum code) const
{
    return m_sections.find(GetIniSectCode(code));
}

const DL::TSettingsSection& TIniParser::FindIniSectionRef(const std::string& name) const
{
    const auto it = m_sections.find(name);
    return it == m_sections.end() ? m_emptySection : it->second;
}

const DL::TSettingsSection& TIniParser::FindIniSectionRef(DL::EIniSectCodeNum code) const
{
    return FindIniSectionRef(GetIniSectCode(code));
}

bool TIniParser::IsSectionExist(const std::string& name) const
{
    return m_sections.find(name) != m_sections.end();
}

DL::TSettingsSection TIniParser::GetIniSection(const std::string& name) const
{
    return FindIniSectionRef(name);
}

DL::TSettingsSection TIniParser::GetIniSection(DL::EIniSectCodeNum code) const
{
    return FindIniSectionRef(GetIniSectCodeUp(code));
}

bool TIniParser::DoesSectionEmpty(const std::string& name) const
{
    // The dictionary, as the name lists may be older than the last edit.
    return m_sections.find(name) != m_sections.end();
}

std::vector<std::string> TIniParser::GetIniSettingByKey(const DL::TSettingsSection* section, const std::string& key)
{
    const DL::TIniFound value = FindParam(section, key);
    return value == nullptr ? std::vector<std::string>() : DL::BoardListToVector(value->c_str(), ',', false);
}

long TIniParser::GetIniSectionNames(char* buffer, size_t size) const
{
    return writeNulList(
        [this](auto&& emit)
        {
            for (const auto& entry : m_sections)
            {
                emit(entry.first, std::string_view());
            }
        },
        buffer, size);
}

void TIniParser::GetSectionNamesFromParser(std::vector<std::string>& names, const std::string& prefix, bool cut) const
{
    const std::string prefixUp = DL::StrUpper(prefix);
    for (const auto& entry : m_sections)
    {
        if (!DL::StringStartsCaseSens(DL::StrUpper(entry.first), prefixUp))
        {
            continue;
        }
        if (!cut)
        {
            names.push_back(entry.first);
        }
        else if (entry.first.size() > prefix.size())
        {
            names.push_back(entry.first.substr(prefix.size()));
        }
    }
}

const DL::TSettingsSection* TIniParser::SectionOf(const std::string& name) const
{
    const auto it = m_sections.find(name);
    return it == m_sections.end() ? nullptr : &it->second;
}

const DL::TSettingsSection* TIniParser::SectionOf(TSectionCIt it) const
{
    return it == m_sections.end() ? nullptr : &it->second;
}

DL::TIniFound TIniParser::FindParam(const DL::TSettingsSection* section, const std::string& key)
{
    if (section == nullptr)
    {
        return nullptr;
    }
    return section->value(key);
}

DL::TIniFound TIniParser::FindParam(const DL::TSettingsSection* section, EIniParamCodeNum code)
{
    return FindParam(section, GetIniParamCode(code));
}

int32_t TIniParser::ReadInt(const std::string& text)
{
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

double TIniParser::ReadDouble(const std::string& text)
{
    return DL::StrToDouble(text.c_str());
}

int32_t TIniParser::ReadInt(const DL::TIniText& text)
{
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

double TIniParser::ReadDouble(const DL::TIniText& text)
{
    return DL::StrToDouble(text.c_str());
}

void TIniParser::SetIniParam(TSectionIt section, const std::string& key, const std::string& value)
{
    if (section == m_sections.end())
    {
        return;
    }
    section->second.insert_or_assign(key, value);
}

void TIniParser::SetIniParam(TSectionIt section, const std::string& key, const char* value)
{
    SetIniParam(section, key, std::string(value == nullptr ? "" : value));
}

void TIniParser::SetIniParam(TSectionIt section, const std::string& key, int32_t value)
{
    SetIniParam(section, key, DL::IntToString(value));
}

void TIniParser::SetIniParam(TSectionIt section, const std::string& key, double value)
{
    // Stream output in the C locale, whatever the process locale.
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    SetIniParam(section, key, stream.str());
}

long TIniParser::GetIniSection(const char* name, char* buffer, size_t size) const
{
    const DL::TSettingsSection* section = name == nullptr ? nullptr : SectionOf(std::string(name));
    if (section == nullptr || section->empty())
    {
        if (buffer != nullptr && size >= 1)
        {
            buffer[0] = '\0';
        }
        return 0;
    }
    return writeNulList(
        [section](auto&& emit)
        {
            for (const auto& [key, value] : *section)
            {
                emit(key + "=", value);
            }
        },
        buffer, size);
}

long TIniParser::GetIniParamString(const char* section, const char* key, char* buffer, size_t size,
                                   const char* defaultValue) const
{
    const std::string fallback = defaultValue == nullptr ? std::string() : std::string(defaultValue);
    const DL::TIniFound found =
        section == nullptr || key == nullptr ? nullptr : FindParam(SectionOf(std::string(section)), std::string(key));
    const std::string& value = found == nullptr ? fallback : *found;
    if (buffer == nullptr || value.size() + 1 > size)
    {
        if (buffer != nullptr && size >= 1)
        {
            buffer[0] = '\0';
        }
        return static_cast<long>(value.size() + 1);
    }
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return static_cast<long>(value.size());
}

std::string TIniParser::GetCanonicalText() const
{
    std::string text;
    AppendCanonicalText(text);
    return text;
}

void TIniParser::AppendCanonicalText(std::string& text, bool apart) const
{
    // Appended piece by piece: a large library is written without a
    // string of its own per section.
    const auto appendLine = [&text](std::string_view key, std::string_view value)
    {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    };
    const auto appendHeader = [&text](std::string_view name)
    {
        text += '[';
        text += name;
        text += "]\n";
    };
    const std::string& clientCvalUp = GetIniSectCodeUp(DL::iscClientCval);
    bool cvalWritten = m_cval.empty();
    for (const auto& [name, parameters] : m_sections)
    {
        std::string_view entryHeader = name;
        // Another spelling of the name, for one of two headers.
        std::string spelt;
        if (!cvalWritten && DL::StrUpper(name) == clientCvalUp)
        {
            // The first ClientCval section's lines live apart from its
            // dictionary entry; a later section of that name fills the entry.
            std::string_view cvalHeader = name;
            if (apart && !parameters.empty())
            {
                // A capital lowered sorts after the name; else a small
                // letter raised sorts before it.
                spelt = name;
                const auto capital =
                    std::find_if(spelt.begin(), spelt.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
                if (capital != spelt.end())
                {
                    *capital = static_cast<char>(*capital - 'A' + 'a');
                    entryHeader = spelt;
                }
                else
                {
                    const auto small =
                        std::find_if(spelt.begin(), spelt.end(), [](char c) { return c >= 'a' && c <= 'z'; });
                    *small = static_cast<char>(*small - 'a' + 'A');
                    cvalHeader = spelt;
                }
            }
            appendHeader(cvalHeader);
            for (const auto& [key, value] : m_cval)
            {
                appendLine(key, value);
            }
            cvalWritten = true;
        }
        if (!parameters.empty())
        {
            appendHeader(entryHeader);
            for (const auto& [key, value] : parameters)
            {
                appendLine(key, value);
            }
        }
    }
    if (!cvalWritten)
    {
        appendHeader(GetIniSectCode(DL::iscClientCval));
        for (const auto& [key, value] : m_cval)
        {
            appendLine(key, value);
        }
    }
}
