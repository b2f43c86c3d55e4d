#include "text/MemIniFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/DealerEditorUtils.h"
#include "text/SectionText.h"

using namespace vcl;

namespace scrivel
{
namespace
{

AnsiString LineName(const AnsiString& line)
{
    const std::size_t at = line.find('=');
    return at == AnsiString::npos ? line : line.substr(0, at);
}

// No text makes a line of its own: a CR or LF inside a section name, key or
// value is written as a blank.
AnsiString OneLine(AnsiString text)
{
    for (char& c : text)
    {
        if (c == '\r' || c == '\n')
        {
            c = ' ';
        }
    }
    return text;
}

// The code page's bytes case-folded as the system's collation folds them:
// AnsiCompareText finds two names equal exactly when they are as long and
// their folded bytes are the same, so a key is matched without a collation
// call or a copy of the line's name.
const std::array<unsigned char, 256>& FoldedBytes()
{
    static const std::array<unsigned char, 256> folded = []
    {
        std::array<unsigned char, 256> table{};
        for (int c = 0; c < 256; ++c)
        {
            table[static_cast<std::size_t>(c)] =
                static_cast<unsigned char>(AnsiUpperCase(AnsiString(1, static_cast<char>(c)))[0]);
        }
        return table;
    }();
    return folded;
}

// Whether the line's name (the text before its first "=", or all of it) is
// the key, letter case ignored.
bool LineHasKey(const AnsiString& line, const AnsiString& key)
{
    const std::size_t at = line.find('=');
    const std::size_t length = at == AnsiString::npos ? line.size() : at;
    if (length != key.size())
    {
        return false;
    }
    const std::array<unsigned char, 256>& folded = FoldedBytes();
    for (std::size_t i = 0; i < length; ++i)
    {
        if (folded[static_cast<unsigned char>(line[i])] != folded[static_cast<unsigned char>(key[i])])
        {
            return false;
        }
    }
    return true;
}

bool KeepsFileOrder(const AnsiString& section)
{
    return StrStartsWith("changefutclientcodes_", section, true);
}

[[noreturn]] void RaiseCreateError(const AnsiString& fileName, int error)
{
    throw EFCreateError(Format("Cannot create file \"%s\": %s", fileName, std::strerror(error)));
}

} // namespace

TMemIniFile::TMemIniFile(const AnsiString& fileName) : TCustomIniFile(fileName)
{
    TStringList lines;
    if (!fileName.empty() && FileExists(fileName))
    {
        lines.LoadFromFile(fileName);
    }
    ParseLines(lines);
}

TMemIniFile::~TMemIniFile()
{
    Clear();
}

TStringListEx* TMemIniFile::Lines(int index) const
{
    return static_cast<TStringListEx*>(sections_.Objects(index));
}

TStringListEx* TMemIniFile::NewLineList(const AnsiString& name)
{
    auto* lines = new TStringListEx();
    if (!KeepsFileOrder(name))
    {
        lines->SetCaseSensitive(true);
        lines->SetSorted(true);
        lines->SetDuplicates(dupIgnore);
    }
    return lines;
}

void TMemIniFile::ForgetCache() const
{
    cachedName_.clear();
    cachedIndex_ = -1;
}

void TMemIniFile::Clear()
{
    for (int i = 0; i < sections_.Count(); ++i)
    {
        delete Lines(i);
    }
    sections_.Clear();
    byName_.clear();
    byFoldedName_.clear();
    nulLines_.clear();
    ordered_ = true;
    ForgetCache();
}

void TMemIniFile::IndexSections() const
{
    byFoldedName_.clear();
    byName_.clear();
    for (int i = 0; i < sections_.Count(); ++i)
    {
        byName_.emplace(AnsiUpperCase(sections_.Strings(i)), i);
    }
}

void TMemIniFile::SortSections() const
{
    if (ordered_)
    {
        return;
    }
    // The names differ once case-folded, so the order is total.
    sections_.Sort();
    IndexSections();
    ordered_ = true;
    ForgetCache();
}

int TMemIniFile::LookupSection(const AnsiString& name, bool keepCache)
{
    if (name == cachedName_ && !cachedName_.empty())
    {
        return cachedIndex_;
    }
    const auto found = byName_.find(AnsiUpperCase(name));
    const int index = found == byName_.end() ? -1 : found->second;
    if (!keepCache)
    {
        cachedName_ = name;
        cachedIndex_ = index;
    }
    return index;
}

TStringListEx* TMemIniFile::FindOrAddSection(const AnsiString& name)
{
    const int index = LookupSection(name, true);
    if (index >= 0)
    {
        return Lines(index);
    }
    TStringListEx* lines = NewLineList(name);
    const int added = sections_.AddObject(name, lines);
    byName_.emplace(AnsiUpperCase(name), added);
    byFoldedName_.clear();
    if (added > 0 && AnsiCompareText(sections_.Strings(added - 1), name) > 0)
    {
        ordered_ = false;
    }
    ForgetCache();
    return lines;
}

int TMemIniFile::FindKeyLine(const TStringListEx& lines, const AnsiString& key)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        if (LineHasKey(lines.Strings(i), key))
        {
            return i;
        }
    }
    return -1;
}

