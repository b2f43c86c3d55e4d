// The resources of each module: registered tables of definition rows,
// compiled on first use into the home binary layouts, found by module,
// type, name and language.
#include "win32ui/Resources.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>

#include "core/Model.h"
#include "internal/Codepage.h"

namespace
{

using win32ui::resources::Kind;
using win32ui::resources::Row;

// A resource type or name: an ordinal or an upper-cased string ("#12" is
// the ordinal 12, as at home).
struct Key
{
    bool isId = true;
    WORD id = 0;
    std::string name;

    static Key Of(LPCSTR s)
    {
        Key k;
        if (IS_INTRESOURCE(s))
        {
            k.id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(s));
            return k;
        }
        if (s[0] == '#' && s[1] != '\0')
        {
            unsigned long v = 0;
            const char* p = s + 1;
            while (*p >= '0' && *p <= '9' && v <= 0xFFFF)
                v = v * 10 + static_cast<unsigned long>(*p++ - '0');
            if (*p == '\0' && v <= 0xFFFF)
            {
                k.id = static_cast<WORD>(v);
                return k;
            }
        }
        k.isId = false;
        k.name = win32ui::core::ToUpperAscii(s);
        return k;
    }
    bool operator<(const Key& o) const
    {
        if (isId != o.isId)
            return isId;
        return isId ? id < o.id : name < o.name;
    }
    bool operator==(const Key& o) const { return isId == o.isId && (isId ? id == o.id : name == o.name); }
};

struct Resource
{
    HMODULE module = nullptr;
    Key type;
    Key name;
    WORD lang = 0;
    std::vector<BYTE> owned; // compiled layouts
    const BYTE* data = nullptr;
    std::size_t size = 0;
};

struct Module
{
    std::vector<const Row*> tables;
    bool compiled = false;
    // type -> name -> language -> resource
    std::map<Key, std::map<Key, std::map<WORD, Resource*>>> index;
    // Texts of LoadString's read-only form, per resource and entry.
    std::map<std::pair<const Resource*, int>, std::string> narrow;
};

struct Registry
{
    std::mutex mutex;
    std::map<HMODULE, Module> modules;
    std::deque<Resource> resources;
};

Registry& R()
{
    static Registry* r = new Registry;
    return *r;
}

// ---------------------------------------------------------------- builders

class Bytes
{
public:
    void Word(WORD v)
    {
        out_.push_back(static_cast<BYTE>(v & 0xFF));
        out_.push_back(static_cast<BYTE>(v >> 8));
    }
    void Dword(DWORD v)
    {
        Word(static_cast<WORD>(v & 0xFFFF));
        Word(static_cast<WORD>(v >> 16));
    }
    void Byte(BYTE v) { out_.push_back(v); }
    // x, y, cx, cy of a template, in dialog units.
    void Box(long x, long y, long cx, long cy)
    {
        for (long v : {x, y, cx, cy})
            Word(static_cast<WORD>(v));
    }
    void Text(const std::u16string& s)
    {
        for (char16_t c : s)
            Word(static_cast<WORD>(c));
        Word(0);
    }
    void AlignDword()
    {
        while (out_.size() % 4 != 0)
            out_.push_back(0);
    }
    std::vector<BYTE>& Out() { return out_; }

private:
    std::vector<BYTE> out_;
};

std::u16string U16(const char* utf8)
{
    return win32ui::internal::Utf8ToUtf16(utf8 != nullptr ? utf8 : "");
}

Resource& NewResource(Module& m, HMODULE module, const Key& type, const Key& name, WORD lang)
{
    Registry& r = R();
    r.resources.emplace_back();
    Resource& res = r.resources.back();
    res.module = module;
    res.type = type;
    res.name = name;
    res.lang = lang;
    // A later row of the same type, name and language wins.
    m.index[type][name][lang] = &res;
    return res;
}

Key IdKey(long id)
{
    Key k;
    k.id = static_cast<WORD>(id);
    return k;
}

