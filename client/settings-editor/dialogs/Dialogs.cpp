#include "dialogs/Dialogs.h"

#include "windows.h"

using namespace vcl;

namespace scrivel
{
namespace
{

struct LoadingState
{
    bool active = false;
    std::vector<TLoadErrorRow> rows;
};

LoadingState& Loading()
{
    static LoadingState state;
    return state;
}

// A line break, CR LF or a lone CR, shows as one blank in the row; a lone
// LF stays.
AnsiString RowText(const AnsiString& text)
{
    AnsiString row;
    row.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r')
        {
            row += ' ';
            if (i + 1 < text.size() && text[i + 1] == '\n')
            {
                ++i;
            }
            continue;
        }
        row += text[i];
    }
    return row;
}

bool IsWrapBreak(char c)
{
    return c == '\t' || c == ' ' || c == ',' || c == '-' || c == '.';
}

} // namespace

void BeginLoadingMode()
{
    Loading().active = true;
    Loading().rows.clear();
}

void EndLoadingMode()
{
    Loading().active = false;
}

bool LoadingMode()
{
    return Loading().active;
}

const std::vector<TLoadErrorRow>& LoadErrorRows()
{
    return Loading().rows;
}

void ShowMessage(const AnsiString& text)
{
    LoadingState& loading = Loading();
    if (loading.active)
    {
        loading.rows.push_back({IntToStr(static_cast<std::int64_t>(loading.rows.size()) + 1), RowText(text)});
        return;
    }
    MessageBoxA(GetActiveWindow(), WrapMessageText(text).c_str(), "", MB_OK);
}

AnsiString WrapMessageText(const AnsiString& text)
{
    constexpr int kWidth = 256;
    const std::size_t size = text.size();
    AnsiString wrapped;
    std::size_t lineStart = 0;
    std::size_t breakAt = AnsiString::npos;
    int column = 1;
    std::size_t i = 0;
    while (i < size)
    {
        bool existing = false;
        if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
        {
            ++i;
            breakAt = i;
            existing = true;
        }
        else if (IsWrapBreak(text[i]))
        {
            breakAt = i;
        }
        ++column;
        const bool wide = column > kWidth && breakAt != AnsiString::npos && breakAt >= lineStart;
        if (!existing && !wide)
        {
            ++i;
            continue;
        }
        wrapped.append(text, lineStart, breakAt + 1 - lineStart);
        std::size_t next = breakAt + 1;
        bool brokenAlready = false;
        while (next < size && (IsWrapBreak(text[next]) || text[next] == '\r' || text[next] == '\n'))
        {
            brokenAlready = brokenAlready || text[next] == '\n';
            ++next;
        }
        // A line the width ended gets its break, unless the text breaks it
        // right there itself.
        if (!existing && !brokenAlready && next < size)
        {
            wrapped += "\r\n";
        }
        column = 1 + static_cast<int>(i - breakAt);
        lineStart = breakAt + 1;
        breakAt = AnsiString::npos;
        i = next > i ? next : i + 1;
    }
    if (lineStart < size)
    {
        wrapped.append(text, lineStart, AnsiString::npos);
    }
    return wrapped;
}

} // namespace scrivel
