// The object store: slot rules of both stores, the users' positions, the
// logins' texts and header records, the sparse index, and the lock that
// lets the users loader fill the store while the window thread reads it.
#include "common/catalogs/FileStorage.h"
#include "common/tests/ThreadTexts.h"

#include "Alert.h"

#include "windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace korrin;

using korrin_test::EnglishTexts;

namespace
{
Mivo::CInfoUser User(int id)
{
    Mivo::CInfoUser user(id);
    const std::string last = "Last" + std::to_string(id);
    std::strncpy(user.Person.Name.LastName, last.c_str(), sizeof user.Person.Name.LastName - 1);
    return user;
}

// One step of a script run on a fresh store; "expect" is what the step
// answers: a bool, a slot number, or the identifier of the record found
// (-2: none).
enum class Op
{
    Put,       // Put(arg): expect 1 stored, 0 refused
    Release,   // ReleaseByIndex(arg)
    Contains,  // Contains(arg): expect 1 / 0
    ByIndex,   // GetByIndex(arg): expect the record's identifier or -2
    BySlot,    // GetBySlot(arg): expect the record's identifier or -2
    SlotCount, // GetSlotCount(): expect the count
    Close,     // Close()
};
struct Step
{
    Op op;
    int arg;
    int expect;
};
struct Script
{
    const char* name;
    std::vector<Step> steps;
};

const Script SLOT_SCRIPTS[] = {
    {"first identifier 0 gets slot 1",
     {{Op::Put, 0, 1}, {Op::SlotCount, 0, 1}, {Op::BySlot, 1, 0}, {Op::ByIndex, 0, 0}}},
    {"storing twice uses one slot",
     {{Op::Put, 5, 1}, {Op::Put, 5, 1}, {Op::SlotCount, 0, 1}, {Op::BySlot, 1, 5}, {Op::BySlot, 2, -2}}},
    {"released is absent, a new Put reuses its slot",
     {{Op::Put, 3, 1},
      {Op::Put, 4, 1},
      {Op::Release, 3, 0},
      {Op::Contains, 3, 0},
      {Op::ByIndex, 3, -2},
      {Op::BySlot, 1, -2},
      {Op::Contains, 4, 1},
      {Op::Put, 3, 1},
      {Op::SlotCount, 0, 2},
      {Op::BySlot, 1, 3},
      {Op::Contains, 3, 1}}},
    {"slot 0 and slots above the count are empty",
     {{Op::Put, 9, 1}, {Op::BySlot, 0, -2}, {Op::BySlot, 2, -2}, {Op::BySlot, 100000, -2}}},
    {"a negative identifier is refused",
     {{Op::Put, -1, 0},
      {Op::Put, -2147483647, 0},
      {Op::SlotCount, 0, 0},
      {Op::ByIndex, -1, -2},
      {Op::Contains, -1, 0}}},
    {"identifiers far apart take neighbouring slots",
     {{Op::Put, 2000000000, 1},
      {Op::Put, 16384, 1},
      {Op::Put, 2147483647, 1},
      {Op::SlotCount, 0, 3},
      {Op::BySlot, 1, 2000000000},
      {Op::BySlot, 3, 2147483647},
      {Op::ByIndex, 16383, -2}}},
    {"release of an unknown or released identifier changes nothing",
     {{Op::Put, 1, 1},
      {Op::Release, 2, 0},
      {Op::Release, 1, 0},
      {Op::Release, 1, 0},
      {Op::SlotCount, 0, 1},
      {Op::Contains, 1, 0}}},
    {"Close empties and numbers slots afresh",
     {{Op::Put, 10, 1},
      {Op::Put, 11, 1},
      {Op::Close, 0, 0},
      {Op::SlotCount, 0, 0},
      {Op::Contains, 10, 0},
      {Op::BySlot, 1, -2},
      {Op::Put, 11, 1},
      {Op::BySlot, 1, 11},
      {Op::ByIndex, 10, -2}}},
};

int Found(const Mivo::CInfoUser* user)
{
    return user != nullptr ? user->UserId : -2;
}
int Found(const CInfoAnotherSystemLogin* login)
{
    return login != nullptr ? login->identifier : -2;
}

Mivo::CInfoUser Record(Mivo::CInfoUser*, int id)
{
    return User(id);
}
CInfoAnotherSystemLogin Record(CInfoAnotherSystemLogin*, int id)
{
    CInfoAnotherSystemLogin login;
    login.identifier = id;
    return login;
}
bool PutInto(CUsersStorage& store, int id, const Mivo::CInfoUser& user)
{
    return store.Put(id, -1, user);
}
bool PutInto(CLoginsStorage& store, int id, const CInfoAnotherSystemLogin& login)
{
    return store.Put(id, login);
}

template <class Store, class T>
void RunScript(const Script& script)
{
    Store store;
    for (std::size_t i = 0; i < script.steps.size(); ++i)
    {
        const Step& step = script.steps[i];
        SCOPED_TRACE(std::string(script.name) + ", step " + std::to_string(i + 1));
        switch (step.op)
        {
        case Op::Put:
            EXPECT_EQ(PutInto(store, step.arg, Record(static_cast<T*>(nullptr), step.arg)), step.expect == 1);
            break;
        case Op::Release:
            store.ReleaseByIndex(step.arg);
            break;
        case Op::Contains:
            EXPECT_EQ(store.Contains(step.arg), step.expect == 1);
            break;
        case Op::ByIndex:
            EXPECT_EQ(Found(store.GetByIndex(step.arg)), step.expect);
            break;
        case Op::BySlot:
            EXPECT_EQ(Found(store.GetBySlot(static_cast<std::uint32_t>(step.arg))), step.expect);
            break;
        case Op::SlotCount:
            EXPECT_EQ(store.GetSlotCount(), static_cast<std::uint32_t>(step.expect));
            break;
        case Op::Close:
            store.Close();
            break;
        }
    }
}
} // namespace

