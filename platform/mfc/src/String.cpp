// CString over std::string: the text's bytes with an ending zero always
// present (std::string keeps one), so operator LPCSTR is the buffer itself.
#include "afx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

std::string Lowered(LPCSTR text)
{
    std::string out = text != nullptr ? text : "";
    if (!out.empty())
    {
        CharLowerBuffA(out.data(), static_cast<DWORD>(out.size()));
    }
    return out;
}

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

CString::CString(LPCSTR text)
{
    if (text != nullptr && IS_INTRESOURCE(text))
    {
        LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(text)));
    }
    else if (text != nullptr)
    {
        m_text = text;
    }
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<LPCSTR>(text))
{
}

CString::CString(LPCSTR text, int length)
{
    if (text != nullptr && length > 0)
    {
        m_text.assign(text, static_cast<std::size_t>(length));
    }
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
    {
        m_text.assign(static_cast<std::size_t>(repeat), ch);
    }
}

CString& CString::operator=(LPCSTR text)
{
    if (text != nullptr && IS_INTRESOURCE(text))
    {
        LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(text)));
    }
    else
    {
        // The text may point into this string's own buffer.
        std::string copy = text != nullptr ? text : "";
        m_text.swap(copy);
    }
    return *this;
}

CString& CString::operator=(char ch)
{
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR text)
{
    if (text != nullptr)
    {
        m_text += std::string(text);
    }
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text.push_back(ch);
    return *this;
}

char CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
    {
        AfxThrowInvalidArgException();
    }
    return m_text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength())
    {
        AfxThrowInvalidArgException();
    }
    m_text[static_cast<std::size_t>(index)] = ch;
}

void CString::Append(LPCSTR text, int length)
{
    if (text != nullptr && length > 0)
    {
        m_text.append(text, static_cast<std::size_t>(length));
    }
}

int CString::Compare(LPCSTR text) const
{
    return Sign(std::strcmp(m_text.c_str(), text != nullptr ? text : ""));
}

int CString::CompareNoCase(LPCSTR text) const
{
    return Sign(std::strcmp(Lowered(m_text.c_str()).c_str(), Lowered(text).c_str()));
}

int CString::Collate(LPCSTR text) const
{
    return Sign(lstrcmpA(m_text.c_str(), text != nullptr ? text : ""));
}

int CString::CollateNoCase(LPCSTR text) const
{
    return Sign(lstrcmpiA(m_text.c_str(), text != nullptr ? text : ""));
}

CString CString::Left(int count) const
{
    count = Clamp(count, 0, GetLength());
    return CString(m_text.data(), count);
}

CString CString::Right(int count) const
{
    count = Clamp(count, 0, GetLength());
    return CString(m_text.data() + GetLength() - count, count);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    return CString(m_text.data() + first, count);
}

CString CString::SpanIncluding(LPCSTR charSet) const
{
    return Left(static_cast<int>(std::strspn(m_text.c_str(), charSet != nullptr ? charSet : "")));
}

CString CString::SpanExcluding(LPCSTR charSet) const
{
    return Left(static_cast<int>(std::strcspn(m_text.c_str(), charSet != nullptr ? charSet : "")));
}

