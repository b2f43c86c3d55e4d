// The process's one clipboard. Data handed over belongs to it; the text
// formats it lacks are made from the one it holds (code page 1251 for
// CF_TEXT, 866 for CF_OEMTEXT, UTF-16 for CF_UNICODETEXT) the first time
// they are asked for. A presenter that mirrors the desktop's clipboard does
// it here, through these calls.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "system/base/SystemBase.h"
#include "win32ui/winbase_ui.h"
#include "win32ui/winsys.h"
#include "winnls.h"

namespace
{

using win32ui::internal::NarrowText;
using win32ui::internal::WideText;

// One format on the clipboard. An entry with null data is a promise: the format is announced, and
// GetClipboardData asks the owner window to render it when it is wanted.
struct Entry
{
    UINT format = 0;
    HANDLE data = nullptr;
    bool made = false; // made from another text format
};

// All fields are read and written under the mutex, which is not recursive, so no window message
// may be sent while it is held. The open state belongs to a thread, not to a window.
struct Clipboard
{
    std::mutex mutex;
    bool open = false;
    // Meaningful only while open is true; CloseClipboard leaves the old value behind.
    std::thread::id openedBy;
    HWND openWindow = nullptr;
    // Set only by EmptyClipboard, from openWindow; opening the clipboard or setting data does not
    // change it.
    HWND owner = nullptr;
    std::vector<Entry> entries;
    std::vector<std::string> names; // registered formats from 0xC000 up
};

Clipboard& TheClipboard()
{
    // Never deleted, so the clipboard stays usable while other static objects are being destroyed
    // at exit.
    static Clipboard* c = new Clipboard;
    return *c;
}

constexpr UINT kFirstRegistered = 0xC000;

bool IsText(UINT format)
{
    return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT;
}

// The caller must hold the mutex.
bool OpenedHere(const Clipboard& c)
{
    return c.open && c.openedBy == std::this_thread::get_id();
}

// Frees the handle but leaves the entry as it was, so the caller must erase or overwrite the entry
// before the mutex is let go.
void Release(const Entry& e)
{
    if (!e.data)
        return;
    // Bitmaps and palettes are GDI objects; everything else a global block.
    if (e.format == CF_BITMAP || e.format == CF_PALETTE)
        DeleteObject(e.data);
    else
        GlobalFree(e.data);
}

// Promised entries are found too, so check data before using it. The pointer goes stale once
// entries grows or shrinks.
Entry* Find(Clipboard& c, UINT format)
{
    for (Entry& e : c.entries)
        if (e.format == format)
            return &e;
    return nullptr;
}

// The text formats the clipboard can give: those it holds and, when it
// holds any of them with data, the others made from it.
std::vector<UINT> Available(Clipboard& c)
{
    // Held formats come first, in the order they were set. With only CF_TEXT held with data, the
    // result is CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT. A text that is merely promised adds no
    // others.
    std::vector<UINT> out;
    bool anyText = false;
    for (const Entry& e : c.entries)
    {
        out.push_back(e.format);
        anyText = anyText || (IsText(e.format) && e.data);
    }
    if (anyText)
        for (UINT f : {CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT})
            if (!Find(c, f))
                out.push_back(f);
    return out;
}

// The text of a block up to its first NUL (or its end).
template <class Char>
std::basic_string<Char> ReadText(HANDLE data)
{
    // Whole units only: a block of 7 bytes holds 3 char16_t units, and the odd byte is ignored.
    const SIZE_T units = GlobalSize(data) / sizeof(Char);
    const auto* p = static_cast<const Char*>(GlobalLock(data));
    if (!p)
        return {};
    std::size_t n = 0;
    // The bound is tested first, so a block without a NUL is not read past its end.
    while (n < units && p[n])
        ++n;
    std::basic_string<Char> s(p, n);
    GlobalUnlock(data);
    return s;
}

// Copies the bytes into a new moveable block that the caller then owns; null when it can't be
// allocated.
HANDLE Block(const void* bytes, std::size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p)
        return nullptr;
    std::memcpy(p, bytes, size);
    GlobalUnlock(h);
    return h;
}

// A text format made from the held one: Unicode first, as at home.
HANDLE MakeText(Clipboard& c, UINT want)
{
    std::u16string wide;
    bool have = false;
    for (UINT from : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
    {
        Entry* e = Find(c, from);
        // Made entries are skipped so that a conversion always starts from text that was set,
        // never from an earlier conversion that may have lost characters. Promised ones have
        // nothing to read yet.
        if (!e || !e->data || e->made)
            continue;
        wide = from == CF_UNICODETEXT ? ReadText<char16_t>(e->data)
                                      : WideText(ReadText<char>(e->data), from == CF_TEXT ? CP_ACP : CP_OEMCP);
        have = true;
        break;
    }
    if (!have)
        return nullptr;
    if (want == CF_UNICODETEXT)
    {
        // ReadText and WideText give the text alone, so the ending NUL is put back before the size
        // is taken: two characters become 3 units, 6 bytes.
        wide.push_back(u'\0');
        return Block(wide.data(), wide.size() * sizeof(char16_t));
    }
    std::string bytes = NarrowText(wide.data(), wide.size(), want == CF_TEXT ? CP_ACP : CP_OEMCP);
    return Block(bytes.c_str(), bytes.size() + 1);
}

} // namespace

