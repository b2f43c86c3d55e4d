#include "SectionFixture.h"
#include "model/ListOrderings.h"
#include "model/UserSections.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class UserSectionsTest : public SectionTest
{
};

TEST_F(UserSectionsTest, PreTradeTagsAndFloodControlsOfAUser)
{
    auto ini = IniOf({"[pretrade_7]", "C1,TAG,100.5,RUB=1", "FloodControl,C1,10,1000,5000=0", "C2,T,x,RUB=1",
                      "floodcontrol,C3,1,2,y=1", "C3,T2,5,USD=0", "[PreTrade_8]", "FLOODCONTROL,C9,1,2,3=1"});
    TOwnedList<TPretradeUserTags> tags;
    TOwnedList<TPretradeUserFloodControls> floods;
    ASSERT_TRUE(ReadPreTradeSection(tags, floods, "pretrade_7", *ini));
    ASSERT_TRUE(ReadPreTradeSection(tags, floods, "PreTrade_8", *ini));
    ASSERT_EQ(RecordCount(tags), 1);
    EXPECT_EQ(tags[0]->userId, 7);
    ASSERT_EQ(RecordCount(tags[0]->rows), 2);
    const TPretradeClientTag& tag = *tags[0]->rows[0];
    EXPECT_EQ(tag.client, "C1");
    EXPECT_EQ(tag.tag, "TAG");
    EXPECT_DOUBLE_EQ(tag.amount, 100.5);
    EXPECT_EQ(tag.currency, "RUB");
    EXPECT_TRUE(tag.quantityUnit);
    EXPECT_FALSE(tags[0]->rows[1]->quantityUnit);
    ASSERT_EQ(RecordCount(floods), 2);
    ASSERT_EQ(RecordCount(floods[0]->rows), 1);
    const TPretradeFloodControl& flood = *floods[0]->rows[0];
    EXPECT_EQ(flood.client, "C1");
    EXPECT_EQ(flood.transactions, 10);
    EXPECT_EQ(flood.checkInterval, 1000);
    EXPECT_EQ(flood.blockInterval, 5000);
    EXPECT_FALSE(flood.program);
    EXPECT_EQ(floods[1]->userId, 8);
    EXPECT_TRUE(floods[1]->rows[0]->program);
    // A bad number leaves its line out and the section's other lines read.
    EXPECT_EQ(Reports(),
              LineReport("pretrade_7", "C2,T,x,RUB=1") + " | " + LineReport("pretrade_7", "floodcontrol,C3,1,2,y=1"));
    EXPECT_FALSE(ReadPreTradeSection(tags, floods, "pretrade_x", *ini));
}

TEST_F(UserSectionsTest, AUserSectionsKeysAsATable)
{
    auto ini =
        IniOf({"[u5]", "TradeCommission=0.1", "OblCommission=x", "LimitPrefix=ABCDEFGHIJKLMNOP",
               "ClassesWithoutOrderCheck=tqbr, ,spbfut", "TQBR_SECURITY_ACC1=SBER", "tqbr_security=GAZP",
               "TQTF_RESTSECURITY=LKOH", "IgnoreTransferCheck=1", "IgnoreNegDealCheck=yes", "AllowedTrdAcc=A1 A2",
               "OrderMaxValue=100,USD", "FloodControl,20=1", "[u-1]", "Commission=x", "[u7]"});
    std::vector<TUserDE> users;
    ReadUserSection(users, "u5", *ini);
    ReadUserSection(users, "u7", *ini);
    ReadUserSection(users, "u-1", *ini);
    ASSERT_EQ(users.size(), 2u);
    const TUserDE& user = users[0];
    EXPECT_EQ(user.UserId, 5);
    EXPECT_DOUBLE_EQ(user.Commission, 0.1);
    EXPECT_TRUE(user.TradeCommissionFlag);
    EXPECT_DOUBLE_EQ(user.OblCommission, 0);
    EXPECT_EQ(user.LimitPrefix, "ABCDEFGHIJKL");
    ASSERT_EQ(user.ClassesWithoutOrderCheck.size(), 2u);
    EXPECT_EQ(user.ClassesWithoutOrderCheck[0], "SPBFUT");
    EXPECT_EQ(user.ClassesWithoutOrderCheck[1], "TQBR");
    // "tqbr_security" is no list key to the dealer library.
    ASSERT_EQ(user.Security.size(), 1u);
    EXPECT_EQ(user.Security[0]->classCode, "TQBR");
    EXPECT_EQ(user.Security[0]->trdAcc, "ACC1");
    EXPECT_EQ(user.Security[0]->list, "SBER");
    ASSERT_EQ(user.RestSecurity.size(), 1u);
    EXPECT_TRUE(user.IgnoreTransferCheck);
    EXPECT_FALSE(user.IgnoreNegDealCheck);
    EXPECT_EQ(user.AllowedTrdAcc, "A1, A2");
    EXPECT_DOUBLE_EQ(user.OrderMaxValue, 100);
    EXPECT_EQ(user.OrderMaxValueCurrency, "USD");
    EXPECT_EQ(user.FloodControl, 20);
    EXPECT_TRUE(user.FloodControlEnabled);
    EXPECT_EQ(users[1].UserId, -1);
    EXPECT_DOUBLE_EQ(users[1].Commission, 0);
    EXPECT_DOUBLE_EQ(users[1].OrderMaxValue, -1);
}

