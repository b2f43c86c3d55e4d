/*
 * Two stores share one slot scheme: a put reserves a slot through SlotIndex, writes the record,
 * then marks it live, and a read goes from key to slot to record. The users store packs each
 * user's numbers and texts, and decodes them into a caller's object or into a whole record kept
 * until close. The logins store keeps records whole, but their texts lie in CSerialStorage and are
 * named by location. Methods ending in Locked expect the store's lock to be held, and public ones
 * take it once. Allocation failures in the stores leave as FileStorageException through
 * ThrowSystemError.
 */
#include "common/catalogs/FileStorage.h"

#include "kit/Text.h"
#include "common/Vocabulary.h"

#include "Alert.h"

#include <cstring>
#include <type_traits>

namespace korrin
{
namespace
{
constexpr unsigned TEXT_SYSTEM_ERROR = 50404;
// Used only when the plug-in's string table cannot be had: the store must
// still say what failed.
constexpr const char* SYSTEM_ERROR_FALLBACK =
    "System error occurs: (%d) %s\n\nApplication must be restarted!\nConnection will be dropped.";

std::string SystemMessage(int code)
{
    char buffer[256] = {};
    // The GNU form answers a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text != nullptr ? text : "";
}

std::string SystemErrorText(int code)
{
    std::string format = Text(TEXT_SYSTEM_ERROR);
    if (format.empty())
        format = SYSTEM_ERROR_FALLBACK;
    // The format must take an int and then a string, in this order, in the string table as well as
    // in the fallback.
    return FormatText(format.c_str(), code, Bounded(SystemMessage(code)).c_str());
}

// Fibonacci hashing: neighbouring identifiers land far apart, so runs of
// sequential identifiers do not pile up in one probe chain.
std::size_t Hash(std::int32_t key, std::size_t mask) noexcept
{
    // The key goes through uint32 first so that it is widened without sign extension. The high
    // half of the product is used because it mixes best. With 1024 entries, keys 1, 2 and 3 land
    // at 441, 882 and 300.
    const std::uint64_t mixed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> 32) & mask;
}

// Must be a power of two: Grow only doubles it, and Hash and Probe use size minus one as a bit
// mask.
constexpr std::size_t INDEX_FIRST_CAPACITY = 1024;

// The fixed texts of a user, in the order the users store packs them.
template <class User>
struct UserTexts
{
    using Char = std::conditional_t<std::is_const_v<User>, const char, char>;
    // Pointers and sizes are paired by position, and WriteRecordLocked and DecodeLocked both walk
    // them in this order. A text added or moved here must change in both lists, and their count
    // must equal StoredUser::TEXTS.
    explicit UserTexts(User& user)
        : text{user.CryptoType, user.Mode, user.Info, user.Login, user.Person.OrgName,
               user.Person.Name.FirstName, user.Person.Name.MiddleName, user.Person.Name.LastName},
          size{sizeof user.CryptoType, sizeof user.Mode, sizeof user.Info, sizeof user.Login,
               sizeof user.Person.OrgName, sizeof user.Person.Name.FirstName, sizeof user.Person.Name.MiddleName,
               sizeof user.Person.Name.LastName}
    {
    }
    Char* text[8];
    std::size_t size[8];
};
} // namespace

// The text is built here, so what() only returns a stored string and can stay noexcept.
FileStorageException::FileStorageException(int errorCode) : m_code(errorCode), m_text(SystemErrorText(errorCode))
{
}

void ThrowSystemError(int errorCode)
{
    throw FileStorageException(errorCode);
}

// ---- SlotIndex ----

std::size_t SlotIndex::Probe(std::int32_t key) const noexcept
{
    // Needs a table that is not empty and has a free entry, or the loop would not end; Set ensures
    // both by growing before it inserts. Keys are not removed one by one, so a free entry proves
    // the key is absent.
    const std::size_t mask = m_entries.size() - 1;
    std::size_t at = Hash(key, mask);
    while (m_entries[at].key != key && m_entries[at].key != -1)
        at = (at + 1) & mask;
    return at;
}