BOOL OpenClipboard(HWND owner)
{
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    // The thread that has it open may open it again, which just replaces openWindow. There is no
    // nesting count, so one CloseClipboard ends both.
    if (c.open && !OpenedHere(c))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.open = true;
    c.openedBy = std::this_thread::get_id();
    c.openWindow = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    if (!OpenedHere(c))
    {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    c.open = false;
    c.openWindow = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    auto& c = TheClipboard();
    HWND previousOwner = nullptr;
    {
        std::lock_guard lock(c.mutex);
        if (!OpenedHere(c))
        {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        for (const Entry& e : c.entries)
            Release(e);
        c.entries.clear();
        previousOwner = c.owner;
        // The window given to OpenClipboard becomes the owner. If that was null, nobody can be
        // asked to render promised formats later.
        c.owner = c.openWindow;
    }
    // Sent after the lock's scope has ended, since the handler may itself call clipboard functions
    // that take the mutex.
    if (previousOwner && IsWindow(previousOwner))
        SendMessageA(previousOwner, WM_DESTROYCLIPBOARD, 0, 0);
    return TRUE;
}

// On success the clipboard owns the handle and will free it; the caller must not. Null data
// records a promise, and null is then also the return value.
HANDLE SetClipboardData(UINT format, HANDLE data)
{
    if (format == 0)
        return nullptr;
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    if (!OpenedHere(c))
    {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // Text made from an older text is stale once a text is set.
    if (IsText(format))
        c.entries.erase(std::remove_if(c.entries.begin(), c.entries.end(),
                                       [](const Entry& e)
                                       {
                                           if (!e.made)
                                               return false;
                                           Release(e);
                                           return true;
                                       }),
                        c.entries.end());
    if (Entry* e = Find(c, format))
    {
        // Setting the same handle again must not free it, as the entry goes on using it.
        if (e->data != data)
            Release(*e);
        e->data = data;
        e->made = false;
    }
    else
        c.entries.push_back(Entry{format, data, false});
    return data;
}

// The returned handle still belongs to the clipboard, which frees it when the format is replaced
// or the clipboard is emptied.
HANDLE GetClipboardData(UINT format)
{
    auto& c = TheClipboard();
    HWND renderer = nullptr;
    {
        std::lock_guard lock(c.mutex);
        if (!OpenedHere(c))
        {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return nullptr;
        }
        Entry* e = Find(c, format);
        if (e && e->data)
            return e->data;
        if (!e && IsText(format))
        {
            HANDLE made = MakeText(c, format);
            // Keeping the result means later calls return the same handle, and that the clipboard
            // frees it with the rest.
            if (made)
                c.entries.push_back(Entry{format, made, true});
            return made;
        }
        if (!e)
            return nullptr;
        renderer = c.owner; // promised, not yet given: the owner renders it
    }
    if (!renderer || !IsWindow(renderer))
        return nullptr;
    // The mutex is free here because the owner answers by calling SetClipboardData, which locks
    // it.
    SendMessageA(renderer, WM_RENDERFORMAT, format, 0);
    std::lock_guard lock(c.mutex);
    // Looked up afresh, because the handler may have changed entries. If nothing was rendered,
    // data is still null and so is the result.
    Entry* e = Find(c, format);
    return e ? e->data : nullptr;
}

// Needs no open clipboard, and counts promised formats and texts that could be made as available.
BOOL IsClipboardFormatAvailable(UINT format)
{
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    auto formats = Available(c);
    return std::find(formats.begin(), formats.end(), format) != formats.end() ? TRUE : FALSE;
}

// Start with 0, then pass back each format returned; 0 marks the end. An unknown format also ends
// the walk.
UINT EnumClipboardFormats(UINT format)
{
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    if (!OpenedHere(c))
    {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    auto formats = Available(c);
    if (format == 0)
        return formats.empty() ? 0 : formats.front();
    auto it = std::find(formats.begin(), formats.end(), format);
    if (it == formats.end() || ++it == formats.end())
        return 0;
    return *it;
}

int CountClipboardFormats()
{
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    return static_cast<int>(Available(c).size());
}

// A name's number is its index above 0xC000, so names must never be removed or reordered. Names
// differing only in case share a number.
UINT RegisterClipboardFormatA(LPCSTR name)
{
    if (!name || !*name)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto same = [](const std::string& a, const char* b)
    {
        std::size_t n = std::strlen(b);
        if (a.size() != n)
            return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    for (std::size_t i = 0; i < c.names.size(); ++i)
        if (same(c.names[i], name))
            return kFirstRegistered + static_cast<UINT>(i);
    // The last name accepted has index 0x3FFE and so the number 0xFFFE, which keeps all numbers
    // within 16 bits.
    if (c.names.size() >= 0x3FFF)
        return 0;
    c.names.emplace_back(name);
    return kFirstRegistered + static_cast<UINT>(c.names.size() - 1);
}

int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size)
{
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    // The lower bound is tested first because the unsigned subtraction would wrap for smaller
    // formats.
    if (format < kFirstRegistered || format - kFirstRegistered >= c.names.size() || !buffer || size <= 0)
        return 0;
    return static_cast<int>(
        win32ui::internal::CopyCut(c.names[format - kFirstRegistered], buffer, static_cast<std::size_t>(size)));
}

HWND GetClipboardOwner()
{
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    return c.owner;
}

HWND GetOpenClipboardWindow()
{
    auto& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    return c.open ? c.openWindow : nullptr;
}
