// Message boxes: a "#32770" window with its text, icon and buttons, run
// modally like a dialog, recorded in the message-box log when answered.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/Model.h"
#include "win32ui/Metrics.h"

using namespace win32ui::core;

namespace
{

// One button layout of MessageBoxA. Rows with fewer than three buttons leave the remaining labels
// null, and the first null label ends the row.
struct ButtonSet
{
    UINT type;
    int ids[3];
    const char* labels[3];
};

constexpr ButtonSet kButtonSets[] = {
    {MB_OK, {IDOK}, {"OK"}},
    {MB_OKCANCEL, {IDOK, IDCANCEL}, {"OK", "Cancel"}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, {"&Abort", "&Retry", "&Ignore"}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {"&Yes", "&No", "Cancel"}},
    {MB_YESNO, {IDYES, IDNO}, {"&Yes", "&No"}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {"&Retry", "Cancel"}},
    {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, {"Cancel", "&Try Again", "&Continue"}},
};

constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;
constexpr DWORD kSsLeft = 0x0;
constexpr DWORD kSsIcon = 0x3;
constexpr DWORD kSsNoPrefix = 0x80;
constexpr DWORD kBsPushButton = 0x0;
constexpr DWORD kBsDefPushButton = 0x1;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kIconSize = 32;
// The longest line of a box's text and the most lines it shows: a box fits
// a screen of 1024 x 700 whatever it says.
constexpr int kLongestLine = 640;
constexpr int kMostLines = 36;
// A real font is wider than its average in some letters, and its lines are
// laid out further apart: the text's rectangle has an eighth more room
// across and a quarter more down than the model's measure.
constexpr int kRoomDivisor = 8;
constexpr char kEllipsis = '\x85'; // "…" in code page 1251

// The text as the box shows it: a paragraph longer than a line is wrapped
// at its spaces, a word longer than a line is cut with "…", and a text of
// more lines than the box shows ends with "…" on its last one. Paragraphs
// that fit are kept as they are.
std::string ShownText(const std::string& text, std::size_t lineChars)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // With <= an empty text still gives one empty line, and a text ending in '\n' an empty last
    // one. The loop ends because start becomes size + 1 after the last paragraph.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string paragraph = text.substr(start, end - start);
        // "\r\n" counts as one line break.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        start = end + 1;
        if (paragraph.size() <= lineChars)
        {
            lines.push_back(std::move(paragraph));
            continue;
        }
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size())
        {
            std::size_t next = paragraph.find(' ', at);
            if (next == std::string::npos)
                next = paragraph.size();
            std::string word = paragraph.substr(at, next - at);
            at = next + 1;
            // Two spaces in a row give an empty word, so runs of spaces shrink to one in a wrapped
            // paragraph.
            if (word.empty())
                continue;
            // One character is given up for the ellipsis, so the cut word fills the line exactly.
            if (word.size() > lineChars)
                word = word.substr(0, lineChars - 1) + kEllipsis;
            // The 1 is the space that would join the word to the line. The exchange leaves line
            // empty for the word that starts the next one.
            if (!line.empty() && line.size() + 1 + word.size() > lineChars)
                lines.push_back(std::exchange(line, std::string()));
            line += (line.empty() ? "" : " ") + word;
        }
        lines.push_back(std::move(line));
        // Enough to know that the text is too long; the rest need not be wrapped. Short paragraphs
        // skip this check, and the cut below handles them.
        if (lines.size() > static_cast<std::size_t>(kMostLines))
            break;
    }
    // Exactly kMostLines lines are shown whole, without an ellipsis.
    if (lines.size() > static_cast<std::size_t>(kMostLines))
    {
        lines.resize(kMostLines);
        std::string& last = lines.back();
        // A full last line gives up its last character, so that the ellipsis keeps it within
        // lineChars.
        if (last.size() >= lineChars)
            last.resize(lineChars - 1);
        last += kEllipsis;
    }
    std::string shown;
    for (std::size_t i = 0; i < lines.size(); ++i)
        shown += (i > 0 ? "\n" : "") + lines[i];
    return shown;
}

// Resource names in the "#number" form, which the icon control takes as its text. Null means no
// icon, and the layout then leaves no room for one.
const char* IconName(UINT type)
{
    switch (type & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return "#32513";
    case MB_ICONQUESTION:
        return "#32514";
    case MB_ICONEXCLAMATION:
        return "#32515";
    case MB_ICONASTERISK:
        return "#32516";
    default:
        return nullptr;
    }
}

