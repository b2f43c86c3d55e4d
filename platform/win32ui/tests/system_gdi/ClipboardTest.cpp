// The clipboard and the global blocks it trades in.
#include <cstring>
#include <string>
#include <thread>

#include "Fixtures.h"

namespace
{

// "Привет" in code page 1251, in 866, and in UTF-16.
const char kAnsi[] = "\xCF\xF0\xE8\xE2\xE5\xF2";
const char kOem[] = "\x8F\xE0\xA8\xA2\xA5\xE2";
const char16_t kWide[] = u"\u041F\u0440\u0438\u0432\u0435\u0442";

// The size must count the terminator, because BytesOf and WideOf read up to it: sizeof(kAnsi) is 7
// for six letters, sizeof(kWide) 14. The caller owns the block until SetClipboardData accepts it;
// from then on the system does, and the test must not free it.
HGLOBAL BlockOf(const void* data, std::size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    void* p = GlobalLock(h);
    std::memcpy(p, data, size);
    GlobalUnlock(h);
    return h;
}

// The text is copied while the block is locked, since the pointer holds only until the unlock. A
// handle that can't be locked reads as an empty string, so a missing format fails a comparison
// instead of crashing the test.
std::string BytesOf(HANDLE h)
{
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string s = p ? p : "";
    GlobalUnlock(h);
    return s;
}

std::u16string WideOf(HANDLE h)
{
    const char16_t* p = static_cast<const char16_t*>(GlobalLock(h));
    std::u16string s = p ? p : u"";
    GlobalUnlock(h);
    return s;
}

class Clipboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
    }
    void TearDown() override
    {
        // Emptying has to come before closing, as EmptyClipboard fails once the clipboard is shut.
        EmptyClipboard();
        CloseClipboard();
    }
};

TEST_F(Clipboard, AnsiTextIsReadAsUnicodeAndOem)
{
    ASSERT_NE(SetClipboardData(CF_TEXT, BlockOf(kAnsi, sizeof(kAnsi))), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), kWide);
    EXPECT_EQ(BytesOf(GetClipboardData(CF_OEMTEXT)), kOem);
    EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), kAnsi);
    // Starting from 0 gives the first format, which is the one that was set. The count of 3 is
    // that CF_TEXT plus the Unicode and OEM forms made from it.
    EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
    EXPECT_EQ(CountClipboardFormats(), 3);
}

TEST_F(Clipboard, UnicodeTextIsReadAsAnsi)
{
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, BlockOf(kWide, sizeof(kWide))), nullptr);
    EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), kAnsi);
    // A new text replaces what was made from the old one.
    const char16_t other[] = u"abc";
    SetClipboardData(CF_UNICODETEXT, BlockOf(other, sizeof(other)));
    EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), "abc");
    // A character the code page lacks becomes '?'.
    const char16_t chinese[] = u"a\u4E2Db";
    SetClipboardData(CF_UNICODETEXT, BlockOf(chinese, sizeof(chinese)));
    EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), "a?b");
}

TEST_F(Clipboard, NothingSetNothingMade)
{
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(EnumClipboardFormats(0), 0u);
    EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST(ClipboardAccess, NeedsTheClipboardOpen)
{
    HGLOBAL h = BlockOf("x", 2);
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    // SetClipboardData refused the block, so it still belongs to the test.
    GlobalFree(h);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Starts as true so that the check below passes only if the thread ran and was turned away.
    // The join ends the thread before the captured variable is read.
    bool otherOpened = true;
    std::thread([&] { otherOpened = OpenClipboard(nullptr) != FALSE; }).join();
    EXPECT_FALSE(otherOpened);
    EXPECT_TRUE(CloseClipboard());
}

TEST(ClipboardFormats, RegisteredNamesIgnoreCase)
{
    UINT a = RegisterClipboardFormatA("Tarvel Rows");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("tarvel rows"), a);
    EXPECT_NE(RegisterClipboardFormatA("Other"), a);
    char name[32];
    // The length leaves out the terminator, and the spelling kept is that of the first
    // registration.
    EXPECT_EQ(GetClipboardFormatNameA(a, name, sizeof(name)), 11);
    EXPECT_STREQ(name, "Tarvel Rows");
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
}

TEST(GlobalMemory, BlocksAreRealMemory)
{
    HGLOBAL fixed = GlobalAlloc(GPTR, 16);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(GlobalLock(fixed), fixed); // a fixed block's handle is its address
    EXPECT_EQ(static_cast<char*>(fixed)[15], 0);
    EXPECT_EQ(GlobalSize(fixed), 16u);
    EXPECT_EQ(GlobalFree(fixed), nullptr);

    HGLOBAL moveable = GlobalAlloc(GHND, 4);
    char* p = static_cast<char*>(GlobalLock(moveable));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void*>(p), moveable);
    std::memcpy(p, "abc", 4);
    EXPECT_EQ(GlobalHandle(p), moveable);
    // The second lock brings the count to 2, so two unlocks are needed.
    EXPECT_TRUE(GlobalLock(moveable) != nullptr);
    EXPECT_TRUE(GlobalUnlock(moveable));  // still locked once
    EXPECT_FALSE(GlobalUnlock(moveable)); // now unlocked
    // Zeroing applies to the added bytes only, 4 to 999, so "abc" stays in front.
    HGLOBAL grown = GlobalReAlloc(moveable, 1000, GMEM_ZEROINIT);
    EXPECT_EQ(grown, moveable);
    const char* q = static_cast<const char*>(GlobalLock(grown));
    EXPECT_STREQ(q, "abc");
    EXPECT_EQ(q[999], 0);
    GlobalUnlock(grown);
    EXPECT_EQ(GlobalSize(grown), 1000u);
    EXPECT_EQ(GlobalFree(grown), nullptr);
    // GlobalFree gives null on success and the handle itself on failure, as here for a block
    // already freed.
    EXPECT_EQ(GlobalFree(grown), grown);
    EXPECT_EQ(GlobalLock(grown), nullptr);
}

} // namespace
