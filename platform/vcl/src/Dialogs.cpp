// Message dialogs on the model's MessageBoxA, the file dialogs and the
// clipboard.
#include "vcl/Dialogs.h"

#include <cstring>

#include "VisualInternal.h"
#include "commdlg.h"
#include "vcl/Clipbrd.h"
#include "win32ui/Presenter.h"

namespace vcl
{
namespace internal
{

namespace
{

struct TextPair
{
    const char* russian;
    const char* english;
};

const TextPair kTexts[] = {
#define VCL_TEXT(id, russian, english) {russian, english},
#include "VisualTexts.def"
#undef VCL_TEXT
};

} // namespace

AnsiString Text(TextId id)
{
    const TextPair& t = kTexts[static_cast<int>(id)];
    return FromUtf8(TextIn(t.russian, t.english));
}

namespace
{

thread_local HHOOK t_labelHook = nullptr;

LRESULT CALLBACK LabelHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE)
    {
        HWND box = reinterpret_cast<HWND>(wParam);
        if (win32ui::IsMessageBoxWindow(box))
        {
            static const struct
            {
                int answer;
                TextId text;
            } kLabels[] = {
                {IDOK, TextId::ButtonOK},         {IDCANCEL, TextId::ButtonCancel}, {IDYES, TextId::ButtonYes},
                {IDNO, TextId::ButtonNo},         {IDABORT, TextId::ButtonAbort},   {IDRETRY, TextId::ButtonRetry},
                {IDIGNORE, TextId::ButtonIgnore}, {IDCLOSE, TextId::ButtonClose},   {IDHELP, TextId::ButtonHelp}};
            for (const auto& l : kLabels)
                if (HWND button = GetDlgItem(box, l.answer))
                    SetWindowTextA(button, Text(l.text).c_str());
        }
    }
    return CallNextHookEx(t_labelHook, code, wParam, lParam);
}

} // namespace

AnsiString FromUtf8(const char* text)
{
    if (text == nullptr || *text == '\0')
        return {};
    const int wide = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::u16string w(static_cast<std::size_t>(std::max(wide, 1)), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, reinterpret_cast<LPWSTR>(w.data()), wide);
    const int narrow =
        WideCharToMultiByte(1251, 0, reinterpret_cast<LPCWSTR>(w.data()), -1, nullptr, 0, nullptr, nullptr);
    AnsiString out(static_cast<std::size_t>(std::max(narrow, 1)), '\0');
    WideCharToMultiByte(1251, 0, reinterpret_cast<LPCWSTR>(w.data()), -1, out.data(), narrow, nullptr, nullptr);
    out.resize(std::strlen(out.c_str()));
    return out;
}

int MessageBoxInLanguage(HWND owner, const char* text, const char* caption, UINT flags)
{
    // The hook of an outer box stays for a box raised inside it.
    const bool mine = t_labelHook == nullptr;
    if (mine)
        t_labelHook = SetWindowsHookExA(WH_CBT, &LabelHook, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxA(owner, text, caption, flags);
    if (mine && t_labelHook != nullptr)
    {
        UnhookWindowsHookEx(t_labelHook);
        t_labelHook = nullptr;
    }
    return answer;
}

} // namespace internal

namespace
{

HWND DialogOwner()
{
    HWND owner = GetActiveWindow();
    return owner != nullptr ? owner : Application->Handle();
}

} // namespace

void ShowMessage(const AnsiString& text)
{
    internal::MessageBoxInLanguage(DialogOwner(), text.c_str(), Application->Title().c_str(), MB_OK);
}

