// Resources from the definition file CoreTests.rc.def: string tables by
// language with the fallback the client's loader relies on, the home
// layouts of string blocks, dialogs and menus, embedded files, modules.
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "CoreFormIds.h"
#include "CoreTestSupport.h"
#include "win32ui/Resources.h"

using namespace coretest;

namespace
{

// The tests switch the thread language and leave it switched, so each one relies on starting from
// 1049 again and sets the language itself when it needs another.
class ResourceTest : public CoreTest
{
};

// Loads a string and checks the returned count against the text actually written. Size must be at
// least 1, because 0 selects the form that hands out a pointer instead of copying.
std::string Load(UINT id, int size = 256)
{
    // The filler is not zero, so a missing terminator shows: strlen would then run to the end of
    // the buffer and give size instead of n.
    std::string buffer(static_cast<std::size_t>(size), '\x7f');
    int n = LoadStringA(nullptr, id, buffer.data(), size);
    EXPECT_EQ(static_cast<std::size_t>(n), std::strlen(buffer.c_str()));
    return buffer.substr(0, static_cast<std::size_t>(n));
}

// What the client's loader does: the block in the thread's language, else
// the default search; then entry id % 16, converted, cut at 1022.
std::string ClientLoadStringLang(HINSTANCE module, int id)
{
    // Strings are stored in blocks of sixteen, numbered from 1. For id 100, 100 >> 4 is 6, so the
    // block is 7.
    const auto block = static_cast<WORD>((static_cast<unsigned>(id) >> 4) + 1);
    // Only a missing block leads to the second search. A block that is found but has an empty
    // entry for the id gives an empty text, with no look at other languages. Mind the argument
    // order: type comes before name here, and after it in FindResourceA.
    HRSRC res = FindResourceExA(module, RT_STRING, MAKEINTRESOURCEA(block), LANGIDFROMLCID(GetThreadLocale()));
    if (res == nullptr)
        res = FindResourceA(module, MAKEINTRESOURCEA(block), RT_STRING);
    if (res == nullptr)
        return {};
    const auto* p = static_cast<const WORD*>(LockResource(LoadResource(module, res)));
    // An entry is a length word followed by that many characters, without a terminator. For id
    // 100, 100 & 15 is 4, so the entries of 96 to 99 are stepped over; an empty one moves p by
    // just its length word.
    for (int i = 0; i < (id & 15); ++i)
        p += 1 + *p;
    std::string out;
    for (WORD i = 0; i < *p && i < 1022; ++i)
    {
        // Code page 1251 keeps U+0410 to U+044F in the same order at 0xC0 to 0xFF. U+0421 gives
        // 0xC0 + 0x11 = 0xD1, the first byte expected of text 100.
        const WCHAR c = static_cast<WCHAR>(p[1 + i]);
        // Enough of 1251 for the test's texts: ASCII and the Cyrillic block.
        out.push_back(c < 0x80 ? static_cast<char>(c) : static_cast<char>(0xC0 + (c - 0x0410)));
    }
    return out;
}

TEST_F(ResourceTest, LoadStringByThreadLanguageWithFallback)
{
    // Russian is the default thread language.
    EXPECT_EQ(GetThreadLocale(), 1049u);
    EXPECT_EQ(Load(100), "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xE8\xE7\xEC\xE5\xED\xE5\xED\xE8\xFF?");
    // The fallback works by block, not by string: 120 lies in block 8, which has no Russian
    // version, so the search goes on to English. 101 shares block 7 with 100, and the search ends
    // there.
    EXPECT_EQ(Load(120), "English only") << "no Russian block: English";
    EXPECT_EQ(Load(101), "") << "the Russian block holds no 101: no text, as at home";
    ASSERT_TRUE(SetThreadLocale(1033));
    EXPECT_EQ(Load(100), "Save changes?");
    EXPECT_EQ(Load(140), "\xD2\xEE\xEB\xFC\xEA\xEE \xEF\xEE-\xF0\xF3\xF1\xF1\xEA\xE8") << "only Russian: any";
    // Primary language 0x07 with the default sublanguage is 1031. Text 100 exists in Russian and
    // English, so this also shows that English is preferred when the thread's language has
    // neither.
    ASSERT_TRUE(SetThreadLocale(MAKELCID(MAKELANGID(0x07, SUBLANG_DEFAULT), SORT_DEFAULT)));
    EXPECT_EQ(Load(100), "Save changes?") << "German falls back to English";
    EXPECT_EQ(ClientLoadStringLang(nullptr, 100), "Save changes?");
    ASSERT_TRUE(SetThreadLocale(1049));
    EXPECT_EQ(ClientLoadStringLang(nullptr, 100), Load(100));
    // Missing: a block that does not exist, an empty entry of one that does.
    for (UINT id : {999u, 103u, 110u})
    {
        // The buffer starts with text in it to prove that a failed load writes an empty string and
        // does not leave the old contents.
        char buffer[8] = "junk";
        EXPECT_EQ(LoadStringA(nullptr, id, buffer, sizeof buffer), 0) << id;
        EXPECT_STREQ(buffer, "") << id;
        EXPECT_EQ(ClientLoadStringLang(nullptr, static_cast<int>(id)), "");
    }
    // Five bytes leave room for four characters and the terminator, and the returned count is the
    // four copied, not the full length of the text.
    EXPECT_EQ(Load(100, 5), "\xD1\xEE\xF5\xF0") << "cut to the buffer, NUL kept";
}

TEST_F(ResourceTest, LoadStringWideAndReadOnlyForms)
{
    SetThreadLocale(1033);
    WCHAR buffer[32];
    // The count is in characters and leaves out the terminator, which is why index 13 holds the
    // zero.
    EXPECT_EQ(LoadStringW(nullptr, 100, buffer, 32), 13);
    EXPECT_EQ(buffer[0], u'S');
    EXPECT_EQ(buffer[13], 0);
    const WCHAR* text = nullptr;
    // With size 0 the buffer argument is the address of a pointer, which is set to the text
    // instead of a copy being made. The wide text is read by its count, since entries in a block
    // are not terminated.
    EXPECT_EQ(LoadStringW(nullptr, 100, reinterpret_cast<LPWSTR>(&text), 0), 13);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, 13), u"Save changes?");
    const char* narrow = nullptr;
    // The ANSI form has to hand out a terminated text: EXPECT_STREQ below reads it without the
    // count.
    EXPECT_EQ(LoadStringA(nullptr, 300, reinterpret_cast<LPSTR>(&narrow), 0), 19);
    EXPECT_STREQ(narrow, "Caption of the form");
}

