// Menus as data: items with their type, state, id, text and submenu, built
// by code or from the binary menu templates, and popup menus tracked by
// asking whoever answers for a person.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "system/base/SystemBase.h"
#include "system/gdi/GdiObjects.h"
#include "win32ui/Presenter.h"
#include "winnls.h"

namespace
{

// Keeps every menu in one table from handle to item list, guarded by a single mutex, and lets
// items refer to submenus by handle. The public functions take the mutex, find an item by position
// or by command id, and read or change it in place; the helpers that look menus up expect the
// mutex to be held already and do not take it. Templates are parsed into the same table through
// Reader. TrackPopupMenuEx is the exception to one lock per call: it sends messages to the owner,
// so it takes the mutex only for short lookups in between.
constexpr UINT kTypeBits = MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_RADIOCHECK |
                           MFT_SEPARATOR | MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kNotFound = 0xFFFFFFFFu;
// Nested menus deeper than this are refused, so a malformed template can
// not exhaust the stack.
constexpr int kMaxDepth = 32;

// Submenus are linked by handle, so the link can outlast the menu it names; code that follows sub
// looks it up again and copes with finding nothing. What data and bitmap hold depends on the type
// bits set when the item was made.
struct Item
{
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU sub = nullptr;
    std::string text;
    ULONG_PTR data = 0;
    HBITMAP checked = nullptr;
    HBITMAP unchecked = nullptr;
    HBITMAP bitmap = nullptr;
};

struct Menu
{
    bool popup = false;
    std::vector<Item> items;
};

// The mutex is not recursive, so a function holding it must call the Locked helpers and not the
// public menu functions. Menus live in map nodes, so a Menu pointer survives the insertion of
// other menus.
struct Table
{
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, Menu> menus;
};

Table& TheTable()
{
    static Table* t = new Table;
    return *t;
}

std::uintptr_t Key(HMENU m)
{
    return reinterpret_cast<std::uintptr_t>(m);
}

// Needs the table's mutex. The pointer is good until that menu is erased, and must not be used
// after the mutex is released.
Menu* MenuOf(HMENU m)
{
    auto& t = TheTable();
    auto it = t.menus.find(Key(m));
    return it == t.menus.end() ? nullptr : &it->second;
}

// Names the menu that really holds the item, which may be a submenu of the one searched. The item
// pointer goes stale as soon as that menu's item list grows or shrinks; item is null when nothing
// was found.
struct Found
{
    HMENU menu = nullptr;
    std::size_t index = 0;
    Item* item = nullptr;
};

// Searches depth first in item order, so the submenu of item 0 is searched before item 1 is
// compared. The first match wins when ids repeat. Separators do not match, but an item that opens
// a submenu can match by its own id.
Found FindByCommand(HMENU m, UINT id, int depth)
{
    Menu* menu = MenuOf(m);
    if (!menu || depth > kMaxDepth)
        return {};
    for (std::size_t i = 0; i < menu->items.size(); ++i)
    {
        Item& it = menu->items[i];
        if (it.id == id && !(it.type & MFT_SEPARATOR))
            return Found{m, i, &it};
        if (it.sub)
        {
            Found f = FindByCommand(it.sub, id, depth + 1);
            if (f.item)
                return f;
        }
    }
    return {};
}

// By position only the given menu's items count; by command the whole tree below it is searched.
Found FindItem(HMENU m, UINT item, bool byPosition)
{
    if (byPosition)
    {
        Menu* menu = MenuOf(m);
        if (!menu || item >= menu->items.size())
            return {};
        return Found{m, item, &menu->items[item]};
    }
    return FindByCommand(m, item, 0);
}

// True when inner is m or lies somewhere below it: such a submenu would
// make a cycle.
bool Reaches(HMENU m, HMENU inner, int depth)
{
    if (m == inner)
        return true;
    Menu* menu = MenuOf(m);
    if (!menu || depth > kMaxDepth)
        return false;
    for (const Item& it : menu->items)
        if (it.sub && Reaches(it.sub, inner, depth + 1))
            return true;
    return false;
}

void DestroyLocked(HMENU m, int depth)
{
    Menu* menu = MenuOf(m);
    if (!menu || depth > kMaxDepth)
        return;
    // The submenu handles are copied out first because erasing the menu frees its items. Erasing
    // before descending also means that a submenu linked twice is simply not found the second
    // time.
    std::vector<HMENU> subs;
    for (const Item& it : menu->items)
        if (it.sub)
            subs.push_back(it.sub);
    TheTable().menus.erase(Key(m));
    for (HMENU s : subs)
        DestroyLocked(s, depth + 1);
}

// A new empty menu, with the table's lock held.
HMENU NewMenuLocked(bool popup)
{
    auto h = reinterpret_cast<HMENU>(win32ui::gdi::NewHandleValue());
    Menu m;
    m.popup = popup;
    TheTable().menus.emplace(Key(h), std::move(m));
    return h;
}

HMENU NewMenu(bool popup)
{
    // lock_guard can be neither copied nor moved; this form works because C++17 builds the
    // returned value directly in the variable. The guard then holds until the function ends.
    auto lock = std::lock_guard(TheTable().mutex);
    return NewMenuLocked(popup);
}

// An item as the MF_ flags of AppendMenu, InsertMenu and ModifyMenu make it.
bool ItemFromFlags(HMENU into, UINT flags, UINT_PTR id, LPCSTR newItem, Item& out)
{
    out = Item{};
    out.state = flags & kStateBits;
    out.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    // newItem means something different in each branch: ignored for a separator, a bitmap handle,
    // the owner's data value, or a string. Only the last branch may read it as text. The tests run
    // in this order, so MF_SEPARATOR wins if several flags are set.
    if (flags & MF_SEPARATOR)
        out.type |= MFT_SEPARATOR;
    else if (flags & MF_BITMAP)
    {
        out.type |= MFT_BITMAP;
        out.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
    }
    else if (flags & MF_OWNERDRAW)
    {
        out.type |= MFT_OWNERDRAW;
        out.data = reinterpret_cast<ULONG_PTR>(newItem);
    }
    else if (newItem)
        out.text = newItem;
    if (flags & MF_POPUP)
    {
        auto sub = reinterpret_cast<HMENU>(id);
        // The submenu must exist and must not contain the menu the item is meant for. Inserting
        // menu A into its own submenu B is refused, since Reaches(A, B) finds B below A.
        if (!MenuOf(sub) || Reaches(sub, into, 0))
            return false;
        out.sub = sub;
        MenuOf(sub)->popup = true;
    }
    // For a popup item id is the submenu's handle, so its low 32 bits become the item's command
    // id, as ParseItems also does.
    out.id = static_cast<UINT>(id);
    return true;
}

// By position, anything at or past the end appends. By command, the new item goes in front of the
// match, in whichever submenu that match was found, which is why the target menu is looked up
// again before inserting.
BOOL InsertLocked(HMENU menu, UINT position, bool byPosition, Item item)
{
    HMENU target = menu;
    std::size_t index = 0;
    Menu* m = MenuOf(menu);
    if (!m)
        return FALSE;
    if (byPosition)
        index = position >= m->items.size() ? m->items.size() : position;
    else
    {
        Found f = FindByCommand(menu, position, 0);
        if (!f.item)
            return FALSE;
        target = f.menu;
        index = f.index;
    }
    Menu* t = MenuOf(target);
    t->items.insert(t->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return TRUE;
}

// An item with a submenu packs two things together: the submenu's item count above the low byte
// and the flags in it. A greyed item opening 3 items gives (3 << 8) | 0x10 | 0x01 = 0x311. Type
// bits above the low byte are cut off there so that they do not corrupt the count. A submenu that
// no longer exists counts as empty.
UINT StateFlags(const Item& it)
{
    UINT flags = it.state | (it.type & kTypeBits);
    if (it.sub)
    {
        Menu* sub = MenuOf(it.sub);
        UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        return (count << 8) | ((flags | MF_POPUP) & 0xFF);
    }
    return flags;
}

// ------------------------------------------------------------- templates

struct Reader
{
    const BYTE* data;
    std::size_t size;
    std::size_t at = 0;
    bool ok = true;

    // Tests at <= size before subtracting, because a template's offset or an alignment step can
    // move at past the end, and size - at would then wrap to a huge number.
    bool Has(std::size_t n) const { return ok && at <= size && size - at >= n; }
    // The next value of T, or 0 (and not ok) past the end.
    template <class T>
    T Read()
    {
        // The failure is sticky: once ok is false, further reads give 0 and do not advance. The
        // parsers can therefore read a whole item and test ok once afterwards.
        if (!Has(sizeof(T)))
        {
            ok = false;
            return 0;
        }
        T v;
        // Copied bytewise because template fields need not be aligned for their type.
        std::memcpy(&v, data + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
    WORD Word() { return Read<WORD>(); }
    DWORD Dword() { return Read<DWORD>(); }
    // Collects 16-bit units up to a zero and narrows them in one go. Running out of data before
    // the zero gives an empty string with ok false, which callers must tell from a text that is
    // really empty.
    std::string Text()
    {
        std::vector<WCHAR> units;
        while (true)
        {
            WORD w = Word();
            if (!ok)
                return {};
            if (w == 0)
                break;
            units.push_back(static_cast<WCHAR>(w));
        }
        return win32ui::internal::NarrowText(units.data(), units.size());
    }
    // Rounds up to a multiple of four counted from the start of the data: 5 becomes 8, and 8 stays
    // 8.
    void AlignDword() { at = (at + 3) & ~static_cast<std::size_t>(3); }
};

// Reads one level of the older template form, calling itself for each popup. Only ordinary items
// carry an id word, so the popup bit has to be known before the next field is read. False means
// damaged data or too much nesting, and leaves the cleanup to LoadTemplate.
bool ParseItems(Reader& r, HMENU menu, int depth)
{
    if (depth > kMaxDepth)
        return false;
    while (true)
    {
        WORD option = r.Word();
        bool popup = (option & MF_POPUP) != 0;
        WORD id = popup ? 0 : r.Word();
        std::string text = r.Text();
        if (!r.ok)
            return false;
        // MF_END and MF_HILITE are the same bit, 0x80. Without removing it here, the last item of
        // each level would be stored as highlighted.
        UINT flags = option & ~(MF_END | MF_POPUP);
        Item item;
        item.state = flags & kStateBits;
        item.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY | MF_OWNERDRAW);
        if (popup)
        {
            HMENU sub = NewMenuLocked(true);
            item.sub = sub;
            item.id = static_cast<UINT>(Key(sub));
            item.text = std::move(text);
            // Attached to its parent before its own items are read, so that after a failure
            // further down DestroyLocked can reach the submenu from the top menu.
            MenuOf(menu)->items.push_back(std::move(item));
            if (!ParseItems(r, sub, depth + 1))
                return false;
        }
        else
        {
            // An item with no id and no text is a separator.
            if ((option & MF_SEPARATOR) || (id == 0 && text.empty()))
                item.type |= MFT_SEPARATOR;
            item.id = id;
            item.text = std::move(text);
            MenuOf(menu)->items.push_back(std::move(item));
        }
        // Checked after the submenu has been read, since a popup can itself be the last item of
        // its level.
        if (option & MF_END)
            return true;
    }
}

// Reads one level of the extended form, where each item has full-width type, state and id fields
// and starts on a four-byte boundary. The end and popup marks sit in resInfo and not among the
// state flags, so the state needs no end bit removed.
bool ParseItemsEx(Reader& r, HMENU menu, int depth)
{
    if (depth > kMaxDepth)
        return false;
    while (true)
    {
        r.AlignDword();
        DWORD type = r.Dword();
        DWORD state = r.Dword();
        DWORD id = r.Dword();
        WORD resInfo = r.Word();
        std::string text = r.Text();
        if (!r.ok)
            return false;
        Item item;
        item.type = type & kTypeBits;
        item.state = state & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
        item.id = id;
        item.text = std::move(text);
        if (resInfo & 0x01)
        {
            // The help id and the submenu's items follow the text on a four-byte boundary. The
            // help id is read only to step over it.
            r.AlignDword();
            r.Dword(); // help id
            HMENU sub = NewMenuLocked(true);
            item.sub = sub;
            MenuOf(menu)->items.push_back(std::move(item));
            if (!ParseItemsEx(r, sub, depth + 1))
                return false;
        }
        else
            MenuOf(menu)->items.push_back(std::move(item));
        if (resInfo & 0x80)
            return true;
    }
}

// Version 0 selects the older layout and 1 the extended one; others are refused before a menu is
// created. The mutex is held through the whole parse, so no other thread sees a half-built menu.
HMENU LoadTemplate(const void* data, std::size_t size)
{
    if (!data)
        return nullptr;
    Reader r{static_cast<const BYTE*>(data), size};
    WORD version = r.Word();
    WORD offset = r.Word();
    if (!r.ok || version > 1)
        return nullptr;
    auto lock = std::lock_guard(TheTable().mutex);
    HMENU menu = NewMenuLocked(false);
    bool ok;
    if (version == 0)
    {
        // The reader already stands at 4 after the two header words, so this too counts from the
        // end of the offset field. In either layout an offset beyond the data makes the first item
        // read fail.
        r.at += offset;
        ok = ParseItems(r, menu, 0);
    }
    else
    {
        // Both offsets count from the end of the offset field.
        r.at = 4 + static_cast<std::size_t>(offset);
        ok = ParseItemsEx(r, menu, 0);
    }
    if (!ok)
    {
        // The mutex is still held, so the cleanup uses DestroyLocked; DestroyMenu would try to
        // take it a second time.
        DestroyLocked(menu, 0);
        return nullptr;
    }
    return menu;
}

} // namespace

HMENU CreateMenu()
{
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu)
{
    auto lock = std::lock_guard(TheTable().mutex);
    if (!MenuOf(menu))
        return FALSE;
    DestroyLocked(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    auto lock = std::lock_guard(TheTable().mutex);
    return MenuOf(menu) ? TRUE : FALSE;
}

// Position 0xFFFFFFFF lies past the end of any list, and InsertLocked turns such a position into
// an append. MF_BYPOSITION is forced so that the number is not searched for as a command id.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    return InsertMenuA(menu, kNotFound, (flags & ~MF_BYCOMMAND) | MF_BYPOSITION, idNewItem, newItem);
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    auto lock = std::lock_guard(TheTable().mutex);
    if (!MenuOf(menu))
        return FALSE;
    Item item;
    if (!ItemFromFlags(menu, flags, idNewItem, newItem, item))
        return FALSE;
    return InsertLocked(menu, position, (flags & MF_BYPOSITION) != 0, std::move(item));
}

namespace
{

// Writes only the fields named in fMask. InsertMenuItemA starts from a blank item and
// SetMenuItemInfoA from a copy of the present one, so unnamed fields keep their defaults or their
// old values. It can return false after some fields are written, which is why neither caller hands
// it the live item.
bool ItemFromInfo(HMENU into, LPCMENUITEMINFOA info, Item& item)
{
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        item.type = info->fType & kTypeBits;
    // With MIIM_TYPE the type decides how dwTypeData is understood: text for a plain item, a
    // bitmap handle for MFT_BITMAP. Separators and owner-drawn items leave the text untouched.
    if ((info->fMask & MIIM_TYPE) && !(info->fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)))
        item.text = info->dwTypeData ? info->dwTypeData : "";
    if ((info->fMask & MIIM_TYPE) && (info->fType & MFT_BITMAP))
        item.bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
    if (info->fMask & MIIM_STRING)
        item.text = info->dwTypeData ? info->dwTypeData : "";
    if (info->fMask & MIIM_STATE)
        item.state = info->fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if (info->fMask & MIIM_ID)
        item.id = info->wID;
    if (info->fMask & MIIM_SUBMENU)
    {
        // A null submenu is accepted and detaches the present one. Any other must exist and must
        // not already contain the menu that receives the item.
        if (info->hSubMenu && (!MenuOf(info->hSubMenu) || Reaches(info->hSubMenu, into, 0)))
            return false;
        item.sub = info->hSubMenu;
        if (item.sub)
            MenuOf(item.sub)->popup = true;
    }
    if (info->fMask & MIIM_CHECKMARKS)
    {
        item.checked = info->hbmpChecked;
        item.unchecked = info->hbmpUnchecked;
    }
    if (info->fMask & MIIM_DATA)
        item.data = info->dwItemData;
    if (info->fMask & MIIM_BITMAP)
        item.bitmap = info->hbmpItem;
    return true;
}

// Accepts the structure with or without its last member, hbmpItem, so callers built for the
// shorter layout still work.
bool InfoSizeOk(UINT size)
{
    return size == sizeof(MENUITEMINFOA) || size == offsetof(MENUITEMINFOA, hbmpItem);
}

} // namespace

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info)
{
    if (!info || !InfoSizeOk(info->cbSize))
        return FALSE;
    auto lock = std::lock_guard(TheTable().mutex);
    if (!MenuOf(menu))
        return FALSE;
    Item it;
    if (!ItemFromInfo(menu, info, it))
        return FALSE;
    return InsertLocked(menu, item, byPosition != FALSE, std::move(it));
}

