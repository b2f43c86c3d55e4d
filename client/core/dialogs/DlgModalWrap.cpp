// The modal frame: an empty dialog made in memory, the plug-in's template
// as its child, and Yes and Cancel buttons when the child has none.
#include "velcore/dialogs/DlgModalWrap.h"
#include "velcore/plugin/CoreTextIds.h"

#include "../plugin/PluginText.h"

#include "win32ui/Resources.h"

#include <cstring>
#include <vector>

namespace
{
constexpr DWORD kFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
static_assert(kFrameStyle == 0x80C80084);
constexpr short kFrameX = 10;
constexpr short kFrameY = 10;
constexpr short kFrameSize = 100; // dialog units, replaced once the child is known

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kButtonMargin = 10;
// The buttons' row: a margin, two buttons with their gap, a margin; and
// what the row adds below the child.
constexpr int kButtonsWidth = kButtonMargin + 2 * kButtonWidth + kButtonGap + kButtonMargin;
constexpr int kButtonStep = kButtonWidth + kButtonGap;
constexpr int kButtonsHeight = kButtonMargin + kButtonHeight + kButtonMargin;
static_assert(kButtonsWidth == 178 && kButtonStep == 83 && kButtonsHeight == 43);

// An empty DLGTEMPLATE: the header, then no menu, the default class and an
// empty caption (one WORD each).
std::vector<WORD> EmptyTemplate()
{
    DLGTEMPLATE header{};
    header.style = kFrameStyle;
    header.dwExtendedStyle = 0;
    header.cdit = 0;
    header.x = kFrameX;
    header.y = kFrameY;
    header.cx = kFrameSize;
    header.cy = kFrameSize;
    std::vector<WORD> words((sizeof(header) + sizeof(WORD) - 1) / sizeof(WORD) + 3, 0);
    std::memcpy(words.data(), &header, sizeof(header));
    return words;
}

} // namespace

CDlgModalWrap::CDlgModalWrap(unsigned long templateId, const std::string& title, CGlobalInfo* globalInfo)
    : CDlg(templateId, globalInfo), m_title(title)
{
}

CDlgModalWrap::~CDlgModalWrap()
{
    m_inner = nullptr;
}

INT_PTR CDlgModalWrap::DoModal(HWND owner)
{
    m_modal = 1;
    const std::vector<WORD> tpl = EmptyTemplate();
    return DialogBoxIndirectParamA(win32ui::ProgramModule(), reinterpret_cast<const DLGTEMPLATE*>(tpl.data()), owner,
                                   &CDlg::WinProcDlgStatic, reinterpret_cast<LPARAM>(this));
}

int CDlgModalWrap::OnInitDialog(WPARAM, LPARAM)
{
    SetWindowTextA(m_hWnd, m_title.c_str());

    m_innerWnd = nullptr;
    const DLGTEMPLATE* tpl = FindTemplate();
    if (m_inner != nullptr && tpl != nullptr)
    {
        HINSTANCE instance = m_globalInfo != nullptr ? m_globalInfo->GetHInst() : nullptr;
        m_innerWnd = CreateDialogIndirectParamA(instance, tpl, m_hWnd, &CDlg::WinProcDlgStatic,
                                                reinterpret_cast<LPARAM>(m_inner));
    }
    RECT inner{};
    if (m_innerWnd != nullptr)
    {
        SetWindowPos(m_innerWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(m_innerWnd, SW_SHOW);
        GetClientRect(m_innerWnd, &inner);
    }
    int width = inner.right - inner.left;
    int height = inner.bottom - inner.top;

    const bool innerHasButtons = m_innerWnd != nullptr && (::GetDlgItem(m_innerWnd, IDOK) != nullptr ||
                                                           ::GetDlgItem(m_innerWnd, IDCANCEL) != nullptr);
    if (!innerHasButtons)
    {
        int left = 0;
        if (width > kButtonsWidth)
            left = (width - kButtonsWidth) / 2;
        else
            width = kButtonsWidth;
        const int top = height + kButtonMargin;
        HINSTANCE module = win32ui::ProgramModule();
        const struct
        {
            int id;
            unsigned text;
            int x;
        } buttons[] = {{IDOK, TEXT_YES, left}, {IDCANCEL, TEXT_CANCEL, left + kButtonStep}};
        for (const auto& button : buttons)
        {
            HWND made =
                CreateWindowExA(0, "BUTTON", velcore::CoreText(button.text).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                button.x, top, kButtonWidth, kButtonHeight, m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)), module, nullptr);
            if (made != nullptr)
                SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts.FontDialogs()), TRUE);
        }
        height += kButtonsHeight;
    }

    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE);
    SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

int CDlgModalWrap::Forward(int id)
{
    if (m_innerWnd == nullptr || !IsWindow(m_innerWnd))
        return 0;
    SendMessageA(m_innerWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(id)));
    // The inner dialog accepts by answering the id as its message result.
    if (!IsWindow(m_innerWnd) || GetWindowLongPtrA(m_innerWnd, DWLP_MSGRESULT) != id)
        return 0;
    // Ended directly: a frame around a child with buttons of its own has no
    // button of that id for the base to find.
    CDlg::EndDialog(static_cast<unsigned>(id));
    return 1;
}

int CDlgModalWrap::OnOK()
{
    return Forward(IDOK);
}

int CDlgModalWrap::OnCancel()
{
    return Forward(IDCANCEL);
}
