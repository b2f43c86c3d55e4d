// The alert: the typed field container in which every request, reply and
// notification travels between client programs, the server and its modules.
//
// Byte image (all integers little-endian):
//   offset 0: field count, unsigned 32-bit
//   offset 4: the fields, one after another; each is a one-byte type code
//             (TFieldType) followed by its payload.
// The image is the wire form; the field codes below are part of it and must
// never change.
//
// Ownership: an alert owns its image, but for one that reads received bytes
// in place (nested_view). It is movable, not copyable; it is handed on by
// moving it or by its byte image. A moved-from alert holds no image: only
// clear(), assignment and destruction are meaningful on it.
//
// Threads: an alert has no lock; one thread works on it at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// Every failure of an alert is reported with this exception and code 1.
class CAlertException : public std::runtime_error
{
public:
    explicit CAlertException(const std::string& text, int code = 1);
    int GetErrorCode() const noexcept { return m_code; }

private:
    int m_code;
};

namespace Library
{
// Growth step of byte images and buffers: the smallest of 8,192, 16,384, ...
// 4,194,304 that is greater than n; 8,388,608 for n of 4,194,304 or more.
std::size_t getAlign(std::size_t n) noexcept;
} // namespace Library

namespace Library
{
// Where the block of an image goes when its alert lets go of it, instead of
// back to the system: the next alert that works in this home takes it up
// again, its pages already there. A home keeps one block, the last one
// given back, and none of limit bytes or more; once closed it keeps none.
// Shared by the alerts whose blocks it takes back, which may let go of them
// on any thread.
class BlockHome
{
public:
    struct Block
    {
        char* base = nullptr;
        std::size_t size = 0;
        // Mapped from the system (else from the allocator).
        bool mapped = false;
    };

    explicit BlockHome(std::size_t limit) noexcept : m_limit(limit) {}
    BlockHome(const BlockHome&) = delete;
    BlockHome& operator=(const BlockHome&) = delete;
    ~BlockHome() { Free(m_kept); }

    // The block kept, which is the caller's now; none (a null base) when
    // the home keeps none.
    Block Take() noexcept;
    // Keeps the block in place of the one kept, which is freed; a block too
    // large for the home, or given back after Close, is freed at once.
    void Return(Block block) noexcept;
    // Frees the block kept, and every one given back from now on.
    void Close() noexcept;
    // The size of the block kept; 0 for none.
    std::size_t Kept() const noexcept;
    std::size_t Limit() const noexcept { return m_limit; }

    static void Free(Block block) noexcept;

private:
    mutable std::mutex m_lock;
    Block m_kept;
    bool m_closed = false;
    const std::size_t m_limit;
};

// Storage of byte images: a block of capacity bytes whose first size bytes
// are in use. Unlike a vector it never clears the bytes it makes ready, and
// growing moves only the bytes in use, in one copy; a block grown large is
// mapped from the system and grows further without any copy.
class ImageStorage
{
public:
    ImageStorage() noexcept = default;
    ImageStorage(const ImageStorage&) = delete;
    ImageStorage& operator=(const ImageStorage&) = delete;
    ~ImageStorage() { release(); }

