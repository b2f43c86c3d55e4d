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

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
        BeginLoadingMode();
        ReadAllSections(file, *back.dealer, limitKinds);
        EndLoadingMode();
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
// the writer's order (sorted lists), and drops what the writer never writes
// (the default user's prefix, an interval of a maximum order quantity); from
// then on nothing changes. The writer's own fixture, with a section of every
// kind, is its output already: it reads and writes back to itself.
TEST_F(RoundTripTest, FixtureLibrariesWriteTheSameFileAgainAndReadToTheSameModel)
{
    for (const char* name : {"basic", "faults", "every-section"})
    {
        for (const char* separator : {",", "."})
        {
            win32ui::SetRegionalSetting("sDecimal", separator);
            const std::string original = FileBytes(std::string(SCRIVEL_FIXTURES) + "/" + name + ".ini");
            const TReadBack first = ReadText(original);
            const std::string written = WrittenText(*first.dealer);
            const TReadBack second = ReadText(written);
            const std::string again = WrittenText(*second.dealer);
            const TReadBack third = ReadText(again);
            const std::string where = std::string(name) + " under \"" + separator + "\"";
            EXPECT_EQ(again, written) << where;
            EXPECT_EQ(third.dump, second.dump) << where;
            if (std::string(name) == "every-section")
            {
                EXPECT_EQ(written, original) << where;
                EXPECT_EQ(second.dump, first.dump) << where;
            }
        }
    }
}

} // namespace
} // namespace scrivel::testing
