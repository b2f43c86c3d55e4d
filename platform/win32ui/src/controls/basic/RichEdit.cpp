// The rich edit "RichEdit20A": the edit control with the event mask, the
// paragraph format and the typography options the client code sets.
#include <algorithm>
#include <cstring>

#include "controls/basic/EditState.h"

namespace win32ui::controls
{
namespace
{

// Paragraph fields that a set call can change. PFM_OFFSETINDENT belongs here only as an input: it
// is a relative step, so both the stored mask and the reported mask leave it out.
constexpr DWORD kParaMasks =
    PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING | PFM_OFFSETINDENT;
constexpr DWORD kTypographyOptions = TO_ADVANCEDTYPOGRAPHY | TO_SIMPLELINEBREAK;

// The caller's cbSize tells which of the two structures it passed, and any other size is refused
// before further fields are read.
bool ValidParaSize(UINT size)
{
    return size == sizeof(PARAFORMAT) || size == sizeof(PARAFORMAT2);
}

// All checks come before the first write, so a refused call leaves the stored format untouched.
// Mask bits outside kParaMasks are ignored, and the call still returns TRUE.
LRESULT SetParaFormat(HWND hwnd, EditState& s, const PARAFORMAT* in)
{
    if (!in || !ValidParaSize(in->cbSize))
        return FALSE;
    if ((in->dwMask & PFM_ALIGNMENT) && (in->wAlignment < PFA_LEFT || in->wAlignment > PFA_JUSTIFY))
        return FALSE;
    if ((in->dwMask & PFM_TABSTOPS) && (in->cTabCount < 0 || in->cTabCount > MAX_TAB_STOPS))
        return FALSE;
    PARAFORMAT2& p = s.para;
    if (in->dwMask & PFM_ALIGNMENT)
        p.wAlignment = in->wAlignment;
    if (in->dwMask & PFM_STARTINDENT)
        p.dxStartIndent = in->dxStartIndent;
    // Moves the indent relative to the stored one: with 300 stored and 200 passed, the result is
    // 500.
    if (in->dwMask & PFM_OFFSETINDENT)
        p.dxStartIndent += in->dxStartIndent;
    if (in->dwMask & PFM_RIGHTINDENT)
        p.dxRightIndent = in->dxRightIndent;
    if (in->dwMask & PFM_OFFSET)
        p.dxOffset = in->dxOffset;
    if (in->dwMask & PFM_NUMBERING)
        p.wNumbering = in->wNumbering;
    if (in->dwMask & PFM_TABSTOPS)
    {
        // The whole array is copied whatever cTabCount says. Both arrays hold MAX_TAB_STOPS
        // entries, so this stays in bounds.
        p.cTabCount = in->cTabCount;
        std::copy_n(in->rgxTabs, MAX_TAB_STOPS, p.rgxTabs);
    }
    p.dwMask |= in->dwMask & kParaMasks & ~static_cast<DWORD>(PFM_OFFSETINDENT);
    NotifyChange(hwnd, Change::State);
    return TRUE;
}

LRESULT GetParaFormat(const EditState& s, PARAFORMAT* out)
{
    if (!out || !ValidParaSize(out->cbSize))
        return 0;
    UINT size = out->cbSize;
    PARAFORMAT2 copy = s.para;
    copy.cbSize = size;
    // The reported mask is fixed: it names every supported field, not just those the caller asked
    // for or has set.
    copy.dwMask = kParaMasks & ~static_cast<DWORD>(PFM_OFFSETINDENT);
    // PARAFORMAT2 begins with the PARAFORMAT fields, so copying only the caller's size fills
    // either structure without writing past its end.
    std::memcpy(static_cast<void*>(out), &copy, size);
    return static_cast<LRESULT>(copy.dwMask);
}

} // namespace

LRESULT CALLBACK RichEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // During WM_NCCREATE no state is looked up, and the message goes straight on to
    // EditWindowProc.
    EditState* s = msg == WM_NCCREATE ? nullptr : StateOf<EditState>(hwnd);
    if (s)
    {
        switch (msg)
        {
        case EM_SETEVENTMASK:
        {
            DWORD old = s->eventMask;
            s->eventMask = static_cast<DWORD>(lParam);
            return static_cast<LRESULT>(old);
        }
        case EM_GETEVENTMASK:
            return static_cast<LRESULT>(s->eventMask);
        case EM_SETTYPOGRAPHYOPTIONS:
        {
            DWORD options = static_cast<DWORD>(wParam);
            DWORD mask = static_cast<DWORD>(lParam);
            // One unknown bit in either argument refuses the whole call.
            if ((options | mask) & ~kTypographyOptions)
                return FALSE;
            // Only bits named in mask change: with 1 stored, options 2 and mask 2 give 3, while
            // options 0 and mask 1 give 0.
            s->typography = (s->typography & ~mask) | (options & mask);
            NotifyChange(hwnd, Change::State);
            return TRUE;
        }
        case EM_GETTYPOGRAPHYOPTIONS:
            return static_cast<LRESULT>(s->typography);
        case EM_SETPARAFORMAT:
            return SetParaFormat(hwnd, *s, reinterpret_cast<const PARAFORMAT*>(lParam));
        case EM_GETPARAFORMAT:
            return GetParaFormat(*s, reinterpret_cast<PARAFORMAT*>(lParam));
        default:
            break;
        }
    }
    return EditWindowProc(hwnd, msg, wParam, lParam, true);
}

} // namespace win32ui::controls