    char* data() noexcept { return m_block; }
    const char* data() const noexcept { return m_block; }
    std::size_t size() const noexcept { return m_size; }
    std::size_t capacity() const noexcept { return m_capacity; }
    bool mapped() const noexcept { return m_mapped; }
    char& operator[](std::size_t i) noexcept { return m_block[i]; }
    char operator[](std::size_t i) const noexcept { return m_block[i]; }
    void swap(ImageStorage& other) noexcept
    {
        std::swap(m_block, other.m_block);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_front, other.m_front);
        std::swap(m_mapped, other.m_mapped);
        std::swap(m_borrowed, other.m_borrowed);
        m_home.swap(other.m_home);
    }
    // The n bytes become the bytes in use without being copied: they stay
    // their owner's, who keeps them as they are while this storage reads
    // them. They are never written or freed through it; reserve, grow and
    // assign first give it a block of its own.
    void borrow(const char* bytes, std::size_t n) noexcept
    {
        release();
        m_home.reset();
        m_block = const_cast<char*>(bytes);
        m_size = n;
        m_capacity = n;
        m_front = 0;
        m_mapped = false;
        m_borrowed = true;
    }
    bool borrowed() const noexcept { return m_borrowed; }
    // Room in the block before the bytes in use, which moves with them as
    // the block grows (data() is past it). With nothing in use it is set to
    // n bytes of the block as it is (of the first block, without one yet):
    // false, changing nothing, when the block is smaller or borrowed.
    std::size_t front() const noexcept { return m_front; }
    bool set_front(std::size_t n) noexcept;
    // The n bytes become the first of those in use, written into the front
    // room; false, changing nothing, without that much room.
    bool prepend(const char* bytes, std::size_t n) noexcept;
    // Works in the home's block from now on, or in its own one when the
    // home keeps none; nothing is in use then. The block this storage lets
    // go of (on release, or when it moves to a larger one) goes back to the
    // home.
    void use_home(const std::shared_ptr<BlockHome>& home);
    // The block goes back to the home from now on, with what is in use.
    void set_home(const std::shared_ptr<BlockHome>& home) noexcept
    {
        if (!m_borrowed)
            m_home = home;
    }
    // The first n bytes in use become free room before the rest.
    void drop_front(std::size_t n) noexcept
    {
        m_block += n;
        m_front += n;
        m_capacity -= n;
        m_size -= n;
    }
    // The n bytes of free room just before those in use become the first
    // of them, as they are (n is at most front()).
    void take_front(std::size_t n) noexcept
    {
        m_block -= n;
        m_front -= n;
        m_capacity += n;
        m_size += n;
    }
    const std::shared_ptr<BlockHome>& home() const noexcept { return m_home; }
    // A block of exactly capacity bytes, the bytes in use copied over; a
    // capacity not above the present one changes nothing.
    void reserve(std::size_t capacity);
    // The same for a block that is growing as it is written: one of at
    // least MappedBlock bytes is mapped from the system, and a mapped block
    // grows by moving its pages instead of copying its bytes. Throws
    // std::bad_alloc when the system has no room.
    void grow(std::size_t capacity);
    // Growth to this many bytes and more is mapped.
    static constexpr std::size_t MappedBlock = std::size_t{2} << 20;
    // Bytes in use; new ones are left as they are, within the capacity.
    void resize(std::size_t n)
    {
        if (n > m_capacity)
            reserve(n);
        m_size = n;
    }
    void clear() noexcept { m_size = 0; }
    // The bytes in use become a copy of n bytes from outside the block.
    void assign(const char* src, std::size_t n)
    {
        m_size = 0;
        reserve(n);
        if (n)
            std::memcpy(m_block, src, n);
        m_size = n;
    }

private:
    void release() noexcept;
    // The block as a home or the system takes it back.
    BlockHome::Block block() const noexcept { return {m_block - m_front, m_capacity + m_front, m_mapped}; }

    // The first byte in use; the block begins m_front bytes before it.
    char* m_block = nullptr;
    std::size_t m_size = 0;
    // Bytes from m_block to the block's end.
    std::size_t m_capacity = 0;
    std::size_t m_front = 0;
    // The block came from grow's mapping, not from the allocator.
    bool m_mapped = false;
    // The block is someone else's (borrow).
    bool m_borrowed = false;
    // Where the block goes when it is let go of; none: to the system.
    std::shared_ptr<BlockHome> m_home;
};
} // namespace Library

class CAlert
{
public:
    enum TFieldType : unsigned char
    {
        FT_BYTE = 1,   // 1 byte: char, unsigned char, signed char
        FT_SHORT = 2,  // 2 bytes: short, unsigned short, bool (0 or 1)
        FT_INT = 3,    // 4 bytes: int, unsigned int
        FT_INT64 = 4,  // 8 bytes: 64-bit signed integer
        FT_DOUBLE = 5, // 8 bytes, binary64
        FT_STRING = 6, // 4-byte length N, N bytes, no terminating zero
        FT_BINARY = 7, // 4-byte length N, N bytes
        FT_ALERT = 8,  // 4-byte length N, the nested alert's whole image
        FT_FLOAT = 9,  // 4 bytes, binary32
    };

    // Smallest capacity an alert's image ever has.
    static constexpr std::size_t MinCapacity = 8192;

