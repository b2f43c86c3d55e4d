#include "Alert.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>

// The image is written with memcpy of host integers; the wire is little-endian.
static_assert(std::endian::native == std::endian::little, "the alert image is little-endian");
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE 754 binary32/binary64 expected");
static_assert(sizeof(long) == 8 && sizeof(long long) == 8, "64-bit long expected");

namespace
{
const char kInvalidSize[] = "Invalid message element size";

// Payload width of a fixed-size field; 0 for codes without a fixed payload.
unsigned fixed_width(unsigned code) noexcept
{
    switch (code)
    {
    case CAlert::FT_BYTE: return 1;
    case CAlert::FT_SHORT: return 2;
    case CAlert::FT_INT:
    case CAlert::FT_FLOAT: return 4;
    case CAlert::FT_INT64:
    case CAlert::FT_DOUBLE: return 8;
    default: return 0;
    }
}

bool has_length(unsigned code) noexcept
{
    return code == CAlert::FT_STRING || code == CAlert::FT_BINARY || code == CAlert::FT_ALERT;
}
} // namespace

CAlertException::CAlertException(const std::string& text, int code)
    : std::runtime_error(text), m_code(code)
{
}

std::size_t Library::getAlign(std::size_t n) noexcept
{
    for (std::size_t step = 8192; step <= 4194304; step *= 2)
        if (n < step)
            return step;
    return 8388608;
}

CAlert::CAlert()
{
    resize(4);
    m_pos = 4;
}

CAlert::CAlert(const void* data, unsigned size)
{
    resize(size);
    if (size && data)
        std::memcpy(m_data.data(), data, size);
    read_count();
}

CAlert::CAlert(CAlert&& other) noexcept
{
    m_data.swap(other.m_data);
    other.m_pos = 0;
    other.m_count = 0;
    read_count();
}

CAlert& CAlert::operator=(CAlert&& other) noexcept
{
    if (this == &other)
        return *this;
    std::vector<char> taken;
    taken.swap(other.m_data);
    m_data.swap(taken);
    other.m_pos = 0;
    other.m_count = 0;
    read_count();
    return *this;
}

CAlert::~CAlert() = default;

void CAlert::SetData(std::vector<char>&& data)
{
    if (data.size() > UINT32_MAX)
        throw CAlertException(kInvalidSize);
    m_data = std::move(data);
    if (m_data.capacity() < MinCapacity)
        m_data.reserve(MinCapacity);
    read_count();
}

void CAlert::clear()
{
    resize(0);
    resize(4);
    m_pos = 4;
    m_count = 0;
}

void CAlert::set_begin()
{
    read_count();
}

void CAlert::read_count() noexcept
{
    m_pos = 0;
    m_count = 0;
    if (m_data.size() >= 4)
    {
        std::memcpy(&m_count, m_data.data(), 4);
        m_pos = 4;
    }
}

void CAlert::set_fields_count(unsigned count) noexcept
{
    m_count = count;
    // An image built from fewer than four received bytes has no head; the
    // count then lives in the object only.
    if (m_data.size() >= 4)
        std::memcpy(m_data.data(), &m_count, 4);
}

void CAlert::grow_to(std::size_t n)
{
    if (n == 0)
    {
        // Dropping everything also drops a large buffer.
        std::vector<char> fresh;
        fresh.reserve(Library::getAlign(0));
        m_data.swap(fresh);
        return;
    }
    if (n > m_data.capacity())
    {
        const std::size_t step = Library::getAlign(n);
        m_data.reserve(n < step ? step : n + step);
    }
    m_data.resize(n);
}

void CAlert::resize(unsigned n)
{
    grow_to(n);
    if (m_pos > m_data.size())
        m_pos = static_cast<std::uint32_t>(m_data.size());
}

std::size_t CAlert::remaining() const noexcept
{
    return m_pos < m_data.size() ? m_data.size() - m_pos : 0;
}

// When src points into this image, copies the n bytes from there (no further
// than the image reaches) into copy and answers copy; otherwise answers src.
const char* CAlert::own_copy(const char* src, std::size_t n, std::vector<char>& copy) const
{
    const char* begin = m_data.data();
    const char* end = begin + m_data.size();
    const std::less<const char*> before;
    if (!src || n == 0 || before(src, begin) || !before(src, end))
        return src;
    copy.assign(src, src + std::min<std::size_t>(n, static_cast<std::size_t>(end - src)));
    copy.resize(n);
    return copy.data();
}