TEST(FileStorage, SlotRulesOfTheUsersStore)
{
    for (const Script& script : SLOT_SCRIPTS)
        RunScript<CUsersStorage, Mivo::CInfoUser>(script);
}

// The logins store answers index -1 with its placeholder, so the scripts'
// "nothing at -1" rows are left to the users store.
TEST(FileStorage, SlotRulesOfTheLoginsStore)
{
    for (const Script& script : SLOT_SCRIPTS)
    {
        Script logins{script.name, {}};
        for (const Step& step : script.steps)
            if (!(step.op == Op::ByIndex && step.arg == -1))
                logins.steps.push_back(step);
        RunScript<CLoginsStorage, CInfoAnotherSystemLogin>(logins);
    }
}

TEST(FileStorage, ChunkSizesFollowTheRecordSizes)
{
    EXPECT_EQ(CUsersStorage().GetRecordsPerChunk(), 15947u);
    EXPECT_EQ(CLoginsStorage().GetRecordsPerChunk(), 599186u);
}

// The first record of the second chunk is the slot numbered like the
// records per chunk; the records of the first chunk stay readable beside it.
TEST(FileStorage, RecordsAcrossTheFirstChunkBoundary)
{
    CUsersStorage store;
    const int count = static_cast<int>(store.GetRecordsPerChunk()) + 1;
    for (int id = 0; id < count; ++id)
        ASSERT_TRUE(store.Put(id * 3, -1, User(id * 3)));
    for (const std::uint32_t slot :
         {1u, store.GetRecordsPerChunk() - 1, store.GetRecordsPerChunk(), store.GetRecordsPerChunk() + 1})
    {
        SCOPED_TRACE(slot);
        const Mivo::CInfoUser* user = store.GetBySlot(slot);
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->UserId, static_cast<int>(slot - 1) * 3);
        EXPECT_STREQ(user->Person.Name.LastName, ("Last" + std::to_string((slot - 1) * 3)).c_str());
    }
    const Mivo::CInfoUser* first = store.GetByIndex(0);
    const Mivo::CInfoUser* last = store.GetByIndex((count - 1) * 3);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->UserId, 0);
}

