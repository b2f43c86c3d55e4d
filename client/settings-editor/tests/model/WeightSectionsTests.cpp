/*
 * Checks how the margin sections turn comma-separated numbers into records, what replaces a
 * missing or unacceptable value, and how the sub-broker sections merge into one list. Position
 * gives each number its meaning, so an empty place between commas matters. Most cases read from an
 * in-memory file, and the coefficients are also written back.
 */
#include "SectionFixture.h"
#include "model/margin/WeightSections.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class WeightSectionsTest : public SectionTest
{
};

TEST_F(WeightSectionsTest, SecurityWeightsAsATable)
{
    struct Case
    {
        const char* line;
        double longWeight, shortWeight, longVolume, shortVolume, percent;
    };
    // The defaults are 1 for both weights and -1 for the volumes and the percent. In
    // "-1,-1,-5,,150" every part is negative, missing or above 100, so all five fall back. In
    // "-3,2,10,0,100" the volume 0 and the percent 100 are accepted.
    for (const Case& c : {Case{"SBER=0.5", 0.5, 1, -1, -1, -1}, Case{"SBER=-1,-1,-5,,150", 1, 1, -1, -1, -1},
                          Case{"SBER=-3,2,10,0,100", 1, 2, 10, 0, 100}, Case{"SBER=x,0.5,,7,-0.5", 1, 0.5, -1, 7, -1}})
    {
        auto ini = IniOf({"[SecurityWeight]", c.line});
        TOwnedList<TSecurityWeight> list;
        ReadSecurityWeights(list, *ini);
        ASSERT_EQ(RecordCount(list), 1) << c.line;
        EXPECT_EQ(list[0]->code, "SBER");
        EXPECT_DOUBLE_EQ(list[0]->longWeight, c.longWeight) << c.line;
        EXPECT_DOUBLE_EQ(list[0]->shortWeight, c.shortWeight) << c.line;
        EXPECT_DOUBLE_EQ(list[0]->longVolume, c.longVolume) << c.line;
        EXPECT_DOUBLE_EQ(list[0]->shortVolume, c.shortVolume) << c.line;
        EXPECT_DOUBLE_EQ(list[0]->discountDeviation, c.percent) << c.line;
    }
    auto ini = IniOf({"[SecurityWeight]", "ZZ=1", "AA=1", "MM=1"});
    TOwnedList<TSecurityWeight> list;
    ReadSecurityWeights(list, *ini);
    ASSERT_EQ(RecordCount(list), 3);
    EXPECT_EQ(list[0]->code, "AA");
    EXPECT_EQ(list[2]->code, "ZZ");
    // Even the unreadable "x" above was replaced without a report.
    EXPECT_EQ(Reports(), "");
}

TEST_F(WeightSectionsTest, SecurityDiscountsAndTheMinimumRates)
{
    auto ini = IniOf({"[SecurityDiscounts]", "SBER=0.5,0.6,0.7,0.8,1.2,0.9|note|1|0", "GAZP=1.5,,-2", "MinDiscRateLong=1.5",
                      "mindiscrateshort=0.3"});
    TOwnedList<TSecurityDiscounts> list;
    // The 7s show that both rates are assigned: 1.5 is refused and becomes 0, while 0.3 is taken
    // although its key is in small letters. Neither key becomes a record.
    double minLong = 7;
    double minShort = 7;
    ReadSecurityDiscounts(list, minLong, minShort, *ini);
    EXPECT_DOUBLE_EQ(minLong, 0);
    EXPECT_DOUBLE_EQ(minShort, 0.3);
    ASSERT_EQ(RecordCount(list), 2);
    const TSecurityDiscounts& gazp = *list[0];
    EXPECT_EQ(gazp.code, "GAZP");
    EXPECT_DOUBLE_EQ(gazp.KLong, 1.5);
    EXPECT_DOUBLE_EQ(gazp.KShort, -1);
    EXPECT_DOUBLE_EQ(gazp.DLong, -1);
    EXPECT_EQ(gazp.text, "");
    const TSecurityDiscounts& sber = *list[1];
    EXPECT_DOUBLE_EQ(sber.DLong, 0.7);
    // The minimum 1.2 is lowered to 1, whereas KLong keeps its 1.5.
    EXPECT_DOUBLE_EQ(sber.DMinLong, 1);
    EXPECT_DOUBLE_EQ(sber.DMinShort, 0.9);
    EXPECT_EQ(sber.text, "note");
    EXPECT_EQ(sber.flagA, 1);
    EXPECT_EQ(sber.flagB, 0);
}