// Replaces the whole item: what the flags do not describe, such as check mark bitmaps, returns to
// its default. The new item is built aside first, so a refused submenu leaves the old item
// unchanged.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Found f = FindItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!f.item)
        return FALSE;
    Item item;
    if (!ItemFromFlags(f.menu, flags, idNewItem, newItem, item))
        return FALSE;
    // The submenu an item opened goes with it, as at home.
    HMENU old = f.item->sub;
    *f.item = std::move(item);
    // A caller may pass the same submenu again to change only the text or the state; it must not
    // be destroyed then, as the item still uses it.
    if (old && old != f.item->sub)
        DestroyLocked(old, 0);
    return TRUE;
}

namespace
{

// The submenu handle is read before the erase, which invalidates f.item. DeleteMenu destroys the
// submenu along with the item, while RemoveMenu leaves it alive for the caller to reuse or
// destroy.
BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroySub)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Found f = FindItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!f.item)
        return FALSE;
    HMENU sub = f.item->sub;
    Menu* m = MenuOf(f.menu);
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(f.index));
    if (sub && destroySub)
        DestroyLocked(sub, 0);
    return TRUE;
}

} // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return RemoveItem(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return RemoveItem(menu, position, flags, false);
}

int GetMenuItemCount(HMENU menu)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Menu* m = MenuOf(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// 0xFFFFFFFF stands both for a bad position and for an item that opens a submenu; a separator
// gives 0 whatever id it was stored with.
UINT GetMenuItemID(HMENU menu, int position)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Menu* m = MenuOf(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return kNotFound;
    const Item& it = m->items[static_cast<std::size_t>(position)];
    if (it.sub)
        return kNotFound;
    return (it.type & MFT_SEPARATOR) ? 0 : it.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Menu* m = MenuOf(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
        return nullptr;
    return m->items[static_cast<std::size_t>(position)].sub;
}

// Without a buffer the result is the text's length, so a caller can size one first; with a buffer
// it is what CopyCut reports. An unknown item and a size of 0 or less both give 0.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Found f = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!f.item)
        return 0;
    const std::string& text = f.item->text;
    if (!buffer)
        return static_cast<int>(text.size());
    if (size <= 0)
        return 0;
    return static_cast<int>(win32ui::internal::CopyCut(text, buffer, static_cast<std::size_t>(size)));
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Found f = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
    return f.item ? StateFlags(*f.item) : kNotFound;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info)
{
    if (!info || !InfoSizeOk(info->cbSize))
        return FALSE;
    auto lock = std::lock_guard(TheTable().mutex);
    Found f = FindItem(menu, item, byPosition != FALSE);
    if (!f.item)
        return FALSE;
    const Item& it = *f.item;
    UINT mask = info->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = it.type;
    if (mask & MIIM_STATE)
        info->fState = it.state;
    if (mask & MIIM_ID)
        info->wID = it.id;
    if (mask & MIIM_SUBMENU)
        info->hSubMenu = it.sub;
    if (mask & MIIM_CHECKMARKS)
    {
        info->hbmpChecked = it.checked;
        info->hbmpUnchecked = it.unchecked;
    }
    if (mask & MIIM_DATA)
        info->dwItemData = it.data;
    // The shorter structure ends before hbmpItem, so writing it there would touch memory behind
    // the caller's object.
    if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFOA))
        info->hbmpItem = it.bitmap;
    bool wantsText = (mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(it.type & (MFT_SEPARATOR | MFT_BITMAP)));
    // For a bitmap item under MIIM_TYPE the pointer field carries the bitmap handle, and this
    // branch comes first so that no text is copied through it.
    if ((mask & MIIM_TYPE) && (it.type & MFT_BITMAP))
        info->dwTypeData = reinterpret_cast<LPSTR>(it.bitmap);
    else if (wantsText)
    {
        // cch in: the buffer's size; out: the characters copied (the text's
        // length when there is no buffer to copy into).
        if (!info->dwTypeData || info->cch == 0)
            info->cch = static_cast<UINT>(it.text.size());
        else
            info->cch = static_cast<UINT>(win32ui::internal::CopyCut(it.text, info->dwTypeData, info->cch));
    }
    return TRUE;
}