int MessageDlg(const AnsiString& text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    using internal::TextId;
    auto has = [buttons](TMsgDlgBtn b) { return (buttons & (1u << b)) != 0; };
    UINT flags = MB_OK;
    if (has(mbAbort) || has(mbIgnore))
        flags = MB_ABORTRETRYIGNORE;
    else if (has(mbYes) || has(mbNo))
        flags = has(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    else if (has(mbRetry))
        flags = MB_RETRYCANCEL;
    else if (has(mbCancel))
        flags = MB_OKCANCEL;
    TextId caption = TextId::CaptionInformation;
    switch (type)
    {
    case mtWarning:
        flags |= MB_ICONWARNING;
        caption = TextId::CaptionWarning;
        break;
    case mtError:
        flags |= MB_ICONERROR;
        caption = TextId::CaptionError;
        break;
    case mtInformation:
        flags |= MB_ICONINFORMATION;
        break;
    case mtConfirmation:
        flags |= MB_ICONQUESTION;
        caption = TextId::CaptionConfirmation;
        break;
    case mtCustom:
        break;
    }
    const AnsiString title = type == mtCustom ? Application->Title() : internal::Text(caption);
    return internal::MessageBoxInLanguage(DialogOwner(), text.c_str(), title.c_str(), flags);
}

// --------------------------------------------------------- file dialogs

bool TOpenDialog::Execute()
{
    return Run(false);
}

bool TSaveDialog::Execute()
{
    return Run(true);
}

bool TOpenDialog::Run(bool save)
{
    // "Name|pattern|Name|pattern" as NUL-separated pairs.
    std::string filter = Filter;
    for (char& c : filter)
        if (c == '|')
            c = '\0';
    filter.append(2, '\0');
    std::string buffer(4096, '\0');
    std::memcpy(buffer.data(), FileName.c_str(), std::min(FileName.size(), buffer.size() - 1));
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = DialogOwner();
    ofn.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(FilterIndex);
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
    ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    ofn.Flags = OFN_EXPLORER;
    if (Options & ofFileMustExist)
        ofn.Flags |= OFN_FILEMUSTEXIST;
    if (Options & ofPathMustExist)
        ofn.Flags |= OFN_PATHMUSTEXIST;
    if (Options & ofOverwritePrompt)
        ofn.Flags |= OFN_OVERWRITEPROMPT;
    if (Options & ofHideReadOnly)
        ofn.Flags |= OFN_HIDEREADONLY;
    if (Options & ofNoChangeDir)
        ofn.Flags |= OFN_NOCHANGEDIR;
    const BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!ok)
        return false;
    FileName = buffer.c_str();
    FilterIndex = static_cast<int>(ofn.nFilterIndex);
    return true;
}

// ------------------------------------------------------------- clipboard

AnsiString TClipboard::AsText() const
{
    AnsiString text;
    if (!OpenClipboard(Application->Handle()))
        return text;
    if (HANDLE h = GetClipboardData(CF_TEXT))
    {
        if (const char* p = static_cast<const char*>(GlobalLock(h)))
        {
            text = p;
            GlobalUnlock(h);
        }
    }
    else if (HANDLE w = GetClipboardData(CF_UNICODETEXT))
    {
        if (const auto* p = static_cast<LPCWSTR>(GlobalLock(w)))
        {
            const int n = WideCharToMultiByte(1251, 0, p, -1, nullptr, 0, nullptr, nullptr);
            text.assign(static_cast<std::size_t>(std::max(n, 1)), '\0');
            WideCharToMultiByte(1251, 0, p, -1, text.data(), n, nullptr, nullptr);
            text.resize(std::strlen(text.c_str()));
            GlobalUnlock(w);
        }
    }
    CloseClipboard();
    return text;
}

void TClipboard::SetAsText(const AnsiString& text)
{
    if (!OpenClipboard(Application->Handle()))
        return;
    EmptyClipboard();
    if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1))
    {
        std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
        GlobalUnlock(h);
        SetClipboardData(CF_TEXT, h);
    }
    const int n = MultiByteToWideChar(1251, 0, text.c_str(), -1, nullptr, 0);
    if (HGLOBAL w = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(n) * sizeof(WCHAR)))
    {
        MultiByteToWideChar(1251, 0, text.c_str(), -1, static_cast<LPWSTR>(GlobalLock(w)), n);
        GlobalUnlock(w);
        SetClipboardData(CF_UNICODETEXT, w);
    }
    CloseClipboard();
}

bool TClipboard::HasFormat(UINT format) const
{
    return IsClipboardFormatAvailable(format) != FALSE;
}

void TClipboard::Clear()
{
    if (!OpenClipboard(Application->Handle()))
        return;
    EmptyClipboard();
    CloseClipboard();
}

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

} // namespace vcl
