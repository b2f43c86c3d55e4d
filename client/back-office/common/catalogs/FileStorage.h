// The object store: large collections of fixed-size records kept by
// identifier in slots, outside the catalogs' own maps. Two stores exist: the
// users catalog's store of user records (FileStorage<Mivo::CInfoUser>, with
// a second lookup by position in the server's paged user list) and the one
// process-wide store of the users' logins in other authorisation systems
// (FileStorage<CInfoAnotherSystemLogin>, whose two texts live in a text
// store, CSerialStorage).
//
// Memory comes in chunks of one mapping size (64 KiB x 256 = 16 MiB worth of
// records: 15,947 user records, 599,186 login records, 16 MiB of texts),
// allocated on first use and released by Close. A chunk of records makes
// its records as the slots in it are given out, so only the pages of those
// are touched: a first page of users takes memory for those users alone.
// The users store keeps a user's texts packed, without the unused bytes of
// their fixed buffers, and makes the whole record only for a user whose
// address is asked for (GetByIndex, GetBySlot, GetByPosition, GetByPersonId);
// copies and reads under the lock are made from the packed form.
// Slot numbers start at 1 and are given out in order; an identifier keeps
// its slot until Close, so storing it again overwrites the same slot and
// releasing it only marks the slot empty. The identifier index is sparse: memory follows the number of
// identifiers seen, never the largest one. Negative identifiers are refused.
//
// Threads: every operation takes the store's lock (the users loader fills
// the users store on its own thread while the window thread reads it). A
// returned record address stays valid until the store is closed (Close,
// Clear, Reset), but the record behind it may be overwritten by a later Put
// of the same identifier from another thread: a reader on another thread
// than the filler copies the record with CopyByIndex instead.
//
// Failures: running out of memory or of text chunks throws
// FileStorageException (text 50404); the plug-in base, around the handler of
// the reply being read, shows it and drops the connection. A Put that throws
// keeps the slot it reserved but leaves the record absent.
#pragma once

#include "ThreadSafety.h"

#include "Domain/CInfoUser.h"
#include "velcore/helpers/TarvelException.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

class CAlert;

namespace korrin
{
// Chunk sizes: the system allocation granularity this store was laid out
// for, and the chunk ("mapping") size derived from it.
inline constexpr std::uint64_t STORE_GRANULARITY = 64 * 1024;
inline constexpr std::uint64_t STORE_MAPPING_SIZE = STORE_GRANULARITY * 256;
// The occupancy bitmap grows by whole multiples of this many bytes.
inline constexpr std::uint32_t STORE_BITMAP_STEP = 8192;
// Slot number of an identifier without one.
inline constexpr std::uint32_t STORE_NO_SLOT = 0xFFFFFFFFu;
// Size of a user record in its fixed-size form: it sets how many users a
// chunk of the users store's slots holds.
inline constexpr std::size_t STORE_USER_RECORD_SIZE = 1052;
// The most text chunks; a text goes to the next chunk only below this one.
inline constexpr std::uint32_t STORE_LAST_TEXT_MAPPING = 0xFFFE;

// Any failure of the store. Its text is string 50404 formatted with the
// system error code and the system's message for it.
class FileStorageException : public Library::Utils::CStoreException
{
public:
    explicit FileStorageException(int errorCode);
    const char* what() const noexcept override { return m_text.c_str(); }
    int GetErrorCode() const noexcept { return m_code; }

private:
    int m_code;
    std::string m_text;
};

// Throws FileStorageException for that system error code (errno values).
[[noreturn]] void ThrowSystemError(int errorCode);

// Identifier -> slot number, sparse: open addressing over the identifiers
// actually stored (8 bytes per entry, at most half full). Keys are
// non-negative. Not locked: the store that owns it holds its lock.
class SlotIndex
{
public:
    // The slot of the key, STORE_NO_SLOT when it has none (or is negative).
    std::uint32_t Find(std::int32_t key) const noexcept;
    // Sets the key's slot (the key must be non-negative). Throws
    // std::bad_alloc when the table cannot grow; the index is then unchanged.
    void Set(std::int32_t key, std::uint32_t slot);
    // Forgets every key and gives the memory back.
    void Clear() noexcept;
    std::size_t Size() const noexcept { return m_count; }
    // Bytes the table holds (for the memory figures of the benchmark).
    std::size_t Capacity() const noexcept { return m_entries.size(); }

private:
    struct Entry
    {
        std::int32_t key;
        std::uint32_t slot;
    };
    std::size_t Probe(std::int32_t key) const noexcept;
    void Grow();

