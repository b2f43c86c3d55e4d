/*
 * Turns the messages that controls send their parent into records a test can read later. Both
 * window procedures fetch the Parent from the window's user data and hand the message to
 * OnMessage, whose handled flag decides whether default processing follows. For a WM_NOTIFY,
 * OnMessage works out the answer first and then copies the notice, with RecordSize giving the
 * number of bytes. The pointer is in the user data only from the end of the constructor to the
 * start of the destructor, so messages outside that span get default handling.
 */
#include "CommonTestSupport.h"

#include <algorithm>

namespace commontest
{
namespace
{

const char* kParentClass = "CommonCtlTestParent";

// How big the record of a notice is, by the class that sent it.
std::size_t RecordSize(HWND from, UINT code)
{
    // A notice does not carry its own size, and copying more than the sender supplied would read
    // past its structure. The class and code therefore pick the size, and an unlisted pair falls
    // back to the bare NMHDR that starts every notice.
    char cls[64] = {};
    GetClassNameA(from, cls, sizeof(cls));
    const std::string c = cls;
    if (c == WC_LISTVIEWA)
    {
        if (code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK || code == NM_RDBLCLK ||
            code == LVN_ITEMACTIVATE)
            return sizeof(NMITEMACTIVATE);
        if (code == LVN_KEYDOWN)
            return sizeof(NMLVKEYDOWN);
        if (code == LVN_GETDISPINFOA)
            return sizeof(NMLVDISPINFOA);
        // Notice codes are negative numbers held as unsigned, so LAST is the smaller bound:
        // LVN_FIRST is 0U - 100 and LVN_LAST 0U - 199. Codes with their own structure must be
        // tested before this range, which would otherwise catch them.
        if (code >= LVN_LAST && code <= LVN_FIRST)
            return sizeof(NMLISTVIEW);
        return sizeof(NMHDR);
    }
    if (c == WC_TREEVIEWA)
    {
        if (code == TVN_GETDISPINFOA)
            return sizeof(NMTVDISPINFOA);
        if (code == TVN_KEYDOWN)
            return sizeof(NMTVKEYDOWN);
        if (code >= TVN_LAST && code <= TVN_FIRST)
            return sizeof(NMTREEVIEWA);
        return sizeof(NMHDR);
    }
    if (c == WC_TABCONTROLA)
        return code == TCN_KEYDOWN ? sizeof(NMTCKEYDOWN) : sizeof(NMHDR);
    if (c == DATETIMEPICK_CLASSA)
        return code == DTN_DATETIMECHANGE ? sizeof(NMDATETIMECHANGE) : sizeof(NMHDR);
    if (c == UPDOWN_CLASSA)
        return code == UDN_DELTAPOS ? sizeof(NMUPDOWN) : sizeof(NMHDR);
    if (c == TOOLTIPS_CLASSA)
        return code == TTN_GETDISPINFOA ? sizeof(NMTTDISPINFOA) : sizeof(NMHDR);
    if (c == WC_HEADERA)
        return code >= HDN_LAST && code <= HDN_FIRST ? sizeof(NMHEADERA) : sizeof(NMHDR);
    if (c == TOOLBARCLASSNAMEA)
    {
        // NM_ codes lie outside the TBN range, so without this test a click would keep only its
        // header and lose the item.
        if (code == NM_CLICK || code == NM_RCLICK)
            return sizeof(NMMOUSE);
        return code >= TBN_LAST && code <= TBN_FIRST ? sizeof(NMTOOLBARA) : sizeof(NMHDR);
    }
    if (c == REBARCLASSNAMEA)
    {
        if (code == RBN_CHILDSIZE)
            return sizeof(NMREBARCHILDSIZE);
        if (code == RBN_DELETINGBAND || code == RBN_DELETEDBAND)
            return sizeof(NMREBAR);
        return sizeof(NMHDR);
    }
    if (c == STATUSCLASSNAMEA)
        return code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK ? sizeof(NMMOUSE) : sizeof(NMHDR);
    return sizeof(NMHDR);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive while the window is being created, which go to DefWindowProcA.
    auto* self = reinterpret_cast<Parent*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    bool handled = false;
    if (self != nullptr)
    {
        const LRESULT r = self->OnMessage(msg, wParam, lParam, handled);
        if (handled)
            return r;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Parent*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // WM_INITDIALOG arrives inside the create call, before the pointer is stored. TRUE lets the
    // system set the focus.
    if (self == nullptr)
        return msg == WM_INITDIALOG ? TRUE : FALSE;
    bool handled = false;
    const LRESULT r = self->OnMessage(msg, wParam, lParam, handled);
    if (!handled)
        return FALSE;
    // A dialog procedure's return value only says whether the message was handled. The answer the
    // control gets must go into DWLP_MSGRESULT, followed by TRUE.
    SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, r);
    return TRUE;
}

} // namespace

Parent::Parent(bool dialog) : dialog_(dialog)
{
    if (dialog)
    {
        // An empty dialog template: the controls are made as its children.
        alignas(4) WORD tpl[64] = {};
        // The zeros left after the structure read as no menu, the default class and an empty
        // title. The buffer is aligned because a dialog template must start on a DWORD boundary.
        auto* dt = reinterpret_cast<DLGTEMPLATE*>(tpl);
        dt->style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        // Sizes in a template are dialog units, not pixels.
        dt->cx = 300;
        dt->cy = 200;
        hwnd_ = CreateDialogIndirectParamA(nullptr, dt, nullptr, DialogProc, 0);
    }
    else
    {
        // Shared by all Parent objects, since a class name can be registered only once per
        // process. A failed registration leaves it false and the next Parent tries again.
        static bool registered = false;
        if (!registered)
        {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = WindowProc;
            wc.lpszClassName = kParentClass;
            registered = RegisterClassExA(&wc) != 0;
        }
        hwnd_ = CreateWindowExA(0, kParentClass, "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 640, 480, nullptr,
                                nullptr, nullptr, nullptr);
    }
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Parent::~Parent()
{
    // Cleared before the window goes, so that messages sent during destruction do not reach an
    // object that is ending. DestroyWindow also destroys the controls made as children.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    Pump();
}

HWND Parent::Make(const char* cls, DWORD style, int id, int x, int y, int w, int h, const char* text)
{
    // For a child window the menu argument carries the control id, which comes back as idFrom in
    // notices and as the low word of WM_COMMAND.
    return CreateWindowExA(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, hwnd_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

LRESULT Parent::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (msg)
    {
    case WM_NOTIFY:
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        LRESULT answer = 0;
        bool answered = false;
        // The callback has the first say; only when it leaves answered false does the answers map
        // decide.
        if (respond)
            answer = respond(hdr, answered);
        if (!answered)
        {
            auto it = answers.find(hdr->code);
            answer = it != answers.end() ? it->second : 0;
        }
        // Built after respond has run, so the copy includes whatever the callback wrote into the
        // notice, and the callback does not yet find this notice in records.
        Record r;
        r.msg = msg;
        r.code = hdr->code;
        r.id = hdr->idFrom;
        r.from = hdr->hwndFrom;
        const std::size_t size = RecordSize(hdr->hwndFrom, hdr->code);
        // A flat copy: pointers inside the structure still point to the sender's memory and may be
        // stale when a test reads them.
        r.bytes.assign(reinterpret_cast<const BYTE*>(hdr), reinterpret_cast<const BYTE*>(hdr) + size);
        records.push_back(std::move(r));
        handled = true;
        return answer;
    }
    case WM_COMMAND:
    {
        Record r;
        r.msg = msg;
        r.code = HIWORD(wParam);
        r.id = LOWORD(wParam);
        r.from = reinterpret_cast<HWND>(lParam);
        records.push_back(std::move(r));
        // In a dialog, a command without a control window is recorded but left to the dialog's
        // default handling. A plain window handles every command here.
        handled = !dialog_ || lParam != 0;
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
    {
        // A scroll message has no id, so id stays 0 and the sender is known only by from.
        Record r;
        r.msg = msg;
        r.code = LOWORD(wParam);
        r.pos = HIWORD(wParam);
        r.from = reinterpret_cast<HWND>(lParam);
        records.push_back(std::move(r));
        handled = true;
        return 0;
    }
    default:
        return 0;
    }
}

std::vector<UINT> Parent::Codes() const
{
    // The type test matters because code also holds WM_COMMAND and scroll values.
    std::vector<UINT> out;
    for (const Record& r : records)
        if (r.msg == WM_NOTIFY)
            out.push_back(r.code);
    return out;
}

std::vector<const Record*> Parent::Of(UINT code) const
{
    // The pointers refer to elements of records. Clear, or a further message that makes the vector
    // grow, leaves them dangling, so use them before sending anything else.
    std::vector<const Record*> out;
    for (const Record& r : records)
        if (r.msg == WM_NOTIFY && r.code == code)
            out.push_back(&r);
    return out;
}

const Record* Parent::Last(UINT code) const
{
    // Searches from the newest record back and gives null when the code was not received. The
    // pointer has the same short life as those from Of.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->msg == WM_NOTIFY && it->code == code)
            return &*it;
    return nullptr;
}

} // namespace commontest