// The string-table text of id in lang, as the rows hold it (UTF-8), with
// the usual language fallback.
const char* RowString(const Module& m, long id, int lang)
{
    const char* found[4] = {nullptr, nullptr, nullptr, nullptr};
    for (const Row* t : m.tables)
        for (const Row* r = t; r->kind != Kind::End; ++r)
            if (r->kind == Kind::String && r->id == id)
            {
                int slot = r->lang == lang ? 0 : r->lang == 0 ? 1 : r->lang == 1033 ? 2 : 3;
                if (found[slot] == nullptr)
                    found[slot] = r->text;
            }
    for (const char* s : found)
        if (s != nullptr)
            return s;
    return "";
}

const Row* CompileDialog(Module& m, HMODULE module, const Row* r)
{
    const Row& d = *r++;
    const char* cls = nullptr;
    long menu = -1;
    std::string caption = d.text != nullptr ? d.text : "";
    std::vector<const Row*> controls;
    for (; r->kind != Kind::End && r->kind != Kind::EndDialog; ++r)
        switch (r->kind)
        {
        case Kind::DialogClass:
            cls = r->extra;
            break;
        case Kind::DialogMenu:
            menu = r->id;
            break;
        case Kind::DialogCaptionId:
            caption = RowString(m, r->textId, d.lang);
            break;
        case Kind::Control:
            controls.push_back(r);
            break;
        default:
            break;
        }
    const bool font = d.extra != nullptr && d.extra[0] != '\0';
    DWORD style = static_cast<DWORD>(d.style) | (font ? DS_SETFONT : 0);
    Bytes b;
    b.Word(1);
    b.Word(0xFFFF);
    b.Dword(0);
    b.Dword(static_cast<DWORD>(d.exStyle));
    b.Dword(style);
    b.Word(static_cast<WORD>(controls.size()));
    b.Box(d.x, d.y, d.cx, d.cy);
    if (menu >= 0)
    {
        b.Word(0xFFFF);
        b.Word(static_cast<WORD>(menu));
    }
    else
        b.Word(0);
    if (cls != nullptr)
        b.Text(U16(cls));
    else
        b.Word(0);
    b.Text(U16(caption.c_str()));
    if (font)
    {
        b.Word(static_cast<WORD>(d.points > 0 ? d.points : 8));
        b.Word(400); // FW_NORMAL
        b.Byte(0);
        b.Byte(1); // DEFAULT_CHARSET
        b.Text(U16(d.extra));
    }
    for (const Row* c : controls)
    {
        b.AlignDword();
        DWORD cs = static_cast<DWORD>(c->style) | WS_CHILD | (c->visible ? WS_VISIBLE : 0);
        b.Dword(0);
        b.Dword(static_cast<DWORD>(c->exStyle));
        b.Dword(cs);
        b.Box(c->x, c->y, c->cx, c->cy);
        b.Dword(static_cast<DWORD>(c->id));
        WORD ordinal = 0;
        const char* name = c->extra != nullptr ? c->extra : "Static";
        if (win32ui::core::PredefinedClassOrdinal(name, ordinal))
        {
            b.Word(0xFFFF);
            b.Word(ordinal);
        }
        else
            b.Text(U16(name));
        const char* text = c->textId >= 0 ? RowString(m, c->textId, d.lang) : c->text;
        b.Text(U16(text));
        b.Word(0); // no creation data
    }
    Resource& res = NewResource(m, module, IdKey(5), IdKey(d.id), static_cast<WORD>(d.lang));
    res.owned = std::move(b.Out());
    return r;
}

struct MenuNode
{
    std::string text;
    long id = 0;
    DWORD flags = 0;
    bool separator = false;
    bool popup = false;
    std::vector<MenuNode> items;
};

void WriteMenu(Bytes& b, const std::vector<MenuNode>& items)
{
    constexpr WORD kPopup = 0x0010;
    constexpr WORD kEnd = 0x0080;
    constexpr WORD kSeparator = 0x0800;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const MenuNode& n = items[i];
        WORD option = static_cast<WORD>(n.flags & ~static_cast<DWORD>(kPopup | kEnd));
        if (i + 1 == items.size())
            option |= kEnd;
        if (n.popup)
        {
            b.Word(option | kPopup);
            b.Text(U16(n.text.c_str()));
            WriteMenu(b, n.items);
        }
        else
        {
            b.Word(n.separator ? static_cast<WORD>(option | kSeparator) : option);
            b.Word(static_cast<WORD>(n.id));
            b.Text(n.separator ? std::u16string() : U16(n.text.c_str()));
        }
    }
}