std::uint32_t SlotIndex::Find(std::int32_t key) const noexcept
{
    // A negative key must stop here: -1 marks free entries, so probing for it would match one of
    // them.
    if (key < 0 || m_entries.empty())
        return STORE_NO_SLOT;
    const Entry& entry = m_entries[Probe(key)];
    return entry.key == key ? entry.slot : STORE_NO_SLOT;
}

void SlotIndex::Grow()
{
    const std::size_t capacity = m_entries.empty() ? INDEX_FIRST_CAPACITY : m_entries.size() * 2;
    // Built aside, so a failed allocation leaves the index as it was.
    std::vector<Entry> grown(capacity, Entry{-1, STORE_NO_SLOT});
    grown.swap(m_entries);
    // The mask has changed with the size, so each key is placed again by its new hash. The keys
    // are distinct and the new table is larger, so every probe ends at a free entry.
    for (const Entry& entry : grown)
    {
        if (entry.key != -1)
            m_entries[Probe(entry.key)] = entry;
    }
}

void SlotIndex::Set(std::int32_t key, std::uint32_t slot)
{
    // A known key is handled before the growth check, so overwriting never enlarges the table or
    // changes the count.
    if (!m_entries.empty())
    {
        Entry& entry = m_entries[Probe(key)];
        if (entry.key == key)
        {
            entry.slot = slot;
            return;
        }
    }
    // At most half full keeps the probe chains short.
    if ((m_count + 1) * 2 > m_entries.size())
        Grow();
    m_entries[Probe(key)] = Entry{key, slot};
    ++m_count;
}

void SlotIndex::Clear() noexcept
{
    // Swapping with an empty vector gives the memory back, which clear() alone need not do. The
    // next Set starts again at the first capacity.
    std::vector<Entry>().swap(m_entries);
    m_count = 0;
}

// ---- the users store ----

FileStorage<Mivo::CInfoUser>::FileStorage() : FileStorageBase<Mivo::CInfoUser>(STORE_USER_RECORD_SIZE)
{
}

bool FileStorage<Mivo::CInfoUser>::Put(int identifier, int position, const Mivo::CInfoUser& user)
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    std::uint32_t slot = STORE_NO_SLOT;
    if (!PutLocked(identifier, user, &slot))
        return false;
    // The position index holds slots, not identifiers, so storing the user again is seen through
    // its position without another update. Setting a position again replaces its slot; other
    // positions recorded for the same user stay.
    if (position >= 0)
    {
        try
        {
            m_positions.Set(position, slot);
        }
        catch (const std::bad_alloc&)
        {
            ThrowSystemError(ENOMEM);
        }
    }
    return true;
}

const Mivo::CInfoUser* FileStorage<Mivo::CInfoUser>::GetByPosition(int position) const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    // An unknown or negative position gives STORE_NO_SLOT, and a released user's slot is no longer
    // live, so both answer null.
    return GetBySlotLocked(m_positions.Find(position));
}

bool FileStorage<Mivo::CInfoUser>::CopyByPosition(int position, Mivo::CInfoUser& out) const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    const Mivo::CInfoUser* user = GetBySlotLocked(m_positions.Find(position));
    if (user == nullptr)
        return false;
    out = *user;
    return true;
}

void FileStorage<Mivo::CInfoUser>::Clear()
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    CloseLocked();
}

// Close in the base reaches this override too, so both ways of emptying drop the positions.
// Freeing m_users destroys the whole records, which ends the life of every address handed out.
void FileStorage<Mivo::CInfoUser>::CloseLocked()
{
    FileStorageBase<Mivo::CInfoUser>::CloseLocked();
    m_positions.Clear();
    std::vector<std::unique_ptr<SlotChunk<StoredUser>>>().swap(m_users);
    std::vector<std::unique_ptr<char[]>>().swap(m_texts);
    m_textUsed = 0;
    m_wholeCount = 0;
}