    // An empty alert: image 00 00 00 00, cursor after the count.
    CAlert();
    // An alert over a copy of received bytes, ready to be read from its
    // first field, a few bytes free before it (front()). With fewer than
    // four bytes the count is 0.
    CAlert(const void* data, unsigned size);
    // Moving an alert that reads received bytes in place gives the target
    // its own copy of them: it may outlive them.
    CAlert(CAlert&& other);
    CAlert& operator=(CAlert&& other);
    CAlert(const CAlert&) = delete;
    CAlert& operator=(const CAlert&) = delete;
    ~CAlert();

    // Takes over the vector as the image, ready to be read.
    void SetData(std::vector<char>&& data);
    // Drops every field and releases a large buffer (capacity 8,192); one
    // working in a home's block (use_home) keeps it, the home bounding it.
    void clear();

    // The image as it is sent: count included.
    const char* get_data() const noexcept { return m_data.data(); }
    unsigned get_size() const noexcept { return static_cast<unsigned>(m_size); }
    // Bytes reserved for the image (growth follows Library::getAlign).
    std::size_t capacity() const noexcept { return m_data.capacity(); }
    unsigned get_fields_count() const noexcept { return m_count; }
    // For writers that append with set_field and count their fields
    // themselves (a list counts once), and readers that count off after
    // get_field: sets the count in the object and in the image's head.
    void set_fields_count(unsigned count)
    {
        if (m_data.borrowed()) [[unlikely]]
            own_image();
        m_count = count;
        // An image built from fewer than four received bytes has no head;
        // the count then lives in the object only.
        if (m_size >= 4)
            std::memcpy(m_data.data(), &m_count, 4);
    }
    bool empty() const noexcept { return m_count == 0; }

    // Cursor to the first field, count read again from the image.
    void set_begin();
    // Sets the image length (new bytes are zero), applying the capacity rule.
    void resize(unsigned n);
    // Room for n bytes past the image's end, for a writer that fills them
    // where they lie and then adds them to the image with commit_room(n);
    // the image does not change until then. The cursor is at the end after
    // that. Throws as reserve does.
    char* room_at_end(std::size_t n);
    void commit_room(std::size_t n);
    // Makes room for bytes more of image in one allocation, so the fields a
    // writer appends next, up to that many bytes, are copied straight in
    // without any growth on the way. The image itself does not change.
    // Throws "Invalid message element size" past 4 GiB.
    void reserve(std::size_t bytes);
    // Raw bytes at the cursor; no type byte, no count change. Answers true.
    bool write(const void* data, unsigned n);
    // Raw bytes from the cursor; false (cursor unchanged) when n is 0 or
    // fewer than n bytes remain.
    bool read(void* data, unsigned n);

    // ---- writing one field; the count is not changed ----
    bool set_field(const void* data, TFieldType code, unsigned length);
    bool set_field(const char* v) { return put_fixed<1>(v, FT_BYTE); }
    bool set_field(const unsigned char* v) { return put_fixed<1>(v, FT_BYTE); }
    bool set_field(const signed char* v) { return put_fixed<1>(v, FT_BYTE); }
    bool set_field(const short* v) { return put_fixed<2>(v, FT_SHORT); }
    bool set_field(const unsigned short* v) { return put_fixed<2>(v, FT_SHORT); }
    bool set_field(const bool* v)
    {
        const std::uint16_t value = *v ? 1 : 0;
        return put_fixed<2>(&value, FT_SHORT);
    }
    bool set_field(const int* v) { return put_fixed<4>(v, FT_INT); }
    bool set_field(const unsigned int* v) { return put_fixed<4>(v, FT_INT); }
    bool set_field(const long* v) { return put_fixed<8>(v, FT_INT64); }
    bool set_field(const long long* v) { return put_fixed<8>(v, FT_INT64); }
    bool set_field(const double* v) { return put_fixed<8>(v, FT_DOUBLE); }
    bool set_field(const float* v) { return put_fixed<4>(v, FT_FLOAT); }
    bool set_field(const std::string* v)
    {
        if (put_sized(v->data(), FT_STRING, v->size())) [[likely]]
            return true;
        return set_field(v->data(), FT_STRING, static_cast<unsigned>(v->size()));
    }
    bool set_field(const std::vector<unsigned char>* v)
    {
        const char* src = reinterpret_cast<const char*>(v->data());
        if (put_sized(src, FT_BINARY, v->size())) [[likely]]
            return true;
        return set_field(src, FT_BINARY, static_cast<unsigned>(v->size()));
    }
    bool set_field(const CAlert* v)
    {
        // An alert written into itself takes the long road, which copies it first.
        if (put_sized(v->get_data(), FT_ALERT, v->get_size())) [[likely]]
            return true;
        return set_field(v->get_data(), FT_ALERT, v->get_size());
    }

