#include "model/SectionRules.h"

#include <cmath>

#include "model/ClassDirectory.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "text/MessageSink.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{

void ReportSectionError(const AnsiString& section, const AnsiString& line, const AnsiString& detail)
{
    AnsiString message = Text(TextId::SectionReadError) + section + "\r\n" + Text(TextId::SectionReadErrorLine) + line;
    if (!detail.empty())
    {
        message += "\r\n" + detail;
    }
    TellMessage(message);
}

AnsiString InvalidClassesMessage(const AnsiString& line, const AnsiString& invalidClasses)
{
    return Text(TextId::InvalidValue) + line + "\r\n" + Text(TextId::InvalidClass) + invalidClasses;
}

AnsiString NormalizeList(const AnsiString& text, bool spaced)
{
    if (text.size() < 100 && LowerCase(Trim(text)) == "<all>")
    {
        return "<ALL>";
    }
    AnsiString list;
    for (const char c : text)
    {
        if (c == '\r' || c == '\n' || c == ' ' || c == ',')
        {
            if (!list.empty() && list.back() != ',')
            {
                list += ',';
            }
            continue;
        }
        list += c;
    }
    if (!list.empty() && list.back() == ',')
    {
        list.pop_back();
    }
    return spaced ? StringReplace(list, ",", ", ", rfReplaceAll) : list;
}

AnsiString NormalizeSortedListCase(const AnsiString& text, bool spaced, bool caseSensitive)
{
    AnsiString output;
    NormalizeCommaList(NormalizeList(text, false), caseSensitive, spaced, output);
    return output;
}

AnsiString NormalizeSortedList(const AnsiString& text, bool spaced)
{
    return NormalizeSortedListCase(text, spaced, false);
}

AnsiString SettingsFloatText(double value)
{
    // The general form reads back for nearly every value; one that needs
    // more than 15 digits gets the few more it needs.
    const AnsiString general = FloatToStr(value, PointFormat());
    double back = 0;
    if (!std::isfinite(value) || (TryStrToFloat(general, back, PointFormat()) && back == value))
    {
        return general;
    }
    for (const char* picture : {"%.16G", "%.17G"})
    {
        const AnsiString precise = Format(picture, value);
        if (TryStrToFloat(precise, back, PointFormat()) && back == value)
        {
            return precise;
        }
    }
    return Format("%.17G", value);
}

bool TryReadNumber(const AnsiString& text, double& value)
{
    return TryStrToFloat(Trim(text), value, PointFormat());
}

namespace
{

void ClassItems(const AnsiString& classList, TStringList& items)
{
    SplitToStringList(items, StringReplace(classList, " ", "", rfReplaceAll), ",\r\n", true);
}

bool KnownClass(const AnsiString& item, bool allowGroups)
{
    const TClassDirectory& directory = ClassDirectory();
    return directory.ClassExists(item) || (allowGroups && directory.GroupOfInstrumentsExists(item));
}

} // namespace

AnsiString FindUnknownClass(const AnsiString& classList, bool allowGroups)
{
    TStringList items;
    ClassItems(classList, items);
    for (int i = 0; i < items.Count(); ++i)
    {
        if (!KnownClass(items.Strings(i), allowGroups))
        {
            return items.Strings(i);
        }
    }
    return {};
}

bool AllClassesKnown(const AnsiString& classList, bool allowGroups)
{
    return FindUnknownClass(classList, allowGroups).empty();
}

bool SplitKnownClasses(AnsiString& classList, AnsiString& invalid)
{
    TStringList items;
    ClassItems(classList, items);
    AnsiString known;
    invalid.clear();
    for (int i = 0; i < items.Count(); ++i)
    {
        AppendCommaItem(KnownClass(items.Strings(i), false) ? known : invalid, items.Strings(i));
    }
    classList = known;
    return invalid.empty();
}

bool KeepKnownClasses(const AnsiString& line, AnsiString& classes)
{
    AnsiString invalid;
    if (!SplitKnownClasses(classes, invalid))
    {
        TellMessage(InvalidClassesMessage(line, invalid));
    }
    return !classes.empty();
}

} // namespace scrivel
