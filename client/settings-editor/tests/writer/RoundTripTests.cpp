// Read, write, read and write again: the two written files are byte for
// byte the same and the two models dump alike.
#include <fstream>
#include <iterator>

#include "ModelDump.h"
#include "WriterFixture.h"
#include "reader/ReaderFixture.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class RoundTripTest : public ReaderTest
{
protected:
    struct TReadBack
    {
        std::unique_ptr<TOptDealer> dealer;
        std::string dump;
    };

    // The text as a settings file, read as a load reads it.
    static TReadBack ReadText(const std::string& text)
    {
        TMemIniFileEx file("");
        TStringList lines;
        lines.SetText(text);
        file.ParseLines(lines);
        TReadBack back{std::make_unique<TOptDealer>(), {}};
        AnsiString limitKinds;
        // The fixtures' faults are the reader's tests' business.
        static_cast<void>(ReadOptDealer(file, *back.dealer, limitKinds));
        back.dump = DumpModel(*back.dealer, limitKinds);
        return back;
    }

    static std::string WrittenText(const TOptDealer& dealer)
    {
        TStringList classes;
        for (const char* code : {"TQBR", "TQTF", "SPBFUT"})
        {
            classes.Add(code);
        }
        return WrittenFile(dealer, &classes);
    }
};

// The reader's fixtures are written by hand: the first save may put them in
// the writer's order (sorted lists), and drops what a disabled feature holds;
// from then on nothing changes. The writer's own fixtures, one with a section
// of every kind and one with what a save must keep (intervals, periods, the
// default user, margin sections without the negative-money rule), are its
// output already: they read and write back to themselves.
TEST_F(RoundTripTest, FixtureLibrariesWriteTheSameFileAgainAndReadToTheSameModel)
{
    for (const char* name : {"basic", "faults", "every-section", "kept"})
    {
        for (const char* separator : {",", "."})
        {
            win32ui::SetRegionalSetting("sDecimal", separator);
            const std::string original = ReadWhole(std::string(SCRIVEL_FIXTURES) + "/" + name + ".ini");
            const TReadBack first = ReadText(original);
            const std::string written = WrittenText(*first.dealer);
            const TReadBack second = ReadText(written);
            const std::string again = WrittenText(*second.dealer);
            const TReadBack third = ReadText(again);
            const std::string where = std::string(name) + " under \"" + separator + "\"";
            EXPECT_EQ(again, written) << where;
            EXPECT_EQ(third.dump, second.dump) << where;
            if (std::string(name) == "every-section" || std::string(name) == "kept")
            {
                EXPECT_EQ(written, original) << where;
                EXPECT_EQ(second.dump, first.dump) << where;
            }
        }
    }
}

// What the reader keeps of a section, a save writes back: a file of one
// section read and written, the section's lines after the save.
TEST_F(RoundTripTest, ASaveWritesBackWhatTheReaderKept)
{
    struct TCase
    {
        const char* name;
        const char* file;
        const char* section;
        const char* written; // the section's lines joined by "|"
    };
    const TCase cases[] = {
        {"a maximum quantity's interval", "[MaxOrderQuantity]\nTQBR_Interval_60=100\nTQTF_Interval_1=5",
         "MaxOrderQuantity", "TQBR_INTERVAL_60=100|TQTF=5"},
        {"a minimum quantity's interval", "[MinOrderQuantity]\nTQBR_Instr_SBER_Interval_5=10", "MinOrderQuantity",
         "TQBR_INSTR_SBER_INTERVAL_5=10"},
        {"a minimum value's period", "[OrderMinValue]\nTQBR_Time_10:00,18:45=5,SUR", "OrderMinValue",
         "TQBR_TIME_10:00,18:45=5, SUR"},
        {"a template's interval and period",
         "[clR1_Restriction_Template]\nClients=C1\nMinOrderQuantity_TQBR_Interval_7=1\n"
         "OrderMinValue_TQBR_Time_11:00=2",
         "clR1_Restriction_Template",
         "Clients=C1|MinOrderQuantity_TQBR_INTERVAL_7=1|OrderMinValue_TQBR_TIME_11:00,23:59=2,"},
        {"the default user's prefix", "[u-1]\nLimitPrefix=P0", "u-1", "Commission=0|LimitPrefix=P0|OblCommission=0"},
        {"the default user's trade commission of 0", "[u-1]\nTradeCommission=0", "u-1",
         "TradeCommission=0|TradeOblCommission=0"},
        {"a margin section without the negative-money rule", "[clC1_Margin]\nRstrNMBuy=1", "clC1_Margin",
         "RstrNMBuy=1"},
        {"a margin section's negative-money rule of -1", "[clC1_Margin]\nNegativeMoneyToShort=-1,TQBR",
         "clC1_Margin", "NegativeMoneyToShort=-1,TQBR"},
        {"a margin template without the negative-money rule", "[clT1_Margin_Template]\nClients=C2",
         "clT1_Margin_Template", "Clients=C2"},
    };
    for (const TCase& c : cases)
    {
        const TReadBack read = ReadText(c.file);
        TStringList lines;
        lines.SetText(WrittenText(*read.dealer));
        TMemIniFileEx written("");
        written.ParseLines(lines);
        TStringList section;
        written.ReadSectionValues(c.section, section);
        EXPECT_EQ(Lines(section), c.written) << c.name;
    }
}

} // namespace
} // namespace scrivel::testing