    // ---- reading one field; the count is not changed ----
    // General reader: fixed-size codes copy their payload into data (when
    // not null) and answer 0; codes 6-8 answer the length and leave the
    // cursor on the payload.
    unsigned get_field(void* data, TFieldType code);
    void get_field(char* v) { read_fixed<1>(v, FT_BYTE); }
    void get_field(unsigned char* v) { read_fixed<1>(v, FT_BYTE); }
    void get_field(signed char* v) { read_fixed<1>(v, FT_BYTE); }
    void get_field(short* v) { read_fixed<2>(v, FT_SHORT); }
    void get_field(unsigned short* v) { read_fixed<2>(v, FT_SHORT); }
    void get_field(bool* v);
    void get_field(int* v) { read_fixed<4>(v, FT_INT); }
    void get_field(unsigned int* v) { read_fixed<4>(v, FT_INT); }
    void get_field(long* v) { read_fixed<8>(v, FT_INT64); }
    void get_field(long long* v) { read_fixed<8>(v, FT_INT64); }
    void get_field(double* v) { read_fixed<8>(v, FT_DOUBLE); }
    void get_field(float* v) { read_fixed<4>(v, FT_FLOAT); }
    void get_field(std::string* v);
    void get_field(std::vector<unsigned char>* v);
    void get_field(CAlert* v);

    // ---- counted writing: set_field, then the count plus 1 ----
    CAlert& operator<<(const char& v) { return counted_fixed<1>(&v, FT_BYTE); }
    CAlert& operator<<(const unsigned char& v) { return counted_fixed<1>(&v, FT_BYTE); }
    CAlert& operator<<(const signed char& v) { return counted_fixed<1>(&v, FT_BYTE); }
    CAlert& operator<<(const short& v) { return counted_fixed<2>(&v, FT_SHORT); }
    CAlert& operator<<(const unsigned short& v) { return counted_fixed<2>(&v, FT_SHORT); }
    CAlert& operator<<(const bool& v)
    {
        const std::uint16_t value = v ? 1 : 0;
        return counted_fixed<2>(&value, FT_SHORT);
    }
    CAlert& operator<<(const int& v) { return counted_fixed<4>(&v, FT_INT); }
    CAlert& operator<<(const unsigned int& v) { return counted_fixed<4>(&v, FT_INT); }
    CAlert& operator<<(const long& v) { return counted_fixed<8>(&v, FT_INT64); }
    CAlert& operator<<(const long long& v) { return counted_fixed<8>(&v, FT_INT64); }
    CAlert& operator<<(const double& v) { return counted_fixed<8>(&v, FT_DOUBLE); }
    CAlert& operator<<(const float& v) { return counted_fixed<4>(&v, FT_FLOAT); }
    CAlert& operator<<(const std::string& v) { return counted_sized(v.data(), FT_STRING, v.size()); }
    CAlert& operator<<(const std::vector<unsigned char>& v)
    {
        return counted_sized(reinterpret_cast<const char*>(v.data()), FT_BINARY, v.size());
    }
    CAlert& operator<<(const CAlert& v) { return counted_sized(v.get_data(), FT_ALERT, v.get_size()); }
    // A literal is a text field (without this it would silently become a bool).
    CAlert& operator<<(const char* v);
    // A binary field of length bytes, then the count plus 1.
    void SetBinary(void* data, int length);

