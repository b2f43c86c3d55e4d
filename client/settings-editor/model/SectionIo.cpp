/*
 * Holds the shared low-level steps for reading settings sections: splitting lines, reading
 * numbers, comparing text without case and finding sections by prefix. The number readers trim
 * their text and report failure through the result, leaving it to the caller to tell the user. The
 * three case-blind tests rest on one byte comparison, which the section search uses as well.
 */
#include "model/SectionIo.h"

#include "model/SectionRules.h"
#include "text/DealerEditorUtils.h"
#include "text/LineRules.h"

using namespace vcl;

namespace scrivel
{

void SectionLines(TMemIniFile& ini, const AnsiString& section, TStringList& lines)
{
    ini.ReadSectionValues(section, lines);
}

bool LineKeyValue(const AnsiString& line, AnsiString& key, AnsiString& value)
{
    return SplitKeyValue(line, key, value);
}

bool ReadNumber(const AnsiString& text, double& value)
{
    return TryStrToFloat(Trim(text), value, PointFormat());
}

bool ReadInt(const AnsiString& text, int& value)
{
    return TryStrToInt(Trim(text), value);
}

bool ReadInt64(const AnsiString& text, std::int64_t& value)
{
    return TryStrToInt64(Trim(text), value);
}

bool ReadNonNegativeInt(const AnsiString& text, int& value)
{
    const AnsiString trimmed = Trim(text);
    // The digit test turns away "-1" and "+5", which a plain integer conversion would take.
    // Overflow is left to the conversion: "3000000000" passes this test but fails there.
    if (trimmed.empty() || trimmed.find_first_not_of("0123456789") != AnsiString::npos)
    {
        return false;
    }
    return TryStrToInt(trimmed, value);
}

AnsiString NumberText(double value)
{
    return SettingsFloatText(value);
}

namespace
{

// SameText's rule without the copies it makes: the same bytes once the
// Latin letters are in capitals.
bool SameLatinNoCase(const char* a, const char* b, std::size_t size)
{
    // Only bytes that differ are folded, and only a to z, so letters outside that range must match
    // exactly. The caller guarantees that both texts hold at least size bytes.
    for (std::size_t i = 0; i < size; ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x == y)
        {
            continue;
        }
        if (x >= 'a' && x <= 'z')
        {
            x = static_cast<char>(x - 'a' + 'A');
        }
        if (y >= 'a' && y <= 'z')
        {
            y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y)
        {
            return false;
        }
    }
    return true;
}

} // namespace

bool StartsNoCase(const AnsiString& text, const AnsiString& prefix)
{
    return text.size() >= prefix.size() && SameLatinNoCase(text.data(), prefix.data(), prefix.size());
}

bool EndsNoCase(const AnsiString& text, const AnsiString& suffix)
{
    // The size test must come first, or the subtraction would wrap below zero. For "ABC_X" and
    // "_x" the comparison starts at offset 5 - 2 = 3.
    return text.size() >= suffix.size() &&
           SameLatinNoCase(text.data() + text.size() - suffix.size(), suffix.data(), suffix.size());
}

bool SameNoCase(const AnsiString& a, const AnsiString& b)
{
    return a.size() == b.size() && SameLatinNoCase(a.data(), b.data(), a.size());
}

void CommaItems(const AnsiString& text, TStrings& items)
{
    items.Clear();
    AnsiString item;
    const auto flush = [&]
    {
        if (!item.empty())
        {
            items.Add(item);
        }
        item.clear();
    };
    // Blanks are dropped wherever they stand, so "A B, ,C" gives "AB" and "C".
    for (const char c : text)
    {
        if (c == ',' || c == '\r' || c == '\n')
        {
            flush();
        }
        else if (c != ' ' && c != '\t')
        {
            item += c;
        }
    }
    // The last item has no comma after it and would be lost without this call.
    flush();
}

void SectionsWithPrefix(TMemIniFile& ini, const AnsiString& prefix, TStringList& names)
{
    TStringList all;
    ini.ReadSectionsStartingWith(prefix, all);
    names.Clear();
    for (int i = 0; i < all.Count(); ++i)
    {
        // Each name is tested again here, so the result follows StartsNoCase whatever the ini's
        // own search returned.
        if (StartsNoCase(all.Strings(i), prefix))
        {
            names.Add(all.Strings(i));
        }
    }
}

} // namespace scrivel