    std::vector<Entry> m_entries; // key -1: free
    std::size_t m_count = 0;
};

// Room for a chunk's records, of which the first made ones are
// default-constructed records; the rest is memory not yet touched.
template <class R>
class SlotChunk
{
public:
    explicit SlotChunk(std::uint32_t room)
        : m_records(static_cast<R*>(::operator new(sizeof(R) * room, std::align_val_t{alignof(R)})))
    {
    }
    SlotChunk(const SlotChunk&) = delete;
    SlotChunk& operator=(const SlotChunk&) = delete;
    ~SlotChunk()
    {
        for (std::uint32_t i = m_made; i > 0; --i)
            m_records[i - 1].~R();
        ::operator delete(m_records, std::align_val_t{alignof(R)});
    }
    // The record at index, made (with every one before it) on first use.
    R& Make(std::uint32_t index)
    {
        for (; m_made <= index; ++m_made)
            new (m_records + m_made) R();
        return m_records[index];
    }
    R& operator[](std::uint32_t index) const noexcept { return m_records[index]; }
    std::uint32_t Made() const noexcept { return m_made; }

private:
    R* m_records;
    std::uint32_t m_made = 0;
};

// The slot machinery common to both stores: slots in chunks of the mapping
// size, the occupancy bitmap and the identifier index, all under one lock.
// RecordsPerChunk is the mapping size divided by the record's stored size.
template <class T>
class FileStorageBase
{
public:
    explicit FileStorageBase(std::size_t storedRecordSize)
        : m_recordsPerChunk(static_cast<std::uint32_t>(STORE_MAPPING_SIZE / storedRecordSize))
    {
    }
    FileStorageBase(const FileStorageBase&) = delete;
    FileStorageBase& operator=(const FileStorageBase&) = delete;
    virtual ~FileStorageBase() = default;

    // The record of the identifier, or null when it has none (negative,
    // never stored, or released).
    const T* GetByIndex(int identifier) const HESTOR_EXCLUDES(m_lock);
    // Copies the record of the identifier into out; false (out unchanged)
    // when it has none.
    bool CopyByIndex(int identifier, T& out) const HESTOR_EXCLUDES(m_lock);
    // Hands reader the identifier's record (null when it has none) while the
    // store's lock is held, so that a filler on another thread cannot
    // overwrite it during the read: a list's cell callback reads the users a
    // search thread stores. reader must not call into the store.
    template <class Reader>
    void ReadByIndex(int identifier, Reader&& reader) const HESTOR_EXCLUDES(m_lock)
    {
        hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
        const std::uint32_t slot = m_index.Find(identifier);
        if (!IsLiveLocked(slot))
        {
            reader(static_cast<const T*>(nullptr));
            return;
        }
        T scratch;
        reader(PeekRecordLocked(slot, scratch));
    }
    // The record in that slot, or null for slot 0, a slot above the count or
    // an empty slot.
    const T* GetBySlot(std::uint32_t slot) const HESTOR_EXCLUDES(m_lock);
    // The identifier has a slot and that slot holds a live record.
    bool Contains(int identifier) const HESTOR_EXCLUDES(m_lock);
    // Marks the identifier's slot empty; the identifier keeps the slot.
    void ReleaseByIndex(int identifier) HESTOR_EXCLUDES(m_lock);
    // Empties the store: every record, slot, index entry and chunk.
    void Close() HESTOR_EXCLUDES(m_lock);