    // ---- counted reading: get_field, then the count minus 1 ----
    CAlert& operator>>(char& v) { return counted_get(&v); }
    CAlert& operator>>(unsigned char& v) { return counted_get(&v); }
    CAlert& operator>>(signed char& v) { return counted_get(&v); }
    CAlert& operator>>(short& v) { return counted_get(&v); }
    CAlert& operator>>(unsigned short& v) { return counted_get(&v); }
    CAlert& operator>>(bool& v) { return counted_get(&v); }
    CAlert& operator>>(int& v) { return counted_get(&v); }
    CAlert& operator>>(unsigned int& v) { return counted_get(&v); }
    CAlert& operator>>(long& v) { return counted_get(&v); }
    CAlert& operator>>(long long& v) { return counted_get(&v); }
    CAlert& operator>>(double& v) { return counted_get(&v); }
    CAlert& operator>>(float& v) { return counted_get(&v); }
    CAlert& operator>>(std::string& v) { return counted_get(&v); }
    CAlert& operator>>(std::vector<unsigned char>& v) { return counted_get(&v); }
    CAlert& operator>>(CAlert& v) { return counted_get(&v); }
    // Reads the next field, a nested alert, into v as >> does, but hands this
    // image's storage over instead of copying it: the nested image moves to
    // the front of the block and this alert is left empty, as clear() leaves
    // it. For the last field a reader needs of a large image, such as the
    // body of a reply holding a page of records. Taken from an alert that
    // reads received bytes in place, v reads its image in place among them
    // (nothing moves), valid as long as they are.
    CAlert& take_last(CAlert& v);

    // Reads a text field into buffer (size bytes, zero-terminated), the count
    // minus 1; answers the text length. A text that does not fit with its
    // zero byte throws "Invalid message element size".
    int GetStringToCharArray(char* buffer, int size);

    // ---- reading a received image without copying all of it ----
    // An alert over a copy of the image's count and its first fields fields
    // only, as far as the image reaches: reading those fields from it gives
    // what reading them from a copy of the whole image gives, errors too.
    static CAlert head_of(const void* image, unsigned size, unsigned long fields);
    // The nested alert that follows the first fields fields of a received
    // image, as reading it with >> after them gives it (and with the same
    // errors); only the nested image is copied.
    static CAlert nested_of(const void* image, unsigned size, unsigned long fields);
    // Throws what nested_of would throw; copies nothing.
    static void check_nested(const void* image, unsigned size, unsigned long fields);
    // The nested alert nested_of gives, with the same errors, but reading the
    // received bytes in place: nothing is copied, and the alert is valid
    // only as long as those bytes are, unchanged. It never writes them:
    // anything that writes into it, and moving it to another alert, first
    // gives it its own copy; its counted reads keep the count in the object
    // only, so the bytes (get_data()) keep the count they came with.
    static CAlert nested_view(const void* image, unsigned size, unsigned long fields);

    // ---- an image written where it is sent from ----
    // Empties the alert, as clear() does, into the home's block, or its own
    // block when the home keeps none: the block goes back to the home when
    // this alert, or the one it moves to, lets go of it. Then n bytes before
    // the image are left free for wrap (none when the block is smaller).
    void use_home(const std::shared_ptr<Library::BlockHome>& home, std::size_t front = 0);
    // The bytes free before the image for wrap; they stay free while the
    // image is written, grows or is read into from another alert.
    std::size_t front() const noexcept { return m_data.front(); }
    // head, the first bytes of an image whose last field this image is,
    // goes before it into the free bytes: the alert becomes that image,
    // nothing of this one copied, ready to be read from its first field.
    // False, changing nothing, with less room free than head needs.
    bool wrap(const void* head, std::size_t n);
    // Reads the next field, a nested alert, into v as take_last does, but
    // where it lies: nothing moves, the bytes before it are v's free room
    // (wrap), and the block goes to the home as use_home's does. From an
    // alert that reads received bytes in place, as take_last.
    CAlert& take_last_in_place(CAlert& v, const std::shared_ptr<Library::BlockHome>& home);

