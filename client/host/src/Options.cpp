/*
 * Runs the modal options window, which takes in page windows as children and drives them through
 * their fill, refresh, check and save callbacks. OptionsProc collects the pages when the window
 * opens, and a position in the list box serves directly as the index into OptionsState::pages.
 * ShowPage fills a page the first time it is chosen and marks it shown; Accept later checks and
 * saves only pages so marked. Page callbacks are called through Guarded and only while Live holds,
 * because a plug-in can fail or be left out while the window is open.
 */
#include "Options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "DialogState.h"
#include "Program.h"
#include "TarvelIds.h"
#include "Texts.h"

namespace tarvel
{
namespace
{

// Both ends are allowed: 6 and 72 points pass, 5 and 73 are refused.
constexpr int kMinPoints = 6;
constexpr int kMaxPoints = 72;

// A page of the window: the program's own or a plug-in's, copied out of the
// plug-in's record at once (the plug-in empties its list the next time it
// is asked).
struct Page
{
    HWND window = nullptr;
    std::string title;
    // Handed back unchanged to each callback; the fonts page keeps its Program pointer here.
    LPARAM value = 0;
    void (*fill)(HWND, LPARAM) = nullptr;
    void (*refresh)(HWND, LPARAM) = nullptr;
    BOOL (*check)(BOOL, HWND, LPARAM) = nullptr;
    void (*save)(HWND, LPARAM) = nullptr;
    // Set at the first showing; it chooses between fill and refresh, and lets Accept check and
    // save the page.
    bool shown = false;
    const Plugin* owner = nullptr; // null for the program's own page
};

// A page whose plug-in was left out while the window was open, or whose
// window its plug-in destroyed, is called no more.
bool Live(const Page& page)
{
    // Program::Unload clears active, and the message that leads to it can be handled inside this
    // window's modal loop, so the test is repeated before each callback.
    return IsWindow(page.window) && (page.owner == nullptr || page.owner->active);
}

struct OptionsState
{
    Program* program = nullptr;
    std::vector<Page> pages;
    // Index into pages; -1 until the first page is shown.
    int current = -1;
};

// A plug-in's callback throwing must not take the program down: it counts
// as a refusal where an answer is wanted.
template <class F>
bool Guarded(F&& call)
{
    try
    {
        call();
        // True means only that nothing was thrown; a callback's own answer comes back through a
        // variable the lambda captures.
        return true;
    }
    catch (const std::exception& e)
    {
        MessageBoxA(nullptr, e.what(), "Tarvel", MB_OK | MB_ICONERROR);
    }
    catch (...)
    {
        MessageBoxA(nullptr, Text(IDS_OPTIONS_PAGE_FAILED).c_str(), "Tarvel", MB_OK | MB_ICONERROR);
    }
    return false;
}

// ------------------------------------------------------ the fonts page

std::string ControlText(HWND page, int id)
{
    // Larger than a face name may be, so that an overlong entry is refused and not cut to a valid
    // length: 40 characters arrive whole and fail ReadFont's limit.
    char text[LF_FACESIZE + 16] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

void ShowFont(HWND page, int faceId, int sizeId, HFONT font)
{
    const FontChoice choice = DescribeFont(font);
    SetDlgItemTextA(page, faceId, choice.face.c_str());
    SetDlgItemInt(page, sizeId, static_cast<UINT>(choice.points), FALSE);
}

void FillFonts(HWND page, LPARAM value)
{
    const ZNT_FONT_SETTINGS& fonts = reinterpret_cast<Program*>(value)->Fonts();
    ShowFont(page, IDC_FONT_TEXT_FACE, IDC_FONT_TEXT_SIZE, fonts.FontTextData());
    ShowFont(page, IDC_FONT_TITLE_FACE, IDC_FONT_TITLE_SIZE, fonts.FontColHeaders());
}

// Nothing to do when the person comes back to the page: filling again would throw away what was
// typed but not yet saved.
void RefreshFonts(HWND, LPARAM)
{
}

bool ReadFont(HWND page, int faceId, int sizeId, FontChoice& choice, BOOL showMessages)
{
    choice.face = ControlText(page, faceId);
    BOOL number = FALSE;
    choice.points = static_cast<int>(GetDlgItemInt(page, sizeId, &number, FALSE));
    // The name must leave room for the terminator in LOGFONTA, so at most LF_FACESIZE - 1
    // characters pass; a name of spaces alone does not.
    const bool faceOk = !choice.face.empty() && choice.face.size() < LF_FACESIZE &&
                        choice.face.find_first_not_of(' ') != std::string::npos;
    const bool sizeOk = number && choice.points >= kMinPoints && choice.points <= kMaxPoints;
    if (faceOk && sizeOk)
        return true;
    if (showMessages)
    {
        // With both values wrong the face is told first, and the focus goes to the same control
        // the message is about.
        MessageBoxA(GetParent(page), Text(faceOk ? IDS_FONT_SIZE : IDS_FONT_FACE).c_str(),
                    Text(IDS_OPTIONS_CAPTION).c_str(), MB_OK | MB_ICONERROR);
        SetFocus(GetDlgItem(page, faceOk ? sizeId : faceId));
    }
    return false;
}

BOOL CheckFonts(BOOL showMessages, HWND page, LPARAM)
{
    FontChoice text;
    FontChoice titles;
    return ReadFont(page, IDC_FONT_TEXT_FACE, IDC_FONT_TEXT_SIZE, text, showMessages) &&
           ReadFont(page, IDC_FONT_TITLE_FACE, IDC_FONT_TITLE_SIZE, titles, showMessages);
}

void SaveFonts(HWND page, LPARAM value)
{
    FontChoice text;
    FontChoice titles;
    // Read again without messages, as CheckFonts has already told the person of bad values; should
    // a value fail here, the fonts stay as they are.
    if (ReadFont(page, IDC_FONT_TEXT_FACE, IDC_FONT_TEXT_SIZE, text, FALSE) &&
        ReadFont(page, IDC_FONT_TITLE_FACE, IDC_FONT_TITLE_SIZE, titles, FALSE))
    {
        // Unchanged fonts are not handed round again: every plug-in would
        // lay out all its windows anew for nothing.
        auto* program = reinterpret_cast<Program*>(value);
        const FontChoice oldText = DescribeFont(program->Fonts().FontTextData());
        const FontChoice oldTitles = DescribeFont(program->Fonts().FontColHeaders());
        if (text.face != oldText.face || text.points != oldText.points || titles.face != oldTitles.face ||
            titles.points != oldTitles.points)
            program->ApplyFonts(text, titles);
    }
}

INT_PTR CALLBACK FontsPageProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// ------------------------------------------------------ the window

RECT PageArea(HWND dialog)
{
    RECT rc{};
    HWND area = GetDlgItem(dialog, IDC_OPTIONS_AREA);
    GetWindowRect(area, &rc);
    // Two points are the rectangle's two corners, turned from screen into dialog coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Takes a page window into the options window: a child of it, in the
// pages' area, hidden until chosen.
void Adopt(HWND dialog, HWND page)
{
    const RECT area = PageArea(dialog);
    SetParent(page, dialog);
    LONG_PTR style = GetWindowLongPtrA(page, GWL_STYLE);
    // SetParent leaves the style bits alone, so a page made as a popup is turned into a child by
    // hand, without caption or sizing border.
    style = (style & ~static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION | WS_THICKFRAME)) | WS_CHILD;
    SetWindowLongPtrA(page, GWL_STYLE, style);
    // The dialog's keys (Tab, arrows) walk into the page's controls.
    SetWindowLongPtrA(page, GWL_EXSTYLE, GetWindowLongPtrA(page, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    // Placed right after the area control in the window order, which is also the order Tab
    // follows.
    SetWindowPos(page, GetDlgItem(dialog, IDC_OPTIONS_AREA), area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void AddPluginPages(HWND dialog, OptionsState& state, Plugin& plugin)
{
    if (!plugin.active || plugin.table.GetDlgSettingsParams == nullptr)
        return;
    DLGSETTINGS_PARAMS* records = nullptr;
    unsigned count = 0;
    long answer = 0;
    if (!Guarded([&] { answer = plugin.table.GetDlgSettingsParams(plugin.handle, dialog, &records, &count); }))
        return;
    if (answer <= 0 || records == nullptr)
        return;
    for (unsigned i = 0; i < count; ++i)
    {
        const DLGSETTINGS_PARAMS& r = records[i];
        // A page without a window has nothing to show.
        if (!IsWindow(r.window))
            continue;
        Page page;
        page.window = r.window;
        // A title that fills its whole field without a terminator is still read within bounds.
        page.title.assign(r.title, strnlen(r.title, sizeof r.title));
        page.value = r.value;
        page.fill = r.fill;
        page.refresh = r.refresh;
        page.check = r.check;
        page.save = r.save;
        page.owner = &plugin;
        Adopt(dialog, page.window);
        state.pages.push_back(std::move(page));
    }
}

void ShowPage(HWND dialog, OptionsState& state, int index)
{
    // Also catches the -1 the list box gives without a selection, and the first call when there
    // are no pages.
    if (index < 0 || index >= static_cast<int>(state.pages.size()))
        return;
    if (state.current >= 0 && state.current != index)
        ShowWindow(state.pages[static_cast<std::size_t>(state.current)].window, SW_HIDE);
    Page& page = state.pages[static_cast<std::size_t>(index)];
    // Choosing the current page again neither fills nor refreshes it, so a page that refused in
    // Accept keeps its entries.
    if (state.current != index && Live(page))
    {
        if (!page.shown)
        {
            page.shown = true;
            if (page.fill != nullptr)
                Guarded([&] { page.fill(page.window, page.value); });
        }
        else if (page.refresh != nullptr)
            Guarded([&] { page.refresh(page.window, page.value); });
    }
    state.current = index;
    ShowWindow(page.window, SW_SHOW);
    // Needed when Accept changes the page. Setting the selection this way sends no LBN_SELCHANGE,
    // so it does not lead back here.
    SendDlgItemMessageA(dialog, IDC_OPTIONS_PAGES, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// OK: every page shown checks its values (a page refusing stays in front,
// the window open), then every such page saves. A page never shown was
// never filled: saving its empty controls would overwrite what it keeps.
bool Accept(HWND dialog, OptionsState& state)
{
    // The checks finish before the first save: if the second of three shown pages refuses, the
    // third is not asked and none is saved.
    for (std::size_t i = 0; i < state.pages.size(); ++i)
    {
        Page& page = state.pages[i];
        if (!page.shown || page.check == nullptr || !Live(page))
            continue;
        BOOL accepted = FALSE;
        if (!Guarded([&] { accepted = page.check(TRUE, page.window, page.value); }) || !accepted)
        {
            ShowPage(dialog, state, static_cast<int>(i));
            return false;
        }
    }
    // A save that throws is told by Guarded, and the pages after it still save.
    for (Page& page : state.pages)
        if (page.shown && page.save != nullptr && Live(page))
            Guarded([&] { page.save(page.window, page.value); });
    return true;
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* state = DialogState<OptionsState>(dialog, msg, lParam);
    switch (msg)
    {
    case WM_INITDIALOG:
    {
        // The area control only marks the place for the pages; hidden, it still gives PageArea its
        // rectangle.
        ShowWindow(GetDlgItem(dialog, IDC_OPTIONS_AREA), SW_HIDE);
        Page fonts;
        fonts.window = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_OPTIONS_FONTS), dialog, &FontsPageProc, 0);
        fonts.title = Text(IDS_FONTS_PAGE);
        fonts.value = reinterpret_cast<LPARAM>(state->program);
        fonts.fill = &FillFonts;
        fonts.refresh = &RefreshFonts;
        fonts.check = &CheckFonts;
        fonts.save = &SaveFonts;
        if (fonts.window != nullptr)
        {
            Adopt(dialog, fonts.window);
            state->pages.push_back(std::move(fonts));
        }
        for (const auto& plugin : state->program->Plugins())
            AddPluginPages(dialog, *state, *plugin);
        for (const Page& page : state->pages)
            SendDlgItemMessageA(dialog, IDC_OPTIONS_PAGES, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(page.title.c_str()));
        ShowPage(dialog, *state, 0);
        return TRUE;
    }
    case WM_COMMAND:
        // Controls can send WM_COMMAND while the dialog is being created, before WM_INITDIALOG has
        // stored the state.
        if (state == nullptr)
            return FALSE;
        switch (LOWORD(wParam))
        {
        case IDC_OPTIONS_PAGES:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                ShowPage(dialog, *state,
                         static_cast<int>(SendDlgItemMessageA(dialog, IDC_OPTIONS_PAGES, LB_GETCURSEL, 0, 0)));
            return TRUE;
        case IDOK:
            if (Accept(dialog, *state))
                EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        return FALSE;
    default:
        break;
    }
    return FALSE;
}

} // namespace

FontChoice DescribeFont(HFONT font)
{
    LOGFONTA lf{};
    FontChoice choice;
    // A null handle or one that is not a font gives an empty face and 0 points.
    if (font == nullptr || GetObjectA(font, sizeof lf, &lf) != static_cast<int>(sizeof lf))
        return choice;
    choice.face.assign(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
    const int pixels = std::abs(static_cast<int>(lf.lfHeight));
    // Adding 48, half of 96, rounds to the nearest point: 13 pixels give 984 / 96 = 10.
    choice.points = (pixels * 72 + 48) / 96;
    return choice;
}

HFONT MakeFont(const FontChoice& choice)
{
    LOGFONTA lf{};
    // Negative asks for the character height and not the cell height. 10 points give 996 / 72 = 13
    // pixels, which DescribeFont turns back into 10, so an unchanged size compares equal in
    // SaveFonts.
    lf.lfHeight = -((choice.points * 96 + 36) / 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", choice.face.c_str());
    // The caller owns the font and deletes it, as Program::ApplyFonts does.
    return CreateFontIndirectA(&lf);
}

INT_PTR RunOptionsDialog(HWND owner, Program& program)
{
    // A local is enough: DialogBoxParamA returns only after the window has closed, so the pointer
    // handed over stays valid for the dialog's messages.
    OptionsState state;
    state.program = &program;
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_OPTIONS), owner, &OptionsProc,
                           reinterpret_cast<LPARAM>(&state));
}

} // namespace tarvel
