/*
 * Checks the plug-in descriptor types by what their accessors answer and, for the search
 * parameters, by their raw bytes as well. The cases build values, then compare, copy and assign
 * them, to fix which members take part in equality and which are carried over. The font cases
 * follow the ownership of GDI handles: a set makes its own fonts from what it is given and deletes
 * them itself. The process-wide search parameters are only read here, so the cases do not depend
 * on their order.
 */
#include "velcore/plugin/PluginDescriptors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

TEST(SEARCH_PARAMS, LayoutAndDefaults)
{
    const SEARCH_PARAMS fresh;
    EXPECT_EQ(fresh.GetSearchText(), "");
    EXPECT_TRUE(fresh.GetFirstSearchStatus());
    EXPECT_TRUE(fresh.IsSearchDown());
    EXPECT_FALSE(fresh.IsSearchUp());
    EXPECT_FALSE(fresh.GetMatchWholeWord());
    // The instance of the process starts with the defaults too.
    EXPECT_TRUE(searchParams == fresh);
    EXPECT_TRUE(searchParams.GetFirstSearchStatus());

    SEARCH_PARAMS p;
    p.SetMatchWholeWord(true);
    p.InvertSearchDown();
    // Getters would still agree if a member moved, so the flags are also read at their byte
    // offsets behind the 256-byte text.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&p);
    EXPECT_EQ(bytes[257], 1);
    EXPECT_EQ(bytes[258], 1);
    EXPECT_EQ(bytes[260], 0);
    EXPECT_TRUE(p.IsSearchUp());
}

TEST(SEARCH_PARAMS, TheFirstSearchFlagTakesNoPartButTheLetterCaseDoes)
{
    SEARCH_PARAMS a, b;
    a.SetSearchText("Bond");
    b.SetSearchText("Bond");
    b.SetFirstSearchStatus(false);
    // The two differ only in the first-search flag here, so equality must skip it.
    EXPECT_TRUE(a == b);
    b.SetSearchText("bond");
    EXPECT_TRUE(a != b);

    // Assignment copies every flag, the first-search one included.
    SEARCH_PARAMS c;
    c = b;
    EXPECT_FALSE(c.GetFirstSearchStatus());
    EXPECT_EQ(c.GetSearchText(), "bond");
    c.ResetSearchParams();
    EXPECT_TRUE(c.GetFirstSearchStatus());
    EXPECT_EQ(c.GetSearchText(), "");
    EXPECT_TRUE(c == SEARCH_PARAMS());
}

TEST(SEARCH_PARAMS, TextsAreBoundedEvenWithoutATerminator)
{
    SEARCH_PARAMS p;
    // Of 400 characters 255 are kept, which leaves the last of the 256 bytes for the terminator.
    p.SetSearchText(std::string(400, 'x'));
    EXPECT_EQ(p.GetSearchText(), std::string(255, 'x'));

    SEARCH_PARAMS raw;
    // Fills the whole array and leaves no terminator. Assignment still cuts the text to 255, while
    // the getter on the raw object stops at the end of the array and answers 256.
    std::memset(raw.m_text, 'y', sizeof(raw.m_text));
    SEARCH_PARAMS copy;
    copy = raw;
    EXPECT_EQ(copy.GetSearchText(), std::string(255, 'y'));
    EXPECT_EQ(raw.GetSearchText(), std::string(256, 'y'));
}

TEST(CZntPluginNameInfo, ViewNameByLanguage)
{
    CZntPluginNameInfo names;
    names.SetRusViewName("Ru");
    names.SetEngViewName("En");
    EXPECT_EQ(names.GetViewName(1049), "Ru");
    EXPECT_EQ(names.GetViewName(1033), "En");
    // 1049 is Russian and 1033 is US English; a language that is neither, such as 0, falls back to
    // the English name.
    EXPECT_EQ(names.GetViewName(0), "En");
    EXPECT_EQ(names.GetDllType(), DLL_TYPE_PLUGIN);
}

TEST(CZntPluginInfo, GetDBNameAnswersTheInternalName)
{
    CZntPluginInfo info;
    info.SetInternalDBName("MIVO_INT");
    info.SetDBName("MIVO");
    EXPECT_EQ(info.GetDBName(), "MIVO_INT");
    // The outer descriptor answers the internal name, so the plain one is reached through the
    // nested name info.
    EXPECT_EQ(info.GetPluginNameInfo().GetDBName(), "MIVO");
    info.SetEngViewName("Back office");
    EXPECT_EQ(info.GetViewName(), "Back office");
}

// Gives the table a non-null entry to hold; the tests compare its address and do not call it.
long Entry(void*)
{
    return 1;
}

