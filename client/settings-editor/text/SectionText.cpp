/*
 * Brings edited lists and numbers into the form the settings file holds, and reports lines that
 * cannot be read. The list functions build on JoinListItems, which reduces every separator to a
 * single comma; NormalizeList first looks for the "<ALL>" mark, and the sorted forms hand the
 * joined text on to NormalizeCommaList.
 */
#include "text/SectionText.h"

#include <cmath>

#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/MessageSink.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{

void ReportSectionError(const AnsiString& section, const AnsiString& line, const AnsiString& detail)
{
    AnsiString message = Text(TextId::SectionReadError) + section + "\r" + Text(TextId::SectionReadErrorLine) + line;
    if (!detail.empty())
    {
        message += "\r" + detail;
    }
    TellMessage(message);
}

AnsiString NormalizeList(const AnsiString& text, bool spaced)
{
    if (text.size() < 100 && LowerCase(Trim(text)) == "<all>")
    {
        return "<ALL>";
    }
    return JoinListItems(text, spaced);
}

void TellAllReadAsCode(const AnsiString& section, const AnsiString& line, const AnsiString& value)
{
    // "<All>" is reported, " <ALL> " is not: only the spelling counts, not blanks around it.
    if (NormalizeList(value, false) == "<ALL>" && Trim(value) != "<ALL>")
    {
        ReportSectionError(section, line, Text(TextId::ReaderAllAsCode));
    }
}

AnsiString JoinListItems(const AnsiString& text, bool spaced)
{
    AnsiString list;
    for (const char c : text)
    {
        if (c == '\r' || c == '\n' || c == ' ' || c == ',')
        {
            // Runs of separators leave one comma and leading ones none, so " a, ,b," becomes "a,b"
            // once the last comma is dropped below.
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

AnsiString NormalizeCodeList(const AnsiString& text, bool spaced)
{
    AnsiString output;
    NormalizeCommaList(JoinListItems(text, false), true, spaced, output);
    return output;
}

AnsiString SettingsFloatText(double value)
{
    // The general form reads back for nearly every value; one that needs
    // more than 15 digits gets the few more it needs.
    const AnsiString general = FloatToStr(value, PointFormat());
    double back = 0;
    // The comparison is exact: 0.1 passes as "0.1", but the sum 0.1 + 0.2 gives "0.3", which reads
    // back as another double and goes on to the loop. NaN never equals itself, so non-finite
    // values leave here.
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

} // namespace scrivel