TEST_F(ResourceTest, StringBlocksHoldSixteenEntries)
{
    HRSRC res = FindResourceExA(nullptr, RT_STRING, MAKEINTRESOURCEA(100 / 16 + 1), 1033);
    ASSERT_NE(res, nullptr);
    const auto* p = static_cast<const WORD*>(LockResource(LoadResource(nullptr, res)));
    const DWORD size = SizeofResource(nullptr, res);
    // Entries 96..111: only 100 has a text.
    std::size_t words = 0;
    // Each step adds one length word and the characters after it. The English block has 16 length
    // words and the 13 characters of text 100, so 29 words or 58 bytes, with nothing left over.
    for (int i = 0; i < 16; ++i)
        words += 1u + p[words];
    EXPECT_EQ(words * 2, size);
    EXPECT_EQ(FindResourceExA(nullptr, RT_STRING, MAKEINTRESOURCEA(100 / 16 + 1), 1031), nullptr)
        << "an exact language that is not there";
}

// Walks the template word by word with one shared index, so the checks must stay in this order. An
// item is flags, id and text; a popup has no id word and is followed by its own items. MF_END
// marks the last item of a level.
TEST_F(ResourceTest, MenuTemplateInTheHomeLayout)
{
    HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(400), RT_MENU);
    ASSERT_NE(res, nullptr);
    const auto* w = static_cast<const WORD*>(LockResource(LoadResource(nullptr, res)));
    std::size_t i = 0;
    // Reads up to the zero word and moves the index past it, so the next read is the flags of the
    // next item. Narrowing by a cast is enough because the menu texts are ASCII.
    auto text = [&]
    {
        std::string s;
        while (w[i] != 0)
            s.push_back(static_cast<char>(w[i++]));
        ++i;
        return s;
    };
    EXPECT_EQ(w[i++], 0); // version
    EXPECT_EQ(w[i++], 0); // offset
    EXPECT_EQ(w[i++], MF_POPUP);
    EXPECT_EQ(text(), "&File");
    EXPECT_EQ(w[i++], 0);
    EXPECT_EQ(w[i++], 401);
    EXPECT_EQ(text(), "&Open");
    EXPECT_EQ(w[i++], 0x0800); // the separator
    // A separator still has an id word and a text, both empty, so it takes three words.
    EXPECT_EQ(w[i++], 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(w[i++], MF_POPUP);
    EXPECT_EQ(text(), "&Recent");
    // The only item of the inner popup ends that level. The next item therefore belongs to the
    // File popup again, and its own MF_END closes that one.
    EXPECT_EQ(w[i++], MF_CHECKED | MF_END);
    EXPECT_EQ(w[i++], 411);
    EXPECT_EQ(text(), "One");
    EXPECT_EQ(w[i++], MF_GRAYED | MF_END);
    EXPECT_EQ(w[i++], 402);
    EXPECT_EQ(text(), "E&xit");
    EXPECT_EQ(w[i++], MF_END);
    EXPECT_EQ(w[i++], 403);
    EXPECT_EQ(text(), "&Help");
    // The walk covers 51 words, so the resource must be 102 bytes: no padding and no trailing
    // data.
    EXPECT_EQ(i * 2, SizeofResource(nullptr, res));
}

