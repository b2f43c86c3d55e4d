// Code page 1251, UTF-16 and UTF-8 as the text crosses into and out of the
// documents, and _bstr_t's own behaviour.
#include <gtest/gtest.h>

#include "Helpers.h"
#include "Text.h"

using msxml_test::Cp;
using msxml_test::Iconv;

TEST(CodePage1251, EveryByteAgreesWithIconvAndComesBack)
{
    for (int b = 1; b < 256; ++b)
    {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string wide = msxml::Cp1251ToUtf16(byte);
        // The size check stops the test on failure because wide[0] is read below.
        ASSERT_EQ(wide.size(), 1u) << b;
        if (b != 0x98) // the one byte the code page leaves undefined
            EXPECT_EQ(msxml::Utf16ToUtf8(wide), Iconv(byte, "CP1251", "UTF-8")) << "byte " << b;
        else
            EXPECT_EQ(wide[0], u'\u0098');
        // Byte 0x98 maps to the code point of the same number, so it survives the way back too.
        // Text holding it passes through a document without loss.
        EXPECT_EQ(msxml::Utf16ToCp1251(wide), byte) << "byte " << b;
    }
}

TEST(CodePage1251, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // The second character outside the code page takes two UTF-16 units yet gives one question
    // mark: four characters in five units become four bytes.
    EXPECT_EQ(msxml::Utf16ToCp1251(u"a\u4E2D\U0001F600b"), "a??b");
}

TEST(Utf8, MalformedSequencesBecomeReplacementCharacters)
{
    // A malformed sequence gives one U+FFFD however many bytes it spans: the three bytes of the
    // written-out surrogate become one character. Good bytes around it are kept, like the x after
    // the broken lead. Some literals are split because a hex escape would otherwise swallow a
    // following b.
    const struct
    {
        std::string bytes;
        std::u16string expected;
    } cases[] = {
        {"ok", u"ok"},
        {"\xD0\x9F", u"\u041F"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xD0", u"\uFFFD"},         // cut short
        {"\xC0\xAF", u"\uFFFD"},     // overlong
        {"\xED\xA0\x80", u"\uFFFD"}, // a surrogate written out
        {"\xE2\x82"
         "x",
         u"\uFFFDx"}, // a lead whose continuation stops
    };
    for (const auto& c : cases)
        EXPECT_EQ(msxml::Utf8ToUtf16(c.bytes), c.expected) << c.bytes;
    // In the other direction a surrogate without its partner becomes U+FFFD, here in its UTF-8
    // form.
    EXPECT_EQ(msxml::Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(XmlText, OnlyCharactersXmlCarriesPass)
{
    EXPECT_TRUE(msxml::IsXmlText(u"tab\tline\ncr\r \u0098 \uFFFD \U0001F600"));
    EXPECT_FALSE(msxml::IsXmlText(std::u16string(1, u'\x01')));
    // U+FFFE is outside XML's character range although its neighbour U+FFFD is inside. A surrogate
    // is accepted as half of a pair but not alone.
    EXPECT_FALSE(msxml::IsXmlText(u"\uFFFE"));
    EXPECT_FALSE(msxml::IsXmlText(std::u16string(1, u'\xDC00')));
    EXPECT_FALSE(msxml::IsXmlText(std::u16string(1, u'\xD800')));
}

TEST(Bstr, NarrowTextRoundTripsThroughTheWideForm)
{
    const std::string cyrillic = Cp("Привет, мир");
    const _bstr_t text(cyrillic.c_str());
    // The length counts UTF-16 units: six letters, a comma, a blank and three letters make 11.
    EXPECT_EQ(text.length(), 11u);
    EXPECT_EQ(std::u16string(static_cast<const OLECHAR*>(text)), u"Привет, мир");
    EXPECT_EQ(msxml_test::Narrow(text), cyrillic);
}

TEST(Bstr, NullAndEmpty)
{
    // A null _bstr_t holds no string, while one made from "" holds a string of length zero. The !
    // operator and the wide pointer tell them apart, but comparison treats them as equal.
    const _bstr_t null;
    EXPECT_TRUE(!null);
    EXPECT_EQ(null.length(), 0u);
    EXPECT_STREQ(static_cast<const char*>(null), "");
    EXPECT_EQ(static_cast<const OLECHAR*>(null), nullptr);
    const _bstr_t empty("");
    EXPECT_FALSE(!empty);
    EXPECT_TRUE(null == empty);
    EXPECT_TRUE(null == "");
}

TEST(Bstr, ComparesConcatenatesAndSharesCopies)
{
    _bstr_t a("abc");
    const _bstr_t b(u"abd");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a == u"abc");
    EXPECT_TRUE(_bstr_t("ab") < a);

    const _bstr_t copy = a;
    // Appending gives a its own new text, so the copy taken before still reads "abc".
    a += "-" + b;
    EXPECT_EQ(msxml_test::Narrow(a), "abc-abd");
    EXPECT_EQ(msxml_test::Narrow(copy), "abc");

    // Detach passes ownership to the caller and leaves a null, so the string has to be freed here.
    // Its length is 3 + 1 + 3 = 7.
    BSTR detached = a.Detach();
    EXPECT_TRUE(!a);
    EXPECT_EQ(SysStringLen(detached), 7u);
    SysFreeString(detached);
}

TEST(Bstr, WritingThroughTheSlotLeavesOtherCopiesAlone)
{
    _bstr_t a("one");
    const _bstr_t shared = a;
    // The narrow form is read before the write on purpose: a conversion kept from this read would
    // show up as "one" in the later check.
    EXPECT_STREQ(static_cast<const char*>(a), "one");
    // The slot is a's own storage, open to the caller. Freeing through it is sound because a no
    // longer shares its string with the other copy at this point.
    BSTR& slot = a.GetBSTR();
    SysFreeString(slot);
    slot = SysAllocString(u"two");
    EXPECT_STREQ(static_cast<const char*>(a), "two");
    EXPECT_STREQ(static_cast<const char*>(shared), "one");
}

TEST(Bstr, SysAllocationKeepsLengthAndEmbeddedZeros)
{
    const char16_t text[] = {u'a', 0, u'b'};
    BSTR b = SysAllocStringLen(text, 3);
    ASSERT_NE(b, nullptr);
    // The stored length counts past the zero in the middle: 3 units, or 6 bytes. A closing zero
    // follows at index 3 and is not counted.
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(SysStringByteLen(b), 6u);
    EXPECT_EQ(b[3], 0);
    SysFreeString(b);
    // Null is accepted throughout: it has length 0, freeing it does nothing, and allocating from
    // it gives null.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
}