    // The highest slot number given out; 0 when empty.
    std::uint32_t GetSlotCount() const HESTOR_EXCLUDES(m_lock);
    std::uint32_t GetRecordsPerChunk() const noexcept { return m_recordsPerChunk; }

protected:
    // Stores a copy under the identifier; false for a negative identifier.
    // On success *slotOut (when given) is the record's slot.
    bool PutLocked(int identifier, const T& object, std::uint32_t* slotOut) HESTOR_REQUIRES(m_lock);
    const T* GetBySlotLocked(std::uint32_t slot) const HESTOR_REQUIRES(m_lock);
    // Stores that keep more by slot forget it here too: after Close the
    // slot numbers are given out afresh.
    virtual void CloseLocked() HESTOR_REQUIRES(m_lock);
    // The record's place, allocating its chunk on first use.
    T* SlotAddressLocked(std::uint32_t slot) HESTOR_REQUIRES(m_lock);
    // Where a store keeps its records. By default records live whole in the
    // chunks; a store may keep them in another form, handing out an address
    // that stays valid until Close.
    // Stores object in the (reserved) slot; throws as the store does.
    virtual void WriteRecordLocked(std::uint32_t slot, const T& object) HESTOR_REQUIRES(m_lock)
    {
        *SlotAddressLocked(slot) = object;
    }
    // The live slot's record at an address kept until Close.
    virtual const T* RecordLocked(std::uint32_t slot) const HESTOR_REQUIRES(m_lock)
    {
        // A live slot's chunk exists: it was made when the record was copied in.
        return &(*m_chunks[slot / m_recordsPerChunk])[slot % m_recordsPerChunk];
    }
    // The live slot's record copied into out.
    virtual void CopyRecordLocked(std::uint32_t slot, T& out) const HESTOR_REQUIRES(m_lock)
    {
        out = *RecordLocked(slot);
    }
    // The live slot's record for a read under the lock: its kept address, or
    // scratch filled with it.
    virtual const T* PeekRecordLocked(std::uint32_t slot, T& scratch) const HESTOR_REQUIRES(m_lock)
    {
        (void)scratch;
        return RecordLocked(slot);
    }
    bool IsLiveLocked(std::uint32_t slot) const HESTOR_REQUIRES(m_lock);
    std::uint32_t SlotCountLocked() const HESTOR_REQUIRES(m_lock) { return m_slotCount; }
    // Entries the identifier index holds (for the memory figures).
    std::size_t IndexCapacityLocked() const HESTOR_REQUIRES(m_lock) { return m_index.Capacity(); }

    mutable hestor::Mutex m_lock;

private:
    const std::uint32_t m_recordsPerChunk;
    SlotIndex m_index HESTOR_GUARDED_BY(m_lock);
    std::uint32_t m_slotCount HESTOR_GUARDED_BY(m_lock) = 0;
    std::vector<std::uint8_t> m_bitmap HESTOR_GUARDED_BY(m_lock);
    // One chunk per chunk number, made on first use.
    std::vector<std::unique_ptr<SlotChunk<T>>> m_chunks HESTOR_GUARDED_BY(m_lock);
};

// A store of records T by identifier (T's own size sets the chunk).
template <class T>
class FileStorage : public FileStorageBase<T>
{
public:
    FileStorage() : FileStorageBase<T>(sizeof(T)) {}

    // Stores a copy of object under identifier: true, false for a negative
    // identifier. Throws FileStorageException when memory runs out.
    bool Put(int identifier, const T& object)
    {
        hestor::ExclusiveLock<hestor::Mutex> hold(this->m_lock);
        return this->PutLocked(identifier, object, nullptr);
    }
};

// The users catalog's store: users by identifier and by their position in
// the server's paged user list.
template <>
class FileStorage<Mivo::CInfoUser> : public FileStorageBase<Mivo::CInfoUser>
{
public:
    FileStorage();

