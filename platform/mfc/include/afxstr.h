// CString: the class library's text type, one byte per character in code
// page 1251 as every text of the window model. A value type (copies are
// independent); it may hold zero bytes inside, GetLength counts them.
//
// Positions and counts follow the class library's clamping: a negative start
// counts as 0, a count past the end stops at the end, so Left, Mid, Right,
// Insert and Delete never fail on their arguments.
#pragma once

#include <cstdarg>
#include <string>

#include <windows.h>

class CString
{
public:
    typedef char XCHAR;
    typedef char* PXSTR;
    typedef const char* PCXSTR;

    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // A null pointer gives an empty text; a resource id made with
    // MAKEINTRESOURCE loads that string of the current resource module.
    CString(LPCSTR text);
    CString(const unsigned char* text);
    CString(LPCSTR text, int length);
    explicit CString(char ch, int repeat = 1);
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    CString& operator+=(const CString& text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator LPCSTR() const { return m_text.c_str(); }
    LPCSTR GetString() const { return m_text.c_str(); }

    void Append(LPCSTR text, int length);
    void Append(const CString& text) { m_text += text.m_text; }
    void AppendChar(char ch) { m_text.push_back(ch); }

    // Byte order (strcmp): <0, 0, >0.
    int Compare(LPCSTR text) const;
    // The same after folding both sides to lower case on code page 1251.
    int CompareNoCase(LPCSTR text) const;
    // The window model's collation (lstrcmpA / lstrcmpiA).
    int Collate(LPCSTR text) const;
    int CollateNoCase(LPCSTR text) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(LPCSTR charSet) const;
    CString SpanExcluding(LPCSTR charSet) const;
    // The next token after start, skipping leading delimiters; start moves
    // past the token's delimiter, to -1 (and "" is answered) when no token
    // is left. A negative start throws CInvalidArgException.
    CString Tokenize(LPCSTR tokens, int& start) const;

    // Positions are 0-based; -1 when not found. A start past the end finds
    // nothing; an empty sub-text is found at the start.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR charSet) const;

    // The number of replacements / removals made.
    int Replace(char oldCh, char newCh);
    int Replace(LPCSTR oldText, LPCSTR newText);
    int Remove(char ch);
    // The new length.
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    int Delete(int index, int count = 1);

    // Blanks are space, tab, line feed, vertical tab, form feed and
    // carriage return.
    CString& Trim();
    CString& Trim(char target);
    CString& Trim(LPCSTR targets);
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(LPCSTR targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(LPCSTR targets);

    // Case on code page 1251 (Cyrillic letters included).
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // printf rules. Format replaces the text, AppendFormat adds to it. A
    // CString argument must be passed as (LPCSTR).
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void Format(UINT formatId, ...);
    void FormatV(LPCSTR format, va_list args);
    void AppendFormat(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(LPCSTR format, va_list args);

    // A writable buffer of at least minLength characters (plus the ending
    // zero) that stays valid until ReleaseBuffer; the text keeps its bytes.
    // ReleaseBuffer(-1) takes the length up to the first zero byte.
    LPSTR GetBuffer();
    LPSTR GetBuffer(int minLength);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
    void Preallocate(int length);
    void FreeExtra() { m_text.shrink_to_fit(); }
    int GetAllocLength() const { return static_cast<int>(m_text.capacity()); }
    LPSTR LockBuffer() { return GetBuffer(); }
    void UnlockBuffer() {}

    // The string of the id from the current resource module (or the one
    // given), in the thread's language. FALSE, and the text empty, when the
    // module has no such string.
    BOOL LoadString(UINT id);
    BOOL LoadString(HINSTANCE instance, UINT id);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

private:
    std::string m_text;
};

typedef CString CStringA;

inline bool operator==(const CString& a, const CString& b)
{
    return a.Compare(b) == 0;
}
inline bool operator==(const CString& a, LPCSTR b)
{
    return a.Compare(b) == 0;
}
inline bool operator==(LPCSTR a, const CString& b)
{
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b)
{
    return !(a == b);
}
inline bool operator!=(const CString& a, LPCSTR b)
{
    return !(a == b);
}
inline bool operator!=(LPCSTR a, const CString& b)
{
    return !(a == b);
}
inline bool operator<(const CString& a, const CString& b)
{
    return a.Compare(b) < 0;
}
inline bool operator<(const CString& a, LPCSTR b)
{
    return a.Compare(b) < 0;
}
inline bool operator<(LPCSTR a, const CString& b)
{
    return b.Compare(a) > 0;
}
inline bool operator>(const CString& a, const CString& b)
{
    return a.Compare(b) > 0;
}
inline bool operator>(const CString& a, LPCSTR b)
{
    return a.Compare(b) > 0;
}
inline bool operator>(LPCSTR a, const CString& b)
{
    return b.Compare(a) < 0;
}
inline bool operator<=(const CString& a, const CString& b)
{
    return a.Compare(b) <= 0;
}
inline bool operator<=(const CString& a, LPCSTR b)
{
    return a.Compare(b) <= 0;
}
inline bool operator>=(const CString& a, const CString& b)
{
    return a.Compare(b) >= 0;
}
inline bool operator>=(const CString& a, LPCSTR b)
{
    return a.Compare(b) >= 0;
}
inline bool operator==(const CString& a, char b)
{
    return a.GetLength() == 1 && a[0] == b;
}
inline bool operator!=(const CString& a, char b)
{
    return !(a == b);
}
