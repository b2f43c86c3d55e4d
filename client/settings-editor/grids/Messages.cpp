#include "grids/Messages.h"

#include "text/MessageSink.h"
#include "vcl/Dialogs.h"

using namespace vcl;

namespace scrivel
{
namespace
{

TMessageRowHook rowHook = nullptr;

// What the model and the host services tell reaches the person as every
// message of the editor does: a box, or a row of the load-errors window in
// the loading mode. Set when the library is loaded, as the main window's
// class is registered; the reader puts its own over it while it reads.
class TMessageBoxSink final : public TMessageSink
{
public:
    void Tell(const AnsiString& text) override { ShowMessage(text); }
};
TMessageBoxSink messageBoxSink;
[[maybe_unused]] const bool kMessageBoxSinkSet = (SetMessageSink(&messageBoxSink), true);

bool IsWrapBreak(char c)
{
    return c == '\t' || c == ' ' || c == ',' || c == '-' || c == '.';
}

} // namespace

void SetMessageRowHook(TMessageRowHook next)
{
    rowHook = next;
}

void ShowMessage(const AnsiString& text)
{
    if (rowHook != nullptr && rowHook(text))
        return;
    vcl::ShowMessage(WrapMessageText(text));
}

int ConfirmYesNo(const AnsiString& question)
{
    return MessageDlg(question, mtConfirmation, mbYesNo, 0);
}

int ConfirmOkCancel(const AnsiString& question)
{
    return MessageDlg(question, mtConfirmation, mbOKCancel, 0);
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
        // The next line holds what the walk passed since the break.
        column = static_cast<int>(i - breakAt);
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