// Works on a copy and assigns it only on success, so a rejected submenu changes nothing in the
// menu.
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info)
{
    if (!info || !InfoSizeOk(info->cbSize))
        return FALSE;
    auto lock = std::lock_guard(TheTable().mutex);
    Found f = FindItem(menu, item, byPosition != FALSE);
    if (!f.item)
        return FALSE;
    Item updated = *f.item;
    if (!ItemFromInfo(f.menu, info, updated))
        return FALSE;
    *f.item = std::move(updated);
    return TRUE;
}

// Returns the earlier grey and disabled bits, or -1 when there is no such item; 0 is a valid
// answer meaning it was enabled. MF_ENABLED is 0, so passing it clears both bits.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Found f = FindItem(menu, item, (enable & MF_BYPOSITION) != 0);
    if (!f.item)
        return static_cast<BOOL>(kNotFound);
    UINT previous = f.item->state & (MF_GRAYED | MF_DISABLED);
    f.item->state = (f.item->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Found f = FindItem(menu, item, (check & MF_BYPOSITION) != 0);
    if (!f.item)
        return kNotFound;
    DWORD previous = f.item->state & MF_CHECKED;
    f.item->state = (f.item->state & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

// Checks one item of a group and unchecks the rest. The ends may come in either order, but all
// three items must lie in the same menu, which matters by command, where the search can land in
// different submenus. With first 4, last 2 and check 3, positions 2 and 4 are unchecked. Only the
// checked item gets the radio type.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    auto lock = std::lock_guard(TheTable().mutex);
    bool byPosition = (flags & MF_BYPOSITION) != 0;
    Found a = FindItem(menu, first, byPosition);
    Found b = FindItem(menu, last, byPosition);
    Found c = FindItem(menu, check, byPosition);
    if (!a.item || !b.item || !c.item || a.menu != b.menu || c.menu != a.menu)
        return FALSE;
    std::size_t lo = std::min(a.index, b.index), hi = std::max(a.index, b.index);
    if (c.index < lo || c.index > hi)
        return FALSE;
    Menu* m = MenuOf(a.menu);
    for (std::size_t i = lo; i <= hi; ++i)
    {
        Item& it = m->items[i];
        if (i == c.index)
        {
            it.state |= MF_CHECKED;
            it.type |= MFT_RADIOCHECK;
        }
        else
            it.state &= ~MF_CHECKED;
    }
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    auto lock = std::lock_guard(TheTable().mutex);
    Menu* m = MenuOf(menu);
    if (!m)
        return FALSE;
    // One past the last item matches no position, so for item 0xFFFFFFFF the final loop clears the
    // default from each item and sets none.
    std::size_t index = m->items.size();
    if (item != kNotFound)
    {
        if (byPosition)
        {
            if (item >= m->items.size())
                return FALSE;
            index = item;
        }
        else
        {
            // Only the items of this menu itself can be its default.
            for (index = 0; index < m->items.size() && !(m->items[index].id == item && !m->items[index].sub); ++index)
            {
            }
            if (index == m->items.size())
                return FALSE;
        }
    }
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (i == index)
            m->items[i].state |= MF_DEFAULT;
        else
            m->items[i].state &= ~MF_DEFAULT;
    return TRUE;
}

// Follows default items downwards when GMDI_GOINTOPOPUPS is set, so the position returned belongs
// to the submenu reached, not to the menu passed in. If that submenu has no default, the answer is
// kNotFound and not the item that opens it. The loop's bound also ends a chain that is too long.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags)
{
    auto lock = std::lock_guard(TheTable().mutex);
    HMENU current = menu;
    for (int depth = 0; depth <= kMaxDepth; ++depth)
    {
        Menu* m = MenuOf(current);
        if (!m)
            return kNotFound;
        std::size_t i = 0;
        for (; i < m->items.size(); ++i)
            if (m->items[i].state & MF_DEFAULT)
                break;
        if (i == m->items.size())
            return kNotFound;
        const Item& it = m->items[i];
        if ((it.state & (MF_GRAYED | MF_DISABLED)) && !(flags & GMDI_USEDISABLED))
            return kNotFound;
        if (it.sub && (flags & GMDI_GOINTOPOPUPS))
        {
            current = it.sub;
            continue;
        }
        return byPosition ? static_cast<UINT>(i) : it.id;
    }
    return kNotFound;
}

HMENU LoadMenuIndirectA(const MENUTEMPLATEA* tpl)
{
    // A template in memory carries no size: it is read as far as its items
    // reach, as at home.
    return LoadTemplate(tpl, static_cast<std::size_t>(-1) / 2);
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name)
{
    HRSRC res = FindResourceA(instance, name, RT_MENU);
    if (!res)
        return nullptr;
    HGLOBAL data = LoadResource(instance, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes)
        return nullptr;
    // Here the resource's size bounds the reader, so a template cut short is refused instead of
    // being read past its end.
    return LoadTemplate(bytes, SizeofResource(instance, res));
}

// ----------------------------------------------------------------- popups

namespace
{

// The chain of submenus from menu down to the one holding the command,
// with each one's position in its parent; empty when the command is no
// item of the menu.
bool PathTo(HMENU menu, UINT command, std::vector<std::pair<HMENU, UINT>>& path, int depth)
{
    Menu* m = MenuOf(menu);
    if (!m || depth > kMaxDepth)
        return false;
    for (std::size_t i = 0; i < m->items.size(); ++i)
    {
        const Item& it = m->items[i];
        if (!it.sub && !(it.type & MFT_SEPARATOR) && it.id == command)
            return true;
        if (it.sub)
        {
            // Pushed before the search goes down and popped if it fails, so on success the path
            // runs from the outermost submenu to the innermost. A command directly in the starting
            // menu returns true with an empty path, so the return value, not the path, tells
            // whether it was found.
            path.emplace_back(it.sub, static_cast<UINT>(i));
            if (PathTo(it.sub, command, path, depth + 1))
                return true;
            path.pop_back();
        }
    }
    return false;
}

} // namespace

// Runs the whole exchange with the owner without holding the mutex across a message, because the
// owner's handlers may call the menu functions, which lock it. Handlers may also destroy the
// window or the menu, so IsWindow is asked again before later messages.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS)
{
    if (!IsMenu(menu) || !IsWindow(owner))
        return FALSE;
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));

    UINT command = 0;
    win32ui::ISystemDialogs* dialogs = win32ui::GetSystemDialogs();
    if (dialogs && IsWindow(owner) && IsMenu(menu))
        command = dialogs->ChooseMenuCommand(owner, menu, POINT{x, y}, flags);

    if (command != 0)
    {
        // The submenus on the way to the command open first, so their
        // owner sets their items' state before the choice counts; a
        // command that is no enabled item is no choice.
        std::vector<std::pair<HMENU, UINT>> path;
        bool found;
        {
            // The path is copied out under the mutex, which is released before the messages below
            // go out.
            auto lock = std::lock_guard(TheTable().mutex);
            found = PathTo(menu, command, path, 0);
        }
        for (const auto& [sub, position] : path)
            if (IsWindow(owner))
                SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(position, FALSE));
        // Read only after the submenu messages, so an item the owner has just greyed or removed is
        // turned down here.
        UINT state = found ? GetMenuState(menu, command, MF_BYCOMMAND) : kNotFound;
        if (state == kNotFound || (state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)))
            command = 0;
    }

    if (IsWindow(owner))
    {
        SendMessageA(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    // With TPM_RETURNCMD the command is the result, 0 meaning no choice, and nothing is posted.
    // Otherwise the result is TRUE even without a choice, and the command arrives as a posted
    // WM_COMMAND after this call has queued it.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(command);
    if (command != 0 && !(flags & TPM_NONOTIFY) && IsWindow(owner))
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}