    // Type code of the next field without moving the cursor; 0 at the end.
    int get_field_type() const noexcept;
    // Skips n fields of any type; the count is not changed.
    void ignore(unsigned long n);

private:
    // Counted writing: the field and the new count written in one go on
    // the short road.
    template <unsigned W>
    CAlert& counted_fixed(const void* v, TFieldType code)
    {
        put_fixed<W, true>(v, code);
        return *this;
    }
    CAlert& counted_sized(const char* src, TFieldType code, std::size_t n)
    {
        if (!put_sized<true>(src, code, n)) [[unlikely]]
        {
            set_field(src, code, static_cast<unsigned>(n));
            set_fields_count(m_count + 1);
        }
        return *this;
    }
    template <class T>
    CAlert& counted_get(T* v)
    {
        get_field(v);
        count_off();
        return *this;
    }
    // The count minus 1 after a counted read; the received bytes an alert
    // reads in place are left as they are.
    void count_off() noexcept
    {
        --m_count;
        if (m_size >= 4 && !m_data.borrowed()) [[likely]]
            std::memcpy(m_data.data(), &m_count, 4);
    }
    // An alert over n received bytes read in place.
    struct Borrowed
    {
    };
    CAlert(Borrowed, const char* src, unsigned n) noexcept;
    // Before a write into an alert that reads received bytes in place: its
    // image becomes its own copy, its head holding the object's count.
    void own_image();

    void read_count() noexcept;
    // Room for an image of n bytes by the growth steps; growing tells an
    // image being written (which may grow on) from one taken whole.
    void reserve_for(std::size_t n, bool growing);
    // Moves the storage to a block of exactly capacity bytes (more than it
    // has), its bytes kept.
    void reallocate(std::size_t capacity, bool growing);
    void grow_to(std::size_t n);
    void make_room(std::size_t n);
    bool in_storage(const char* p) const noexcept;
    // Writes a fixed-size field; with Counted the count goes up by one.
    template <unsigned W, bool Counted = false>
    bool put_fixed(const void* v, TFieldType code);
    // The long road of put_fixed, out of line: the value comes in its bits.
    bool put_fixed_slow(std::uint64_t bits, TFieldType code, bool counted);
    template <bool Counted = false>
    bool put_sized(const char* src, TFieldType code, std::size_t n) noexcept;
    static void copy_payload(char* to, const char* src, std::size_t n) noexcept;
    void assign_image(const char* src, std::size_t n);
    void append_field(const char* head, unsigned headSize, const char* src, unsigned n);
    // Reads the type byte and checks it against code.
    void take_type(TFieldType code)
    {
        unsigned found = 0;
        if (m_pos < m_size)
            found = static_cast<unsigned char>(m_data[m_pos++]);
        if (found != static_cast<unsigned>(code))
            throw_wrong_type(found, code);
    }
    [[noreturn]] static void throw_wrong_type(unsigned found, unsigned code);
    template <unsigned W>
    void read_fixed(void* data, TFieldType code);
    std::size_t remaining() const noexcept { return m_pos < m_size ? m_size - m_pos : 0; }
    const char* own_copy(const char* src, std::size_t n, std::vector<char>& copy) const;
    unsigned read_length_checked(TFieldType code);
    void get_text_slow(std::string* v);
    // Where the field after the first fields fields of an image ends up,
    // with its kind of bounds: fields past the end read as code 0.
    static std::size_t skip_fields(const char* image, std::size_t size, std::size_t pos, unsigned long fields) noexcept;
    // The nested image of the field after the first fields fields, its
    // type and length checked as >> checks them; answers its length and
    // sets at to its first byte.
    static unsigned locate_nested(const void* image, unsigned size, unsigned long fields, std::size_t& at);
    // The image becomes a copy of the len bytes of a nested image, ready to
    // be read; one shorter than a count keeps the count as it was.
    void take_nested_copy(const char* src, unsigned len);

    // Storage of the image: its first m_size bytes are the image, the rest
    // is reserved room that appending fills without zeroing it first.
    Library::ImageStorage m_data;
    std::size_t m_size = 0;
    std::uint32_t m_pos = 0;
    std::uint32_t m_count = 0;
};