void TMemIniFile::ParseLines(const TStrings& lines)
{
    Clear();
    TStringListEx* current = nullptr;
    AnsiString currentName;
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString line = Trim(lines.Strings(i));
        if (line.find('\0') != AnsiString::npos)
        {
            nulLines_.push_back({currentName, lines.Strings(i)});
        }
        const std::size_t comment = line.find(';');
        if (comment != AnsiString::npos)
        {
            line = Trim(line.substr(0, comment));
        }
        if (line.empty())
        {
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        {
            // A header met again keeps its first spelling and its lines;
            // what follows joins them.
            current = FindOrAddSection(line.substr(1, line.size() - 2));
            // The name as first spelt: sections are not reordered while
            // the file is read.
            currentName = sections_.Strings(LookupSection(line.substr(1, line.size() - 2), true));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!current || equals == AnsiString::npos || equals == 0)
        {
            continue;
        }
        current->Add(TrimRight(line.substr(0, equals)) + "=" + TrimLeft(line.substr(equals + 1)));
    }
}

AnsiString TMemIniFile::ReadString(const AnsiString& section, const AnsiString& key, const AnsiString& fallback)
{
    const int index = LookupSection(section, false);
    if (index < 0)
    {
        return fallback;
    }
    const TStringListEx& lines = *Lines(index);
    const int at = FindKeyLine(lines, key);
    if (at < 0)
    {
        return fallback;
    }
    const AnsiString line = lines.Strings(at);
    return line.substr(line.find('=') + 1);
}

void TMemIniFile::WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value)
{
    TStringListEx* lines = FindOrAddSection(OneLine(section));
    const int at = FindKeyLine(*lines, OneLine(key));
    if (at >= 0)
    {
        lines->Delete(at);
    }
    lines->Add(OneLine(key) + "=" + OneLine(value));
}

void TMemIniFile::AddValue(const AnsiString& section, const AnsiString& key, const AnsiString& value)
{
    FindOrAddSection(OneLine(section))->Add(OneLine(key) + "=" + OneLine(value));
}

void TMemIniFile::AddFloat(const AnsiString& section, const AnsiString& key, double value)
{
    AddValue(section, key, SettingsFloatText(value));
}

void TMemIniFile::ReadSection(const AnsiString& section, TStrings& strings)
{
    strings.Clear();
    const int index = LookupSection(section, false);
    if (index < 0)
    {
        return;
    }
    const TStringListEx& lines = *Lines(index);
    for (int i = 0; i < lines.Count(); ++i)
    {
        strings.Add(LineName(lines.Strings(i)));
    }
}

void TMemIniFile::ReadSections(TStrings& strings)
{
    strings.Clear();
    SortSections();
    ForgetCache();
    for (int i = 0; i < sections_.Count(); ++i)
    {
        strings.Add(sections_.Strings(i));
    }
}

void TMemIniFile::ReadSectionsStartingWith(const AnsiString& prefix, TStrings& strings)
{
    strings.Clear();
    SortSections();
    ForgetCache();
    if (byFoldedName_.empty())
    {
        byFoldedName_.reserve(byName_.size());
        for (const auto& entry : byName_)
        {
            byFoldedName_.push_back(&entry);
        }
        std::sort(byFoldedName_.begin(), byFoldedName_.end(),
                  [](const auto* a, const auto* b) { return a->first < b->first; });
    }
    const AnsiString folded = AnsiUpperCase(prefix);
    auto at = std::lower_bound(byFoldedName_.begin(), byFoldedName_.end(), folded,
                               [](const auto* entry, const AnsiString& text) { return entry->first < text; });
    std::vector<int> indexes;
    for (; at != byFoldedName_.end() && (*at)->first.starts_with(folded); ++at)
    {
        indexes.push_back((*at)->second);
    }
    std::sort(indexes.begin(), indexes.end());
    for (const int index : indexes)
    {
        strings.Add(sections_.Strings(index));
    }
}

void TMemIniFile::ReadSectionValues(const AnsiString& section, TStrings& strings)
{
    strings.Clear();
    const int index = LookupSection(section, false);
    if (index < 0)
    {
        return;
    }
    strings.AddStrings(*Lines(index));
}

bool TMemIniFile::SectionExists(const AnsiString& section)
{
    return LookupSection(section, false) >= 0;
}

bool TMemIniFile::ValueExists(const AnsiString& section, const AnsiString& key)
{
    const int index = LookupSection(section, false);
    return index >= 0 && FindKeyLine(*Lines(index), key) >= 0;
}

void TMemIniFile::EraseSection(const AnsiString& section)
{
    const int index = LookupSection(section, true);
    if (index < 0)
    {
        return;
    }
    delete Lines(index);
    sections_.Delete(index);
    IndexSections();
    ForgetCache();
}

void TMemIniFile::DeleteKey(const AnsiString& section, const AnsiString& key)
{
    const int index = LookupSection(section, true);
    if (index < 0)
    {
        return;
    }
    TStringListEx& lines = *Lines(index);
    const int at = FindKeyLine(lines, key);
    if (at >= 0)
    {
        lines.Delete(at);
    }
}

void TMemIniFile::BuildLines(TStrings& strings) const
{
    strings.Clear();
    SortSections();
    for (int i = 0; i < sections_.Count(); ++i)
    {
        strings.Add("[" + sections_.Strings(i) + "]");
        strings.AddStrings(*Lines(i));
        strings.Add("");
    }
}

void TMemIniFile::UpdateFile()
{
    TStringList lines;
    BuildLines(lines);
    const AnsiString text = lines.Text();
    const AnsiString& target = FileName();
    const AnsiString temporary = target + ".tmp" + IntToStr(static_cast<std::int64_t>(getpid()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
    {
        RaiseCreateError(target, errno);
    }
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temporary.c_str());
            RaiseCreateError(target, error);
        }
        written += static_cast<std::size_t>(n);
    }
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced != 0 || closed != 0)
    {
        const int error = synced != 0 ? synced : closed;
        ::unlink(temporary.c_str());
        RaiseCreateError(target, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0)
    {
        const int error = errno;
        ::unlink(temporary.c_str());
        RaiseCreateError(target, error);
    }
}

} // namespace scrivel