bool CAlert::write(const void* data, unsigned n)
{
    if (n == 0)
        return true;
    const std::size_t size = m_data.size();
    if (size + n > UINT32_MAX)
        throw CAlertException(kInvalidSize);

    // Bytes taken from this very image must survive the reallocation.
    std::vector<char> copy;
    const char* src = own_copy(static_cast<const char*>(data), n, copy);

    const std::size_t pos = std::min<std::size_t>(m_pos, size);
    grow_to(size + n);
    // A writer normally stands at the end; anywhere else the bytes are
    // inserted, so no field already in the image is overwritten.
    if (pos < size)
        std::memmove(m_data.data() + pos + n, m_data.data() + pos, size - pos);
    if (src)
        std::memcpy(m_data.data() + pos, src, n);
    else
        std::memset(m_data.data() + pos, 0, n);
    m_pos = static_cast<std::uint32_t>(pos + n);
    return true;
}

bool CAlert::read(void* data, unsigned n)
{
    if (n == 0 || remaining() < n)
        return false;
    if (data)
        std::memcpy(data, m_data.data() + m_pos, n);
    m_pos += n;
    return true;
}

bool CAlert::set_field(const void* data, TFieldType code, unsigned length)
{
    const unsigned width = fixed_width(code);
    const unsigned payload = width ? width : (has_length(code) ? length : 0);

    // The payload may come from this very image (an alert written into
    // itself); take it before the image grows.
    std::vector<char> copy;
    const char* src = own_copy(static_cast<const char*>(data), payload, copy);

    const unsigned char type = code;
    write(&type, 1);
    if (width)
    {
        write(src, width);
    }
    else if (has_length(code))
    {
        const std::uint32_t len = length;
        write(&len, 4);
        write(src, length);
    }
    else
    {
        throw CAlertException("invalid field type");
    }
    return true;
}

bool CAlert::set_field(const char* v) { return set_field(v, FT_BYTE, 0); }
bool CAlert::set_field(const unsigned char* v) { return set_field(v, FT_BYTE, 0); }
bool CAlert::set_field(const signed char* v) { return set_field(v, FT_BYTE, 0); }
bool CAlert::set_field(const short* v) { return set_field(v, FT_SHORT, 0); }
bool CAlert::set_field(const unsigned short* v) { return set_field(v, FT_SHORT, 0); }
bool CAlert::set_field(const int* v) { return set_field(v, FT_INT, 0); }
bool CAlert::set_field(const unsigned int* v) { return set_field(v, FT_INT, 0); }
bool CAlert::set_field(const long* v) { return set_field(v, FT_INT64, 0); }
bool CAlert::set_field(const long long* v) { return set_field(v, FT_INT64, 0); }
bool CAlert::set_field(const double* v) { return set_field(v, FT_DOUBLE, 0); }
bool CAlert::set_field(const float* v) { return set_field(v, FT_FLOAT, 0); }

bool CAlert::set_field(const bool* v)
{
    const std::uint16_t value = *v ? 1 : 0;
    return set_field(&value, FT_SHORT, 0);
}

bool CAlert::set_field(const std::string* v)
{
    return set_field(v->data(), FT_STRING, static_cast<unsigned>(v->size()));
}

bool CAlert::set_field(const std::vector<unsigned char>* v)
{
    return set_field(v->data(), FT_BINARY, static_cast<unsigned>(v->size()));
}

bool CAlert::set_field(const CAlert* v)
{
    return set_field(v->get_data(), FT_ALERT, v->get_size());
}

CAlert& CAlert::operator<<(const char* v)
{
    const std::size_t len = v ? std::strlen(v) : 0;
    set_field(v, FT_STRING, static_cast<unsigned>(len));
    set_fields_count(m_count + 1);
    return *this;
}

void CAlert::SetBinary(void* data, int length)
{
    if (length < 0)
        throw CAlertException(kInvalidSize);
    set_field(data, FT_BINARY, static_cast<unsigned>(length));
    set_fields_count(m_count + 1);
}