const Row* CompileMenu(Module& m, HMODULE module, const Row* r)
{
    const Row& head = *r++;
    std::vector<MenuNode> root;
    std::vector<std::vector<MenuNode>*> stack{&root};
    for (; r->kind != Kind::End && r->kind != Kind::EndMenu; ++r)
    {
        std::vector<MenuNode>& level = *stack.back();
        switch (r->kind)
        {
        case Kind::Popup:
        {
            MenuNode n;
            n.popup = true;
            n.text = r->text != nullptr ? r->text : "";
            n.flags = static_cast<DWORD>(r->style);
            level.push_back(std::move(n));
            stack.push_back(&level.back().items);
            break;
        }
        case Kind::MenuItem:
        {
            MenuNode n;
            n.text = r->text != nullptr ? r->text : "";
            n.id = r->id;
            n.flags = static_cast<DWORD>(r->style);
            level.push_back(std::move(n));
            break;
        }
        case Kind::Separator:
        {
            MenuNode n;
            n.separator = true;
            level.push_back(std::move(n));
            break;
        }
        case Kind::EndPopup:
            if (stack.size() > 1)
                stack.pop_back();
            break;
        default:
            break;
        }
    }
    Bytes b;
    b.Word(0); // MENUITEMTEMPLATEHEADER: version, offset
    b.Word(0);
    WriteMenu(b, root);
    Resource& res = NewResource(m, module, IdKey(4), IdKey(head.id), static_cast<WORD>(head.lang));
    res.owned = std::move(b.Out());
    return r;
}

void CompileStrings(Module& m, HMODULE module)
{
    // (language, block) -> the 16 entries
    std::map<std::pair<int, long>, std::array<std::u16string, 16>> blocks;
    std::map<std::pair<int, long>, std::array<bool, 16>> seen;
    for (const Row* t : m.tables)
        for (const Row* r = t; r->kind != Kind::End; ++r)
            if (r->kind == Kind::String && r->id >= 0 && r->id <= 0xFFFF)
            {
                auto key = std::make_pair(r->lang, r->id / 16 + 1);
                auto slot = static_cast<std::size_t>(r->id % 16);
                if (seen[key][slot])
                    continue;
                seen[key][slot] = true;
                blocks[key][slot] = U16(r->text);
            }
    for (auto& [key, entries] : blocks)
    {
        Bytes b;
        for (const std::u16string& s : entries)
        {
            b.Word(static_cast<WORD>(std::min<std::size_t>(s.size(), 0xFFFF)));
            for (std::size_t i = 0; i < s.size() && i < 0xFFFF; ++i)
                b.Word(static_cast<WORD>(s[i]));
        }
        Resource& res = NewResource(m, module, IdKey(6), IdKey(key.second), static_cast<WORD>(key.first));
        res.owned = std::move(b.Out());
    }
}

void CompileLocked(HMODULE module, Module& m)
{
    if (m.compiled)
        return;
    m.compiled = true;
    for (const Row* t : m.tables)
        for (const Row* r = t; r->kind != Kind::End;)
        {
            switch (r->kind)
            {
            case Kind::Dialog:
                r = CompileDialog(m, module, r);
                break;
            case Kind::Menu:
                r = CompileMenu(m, module, r);
                break;
            case Kind::Data:
            {
                Key name = r->name != nullptr ? Key::Of(r->name) : IdKey(r->id);
                Resource& res = NewResource(m, module, Key::Of(r->type), name, static_cast<WORD>(r->lang));
                res.data = r->bytes;
                res.size = r->size;
                break;
            }
            default:
                break;
            }
            if (r->kind != Kind::End)
                ++r;
        }
    CompileStrings(m, module);
    for (auto& [type, names] : m.index)
        for (auto& [name, langs] : names)
            for (auto& [lang, res] : langs)
                if (res->data == nullptr)
                {
                    res->data = res->owned.data();
                    res->size = res->owned.size();
                }
}