TEST_F(ResourceTest, DialogFromResourcesInTheThreadLanguage)
{
    for (LANGID lang : {static_cast<LANGID>(1049), static_cast<LANGID>(1033)})
    {
        SCOPED_TRACE(lang);
        // Must come before the dialog is opened, since the template is picked by the thread's
        // language at that moment.
        SetThreadLocale(lang);
        INT_PTR r = win32ui::testing::RunModal(
            [] { return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(200), nullptr, EndingDialogProc, 0); },
            {[lang](HWND dlg)
             {
                 char text[64];
                 GetWindowTextA(dlg, text, sizeof text);
                 EXPECT_STREQ(text, lang == 1049 ? "\xC7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA \xF4\xEE\xF0\xEC\xFB"
                                                 : "Caption of the form");
                 GetDlgItemTextA(dlg, 1000, text, sizeof text);
                 EXPECT_STREQ(text, lang == 1049 ? "&\xC8\xEC\xFF:" : "&Name:");
                 RECT r;
                 GetClientRect(dlg, &r);
                 // The two templates differ in size as well as in text, so this shows that the
                 // whole template was changed with the language.
                 EXPECT_EQ(r.right, lang == 1049 ? 300 : 270);
                 EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1001));
                 if (lang == 1033)
                 {
                     // IsWindow comes first so that the next check means a hidden control and not
                     // one that was never created.
                     EXPECT_TRUE(IsWindow(GetDlgItem(dlg, 1002)));
                     EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, 1002)));
                 }
                 EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, 1001), GWL_STYLE) & (WS_CHILD | WS_VISIBLE),
                           WS_CHILD | WS_VISIBLE);
             },
             win32ui::testing::PressKey(VK_ESCAPE)});
        EXPECT_EQ(r, IDCANCEL);
    }
    // No script is needed: with no template there is no dialog and no modal loop. The modal call
    // reports this with -1 and the modeless one with a null handle.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(201), nullptr, EndingDialogProc, 0), -1);
    EXPECT_EQ(CreateDialogParamA(nullptr, MAKEINTRESOURCEA(201), nullptr, EndingDialogProc, 0), nullptr);
}

