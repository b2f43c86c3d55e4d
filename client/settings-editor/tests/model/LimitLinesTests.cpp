/*
 * Feeds single ini lines to the readers of order value, order quantity, position, turnover and
 * price limits, and compares the records they make as flattened text. A key carries a prefix,
 * classes or instruments, and optional parts such as _Instr_, _Time_ or _Interval_; the value
 * carries the numbers. The tests also fix which bad parts fall back to a default and which lose
 * the line and leave a report.
 */
#include <cmath>
#include <string>

#include "SectionFixture.h"
#include "model/LimitLines.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class LimitLinesTest : public SectionTest
{
};

// Minutes of a time of day.
int Minutes(TDateTime time)
{
    // A TDateTime counts days, so 18:30 is about 0.7708 and gives 1110 minutes. Rounding is needed
    // because such fractions are inexact and truncating could come out a minute short.
    return static_cast<int>(std::lround(static_cast<double>(time) * 24 * 60));
}

struct TValueCase
{
    const char* line;
    const char* row; // classes/instruments/start/end/value/currency in minutes
};

TEST_F(LimitLinesTest, OrderValueLimits)
{
    // A missing _Instr_ part reads as <ALL>, a missing start as 0 and a missing end as 1439, which
    // is 23:59. An unreadable value becomes -1, and a currency is cut to 12 characters. Lists keep
    // the order they were written in here.
    const TValueCase cases[] = {
        {"OrderMaxValue_TQBR=1000", "TQBR/<ALL>/0/1439/1000/"},
        {"ordermaxvalue_TQBR,TQTF_instr_SBER,GAZP_time_10:00,18:30=5.5, USD ", "TQBR|TQTF/SBER|GAZP/600/1110/5.5/USD"},
        {"OrderMaxValue_TQBR_Time_10:15=x,SUR", "TQBR/<ALL>/615/1439/-1/SUR"},
        {"OrderMaxValue_TQBR_Instr_SBER=2,ABCDEFGHIJKLMNOP", "TQBR/SBER/0/1439/2/ABCDEFGHIJKL"},
    };
    for (const TValueCase& c : cases)
    {
        // The second key lacks the prefix, so a list of one record shows that it was passed over.
        auto ini = IniOf({"[T]", c.line, "Other_TQBR=1"});
        TOwnedList<TOrderValueLimit> list;
        ReadOrderValueLimits(*ini, "T", "OrderMaxValue_", list);
        ASSERT_EQ(list.size(), 1u) << c.line;
        const TOrderValueLimit& r = *list[0];
        char value[32];
        std::snprintf(value, sizeof value, "%g", r.value);
        EXPECT_EQ(Lines(r.classes) + "/" + Lines(r.instruments) + "/" + std::to_string(Minutes(r.start)) + "/" +
                      std::to_string(Minutes(r.end)) + "/" + value + "/" + AnsiString(r.currency),
                  c.row)
            << c.line;
    }
    // The value x in the third case became -1 without a report, unlike a bad time, which the next
    // test covers.
    EXPECT_EQ(Reports(), "");
}

TEST_F(LimitLinesTest, ABadTimeReportsItsLineAndTheSectionReadsOn)
{
    // The empty prefix makes the whole key the limit's name. In the third line the start is good
    // and only the end is bad, yet the line is still lost as a whole.
    auto ini = IniOf({"[OrderMaxValue]", "A_Time_10:00=1", "B_Time_25:99=2", "C_Time_11:00,zz=3", "D=4"});
    TOwnedList<TOrderValueLimit> list;
    ReadOrderValueLimits(*ini, "OrderMaxValue", "", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Lines(list[0]->classes), "A");
    EXPECT_EQ(Lines(list[1]->classes), "D");
    EXPECT_EQ(Reports(),
              LineReport("OrderMaxValue", "B_Time_25:99=2") + " | " + LineReport("OrderMaxValue", "C_Time_11:00,zz=3"));
}