TEST(FileStorage, StoringAgainOverwritesTheRecord)
{
    CUsersStorage store;
    ASSERT_TRUE(store.Put(42, -1, User(42)));
    Mivo::CInfoUser changed = User(42);
    std::strcpy(changed.Login, "changed");
    ASSERT_TRUE(store.Put(42, -1, changed));
    Mivo::CInfoUser copy;
    ASSERT_TRUE(store.CopyByIndex(42, copy));
    EXPECT_STREQ(copy.Login, "changed");
    EXPECT_FALSE(store.CopyByIndex(43, copy));
    EXPECT_STREQ(copy.Login, "changed");
}

namespace
{
// A user with every field set; fill decides whether the texts fill their
// whole buffers (no terminator) or only part of them.
Mivo::CInfoUser FullUser(int id, bool fill, char letter)
{
    Mivo::CInfoUser user(id);
    auto text = [&](char* buffer, std::size_t size)
    {
        const std::size_t length = fill ? size : size / 3;
        for (std::size_t i = 0; i < length; ++i)
            buffer[i] = static_cast<char>(letter + i % 7);
    };
    text(user.CryptoType, sizeof user.CryptoType);
    text(user.Mode, sizeof user.Mode);
    text(user.Info, sizeof user.Info);
    text(user.Login, sizeof user.Login);
    text(user.Person.OrgName, sizeof user.Person.OrgName);
    text(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName);
    text(user.Person.Name.MiddleName, sizeof user.Person.Name.MiddleName);
    text(user.Person.Name.LastName, sizeof user.Person.Name.LastName);
    user.Provider2FAId = id + 1;
    user.AuthId = id + 2;
    user.Disabled = true;
    user.Person.PersonId = id + 3;
    user.Person.OrgCode = id + 4;
    user.Person.OrgId = id + 5;
    user.BeginDate = FileTime(SYSTEMTIME{2026, 12, 3, 30, 10, 20, 30, 400});
    user.EndDate = FileTime(SYSTEMTIME{2027, 1, 5, 1, 1, 2, 3, 4});
    user.LastLogin = LastLoginInfo(SYSTEMTIME{2026, 11, 1, 2, 3, 4, 5, 6}, false, "10.0.0.1", "10.0.0.2", 1, false,
                                   id, true);
    return user;
}

// Equal field by field and every text buffer equal byte for byte.
void ExpectSameUser(const Mivo::CInfoUser& got, const Mivo::CInfoUser& want)
{
    EXPECT_TRUE(got == want);
    EXPECT_EQ(got.UserId, want.UserId);
    EXPECT_EQ(got.Provider2FAId, want.Provider2FAId);
    EXPECT_EQ(got.AuthId, want.AuthId);
    EXPECT_EQ(got.Disabled, want.Disabled);
    EXPECT_TRUE(got.Person == want.Person);
    EXPECT_EQ(got.Person.PersonId, want.Person.PersonId);
    EXPECT_EQ(got.Person.OrgCode, want.Person.OrgCode);
    EXPECT_EQ(got.Person.OrgId, want.Person.OrgId);
    EXPECT_TRUE(got.BeginDate == want.BeginDate);
    EXPECT_TRUE(got.EndDate == want.EndDate);
    EXPECT_TRUE(got.LastLogin == want.LastLogin);
    EXPECT_EQ(got.LastLogin.GetLastIP(), want.LastLogin.GetLastIP());
    EXPECT_EQ(std::memcmp(got.CryptoType, want.CryptoType, sizeof got.CryptoType), 0);
    EXPECT_EQ(std::memcmp(got.Mode, want.Mode, sizeof got.Mode), 0);
    EXPECT_EQ(std::memcmp(got.Info, want.Info, sizeof got.Info), 0);
    EXPECT_EQ(std::memcmp(got.Login, want.Login, sizeof got.Login), 0);
    EXPECT_EQ(std::memcmp(got.Person.OrgName, want.Person.OrgName, sizeof got.Person.OrgName), 0);
    EXPECT_EQ(std::memcmp(&got.Person.Name, &want.Person.Name, sizeof got.Person.Name), 0);
}
} // namespace

