// VARIANT conversions as the document surface and the client use them.
#include <gtest/gtest.h>

#include "Helpers.h"

namespace
{

// A default _variant_t is VT_EMPTY, which converts to "" or 0. VT_NULL is a different type whose
// conversions fail, so it has to be set by hand.
_variant_t Null()
{
    _variant_t value;
    value.vt = VT_NULL;
    return value;
}

struct ToText
{
    const char* what;
    _variant_t value;
    const char* text; // null: the conversion fails
    HRESULT error;
};

} // namespace

TEST(Variant, ConvertsToText)
{
    // True becomes "-1" because VARIANT_TRUE is -1, not 1.
    const ToText cases[] = {
        {"text", _variant_t("abc"), "abc", S_OK}, {"long", _variant_t(-42L), "-42", S_OK},
        {"int", _variant_t(7), "7", S_OK},        {"short", _variant_t(static_cast<short>(3)), "3", S_OK},
        {"true", _variant_t(true), "-1", S_OK},   {"false", _variant_t(false), "0", S_OK},
        {"empty", _variant_t(), "", S_OK},        {"null", Null(), nullptr, DISP_E_TYPEMISMATCH},
    };
    for (const auto& c : cases)
    {
        if (c.text != nullptr)
            EXPECT_EQ(msxml_test::Narrow(static_cast<_bstr_t>(c.value)), c.text) << c.what;
        else
        {
            try
            {
                (void)static_cast<_bstr_t>(c.value);
                // Reached only when the conversion threw nothing. ADD_FAILURE records the failure
                // without throwing, so the handler below does not see it.
                ADD_FAILURE() << c.what << " converted";
            }
            catch (const _com_error& e)
            {
                EXPECT_EQ(e.Error(), c.error) << c.what;
            }
        }
    }
}

TEST(Variant, ConvertsToIntegers)
{
    // expected counts only in rows whose error is S_OK; the failing rows carry 0 as a filler.
    // 4294967296 is 2 to the 32nd, which still fits in 64 bits, while the twenty nines do not fit
    // even there; both must report overflow.
    const struct
    {
        const char* what;
        _variant_t value;
        long expected;
        HRESULT error;
    } cases[] = {
        {"decimal text", _variant_t(" -15 "), -15, S_OK},
        {"plus sign", _variant_t("+8"), 8, S_OK},
        {"bool", _variant_t(true), -1, S_OK},
        {"empty", _variant_t(), 0, S_OK},
        {"words", _variant_t("ten"), 0, DISP_E_TYPEMISMATCH},
        {"no digits", _variant_t("-"), 0, DISP_E_TYPEMISMATCH},
        {"beyond 32 bits", _variant_t("4294967296"), 0, DISP_E_OVERFLOW},
        {"beyond 64 bits", _variant_t("99999999999999999999"), 0, DISP_E_OVERFLOW},
        {"null", Null(), 0, DISP_E_TYPEMISMATCH},
    };
    for (const auto& c : cases)
    {
        try
        {
            const long value = c.value;
            // Getting here means the conversion succeeded, so a row that expects an error fails on
            // this check.
            EXPECT_EQ(c.error, S_OK) << c.what;
            EXPECT_EQ(value, c.expected) << c.what;
        }
        catch (const _com_error& e)
        {
            EXPECT_EQ(e.Error(), c.error) << c.what;
        }
    }
    // Text converts to a boolean regardless of case and of blanks around it.
    EXPECT_TRUE(static_cast<bool>(_variant_t("TRUE")));
    EXPECT_FALSE(static_cast<bool>(_variant_t(" false ")));
}

TEST(Variant, CopiesOwnTheirTextAndChangeTypeInPlace)
{
    _variant_t original("x");
    _variant_t copy = original;
    // Different pointers show that the copy has its own string; a shared one would be gone after
    // the Clear below.
    EXPECT_NE(copy.bstrVal, original.bstrVal);
    original.Clear();
    EXPECT_EQ(original.vt, VT_EMPTY);
    EXPECT_EQ(msxml_test::Narrow(static_cast<_bstr_t>(copy)), "x");

    _variant_t number(12L);
    // With no source given, the variant converts its own value, so the number 12 is replaced by
    // the text "12".
    number.ChangeType(VT_BSTR);
    EXPECT_EQ(number.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(number.bstrVal), u"12");

    // A plain VARIANT has no destructor, so the invalid type meets only the one VariantClear under
    // test.
    VARIANT unknownKind;
    VariantInit(&unknownKind);
    unknownKind.vt = 0x7777;
    EXPECT_EQ(VariantClear(&unknownKind), DISP_E_BADVARTYPE);
}