void DropCompiledLocked(HMODULE module, Module& m)
{
    auto& all = R().resources;
    for (auto& res : all)
        if (res.module == module)
        {
            // The record stays (handles given out stay harmless); its data goes.
            res.owned.clear();
            res.owned.shrink_to_fit();
            res.data = nullptr;
            res.size = 0;
            res.module = nullptr;
        }
    m.index.clear();
    m.narrow.clear();
    m.compiled = false;
}

// A module handle as callers hold it: a load address, or what LoadLibrary
// and GetModuleHandle answer (the loader's handle).
HMODULE Normalize(HMODULE module)
{
    if (module == nullptr)
        return win32ui::ProgramModule();
    Registry& r = R();
    if (r.modules.count(module) != 0)
        return module;
    for (link_map* lm = _r_debug.r_map; lm != nullptr; lm = lm->l_next)
        if (static_cast<void*>(lm) == module)
        {
            Dl_info info{};
            if (lm->l_ld != nullptr && ::dladdr(lm->l_ld, &info) != 0)
                return info.dli_fbase;
            break;
        }
    return module;
}

Resource* FindExactLocked(HMODULE module, const Key& type, const Key& name, int lang)
{
    Registry& r = R();
    auto mit = r.modules.find(module);
    if (mit == r.modules.end())
        return nullptr;
    CompileLocked(module, mit->second);
    auto& index = mit->second.index;
    auto t = index.find(type);
    if (t == index.end())
        return nullptr;
    auto n = t->second.find(name);
    if (n == t->second.end() || n->second.empty())
        return nullptr;
    if (lang < 0)
        return n->second.begin()->second;
    auto l = n->second.find(static_cast<WORD>(lang));
    return l == n->second.end() ? nullptr : l->second;
}

Resource* FindWithFallbackLocked(HMODULE module, const Key& type, const Key& name, WORD threadLang)
{
    for (int lang : {static_cast<int>(threadLang), 0, 1033, -1})
        if (Resource* res = FindExactLocked(module, type, name, lang))
            return res;
    return nullptr;
}

bool IsResourceLocked(const Resource* res)
{
    for (const Resource& x : R().resources)
        if (&x == res)
            return x.data != nullptr;
    return false;
}

WORD ThreadLanguage()
{
    return LANGIDFROMLCID(GetThreadLocale());
}

// The entry of a string-table block, or false for none.
bool StringEntry(const Resource* block, unsigned entry, const char16_t*& text, std::size_t& length)
{
    const BYTE* p = block->data;
    const BYTE* end = p + block->size;
    for (unsigned i = 0; i <= entry; ++i)
    {
        if (end - p < 2)
            return false;
        WORD n;
        std::memcpy(&n, p, 2);
        p += 2;
        if (static_cast<std::size_t>(end - p) < static_cast<std::size_t>(n) * 2)
            return false;
        if (i == entry)
        {
            text = reinterpret_cast<const char16_t*>(p);
            length = n;
            return true;
        }
        p += static_cast<std::size_t>(n) * 2;
    }
    return false;
}

// A string of a module's string table, found in the thread's language
// (read before the registry is locked) as resources are; text is null when there is none or it is empty.
struct StringHit
{
    HMODULE module = nullptr;
    const Resource* block = nullptr;
    const char16_t* text = nullptr;
    std::size_t length = 0;
};

StringHit FindStringLocked(HINSTANCE instance, UINT id, WORD threadLang)
{
    StringHit hit;
    hit.module = Normalize(instance);
    hit.block = FindWithFallbackLocked(hit.module, IdKey(6), IdKey(static_cast<long>(id / 16 + 1)), threadLang);
    if (hit.block == nullptr || !StringEntry(hit.block, id % 16, hit.text, hit.length) || hit.length == 0)
    {
        hit.text = nullptr;
        hit.length = 0;
    }
    return hit;
}

// Copies as much of text as fits in size (> 0) characters with the
// terminating NUL, as LoadString does; answers the characters copied.
template <typename C>
int CopyString(C* buffer, int size, const C* text, std::size_t length)
{
    const std::size_t n = std::min<std::size_t>(length, static_cast<std::size_t>(size - 1));
    if (n > 0)
        std::memcpy(buffer, text, n * sizeof(C));
    buffer[n] = 0;
    return static_cast<int>(n);
}

} // namespace