std::size_t FileStorage<Mivo::CInfoUser>::GetHeldBytes() const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    // Text chunks count in full, however little of them is used, and an index entry counts as two
    // 32-bit numbers. The first user takes slot 1, so its chunk has made two records, 0 and 1, and
    // both are counted.
    std::size_t bytes = m_texts.size() * STORE_GRANULARITY + m_wholeCount * sizeof(Mivo::CInfoUser) +
                        (IndexCapacityLocked() + m_positions.Capacity()) * 2 * sizeof(std::uint32_t);
    for (const auto& chunk : m_users)
        if (chunk)
            bytes += chunk->Made() * sizeof(StoredUser);
    return bytes;
}

const Mivo::CInfoUser* FileStorage<Mivo::CInfoUser>::GetByPersonId(int personId) const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    // A linear scan under the lock, since no index exists by person. It compares the packed
    // records, so a whole record is made only for the user found.
    const std::uint32_t slots = SlotCountLocked();
    for (std::uint32_t slot = 1; slot <= slots; ++slot)
        if (IsLiveLocked(slot) && StoredLocked(slot).personId == personId)
            return RecordLocked(slot);
    return nullptr;
}

FileStorage<Mivo::CInfoUser>::StoredUser& FileStorage<Mivo::CInfoUser>::StoredLocked(std::uint32_t slot) const
{
    // Only for slots written once: their chunk exists and their record is made.
    return (*m_users[slot / GetRecordsPerChunk()])[slot % GetRecordsPerChunk()];
}

char* FileStorage<Mivo::CInfoUser>::TextPlaceLocked(std::uint32_t length, std::uint32_t& chunk,
                                                    std::uint32_t& offset)
{
    try
    {
        // One user's texts stay within one chunk. With 65,500 bytes used, a request for 100 opens
        // a new chunk and leaves the last 36 bytes unused.
        if (m_texts.empty() || m_textUsed + length > STORE_GRANULARITY)
        {
            // Left uninitialised: memory follows the texts written.
            m_texts.reserve(m_texts.size() + 1);
            // The reserve before this line means emplace_back has no need to allocate, so the new
            // array cannot be lost between its creation and its owner.
            m_texts.emplace_back(new char[STORE_GRANULARITY]);
            m_textUsed = 0;
        }
    }
    catch (const std::bad_alloc&)
    {
        ThrowSystemError(ENOMEM);
    }
    chunk = static_cast<std::uint32_t>(m_texts.size() - 1);
    offset = m_textUsed;
    m_textUsed += length;
    return m_texts.back().get() + offset;
}

void FileStorage<Mivo::CInfoUser>::WriteRecordLocked(std::uint32_t slot, const Mivo::CInfoUser& user)
{
    const UserTexts<const Mivo::CInfoUser> texts(user);
    std::uint16_t lengths[StoredUser::TEXTS] = {};
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < StoredUser::TEXTS; ++i)
    {
        // The length is bounded by the buffer, so a text that fills it without a closing zero is
        // still read correctly.
        lengths[i] = static_cast<std::uint16_t>(strnlen(texts.text[i], texts.size[i]));
        total += lengths[i];
    }
    // Everything that can fail comes first, so a failed write leaves the
    // slot's record as it was.
    const std::uint32_t recordsPerChunk = GetRecordsPerChunk();
    const std::size_t chunkNumber = slot / recordsPerChunk;
    StoredUser* stored = nullptr;
    try
    {
        if (chunkNumber >= m_users.size())
            m_users.resize(chunkNumber + 1);
        if (!m_users[chunkNumber])
            m_users[chunkNumber] = std::make_unique<SlotChunk<StoredUser>>(recordsPerChunk);
        stored = &m_users[chunkNumber]->Make(slot % recordsPerChunk);
    }
    catch (const std::bad_alloc&)
    {
        ThrowSystemError(ENOMEM);
    }
    // Worked on as copies, because TextPlaceLocked may throw and the stored location must then
    // still name the old texts.
    std::uint32_t textChunk = stored->textChunk;
    std::uint32_t textOffset = stored->textOffset;
    char* place = nullptr;
    // Texts that fit the room are rewritten in place. After 40 bytes, a rewrite with 25 keeps the
    // place and its room of 40, while one with 60 gets a new place and the old 40 bytes stay
    // unused until close. With no texts at all, place stays null and the copy loop never touches
    // it.
    if (total > stored->room)
        place = TextPlaceLocked(total, textChunk, textOffset);
    else if (total != 0)
        place = m_texts[textChunk].get() + textOffset;
    if (total > stored->room)
        stored->room = static_cast<std::uint16_t>(total);
    stored->textChunk = textChunk;
    stored->textOffset = textOffset;
    for (std::size_t i = 0; i < StoredUser::TEXTS; ++i)
    {
        if (lengths[i] != 0)
        {
            std::memcpy(place, texts.text[i], lengths[i]);
            place += lengths[i];
        }
        stored->lengths[i] = lengths[i];
    }
    stored->userId = user.UserId;
    stored->provider2FAId = user.Provider2FAId;
    stored->authId = user.AuthId;
    stored->personId = user.Person.PersonId;
    stored->orgCode = user.Person.OrgCode;
    stored->orgId = user.Person.OrgId;
    stored->disabled = user.Disabled;
    stored->beginDate = user.BeginDate;
    stored->endDate = user.EndDate;
    stored->lastLogin = user.LastLogin;
    // An address handed out before shows the record stored now.
    if (stored->whole)
        DecodeLocked(*stored, *stored->whole);
}