TEST_F(ResourceTest, RowsNamingIdsFromAHeaderMakeTheResourceTheNumbersMake)
{
    // Gives the raw bytes of a dialog template, or an empty string after a recorded failure. The
    // size is passed along because the template contains zero bytes.
    auto bytes = [](UINT id)
    {
        HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_DIALOG);
        EXPECT_NE(res, nullptr) << id;
        if (res == nullptr)
            return std::string();
        return std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, res))),
                           SizeofResource(nullptr, res));
    };
    const std::string numbered = bytes(210);
    // Stops here if the first template is missing, since two missing ones would compare equal.
    ASSERT_FALSE(numbered.empty());
    EXPECT_EQ(bytes(CoreFormIds::IDD), numbered);
    EXPECT_EQ(Load(310), "Named form");

    // A modeless dialog returns at once and needs no script, but the test has to destroy it
    // itself.
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(CoreFormIds::IDD), nullptr, EndingDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    char text[64];
    GetWindowTextA(dlg, text, sizeof text);
    EXPECT_STREQ(text, "Named form");
    GetDlgItemTextA(dlg, 1010, text, sizeof text);
    EXPECT_STREQ(text, "Named form");
    EXPECT_NE(GetDlgItem(dlg, 1011), nullptr);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, 1012)));
    DestroyWindow(dlg);
}

TEST_F(ResourceTest, EmbeddedFilesByIdAndByName)
{
    HRSRC png = FindResourceA(nullptr, MAKEINTRESOURCEA(500), RT_BITMAP);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, png), 70u);
    // The file is kept byte for byte under its type: its own signature is still in front.
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(nullptr, png)), "\x89PNG\r\n\x1a\n", 8), 0);
    HRSRC page = FindResourceA(nullptr, "page.htm", RT_HTML);
    ASSERT_NE(page, nullptr);
    // The length comes from SizeofResource, so the comparison also catches extra bytes after the
    // text.
    const std::string html(static_cast<const char*>(LockResource(LoadResource(nullptr, page))),
                           SizeofResource(nullptr, page));
    EXPECT_EQ(html, "<html><body>Core test page</body></html>\n");
    EXPECT_EQ(FindResourceA(nullptr, "#500", RT_BITMAP), png) << "\"#500\" names the ordinal";
    EXPECT_EQ(FindResourceA(nullptr, "missing.htm", RT_HTML), nullptr);
    // The type is part of the key: id 500 exists, but only as RT_BITMAP.
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(500), RT_ICON), nullptr);
}

TEST_F(ResourceTest, ModulesByLoadAddressAndByLoaderHandle)
{
    HMODULE program = win32ui::ProgramModule();
    ASSERT_NE(program, nullptr);
    // Any address inside a module identifies it. This function is compiled into the test program,
    // so its address must lead to the program's handle.
    EXPECT_EQ(win32ui::ModuleOf(reinterpret_cast<const void*>(&ClientLoadStringLang)), program);
    EXPECT_NE(FindResourceA(program, MAKEINTRESOURCEA(500), RT_BITMAP), nullptr);
    // What dlopen answers for the program is its handle too.
    void* handle = dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(FindResourceA(static_cast<HMODULE>(handle), MAKEINTRESOURCEA(500), RT_BITMAP), nullptr);
    dlclose(handle);
    // The library itself has no such resources.
    HMODULE library = win32ui::ModuleOf(reinterpret_cast<const void*>(&CreateWindowExA));
    // CreateWindowExA lives in a shared library of its own, so its address leads to a different
    // module.
    EXPECT_NE(library, program);
    EXPECT_EQ(FindResourceA(library, MAKEINTRESOURCEA(500), RT_BITMAP), nullptr);
    char buffer[8] = "x";
    // The program does have a string 100. A result of 0 shows that naming a module searches that
    // module alone and does not fall back to the program.
    EXPECT_EQ(LoadStringA(library, 100, buffer, sizeof buffer), 0);
}

} // namespace