// Every way out of the store gives back the user as it was stored, texts
// that fill their whole buffer included; storing a user again with longer
// or shorter texts neither loses them nor touches a neighbour's.
TEST(FileStorage, UsersComeBackWhole)
{
    CUsersStorage store;
    const Mivo::CInfoUser shortTexts = FullUser(10, false, 'a');
    const Mivo::CInfoUser longTexts = FullUser(10, true, 'k');
    const Mivo::CInfoUser neighbour = FullUser(11, true, 'A');
    const Mivo::CInfoUser empty(12);
    ASSERT_TRUE(store.Put(10, 0, shortTexts));
    ASSERT_TRUE(store.Put(11, 1, neighbour));
    ASSERT_TRUE(store.Put(12, 2, empty));
    for (const Mivo::CInfoUser* want : {&shortTexts, &longTexts, &shortTexts, &longTexts})
    {
        ASSERT_TRUE(store.Put(10, 0, *want));
        Mivo::CInfoUser copy;
        ASSERT_TRUE(store.CopyByIndex(10, copy));
        ExpectSameUser(copy, *want);
        ASSERT_TRUE(store.CopyByPosition(0, copy));
        ExpectSameUser(copy, *want);
        bool read = false;
        store.ReadByIndex(10,
                          [&](const Mivo::CInfoUser* user)
                          {
                              ASSERT_NE(user, nullptr);
                              ExpectSameUser(*user, *want);
                              read = true;
                          });
        EXPECT_TRUE(read);
        ASSERT_TRUE(store.CopyByIndex(11, copy));
        ExpectSameUser(copy, neighbour);
        ASSERT_TRUE(store.CopyByIndex(12, copy));
        ExpectSameUser(copy, empty);
    }
    const Mivo::CInfoUser* kept = store.GetByIndex(10);
    ASSERT_NE(kept, nullptr);
    ExpectSameUser(*kept, longTexts);
    ExpectSameUser(*store.GetByIndex(11), neighbour);
}

// An address handed out stays the user's until the store is emptied, and
// shows what is stored under the user later, wherever it was asked for.
TEST(FileStorage, AUsersAddressFollowsLaterStores)
{
    CUsersStorage store;
    ASSERT_TRUE(store.Put(5, 0, FullUser(5, false, 'a')));
    ASSERT_TRUE(store.Put(6, 1, FullUser(6, false, 'b')));
    const Mivo::CInfoUser* kept = store.GetByIndex(5);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(store.GetByPosition(0), kept);
    EXPECT_EQ(store.GetBySlot(1), kept);
    const Mivo::CInfoUser changed = FullUser(5, true, 'x');
    ASSERT_TRUE(store.Put(5, 0, changed));
    ExpectSameUser(*kept, changed);
    EXPECT_EQ(store.GetByIndex(5), kept);
    store.ReleaseByIndex(5);
    EXPECT_EQ(store.GetByIndex(5), nullptr);
    ASSERT_TRUE(store.Put(5, 0, User(5)));
    EXPECT_EQ(store.GetByIndex(5), kept);
    EXPECT_STREQ(kept->Person.Name.LastName, "Last5");
    EXPECT_EQ(kept->Login[0], '\0');
    ExpectSameUser(*store.GetByIndex(6), FullUser(6, false, 'b'));
}

TEST(FileStorage, UsersByPersonId)
{
    CUsersStorage store;
    Mivo::CInfoUser first = User(30);
    first.Person.PersonId = 900;
    Mivo::CInfoUser second = User(31);
    second.Person.PersonId = 900;
    ASSERT_TRUE(store.Put(30, -1, first));
    ASSERT_TRUE(store.Put(31, -1, second));
    ASSERT_TRUE(store.Put(32, -1, User(32)));
    EXPECT_EQ(Found(store.GetByPersonId(900)), 30);
    EXPECT_EQ(store.GetByPersonId(900), store.GetByIndex(30));
    store.ReleaseByIndex(30);
    EXPECT_EQ(Found(store.GetByPersonId(900)), 31);
    EXPECT_EQ(Found(store.GetByPersonId(901)), -2);
    store.Close();
    EXPECT_EQ(Found(store.GetByPersonId(900)), -2);
}

