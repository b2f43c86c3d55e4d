#include "XmlString.h"

#include <cstring>
#include <vector>

const char* const xmlstring::m_arrUtf8[64] = {
    "\xD0\x82",     // 0x80 U+0402
    "\xD0\x83",     // 0x81 U+0403
    "\xE2\x80\x9A", // 0x82 U+201A
    "\xD1\x93",     // 0x83 U+0453
    "\xE2\x80\x9E", // 0x84 U+201E
    "\xE2\x80\xA6", // 0x85 U+2026
    "\xE2\x80\xA0", // 0x86 U+2020
    "\xE2\x80\xA1", // 0x87 U+2021
    "\xE2\x82\xAC", // 0x88 U+20AC
    "\xE2\x80\xB0", // 0x89 U+2030
    "\xD0\x89",     // 0x8A U+0409
    "\xE2\x80\xB9", // 0x8B U+2039
    "\xD0\x8A",     // 0x8C U+040A
    "\xD0\x8C",     // 0x8D U+040C
    "\xD0\x8B",     // 0x8E U+040B
    "\xD0\x8F",     // 0x8F U+040F
    "\xD1\x92",     // 0x90 U+0452
    "\xE2\x80\x98", // 0x91 U+2018
    "\xE2\x80\x99", // 0x92 U+2019
    "\xE2\x80\x9C", // 0x93 U+201C
    "\xE2\x80\x9D", // 0x94 U+201D
    "\xE2\x80\xA2", // 0x95 U+2022
    "\xE2\x80\x93", // 0x96 U+2013
    "\xE2\x80\x94", // 0x97 U+2014
    "",             // 0x98: not defined in windows-1251
    "\xE2\x84\xA2", // 0x99 U+2122
    "\xD1\x99",     // 0x9A U+0459
    "\xE2\x80\xBA", // 0x9B U+203A
    "\xD1\x9A",     // 0x9C U+045A
    "\xD1\x9C",     // 0x9D U+045C
    "\xD1\x9B",     // 0x9E U+045B
    "\xD1\x9F",     // 0x9F U+045F
    "\xC2\xA0",     // 0xA0 U+00A0
    "\xD0\x8E",     // 0xA1 U+040E
    "\xD1\x9E",     // 0xA2 U+045E
    "\xD0\x88",     // 0xA3 U+0408
    "\xC2\xA4",     // 0xA4 U+00A4
    "\xD2\x90",     // 0xA5 U+0490
    "\xC2\xA6",     // 0xA6 U+00A6
    "\xC2\xA7",     // 0xA7 U+00A7
    "\xD0\x81",     // 0xA8 U+0401
    "\xC2\xA9",     // 0xA9 U+00A9
    "\xD0\x84",     // 0xAA U+0404
    "\xC2\xAB",     // 0xAB U+00AB
    "\xC2\xAC",     // 0xAC U+00AC
    "\xC2\xAD",     // 0xAD U+00AD
    "\xC2\xAE",     // 0xAE U+00AE
    "\xD0\x87",     // 0xAF U+0407
    "\xC2\xB0",     // 0xB0 U+00B0
    "\xC2\xB1",     // 0xB1 U+00B1
    "\xD0\x86",     // 0xB2 U+0406
    "\xD1\x96",     // 0xB3 U+0456
    "\xD2\x91",     // 0xB4 U+0491
    "\xC2\xB5",     // 0xB5 U+00B5
    "\xC2\xB6",     // 0xB6 U+00B6
    "\xC2\xB7",     // 0xB7 U+00B7
    "\xD1\x91",     // 0xB8 U+0451
    "\xE2\x84\x96", // 0xB9 U+2116
    "\xD1\x94",     // 0xBA U+0454
    "\xC2\xBB",     // 0xBB U+00BB
    "\xD1\x98",     // 0xBC U+0458
    "\xD0\x85",     // 0xBD U+0405
    "\xD1\x95",     // 0xBE U+0455
    "\xD1\x97",     // 0xBF U+0457
};

namespace
{
const char* escapeOf(unsigned char c)
{
    switch (c)
    {
    case 9:
        return "&#x9;";
    case 10:
        return "&#xA;";
    case 13:
        return "&#xD;";
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        // Other control characters cannot stand in XML text: a visible box
        // takes their place.
        return c < 32 ? "&#9109;" : nullptr;
    }
}
} // namespace

xmlstring::xmlstring() = default;

xmlstring::xmlstring(const std::string& text)
{
    if (!text.empty())
        assign(text.c_str());
}

xmlstring& xmlstring::operator=(const char* text)
{
    assign(text);
    return *this;
}

xmlstring& xmlstring::operator=(const std::string& text)
{
    assign(text.c_str());
    return *this;
}

xmlstring& xmlstring::operator=(const xmlstring& other)
{
    if (this == &other || m_text == other.m_text)
        return *this;
    m_text = other.m_text;
    m_utf8 = other.m_utf8;
    return *this;
}

void xmlstring::clear()
{
    m_text.clear();
    m_utf8 = false;
}

int xmlstring::compare(const std::string& other) const
{
    return m_text.compare(other);
}

bool xmlstring::checkCharIsUTF8(const char* text, int& length)
{
    const unsigned char c = static_cast<unsigned char>(*text);
    length = 1;
    if (c < 0x80)
        return true;
    int need;
    if ((c & 0xE0) == 0xC0)
        need = 2;
    else if ((c & 0xF0) == 0xE0)
        need = 3;
    else if ((c & 0xF8) == 0xF0)
        need = 4;
    else
        return false;
    // A zero byte is no continuation byte, so the check never reads past the
    // end of the text.
    for (int i = 1; i < need; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return false;
    length = need;
    return true;
}

void xmlstring::CopyStrByPtr(char*& destination, const char* source, std::size_t length)
{
    std::memcpy(destination, source, length);
    destination += length;
}

void xmlstring::assign(const char* text)
{
    if (text == nullptr || *text == m_endChar)
    {
        m_text.clear();
        return;
    }
    // The flag describes the text now assigned: a value that held
    // windows-1251 text before must not make a new UTF-8 text be converted
    // a second time.
    m_utf8 = true;
    const std::size_t length = std::strlen(text);
    // Seven output bytes per input byte at most ("&#9109;").
    std::vector<char> out(length * 7 + 1);
    char* dst = out.data();
    for (const char* p = text; *p != m_endChar;)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (const char* escape = escapeOf(c))
        {
            CopyStrByPtr(dst, escape, std::strlen(escape));
            ++p;
            continue;
        }
        if (m_utf8)
        {
            int n = 1;
            m_utf8 = checkCharIsUTF8(p, n);
            CopyStrByPtr(dst, p, static_cast<std::size_t>(n));
            p += n;
            continue;
        }
        CopyStrByPtr(dst, p, 1);
        ++p;
    }
    m_text.assign(out.data(), static_cast<std::size_t>(dst - out.data()));
}

std::string xmlstring::GetUTF8() const
{
    if (m_text.empty() || m_utf8)
        return m_text;
    std::string out;
    out.reserve(m_text.size() * 2);
    for (const char ch : m_text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 32 && c <= 126)
            out += ch;
        else if (c >= 192)
        {
            // U+0410 + (c - 192): the letters А to я.
            const unsigned code = 0x410u + (c - 192u);
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (c >= 128)
            out += m_arrUtf8[c - 128];
    }
    return out;
}
