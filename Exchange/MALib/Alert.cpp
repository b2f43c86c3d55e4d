#include "Alert.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>

#include <sys/mman.h>

// The image is written with memcpy of host integers; the wire is little-endian.
static_assert(std::endian::native == std::endian::little, "the alert image is little-endian");
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE 754 binary32/binary64 expected");
static_assert(sizeof(long) == 8 && sizeof(long long) == 8, "64-bit long expected");

namespace
{
const char kInvalidSize[] = "Invalid message element size";

// Blocks this large the allocator takes straight from the system and gives
// back at once when freed, so every page of a new one is faulted in anew
// as the image is written: in 2 MiB pages that is a few hundred times fewer
// faults than in 4 KiB ones.
constexpr std::size_t kLargeBlock = std::size_t{8} << 20;
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// Room left before the image of received bytes (CAlert(data, size)).
constexpr std::size_t kReceivedRoom = 32;

// Asks for large pages over the whole 2 MiB pages inside the block. Only a
// hint: where the system has none to give, the block works as it is.
void AdviseLargePages(char* block, std::size_t size) noexcept
{
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kLargePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Payload width of a fixed-size field; 0 for codes without a fixed payload.
unsigned fixed_width(unsigned code) noexcept
{
    switch (code)
    {
    case CAlert::FT_BYTE:
        return 1;
    case CAlert::FT_SHORT:
        return 2;
    case CAlert::FT_INT:
    case CAlert::FT_FLOAT:
        return 4;
    case CAlert::FT_INT64:
    case CAlert::FT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

bool has_length(unsigned code) noexcept
{
    return code == CAlert::FT_STRING || code == CAlert::FT_BINARY || code == CAlert::FT_ALERT;
}

} // namespace

CAlertException::CAlertException(const std::string& text, int code) : std::runtime_error(text), m_code(code)
{
}

void Library::BlockHome::Free(Block block) noexcept
{
    if (block.base == nullptr)
        return;
    if (block.mapped)
        ::munmap(block.base, block.size);
    else
        ::operator delete(block.base);
}

Library::BlockHome::Block Library::BlockHome::Take() noexcept
{
    const std::lock_guard<std::mutex> lock(m_lock);
    const Block taken = m_kept;
    m_kept = Block{};
    return taken;
}

void Library::BlockHome::Return(Block block) noexcept
{
    if (block.base == nullptr)
        return;
    Block dropped = block;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (!m_closed && block.size < m_limit)
        {
            dropped = m_kept;
            m_kept = block;
        }
    }
    // Freed outside the lock: giving pages back takes a while.
    Free(dropped);
}

void Library::BlockHome::Close() noexcept
{
    Block dropped;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_closed = true;
        dropped = m_kept;
        m_kept = Block{};
    }
    Free(dropped);
}

std::size_t Library::BlockHome::Kept() const noexcept
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_kept.base != nullptr ? m_kept.size : 0;
}

void Library::ImageStorage::release() noexcept
{
    if (m_borrowed || m_block == nullptr)
        return;
    const std::shared_ptr<BlockHome> home = std::move(m_home);
    if (home)
        home->Return(block());
    else
        BlockHome::Free(block());
}

void Library::ImageStorage::reserve(std::size_t capacity)
{
    // Borrowed bytes are never written: any room asked for is a block of
    // this storage's own.
    if (capacity <= m_capacity && !m_borrowed)
        return;
    capacity = std::max(capacity, m_size);
    const std::size_t front = m_borrowed ? 0 : m_front;
    char* block = static_cast<char*>(::operator new(front + capacity)) + front;
    if (m_size)
        std::memcpy(block, m_block, m_size);
    // The larger block goes where the one it replaces goes.
    std::shared_ptr<BlockHome> home = m_home;
    release();
    m_home = std::move(home);
    m_block = block;
    m_capacity = capacity;
    m_front = front;
    m_mapped = false;
    m_borrowed = false;
}

