// A large text parsed in pieces on several threads gives the file one pass
// gives: the sections in their order and first spellings, each one's lines,
// the lines with a NUL byte under their sections.
#include <string>
#include <vector>

#include "ScrivelFixture.h"
#include "text/MemIniFile.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

// Everything the parse leaves that a reader sees.
std::string Parsed(std::string_view text, int threads)
{
    TMemIniFile file("");
    file.ParseText(text, threads);
    std::string out;
    for (const std::string_view name : file.SectionNamesAsAdded())
    {
        out += "[" + std::string(name) + "]\n";
        for (const std::string_view line : *file.SectionLines(AnsiString(name)))
        {
            out += std::string(line) + "\n";
        }
    }
    TStringList sorted;
    file.ReadSections(sorted);
    for (int i = 0; i < sorted.Count(); ++i)
    {
        out += "sorted " + sorted.Strings(i) + "\n";
    }
    for (const TMemIniFile::TNulLine& nul : file.NulLines())
    {
        out += "nul [" + nul.section + "] " + std::string(nul.line.size(), '.') + "\n";
    }
    return out;
}

// A text of many sections with what makes a piece's parse differ from one
// pass: sections met again in later pieces (in another case, their lines
// out of order and repeated), the derivatives section that keeps its
// lines' order, blanks around "=", comments, lines without "=", lines
// before the first header, NUL bytes in lines and in a header, lines of
// more than 64 KiB, and every line break.
std::string Library(int sections)
{
    std::string text = "early=1\r\n";
    const char* breaks[] = {"\n", "\r\n", "\r"};
    for (int i = 0; i < sections; ++i)
    {
        const std::string n = std::to_string(i);
        const char* br = breaks[i % 3];
        text += (i % 10 == 3 ? "[SeCtIoN" : "[section") + std::to_string(i % 50) + "]" + br;
        text += "K" + n + " = v" + n + br;
        text += "A=" + std::to_string(i % 7) + " ; note" + br;
        text += "A=" + std::to_string(i % 7) + br;
        text += "no equals here" + std::string(br);
        if (i % 9 == 0)
        {
            text += std::string("Z=with") + '\0' + "nul" + br;
        }
        if (i % 11 == 0)
        {
            text += std::string("[ChangeFutClientCodes_") + (i % 22 ? "x" : "X") + "]" + br + "B=" + n + br + "A=1" + br;
        }
        if (i % 150 == 7)
        {
            // Lines longer than a line entry holds, one read in place, one
            // copied (blanks around "=").
            text += "Long" + n + "=" + std::string(65535 + i % 3, 'w') + br;
            text += "Long" + n + "b = " + std::string(70000, 'c') + br;
        }
        if (i % 37 == 0)
        {
            text += std::string("[nul") + '\0' + "header]" + br + "Q=1" + br;
        }
        text += "[own" + n + "]" + br + "X=" + n + br + "  =blank key" + br;
    }
    return text;
}

class MemIniFilePiecesTest : public EditorTest
{
};

TEST_F(MemIniFilePiecesTest, PiecesParseAsOnePass)
{
    for (const int sections : {1, 5, 400})
    {
        const std::string text = Library(sections);
        const std::string one = Parsed(text, 1);
        for (const int threads : {2, 3, 8, 64})
        {
            EXPECT_EQ(Parsed(text, threads), one) << sections << " sections on " << threads << " threads";
        }
    }
    // A text with no header, or only a header, or nothing.
    for (const std::string text : {"a=1\nb=2", "[only]", "", "\r\n\r\n[x]\r\n"})
    {
        EXPECT_EQ(Parsed(text, 4), Parsed(text, 1)) << text;
    }
}

} // namespace
} // namespace scrivel::testing