TEST(FileStorage, UsersByPosition)
{
    CUsersStorage store;
    ASSERT_TRUE(store.Put(100, 0, User(100)));
    ASSERT_TRUE(store.Put(7, 1, User(7)));
    ASSERT_TRUE(store.Put(55, -1, User(55))); // fetched on its own: no position
    EXPECT_EQ(Found(store.GetByPosition(0)), 100);
    EXPECT_EQ(Found(store.GetByPosition(1)), 7);
    EXPECT_EQ(Found(store.GetByPosition(2)), -2);
    EXPECT_EQ(Found(store.GetByPosition(-1)), -2);
    // A page read again puts another user at position 1.
    ASSERT_TRUE(store.Put(8, 1, User(8)));
    EXPECT_EQ(Found(store.GetByPosition(1)), 8);
    // A released user is absent at its position too.
    store.ReleaseByIndex(100);
    EXPECT_EQ(Found(store.GetByPosition(0)), -2);
    Mivo::CInfoUser copy;
    EXPECT_TRUE(store.CopyByPosition(1, copy));
    EXPECT_EQ(copy.UserId, 8);
}

// After Clear or Close the slots are numbered afresh: a position left behind
// would name whichever new user got its old slot.
TEST(FileStorage, EmptyingForgetsThePositions)
{
    for (const bool clear : {true, false})
    {
        SCOPED_TRACE(clear ? "Clear" : "Close");
        CUsersStorage store;
        ASSERT_TRUE(store.Put(100, 0, User(100)));
        if (clear)
            store.Clear();
        else
            store.Close();
        ASSERT_TRUE(store.Put(200, 5, User(200)));
        EXPECT_EQ(Found(store.GetByPosition(0)), -2);
        EXPECT_EQ(Found(store.GetByPosition(5)), 200);
    }
}

TEST(FileStorage, SparseIndexFindsEveryKeyAndHoldsMemoryByCount)
{
    SlotIndex index;
    EXPECT_EQ(index.Find(0), STORE_NO_SLOT);
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 0; i < 5000; ++i)
        keys.push_back(i * 400000); // up to 2,000,000,000
    for (std::int32_t i = 0; i < 3000; ++i)
        keys.push_back(2147483647 - i); // a dense run at the top
    for (std::size_t i = 0; i < keys.size(); ++i)
        index.Set(keys[i], static_cast<std::uint32_t>(i + 1));
    index.Set(keys[10], 99999); // setting again replaces
    EXPECT_EQ(index.Size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(index.Find(keys[i]), i == 10 ? 99999u : static_cast<std::uint32_t>(i + 1)) << keys[i];
    EXPECT_EQ(index.Find(1), STORE_NO_SLOT);
    EXPECT_EQ(index.Find(-1), STORE_NO_SLOT);
    // Room for the keys stored, not for the largest of them.
    EXPECT_LE(index.Capacity(), keys.size() * 4);
    index.Clear();
    EXPECT_EQ(index.Find(keys[0]), STORE_NO_SLOT);
    EXPECT_EQ(index.Capacity(), 0u);
}

// The users loader fills the store on its own thread while the window thread
// looks users up; every copy read must be a whole record.
TEST(FileStorage, FillingThreadAndReadingThread)
{
    CUsersStorage store;
    constexpr int count = 40000; // more than two chunks, so chunks are added while reading
    std::atomic<bool> done{false};
    std::thread filler(
        [&]
        {
            for (int id = 0; id < count; ++id)
                store.Put(id * 7, id, User(id * 7));
            done = true;
        });
    int torn = 0;
    int seen = 0;
    while (!done)
    {
        for (int id = 0; id < count; id += 997)
        {
            Mivo::CInfoUser copy;
            if (store.CopyByIndex(id * 7, copy))
            {
                ++seen;
                if (copy.UserId != id * 7 || std::string(copy.Person.Name.LastName) != "Last" + std::to_string(id * 7))
                    ++torn;
            }
        }
    }
    filler.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(store.GetSlotCount(), static_cast<std::uint32_t>(count));
    EXPECT_EQ(Found(store.GetByPosition(count - 1)), (count - 1) * 7);
    (void)seen;
}

// ---- the logins store's texts ----

namespace
{
CAlert LoginRow(int id, const std::string& first, const std::string& second)
{
    CAlert row;
    row << id << first << second;
    row.set_begin();
    return row;
}
} // namespace