TEST(CZntPluginInfo, AssigningAnEqualDescriptorKeepsTheMenuBinding)
{
    CZntPluginInfo source;
    source.SetPluginFileName("libplugin.so");
    source.SetMenuBindingID(40);
    source.m_table.CheckDataBase = &Entry;

    CZntPluginInfo target;
    target.SetPluginFileName("libplugin.so");
    target.SetMenuBindingID(7);
    // Binding ids and table entries take no part in equality, so the two count as equal, the
    // assignment changes nothing and 7 stays.
    target = source;
    EXPECT_EQ(target.GetMenuBindingID(), 7);

    // One differing compared member makes the next assignment a real copy, which brings over 40
    // and sets this value back to 0.
    target.m_hostValue1 = 3;
    target = source;
    EXPECT_EQ(target.GetMenuBindingID(), 40);
    EXPECT_EQ(target.m_hostValue1, 0);

    // A copy starts with no entries of its own.
    const CZntPluginInfo copy(source);
    EXPECT_EQ(copy.m_table.CheckDataBase, nullptr);
    EXPECT_EQ(copy.GetMenuBindingID(), 40);
    EXPECT_TRUE(copy == source);
}

// The 0x5A fill makes bytes that GetObjectA leaves unwritten show up as non-zero. The returned
// size also proves that the handle is a live font.
LOGFONTA DescriptionOf(HFONT font)
{
    LOGFONTA lf;
    std::memset(&lf, 0x5A, sizeof(lf));
    EXPECT_EQ(GetObjectA(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    return lf;
}

bool AllZero(const LOGFONTA& lf)
{
    // The comparison covers the face name behind its terminator too, so leftover bytes there count
    // as a difference.
    const LOGFONTA zero{};
    return std::memcmp(&lf, &zero, sizeof(lf)) == 0;
}

TEST(ZNT_FONT_SETTINGS, SettersStoreAFontOfTheirOwn)
{
    LOGFONTA lf{};
    lf.lfHeight = -13;
    lf.lfWeight = 700;
    std::strcpy(lf.lfFaceName, "Tahoma");
    const HFONT given = CreateFontIndirectA(&lf);
    ASSERT_NE(given, nullptr);
    {
        // The inner scope ends both sets, and so runs their destructors, before the given font is
        // examined again.
        ZNT_FONT_SETTINGS fonts;
        EXPECT_EQ(fonts.FontDialogs(), nullptr);
        fonts.FontDialogs(given);
        ASSERT_NE(fonts.FontDialogs(), nullptr);
        EXPECT_NE(fonts.FontDialogs(), given);
        const LOGFONTA stored = DescriptionOf(fonts.FontDialogs());
        EXPECT_EQ(stored.lfHeight, -13);
        EXPECT_EQ(stored.lfWeight, 700);
        EXPECT_STREQ(stored.lfFaceName, "Tahoma");

        const ZNT_FONT_SETTINGS copy(fonts);
        ASSERT_NE(copy.FontDialogs(), nullptr);
        // With a shared handle, both destructors would delete the same font.
        EXPECT_NE(copy.FontDialogs(), fonts.FontDialogs());
        EXPECT_EQ(DescriptionOf(copy.FontDialogs()).lfWeight, 700);
        // Fonts the source lacks are made from the all-zero description.
        ASSERT_NE(copy.FontRowHeaders(), nullptr);
        EXPECT_TRUE(AllZero(DescriptionOf(copy.FontRowHeaders())));
    }
    // The set deleted only its own fonts.
    EXPECT_EQ(DescriptionOf(given).lfWeight, 700);
    DeleteObject(given);
}

TEST(ZNT_FONT_SETTINGS, ANullOrForeignHandleGivesTheAllZeroFont)
{
    ZNT_FONT_SETTINGS fonts;
    // Setting null still creates a font, unlike a fresh set, whose getter answers null.
    fonts.FontTextData(nullptr);
    ASSERT_NE(fonts.FontTextData(), nullptr);
    EXPECT_TRUE(AllZero(DescriptionOf(fonts.FontTextData())));

    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // A brush is a valid GDI object but no font, so none of its data may end up in the stored
    // description.
    fonts.FontNumberData(reinterpret_cast<HFONT>(brush));
    ASSERT_NE(fonts.FontNumberData(), nullptr);
    EXPECT_TRUE(AllZero(DescriptionOf(fonts.FontNumberData())));
    DeleteObject(brush);

    // Replacing a font deletes the old one.
    const HFONT old = fonts.FontTextData();
    fonts.FontTextData(nullptr);
    LOGFONTA lf;
    // GetObjectA answers 0 for a handle that no longer names an object, so a font left alive would
    // fail here.
    EXPECT_EQ(GetObjectA(old, sizeof(lf), &lf), 0);
}

TEST(Convert, LowPartLowHighPartHigh)
{
    FILETIME ft;
    ft.dwLowDateTime = 0x89ABCDEFu;
    ft.dwHighDateTime = 0x01234567u;
    // Every hex digit differs, so swapped halves would show as 0x89ABCDEF01234567.
    EXPECT_EQ(convert(ft), 0x0123456789ABCDEFull);
}

} // namespace
