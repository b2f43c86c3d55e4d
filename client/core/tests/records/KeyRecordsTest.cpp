#include "velcore/records/KeyRecords.h"

#include <gtest/gtest.h>

namespace
{

const std::string Marker(8, '\x01');

TEST(CInfoPassword, ANewRowIsEmptyAndAStoredRowHoldsTheMarker)
{
    const CInfoPassword typed(EMPTY_ROW_KEY);
    EXPECT_TRUE(typed.isPasswordEmpty());
    EXPECT_FALSE(typed.isPasswordFake());

    for (const CInfoPassword& stored : {CInfoPassword(), CInfoPassword(17)})
    {
        EXPECT_EQ(stored.showPassword(), Marker);
        EXPECT_TRUE(stored.isPasswordFake());
        EXPECT_FALSE(stored.isPasswordEmpty());
        EXPECT_EQ(stored.getPassword(), "");
    }
}

TEST(CInfoPassword, ACopyOfAStoredRowIsEmptyButAnAssignedOneKeepsTheMarker)
{
    const CInfoPassword stored(5);
    const CInfoPassword copied(stored);
    EXPECT_TRUE(copied.isPasswordEmpty());
    EXPECT_FALSE(copied == stored);
    EXPECT_TRUE(copied != stored);

    CInfoPassword assigned(EMPTY_ROW_KEY);
    assigned = stored;
    EXPECT_TRUE(assigned.isPasswordFake());
    EXPECT_TRUE(assigned == stored);
}

TEST(CInfoPassword, APlainPasswordSurvivesCopyAndAssignment)
{
    CInfoPassword source(EMPTY_ROW_KEY);
    ASSERT_TRUE(source.setPassword("s3cret", "s3cret"));
    const CInfoPassword copied(source);
    EXPECT_EQ(copied.showPassword(), "s3cret");
    CInfoPassword assigned;
    assigned = source;
    EXPECT_EQ(assigned.getPassword(), "s3cret");
}

TEST(CInfoPassword, AMismatchedConfirmationKeepsTheOldText)
{
    CInfoPassword password(EMPTY_ROW_KEY);
    ASSERT_TRUE(password.setPassword("first", "first"));
    EXPECT_FALSE(password.setPassword("second", "secomd"));
    EXPECT_EQ(password.showPassword(), "first");
    EXPECT_FALSE(password.setPassword("second", "Second"));
    EXPECT_EQ(password.showPassword(), "first");
}

} // namespace

namespace
{

TEST(CInfoVerbaKey, PointerFormsCopyAndToleratesNull)
{
    CInfoVerbaKey source(3);
    source.m_verbaKeyId = "K1";
    const CInfoVerbaKey copy(&source);
    EXPECT_TRUE(copy == source);
    CInfoVerbaKey target;
    target = &source;
    EXPECT_TRUE(target == source);
    const CInfoVerbaKey* none = nullptr;
    target = none;
    EXPECT_TRUE(target == source);
}

TEST(CInfoRsaKey, ClearGivesTheDefaults)
{
    CInfoRsaKey key(8);
    key.m_rsaKey = "AAAA";
    key.m_keyTime.dwLowDateTime = 1;
    key.Clear();
    EXPECT_TRUE(key == CInfoRsaKey());
}

} // namespace
