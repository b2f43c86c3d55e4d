/*
 * Checks the text the margin writer makes from a base and a record filled directly in memory,
 * without the reader. In the difference form a value is written where the record departs from its
 * base, except for two keys that are written even when equal. In the full form the base doesn't
 * matter and each value counts as set or unset by a rule of its own key. The tests take the two
 * forms in turn and treat the minimum discount rate separately, as it follows one rule in both.
 */
#include "SectionFixture.h"
#include "model/margin/MarginWriter.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

// A margin record as the writer reads one: its values and its lists.
struct TTestMargin : TMarginSettings, TMarginRecordLists
{
    // The object is its own lists part, so tests can fill tags or weights on it directly while the
    // writer still gets them through Lists().
    const TMarginRecordLists& Lists() const { return *this; }
};

class MarginWriterTest : public SectionRoutineTest
{
protected:
    // Starts from an empty ini on each call, so the text returned comes from this one write.
    std::string Written(bool full, const TTestMargin& base, const TTestMargin& record)
    {
        auto ini = IniOf({});
        WriteMarginSection(*ini, "clA_Margin", full, base, record);
        return SectionText(*ini, "clA_Margin");
    }
};

TEST_F(MarginWriterTest, TheDifferenceFormWritesWhatDiffersAndTheAlwaysKeys)
{
    // Gives base and record the same values, so that each case below differs from the base by its
    // one change alone.
    const auto fill = [](TTestMargin& m)
    {
        m.GrossLimit = 5;
        m.RstrNMBuy = 1;
        m.MinDiscRateLong = 0.5;
        m.CurrPricePercent = -150;
        m.MutableBaseSettings().CheckNegDealOnReport = 1;
        m.ClassesWithT0WritingOff.Add("TQBR");
    };
    TTestMargin base;
    fill(base);
    TTestMargin same;
    fill(same);
    // The records are equal, so only the two always keys remain; GrossLimit, RstrNMBuy and the
    // others stay out.
    EXPECT_EQ(Written(false, base, same), "ClassesWithT0WritingOff=TQBR|MinDiscRateLong=0.5");

    struct Case
    {
        std::function<void(TTestMargin&)> change;
        std::string lines; // besides the always keys
    };
    // A value may be spelled differently from how it is held: RstrNMBuy 2 goes out as -1, which
    // the reader turns back into 2. For CurrPricePercent a difference is not enough, as the new
    // value must also pass its threshold: -300 is held back and -100 is written.
    const Case cases[] = {
        {[](TTestMargin& m) { m.RstrNMBuy = 2; }, "RstrNMBuy=-1"},
        {[](TTestMargin& m) { m.RstrNMBuy = 0; }, "RstrNMBuy=0"},
        {[](TTestMargin& m) { m.GrossLimit = -1; }, "GrossLimit=-1"},
        {[](TTestMargin& m) { m.GrossLimit = 7; }, "GrossLimit=7"},
        {[](TTestMargin& m) { m.CurrPricePercent = -300; }, ""}, // not above -200
        {[](TTestMargin& m) { m.CurrPricePercent = -100; }, "CurrPricePercent=-100"},
        {[](TTestMargin& m) { m.MutableBaseSettings().CheckNegDealOnReport = 0; }, ""}, // a full-form key
        {[](TTestMargin& m) { m.LimitKinds = "0,1"; }, "LimitKinds=0,1"},
        {[](TTestMargin& m) { m.NegativeMoneyToShort = 1; }, "NegativeMoneyToShort=1"},
    };
    for (const Case& c : cases)
    {
        TTestMargin record;
        fill(record);
        c.change(record);
        std::string expected = "ClassesWithT0WritingOff=TQBR";
        for (const std::string& line : {c.lines, std::string("MinDiscRateLong=0.5")})
        {
            // An empty entry means the change writes no line, and adding it would leave a blank
            // item in the expected list.
            if (!line.empty())
            {
                expected += "|" + line;
            }
        }
        // Lines are kept in byte order: sort the expectation the same way.
        TStringList sorted;
        sorted.SetCaseSensitive(true);
        sorted.SetSorted(true);
        // Splits at the bars. With "a|b" from goes 0, 2, 4: the last piece finds no bar, and
        // setting from past the size ends the loop.
        for (std::size_t from = 0; from <= expected.size();)
        {
            const std::size_t bar = expected.find('|', from);
            sorted.Add(expected.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            from = bar == std::string::npos ? expected.size() + 1 : bar + 1;
        }
        auto ini = IniOf({});
        WriteMarginSection(*ini, "S", false, base, record);
        TStringList written;
        ini->ReadSectionValues("S", written);
        EXPECT_TRUE(written.Equals(sorted)) << Lines(written) << " / " << Lines(sorted);
    }
}

// A section without the rate takes its base's (or the global) rate: a given
// rate, 0 and -1 too, is written in either form even when equal to the
// base's, a rate not given never.
TEST_F(MarginWriterTest, AMinimumDiscountRateIsWrittenWheneverSet)
{
    struct Case
    {
        bool full;
        double base;
        double record;
        const char* written;
    };
    // kRateNotGiven is a mark apart from 0 and -1, both of which are rates that get written. The
    // row with 0 in base and record shows that equality doesn't suppress the line in the
    // difference form.
    const Case cases[] = {
        {true, kRateNotGiven, kRateNotGiven, ""},
        {true, 0, 0, "MinDiscRateLong=0"},
        {true, -1, -1, "MinDiscRateLong=-1"},
        {true, 0.25, 0.25, "MinDiscRateLong=0.25"},
        {false, 0.5, kRateNotGiven, ""},
        {false, 0.5, 0, "MinDiscRateLong=0"},
        {false, 0, 0, "MinDiscRateLong=0"},
        {false, 0.5, -1, "MinDiscRateLong=-1"},
        {false, kRateNotGiven, 0.5, "MinDiscRateLong=0.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.full) + " " + std::to_string(c.base) + " " + std::to_string(c.record));
        TTestMargin base;
        base.MinDiscRateLong = c.base;
        TTestMargin record;
        record.MinDiscRateLong = c.record;
        // In full form the record is passed as its own base, so those rows also cover a rate equal
        // to the base's.
        EXPECT_EQ(Written(c.full, c.full ? record : base, record), c.written);
    }
}

TEST_F(MarginWriterTest, TheFullFormWritesEverySetValueAndNoUnsetOne)
{
    TTestMargin empty;
    EXPECT_EQ(Written(true, empty, empty), "");

    TTestMargin record;
    record.GrossLimit = -1;
    record.RstrNMBuy = 2;
    record.UseCorrelation = 1;
    record.RstrTransfer = 0;
    record.IgnoreLimitSecurity = true;
    record.HighRiskLevelClients = true;
    record.CurrPricePercent = -150; // not above -1e-13 in full form
    record.MinMargin = 0;
    // The blanks around the text are deliberate: this value goes out exactly as held.
    record.MutableBaseSettings().ClassesWithIgnoreRstrNMBuy = " TQBR ";
    record.MutableBaseSettings().MDPlusDefaultNettingType = 0;
    record.LossLimit = 3;
    record.LossLimitUnit = "USD";
    record.BaseDiscCoeff2 = 0.5;
    // With the mark cleared and the list empty, the writer still puts out NegDealClasses= with
    // nothing after it.
    record.NegDealClassesAbsent = false;
    record.weights.push_back(std::make_unique<TSecurityWeight>());
    record.weights.back()->code = "SBER";
    record.weights.back()->longWeight = 2;
    record.tags.push_back(std::make_unique<TBoardTag>(TBoardTag{"T1", "TQBR TQBS"}));
    record.classToLimitKind.push_back(std::make_unique<TLimitKindClasses>());
    record.classToLimitKind.back()->limitKind = 3;
    record.classToLimitKind.back()->classes.Add("TQBR");
    // GrossLimit -1, RstrNMBuy 2 and CurrPricePercent -150 count as unset here and are missing,
    // though the difference form writes the first two when they differ from the base. Zeros such
    // as MinMargin and RstrTransfer are set values and appear. The tag's blank-separated classes
    // come out with commas, and the weight's second field shows its default of 1.
    EXPECT_EQ(Written(true, empty, record),
              "BaseDiscCoeff=,0.5,|ClassesWithIgnoreRstrNMBuy= TQBR |ClassToLimitKind_3=TQBR|HighRiskLevelClients=1|"
              "IgnoreLimitSecurity=1|LossLimit=3, USD|MDPlusDefaultNettingType=0|MinMargin=0|NegDealClasses=|"
              "RstrTransfer=0|SBER_COEF=2,1,,,|T1_TAG=TQBR, TQBS|UseCorrelation=1");
}

} // namespace
} // namespace scrivel::testing
