/*
 * Feeds small INI texts through a TIniParser into a TUniversalParser and checks what the global
 * section reads back and renders. Each check goes through a numbered slot, and the getters and
 * setters report through MDL status codes while values come back through pointers. Rendering is
 * the counterpart of reading: a known setting is printed when its value differs from the default,
 * so an empty string means that nothing was changed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TUniversalParser.h"

namespace
{
// Owns the reader and the parser built over it. The text must be loaded into the reader before the
// parser is constructed from its raw pointer, which is why the parser is created in the
// constructor body and not in the initializer list.
struct Registry
{
    explicit Registry(const std::string& text) : reader(std::make_unique<TIniParser>())
    {
        reader->InitFromText(text, ';');
        registry = std::make_unique<TUniversalParser>(reader.get());
    }
    std::string Rendered() const
    {
        std::string out;
        registry->SettingToStrGlobalSection(&out, DL::iscGeneral);
        return out;
    }
    // Keep this declared before registry: members are destroyed in reverse order, so the parser
    // goes away before the reader whose pointer it received.
    std::unique_ptr<TIniParser> reader;
    std::unique_ptr<TUniversalParser> registry;
};
} // namespace

TEST(UniversalParser, DefaultsRenderNothing)
{
    const Registry r("[General]\nOther=1\n");
    // Starts at a number that is no slot's default, so the first read passes only if the getter
    // really writes to it.
    int value = -5;
    // Indexed by slot - 2, because integer slots run from 2 to 8. Slot 4, for example, is
    // expected[2], which is 3.
    const int expected[] = {0, 0, 3, 0, 1, 1, 1};
    for (unsigned slot = 2; slot <= 8; ++slot)
    {
        EXPECT_EQ(r.registry->GetIntParamFromGlobalSection(&value, DL::iscGeneral, slot), MDL_OK);
        EXPECT_EQ(value, expected[slot - 2]) << slot;
    }
    char delimiter = 'x';
    EXPECT_EQ(r.registry->GetCharParamFromGlobalSection(&delimiter, DL::iscGeneral, 0), MDL_OK);
    EXPECT_EQ(delimiter, '\0');
    // A key the parser has no slot for is echoed back, while all the defaults stay silent.
    EXPECT_EQ(r.Rendered(), "Other=1\n");
}

TEST(UniversalParser, ValuesReadValidatedAndRendered)
{
    struct Case
    {
        const char* line;
        const char* rendered;
    };
    // Text that is not a number reads as 0, which differs from the default 3 of UseDiscountsType
    // and is therefore printed. Key case is normalized, only the first character of a delimiter is
    // kept, and the last two rows vanish because 1 is their default.
    const Case cases[] = {
        {"SecPricePrior=2", "SecPricePrior=2\n"},
        {"SecPricePrior=1", "SecPricePrior=1\n"},
        {"UseDiscountsType=-1", "UseDiscountsType=-1\n"},
        {"UseDiscountsType=abc", "UseDiscountsType=0\n"},
        {"usecorrelation=0", "UseCorrelation=0\n"},
        {"AddSubClientDelimiter=/x", "AddSubClientDelimiter=/\n"},
        {"Foo=Bar", "Foo=Bar\n"},
        {"CalcNegDeal=1", ""},
        {"RstrDerivatives=1", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Registry(std::string("[General]\n") + c.line + "\n").Rendered(), c.rendered) << c.line;
    }
    // Output order does not follow input order: the three keys go in reversed and come out
    // alphabetically.
    EXPECT_EQ(Registry("[General]\nUseCorrelation=0\nSecPricePrior=1\nRstrTransfer=0\n").Rendered(),
              "RstrTransfer=0\nSecPricePrior=1\nUseCorrelation=0\n");
}

TEST(UniversalParser, SettersAndChecks)
{
    Registry r("[General]\n");
    TUniversalParser& registry = *r.registry;
    EXPECT_EQ(registry.SetIntParamToGlobalSection(0, DL::iscGeneral, 6), MDL_OK);
    EXPECT_EQ(r.Rendered(), "RstrDerivatives=0\n");
    // Writing the default back removes the line again, so rendering depends on the current value
    // and not on whether a setter was called.
    EXPECT_EQ(registry.SetIntParamToGlobalSection(1, DL::iscGeneral, 6), MDL_OK);
    EXPECT_EQ(r.Rendered(), "");

    int value = 0;
    char c = 0;
    bool flag = false;
    // Slot 0 holds the delimiter character, so integer and bool access to it is refused, as are
    // slot 1, slot 9, a section without settings and a null output pointer.
    EXPECT_EQ(registry.GetIntParamFromGlobalSection(&value, DL::iscGeneral, 0), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(registry.GetIntParamFromGlobalSection(&value, DL::iscGeneral, 1), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(registry.GetIntParamFromGlobalSection(&value, DL::iscGeneral, 9), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(registry.GetIntParamFromGlobalSection(&value, DL::iscNone, 2), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(registry.GetIntParamFromGlobalSection(nullptr, DL::iscGeneral, 2), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(registry.GetCharParamFromGlobalSection(&c, DL::iscGeneral, 0), MDL_OK);
    EXPECT_EQ(registry.GetBoolParamFromGlobalSection(&flag, DL::iscGeneral, 0), MDL_INVALID_ARGUMENT);
    EXPECT_EQ(registry.SetCharParamToGlobalSection('/', DL::iscGeneral, 0), MDL_OK);
    EXPECT_EQ(r.Rendered(), "AddSubClientDelimiter=/\n");

    // This compares the argument with the built-in default; the call after the setter compares it
    // with the stored value, now 5.
    EXPECT_EQ(registry.IsEqualToDefValueIntParamFromGlobalSection(&flag, 3, DL::iscGeneral, 4), MDL_OK);
    EXPECT_TRUE(flag);
    registry.SetIntParamToGlobalSection(5, DL::iscGeneral, 4);
    EXPECT_EQ(registry.IsEqualToGlobalValueIntParamFromGlobalSection(&flag, 5, DL::iscGeneral, 4), MDL_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(registry.IsEqualToGlobalValueBoolParamFromGlobalSection(&flag, true, DL::iscGeneral, 4),
              MDL_INVALID_ARGUMENT);

    EXPECT_EQ(registry.GetParamNumInSect(DL::iscGeneral, "usediscountstype"), 4);
    // A miss is -1 because 0 is a valid slot number.
    EXPECT_EQ(registry.GetParamNumInSect(DL::iscGeneral, "Nothing"), -1);
    EXPECT_EQ(registry.GetParamNumInSect(DL::iscClientLag, "UseDiscountsType"), -1);
}
