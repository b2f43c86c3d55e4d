// The function layer's firm registry as the module uses it: a library
// loaded from text, rendered back in its stored order, its texts handed
// back, replaced, kept when a new one cannot be built, and unloaded.
#include "FirmManager.h"

#include "Errors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
// Copies the text before giving it back, because the buffer belongs to the function layer and must
// not be read after MDL_FreeMemory. The firm has to be loaded: a save that yields no text fails
// both expectations here, as a null address cannot be freed with MDL_OK.
std::string SavedText(const char* firm)
{
    char* text = nullptr;
    EXPECT_EQ(MDL_SaveSettingsToMemory(firm, &text), MDL_OK);
    const std::string copy = text == nullptr ? std::string() : std::string(text);
    // MDL_FreeMemory takes the address of a void pointer and sets it to null, so a separate
    // variable carries the address and the char pointer itself is left as it was.
    void* holder = text;
    EXPECT_EQ(MDL_FreeMemory(firm, &holder), MDL_OK);
    return copy;
}
} // namespace

TEST(FirmRegistry, LoadRenderAndUnload)
{
    // With nothing loaded, both saves answer MDL_NO_FIRM_LIBRARY while unloading answers
    // MDL_NOT_FOUND, so a caller has to know two codes for a missing library.
    char* text = nullptr;
    EXPECT_EQ(MDL_SaveSettingsToMemory("REG1", &text), MDL_NO_FIRM_LIBRARY);
    EXPECT_EQ(MDL_SaveSettingsToFile("REG1"), MDL_NO_FIRM_LIBRARY);
    EXPECT_EQ(MDL_FinishWorkWithFirm("REG1"), MDL_NOT_FOUND);

    // The last argument, 2, says that the second one is the library text itself; with 1 it is a
    // path. The input has LF ends, a comment and unsorted keys, so the rendering below shows all
    // three being normalised: B, A becomes A, B, and the comment is dropped.
    ASSERT_EQ(MDL_LoadSettingsForFirm("REG1", "[Zeta]\nB=2\nA=1\n; a comment\n[alpha]\nK=v\n[General]\nX=1\n", 2),
              MDL_OK);
    EXPECT_EQ(MDL_SaveSettingsToFile("REG1"), MDL_OK);
    EXPECT_EQ(MDL_SaveSettingsToMemory("REG1", nullptr), MDL_INVALID_ARGUMENT);
    ASSERT_EQ(MDL_SaveSettingsToMemory("REG1", &text), MDL_OK);
    ASSERT_NE(text, nullptr);
    // General first, the other sections and the keys in ascending byte
    // order, CR LF, an empty line after each section.
    EXPECT_STREQ(text, "[General]\r\nX=1\r\n\r\n[Zeta]\r\nA=1\r\nB=2\r\n\r\n[alpha]\r\nK=v\r\n\r\n");
    void* holder = text;
    EXPECT_EQ(MDL_FreeMemory("REG1", &holder), MDL_OK);
    EXPECT_EQ(holder, nullptr);
    // The call above has just set holder to null, so handing the same variable back a second time
    // is answered with a code.
    EXPECT_EQ(MDL_FreeMemory("REG1", &holder), MDL_NOT_FOUND) << "a null address";
    EXPECT_EQ(MDL_FreeMemory("NOFIRM", &holder), MDL_NO_FIRM_LIBRARY);

    // Loading again replaces the library under that name.
    ASSERT_EQ(MDL_LoadSettingsForFirm("REG1", "[Only]\nX=1\n", 2), MDL_OK);
    EXPECT_EQ(SavedText("REG1"), "[Only]\r\nX=1\r\n\r\n");

    EXPECT_EQ(MDL_FinishWorkWithFirm("REG1"), MDL_OK);
    EXPECT_EQ(MDL_FinishWorkWithFirm("REG1"), MDL_NOT_FOUND);
    EXPECT_EQ(MDL_SaveSettingsToMemory("REG1", &text), MDL_NO_FIRM_LIBRARY);
}

