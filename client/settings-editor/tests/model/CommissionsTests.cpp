/*
 * Reads commission settings from an in-memory ini file into typed lists, writes them back to a
 * second one and compares the text. The readers and writers share no state except the lists passed
 * between them, so a value lost in either step shows up in the written text. Refused lines do not
 * stop a read: they turn up in Reports(), and the lines after them are still read. Comparing the
 * texts also pins what the writers normalise, such as sorted class codes, upper-case names and
 * blanks for zeros.
 */
#include "SectionFixture.h"
#include "model/ClassCommissions.h"
#include "model/ListOrderings.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class CommissionsTest : public SectionRoutineTest
{
};

// The two extra lines, "TS=1" and "_FIXED=3", are there to be ignored: one has no class and type
// pair, the other no class before the underscore. The list must therefore hold exactly the record
// of the tested line.
TEST_F(CommissionsTest, ClassCommissionsByTypeRoundTrip)
{
    struct Case
    {
        const char* line;
        AnsiString classCode;
        AnsiString type;
        const char* written;
    };
    // The whole tail after the class code is the type, so "TQBR_TRADE_MAX_1SEC" gives
    // TRADE_MAX_1SEC and not 1SEC. The type also decides how many numbers are written: FIXED drops
    // its second one ("5, 10" becomes "5"), while TRADE_MAX fills a missing one with -1 ("3"
    // becomes "3, -1"). An unreadable value becomes -1 and does not drop the line.
    for (const Case& c : {Case{"TQBR_TRADE_MAX_1SEC=1, 2", "TQBR", "TRADE_MAX_1SEC", "TQBR_TRADE_MAX_1SEC=1, 2"},
                          Case{"TQBR_FIXED_DAY=5, 10", "TQBR", "FIXED_DAY", "TQBR_FIXED_DAY=5, 10"},
                          Case{"TQBR_FIXED=5, 10", "TQBR", "FIXED", "TQBR_FIXED=5"},
                          Case{"eqbr_1sec=x", "EQBR", "1SEC", "EQBR_1SEC=-1"},
                          Case{"TQBR_TRADE_MAX=3", "TQBR", "TRADE_MAX", "TQBR_TRADE_MAX=3, -1"}})
    {
        auto ini = IniOf({"[COMMISSION]", c.line, "TS=1", "_FIXED=3"});
        TOwnedList<TClassCommissionRate> list;
        ReadClassCommissions(list, "COMMISSION", *ini);
        ASSERT_EQ(list.size(), 1u) << c.line;
        EXPECT_EQ(list[0]->classCode, c.classCode);
        EXPECT_EQ(list[0]->type, c.type);
        auto out = IniOf({});
        WriteClassCommissions(list, "COMMISSION", "", *out);
        EXPECT_EQ(SectionText(*out, "COMMISSION"), c.written);
    }
}

TEST_F(CommissionsTest, RepoPerDayAndScaleLines)
{
    auto ini = IniOf({"[COMMISSION]", "RepoPerDayCommission_Classes_TQBR,EQBR_RateType_REPOFIXED=0,1.5",
                      "RepoPerDayCommission_Classes_TQBR_RateType_repofixed=1,2",
                      "RepoScale_Classes_TQBR,TQBS_RepoTerm_30_RateType_REPOTRADE=1,",
                      "RepoScale_Classes_TQBR,TQBS_RepoTerm_7_RateType_REPOTRADE_SUM=2,3",
                      "RepoScale_Classes_TQBR_RepoTerm_x_RateType_REPOTRADE=1,2", "RepoBroker_100000=0.1",
                      "RepoBroker_x=1", "RepoBroker_5=0.2"});
    TOwnedList<TRepoPerDayRate> perDay;
    TOwnedList<TRepoScaleGroup> scales;
    ReadRepoCommissions(perDay, scales, "COMMISSION", *ini);
    // Reports() joins the messages with "|" and starts afresh after being read. The later check
    // therefore sees the RepoBroker_x message alone.
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции COMMISSION в строке: "
                                "RepoPerDayCommission_Classes_TQBR_RateType_repofixed=1,2|"
                                "Ошибка при чтении секции COMMISSION в строке: "
                                "RepoScale_Classes_TQBR_RepoTerm_x_RateType_REPOTRADE=1,2"));
    ASSERT_EQ(perDay.size(), 1u);
    ASSERT_EQ(scales.size(), 1u);
    // Both scale lines name the classes TQBR,TQBS, so they share one group with two rates. The
    // rates are ordered by term as a number, 7 before 30, although the file gives 30 first.
    ASSERT_EQ(scales[0]->rates.size(), 2u);
    EXPECT_EQ(scales[0]->rates[0]->term, 7);
    EXPECT_EQ(scales[0]->rates[1]->term, 30);

    TOwnedList<TCommissionScaleRow> broker;
    ReadRepoBrokerCommission(broker, "COMMISSION", *ini);
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции COMMISSION в строке: RepoBroker_x=1"));
    ASSERT_EQ(broker.size(), 2u);
    // Thresholds are numbers too: 5 comes before 100000, the reverse of their order as text.
    EXPECT_EQ(broker[0]->threshold, 5);

    auto out = IniOf({});
    WriteRepoPerDayCommissions(perDay, "clC1", "RepoPerDayCommission_", *out);
    WriteRepoScaleCommissions(scales, "clC1", "RepoScale_", *out);
    WriteRepoBrokerCommission(broker, "COMMISSION", *out);
    // The text lists keys in text order, so term 30 stands before term 7 here. A zero first rate
    // is written as a blank, "0,1.5" becoming ",1.5", and the class codes come out sorted.
    EXPECT_EQ(FileText(*out), "[clC1]|RepoPerDayCommission_Classes_EQBR,TQBR_RateType_REPOFIXED=,1.5|"
                              "RepoScale_Classes_TQBR,TQBS_RepoTerm_30_RateType_REPOTRADE=1,|"
                              "RepoScale_Classes_TQBR,TQBS_RepoTerm_7_RateType_REPOTRADE_SUM=2,3|[COMMISSION]|"
                              "RepoBroker_100000=0.1|RepoBroker_5=0.2");
}