void FileStorage<Mivo::CInfoUser>::DecodeLocked(const StoredUser& stored, Mivo::CInfoUser& out) const
{
    out.UserId = stored.userId;
    out.Provider2FAId = stored.provider2FAId;
    out.AuthId = stored.authId;
    out.Person.PersonId = stored.personId;
    out.Person.OrgCode = stored.orgCode;
    out.Person.OrgId = stored.orgId;
    out.Disabled = stored.disabled;
    out.BeginDate = stored.beginDate;
    out.EndDate = stored.endDate;
    out.LastLogin = stored.lastLogin;
    const UserTexts<Mivo::CInfoUser> texts(out);
    // Room 0 means no text was ever placed, and there may then be no text chunk to point into.
    const char* from = stored.room != 0 ? m_texts[stored.textChunk].get() + stored.textOffset : nullptr;
    for (std::size_t i = 0; i < StoredUser::TEXTS; ++i)
    {
        const std::size_t length = stored.lengths[i];
        if (length != 0)
        {
            std::memcpy(texts.text[i], from, length);
            from += length;
        }
        // Clears what a longer earlier text left in a reused object. A text that fills its buffer
        // gets no closing zero, just as it was stored.
        std::memset(texts.text[i] + length, 0, texts.size[i] - length);
    }
}

const Mivo::CInfoUser* FileStorage<Mivo::CInfoUser>::RecordLocked(std::uint32_t slot) const
{
    StoredUser& stored = StoredLocked(slot);
    if (!stored.whole)
    {
        try
        {
            // Decoded aside and attached only when complete. WriteRecordLocked later refreshes
            // this same object, so its address stays good.
            auto whole = std::make_unique<Mivo::CInfoUser>();
            DecodeLocked(stored, *whole);
            stored.whole = std::move(whole);
            ++m_wholeCount;
        }
        catch (const std::bad_alloc&)
        {
            ThrowSystemError(ENOMEM);
        }
    }
    return stored.whole.get();
}

void FileStorage<Mivo::CInfoUser>::CopyRecordLocked(std::uint32_t slot, Mivo::CInfoUser& out) const
{
    // Decodes straight into the caller's object, so copying many users does not leave a kept whole
    // record for each.
    DecodeLocked(StoredLocked(slot), out);
}

const Mivo::CInfoUser* FileStorage<Mivo::CInfoUser>::PeekRecordLocked(std::uint32_t slot,
                                                                      Mivo::CInfoUser& scratch) const
{
    const StoredUser& stored = StoredLocked(slot);
    // The whole record, if there is one, matches the packed form because every write refreshes
    // both. Otherwise the caller's scratch is filled, and the answer lives only as long as that
    // scratch.
    if (stored.whole)
        return stored.whole.get();
    DecodeLocked(stored, scratch);
    return &scratch;
}

// ---- CSerialStorage ----

