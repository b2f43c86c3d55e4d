#include "velcore/records/WebRecords.h"

#include "win32ui/winuser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{

class WebClassKey : public testing::TestWithParam<int>
{
};

TEST_P(WebClassKey, OnlyTheEmptyRowIsBuiltFromANumber)
{
    try
    {
        CInfoWebClass built(GetParam());
        FAIL() << "built from " << GetParam();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "psevdoKey must be EMPTY_ROW_KEY");
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, WebClassKey, testing::Values(5, -1, 0, EMPTY_ROW_KEY - 1, EMPTY_ROW_KEY + 1));

TEST(CInfoWebClass, TheEmptyRowIsAnEmptyRecord)
{
    const CInfoWebClass empty;
    const CInfoWebClass row(EMPTY_ROW_KEY);
    EXPECT_EQ(empty.m_value, 10);
    EXPECT_TRUE(empty.m_key.empty());
    EXPECT_TRUE(empty.m_code.empty());
    EXPECT_EQ(empty, row);
}

TEST(CInfoWebClass, CodesCompareIgnoringCaseAndTheKeyTakesNoPart)
{
    CInfoWebClass lower("k1");
    lower.m_code = "abc";
    CInfoWebClass upper("K2");
    upper.m_code = "ABC";
    EXPECT_EQ(lower, upper);

    upper.m_code = "ABD";
    EXPECT_NE(lower, upper);

    // The description is compared exactly.
    upper.m_code = "ABC";
    lower.m_desc = "desc";
    upper.m_desc = "DESC";
    EXPECT_NE(lower, upper);
}

TEST(CInfoWebClass, OrdersByTheKeyIgnoringCase)
{
    const CInfoWebClass a("abc"), b("ABC"), c("abd"), shorter("AB");
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(b < c);
    EXPECT_TRUE(shorter < a);
    EXPECT_FALSE(c < a);
}

TEST(CInfoWebClass, AnEqualSourceLeavesTheKey)
{
    CInfoWebClass target("mine");
    target.m_code = "abc";
    CInfoWebClass source("theirs");
    source.m_code = "ABC";
    target = source;
    EXPECT_EQ(target.m_key, "mine");
    EXPECT_EQ(target.m_code, "abc");

    source.m_value = 11;
    target = source;
    EXPECT_EQ(target.m_key, "theirs");
    EXPECT_EQ(target.m_code, "ABC");
}

class WebClassFromSecClass : public testing::Test
{
protected:
    void SetUp() override { saved_ = GetThreadLocale(); }
    void TearDown() override { SetThreadLocale(saved_); }
    LCID saved_ = 0;
};

TEST_F(WebClassFromSecClass, TakesCodeDescriptionInTheThreadsLanguageFlagAndType)
{
    CInfoSecClass secClass(7);
    secClass.m_code = "TQBR";
    secClass.m_info = "ru";
    secClass.m_infoEng = "en";
    secClass.m_type = 3;

    ASSERT_TRUE(SetThreadLocale(1049));
    const CInfoWebClass russian(secClass, true);
    ASSERT_TRUE(SetThreadLocale(1033));
    const CInfoWebClass english(secClass, false);

    EXPECT_TRUE(russian.m_key.empty());
    EXPECT_EQ(russian.m_code, "TQBR");
    EXPECT_EQ(russian.m_desc, "ru");
    EXPECT_TRUE(russian.m_flag);
    EXPECT_TRUE(russian.m_typeThree);
    EXPECT_EQ(russian.m_value, 10);
    EXPECT_EQ(english.m_desc, "en");
    EXPECT_FALSE(english.m_flag);

    secClass.m_type = 1;
    const CInfoWebClassImport imported(secClass, true);
    EXPECT_FALSE(imported.m_typeThree);
    EXPECT_EQ(imported.m_code, "TQBR");
    EXPECT_EQ(imported.m_desc, "en");
    EXPECT_TRUE(imported.m_flag);
    EXPECT_EQ(imported.m_import, 0);
}

TEST(CInfoWebClassImport, ComparesTheKeyExactlyAndTheCodeIgnoringCase)
{
    CInfoWebClassImport a, b;
    a.m_code = "abc";
    b.m_code = "ABC";
    EXPECT_EQ(a, b);
    a.m_key = "key";
    b.m_key = "KEY";
    EXPECT_NE(a, b);
}

TEST(CInfoWebUser, ADefaultUserHas365DaysAndTheHiddenPassword)
{
    const CInfoWebUser user;
    EXPECT_EQ(user.m_days, 365);
    EXPECT_EQ(user.m_password.showPassword(), std::string(8, '\x01'));
    EXPECT_TRUE(user.m_password.isPasswordFake());
}

TEST(CInfoWebUser, ACopyEmptiesTheMarkerAndAnAssignmentKeepsIt)
{
    const CInfoWebUser stored(3);
    const CInfoWebUser copied(stored);
    EXPECT_TRUE(copied.m_password.isPasswordEmpty());
    EXPECT_NE(copied, stored);

    CInfoWebUser assigned(4);
    assigned = stored;
    EXPECT_TRUE(assigned.m_password.isPasswordFake());
    EXPECT_EQ(assigned, stored);
}

TEST(CInfoWebUser, ClearGivesTheDefaultsBackAndOrderIsById)
{
    CInfoWebUser user(9);
    user.m_days = 30;
    user.m_text3 = "t";
    ASSERT_TRUE(user.m_password.setPassword("secret", "secret"));
    user.Clear();
    EXPECT_EQ(user, CInfoWebUser());
    EXPECT_TRUE(user.m_password.isPasswordFake());

    EXPECT_TRUE(CInfoWebUser(1) < CInfoWebUser(2));
    EXPECT_FALSE(CInfoWebUser(2) < CInfoWebUser(1));
}

TEST(CInfoWebAdmin, TheArgumentSetsBothKeysWhichTakeNoPartInEquality)
{
    const CInfoWebAdmin admin(1234);
    EXPECT_EQ(admin.m_id, 1234);
    EXPECT_EQ(admin.m_adminId, 1234);
    EXPECT_TRUE(admin.m_password.isPasswordFake());

    const CInfoWebAdmin other(99);
    EXPECT_EQ(admin, other);
    EXPECT_TRUE(other < admin);
    EXPECT_FALSE(admin < other);
}

TEST(CInfoWebADMIN_IP, ComparesTheSetsAndClearEmptiesThem)
{
    CInfoWebADMIN_IP a, b;
    a.m_addresses = {"10.0.0.1", "10.0.0.2"};
    b.m_addresses = {"10.0.0.1", "10.0.0.3"};
    EXPECT_NE(a, b);
    b.m_addresses = {"10.0.0.2", "10.0.0.1"};
    EXPECT_EQ(a, b);
    a.Clear();
    EXPECT_TRUE(a.m_addresses.empty());
    EXPECT_EQ(a, CInfoWebADMIN_IP());
}

TEST(CInfoWebSYSPAR, ClearGivesTheDefaults)
{
    CInfoWebSYSPAR parameter;
    parameter.m_int2 = 4;
    parameter.m_text = "x";
    parameter.Clear();
    EXPECT_EQ(parameter, CInfoWebSYSPAR());
}

} // namespace