void Library::ImageStorage::grow(std::size_t capacity)
{
    if (capacity <= m_capacity && !m_borrowed)
        return;
    capacity = std::max(capacity, m_size);
    if (capacity < MappedBlock)
    {
        reserve(capacity);
        return;
    }
    const std::size_t front = m_borrowed ? 0 : m_front;
    void* block = MAP_FAILED;
    if (m_mapped)
    {
        // The pages written so far move over as they are: nothing is copied
        // and none of them is faulted in again.
        block = ::mremap(m_block - m_front, m_capacity + m_front, front + capacity, MREMAP_MAYMOVE);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
    }
    else
    {
        block = ::mmap(nullptr, front + capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
    }
    // Before the bytes below fault the new pages in.
    AdviseLargePages(static_cast<char*>(block), front + capacity);
    if (!m_mapped)
    {
        if (m_size)
            std::memcpy(static_cast<char*>(block) + front, m_block, m_size);
        std::shared_ptr<BlockHome> home = m_home;
        release();
        m_home = std::move(home);
    }
    m_block = static_cast<char*>(block) + front;
    m_capacity = capacity;
    m_front = front;
    m_mapped = true;
    m_borrowed = false;
}

bool Library::ImageStorage::set_front(std::size_t n) noexcept
{
    if (m_block == nullptr && !m_borrowed)
    {
        // No block yet: the first one is made with the room.
        m_front = n;
        m_capacity = 0;
        return true;
    }
    const std::size_t whole = m_capacity + m_front;
    if (m_borrowed || m_size != 0 || n > whole)
        return false;
    m_block = m_block - m_front + n;
    m_capacity = whole - n;
    m_front = n;
    return true;
}

bool Library::ImageStorage::prepend(const char* bytes, std::size_t n) noexcept
{
    if (m_borrowed || n > m_front)
        return false;
    m_block -= n;
    m_front -= n;
    m_capacity += n;
    m_size += n;
    if (n)
        std::memcpy(m_block, bytes, n);
    return true;
}

void Library::ImageStorage::use_home(const std::shared_ptr<BlockHome>& home)
{
    const BlockHome::Block taken = home ? home->Take() : BlockHome::Block{};
    if (taken.base != nullptr || m_borrowed)
    {
        release();
        m_block = taken.base;
        m_capacity = taken.size;
        m_front = 0;
        m_mapped = taken.mapped;
        m_borrowed = false;
    }
    m_size = 0;
    set_front(0);
    m_home = home;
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
    // Received bytes are copied once into the reserved image, never
    // zero-filled first, with a little room before them: the head of the
    // reply to a request is a few bytes longer than the request's, and
    // with that room it goes before the request's nested image where it
    // lies (take_last_in_place, wrap), which then never moves.
    if (size && data)
    {
        m_data.set_front(kReceivedRoom);
        assign_image(static_cast<const char*>(data), size);
    }
    else
        resize(size);
    read_count();
}

CAlert::CAlert(Borrowed, const char* src, unsigned n) noexcept
{
    m_data.borrow(src, n);
    m_size = n;
    read_count();
}

CAlert::CAlert(CAlert&& other)
{
    if (other.m_data.borrowed())
    {
        // The bytes stay their owner's and this alert may outlive them: it
        // gets a copy, with the head an alert of its own would have had.
        assign_image(other.m_data.data(), other.m_size);
        if (m_size >= 4)
            std::memcpy(m_data.data(), &other.m_count, 4);
        decltype(m_data) dropped;
        other.m_data.swap(dropped);
    }
    else
        m_data.swap(other.m_data);
    m_size = other.m_size;
    other.m_size = 0;
    other.m_pos = 0;
    other.m_count = 0;
    read_count();
}

CAlert& CAlert::operator=(CAlert&& other)
{
    if (this == &other)
        return *this;
    if (other.m_data.borrowed())
    {
        CAlert owned(std::move(other));
        return *this = std::move(owned);
    }
    decltype(m_data) taken;
    taken.swap(other.m_data);
    m_data.swap(taken);
    m_size = other.m_size;
    other.m_size = 0;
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
    // One copy into storage of the image's own kind, sized as received
    // bytes are.
    m_size = 0;
    if (data.empty())
        grow_to(0);
    else
        assign_image(data.data(), data.size());
    std::vector<char>().swap(data);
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
    if (m_size >= 4)
    {
        std::memcpy(&m_count, m_data.data(), 4);
        m_pos = 4;
    }
}

void CAlert::reserve_for(std::size_t n, bool growing)
{
    if (n > m_data.capacity())
    {
        const std::size_t step = Library::getAlign(n);
        std::size_t capacity = n < step ? step : n + step;
        // In a home's block the growth stops short of the blocks the home
        // lets go of, so that an image it could keep is written in one it
        // keeps.
        if (const auto& home = m_data.home())
        {
            const std::size_t front = m_data.front();
            const std::size_t most = home->Limit() > front + 1 ? home->Limit() - front - 1 : 0;
            if (n <= most && capacity > most)
                capacity = most;
        }
        reallocate(capacity, growing);
    }
}

void CAlert::reallocate(std::size_t capacity, bool growing)
{
    // Only the image moves, not the storage made ready past it.
    if (m_data.size() > m_size)
        m_data.resize(m_size);
    // An image being written may grow on, so its block is mapped once it is
    // a few MiB: later growth then moves pages instead of copying the bytes
    // again. Blocks of kLargeBlock and more the allocator would take from
    // the system as well.
    if (growing || capacity >= kLargeBlock || m_data.mapped())
        m_data.grow(capacity);
    else
        m_data.reserve(capacity);
}

void CAlert::grow_to(std::size_t n)
{
    if (n != 0 && m_data.borrowed())
        own_image();
    if (n == 0 && m_data.home() && !m_data.borrowed())
    {
        // A block of a home stays: the home bounds what it keeps.
        m_data.clear();
        m_size = 0;
        return;
    }
    if (n == 0)
    {
        // Dropping everything also drops a large buffer.
        decltype(m_data) fresh;
        fresh.reserve(Library::getAlign(0));
        m_data.swap(fresh);
        m_size = 0;
        return;
    }
    if (n > m_size)
    {
        make_room(n);
        // The spare storage may hold bytes of an earlier, longer image.
        std::memset(m_data.data() + m_size, 0, n - m_size);
    }
    m_size = n;
}

inline bool CAlert::in_storage(const char* p) const noexcept
{
    const char* begin = m_data.data();
    const std::less<const char*> before;
    return !before(p, begin) && before(p, begin + m_data.size());
}

void CAlert::make_room(std::size_t n)
{
    if (n <= m_data.size())
        return;
    reserve_for(n, true);
    // The whole reserved block is made ready at once (nothing is cleared),
    // so the fields that follow are copied straight in until it is full.
    m_data.resize(m_data.capacity());
}

void CAlert::own_image()
{
    if (!m_data.borrowed())
        return;
    // The copy is made before the borrowed bytes are let go of, so a
    // failure leaves the alert as it was.
    decltype(m_data) owned;
    if (m_size == 0)
        owned.reserve(Library::getAlign(0));
    else
    {
        const std::size_t step = Library::getAlign(m_size);
        const std::size_t capacity = m_size < step ? step : m_size + step;
        if (capacity >= kLargeBlock)
            owned.grow(capacity);
        else
            owned.reserve(capacity);
        owned.assign(m_data.data(), m_size);
        if (m_size >= 4)
            std::memcpy(owned.data(), &m_count, 4);
    }
    m_data.swap(owned);
}

void CAlert::assign_image(const char* src, std::size_t n)
{
    // Borrowed bytes are let go of, never written; src may lie among them.
    if (m_data.borrowed())
    {
        decltype(m_data) dropped;
        m_data.swap(dropped);
        m_size = 0;
        assign_image(src, n);
        return;
    }
    if (n == 0)
    {
        grow_to(0);
        return;
    }
    // The old image is dropped before any growth, so it is never copied.
    m_data.clear();
    m_size = 0;
    reserve_for(n, false);
    m_data.assign(src, n);
    m_size = n;
}

void CAlert::resize(unsigned n)
{
    grow_to(n);
    if (m_pos > m_size)
        m_pos = static_cast<std::uint32_t>(m_size);
}

void CAlert::reserve(std::size_t bytes)
{
    if (bytes > UINT32_MAX - m_size)
        throw CAlertException(kInvalidSize);
    own_image();
    const std::size_t need = m_size + bytes;
    if (need <= m_data.size())
        return;
    // Exactly what was asked: the writer knows the image's size.
    if (need > m_data.capacity())
        reallocate(need, false);
    m_data.resize(need);
}

char* CAlert::room_at_end(std::size_t n)
{
    reserve(n);
    return m_data.data() + m_size;
}

void CAlert::commit_room(std::size_t n)
{
    if (n > m_data.size() - m_size)
        throw CAlertException(kInvalidSize);
    m_size += n;
    m_pos = static_cast<std::uint32_t>(m_size);
}

void CAlert::use_home(const std::shared_ptr<Library::BlockHome>& home, std::size_t front)
{
    m_data.use_home(home);
    m_size = 0;
    m_data.set_front(front);
    grow_to(4);
    m_pos = 4;
    m_count = 0;
}

bool CAlert::wrap(const void* head, std::size_t n)
{
    if (m_data.borrowed() || m_size + n > UINT32_MAX)
        return false;
    // Only the image counts: the storage may hold bytes made ready past it.
    m_data.resize(m_size);
    if (n > m_data.front())
    {
        // A few bytes short: the image moves along into the room after it
        // (in its own pages, still warm) rather than to another block.
        const std::size_t shift = n - m_data.front();
        if (shift > m_data.capacity() - m_size)
            return false;
        std::memmove(m_data.data() + shift, m_data.data(), m_size);
        m_data.resize(m_size + shift);
        m_data.drop_front(shift);
    }
    m_data.prepend(static_cast<const char*>(head), n);
    m_size += n;
    read_count();
    return true;
}

// When src points into this image's storage, copies the n bytes from there
// (no further than the image reaches, zero beyond) into copy and answers
// copy; otherwise answers src.
const char* CAlert::own_copy(const char* src, std::size_t n, std::vector<char>& copy) const
{
    if (!src || n == 0 || !in_storage(src))
        return src;
    const char* end = m_data.data() + m_size;
    const std::size_t available = src < end ? static_cast<std::size_t>(end - src) : 0;
    copy.assign(src, src + std::min(n, available));
    copy.resize(n);
    return copy.data();
}

bool CAlert::write(const void* data, unsigned n)
{
    if (n == 0)
        return true;
    own_image();
    const std::size_t size = m_size;
    if (size + n > UINT32_MAX)
        throw CAlertException(kInvalidSize);

    // Bytes taken from this very image must survive the reallocation.
    std::vector<char> copy;
    const char* src = own_copy(static_cast<const char*>(data), n, copy);

    const std::size_t pos = std::min<std::size_t>(m_pos, size);
    if (pos < size - pos && n <= m_data.front())
    {
        // Inserted nearer the start than the end, with room free before the
        // image: the bytes before the cursor move back into it, not the
        // longer rest forward.
        m_data.resize(size);
        m_data.take_front(n);
        std::memmove(m_data.data(), m_data.data() + n, pos);
        m_size = size + n;
        if (src)
            std::memcpy(m_data.data() + pos, src, n);
        else
            std::memset(m_data.data() + pos, 0, n);
        m_pos = static_cast<std::uint32_t>(pos + n);
        return true;
    }
    make_room(size + n);
    m_size = size + n;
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
    if (!width && !has_length(code))
        throw CAlertException("invalid field type");
    const unsigned payload = width ? width : length;

    // The head of a field is its type byte and, for the coded lengths, the
    // length; it goes in with the payload so a field is never half-written.
    char head[5];
    head[0] = static_cast<char>(code);
    unsigned headSize = 1;
    if (!width)
    {
        const std::uint32_t len = length;
        std::memcpy(head + 1, &len, 4);
        headSize = 5;
    }
    append_field(head, headSize, static_cast<const char*>(data), payload);
    return true;
}

bool CAlert::put_fixed_slow(std::uint64_t bits, TFieldType code, bool counted)
{
    char value[sizeof bits];
    std::memcpy(value, &bits, sizeof bits);
    set_field(value, code, 0);
    if (counted)
        set_fields_count(m_count + 1);
    return true;
}

void CAlert::append_field(const char* head, unsigned headSize, const char* src, unsigned n)
{
    own_image();
    const std::size_t size = m_size;
    const std::size_t total = headSize + static_cast<std::size_t>(n);
    if (size + total > UINT32_MAX)
        throw CAlertException(kInvalidSize);

    const bool fromOwnImage = src && n && in_storage(src);
    if (m_pos < size || fromOwnImage)
    {
        // The rare roads: a writer inside the image inserts, and a payload
        // from this very image is taken before the image grows.
        std::vector<char> copy;
        const char* p = own_copy(src, n, copy);
        write(head, headSize);
        write(p, n);
        return;
    }

    // The usual road: the field is appended straight into reserved space,
    // each byte copied once and nothing zero-filled on the way.
    if (size + total > m_data.size())
        make_room(size + total);
    char* p = m_data.data() + size;
    if (headSize == 5)
        std::memcpy(p, head, 5);
    else
        p[0] = head[0];
    if (src)
        std::memcpy(p + headSize, src, n);
    else
        std::memset(p + headSize, 0, n);
    m_size = size + total;
    m_pos = static_cast<std::uint32_t>(m_size);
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

// Kept out of line: the readers' usual road is a compare and a copy.
void CAlert::throw_wrong_type(unsigned found, unsigned code)
{
    char text[64];
    std::snprintf(text, sizeof text, "invalid field type: get[%d]need[%d];",
                  static_cast<int>(static_cast<signed char>(found)), static_cast<int>(static_cast<signed char>(code)));
    throw CAlertException(text);
}

unsigned CAlert::get_field(void* data, TFieldType code)
{
    switch (fixed_width(code))
    {
    case 1:
        read_fixed<1>(data, code);
        return 0;
    case 2:
        read_fixed<2>(data, code);
        return 0;
    case 4:
        read_fixed<4>(data, code);
        return 0;
    case 8:
        read_fixed<8>(data, code);
        return 0;
    default:
        break;
    }
    take_type(code);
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

__attribute__((always_inline)) inline unsigned CAlert::read_length_checked(TFieldType code)
{
    take_type(code);
    if (remaining() < 4)
        throw CAlertException(kInvalidSize);
    std::uint32_t len = 0;
    std::memcpy(&len, m_data.data() + m_pos, 4);
    m_pos += 4;
    if (len > remaining())
        throw CAlertException(kInvalidSize);
    return len;
}

void CAlert::get_text_slow(std::string* v)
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
    v->take_nested_copy(src, len);
}

void CAlert::take_nested_copy(const char* src, unsigned len)
{
    // The count is read from the source: reading it back from bytes just
    // stored would wait on the store.
    std::uint32_t count = 0;
    if (len >= 4)
        std::memcpy(&count, src, 4);
    assign_image(src, len);
    m_pos = 0;
    // An image shorter than a count leaves the target's count as it was.
    if (len >= 4)
    {
        m_count = count;
        m_pos = 4;
    }
}

std::size_t CAlert::skip_fields(const char* image, std::size_t size, std::size_t pos, unsigned long fields) noexcept
{
    // Past the end every further field reads as code 0 and moves nothing.
    for (unsigned long i = 0; i < fields && pos < size; ++i)
    {
        const unsigned code = static_cast<unsigned char>(image[pos++]);
        std::size_t step = fixed_width(code);
        if (has_length(code))
        {
            if (size - pos < 4)
            {
                step = size - pos;
            }
            else
            {
                std::uint32_t len = 0;
                std::memcpy(&len, image + pos, 4);
                step = 4 + static_cast<std::size_t>(len);
            }
        }
        pos = std::min(size, pos + step);
    }
    return pos;
}

CAlert CAlert::head_of(const void* image, unsigned size, unsigned long fields)
{
    const char* bytes = static_cast<const char*>(image);
    if (!bytes || size < 4)
        return CAlert(image, size);
    return CAlert(bytes, static_cast<unsigned>(skip_fields(bytes, size, 4, fields)));
}

unsigned CAlert::locate_nested(const void* image, unsigned size, unsigned long fields, std::size_t& at)
{
    const char* bytes = static_cast<const char*>(image);
    // An image too short for a count is read from its start, as a reader
    // over its copy would read it.
    std::size_t pos = bytes ? skip_fields(bytes, size, size >= 4 ? 4 : 0, fields) : 0;
    unsigned found = 0;
    if (bytes && pos < size)
        found = static_cast<unsigned char>(bytes[pos++]);
    if (found != FT_ALERT)
        throw_wrong_type(found, FT_ALERT);
    if (size - pos < 4)
        throw CAlertException(kInvalidSize);
    std::uint32_t len = 0;
    std::memcpy(&len, bytes + pos, 4);
    pos += 4;
    if (len > size - pos)
        throw CAlertException(kInvalidSize);
    at = pos;
    return len;
}

CAlert CAlert::nested_view(const void* image, unsigned size, unsigned long fields)
{
    std::size_t at = 0;
    const unsigned len = locate_nested(image, size, fields, at);
    return CAlert(Borrowed{}, static_cast<const char*>(image) + at, len);
}

CAlert CAlert::nested_of(const void* image, unsigned size, unsigned long fields)
{
    std::size_t at = 0;
    const unsigned len = locate_nested(image, size, fields, at);
    CAlert nested;
    nested.take_nested_copy(static_cast<const char*>(image) + at, len);
    return nested;
}

void CAlert::check_nested(const void* image, unsigned size, unsigned long fields)
{
    std::size_t at = 0;
    locate_nested(image, size, fields, at);
}

CAlert& CAlert::take_last_in_place(CAlert& v, const std::shared_ptr<Library::BlockHome>& home)
{
    if (&v == this || m_data.borrowed())
        return take_last(v);
    const unsigned len = read_length_checked(FT_ALERT);
    const std::size_t from = m_pos;
    decltype(m_data) storage;
    storage.swap(m_data);
    storage.resize(from + len);
    storage.drop_front(from);
    storage.set_home(home);
    // v's old storage goes with the block that ends this scope.
    v.m_data.swap(storage);
    v.m_size = len;
    v.m_pos = 0;
    // An image shorter than a count leaves the target's count as it was.
    if (len >= 4)
    {
        std::memcpy(&v.m_count, v.m_data.data(), 4);
        v.m_pos = 4;
    }
    clear();
    return *this;
}

CAlert& CAlert::take_last(CAlert& v)
{
    if (&v == this)
        return *this >> v;
    const unsigned len = read_length_checked(FT_ALERT);
    const std::size_t from = m_pos;
    if (m_data.borrowed())
    {
        // The nested image is read where it lies among the borrowed bytes.
        CAlert view(Borrowed{}, m_data.data() + from, len);
        // An image shorter than a count leaves the target's count as it was.
        if (len < 4)
            view.m_count = v.m_count;
        v.m_data.swap(view.m_data);
        v.m_size = view.m_size;
        v.m_pos = view.m_pos;
        v.m_count = view.m_count;
        clear();
        return *this;
    }
    decltype(m_data) storage;
    storage.swap(m_data);
    if (len != 0)
        std::memmove(storage.data(), storage.data() + from, len);
    storage.resize(len);
    // v's old storage goes with the block that ends this scope.
    v.m_data.swap(storage);
    v.m_size = len;
    v.m_pos = 0;
    // An image shorter than a count leaves the target's count as it was.
    if (len >= 4)
    {
        std::memcpy(&v.m_count, v.m_data.data(), 4);
        v.m_pos = 4;
    }
    clear();
    return *this;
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
    count_off();
    return static_cast<int>(len);
}

int CAlert::get_field_type() const noexcept
{
    return m_pos < m_size ? static_cast<unsigned char>(m_data[m_pos]) : 0;
}

void CAlert::ignore(unsigned long n)
{
    m_pos = static_cast<std::uint32_t>(skip_fields(m_data.data(), m_size, m_pos, n));
}

void DebugAlertFunc(const CAlert&, int)
{
    throw "not implemented";
}