char* CSerialStorage::GetHMap(std::uint32_t mapping)
{
    const std::size_t number = mapping & 0xFFFFu;
    try
    {
        if (number >= m_mappings.size())
            m_mappings.resize(number + 1);
        // Left uninitialised: the system commits the pages as texts reach
        // them, so memory follows the texts written.
        if (!m_mappings[number])
            m_mappings[number].reset(new char[STORE_MAPPING_SIZE]);
    }
    catch (const std::bad_alloc&)
    {
        ThrowSystemError(ENOMEM);
    }
    return m_mappings[number].get();
}

const char* CSerialStorage::GetHMapView(const TextLocation& location) const
{
    const std::size_t number = location.mapping & 0xFFFFu;
    if (number >= m_mappings.size() || !m_mappings[number])
        return nullptr;
    // Added in 64 bits: offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 in 32 bits and pass
    // the check.
    if (static_cast<std::uint64_t>(location.offset) + location.length > STORE_MAPPING_SIZE)
        return nullptr;
    return m_mappings[number].get() + location.offset;
}

char* CSerialStorage::GetHMapView(const TextLocation& location)
{
    return const_cast<char*>(static_cast<const CSerialStorage*>(this)->GetHMapView(location));
}

TextLocation CSerialStorage::GetNextObject(const void* bytes, std::uint32_t length)
{
    // A text never spans two chunks, so one longer than a chunk has no place.
    if (length > STORE_MAPPING_SIZE)
        ThrowSystemError(EMSGSIZE);
    TextLocation next;
    next.length = length;
    // The next free byte follows the last text. If that is 16,777,100 and 200 bytes are to be
    // written, the sum passes 16,777,216, so the text opens the next chunk and 116 bytes stay
    // unused.
    const std::uint64_t offset = static_cast<std::uint64_t>(m_cursor.offset) + m_cursor.length;
    const std::uint32_t mapping = m_cursor.mapping & 0xFFFFu;
    if (offset + length <= STORE_MAPPING_SIZE)
    {
        next.mapping = mapping;
        next.offset = static_cast<std::uint32_t>(offset);
    }
    else
    {
        if (mapping >= STORE_LAST_TEXT_MAPPING)
            ThrowSystemError(ENOSPC);
        next.mapping = mapping + 1;
        next.offset = 0;
    }
    char* place = GetHMap(next.mapping) + next.offset;
    if (length != 0)
        std::memcpy(place, bytes, length);
    // The cursor moves only after the chunk exists and the bytes are copied, so a failed call
    // leaves the next text's place unchanged.
    m_cursor = next;
    return next;
}

void CSerialStorage::Close()
{
    std::vector<std::unique_ptr<char[]>>().swap(m_mappings);
}

// ---- the logins store ----

FileStorage<CInfoAnotherSystemLogin>::FileStorage()
    : FileStorageBase<CInfoAnotherSystemLogin>(sizeof(CInfoAnotherSystemLogin))
{
}

// Stores only the locations in login; the texts they name must already lie in the text store.
bool FileStorage<CInfoAnotherSystemLogin>::Put(int identifier, const CInfoAnotherSystemLogin& login)
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    return PutLocked(identifier, login, nullptr);
}

const CInfoAnotherSystemLogin* FileStorage<CInfoAnotherSystemLogin>::GetByIndex(int identifier) const
{
    // The base would answer null for -1. Its GetByIndex is not virtual, so a call through a base
    // reference does not reach this case. No lock is held here, because both calls take it
    // themselves.
    if (identifier == -1)
        return GetPlaceholder();
    return FileStorageBase<CInfoAnotherSystemLogin>::GetByIndex(identifier);
}

void FileStorage<CInfoAnotherSystemLogin>::Reset()
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    CloseLocked();
    // Close alone empties only the records; this step drops the texts as well. The header records
    // lose their texts here, so they must be written again afterwards.
    m_texts.Close();
    WriteHeadersLocked();
}

