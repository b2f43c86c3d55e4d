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

bool StartsNoCase(const AnsiString& text, const AnsiString& prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

bool EndsNoCase(const AnsiString& text, const AnsiString& suffix)
{
    return text.size() >= suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

bool SameNoCase(const AnsiString& a, const AnsiString& b)
{
    return SameText(a, b);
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
    flush();
}

void SectionsWithPrefix(TMemIniFile& ini, const AnsiString& prefix, TStringList& names)
{
    TStringList all;
    ini.ReadSectionsStartingWith(prefix, all);
    names.Clear();
    for (int i = 0; i < all.Count(); ++i)
    {
        if (StartsNoCase(all.Strings(i), prefix))
        {
            names.Add(all.Strings(i));
        }
    }
}

} // namespace scrivel