// What a message box window keeps; null for any other window.
MessageBoxData* BoxLocked(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w != nullptr && w->dialog ? w->dialog->box.get() : nullptr;
}

// Reads the labels from the buttons themselves, so a label changed since the box was made is
// reported as it stands now. Callers release the mutex first. A label is cut at 255 characters.
std::vector<std::string> ButtonLabels(HWND box, const std::vector<int>& ids)
{
    std::vector<std::string> labels;
    for (int id : ids)
    {
        char text[256];
        GetDlgItemTextA(box, id, text, sizeof text);
        labels.emplace_back(text);
    }
    return labels;
}

// Ends the box with id, after keeping its labels for the log record that MessageBoxA writes.
void Answer(HWND box, int id)
{
    std::vector<int> ids;
    {
        Lock lock(M().mutex);
        MessageBoxData* b = BoxLocked(box);
        if (b == nullptr)
            return;
        ids = b->ids;
    }
    // Read between two locks, so the box may go meanwhile; it is looked up again below instead of
    // reusing the first pointer.
    std::vector<std::string> labels = ButtonLabels(box, ids);
    {
        Lock lock(M().mutex);
        MessageBoxData* b = BoxLocked(box);
        if (b == nullptr)
            return;
        b->labels = std::move(labels);
        b->answered = true;
    }
    // Last, as it ends the modal loop: MessageBoxA then looks at answered and labels.
    EndDialog(box, id);
}

INT_PTR CALLBACK MessageBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wParam);
    std::vector<int> ids;
    HWND owner = nullptr;
    {
        Lock lock(M().mutex);
        MessageBoxData* b = BoxLocked(box);
        if (b == nullptr)
            return FALSE;
        // Copied, because the calls below run without the lock and may change or destroy the box.
        ids = b->ids;
        owner = b->owner;
    }
    // Help doesn't close the box. It sends WM_HELP to the owner, if there is one, and the box
    // waits on for an answer.
    if (id == IDHELP && std::find(ids.begin(), ids.end(), IDHELP) != ids.end())
    {
        HELPINFO help{};
        help.cbSize = sizeof help;
        help.iContextType = 1; // HELPINFO_WINDOW
        help.iCtrlId = IDHELP;
        help.hItemHandle = GetDlgItem(box, IDHELP);
        GetCursorPos(&help.MousePos);
        if (owner != nullptr)
            SendMessageA(owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        return TRUE;
    }
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
    {
        Answer(box, id);
        return TRUE;
    }
    // Esc or the close box on a box without Cancel: only a lone OK answers.
    if (id == IDCANCEL && ids.size() == 1 && ids.front() == IDOK)
        Answer(box, IDOK);
    else if (id == IDCANCEL && ids.size() == 2 && ids.front() == IDOK && ids.back() == IDHELP)
        Answer(box, IDOK);
    // Other commands are taken without effect. Esc on a Yes/No box lands here: IDCANCEL is not
    // among its buttons, so the box stays open.
    return TRUE;
}

} // namespace

