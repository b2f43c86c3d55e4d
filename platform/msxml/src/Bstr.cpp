// BSTR allocation, _bstr_t and the code page conversions behind them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Text.h"
#include "comutil.h"

namespace
{

// A BSTR is preceded by its length in bytes and followed by a NUL unit.
using Prefix = std::uint32_t;

// A BSTR points at its first text unit, so stepping back sizeof(Prefix), four bytes, reaches the
// start of the malloc block. The text must not be null and must have the layout SysAllocStringLen
// makes.
Prefix* PrefixOf(BSTR text)
{
    return reinterpret_cast<Prefix*>(reinterpret_cast<char*>(text) - sizeof(Prefix));
}

} // namespace

// Builds one block of prefix, text and terminator and returns the address of the text part. A null
// text asks for a zero-filled string of that length, which operator+ then fills itself. Failure is
// reported by null, not by a throw.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // Room for the terminator is taken off first, so the byte count fits the 32-bit prefix. With
    // two-byte units the limit is (4294967295 - 2) / 2 = 2147483646.
    constexpr UINT kMaxLength = (std::numeric_limits<Prefix>::max() - sizeof(OLECHAR)) / sizeof(OLECHAR);
    if (length > kMaxLength)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
    auto* block = static_cast<char*>(std::malloc(sizeof(Prefix) + bytes + sizeof(OLECHAR)));
    if (block == nullptr)
        return nullptr;
    const Prefix size = static_cast<Prefix>(bytes);
    std::memcpy(block, &size, sizeof size);
    auto* out = reinterpret_cast<BSTR>(block + sizeof(Prefix));
    if (text != nullptr)
        std::memcpy(out, text, bytes);
    else
        std::memset(out, 0, bytes);
    // The prefix does not count the terminator: three two-byte units store 6 there, while the
    // block takes 4 + 6 + 2 = 12 bytes.
    out[length] = 0;
    return out;
}

// Counts up to the first zero unit, so text with zeros inside is cut there. CopyOf goes by the
// stored length instead and keeps them.
BSTR SysAllocString(const OLECHAR* text)
{
    if (text == nullptr)
        return nullptr;
    UINT length = 0;
    while (text[length] != 0)
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    if (text != nullptr)
        std::free(PrefixOf(text));
}

UINT SysStringByteLen(BSTR text)
{
    if (text == nullptr)
        return 0;
    Prefix size;
    std::memcpy(&size, PrefixOf(text), sizeof size);
    return size;
}