void FileStorage<CInfoAnotherSystemLogin>::WriteHeadersLocked()
{
    // The order of the four texts is the order they lie in the text store.
    static const char zeros[HEADER_TEXT_SIZE] = {};
    m_placeholder = CInfoAnotherSystemLogin{};
    m_scratch = CInfoAnotherSystemLogin{};
    m_placeholder.first = m_texts.GetNextObject(zeros, HEADER_TEXT_SIZE);
    m_placeholder.second = m_texts.GetNextObject(zeros, HEADER_TEXT_SIZE);
    m_scratch.first = m_texts.GetNextObject(zeros, HEADER_TEXT_SIZE);
    m_scratch.second = m_texts.GetNextObject(zeros, HEADER_TEXT_SIZE);
}

const CInfoAnotherSystemLogin* FileStorage<CInfoAnotherSystemLogin>::GetPlaceholder() const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    return &m_placeholder;
}

CInfoAnotherSystemLogin FileStorage<CInfoAnotherSystemLogin>::GetScratch() const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    return m_scratch;
}

bool FileStorage<CInfoAnotherSystemLogin>::ReadFromAlert(CAlert& row)
{
    int identifier = -1;
    std::string first;
    std::string second;
    // The whole row is read before anything is stored, so a malformed row
    // leaves the store as it was.
    row >> identifier >> first >> second;
    if (identifier < 0)
        return false;
    // Both sizes are checked before either text is appended, so an oversized second text does not
    // leave the first one stored without a record.
    if (first.size() > STORE_MAPPING_SIZE || second.size() > STORE_MAPPING_SIZE)
        ThrowSystemError(EMSGSIZE);
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    CInfoAnotherSystemLogin login;
    login.identifier = identifier;
    login.first = m_texts.GetNextObject(first.data(), static_cast<std::uint32_t>(first.size()));
    login.second = m_texts.GetNextObject(second.data(), static_cast<std::uint32_t>(second.size()));
    return PutLocked(identifier, login, nullptr);
}

std::string FileStorage<CInfoAnotherSystemLogin>::ReadBytesLocked(const TextLocation& location) const
{
    const char* bytes = m_texts.GetHMapView(location);
    return bytes != nullptr ? std::string(bytes, location.length) : std::string();
}

std::string FileStorage<CInfoAnotherSystemLogin>::ReadBytes(const TextLocation& location) const
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    return ReadBytesLocked(location);
}

void FileStorage<CInfoAnotherSystemLogin>::WriteTextLocked(TextLocation& location, const std::string& text)
{
    // The length is also the room: once 1,024 bytes are overwritten with 10, a later text of 20
    // gets a new place. A copied location names the same bytes, so a write in place also changes
    // what its other copies read.
    if (text.size() <= location.length)
    {
        char* place = m_texts.GetHMapView(location);
        if (place != nullptr)
        {
            std::memcpy(place, text.data(), text.size());
            location.length = static_cast<std::uint32_t>(text.size());
            return;
        }
    }
    // Longer than the old text, or the old text is gone (written before the
    // last Reset): a new place; the old bytes are not reused.
    if (text.size() > STORE_MAPPING_SIZE)
        ThrowSystemError(EMSGSIZE);
    location = m_texts.GetNextObject(text.data(), static_cast<std::uint32_t>(text.size()));
}

void FileStorage<CInfoAnotherSystemLogin>::WriteText(TextLocation& location, const std::string& text)
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    WriteTextLocked(location, text);
}

void FileStorage<CInfoAnotherSystemLogin>::CopyRecord(CInfoAnotherSystemLogin& destination,
                                                      const CInfoAnotherSystemLogin& source)
{
    hestor::ExclusiveLock<hestor::Mutex> hold(m_lock);
    // Both texts are read first: source and destination may share a text.
    const std::string first = ReadBytesLocked(source.first);
    const std::string second = ReadBytesLocked(source.second);
    destination.identifier = source.identifier;
    WriteTextLocked(destination.first, first);
    WriteTextLocked(destination.second, second);
}

CLoginsStorage& LoginsStorage()
{
    // Constructed once, on the first call, even if several threads arrive together. The header
    // records have no texts until Reset is called.
    static CLoginsStorage store;
    return store;
}
} // namespace korrin