// Returns the id of the chosen button, or 0 when the box can't be made or goes without an answer.
// It runs in this order: check the arguments, lay out, create the hidden window and its controls,
// disable the owner, show and run the loop, log, destroy.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    EnsureSystemClasses();
    if (owner != nullptr && !IsWindow(owner))
    {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    const ButtonSet* set = nullptr;
    for (const ButtonSet& s : kButtonSets)
        if (s.type == (type & MB_TYPEMASK))
            set = &s;
    if (set == nullptr)
    {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    std::vector<int> ids;
    std::vector<std::string> labels;
    for (int i = 0; i < 3 && set->labels[i] != nullptr; ++i)
    {
        ids.push_back(set->ids[i]);
        labels.emplace_back(set->labels[i]);
    }
    if (type & MB_HELP)
    {
        ids.push_back(IDHELP);
        labels.emplace_back("Help");
    }
    // The default button's index is in bits 8 to 11: MB_DEFBUTTON2 (0x100) gives 1. An index past
    // the last button, such as MB_DEFBUTTON3 on OK/Cancel, falls back to the first.
    std::size_t defIndex = (type & MB_DEFMASK) >> 8;
    if (defIndex >= ids.size())
        defIndex = 0;
    const std::string captionText = caption != nullptr ? caption : "Error";
    const std::string bodyText = text != nullptr ? text : "";
    // The owner may be a child control. Its top-level window is the one that gets disabled, while
    // the box data and the log keep the handle as given.
    HWND root = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;

    // Layout on the fixed metrics of the default font.
    const win32ui::FontMetrics fm = win32ui::MetricsForHeight(0);
    const std::string shownText =
        ShownText(bodyText, static_cast<std::size_t>(kLongestLine / std::max(1, fm.aveCharWidth)));
    // Starts at 1 because the last line has no '\n' after it; for the same reason its length is
    // compared once more after the loop.
    int lines = 1;
    std::size_t longest = 0, current = 0;
    for (char c : shownText)
    {
        if (c == '\n')
        {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        }
        else
            ++current;
    }
    longest = std::max(longest, current);
    const char* icon = IconName(type);
    const int measured = win32ui::TextWidth(fm, longest);
    // A measured 400 pixels becomes 450.
    const int textWidth = measured + measured / kRoomDivisor;
    // For a font 13 high a line takes 13 + 26 / 8 = 16 pixels.
    const int textHeight = lines * (fm.height + fm.height * 2 / kRoomDivisor);
    const int iconRoom = icon != nullptr ? kIconSize + kMargin : 0;
    const int n = static_cast<int>(ids.size());
    // Three buttons take 3 * 75 + 2 * 6 = 237 pixels.
    const int buttonsWidth = n * kButtonWidth + (n - 1) * kButtonGap;
    // Wide enough for the text with its icon and for the row of buttons, and at least 120: a lone
    // OK would need only 95.
    const int clientWidth = std::max({iconRoom + textWidth + 2 * kMargin, buttonsWidth + 2 * kMargin, 120});
    const int bodyHeight = std::max(textHeight, icon != nullptr ? kIconSize : 0);
    // One 16-pixel line without an icon gives 10 + 16 + 10 + 23 + 10 = 69; an icon raises the body
    // to 32 and the total to 85.
    const int clientHeight = kMargin + bodyHeight + kMargin + kButtonHeight + kMargin;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | DS_MODALFRAME | DS_NOIDLEMSG;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | ((type & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
    RECT r{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // Centred in the work area; one larger than it at its top left.
    const RECT work = win32ui::GetWorkArea();
    // In a work area from 0 to 1024, a box 300 wide starts at 362. One 1100 wide would start at
    // -38, so it starts at 0.
    const int left = std::max<int>(work.left, work.left + (work.right - work.left - width) / 2);
    const int top = std::max<int>(work.top, work.top + (work.bottom - work.top - height) / 2);
    // Created without WS_VISIBLE: it stays hidden until all its controls are in place.
    HWND box = CreateWindowExA(exStyle, WC_DIALOG, captionText.c_str(), style, left, top, width, height, root, nullptr,
                               nullptr, nullptr);
    if (box == nullptr)
        return 0;
    {
        // The data is attached only after creation, so BoxLocked answers null for messages sent
        // while the window was being made. The window may also have gone by now, hence the new
        // lookup.
        Lock lock(M().mutex);
        Window* w = Find(box);
        if (w == nullptr)
            return 0;
        w->dialog = std::make_unique<DialogData>();
        w->dialog->proc = MessageBoxProc;
        w->dialog->modal = true;
        w->dialog->messageBox = true;
        w->dialog->baseUnits = win32ui::DialogBaseUnits(8);
        w->dialog->box = std::make_unique<MessageBoxData>();
        MessageBoxData& b = *w->dialog->box;
        b.owner = owner;
        b.caption = captionText;
        b.text = bodyText;
        b.type = type;
        b.ids = ids;
        PokeExtra(w->extra, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&MessageBoxProc));
    }
    bool ok = true;
    // The first control that fails to be created clears ok and keeps the later ones from being
    // made; the box is then destroyed below.
    if (icon != nullptr)
        ok = CreateWindowExA(0, "Static", icon, WS_CHILD | WS_VISIBLE | kSsIcon, kMargin, kMargin, kIconSize, kIconSize,
                             box, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kIconId)), nullptr, nullptr) != nullptr;
    // Shows the wrapped text, while the log keeps the full one. kSsNoPrefix shows an '&' as it is
    // instead of underlining the next letter.
    ok = ok && CreateWindowExA(0, "Static", shownText.c_str(), WS_CHILD | WS_VISIBLE | WS_GROUP | kSsLeft | kSsNoPrefix,
                               kMargin + iconRoom, kMargin, textWidth, textHeight, box,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTextId)), nullptr, nullptr) != nullptr;
    HWND defButton = nullptr;
    int x = (clientWidth - buttonsWidth) / 2;
    for (int i = 0; ok && i < n; ++i)
    {
        const bool isDefault = static_cast<std::size_t>(i) == defIndex;
        // Only the first button starts a group, so the arrow keys move among all of them.
        DWORD bs = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                   (isDefault ? kBsDefPushButton : kBsPushButton);
        HWND b = CreateWindowExA(0, "Button", labels[static_cast<std::size_t>(i)].c_str(), bs, x,
                                 clientHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, box,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ids[static_cast<std::size_t>(i)])),
                                 nullptr, nullptr);
        ok = b != nullptr;
        if (isDefault)
            defButton = b;
        x += kButtonWidth + kButtonGap;
    }
    if (!ok || !IsWindow(box))
    {
        if (IsWindow(box))
            DestroyWindow(box);
        return 0;
    }
    std::vector<HWND> disabled;
    HWND disabledOwner = nullptr;
    // Only a window that was enabled is disabled and remembered; one that was disabled before the
    // box stays so after it.
    if (root != nullptr && IsWindowEnabled(root))
    {
        EnableWindow(root, FALSE);
        disabledOwner = root;
    }
    else if (root == nullptr && (type & MB_TASKMODAL))
    {
        // Task-modal without an owner: every window of the thread waits.
        for (HWND h : TopLevelWindows(CurrentThreadId()))
            if (h != box && IsWindowEnabled(h))
            {
                EnableWindow(h, FALSE);
                disabled.push_back(h);
            }
    }
    bool kept = false;
    {
        // Find can't fail here: BoxLocked has just found the same window under the same lock.
        Lock lock(M().mutex);
        if (MessageBoxData* b = BoxLocked(box))
        {
            DialogData& d = *Find(box)->dialog;
            d.defId = static_cast<UINT>(ids[defIndex]);
            d.lastFocus = defButton;
            d.disabledOwner = disabledOwner;
            b->disabled = disabled;
            kept = true;
        }
    }
    // A box that went while its owner was disabled cannot hand it back.
    if (!kept && disabledOwner != nullptr)
        EnableWindow(disabledOwner, TRUE);
    // Shown and activated with its buttons in place: the activation hook
    // and the message filter see the finished box.
    ShowWindow(box, SW_SHOWNORMAL);
    // Showing the box runs other code, which may already have destroyed it; the answer is then 0.
    const INT_PTR answer = IsWindow(box) ? RunModalLoop(box, true) : 0;
    win32ui::MessageBoxRecord record;
    record.owner = owner;
    record.caption = captionText;
    record.text = bodyText;
    record.type = type;
    record.answer = static_cast<int>(answer);
    {
        Lock lock(M().mutex);
        // Answer has stored the labels when a button was chosen. A box ended in another way is
        // read directly below, if its window is still there.
        if (MessageBoxData* b = BoxLocked(box); b != nullptr && b->answered)
            record.buttons = b->labels;
    }
    if (record.buttons.empty() && IsWindow(box))
        record.buttons = ButtonLabels(box, ids);
    // Before the box is destroyed, as a disabled window can't take over the activation when it
    // goes.
    for (HWND h : disabled)
        EnableWindow(h, TRUE);
    {
        Lock lock(M().mutex);
        M().messageBoxLog.push_back(record);
    }
    if (IsWindow(box))
        DestroyWindow(box);
    return static_cast<int>(answer);
}

namespace win32ui
{

bool IsMessageBoxWindow(HWND hwnd)
{
    Lock lock(M().mutex);
    return BoxLocked(hwnd) != nullptr;
}

// Describes a box that is still open, so the answer is 0. For any other window it returns false
// and leaves out untouched.
bool GetMessageBoxInfo(HWND box, MessageBoxRecord& out)
{
    std::vector<int> ids;
    {
        Lock lock(M().mutex);
        const MessageBoxData* found = BoxLocked(box);
        if (found == nullptr)
            return false;
        const MessageBoxData& b = *found;
        out.owner = b.owner;
        out.caption = b.caption;
        out.text = b.text;
        out.type = b.type;
        out.answer = 0;
        ids = b.ids;
    }
    // After the lock is released, from the copied ids, as ButtonLabels needs.
    out.buttons = ButtonLabels(box, ids);
    return true;
}

// Ids in button order, Help last; empty for a window that is not a message box.
std::vector<int> MessageBoxButtons(HWND box)
{
    Lock lock(M().mutex);
    const MessageBoxData* b = BoxLocked(box);
    return b != nullptr ? b->ids : std::vector<int>{};
}

} // namespace win32ui