unsigned CAlert::get_field(void* data, TFieldType code)
{
    unsigned found = 0;
    if (m_pos < m_data.size())
        found = static_cast<unsigned char>(m_data[m_pos++]);
    if (found != static_cast<unsigned>(code))
    {
        char text[64];
        std::snprintf(text, sizeof text, "invalid field type: get[%d]need[%d];",
                      static_cast<int>(static_cast<signed char>(found)),
                      static_cast<int>(static_cast<signed char>(code)));
        throw CAlertException(text);
    }
    if (const unsigned width = fixed_width(code))
    {
        // A payload cut short by the end of the image is no error for a
        // reader: the target keeps its value and nothing past the end is read.
        if (remaining() >= width)
        {
            if (data)
                std::memcpy(data, m_data.data() + m_pos, width);
            m_pos += width;
        }
        return 0;
    }
    if (has_length(code))
    {
        if (remaining() < 4)
            throw CAlertException(kInvalidSize);
        std::uint32_t len = 0;
        std::memcpy(&len, m_data.data() + m_pos, 4);
        m_pos += 4;
        return len;
    }
    return 0;
}

unsigned CAlert::read_length_checked(TFieldType code)
{
    const unsigned len = get_field(nullptr, code);
    if (len > remaining())
        throw CAlertException(kInvalidSize);
    return len;
}

void CAlert::get_field(char* v) { get_field(v, FT_BYTE); }
void CAlert::get_field(unsigned char* v) { get_field(v, FT_BYTE); }
void CAlert::get_field(signed char* v) { get_field(v, FT_BYTE); }
void CAlert::get_field(short* v) { get_field(v, FT_SHORT); }
void CAlert::get_field(unsigned short* v) { get_field(v, FT_SHORT); }
void CAlert::get_field(int* v) { get_field(v, FT_INT); }
void CAlert::get_field(unsigned int* v) { get_field(v, FT_INT); }
void CAlert::get_field(long* v) { get_field(v, FT_INT64); }
void CAlert::get_field(long long* v) { get_field(v, FT_INT64); }
void CAlert::get_field(double* v) { get_field(v, FT_DOUBLE); }
void CAlert::get_field(float* v) { get_field(v, FT_FLOAT); }

void CAlert::get_field(bool* v)
{
    // The target is touched only when the payload is there: a caller's
    // bool may still be uninitialised.
    std::uint16_t value = 0;
    const std::uint32_t before = m_pos;
    get_field(&value, FT_SHORT);
    if (m_pos - before == 1 + 2)
        *v = value != 0;
}

void CAlert::get_field(std::string* v)
{
    const unsigned len = read_length_checked(FT_STRING);
    v->assign(m_data.data() + m_pos, len);
    m_pos += len;
}

void CAlert::get_field(std::vector<unsigned char>* v)
{
    const unsigned len = read_length_checked(FT_BINARY);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_data.data()) + m_pos;
    v->assign(p, p + len);
    m_pos += len;
}

void CAlert::get_field(CAlert* v)
{
    const unsigned len = read_length_checked(FT_ALERT);
    const char* src = m_data.data() + m_pos;
    m_pos += len;

    std::vector<char> copy;
    if (v == this)
    {
        copy.assign(src, src + len);
        src = copy.data();
    }
    v->grow_to(len);
    if (len)
        std::memcpy(v->m_data.data(), src, len);
    v->m_pos = 0;
    if (len >= 4)
    {
        std::memcpy(&v->m_count, v->m_data.data(), 4);
        v->m_pos = 4;
    }
}

int CAlert::GetStringToCharArray(char* buffer, int size)
{
    const unsigned len = get_field(nullptr, FT_STRING);
    if (len > remaining() || size <= 0 || len > static_cast<unsigned>(size - 1) || !buffer)
        throw CAlertException(kInvalidSize);
    if (len)
        std::memcpy(buffer, m_data.data() + m_pos, len);
    buffer[len] = '\0';
    m_pos += len;
    set_fields_count(m_count - 1);
    return static_cast<int>(len);
}

int CAlert::get_field_type() const noexcept
{
    return m_pos < m_data.size() ? static_cast<unsigned char>(m_data[m_pos]) : 0;
}

void CAlert::ignore(unsigned long n)
{
    const std::size_t size = m_data.size();
    // Past the end every further field reads as code 0 and moves nothing.
    for (unsigned long i = 0; i < n && m_pos < size; ++i)
    {
        const unsigned code = static_cast<unsigned char>(m_data[m_pos++]);
        std::size_t step = fixed_width(code);
        if (has_length(code))
        {
            if (remaining() < 4)
            {
                step = remaining();
            }
            else
            {
                std::uint32_t len = 0;
                std::memcpy(&len, m_data.data() + m_pos, 4);
                step = 4 + static_cast<std::size_t>(len);
            }
        }
        m_pos = static_cast<std::uint32_t>(std::min<std::size_t>(size, m_pos + step));
    }
}

void DebugAlertFunc(const CAlert&, int)
{
    throw "not implemented";
}