    // Stores a copy of user under identifier and, for a position of 0 or
    // more, records the user at that position of the paged list (a user
    // fetched on its own has none: -1). False for a negative identifier.
    bool Put(int identifier, int position, const Mivo::CInfoUser& user) HESTOR_EXCLUDES(m_lock);
    // The user at that position, or null.
    const Mivo::CInfoUser* GetByPosition(int position) const HESTOR_EXCLUDES(m_lock);
    bool CopyByPosition(int position, Mivo::CInfoUser& out) const HESTOR_EXCLUDES(m_lock);
    // Empties the store with its positions (Close does the same: a position
    // left behind would name whichever user gets its slot next).
    void Clear() HESTOR_EXCLUDES(m_lock);

    // The first live user, in slot order, whose person has that identifier;
    // null when none has.
    const Mivo::CInfoUser* GetByPersonId(int personId) const HESTOR_EXCLUDES(m_lock);
    // Bytes the store holds for its users: slot records, text chunks, whole
    // records made, and both indexes (for the memory figures of the
    // benchmarks).
    std::size_t GetHeldBytes() const HESTOR_EXCLUDES(m_lock);

protected:
    void CloseLocked() override HESTOR_REQUIRES(m_lock);
    void WriteRecordLocked(std::uint32_t slot, const Mivo::CInfoUser& user) override HESTOR_REQUIRES(m_lock);
    const Mivo::CInfoUser* RecordLocked(std::uint32_t slot) const override HESTOR_REQUIRES(m_lock);
    void CopyRecordLocked(std::uint32_t slot, Mivo::CInfoUser& out) const override HESTOR_REQUIRES(m_lock);
    const Mivo::CInfoUser* PeekRecordLocked(std::uint32_t slot, Mivo::CInfoUser& scratch) const override
        HESTOR_REQUIRES(m_lock);

private:
    // A user as the store keeps it: the numbers and times as they are, the
    // texts packed one after another (without their unused bytes) in the
    // store's text chunks. The whole record is made only when its address
    // is asked for, and then kept until Close.
    struct StoredUser
    {
        static constexpr std::size_t TEXTS = 8;
        int userId = -1;
        int provider2FAId = 0;
        int authId = 0;
        int personId = -1;
        int orgCode = -1;
        int orgId = -1;
        bool disabled = false;
        std::uint16_t room = 0; // bytes the texts' place holds
        std::uint32_t textChunk = 0;
        std::uint32_t textOffset = 0;
        std::uint16_t lengths[TEXTS] = {};
        FileTime beginDate;
        FileTime endDate;
        LastLoginInfo lastLogin;
        std::unique_ptr<Mivo::CInfoUser> whole;
    };
    StoredUser& StoredLocked(std::uint32_t slot) const HESTOR_REQUIRES(m_lock);
    void DecodeLocked(const StoredUser& stored, Mivo::CInfoUser& out) const HESTOR_REQUIRES(m_lock);
    // A place for length bytes of texts; throws FileStorageException when
    // memory runs out.
    char* TextPlaceLocked(std::uint32_t length, std::uint32_t& chunk, std::uint32_t& offset)
        HESTOR_REQUIRES(m_lock);

    SlotIndex m_positions HESTOR_GUARDED_BY(m_lock);
    mutable std::size_t m_wholeCount HESTOR_GUARDED_BY(m_lock) = 0;
    std::vector<std::unique_ptr<SlotChunk<StoredUser>>> m_users HESTOR_GUARDED_BY(m_lock);
    std::vector<std::unique_ptr<char[]>> m_texts HESTOR_GUARDED_BY(m_lock);
    std::uint32_t m_textUsed HESTOR_GUARDED_BY(m_lock) = 0; // bytes used in the last text chunk
};

// Where a text lies in the text store: chunk number (only the low 16 bits
// count), byte offset inside it and length in bytes.
struct TextLocation
{
    std::uint32_t mapping = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};
static_assert(sizeof(TextLocation) == 12);

// A user's login in another authorisation system, as the logins store keeps
// it: the user's identifier and where its two texts lie.
struct CInfoAnotherSystemLogin
{
    std::int32_t identifier = -1;
    TextLocation first;
    TextLocation second;
};
static_assert(sizeof(CInfoAnotherSystemLogin) == 28);
static_assert(offsetof(CInfoAnotherSystemLogin, first) == 4);
static_assert(offsetof(CInfoAnotherSystemLogin, second) == 16);

// Texts packed one after another in write order in chunks of the mapping
// size; a text never spans two chunks. Not locked: the logins store holds
// its own lock around every call.
class CSerialStorage
{
public:
    CSerialStorage() = default;
    CSerialStorage(const CSerialStorage&) = delete;
    CSerialStorage& operator=(const CSerialStorage&) = delete;

