// The function layer's firm registry as the module uses it: a library
// loaded from text, rendered back in its stored layout, its texts handed
// back, and unloaded.
#include "FirmManager.h"

#include <gtest/gtest.h>

TEST(FirmRegistry, LoadRenderAndUnload)
{
    EXPECT_EQ(MDL_SaveSettingsToMemory("REG1", nullptr), MDL_INVALID_ARGUMENT);
    char* text = nullptr;
    EXPECT_EQ(MDL_SaveSettingsToMemory("REG1", &text), MDL_NO_FIRM_LIBRARY);
    EXPECT_EQ(MDL_FinishWorkWithFirm("REG1"), MDL_NOT_FOUND);

    ASSERT_EQ(MDL_LoadSettingsForFirm("REG1", "[Zeta]\nB=2\nA=1\n; a comment\n[alpha]\nK=v\n", 2), MDL_OK);
    ASSERT_EQ(MDL_SaveSettingsToMemory("REG1", &text), MDL_OK);
    ASSERT_NE(text, nullptr);
    // Sections and keys in dictionary order, CR LF, an empty line after
    // each section.
    EXPECT_STREQ(text, "[alpha]\r\nK=v\r\n\r\n[Zeta]\r\nA=1\r\nB=2\r\n\r\n");
    void* holder = text;
    EXPECT_EQ(MDL_FreeMemory("REG1", &holder), MDL_OK);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(MDL_FreeMemory("REG1", &holder), MDL_NOT_FOUND) << "a null address";
    EXPECT_EQ(MDL_FreeMemory("NOFIRM", &holder), MDL_NO_FIRM_LIBRARY);

    // Loading again replaces the library under that name.
    ASSERT_EQ(MDL_LoadSettingsForFirm("REG1", "[Only]\nX=1\n", 2), MDL_OK);
    ASSERT_EQ(MDL_SaveSettingsToMemory("REG1", &text), MDL_OK);
    EXPECT_STREQ(text, "[Only]\r\nX=1\r\n\r\n");

    EXPECT_EQ(MDL_FinishWorkWithFirm("REG1"), MDL_OK);
    EXPECT_EQ(MDL_FinishWorkWithFirm("REG1"), MDL_NOT_FOUND);
    EXPECT_EQ(MDL_LoadSettingsForFirm("REG1", "x", 7), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(MDL_LoadSettingsForFirm("REG1", "/no/such/file.ini", 1), MDL_NO_FIRM_LIBRARY);
}

TEST(FirmRegistry, AnEmptyLibraryRendersEmpty)
{
    ASSERT_EQ(MDL_LoadSettingsForFirm("REG2", "", 2), MDL_OK);
    char* text = nullptr;
    ASSERT_EQ(MDL_SaveSettingsToMemory("REG2", &text), MDL_OK);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(MDL_FinishWorkWithFirm("REG2"), MDL_OK);
}