TEST(FirmRegistry, ALibraryThatCannotBeBuiltKeepsTheEarlierOne)
{
    // Three ways to fail follow: a path that does not exist, a mode of 7, and a null firm code.
    // The first two throw CErrors and the third std::invalid_argument, so a caller that catches
    // CErrors alone misses the last one.
    ASSERT_EQ(MDL_LoadSettingsForFirm("REG3", "[General]\nThresMarginCoeff=50\n", 2), MDL_OK);
    const std::string before = SavedText("REG3");
    EXPECT_THROW(MDL_LoadSettingsForFirm("REG3", "/no/such/dir/library.ini", 1), CErrors);
    EXPECT_THROW(MDL_LoadSettingsForFirm("REG3", "[General]\n", 7), CErrors);
    EXPECT_THROW(MDL_LoadSettingsForFirm(nullptr, "[General]\n", 2), std::invalid_argument);
    EXPECT_EQ(SavedText("REG3"), before);
    EXPECT_EQ(before, "[General]\r\nThresMarginCoeff=50\r\n\r\n");
    EXPECT_EQ(MDL_FinishWorkWithFirm("REG3"), MDL_OK);
}

TEST(FirmRegistry, FirmCodesAreComparedByteByByte)
{
    ASSERT_EQ(MDL_LoadSettingsForFirm("ABC", "[A]\nk=1\n", 2), MDL_OK);
    char* text = nullptr;
    EXPECT_EQ(MDL_SaveSettingsToMemory("abc", &text), MDL_NO_FIRM_LIBRARY);
    EXPECT_EQ(MDL_SaveSettingsToFile("abc"), MDL_NO_FIRM_LIBRARY);
    EXPECT_EQ(MDL_SaveSettingsToFile(nullptr), MDL_NO_FIRM_LIBRARY);
    // This adds a second library beside ABC. Were the codes compared without case, it would
    // replace ABC's text and the next check would read [B].
    ASSERT_EQ(MDL_LoadSettingsForFirm("abc", "[B]\nk=2\n", 2), MDL_OK);
    EXPECT_EQ(SavedText("ABC"), "[A]\r\nk=1\r\n\r\n");
    EXPECT_EQ(SavedText("abc"), "[B]\r\nk=2\r\n\r\n");
    EXPECT_EQ(MDL_FinishWorkWithFirm("ABC"), MDL_OK);
    EXPECT_EQ(SavedText("abc"), "[B]\r\nk=2\r\n\r\n");
    EXPECT_EQ(MDL_FinishWorkWithFirm("abc"), MDL_OK);
}

TEST(FirmRegistry, AnEmptyLibraryRendersEmpty)
{
    // An empty text is a valid library. SavedText also expects MDL_FreeMemory to succeed, so the
    // empty rendering is still a real buffer that must be handed back, not a null pointer.
    ASSERT_EQ(MDL_LoadSettingsForFirm("REG2", "", 2), MDL_OK);
    EXPECT_EQ(SavedText("REG2"), "");
    EXPECT_EQ(MDL_FinishWorkWithFirm("REG2"), MDL_OK);
}

TEST(FirmRegistry, ATextThatCannotBeOrderedIsNotSaved)
{
    // The digits after the first u exceed 2147483647, the largest 32-bit int, while u5 is small.
    // Loading accepts both sections; the failure shows when the text is rendered, text stays null,
    // and the library can still be unloaded.
    ASSERT_EQ(MDL_LoadSettingsForFirm("REG4", "[u99999999999]\nA=1\n[u5]\nB=2\n", 2), MDL_OK);
    char* text = nullptr;
    EXPECT_EQ(MDL_SaveSettingsToMemory("REG4", &text), MDL_NOT_COMPLETED);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(MDL_FinishWorkWithFirm("REG4"), MDL_OK);
}