    // Appends length bytes and answers where they lie. Throws
    // FileStorageException for a text longer than one chunk or when the
    // chunk numbers are used up; nothing is written then.
    TextLocation GetNextObject(const void* bytes, std::uint32_t length);
    // The chunk of that number, made on first use.
    char* GetHMap(std::uint32_t mapping);
    // The located bytes, or null when the location lies outside the chunks
    // this store holds (a location from before Close, or a corrupt one).
    const char* GetHMapView(const TextLocation& location) const;
    char* GetHMapView(const TextLocation& location);
    // Forgets every chunk; the write cursor stays, so later texts go on after
    // the last one and chunk numbers are never reused.
    void Close();
    // Where the last text was written.
    const TextLocation& Cursor() const noexcept { return m_cursor; }

private:
    std::vector<std::unique_ptr<char[]>> m_mappings;
    TextLocation m_cursor;
};

// The process-wide logins store. Its placeholder record is what the logins
// catalog shows for its empty row (index -1); its scratch record is the one
// a new login is edited in a copy of. Both have identifier -1 and, after
// Reset, two texts of 1,024 zero bytes each.
template <>
class FileStorage<CInfoAnotherSystemLogin> : public FileStorageBase<CInfoAnotherSystemLogin>
{
public:
    // Texts of the header records: a login edited in a copy of the scratch
    // record is written in place while each text fits this size.
    static constexpr std::uint32_t HEADER_TEXT_SIZE = 1024;

    FileStorage();

    // Stores a copy of login under identifier; false for a negative one.
    bool Put(int identifier, const CInfoAnotherSystemLogin& login) HESTOR_EXCLUDES(m_lock);
    // As the base, and the placeholder for index -1.
    const CInfoAnotherSystemLogin* GetByIndex(int identifier) const HESTOR_EXCLUDES(m_lock);
    // Empties the store and the text store, then writes fresh header records.
    void Reset() HESTOR_EXCLUDES(m_lock);
    const CInfoAnotherSystemLogin* GetPlaceholder() const HESTOR_EXCLUDES(m_lock);
    CInfoAnotherSystemLogin GetScratch() const HESTOR_EXCLUDES(m_lock);
    // Reads one row {int identifier, string first text, string second text}
    // from the row alert, stores both texts whatever their length and the
    // record with Put. The alert's own exception for a malformed row; false
    // for a negative identifier.
    bool ReadFromAlert(CAlert& row) HESTOR_EXCLUDES(m_lock);
    // The text at that location; empty when it lies outside the text store.
    std::string ReadBytes(const TextLocation& location) const HESTOR_EXCLUDES(m_lock);
    // Writes text into the location: in place when it is not longer than the
    // location's text, else appended and the location replaced.
    void WriteText(TextLocation& location, const std::string& text) HESTOR_EXCLUDES(m_lock);
    // Copies source's identifier and both texts into destination.
    void CopyRecord(CInfoAnotherSystemLogin& destination, const CInfoAnotherSystemLogin& source)
        HESTOR_EXCLUDES(m_lock);

private:
    void WriteTextLocked(TextLocation& location, const std::string& text) HESTOR_REQUIRES(m_lock);
    std::string ReadBytesLocked(const TextLocation& location) const HESTOR_REQUIRES(m_lock);
    void WriteHeadersLocked() HESTOR_REQUIRES(m_lock);