namespace win32ui
{

HMODULE ModuleOf(const void* address)
{
    Dl_info info{};
    if (address == nullptr || ::dladdr(address, &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

HMODULE ProgramModule()
{
    static HMODULE program = ModuleOf(reinterpret_cast<const void*>(::getauxval(AT_ENTRY)));
    return program;
}

namespace resources
{

Table::Table(const Row* rows, std::size_t, const void* anchor) : rows_(rows)
{
    HMODULE module = ModuleOf(anchor);
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    Module& m = r.modules[module];
    if (m.compiled)
        DropCompiledLocked(module, m);
    m.tables.push_back(rows);
}

Table::~Table()
{
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto it = r.modules.begin(); it != r.modules.end(); ++it)
    {
        auto& tables = it->second.tables;
        auto found = std::find(tables.begin(), tables.end(), rows_);
        if (found == tables.end())
            continue;
        DropCompiledLocked(it->first, it->second);
        tables.erase(found);
        if (tables.empty())
            r.modules.erase(it);
        return;
    }
}

} // namespace resources
} // namespace win32ui

namespace win32ui::core
{

std::size_t KnownResourceSize(const void* p)
{
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto* b = static_cast<const BYTE*>(p);
    for (const Resource& res : r.resources)
        if (res.data != nullptr && b >= res.data && b < res.data + res.size)
            return static_cast<std::size_t>(res.data + res.size - b);
    return SIZE_MAX;
}

} // namespace win32ui::core

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language)
{
    if (type == nullptr || name == nullptr)
    {
        SetLastError(win32ui::core::kErrorInvalidParameter);
        return nullptr;
    }
    const WORD threadLang = language == 0 ? ThreadLanguage() : 0;
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    HMODULE m = Normalize(module);
    Resource* res = language == 0 ? FindWithFallbackLocked(m, Key::Of(type), Key::Of(name), threadLang)
                                  : FindExactLocked(m, Key::Of(type), Key::Of(name), language);
    if (res == nullptr)
    {
        SetLastError(1814); // ERROR_RESOURCE_NAME_NOT_FOUND
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(res);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    return FindResourceExA(module, type, name, 0);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto* res = reinterpret_cast<Resource*>(resource);
    if (res == nullptr || !IsResourceLocked(res))
        return nullptr;
    return const_cast<BYTE*>(res->data);
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto* res = reinterpret_cast<Resource*>(resource);
    if (res == nullptr || !IsResourceLocked(res))
        return 0;
    return static_cast<DWORD>(res->size);
}

BOOL FreeResource(HGLOBAL)
{
    return FALSE;
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size)
{
    if (buffer == nullptr)
        return 0;
    const WORD lang = ThreadLanguage();
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    const StringHit hit = FindStringLocked(instance, id, lang);
    if (size == 0)
    {
        // The read-only form: a pointer to the text, which is not
        // NUL-terminated, and its length.
        *reinterpret_cast<const WCHAR**>(buffer) = hit.text;
        return static_cast<int>(hit.length);
    }
    if (size < 0)
        return 0;
    return CopyString(buffer, size, hit.text, hit.length);
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (buffer == nullptr)
        return 0;
    const WORD lang = ThreadLanguage();
    Registry& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    const StringHit hit = FindStringLocked(instance, id, lang);
    if (size == 0)
    {
        if (hit.text == nullptr)
        {
            *reinterpret_cast<const char**>(buffer) = nullptr;
            return 0;
        }
        auto mit = r.modules.find(hit.module);
        std::string& cached = mit->second.narrow[{hit.block, static_cast<int>(id % 16)}];
        if (cached.empty())
            cached = win32ui::internal::Utf16To1251(hit.text, hit.length);
        *reinterpret_cast<const char**>(buffer) = cached.c_str();
        return static_cast<int>(cached.size());
    }
    if (size < 0)
        return 0;
    const std::string narrow =
        hit.text != nullptr ? win32ui::internal::Utf16To1251(hit.text, hit.length) : std::string();
    return CopyString(buffer, size, narrow.data(), narrow.size());
}