TEST_F(CommissionsTest, WriteOffCurrenciesForTheLibraryAndClients)
{
    auto ini = IniOf({"[CommissionWriteOffCurrency]", "AllowPositionClosing=1", "DoNotCheckForDiffSettlCurr=x",
                      "TSCommission_SUR=USD, EUR", "BrokerCommission_SUR=CNY", "SUR=RUB", "[clC1]",
                      "CommissionWriteOffCurrency_TQBR=USD", "TSCommission_SUR=EUR", "TradeCommission=1"});
    TCommissionWriteOffRecord library;
    ReadCommissionWriteOffCurrency(library, *ini);
    EXPECT_TRUE(library.AllowPositionClosing);
    // A flag value that is not a number reads as false, and a false flag gets no line in the
    // written section.
    EXPECT_FALSE(library.DoNotCheckForDiffSettlCurr);
    ASSERT_EQ(library.items.size(), 3u);
    EXPECT_EQ(library.items[0]->kind, 0);
    EXPECT_EQ(library.items[1]->kind, 1);
    EXPECT_EQ(library.items[1]->code, "SUR");
    TCommissionWriteOffRecord client;
    // A client section mixes these keys with unrelated ones, so TradeCommission=1 must be passed
    // over: three lines give two items.
    ReadClientWriteOffLines(client, "clC1", *ini);
    ASSERT_EQ(client.items.size(), 2u);

    auto out = IniOf({});
    WriteCommissionWriteOffCurrency(library, "CommissionWriteOffCurrency", "", *out);
    // The prefix goes on the plain class key and not on TSCommission_SUR, which is how the client
    // section spelled both. The currencies of a list are sorted on the way, "USD, EUR" becoming
    // "EUR, USD".
    WriteCommissionWriteOffCurrency(client, "clC1", "CommissionWriteOffCurrency_", *out);
    EXPECT_EQ(FileText(*out), "[clC1]|CommissionWriteOffCurrency_TQBR=USD|TSCommission_SUR=EUR|"
                              "[CommissionWriteOffCurrency]|AllowPositionClosing=1|BrokerCommission_SUR=CNY|"
                              "SUR=RUB|TSCommission_SUR=EUR, USD");
}

TEST_F(CommissionsTest, UserCommissionsAndClassValues)
{
    struct Case
    {
        double commission;
        double obligation;
        bool trade;
        const char* lines;
    };
    // The flag picks the key name for the same number, TradeCommission or Commission. Zero amounts
    // write no line, so a user with 0 and 0 leaves the section empty.
    for (const Case& c : {Case{0, 0, true, ""}, Case{1.5, 0, true, "TradeCommission=1.5"},
                          Case{1.5, 2, false, "Commission=1.5|OblCommission=2"}})
    {
        TUserDE user;
        user.Commission = c.commission;
        user.OblCommission = c.obligation;
        user.TradeCommissionFlag = c.trade;
        auto out = IniOf({});
        WriteTradeCommissionKeys("u5", user, *out);
        EXPECT_EQ(SectionText(*out, "u5"), c.lines);
    }

    TStringList lines;
    // The two bad lines are treated differently: "=1" has no code and is reported, while "RFUD=x"
    // is dropped without a message. The 26-letter code is cut to 20 and sorts ahead of SPBFUT.
    for (const char* line : {"SPBFUT=5", "=1", "RFUD=x", "ABCDEFGHIJKLMNOPQRSTUVWXYZ=2"})
    {
        lines.Add(line);
    }
    TOwnedList<TClassValue> values;
    ReadClassValueSection(values, "FuturesComission", lines);
    EXPECT_EQ(Reports(), Cp1251("Ошибка при чтении секции FuturesComission в строке: =1"));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->code, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(values[1]->code, "SPBFUT");
}

} // namespace
} // namespace scrivel::testing
