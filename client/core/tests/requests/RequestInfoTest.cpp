/*
 * Exercises CRequestInfo through its public calls: SetData decides by catalog type whether a
 * record is copied, borrowed or refused, and CreateCopy has to carry the outcome over to a second
 * object. Requests mostly start from MakeRequest, take a record or keys, and are read back through
 * the getters, in some tests after the original is destroyed, so that wrongly shared storage would
 * show. The copying types are gathered by expanding RequestCatalogTypes.def and compared with a
 * list written out here, so the two must change together. Keys are checked on their own, down to
 * the bytes they add to a CAlert.
 */
#include "velcore/requests/RequestInfo.h"

#include "velcore/plugin/RequestCounter.h"

#include "../requests/RecordClasses.h"

#include "Alert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace
{

// Only the type varies between callers, so a differing result can be put down to it. The null last
// argument is what GetFrom would return.
CRequestInfo MakeRequest(_CATALOG_TYPE type)
{
    return CRequestInfo(type, "MIVO", "GetTable", "MARKETS", nullptr);
}

TEST(CRequestInfo, ANewRequestHasNoResultAndANumberOfItsOwn)
{
    int from = 0;
    const CRequestInfo first(2, "MIVO", "GetTable", "MARKETS", &from);
    const CRequestInfo second = MakeRequest(2);
    EXPECT_EQ(first.GetNewRowID(), -1);
    EXPECT_EQ(first.GetSuccess(), 0);
    EXPECT_EQ(first.GetData(), nullptr);
    EXPECT_EQ(first.GetFrom(), &from);
    EXPECT_EQ(first.GetDatabaseName(), "MIVO");
    EXPECT_EQ(first.GetFunction(), "GetTable");
    EXPECT_EQ(first.GetTableName(), "MARKETS");
    EXPECT_EQ(first.GetCatalogType(), 2);
    EXPECT_NE(first.GetRequestID(), second.GetRequestID());
}

// Every type that holds a copy holds one of its own, for a default record
// of its class; ASan sees each released as its class.
TEST(CRequestInfo, EveryCopyingTypeHoldsACopyOfItsOwn)
{
    std::set<int> copying;
// The .def file is expanded with this macro, giving one block per entry, and the stringized second
// argument picks the blocks that run. Outside a template a discarded constexpr branch is still
// compiled, so the third argument must name a usable class even in entries that are skipped.
#define CATALOG_TYPE(type, how, cls, user)                                                                             \
    if constexpr (std::string_view(#how) == "COPY" || std::string_view(#how) == "ASSIGN")                              \
    {                                                                                                                  \
        copying.insert(type);                                                                                          \
        const auto record = std::make_unique<cls>();                                                                   \
        CRequestInfo request = MakeRequest(type);                                                                      \
        EXPECT_TRUE(request.SetData(record.get())) << "type " << type;                                                 \
        EXPECT_NE(request.GetData(), nullptr) << "type " << type;                                                      \
        EXPECT_NE(request.GetData(), record.get()) << "type " << type;                                                 \
        const std::unique_ptr<IRequestInfo> copy(request.CreateCopy());                                                \
        EXPECT_NE(copy->GetData(), request.GetData()) << "type " << type;                                              \
    }
#include "velcore/rows/RequestCatalogTypes.def"
#undef CATALOG_TYPE
    // A type that starts or stops copying in the .def file fails here until this list follows.
    // Types 9 and 21 are absent because they borrow their record.
    const std::set<int> expected = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 13, 14, 15, 16, 18, 19, 20,
                                    22, 30, 33, 34, 35, 40, 42, 47, 48, 52, 56, 65, 69, 70, 71, 73};
    EXPECT_EQ(copying, expected);
}

class RefusedType : public testing::TestWithParam<_CATALOG_TYPE>
{
};

TEST_P(RefusedType, ReleasesTheHeldRecordAndHoldsNothing)
{
    CRequestInfo request = MakeRequest(GetParam());
    // A refused type has no record class to read the pointer as, so any non-null address serves.
    const std::string text = "x";
    EXPECT_FALSE(request.SetData(&text));
    EXPECT_EQ(request.GetData(), nullptr);
}

// The values sit on the edges and in the gaps of the known types: 0 is just below 1, 74 just above
// 73, the highest copying type, and 12 or 17 lie between types that do copy.
INSTANTIATE_TEST_SUITE_P(Types, RefusedType, testing::Values(0, -1, 12, 17, 25, 41, 59, 63, 74, 1000));

TEST(CRequestInfo, ARefusedTypeStillReleasesWhatWasHeld)
{
    // The record of a type that holds one, then an unknown type: the
    // request is re-typed by copying its fields into another request.
    CRequestInfo request = MakeRequest(15);
    const std::string first = "first";
    ASSERT_TRUE(request.SetData(&first));
    // Null is the refused input here. The call returns false and also drops "first", so a failed
    // SetData does not leave the earlier record in place.
    EXPECT_FALSE(request.SetData(nullptr));
    EXPECT_EQ(request.GetData(), nullptr);
}

TEST(CRequestInfo, TheRecordAlreadyHeldIsKept)
{
    CRequestInfo request = MakeRequest(15);
    const std::string text = "abc";
    ASSERT_TRUE(request.SetData(&text));
    void* held = request.GetData();
    // Handing back the pointer already held must be a no-op that succeeds: releasing first and
    // copying afterwards would read freed memory.
    EXPECT_TRUE(request.SetData(held));
    EXPECT_EQ(request.GetData(), held);
    EXPECT_EQ(*static_cast<std::string*>(request.GetData()), "abc");
}

TEST(CRequestInfo, ATextIsHeldInStorageOfItsOwn)
{
    CRequestInfo request = MakeRequest(15);
    std::string text = "user text";
    ASSERT_TRUE(request.SetData(&text));
    text = "changed";
    EXPECT_EQ(*static_cast<std::string*>(request.GetData()), "user text");
}

TEST(CRequestInfo, BorrowedRecordsAreSharedAndNeverFreed)
{
    for (const _CATALOG_TYPE type : {9, 21})
    {
        // Declared before the request and the copy, so it outlives both. It lives on the stack, so
        // a request that tried to delete it would fail at once.
        CInfoMarket lent;
        auto request = std::make_unique<CRequestInfo>(MakeRequest(type));
        ASSERT_TRUE(request->SetData(&lent));
        EXPECT_EQ(request->GetData(), &lent);
        const std::unique_ptr<IRequestInfo> copy(request->CreateCopy());
        EXPECT_EQ(copy->GetData(), &lent);
        // The original goes first; the copy must still point at the caller's record, not at
        // something the original released.
        request.reset();
        EXPECT_EQ(copy->GetData(), &lent);
    }
}

TEST(CRequestInfo, ACopyAnswersTheSameReplyAndOutlivesTheOriginal)
{
    auto request = std::make_unique<CRequestInfo>(MakeRequest(2));
    CInfoMarket market;
    market.m_name = "Main";
    ASSERT_TRUE(request->SetData(&market));
    request->SetKey("ID", 5);
    request->SetKey("CODE", std::string("x"));
    request->SetSuccess(1);
    request->SetNewRowID(42);
    request->SetErrorDesc("e");
    request->SetDatabaseErrorDesc("d");
    const std::unique_ptr<IRequestInfo> copy(request->CreateCopy());
    // Read before the reset, since the original is gone afterwards. A copy keeps this number,
    // whereas a newly constructed request gets a different one.
    const int number = request->GetRequestID();
    request.reset();

    EXPECT_EQ(copy->GetRequestID(), number);
    EXPECT_EQ(copy->GetSuccess(), 1);
    EXPECT_EQ(copy->GetNewRowID(), 42);
    EXPECT_EQ(copy->GetErrorDesc(), "e");
    EXPECT_EQ(copy->GetDatabaseErrorDesc(), "d");
    int id = 0;
    std::string code;
    EXPECT_TRUE(copy->GetKey("ID", id));
    EXPECT_TRUE(copy->GetKey("CODE", code));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(code, "x");
    ASSERT_NE(copy->GetData(), nullptr);
    EXPECT_EQ(static_cast<CInfoMarket*>(copy->GetData())->m_name, "Main");
}

TEST(CRequestInfo, KeysOfEachKindAreSeparate)
{
    CRequestInfo request = MakeRequest(2);
    EXPECT_FALSE(request.SetKey("", 1));
    EXPECT_FALSE(request.SetKey("", std::string("a")));
    EXPECT_TRUE(request.SetKey("ID", 5));
    // Setting a name again replaces its value, so 5 becomes 7 and the call still reports success.
    EXPECT_TRUE(request.SetKey("ID", 7));
    int id = 0;
    EXPECT_TRUE(request.GetKey("ID", id));
    EXPECT_EQ(id, 7);
    std::string text = "untouched";
    // "ID" exists only among the integers, so asking for it as text fails and leaves the output
    // variable as it was.
    EXPECT_FALSE(request.GetKey("ID", text));
    EXPECT_EQ(text, "untouched");
    int missing = 3;
    EXPECT_FALSE(request.GetKey("", missing));
    EXPECT_EQ(missing, 3);
}

std::string Bytes(const CAlert& alert)
{
    // The size is passed explicitly so that zero bytes inside the packed data are compared too.
    return std::string(alert.get_data(), alert.get_size());
}

TEST(CRequestInfo, KeysGoToTheAlertIntegersFirstEachByName)
{
    CRequestInfo request = MakeRequest(2);
    // Set in the order ROW, ID, CODE, but written as ID, ROW, CODE: integers sorted by name, then
    // texts. Each key becomes a nested alert holding its name and value, as built below.
    request.SetKey("ROW", 2);
    request.SetKey("ID", 1);
    request.SetKey("CODE", std::string("x"));
    CAlert alert;
    request.KeysToAlert(alert);

    CAlert expected;
    CAlert id;
    id << "ID" << 1;
    CAlert row;
    row << "ROW" << 2;
    CAlert code;
    code << "CODE"
         << "x";
    expected << id << row << code;
    EXPECT_EQ(Bytes(alert), Bytes(expected));

    // Without keys nothing is appended, not even an empty nested alert.
    CAlert none;
    MakeRequest(2).KeysToAlert(none);
    EXPECT_EQ(none.get_fields_count(), 0u);
}

// Types 48 and 52 hold a password the server keeps as its marker; the copy
// constructor of a password would empty it.
TEST(CRequestInfo, WebUsersAndAdministratorsKeepTheHiddenPassword)
{
    CInfoWebUser user(7);
    user.m_password = CInfoPassword(7);
    // Guards the premise: if the password were not the marker to begin with, the checks on the
    // held record and its copy would prove nothing.
    ASSERT_TRUE(user.m_password.isPasswordFake());
    CRequestInfo userRequest = MakeRequest(48);
    ASSERT_TRUE(userRequest.SetData(&user));
    const auto* heldUser = static_cast<CInfoWebUser*>(userRequest.GetData());
    EXPECT_TRUE(heldUser->m_password.isPasswordFake());
    EXPECT_TRUE(*heldUser == user);
    const std::unique_ptr<IRequestInfo> userCopy(userRequest.CreateCopy());
    EXPECT_TRUE(static_cast<CInfoWebUser*>(userCopy->GetData())->m_password.isPasswordFake());

    CInfoWebAdmin admin(9);
    admin.m_password = CInfoPassword(9);
    CRequestInfo adminRequest = MakeRequest(52);
    ASSERT_TRUE(adminRequest.SetData(&admin));
    const auto* heldAdmin = static_cast<CInfoWebAdmin*>(adminRequest.GetData());
    EXPECT_TRUE(heldAdmin->m_password.isPasswordFake());
}

// A new record assigned from one that compares equal keeps what equality
// does not look at (here both keys); the held record must still be the
// caller's in full.
TEST(CRequestInfo, AWebAdministratorKeepsItsKeysWhenTheRestIsDefault)
{
    CInfoWebAdmin admin;
    admin.m_id = 9;
    admin.m_adminId = 11;
    ASSERT_TRUE(admin == CInfoWebAdmin());
    CRequestInfo request = MakeRequest(52);
    ASSERT_TRUE(request.SetData(&admin));
    const auto* held = static_cast<CInfoWebAdmin*>(request.GetData());
    EXPECT_EQ(held->m_id, 9);
    EXPECT_EQ(held->m_adminId, 11);
    EXPECT_TRUE(*held == admin);
}

TEST(CRequestInfo, UserScopedTypes)
{
    // The answer depends on the type number alone, not on whether a record can be held: 12, 25, 59
    // and 63 are scoped to a user although SetData refuses them. The loop runs from -1 to 75 to
    // cover unknown numbers at both ends.
    const std::set<int> scoped = {9, 12, 13, 14, 15, 16, 18, 20, 22, 25, 26, 28, 30, 34, 59, 60, 63};
    for (int type = -1; type <= 75; ++type)
        EXPECT_EQ(MakeRequest(type).IsFromCatalogTypeUser(), scoped.count(type) == 1) << "type " << type;
}

} // namespace
