// XML text values: escaping, the UTF-8 flag and conversion from
// windows-1251.
#include "XmlString.h"

#include "Win32Linux.h"

#include <gtest/gtest.h>

TEST(XmlString, Escaping)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // Tab, line feed and carriage return become numeric references, because a parser would
    // otherwise turn them into spaces in an attribute. Other control characters are not allowed in
    // XML 1.0 and become the visible sign 9109. The literal is split because "\x01b" would be read
    // as one longer hex escape.
    const Case cases[] = {
        {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
        {"it's > 2", "it&apos;s &gt; 2"},
        {"line\nbreak", "line&#xA;break"},
        {"tab\tcr\r", "tab&#x9;cr&#xD;"},
        {std::string("a\x01"
                     "b\x1F"),
         "a&#9109;b&#9109;"},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
    {
        xmlstring x(c.in);
        EXPECT_EQ(std::string(x), c.out);
        EXPECT_STREQ(x.c_str(), c.out.c_str());
        EXPECT_TRUE(x.isUTF8());
        EXPECT_EQ(x.compare(c.out), 0);
        // Escaping yields plain ASCII and the flag is on, so GetUTF8 returns the stored text
        // without converting it.
        EXPECT_EQ(x.GetUTF8(), c.out);
    }
    // The worst case: every byte becomes seven.
    const std::string controls(1000, '\x02');
    xmlstring worst;
    worst = controls;
    // "&#9109;" has seven characters, so 1000 control bytes need 7000. Any buffer for the escaped
    // text must allow for this factor.
    EXPECT_EQ(std::string(worst).size(), 7000u);
}

TEST(XmlString, Utf8TextKeepsItsFlag)
{
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 <\xE2\x84\x96>"; // "Привет <№>"
    xmlstring x;
    x = privet.c_str();
    EXPECT_TRUE(x.isUTF8());
    EXPECT_EQ(x.GetUTF8(), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 &lt;\xE2\x84\x96&gt;");
}

TEST(XmlString, Cp1251TextIsConvertedToUtf8)
{
    const std::string privet1251 = "\xCF\xF0\xE8\xE2\xE5\xF2"; // "Привет"
    xmlstring x(privet1251);
    // The first byte pair is not a valid UTF-8 sequence, which turns the flag off. The conversion
    // is put off until GetUTF8 is called.
    EXPECT_FALSE(x.isUTF8());
    EXPECT_EQ(std::string(x), privet1251); // stored as given
    EXPECT_EQ(x.GetUTF8(), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");

    // The UTF-8 start is kept as it was; the whole text is then converted
    // byte by byte as windows-1251.
    xmlstring mixed(std::string("\xD0\x9F-\xCF<"));
    EXPECT_FALSE(mixed.isUTF8());
    EXPECT_EQ(std::string(mixed), "\xD0\x9F-\xCF&lt;");
    // With the flag off, 0xD0 and 0x9F are no longer one letter but two windows-1251 characters,
    // which become 0xD0 0xA0 and 0xD1 0x9F. The escaped "&lt;" is ASCII and passes through.
    EXPECT_EQ(mixed.GetUTF8(), "\xD0\xA0\xD1\x9F-\xD0\x9F&lt;");
}

TEST(XmlString, SignsOfTheCodePage)
{
    struct Case
    {
        char byte;
        std::string utf8;
    };
    const Case cases[] = {
        {'\xB9', "\xE2\x84\x96"}, // №
        {'\xA8', "\xD0\x81"},     // Ё
        {'\x88', "\xE2\x82\xAC"}, // €
        {'\x98', ""},             // undefined
        {'\x7F', ""},             // DEL
    };
    for (const Case& c : cases)
    {
        xmlstring x(std::string("\xFF") + c.byte); // a leading "я" turns the flag off
        // Bytes without a character add nothing, so only the leading letter is left. The double
        // cast prints the byte as 0 to 255 where char is signed.
        EXPECT_EQ(x.GetUTF8(), "\xD1\x8F" + c.utf8) << static_cast<int>(static_cast<unsigned char>(c.byte));
    }
}

// The table of the signs 0x80-0xBF agrees with the system's converter.
TEST(XmlString, SignTableMatchesTheSystemConverter)
{
    for (int b = 0x80; b <= 0xBF; ++b)
    {
        // The table starts at 0x80, so 0xB9 is found at index 57. For the undefined 0x98 it holds
        // an empty text, where IconvConvert would return its error text.
        const std::string expected = b == 0x98 ? "" : IconvConvert(std::string(1, static_cast<char>(b)), true);
        EXPECT_EQ(xmlstring::m_arrUtf8[b - 0x80], expected) << b;
    }
    for (int b = 0xC0; b <= 0xFF; ++b)
    {
        // Bytes from 0xC0 up lie beyond the range compared above, so they are checked through
        // GetUTF8. Alone, such a byte is an incomplete sequence, which turns the flag off.
        xmlstring x(std::string(1, static_cast<char>(b)));
        EXPECT_EQ(x.GetUTF8(), IconvConvert(std::string(1, static_cast<char>(b)), true)) << b;
    }
}

TEST(XmlString, AssignmentClearAndCopy)
{
    xmlstring x("\xCF\xF0");
    EXPECT_FALSE(x.isUTF8());
    x = "";
    EXPECT_TRUE(x.empty());
    EXPECT_FALSE(x.isUTF8()); // an empty text leaves the flag
    x = static_cast<const char*>(nullptr);
    EXPECT_TRUE(x.empty());
    // A new UTF-8 text is not taken for windows-1251 because of the old one.
    x = "\xD0\x9F";
    EXPECT_TRUE(x.isUTF8());
    EXPECT_EQ(x.GetUTF8(), "\xD0\x9F");

    // Unlike assigning an empty text, clear also turns the flag off, even though the text before
    // it was UTF-8.
    x.clear();
    EXPECT_TRUE(x.empty());
    EXPECT_FALSE(x.isUTF8());
    EXPECT_EQ(x.GetUTF8(), "");

    xmlstring a("same"), b("same");
    b.clear();
    // After clear the flag is off, and assigning a new text must set it afresh from that text.
    b = "same";
    xmlstring c("\xCF");
    c = a; // copies text and flag
    EXPECT_EQ(std::string(c), "same");
    EXPECT_TRUE(c.isUTF8());
    xmlstring d("same");
    xmlstring e;
    e = "same";
    e.clear();
    e = std::string("same");
    d = e;
    EXPECT_EQ(std::string(d), "same");
    EXPECT_LT(a.compare("samf"), 0);
    EXPECT_GT(a.compare("sam"), 0);
}

TEST(XmlString, Utf8Sequences)
{
    struct Case
    {
        const char* text;
        bool valid;
        int length;
    };
    // An invalid sequence reports length 1, so a caller can step over one byte and go on. The
    // empty text also counts as valid with length 1, so the caller must test for the end of the
    // text itself.
    const Case cases[] = {
        {"a", true, 1},
        {"", true, 1},
        {"\xD0\x9F", true, 2},
        {"\xE2\x84\x96", true, 3},
        {"\xF0\x9F\x98\x80", true, 4},
        {"\xD0", false, 1},
        {"\xD0x", false, 1},
        {"\xE2\x84", false, 1},
        {"\x80", false, 1},
        {"\xF8\x80\x80\x80", false, 1},
    };
    for (const Case& c : cases)
    {
        int length = 0;
        EXPECT_EQ(xmlstring::checkCharIsUTF8(c.text, length), c.valid) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(length, c.length);
    }
    char buf[8] = {};
    char* p = buf;
    xmlstring::CopyStrByPtr(p, "abc", 3);
    // The pointer is passed by reference and moves on by the copied length, so that several pieces
    // can be written one after another.
    EXPECT_EQ(p, buf + 3);
    EXPECT_STREQ(buf, "abc");
}