// The dealer library takes a user's key for a list of securities or of
// rest securities by its marker as written, in capitals: a key with the
// marker in another case is a key it does not read, and no list.
TEST_F(UserSectionsTest, AUsersListKeysAreKnownByTheirMarkersInCapitalsOnly)
{
    struct Case
    {
        const char* line;
        const char* security;     // the class of the securities list read, or ""
        const char* restSecurity; // the class of the rest-securities list read, or ""
    };
    const Case cases[] = {
        {"TQBR_SECURITY=SBER", "TQBR", ""},     {"TQBR_security=SBER", "", ""},
        {"TQBR_Security=SBER", "", ""},         {"TQBR_security_ACC1=SBER", "", ""},
        {"TQBR_RESTSECURITY=SBER", "", "TQBR"}, {"TQBR_restsecurity=SBER", "", ""},
        {"TQBR_RestSecurity_S1=SBER", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        auto ini = IniOf({"[u5]", "LimitPrefix=P", c.line});
        std::vector<TUserDE> users;
        ReadUserSection(users, "u5", *ini);
        ASSERT_EQ(users.size(), 1u);
        const auto classOf = [](const TOwnedList<TAllowedSecurity>& lists)
        { return lists.empty() ? std::string() : std::string(lists[0]->classCode); };
        EXPECT_EQ(classOf(users[0].Security), c.security);
        EXPECT_EQ(classOf(users[0].RestSecurity), c.restSecurity);
    }
}

// A user's maximum order value: no value is none (-1), a 0 is a maximum of
// its own and a value that is no number reads as 0, as the dealer library
// reads them; the same for the default user.
TEST_F(UserSectionsTest, AUsersMaximumOrderValueTellsNoneFromZero)
{
    struct Case
    {
        const char* line;
        double value;
        const char* currency;
    };
    const Case cases[] = {
        {"OrderMaxValue=0", 0, ""},
        {"OrderMaxValue=0, USD", 0, "USD"},
        {"OrderMaxValue=abc", 0, ""},
        {"OrderMaxValue=-5", -5, ""},
        {"OrderMaxValue=", -1, ""},
        {"LimitPrefix=P1", -1, ""},
    };
    for (const Case& c : cases)
    {
        for (const char* section : {"u5", "u-1"})
        {
            SCOPED_TRACE(std::string(section) + ": " + c.line);
            const std::string head = std::string("[") + section + "]";
            auto ini = IniOf({head.c_str(), "IgnoreTransferCheck=1", c.line});
            std::vector<TUserDE> users;
            ReadUserSection(users, section, *ini);
            ASSERT_EQ(users.size(), 1u);
            EXPECT_DOUBLE_EQ(users[0].OrderMaxValue, c.value);
            EXPECT_EQ(users[0].OrderMaxValueCurrency, c.currency);
        }
    }
}

} // namespace
} // namespace scrivel::testing