TEST(FileStorage, LoginTextsReadBackUnchanged)
{
    struct Case
    {
        const char* name;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"empty texts", "", ""},
        {"short", "ivanov", "DOMAIN\\ivanov"},
        {"1,023 bytes", std::string(1023, 'a'), "x"},
        {"1,024 bytes", std::string(1024, 'b'), std::string(1024, 'c')},
        {"5,000 bytes", std::string(5000, 'd'), std::string(4999, 'e') + "!"},
        {"zero bytes inside", std::string("a\0b", 3), std::string(2, '\0')},
    };
    CLoginsStorage store;
    store.Reset();
    int id = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAlert row = LoginRow(id, c.first, c.second);
        ASSERT_TRUE(store.ReadFromAlert(row));
        const CInfoAnotherSystemLogin* login = store.GetByIndex(id);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->identifier, id);
        EXPECT_EQ(store.ReadBytes(login->first), c.first);
        EXPECT_EQ(store.ReadBytes(login->second), c.second);
        ++id;
    }
}

TEST(FileStorage, MalformedOrNegativeLoginRowStoresNothing)
{
    CLoginsStorage store;
    store.Reset();
    CAlert shortRow;
    shortRow << 5 << std::string("only one text");
    shortRow.set_begin();
    EXPECT_THROW(store.ReadFromAlert(shortRow), CAlertException);
    CAlert wrongType;
    wrongType << std::string("5") << std::string("a") << std::string("b");
    wrongType.set_begin();
    EXPECT_THROW(store.ReadFromAlert(wrongType), CAlertException);
    CAlert negative = LoginRow(-3, "a", "b");
    EXPECT_FALSE(store.ReadFromAlert(negative));
    EXPECT_EQ(store.GetSlotCount(), 0u);
    EXPECT_FALSE(store.Contains(5));
}

TEST(FileStorage, ResetLeavesOnlyTheHeaderRecords)
{
    CLoginsStorage store;
    CAlert row = LoginRow(12, "login", "domain");
    ASSERT_TRUE(store.ReadFromAlert(row));
    store.Reset();
    EXPECT_FALSE(store.Contains(12));
    EXPECT_EQ(store.GetSlotCount(), 0u);
    const CInfoAnotherSystemLogin* placeholder = store.GetByIndex(-1);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder, store.GetPlaceholder());
    EXPECT_EQ(placeholder->identifier, -1);
    const CInfoAnotherSystemLogin scratch = store.GetScratch();
    EXPECT_EQ(scratch.identifier, -1);
    for (const TextLocation* text : {&placeholder->first, &placeholder->second, &scratch.first, &scratch.second})
        EXPECT_EQ(store.ReadBytes(*text), std::string(CLoginsStorage::HEADER_TEXT_SIZE, '\0'));
    // Written in the order placeholder first, placeholder second, scratch
    // first, scratch second, one after another.
    EXPECT_EQ(placeholder->second.offset, placeholder->first.offset + 1024);
    EXPECT_EQ(scratch.first.offset, placeholder->second.offset + 1024);
    EXPECT_EQ(scratch.second.offset, scratch.first.offset + 1024);
}

// A new login is edited in a copy of the scratch record: texts that fit the
// scratch's 1,024 bytes are written in place, longer ones elsewhere.
TEST(FileStorage, WriteTextInPlaceOrElsewhere)
{
    CLoginsStorage store;
    store.Reset();
    CInfoAnotherSystemLogin login = store.GetScratch();
    const TextLocation before = login.first;
    store.WriteText(login.first, "short login");
    EXPECT_EQ(login.first.mapping, before.mapping);
    EXPECT_EQ(login.first.offset, before.offset);
    EXPECT_EQ(login.first.length, 11u);
    EXPECT_EQ(store.ReadBytes(login.first), "short login");

    const std::string longer(2000, 'L');
    store.WriteText(login.first, longer);
    EXPECT_NE(login.first.offset, before.offset);
    EXPECT_EQ(store.ReadBytes(login.first), longer);
    // The scratch record itself is untouched by edits of its copy's texts'
    // lengths (its own location still says 1,024 bytes).
    EXPECT_EQ(store.GetScratch().first.length, 1024u);

    login.identifier = 77;
    store.WriteText(login.second, "domain");
    ASSERT_TRUE(store.Put(77, login));
    CInfoAnotherSystemLogin copy = store.GetScratch();
    store.CopyRecord(copy, *store.GetByIndex(77));
    EXPECT_EQ(copy.identifier, 77);
    EXPECT_EQ(store.ReadBytes(copy.first), longer);
    EXPECT_EQ(store.ReadBytes(copy.second), "domain");
}