TEST_F(LimitLinesTest, OrderQuantityAndPositionLimits)
{
    auto ini = IniOf({"[T]", "MaxOrderQuantity_TQBR=100", "MaxOrderQuantity_TQBR_Instr_SBER_Interval_60=5",
                      "MaxOrderQuantity_TQTF_Interval_x=y", "MaxPositionLimit_SBER, GAZP=10,20",
                      "MaxPositionLimit_LKOH=30", "MaxPositionLimit_ROSN=x,9000000000", "MaxPositionLimit_=1"});
    TOwnedList<TOrderQuantityLimit> quantities;
    ReadOrderQuantityLimits(*ini, "T", "MaxOrderQuantity_", quantities);
    ASSERT_EQ(quantities.size(), 3u);
    std::string got;
    for (const auto& r : quantities)
    {
        got += Lines(r->classes) + "/" + Lines(r->instruments) + "/" + std::to_string(r->interval) + "/" +
               std::to_string(r->quantity) + ";";
    }
    // An interval that is missing or unreadable becomes 1, and an unreadable quantity becomes -1;
    // the record is kept in both cases.
    EXPECT_EQ(got, "TQBR/<ALL>/1/100;TQBR/SBER/60/5;TQTF/<ALL>/1/-1;");

    TOwnedList<TMaxPositionLimit> positions;
    ReadMaxPositionLimit(*ini, "T", "MaxPositionLimit_", positions);
    got.clear();
    for (const auto& r : positions)
    {
        got += Lines(r->instruments) + "/" + std::to_string(r->longLimit) + "/" + std::to_string(r->shortLimit) + ";";
    }
    // The value is the long limit, then the short one, with -1 for a part that is missing or
    // unreadable. 9000000000 does not fit in 32 bits, so the limits need a wider type. The first
    // line's record comes last, with its instruments sorted, and the key that names no instrument
    // gives no record.
    EXPECT_EQ(got, "LKOH/30/-1;ROSN/-1/9000000000;GAZP|SBER/10/20;");
    EXPECT_EQ(Reports(), "");
}

TEST_F(LimitLinesTest, VolumeByTurnoverLines)
{
    // The BasePeriod key shares the prefix but is a setting, so it yields neither a record nor a
    // report. The Soft_ key does not begin with the prefix and is left out too.
    auto ini = IniOf({"[T]", "RestOrdVolumeByAvgTurnover_BasePeriod=5",
                      "RestOrdVolumeByAvgTurnover_TQBR=10,20,ABCDEFGHIJKLMNOP",
                      "RestOrdVolumeByAvgTurnover_TQBR_Instr_SBER=,5", "RestOrdVolumeByAvgTurnover_TQBR_instr_SBER=7",
                      "RestOrdVolumeByAvgTurnover_TQTF=x",
                      "RestOrdVolumeByAvgTurnover_TQTF_Instr_A=", "Soft_RestOrdVolumeByAvgTurnover_TQBR=3"});
    TOwnedList<TRestOrdVolumeByAvgTurnover> list;
    ReadOrderVolumeByTurnover(*ini, "T", "RestOrdVolumeByAvgTurnover_", list);
    std::string got;
    for (const auto& r : list)
    {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%g/%g", r->first, r->second);
        got += Lines(r->classes) + "/" + Lines(r->instruments) + "/" + numbers + "/" + AnsiString(r->code) + ";";
    }
    // An empty first number with a second one present gives -1/5, and the line stays. A line with
    // no readable number at all is reported instead.
    EXPECT_EQ(got, "TQBR/<ALL>/10/20/ABCDEFGHIJKL;TQBR/SBER/-1/5/;");
    // The key met again in other letters is not read at all: the dealer
    // library reads the first.
    EXPECT_EQ(Reports(), LineReport("T", "RestOrdVolumeByAvgTurnover_TQTF=x") + " | " +
                             LineReport("T", "RestOrdVolumeByAvgTurnover_TQTF_Instr_A="));
}

TEST_F(LimitLinesTest, PriceLimitByTimeLines)
{
    auto ini = IniOf({"[T]", "PriceLimitByTime_TQTF, TQBR=", "PriceLimitByTime_TQBR_Instr_SBER_Time_10:00=5,BIDOFFER,1",
                      "PriceLimitByTime_TQBR_Instr_SBER_Time_9:00,9:30=2.5,,0", "PriceLimitByTime_SPBFUT_Time_x=1"});
    TOwnedList<TPriceLimitByTime> list;
    ReadPriceLimitByTime(*ini, "T", "PriceLimitByTime_", list);
    std::string got;
    for (const auto& r : list)
    {
        char deviation[32];
        std::snprintf(deviation, sizeof deviation, "%g", r->deviation);
        got += Lines(r->classes) + "/" + Lines(r->instruments) + "/" + std::to_string(Minutes(r->start)) + "-" +
               std::to_string(Minutes(r->end)) + "/" + deviation + "/" + std::to_string(r->centre) + "/" +
               (r->reject ? "1" : "0") + ";";
    }
    // The two records for one instrument follow their start times, 540 before 600, although the
    // text 10:00 sorts before 9:00 and stands first in the file. The <ALL> record comes last even
    // though it starts at 0. An empty value still gives a record: deviation -1, centre 1 and no
    // reject.
    EXPECT_EQ(got, "TQBR/SBER/540-570/2.5/1/0;TQBR/SBER/600-1439/5/6/1;TQBR|TQTF/<ALL>/0-1439/-1/1/0;");
    EXPECT_EQ(Reports(), LineReport("T", "PriceLimitByTime_SPBFUT_Time_x=1"));
}

} // namespace
} // namespace scrivel::testing