template <unsigned W, bool Counted>
inline bool CAlert::put_fixed(const void* v, TFieldType code)
{
    // The value is taken first, so where it lies (even in this image) no
    // longer matters once the image moves; it is kept in a register, not
    // in memory the image's bytes could be taken for.
    std::uint64_t bits = 0;
    std::memcpy(&bits, v, W);
    const std::size_t size = m_size;
    const std::size_t end = size + 1 + W;
    char* const block = m_data.data();
    const std::uint32_t count = m_count + 1;
    // The short road, inline at the caller: room already there, the writer
    // at the end and, for a counted field, a head to hold the count. The
    // members are read once, before any byte of the image is written.
    if (m_pos >= size && end <= m_data.size() && end <= UINT32_MAX && (!Counted || size >= 4)) [[likely]]
    {
        char* p = block + size;
        p[0] = static_cast<char>(code);
        std::memcpy(p + 1, &bits, W);
        if constexpr (Counted)
        {
            std::memcpy(block, &count, 4);
            m_count = count;
        }
        m_size = end;
        m_pos = static_cast<std::uint32_t>(end);
        return true;
    }
    return put_fixed_slow(bits, code, Counted);
}

// Short payloads (most texts and codes) are copied inline in two
// overlapping moves instead of a call to memcpy.
inline void CAlert::copy_payload(char* to, const char* src, std::size_t n) noexcept
{
    if (n >= 8 && n <= 16)
    {
        std::memcpy(to, src, 8);
        std::memcpy(to + n - 8, src + n - 8, 8);
    }
    else if (n >= 4 && n < 8)
    {
        std::memcpy(to, src, 4);
        std::memcpy(to + n - 4, src + n - 4, 4);
    }
    else if (n)
    {
        std::memcpy(to, src, n);
    }
}

// The short road of texts, binaries and nested alerts, inline at the
// caller: room already there, the writer at the end, the payload from
// outside the storage and, for a counted field, a head to hold the count.
// False when another road is needed (nothing is written then).
template <bool Counted>
inline bool CAlert::put_sized(const char* src, TFieldType code, std::size_t n) noexcept
{
    const std::size_t start = m_size;
    const std::size_t end = start + 5 + n;
    char* const begin = m_data.data();
    const std::uint32_t count = m_count + 1;
    const std::less<const char*> before;
    const bool inside = src && !before(src, begin) && before(src, begin + m_data.size());
    if (m_pos < start || end > m_data.size() || end > UINT32_MAX || inside || (Counted && start < 4))
        return false;
    char* p = begin + start;
    p[0] = static_cast<char>(code);
    const std::uint32_t len = static_cast<std::uint32_t>(n);
    std::memcpy(p + 1, &len, 4);
    copy_payload(p + 5, src, n);
    if constexpr (Counted)
    {
        std::memcpy(begin, &count, 4);
        m_count = count;
    }
    m_size = end;
    m_pos = static_cast<std::uint32_t>(end);
    return true;
}

template <unsigned W>
inline void CAlert::read_fixed(void* data, TFieldType code)
{
    take_type(code);
    // A payload cut short by the end of the image is no error for a
    // reader: the target keeps its value and nothing past the end is read.
    if (m_size - m_pos >= W)
    {
        if (data)
            std::memcpy(data, m_data.data() + m_pos, W);
        m_pos += W;
    }
}

inline void CAlert::get_field(bool* v)
{
    // The target is touched only when the payload is there: a caller's
    // bool may still be uninitialised.
    std::uint16_t value = 0;
    const std::uint32_t before = m_pos;
    read_fixed<2>(&value, FT_SHORT);
    if (m_pos - before == 1 + 2)
        *v = value != 0;
}

// The short road of texts, inline at the reader: a whole field there and a
// target at least as long, as when one string is read again and again in a
// loop; the text is copied over the target's own characters, then cut.
inline void CAlert::get_field(std::string* v)
{
    const std::size_t pos = m_pos;
    const std::size_t size = m_size;
    if (pos < size && size - pos >= 5 && static_cast<unsigned char>(m_data[pos]) == FT_STRING) [[likely]]
    {
        std::uint32_t len = 0;
        const char* p = m_data.data() + pos;
        std::memcpy(&len, p + 1, 4);
        if (len <= size - pos - 5 && len <= v->size())
        {
            copy_payload(v->data(), p + 5, len);
            v->resize(len);
            m_pos = static_cast<std::uint32_t>(pos + 5 + len);
            return;
        }
    }
    get_text_slow(v);
}

// Placeholder for a debug dump of an alert; always throws "not implemented".
void DebugAlertFunc(const CAlert& alert, int level);