TEST(FileStorage, TextsGoToTheNextChunkWhenTheyDoNotFit)
{
    CSerialStorage texts;
    const std::string big(STORE_MAPPING_SIZE - 100, 'x');
    const TextLocation first = texts.GetNextObject(big.data(), static_cast<std::uint32_t>(big.size()));
    EXPECT_EQ(first.mapping, 0u);
    EXPECT_EQ(first.offset, 0u);
    const std::string hundred(100, 'h');
    const TextLocation fits = texts.GetNextObject(hundred.data(), 100);
    EXPECT_EQ(fits.mapping, 0u);
    EXPECT_EQ(fits.offset, STORE_MAPPING_SIZE - 100);
    const TextLocation next = texts.GetNextObject("y", 1);
    EXPECT_EQ(next.mapping, 1u);
    EXPECT_EQ(next.offset, 0u);
    ASSERT_NE(texts.GetHMapView(next), nullptr);
    EXPECT_EQ(*texts.GetHMapView(next), 'y');
    EXPECT_EQ(std::string(texts.GetHMapView(first), 5), "xxxxx");

    // Close forgets the chunks but not the cursor: chunk numbers are not
    // reused, and a location from before reads as nothing.
    texts.Close();
    EXPECT_EQ(texts.GetHMapView(next), nullptr);
    const TextLocation after = texts.GetNextObject("z", 1);
    EXPECT_EQ(after.mapping, 1u);
    EXPECT_EQ(after.offset, 1u);
    EXPECT_EQ(*texts.GetHMapView(after), 'z');
}

TEST(FileStorage, BadLocationsReadAsNothing)
{
    CLoginsStorage store;
    store.Reset();
    const TextLocation cases[] = {
        {7, 0, 1},                                              // a chunk never made
        {0, static_cast<std::uint32_t>(STORE_MAPPING_SIZE), 1}, // past the chunk's end
        {0, 10, 0xFFFFFFFFu},                                   // a length past the end
    };
    for (const TextLocation& location : cases)
        EXPECT_EQ(store.ReadBytes(location), "");
}

TEST(FileStorage, TextLongerThanAChunkFailsWithTheSystemErrorText)
{
    EnglishTexts english;
    CLoginsStorage store;
    store.Reset();
    CInfoAnotherSystemLogin login = store.GetScratch();
    const TextLocation before = login.first;
    try
    {
        store.WriteText(login.first, std::string(STORE_MAPPING_SIZE + 1, 'q'));
        FAIL() << "no exception";
    }
    catch (const FileStorageException& e)
    {
        EXPECT_EQ(e.GetErrorCode(), EMSGSIZE);
        char expected[512];
        std::snprintf(expected, sizeof expected,
                      "System error occurs: (%d) %s\n\nApplication must be restarted!\nConnection will be dropped.",
                      EMSGSIZE, std::strerror(EMSGSIZE));
        EXPECT_STREQ(e.what(), expected);
    }
    EXPECT_EQ(login.first.offset, before.offset);
    EXPECT_EQ(login.first.length, before.length);
}

TEST(FileStorage, SystemErrorTextInRussian)
{
    const FileStorageException e = []
    {
        const korrin_test::ThreadTexts russian(1049);
        return FileStorageException(ENOMEM);
    }();
    // The plug-in's texts are in code page 1251.
    const std::string head = IconvConvert("Произошла системная ошибка: (" + std::to_string(ENOMEM) + ") ", false);
    EXPECT_EQ(std::string(e.what()).rfind(head, 0), 0u) << IconvConvert(e.what(), true);
}