// The length is read from the prefix rather than scanned for, so zero units inside the text are
// counted. Null gives 0.
UINT SysStringLen(BSTR text)
{
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

namespace _com_util
{

// Running out of memory throws, so a null result means that the input was null. The caller owns
// the new string.
BSTR ConvertStringToBSTR(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const BSTR out = msxml::NewBstr(msxml::Cp1251ToUtf16(text));
    if (out == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    return out;
}

// The result comes from new[] and must go back through delete[], as Data does, not through
// SysFreeString.
char* ConvertBSTRToString(BSTR text)
{
    if (text == nullptr)
        return nullptr;
    const std::string narrow = msxml::Utf16ToCp1251(msxml::View(text));
    auto* out = new char[narrow.size() + 1];
    std::memcpy(out, narrow.c_str(), narrow.size() + 1);
    return out;
}

} // namespace _com_util

// ---------------------------------------------------------------- _bstr_t

// Shared by the copies of one _bstr_t. The narrow form is made once, by
// whichever copy asks first, and set with a compare-and-swap so that copies
// on several threads may ask at once.
struct _bstr_t::Data
{
    // Takes over the text without copying it; the count starts at one for the creator.
    explicit Data(BSTR text) noexcept : wide(text) {}
    ~Data()
    {
        SysFreeString(wide);
        delete[] narrow.load();
    }
    // The slot is emptied before the delete, so the destructor cannot free the same narrow text
    // again.
    void DropNarrow() noexcept { delete[] narrow.exchange(nullptr); }

    std::atomic<long> refs{1};
    BSTR wide;
    std::atomic<char*> narrow{nullptr};
};

namespace
{

BSTR CopyOf(BSTR text)
{
    if (text == nullptr)
        return nullptr;
    const BSTR out = SysAllocStringLen(text, SysStringLen(text));
    if (out == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    return out;
}

} // namespace

_bstr_t::_bstr_t(const _bstr_t& other) noexcept : data_(other.data_)
{
    // Relaxed order is enough, because the other object already holds a reference and the count
    // cannot reach zero meanwhile.
    if (data_ != nullptr)
        data_->refs.fetch_add(1, std::memory_order_relaxed);
}

_bstr_t::_bstr_t(_bstr_t&& other) noexcept : data_(other.data_)
{
    other.data_ = nullptr;
}

_bstr_t::_bstr_t(const char* text)
{
    if (text != nullptr)
        data_ = new Data(_com_util::ConvertStringToBSTR(text));
}

_bstr_t::_bstr_t(const OLECHAR* text)
{
    if (text != nullptr)
    {
        const BSTR copy = SysAllocString(text);
        if (copy == nullptr)
            _com_issue_error(E_OUTOFMEMORY);
        data_ = new Data(copy);
    }
}

// With copy false the object adopts the text and will free it, so the caller must not. A null text
// still gets a Data block, which is why operator! tests both the block and its wide text.
_bstr_t::_bstr_t(BSTR text, bool copy)
{
    data_ = new Data(copy ? CopyOf(text) : text);
}

_bstr_t::~_bstr_t()
{
    Drop();
}

// fetch_sub returns the count before the subtraction: of two copies, the first to drop sees 2 and
// leaves the data, the second sees 1 and deletes it. The acquire-release order lets the deleting
// thread see what the other holders wrote.
void _bstr_t::Drop() noexcept
{
    if (data_ != nullptr && data_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete data_;
    data_ = nullptr;
}

_bstr_t& _bstr_t::operator=(const _bstr_t& other) noexcept
{
    // Comparing the data, not the object addresses, covers self-assignment and copies that already
    // share. Without it, Drop could free the very data about to be taken.
    if (data_ != other.data_)
    {
        Drop();
        data_ = other.data_;
        if (data_ != nullptr)
            data_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    return *this;
}

_bstr_t& _bstr_t::operator=(_bstr_t&& other) noexcept
{
    if (this != &other)
    {
        Drop();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

_bstr_t& _bstr_t::operator=(const char* text)
{
    // The temporary is complete before the old data is dropped. A failed conversion leaves this
    // string unchanged, and the argument may point into its own text.
    return *this = _bstr_t(text);
}

_bstr_t& _bstr_t::operator=(const OLECHAR* text)
{
    return *this = _bstr_t(text);
}

_bstr_t& _bstr_t::operator+=(const _bstr_t& other)
{
    return *this = *this + other;
}

// Joins by stored lengths into a new string: "ab" and "cde" give 5 units, with the second part
// copied to joined + 2. Neither operand changes.
_bstr_t _bstr_t::operator+(const _bstr_t& other) const
{
    const unsigned int a = length();
    const unsigned int b = other.length();
    if (data_ == nullptr && other.data_ == nullptr)
        return _bstr_t();
    const BSTR joined = SysAllocStringLen(nullptr, a + b);
    if (joined == nullptr)
        _com_issue_error(E_OUTOFMEMORY);
    // A length of zero also covers a null data_, so these tests keep the copies from following a
    // null pointer.
    if (a != 0)
        std::memcpy(joined, data_->wide, a * sizeof(OLECHAR));
    if (b != 0)
        std::memcpy(joined + a, other.data_->wide, b * sizeof(OLECHAR));
    return _bstr_t(new Data(joined));
}

_bstr_t operator+(const char* left, const _bstr_t& right)
{
    return _bstr_t(left) + right;
}

_bstr_t operator+(const OLECHAR* left, const _bstr_t& right)
{
    return _bstr_t(left) + right;
}

// The pointer is borrowed: it stays owned by the shared data and must not be freed by the caller.
_bstr_t::operator const OLECHAR*() const noexcept
{
    return data_ != nullptr ? data_->wide : nullptr;
}

_bstr_t::operator OLECHAR*() const noexcept
{
    return data_ != nullptr ? data_->wide : nullptr;
}

_bstr_t::operator const char*() const
{
    // One shared zero byte, writable as the char* form promises.
    static char empty[1] = {0};
    if (data_ == nullptr || data_->wide == nullptr)
        return empty;
    char* narrow = data_->narrow.load(std::memory_order_acquire);
    if (narrow != nullptr)
        return narrow;
    char* made = _com_util::ConvertBSTRToString(data_->wide);
    // When another copy stored its text first, the exchange fails and puts that pointer into
    // narrow. The text made here is then discarded, so the copies all hand out one pointer.
    if (!data_->narrow.compare_exchange_strong(narrow, made, std::memory_order_acq_rel))
    {
        delete[] made;
        return narrow;
    }
    return made;
}

_bstr_t::operator char*() const
{
    return const_cast<char*>(static_cast<const char*>(*this));
}

bool _bstr_t::operator!() const noexcept
{
    return data_ == nullptr || data_->wide == nullptr;
}

// Orders by unit value, then by length: "ab" comes before "abc", and "b" after "abc". A null
// pointer is allowed with length 0, as the loop then reads nothing.
int _bstr_t::Compare(const OLECHAR* a, unsigned int aLength, const OLECHAR* b, unsigned int bLength) noexcept
{
    const unsigned int common = aLength < bLength ? aLength : bLength;
    for (unsigned int i = 0; i < common; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

bool _bstr_t::operator==(const _bstr_t& other) const noexcept
{
    return (*this <=> other) == 0;
}

// The narrow text is converted into a temporary first, which allocates and may throw; the wide
// overload compares in place.
bool _bstr_t::operator==(const char* other) const
{
    return *this == _bstr_t(other);
}

bool _bstr_t::operator==(const OLECHAR* other) const noexcept
{
    return (*this <=> other) == 0;
}

// A string without data and an empty one both have length 0 and so compare equal.
std::strong_ordering _bstr_t::operator<=>(const _bstr_t& other) const noexcept
{
    const OLECHAR* a = *this;
    const OLECHAR* b = other;
    return Compare(a, length(), b, other.length()) <=> 0;
}

std::strong_ordering _bstr_t::operator<=>(const char* other) const
{
    return *this <=> _bstr_t(other);
}

std::strong_ordering _bstr_t::operator<=>(const OLECHAR* other) const noexcept
{
    unsigned int otherLength = 0;
    if (other != nullptr)
        while (other[otherLength] != 0)
            ++otherLength;
    const OLECHAR* a = *this;
    return Compare(a, length(), other, otherLength) <=> 0;
}

unsigned int _bstr_t::length() const noexcept
{
    return data_ != nullptr ? SysStringLen(data_->wide) : 0;
}

// With copy true the caller owns the result; with false it is the pointer this object still owns.
BSTR _bstr_t::copy(bool copy) const
{
    if (data_ == nullptr)
        return nullptr;
    return copy ? CopyOf(data_->wide) : data_->wide;
}

void _bstr_t::Assign(BSTR text)
{
    *this = _bstr_t(text, true);
}

// Adopts the text without copying; other copies keep the old data.
void _bstr_t::Attach(BSTR text)
{
    Drop();
    data_ = new Data(text);
}

BSTR _bstr_t::Detach() noexcept
{
    if (data_ == nullptr)
        return nullptr;
    BSTR text;
    if (data_->refs.load(std::memory_order_acquire) == 1)
    {
        // The sole owner gives its text away. Clearing wide keeps the Drop below from freeing what
        // the caller now owns.
        text = data_->wide;
        data_->wide = nullptr;
    }
    else if (data_->wide != nullptr)
    {
        // Shared: the caller gets a copy of its own (null when memory ran out).
        text = SysAllocStringLen(data_->wide, SysStringLen(data_->wide));
    }
    else
        text = nullptr;
    Drop();
    return text;
}

// Gives a writable slot that no other copy shares, so a change through it does not reach them.
BSTR& _bstr_t::GetBSTR()
{
    if (data_ == nullptr)
        data_ = new Data(nullptr);
    else if (data_->refs.load(std::memory_order_acquire) != 1)
    {
        // The copy is made before Drop, so running out of memory leaves the string as it was.
        Data* own = new Data(CopyOf(data_->wide));
        Drop();
        data_ = own;
    }
    // The caller may change the text through the slot: the narrow form is
    // made again when next asked for.
    data_->DropNarrow();
    return data_->wide;
}

// Always starts from a fresh null slot, fit for a call that returns a BSTR through a pointer. Text
// stored there belongs to this object and is freed with it.
BSTR* _bstr_t::GetAddress()
{
    Drop();
    data_ = new Data(nullptr);
    return &data_->wide;
}
