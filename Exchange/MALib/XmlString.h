// A text value ready to be written into XML: the characters XML reserves are
// escaped when the text is assigned, the value remembers whether the text is
// UTF-8, and GetUTF8() hands the escaped text out in UTF-8, converting from
// windows-1251 when the text is not UTF-8.
//
// The report builders hold the field values of their XML reports in it. A
// value is used by one thread at a time.
#pragma once

#include <string>

class xmlstring
{
public:
    // Empty, UTF-8 flag true.
    xmlstring();
    // Empty with the flag true, then the text assigned when not empty.
    xmlstring(const std::string& text);
    xmlstring(const xmlstring& other) = default;

    // Assign with escaping. A null or empty text empties the value and
    // leaves the flag as it is. Otherwise the flag starts true; while it is
    // true each UTF-8 sequence is copied whole; it turns false at the first
    // byte sequence that is not UTF-8, and from there on bytes are copied as
    // they are.
    xmlstring& operator=(const char* text);
    xmlstring& operator=(const std::string& text);
    // Copies the escaped text and the flag; nothing changes (the flag
    // included) when both texts are already equal.
    xmlstring& operator=(const xmlstring& other);

    // Empty text, UTF-8 flag false.
    void clear();
    bool empty() const { return m_text.empty(); }
    const char* c_str() const { return m_text.c_str(); }
    // The UTF-8 flag.
    bool isUTF8() const { return m_utf8; }
    // Byte comparison of the escaped text with other.
    int compare(const std::string& other) const;
    operator std::string() const { return m_text; }

    // The escaped text in UTF-8: as it is when it is UTF-8 (or empty);
    // otherwise converted byte by byte from windows-1251 (32-126 as they
    // are, letters 192-255 to U+0410-U+044F, 128-191 by m_arrUtf8, control
    // bytes and 127 dropped).
    std::string GetUTF8() const;

    // The length (1-4) and validity of the UTF-8 sequence at the start of a
    // zero-terminated text: a zero byte or a byte below 128 is one valid
    // character; a lead byte announces 2, 3 or 4 bytes, valid when each
    // following byte is a continuation byte; otherwise length 1 and false.
    static bool checkCharIsUTF8(const char* text, int& length);
    // Copies length bytes and moves destination behind them.
    static void CopyStrByPtr(char*& destination, const char* source, std::size_t length);

    // The UTF-8 form of the windows-1251 characters 0x80-0xBF (empty for
    // 0x98, which that code page leaves undefined).
    static const char* const m_arrUtf8[64];

private:
    void assign(const char* text);

    char m_endChar = '\0';
    std::string m_text;
    bool m_utf8 = true;
};