    CSerialStorage m_texts HESTOR_GUARDED_BY(m_lock);
    CInfoAnotherSystemLogin m_placeholder HESTOR_GUARDED_BY(m_lock);
    CInfoAnotherSystemLogin m_scratch HESTOR_GUARDED_BY(m_lock);
};

using CUsersStorage = FileStorage<Mivo::CInfoUser>;
using CLoginsStorage = FileStorage<CInfoAnotherSystemLogin>;

// The one logins store of the process, made on first use.
CLoginsStorage& LoginsStorage();

// ---- FileStorageBase bodies ----

template <class T>
const T* FileStorageBase<T>::GetByIndex(int identifier) const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    return GetBySlotLocked(m_index.Find(identifier));
}

template <class T>
bool FileStorageBase<T>::CopyByIndex(int identifier, T& out) const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    const std::uint32_t slot = m_index.Find(identifier);
    if (!IsLiveLocked(slot))
        return false;
    CopyRecordLocked(slot, out);
    return true;
}

template <class T>
const T* FileStorageBase<T>::GetBySlot(std::uint32_t slot) const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    return GetBySlotLocked(slot);
}

template <class T>
bool FileStorageBase<T>::Contains(int identifier) const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    return IsLiveLocked(m_index.Find(identifier));
}

template <class T>
void FileStorageBase<T>::ReleaseByIndex(int identifier)
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    const std::uint32_t slot = m_index.Find(identifier);
    if (IsLiveLocked(slot))
        m_bitmap[slot / 8] &= static_cast<std::uint8_t>(~(1u << (slot % 8)));
}

template <class T>
void FileStorageBase<T>::Close()
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    CloseLocked();
}

template <class T>
std::uint32_t FileStorageBase<T>::GetSlotCount() const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    return m_slotCount;
}

template <class T>
bool FileStorageBase<T>::IsLiveLocked(std::uint32_t slot) const
{
    if (slot == 0 || slot == STORE_NO_SLOT || slot > m_slotCount)
        return false;
    const std::size_t byte = slot / 8;
    return byte < m_bitmap.size() && (m_bitmap[byte] & (1u << (slot % 8))) != 0;
}

template <class T>
const T* FileStorageBase<T>::GetBySlotLocked(std::uint32_t slot) const
{
    if (!IsLiveLocked(slot))
        return nullptr;
    return RecordLocked(slot);
}

template <class T>
T* FileStorageBase<T>::SlotAddressLocked(std::uint32_t slot)
{
    const std::size_t chunk = slot / m_recordsPerChunk;
    try
    {
        if (chunk >= m_chunks.size())
            m_chunks.resize(chunk + 1);
        if (!m_chunks[chunk])
            m_chunks[chunk] = std::make_unique<SlotChunk<T>>(m_recordsPerChunk);
        return &m_chunks[chunk]->Make(slot % m_recordsPerChunk);
    }
    catch (const std::bad_alloc&)
    {
        ThrowSystemError(ENOMEM);
    }
}

template <class T>
bool FileStorageBase<T>::PutLocked(int identifier, const T& object, std::uint32_t* slotOut)
{
    if (identifier < 0)
        return false;
    std::uint32_t slot = m_index.Find(identifier);
    if (slot == STORE_NO_SLOT)
    {
        // Slots are handed out in order and never reach STORE_NO_SLOT: the
        // chunks would run out of memory long before.
        slot = m_slotCount + 1;
        try
        {
            m_index.Set(identifier, slot);
        }
        catch (const std::bad_alloc&)
        {
            ThrowSystemError(ENOMEM);
        }
        m_slotCount = slot;
    }
    const std::size_t byte = slot / 8;
    if (byte >= m_bitmap.size())
    {
        try
        {
            m_bitmap.resize((byte / STORE_BITMAP_STEP + 1) * STORE_BITMAP_STEP, 0);
        }
        catch (const std::bad_alloc&)
        {
            ThrowSystemError(ENOMEM);
        }
    }
    WriteRecordLocked(slot, object);
    m_bitmap[byte] |= static_cast<std::uint8_t>(1u << (slot % 8));
    if (slotOut != nullptr)
        *slotOut = slot;
    return true;
}

template <class T>
void FileStorageBase<T>::CloseLocked()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_slotCount = 0;
    m_index.Clear();
    m_bitmap.clear();
    m_bitmap.shrink_to_fit();
}
} // namespace korrin
