#include "dialogs/Dialogs.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "dialogs/EditIQ.h"
#include "dialogs/ErrorsOnLoading.h"
#include "resources/Texts.h"
#include "text/MessageSink.h"
#include "vcl/Dialogs.h"
#include "windows.h"

using namespace vcl;

namespace scrivel
{
namespace
{

bool loadingMode = false;
char clientCodeDelimiter = '\0';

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

// ------------------------------------------------------------ key filters

enum TKeyClass : unsigned
{
    kDigits = 1,
    kUpperLatin = 2,
    kLowerLatin = 4,
    kAboveBlank = 8,
};

struct TKeyFilterRule
{
    bool upper;
    bool stopToComma;
    unsigned classes;
    const char* chars;
};

bool IsControlKey(char key)
{
    return key == 3 || key == 8 || key == 13 || key == 22 || key == 24;
}

bool IsGrammarChar(char key)
{
    return key == ';' || key == '=' || key == ',' || key == '[' || key == ']';
}

bool Accepts(const TKeyFilterRule& rule, char key, char delimiter)
{
    const auto byte = static_cast<unsigned char>(key);
    if ((rule.classes & kDigits) && key >= '0' && key <= '9')
        return true;
    if ((rule.classes & kUpperLatin) && key >= 'A' && key <= 'Z')
        return true;
    if ((rule.classes & kLowerLatin) && key >= 'a' && key <= 'z')
        return true;
    if ((rule.classes & kAboveBlank) && byte > ' ')
        return key != delimiter && !IsGrammarChar(key);
    return key != '\0' && std::string_view(rule.chars).find(key) != std::string_view::npos;
}

void ApplyKeyFilter(const TKeyFilterRule& rule, char& key, char delimiter)
{
    if (IsControlKey(key))
        return;
    if (rule.upper && key >= 'a' && key <= 'z')
        key = static_cast<char>(key - 'a' + 'A');
    if (rule.stopToComma && key == '.')
        key = ',';
    if (!Accepts(rule, key, delimiter))
    {
        MessageBeep(MB_OK);
        key = '\0';
    }
}

#define SCRIVEL_KEY_FILTER(name, upper, stopToComma, classes, chars)                                                   \
    constexpr TKeyFilterRule k##name{upper, stopToComma, classes, chars};
#include "dialogs/KeyFilters.def"

// ------------------------------------------------------------ code prompts

enum TPromptStart
{
    cpDefault,
    cpResult,
};
enum TPromptCancel
{
    cpKeep,
    cpEmpty,
};

struct TCodePromptRule
{
    int limit;
    void (*withFlag)(char&);
    void (*withoutFlag)(char&);
    TPromptStart start;
    TPromptCancel cancelled;
};

#define SCRIVEL_CODE_PROMPT(name, limit, withFlag, withoutFlag, start, cancelled)                                      \
    const TCodePromptRule k##name{limit, &withFlag, &withoutFlag, start, cancelled};
#define SCRIVEL_PLAIN_CODE_PROMPT(name, limit, filter, start, cancelled)                                               \
    const TCodePromptRule k##name{limit, &filter, &filter, start, cancelled};
#include "dialogs/CodePrompts.def"

// Trims and cuts the answer to the code's length.
void RunCodePrompt(const TCodePromptRule& rule, const AnsiString& caption, const AnsiString& prompt,
                   const AnsiString& fallback, bool flag, AnsiString& result)
{
    if (rule.start == cpDefault)
        result = fallback;
    const TKeyFilter filter = flag ? rule.withFlag : rule.withoutFlag;
    if (!InputQueryIQ(caption, prompt, result, filter, rule.limit) && rule.cancelled == cpEmpty)
        result.clear();
    result = Trim(result).substr(0, static_cast<std::size_t>(rule.limit));
}

} // namespace

// ---------------------------------------------------------------- messages

void BeginLoadingMode()
{
    loadingMode = true;
    if (TformErrorsOnLoading* window = ErrorsOnLoadingWindow())
        window->ResetRows();
}

void EndLoadingMode()
{
    loadingMode = false;
}

bool LoadingMode()
{
    return loadingMode;
}

std::vector<TLoadErrorRow> LoadErrorRows()
{
    std::vector<TLoadErrorRow> rows;
    if (TformErrorsOnLoading* window = ErrorsOnLoadingWindow())
    {
        const TStringGrid& grid = *window->StringGridErrors;
        for (int r = 1; r < grid.RowCount(); ++r)
            rows.push_back({grid.Cells(0, r), grid.Cells(1, r)});
    }
    return rows;
}

void ShowMessage(const AnsiString& text)
{
    if (loadingMode)
    {
        if (TformErrorsOnLoading* window = ErrorsOnLoadingWindow())
        {
            window->AddRow(text);
            return;
        }
    }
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

// ------------------------------------------------------------- key filters

#define SCRIVEL_KEY_FILTER(name, upper, stopToComma, classes, chars)                                                   \
    void name(char& key)                                                                                               \
    {                                                                                                                  \
        ApplyKeyFilter(k##name, key, clientCodeDelimiter);                                                             \
    }
#include "dialogs/KeyFilters.def"

void FilterCodeKeyWithDelimiter(char& key, char delimiter)
{
    ApplyKeyFilter(kFilterDelimitedCodeKey, key, delimiter);
}

char ClientCodeDelimiter()
{
    return clientCodeDelimiter;
}

void SetClientCodeDelimiter(char delimiter)
{
    clientCodeDelimiter = delimiter;
}

// ------------------------------------------------------------- input boxes

bool InputQueryIQ(const AnsiString& caption, const AnsiString& prompt, AnsiString& value, const TKeyFilter& filter,
                  int limit)
{
    auto form = std::make_unique<TformInputQuery>(Application);
    form->SetCaption(caption);
    form->Arrange(prompt);
    form->edtValue->SetMaxLength(limit < 0 ? 255 : limit);
    form->edtValue->SetText(value);
    form->edtValue->KeyFilter = filter;
    form->edtValue->SelectAll();
    form->SetActiveControl(form->edtValue);
    if (form->ShowModal() != mrOk)
        return false;
    value = form->edtValue->Text();
    return true;
}

void InputClientCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, char delimiter,
                     AnsiString& result)
{
    SetClientCodeDelimiter(delimiter);
    RunCodePrompt(kInputClientCode, caption, prompt, fallback, true, result);
}

void InputSecurityCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback,
                       bool lowerCaseAllowed, AnsiString& result)
{
    RunCodePrompt(kInputSecurityCode, caption, prompt, fallback, lowerCaseAllowed, result);
}

void InputGroupCode(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, bool upperCaseOnly,
                    AnsiString& result)
{
    RunCodePrompt(kInputGroupCode, caption, prompt, fallback, upperCaseOnly, result);
}

#define SCRIVEL_PLAIN_CODE_PROMPT(name, limit, filter, start, cancelled)                                               \
    void name(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback, AnsiString& result)     \
    {                                                                                                                  \
        RunCodePrompt(k##name, caption, prompt, fallback, true, result);                                               \
    }
#include "dialogs/CodePrompts.def"

void InputRangedInteger(const AnsiString& caption, const AnsiString& prompt, int minimum, int maximum,
                        AnsiString& result)
{
    result.clear();
    const bool unbounded = minimum == -1 && maximum == -1;
    const int limit = unbounded ? 12
                                : static_cast<int>(std::max(IntToStr(minimum).size(), IntToStr(maximum).size()));
    for (;;)
    {
        if (!InputQueryIQ(caption, prompt, result, &FilterSignedDigitsKey, limit))
            result.clear();
        result = Trim(result);
        if (result.empty())
            return;
        int number = 0;
        bool accepted = false;
        if (TryStrToInt(result, number))
        {
            accepted = unbounded || (number >= minimum && number <= maximum);
            if (RussianBuild())
                result = IntToStr(number);
        }
        if (accepted)
            return;
        ShowMessage(Format("%s %s (%s %d %s %d)!", Text(TextId::RangedIntegerInvalid), result,
                           Text(TextId::RangedIntegerRange), minimum, Text(TextId::RangedIntegerTo), maximum));
    }
}

int SelectRadioChoice(const AnsiString& caption, const AnsiString& groupCaption, const AnsiString& items,
                      TCustomForm* owner)
{
    auto form = std::make_unique<TformRadioChoice>(owner != nullptr ? static_cast<TComponent*>(owner) : Application);
    form->SetCaption(caption);
    form->Arrange(groupCaption, items);
    if (form->ShowModal() != mrOk)
        return -1;
    return form->rGrpChoice->ItemIndex();
}

} // namespace scrivel
