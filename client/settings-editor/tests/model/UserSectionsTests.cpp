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
    EXPECT_EQ(Reports(), LineReport("pretrade_7", "C2,T,x,RUB=1") + " | " +
                             LineReport("pretrade_7", "floodcontrol,C3,1,2,y=1"));
    EXPECT_FALSE(ReadPreTradeSection(tags, floods, "pretrade_x", *ini));
}

TEST_F(UserSectionsTest, UsersByNameEqualNamesInTheirOrder)
{
    std::vector<TUserDE> users(4);
    const char* names[] = {"Petrov", "Ivanov", "Petrov", "Abramov"};
    for (int i = 0; i < 4; ++i)
    {
        users[static_cast<std::size_t>(i)].UserName = names[i];
        users[static_cast<std::size_t>(i)].UserId = i;
    }
    SortUsers(users);
    EXPECT_EQ(users[0].UserName, "Abramov");
    EXPECT_EQ(users[1].UserName, "Ivanov");
    EXPECT_EQ(users[2].UserId, 0);
    EXPECT_EQ(users[3].UserId, 2);
}

} // namespace
} // namespace scrivel::testing