TEST_F(WeightSectionsTest, BaseDiscountCoefficientsKeepTheirArgumentOrders)
{
    auto ini = IniOf({"[GENERAL]", "BaseDiscCoeff=0.1,0.2,0.3", "[M]", "BaseDiscCoeff=,0.5", "[E]", "X=1"});
    double first = 0;
    double second = 0;
    double third = 0;
    // The reader takes third before second, though the text holds them in order. All are doubles,
    // so a swapped call would still compile.
    ReadBaseDiscCoeff(*ini, "GENERAL", first, third, second);
    EXPECT_DOUBLE_EQ(first, 0.1);
    EXPECT_DOUBLE_EQ(second, 0.2);
    EXPECT_DOUBLE_EQ(third, 0.3);
    ReadBaseDiscCoeff(*ini, "M", first, third, second);
    EXPECT_DOUBLE_EQ(first, -1);
    EXPECT_DOUBLE_EQ(second, 0.5);
    EXPECT_DOUBLE_EQ(third, -1);
    ReadBaseDiscCoeff(*ini, "E", first, third, second);
    EXPECT_DOUBLE_EQ(second, -1);

    struct Case
    {
        double third, second, first;
        const char* written;
    };
    // The writer takes the three in reverse. A -1 leaves its place empty but keeps the commas, and
    // three of them write no key, so the "-" is ReadString's default.
    for (const Case& c : {Case{-1, 0.5, -1, ",0.5,"}, Case{0.5, -1, -1, ",,0.5"}, Case{0.3, 0.2, 0.1, "0.1,0.2,0.3"},
                          Case{-1, -1, -1, "-"}})
    {
        TMemIniFileEx out("");
        WriteBaseDiscCoeff(out, "GENERAL", c.third, c.second, c.first);
        EXPECT_EQ(out.ReadString("GENERAL", "BaseDiscCoeff", "-"), c.written);
    }
}

TEST_F(WeightSectionsTest, SubBrokersFromTheirFourSections)
{
    auto ini = IniOf({"[SubBrokers]", "SB2=c2,c1, C1", "SB1=a", "[SubBrokerGlobals]", "SB1=GLOBALTEMPLATE01234567",
                      "SB3=G", "[SubBrokerNoGlobals]", "SB4=", "SB4=x", "[SubBrokerYesGlobals]", "SB1=1"});
    TOwnedList<TSubBrokerData> list;
    AddRecord(list, NewSubBrokerData("OLD"));
    // This call goes first: OLD is gone at the end, while SB2 survives the later reads. Those add
    // to the list, creating SB3 and SB4 where needed, and a repeated SB4 makes one record.
    ReadSubBrokers(list, *ini);
    ReadSubBrokerGlobals(list, *ini);
    ReadSubBrokerNoGlobals(list, *ini);
    ReadSubBrokerYesGlobals(list, *ini);
    NormalizeSubBrokerClients(list);
    ASSERT_EQ(RecordCount(list), 4);
    EXPECT_EQ(list[0]->code, "SB1");
    EXPECT_EQ(list[0]->globalTemplate, "GLOBALTEMPLATE012345");
    EXPECT_TRUE(list[0]->yesGlobals);
    EXPECT_EQ(list[1]->code, "SB2");
    EXPECT_EQ(list[1]->clients, "c1, c2");
    EXPECT_EQ(list[2]->globalTemplate, "G");
    EXPECT_EQ(list[3]->code, "SB4");
    EXPECT_TRUE(list[3]->noGlobals);
    EXPECT_EQ(list[3]->clients, "");
    // The caller owns the new record. Its code is cut to 20 characters, A to T.
    const std::unique_ptr<TSubBrokerData> made(NewSubBrokerData("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(made->code, "ABCDEFGHIJKLMNOPQRST");
}

} // namespace
} // namespace scrivel::testing