CString CString::Tokenize(LPCSTR tokens, int& start) const
{
    if (start < 0)
    {
        AfxThrowInvalidArgException();
    }
    const int length = GetLength();
    if (tokens == nullptr || *tokens == '\0')
    {
        // No delimiters: the rest is one token. The position moves to the
        // end, so a loop over the tokens ends instead of answering the same
        // rest for ever.
        if (start < length)
        {
            CString rest = Mid(start);
            start = length;
            return rest;
        }
    }
    else if (start < length)
    {
        const char* place = m_text.c_str() + start;
        const int skip = static_cast<int>(std::strspn(place, tokens));
        if (start + skip < length)
        {
            const int from = start + skip;
            const int size = static_cast<int>(std::strcspn(m_text.c_str() + from, tokens));
            start = from + size + 1;
            return Mid(from, size);
        }
    }
    start = -1;
    return CString();
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
    {
        return -1;
    }
    const std::size_t at = m_text.find(ch, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR sub, int start) const
{
    if (sub == nullptr || start < 0 || start > GetLength())
    {
        return -1;
    }
    // Like strstr: the sub-text ends at its zero, the text at its first one.
    const char* found = std::strstr(m_text.c_str() + start, sub);
    return found == nullptr ? -1 : static_cast<int>(found - m_text.c_str());
}

int CString::ReverseFind(char ch) const
{
    const char* found = std::strrchr(m_text.c_str(), ch);
    return found == nullptr ? -1 : static_cast<int>(found - m_text.c_str());
}

int CString::FindOneOf(LPCSTR charSet) const
{
    if (charSet == nullptr)
    {
        return -1;
    }
    const char* found = std::strpbrk(m_text.c_str(), charSet);
    return found == nullptr ? -1 : static_cast<int>(found - m_text.c_str());
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    if (oldCh != newCh)
    {
        for (char& c : m_text)
        {
            if (c == oldCh)
            {
                c = newCh;
                ++count;
            }
        }
    }
    return count;
}

int CString::Replace(LPCSTR oldText, LPCSTR newText)
{
    const std::size_t oldLength = oldText != nullptr ? std::strlen(oldText) : 0;
    if (oldLength == 0)
    {
        return 0;
    }
    const std::string from(oldText, oldLength);
    const std::string to = newText != nullptr ? newText : "";
    std::string out;
    int count = 0;
    std::size_t pos = 0;
    for (;;)
    {
        const std::size_t at = m_text.find(from, pos);
        if (at == std::string::npos)
        {
            break;
        }
        out.append(m_text, pos, at - pos);
        out += to;
        pos = at + oldLength;
        ++count;
    }
    if (count > 0)
    {
        out.append(m_text, pos, std::string::npos);
        m_text.swap(out);
    }
    return count;
}

int CString::Remove(char ch)
{
    const std::size_t before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char ch)
{
    index = Clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCSTR text)
{
    index = Clamp(index, 0, GetLength());
    if (text != nullptr)
    {
        m_text.insert(static_cast<std::size_t>(index), std::string(text));
    }
    return GetLength();
}

int CString::Delete(int index, int count)
{
    index = Clamp(index, 0, GetLength());
    count = Clamp(count, 0, GetLength() - index);
    m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char target)
{
    return TrimRight(target).TrimLeft(target);
}

CString& CString::Trim(LPCSTR targets)
{
    return TrimRight(targets).TrimLeft(targets);
}

CString& CString::TrimLeft()
{
    std::size_t n = 0;
    while (n < m_text.size() && IsBlank(m_text[n]))
    {
        ++n;
    }
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char target)
{
    std::size_t n = 0;
    while (n < m_text.size() && m_text[n] == target)
    {
        ++n;
    }
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(LPCSTR targets)
{
    if (targets != nullptr && *targets != '\0')
    {
        std::size_t n = 0;
        while (n < m_text.size() && m_text[n] != '\0' && std::strchr(targets, m_text[n]) != nullptr)
        {
            ++n;
        }
        m_text.erase(0, n);
    }
    return *this;
}

CString& CString::TrimRight()
{
    std::size_t n = m_text.size();
    while (n > 0 && IsBlank(m_text[n - 1]))
    {
        --n;
    }
    m_text.resize(n);
    return *this;
}

CString& CString::TrimRight(char target)
{
    std::size_t n = m_text.size();
    while (n > 0 && m_text[n - 1] == target)
    {
        --n;
    }
    m_text.resize(n);
    return *this;
}

CString& CString::TrimRight(LPCSTR targets)
{
    if (targets != nullptr && *targets != '\0')
    {
        std::size_t n = m_text.size();
        while (n > 0 && m_text[n - 1] != '\0' && std::strchr(targets, m_text[n - 1]) != nullptr)
        {
            --n;
        }
        m_text.resize(n);
    }
    return *this;
}

CString& CString::MakeUpper()
{
    if (!m_text.empty())
    {
        CharUpperBuffA(m_text.data(), static_cast<DWORD>(m_text.size()));
    }
    return *this;
}

CString& CString::MakeLower()
{
    if (!m_text.empty())
    {
        CharLowerBuffA(m_text.data(), static_cast<DWORD>(m_text.size()));
    }
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::Format(UINT formatId, ...)
{
    CString format;
    format.LoadString(formatId);
    va_list args;
    va_start(args, formatId);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args)
{
    CString out;
    out.AppendFormatV(format, args);
    m_text.swap(out.m_text);
}

void CString::AppendFormat(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormatV(LPCSTR format, va_list args)
{
    if (format == nullptr)
    {
        AfxThrowInvalidArgException();
    }
    va_list probe;
    va_copy(probe, args);
    const int needed = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (needed < 0)
    {
        AfxThrowInvalidArgException();
    }
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    m_text.append(buffer.data(), static_cast<std::size_t>(needed));
}

LPSTR CString::GetBuffer()
{
    return m_text.data();
}

LPSTR CString::GetBuffer(int minLength)
{
    if (minLength < 0)
    {
        AfxThrowInvalidArgException();
    }
    if (static_cast<std::size_t>(minLength) > m_text.size())
    {
        // The bytes beyond the text are zero, so ReleaseBuffer(-1) finds the
        // old end when the caller wrote nothing.
        m_text.resize(static_cast<std::size_t>(minLength), '\0');
    }
    return m_text.data();
}

LPSTR CString::GetBufferSetLength(int length)
{
    if (length < 0)
    {
        AfxThrowInvalidArgException();
    }
    m_text.resize(static_cast<std::size_t>(length), '\0');
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
    {
        newLength = static_cast<int>(strnlen(m_text.c_str(), m_text.size()));
    }
    m_text.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

void CString::Preallocate(int length)
{
    if (length > 0)
    {
        m_text.reserve(static_cast<std::size_t>(length));
    }
}

BOOL CString::LoadString(UINT id)
{
    return LoadString(AfxGetResourceHandle(), id);
}

BOOL CString::LoadString(HINSTANCE instance, UINT id)
{
    m_text.clear();
    LPSTR text = nullptr;
    const int length = ::LoadStringA(instance, id, reinterpret_cast<LPSTR>(&text), 0);
    if (length <= 0 || text == nullptr)
    {
        return FALSE;
    }
    m_text.assign(text, static_cast<std::size_t>(length));
    return TRUE;
}

CString operator+(const CString& a, const CString& b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(const CString& a, LPCSTR b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(LPCSTR a, const CString& b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(const CString& a, char b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(char a, const CString& b)
{
    CString out(a);
    out += b;
    return out;
}
