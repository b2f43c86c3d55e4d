#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "ScrivelFixture.h"
#include "text/DealerEditorDefs.h"
#include "text/MemIniFile.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class MemIniFileTest : public EditorTest
{
protected:
    AnsiString Path(const char* name) const { return win32ui::testing::TestFolder() + "/" + name; }
    static void Write(const AnsiString& path, const AnsiString& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The text with its ASCII letters in capitals, the dealer library's
    // folding of names.
    static AnsiString AsciiUpper(AnsiString text)
    {
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return text;
    }
    static AnsiString Read(const AnsiString& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(MemIniFileTest, TheFilesTextInAndOut)
{
    const AnsiString path = Path("settings.ini");
    Write(path, "X=0\r\n[S]\r\nKEY=Value ;c\r\n K2 = V2 \r\n=x\r\nnoeq\r\n[s]\r\nM=2\r\n"
                "[ChangeFutClientCodes_F1]\r\nB=1\r\nA=2\r\nB=1\r\n");
    TMemIniFileEx ini(path);
    EXPECT_EQ(ini.ReadString("S", "K2", "-"), "V2");
    EXPECT_EQ(ini.ReadString("s", "M", "-"), "2");
    EXPECT_EQ(ini.ReadString("S", "KEY", "-"), "Value");
    EXPECT_EQ(ini.ReadString("S", "X", "-"), "-");
    ini.UpdateFile();
    EXPECT_EQ(Read(path), "[ChangeFutClientCodes_F1]\r\nB=1\r\nA=2\r\nB=1\r\n\r\n"
                          "[S]\r\nK2=V2\r\nKEY=Value\r\nM=2\r\n\r\n");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A section remembered by its index answers the lookups of its name; the
// lookups of other names, an erased section and a bad index still go by
// the names.
TEST_F(MemIniFileTest, ARememberedSectionAnswersItsNameOnly)
{
    TMemIniFileEx ini("");
    ini.ParseText("[a]\nk=1\n[B]\nk=2\n[c]\nk=3\n");
    ini.EraseSection("b");
    const std::vector<std::string_view> names = ini.SectionNamesAsAdded();
    const std::vector<int> indexes = ini.SectionIndexesAsAdded();
    ASSERT_EQ(names, (std::vector<std::string_view>{"a", "c"}));
    ASSERT_EQ(indexes.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(ini.SectionNameAt(indexes[i]), names[i]);
    }
    for (const int none : {-1, 1, 3})
    {
        EXPECT_EQ(ini.SectionNameAt(none), "") << none;
    }
    const char* const values[] = {"1", "3"};
    for (std::size_t i = names.size(); i-- > 0;)
    {
        ini.RememberSection(indexes[i]);
        EXPECT_EQ(ini.ReadString(AnsiString(names[i]), "k", "-"), values[i]) << names[i];
        EXPECT_EQ(ini.ReadString(AnsiString(names[1 - i]), "k", "-"), values[1 - i]) << names[i];
    }
    ini.RememberSection(indexes[0]);
    EXPECT_EQ(ini.ReadString("A", "k", "-"), "1");
    EXPECT_FALSE(ini.SectionExists("B"));
    for (const int bad : {-1, 1, 99})
    {
        ini.RememberSection(bad);
        EXPECT_FALSE(ini.SectionExists("b")) << bad;
        EXPECT_EQ(ini.ReadString("c", "k", "-"), "3") << bad;
    }
}

// The names handed out stay whole while sections come and go (the walk of
// a read keeps them through its steps): those read from the text and those
// added later, across the growth and rehash of the file's tables.
TEST_F(MemIniFileTest, SectionNamesHoldWhileSectionsComeAndGo)
{
    TMemIniFileEx ini("");
    ini.ParseText("[Parsed_Section_Name_Longer]\nk=1\n[short]\nk=2\n");
    ini.WriteString("Added_Section_Name_Longer", "k", "3");
    const std::vector<std::string_view> names = ini.SectionNamesAsAdded();
    ASSERT_EQ(names,
              (std::vector<std::string_view>{"Parsed_Section_Name_Longer", "short", "Added_Section_Name_Longer"}));
    ini.EraseSection("SHORT");
    for (int i = 0; i < 5000; ++i)
    {
        ini.WriteString("grown_" + IntToStr(i), "k", "v");
    }
    ini.EraseSection("added_section_name_longer");
    EXPECT_EQ(names,
              (std::vector<std::string_view>{"Parsed_Section_Name_Longer", "short", "Added_Section_Name_Longer"}));
    EXPECT_EQ(ini.ReadString(AnsiString(names[0]), "k", "-"), "1");
}

// A key met again in a section, in any case, keeps the value read first,
// as the dealer library reads the file.
TEST_F(MemIniFileTest, SortedSectionsKeepEachKeyOnceWithTheValueReadFirst)
{
    const AnsiString path = Path("lines.ini");
    Write(path, "[S]\nb=2\na=1\nk=2\nK=1\na=1\n[T]\nx=a;b\n");
    TMemIniFileEx ini(path);
    TStringList lines;
    ini.ReadSectionValues("S", lines);
    EXPECT_EQ(lines.CommaText(), "a=1,b=2,k=2");
    EXPECT_EQ(ini.ReadString("S", "K", ""), "2");
    ini.ReadSection("S", lines);
    EXPECT_EQ(lines.CommaText(), "a,b,k");
    EXPECT_EQ(ini.ReadString("T", "x", ""), "a");
    EXPECT_TRUE(ini.ValueExists("s", "B"));
    EXPECT_FALSE(ini.ValueExists("S", "c"));
    EXPECT_TRUE(ini.SectionExists("t"));
    EXPECT_FALSE(ini.SectionExists("U"));
}

// Headers and keys met again read as the dealer library reads them, in one
// pass and in pieces on several threads: a header's name ends at its first
// "]"; "[]" and a "[" without "]" start no section, the lines after them
// staying in the section before; a key met again, here or in the section
// met again later (a piece of its own), keeps its first value.
TEST_F(MemIniFileTest, HeadersAndKeysMetAgainReadAsTheDealerLibraryReadsThem)
{
    const std::string text = "[COMMISSION]x\nVAT=20\n[GENERAL]\nCheckUser=1\n[]\nUseCommissionScale=1\n"
                             "[COMMISSION\nLimitsInLots=0\n[A]B]\nk=1\n[COMMISSION=5\nVAT=7\n"
                             "[general]\ncheckuser=0\nCHECKUSER=2\nUseCommissionScale=3\nLast=1\n";
    for (const int threads : {1, 3})
    {
        SCOPED_TRACE(threads);
        TMemIniFileEx ini("");
        ini.ParseText(text, threads);
        TStringList lines;
        ini.ReadSections(lines);
        EXPECT_EQ(lines.CommaText(), "A,COMMISSION,GENERAL");
        ini.ReadSectionValues("COMMISSION", lines);
        EXPECT_EQ(lines.CommaText(), "VAT=20");
        ini.ReadSectionValues("GENERAL", lines);
        EXPECT_EQ(lines.CommaText(), "CheckUser=1,Last=1,LimitsInLots=0,UseCommissionScale=1");
        ini.ReadSectionValues("A", lines);
        EXPECT_EQ(lines.CommaText(), "k=1,VAT=7");
    }
}

// A key is found as the dealer library compares keys: the case of ASCII
// letters ignored, every other byte only itself (a capital of the code
// page's other letters is another key): every byte of the code page as the
// second letter of a key, against every byte asked for. In "ClientCval"
// ("C1" and "c1" two clients there) only the same bytes.
TEST_F(MemIniFileTest, KeysMatchAsTheDealerLibraryComparesThem)
{
    for (const char* section : {"S", "clientCVAL"})
    {
        SCOPED_TRACE(section);
        const bool exact = AnsiString(section) != "S";
        TMemIniFileEx ini("");
        for (int c = 1; c < 256; ++c)
        {
            if (c == '=' || c == ';' || c == '\r' || c == '\n' || c == ' ' || c == '\t')
            {
                continue;
            }
            ini.AddValue(section, AnsiString("K") + static_cast<char>(c) + "Z", IntToStr(c));
        }
        TStringList lines;
        ini.ReadSectionValues(section, lines);
        for (int c = 1; c < 256; ++c)
        {
            const AnsiString key = AnsiString("k") + static_cast<char>(c) + "z";
            AnsiString expected = "-";
            for (int i = 0; i < lines.Count() && expected == "-"; ++i)
            {
                const AnsiString line = lines.Strings(i);
                const AnsiString name = line.substr(0, line.find('='));
                if (exact ? name == key : AsciiUpper(name) == AsciiUpper(key))
                {
                    expected = line.substr(line.find('=') + 1);
                }
            }
            EXPECT_EQ(ini.ReadString(section, key, "-"), expected) << c;
            EXPECT_EQ(ini.ValueExists(section, key), expected != "-") << c;
        }
    }
    // Lines read: a key met again keeps its first value only where the
    // library takes the two for one.
    const std::string capitals = Cp1251("КЛ");
    const std::string small = Cp1251("кл");
    TMemIniFileEx ini("");
    ini.ParseText("[ClientLag]\n" + capitals + "1=2\n" + small + "1=3\nc1=1\nC1=2\n[ClientCval]\nC1=1\nc1=2\nC1=3\n");
    TStringList lines;
    ini.ReadSectionValues("ClientLag", lines);
    EXPECT_EQ(lines.CommaText(), "c1=1," + capitals + "1=2," + small + "1=3");
    ini.ReadSectionValues("ClientCval", lines);
    EXPECT_EQ(lines.CommaText(), "C1=1,c1=2");
}

// A section is found as the dealer library compares section names: the
// case of ASCII letters ignored, every other byte only itself ([clКЛ1] and
// [clкл1] are two clients to it): every byte of the code page as the second
// letter of a name, against every byte asked for, and a file's text with a
// name in both cases of the code page's other letters.
TEST_F(MemIniFileTest, SectionsMatchAsTheDealerLibraryComparesThem)
{
    TMemIniFileEx ini("");
    for (int c = 1; c < 256; ++c)
    {
        if (c == ']' || c == ';' || c == '\r' || c == '\n' || c <= ' ')
        {
            continue;
        }
        ini.WriteString(AnsiString("S") + static_cast<char>(c) + "Z", "K", IntToStr(c));
    }
    TStringList names;
    ini.ReadSections(names);
    for (int c = 1; c < 256; ++c)
    {
        const AnsiString asked = AnsiString("s") + static_cast<char>(c) + "z";
        AnsiString expected = "-";
        for (int i = 0; i < names.Count() && expected == "-"; ++i)
        {
            if (AsciiUpper(names.Strings(i)) == AsciiUpper(asked))
            {
                expected = ini.ReadString(names.Strings(i), "K", "-");
            }
        }
        EXPECT_EQ(ini.ReadString(asked, "K", "-"), expected) << c;
        EXPECT_EQ(ini.SectionExists(asked), expected != "-") << c;
    }
    const std::string capitals = Cp1251("clКЛ1");
    const std::string small = Cp1251("clкл1");
    for (const int threads : {1, 3})
    {
        SCOPED_TRACE(threads);
        TMemIniFileEx file("");
        file.ParseText("[" + small + "]\nBrokerCommission=0.3\n[" + capitals + "]\nBrokerCommission=0.2\n[CL" +
                           capitals.substr(2) + "]\nTradeCommission=1\n",
                       threads);
        TStringList sections;
        file.ReadSections(sections);
        EXPECT_EQ(sections.CommaText(), small + "," + capitals);
        EXPECT_EQ(file.ReadString(capitals, "BrokerCommission", "-"), "0.2");
        EXPECT_EQ(file.ReadString(capitals, "TradeCommission", "-"), "1");
        EXPECT_EQ(file.ReadString(small, "BrokerCommission", "-"), "0.3");
        EXPECT_EQ(file.ReadString(small, "TradeCommission", "-"), "-");
        file.ReadSectionsStartingWith("CL", sections);
        EXPECT_EQ(sections.CommaText(), small + "," + capitals);
    }
}

// A section's lines matched in one walk to a table of keys give what
// ReadString and ValueExists give for each key: keys of every byte of the
// code page against lines of the other case, a key with several lines (the
// first in the section's order), names that only begin with a key or a key
// that begins with them, lines with no "=", an empty value and a missing
// section.
TEST_F(MemIniFileTest, AKeyTableReadsEachKeyAsReadStringDoes)
{
    TMemIniFileEx ini("");
    std::vector<AnsiString> names;
    for (int c = 1; c < 256; ++c)
    {
        if (c == '=' || c == ';' || c == '\r' || c == '\n' || c == ' ' || c == '\t')
        {
            continue;
        }
        names.push_back(AnsiString("k") + static_cast<char>(c) + "z");
        ini.AddValue("S", AnsiString("K") + static_cast<char>(c) + "Z", IntToStr(c));
    }
    ini.ParseText("[T]\nMinMargin=2\nminmargin=1\nMINMARGIN= 3 \nMinMarginX=4\nMin=5\nEmpty=\n"
                  "Bare\nbare=6\n");
    for (const AnsiString& name : names)
    {
        ini.AddValue("S", name, "again");
    }
    for (const char* name : {"MinMargin", "MinMarginX", "Min", "MinMarg", "Empty", "Bare", "Absent"})
    {
        names.push_back(name);
    }
    // The table holds views: the names stay put from here on.
    std::vector<std::string_view> keys(names.begin(), names.end());
    const TSectionKeyTable table(keys);
    for (const char* section : {"S", "t", "Missing"})
    {
        const TSectionKeyValues values(table, ini.SectionLines(section));
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            // Of names equal but for case the first answers for both.
            const int key = table.Find(names[i]);
            ASSERT_GE(key, 0) << names[i];
            ASSERT_LE(key, static_cast<int>(i)) << names[i];
            ASSERT_EQ(AnsiCompareText(names[static_cast<std::size_t>(key)], names[i]), 0) << names[i];
            EXPECT_EQ(values.Read(key, "-"), ini.ReadString(section, names[i], "-")) << section << " " << names[i];
            EXPECT_EQ(values.Has(key), ini.ValueExists(section, names[i])) << section << " " << names[i];
        }
    }
    EXPECT_EQ(table.Find("MINMARGIN"), table.Find("minMargin"));
    EXPECT_EQ(table.Find("MinMargin="), -1);
    EXPECT_EQ(table.Find(""), -1);
}

// Sections come in the system's collation of their names, case ignored
// (then with case, between names that differ in the case of the code page's
// other letters: two sections), and a section's lines in its collation with
// case, each identical line once:
// names and lines of every byte of the code page, case pairs, digits,
// prefixes of each other, added in a scrambled order.
TEST_F(MemIniFileTest, SectionsAndLinesComeInTheCollationsOrder)
{
    std::vector<AnsiString> names;
    std::vector<AnsiString> lines;
    const char* const tails[] = {"", "a", "A", "1", "-", "\xE0", "\xC0", "b"};
    for (int c = 1; c < 256; ++c)
    {
        const char byte = static_cast<char>(c);
        if (byte == '=' || byte == ';' || byte == '\r' || byte == '\n' || byte == ']' || c <= ' ')
        {
            continue;
        }
        for (const char* tail : tails)
        {
            names.push_back(AnsiString("N") + byte + tail);
            lines.push_back(AnsiString("k") + byte + tail + "=" + tail);
        }
    }
    // A fixed scramble: every seventh in turn.
    std::vector<AnsiString> scrambledNames;
    std::vector<AnsiString> scrambledLines;
    for (std::size_t start = 0; start < 7; ++start)
    {
        for (std::size_t i = start; i < names.size(); i += 7)
        {
            scrambledNames.push_back(names[i]);
            scrambledLines.push_back(lines[i]);
        }
    }
    TMemIniFileEx ini("");
    std::vector<AnsiString> distinctNames;
    for (const AnsiString& name : scrambledNames)
    {
        const bool known = std::any_of(distinctNames.begin(), distinctNames.end(),
                                       [&](const AnsiString& seen) { return SameText(seen, name); });
        if (!known)
        {
            distinctNames.push_back(name);
        }
        ini.AddValue(name, "K", "1");
    }
    for (const AnsiString& line : scrambledLines)
    {
        ini.AddValue("L", line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
        ini.AddValue("L", line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    }
    const auto nameBefore = [](const AnsiString& a, const AnsiString& b)
    {
        const int order = AnsiCompareText(a, b);
        return order != 0 ? order < 0 : AnsiCompareStr(a, b) < 0;
    };
    std::stable_sort(distinctNames.begin(), distinctNames.end(), nameBefore);
    distinctNames.insert(std::lower_bound(distinctNames.begin(), distinctNames.end(), AnsiString("L"), nameBefore),
                         "L");
    std::sort(lines.begin(), lines.end(),
              [](const AnsiString& a, const AnsiString& b) { return AnsiCompareStr(a, b) < 0; });
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

    TStringList sections;
    ini.ReadSections(sections);
    ASSERT_EQ(sections.Count(), static_cast<int>(distinctNames.size()));
    for (int i = 0; i < sections.Count(); ++i)
    {
        EXPECT_EQ(sections.Strings(i), distinctNames[static_cast<std::size_t>(i)]) << i;
    }
    TStringList values;
    ini.ReadSectionValues("L", values);
    ASSERT_EQ(values.Count(), static_cast<int>(lines.size()));
    for (int i = 0; i < values.Count(); ++i)
    {
        EXPECT_EQ(values.Strings(i), lines[static_cast<std::size_t>(i)]) << i;
    }
}

// The text read whole gives what its lines read one by one give: line ends
// of each kind, blanks, comments, repeated headers, NUL bytes.
TEST_F(MemIniFileTest, TheTextReadWholeReadsAsItsLines)
{
    static const char kNuls[] = "[N]\r\nK=a\0b\r\n\0\r\n[\0]\r\nL=1";
    const AnsiString texts[] = {
        "",
        "\r\n\n\r",
        "X=0\r\n[S]\r\nKEY=Value ;c\r\n K2 = V2 \r\n=x\r\nnoeq\r\n[s]\r\nM=2\r\n",
        "[A]\rk=1\r\n[B]\nk = 2\n[a]\nj=3\r[ChangeFutClientCodes_x]\nb=1\na=2\nb=1",
        AnsiString(kNuls, sizeof kNuls - 1),
        "[ ]\r\n [T] ;x\r\n\tk\t=\tv\t\r\n[]\r\n[[U]]\r\nk==\r\n",
    };
    for (const AnsiString& text : texts)
    {
        TStringList split;
        split.SetText(text);
        TMemIniFileEx byLines("");
        byLines.ParseLines(split);
        TMemIniFileEx whole("");
        whole.ParseText(text);
        TStringList expected;
        TStringList got;
        byLines.BuildLines(expected);
        whole.BuildLines(got);
        EXPECT_EQ(got.Text(), expected.Text()) << text;
        ASSERT_EQ(whole.NulLines().size(), byLines.NulLines().size()) << text;
        for (std::size_t i = 0; i < whole.NulLines().size(); ++i)
        {
            EXPECT_EQ(whole.NulLines()[i].section, byLines.NulLines()[i].section);
            EXPECT_EQ(whole.NulLines()[i].line, byLines.NulLines()[i].line);
        }
    }
}

TEST_F(MemIniFileTest, WritingReplacesTheFirstLineOfAKeyAndAddingKeepsIt)
{
    TMemIniFileEx ini(Path("missing.ini"));
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0);
    ini.WriteString("S", "K", "1");
    ini.WriteString("s", "k", "2");
    ini.AddValue("S", "K", "3");
    ini.AddValue("S", "K", "3");
    ini.AddFloat("S", "F", 0.5);
    TStringList lines;
    ini.ReadSectionValues("S", lines);
    // The model's collation: case decides only between otherwise equal lines.
    EXPECT_EQ(lines.CommaText(), "F=0.5,k=2,K=3");
    ini.DeleteKey("S", "K");
    ini.ReadSectionValues("S", lines);
    EXPECT_EQ(lines.CommaText(), "F=0.5,K=3");
    ini.WriteInteger("S", "I", 7);
    EXPECT_EQ(ini.ReadInteger("S", "I", 0), 7);
    ini.WriteBool("S", "B", true);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "1");
    ini.EraseSection("s");
    EXPECT_FALSE(ini.SectionExists("S"));
    EXPECT_EQ(ini.ReadString("S", "F", "gone"), "gone");
}

// Sections that grow by turns, each met again between the others (their
// lines move about in the file's store, which is packed again once a large
// section erased among them leaves much of it dead), hold the lines they
// would hold had each been written whole in one go: sorted sections each
// line once, the derivatives section every line in order.
TEST_F(MemIniFileTest, SectionsGrowingByTurnsHoldTheLinesOfOneGo)
{
    const std::vector<AnsiString> names = {"A", "b", "ChangeFutClientCodes_F", "D"};
    constexpr int kRounds = 3000;
    // Key and value of a section's line in a round: the keys come again
    // after 2000 rounds, out of order.
    const auto key = [](std::size_t section, int round)
    { return "k" + std::to_string((round * 7919 + static_cast<int>(section)) % 2000); };
    TMemIniFileEx byTurns("");
    for (int round = 0; round < kRounds; ++round)
    {
        for (std::size_t s = 0; s < names.size(); ++s)
        {
            byTurns.AddValue(names[s], key(s, round), std::to_string(s));
        }
        for (int i = 0; round < kRounds / 2 && i < 20; ++i)
        {
            byTurns.AddValue("gone", "g" + std::to_string(round) + "_" + std::to_string(i), "1");
        }
        if (round == kRounds / 2)
        {
            byTurns.EraseSection("GONE");
        }
        if (round == kRounds / 3)
        {
            // A deleted key that comes again in a later round.
            byTurns.DeleteKey("A", "k0");
        }
    }
    TMemIniFileEx inOneGo("");
    for (std::size_t s = 0; s < names.size(); ++s)
    {
        for (int round = 0; round < kRounds; ++round)
        {
            inOneGo.AddValue(names[s], key(s, round), std::to_string(s));
        }
    }
    TStringList expected;
    TStringList got;
    inOneGo.BuildLines(expected);
    byTurns.BuildLines(got);
    EXPECT_EQ(got.Text(), expected.Text());
    TStringList lines;
    byTurns.ReadSectionValues("a", lines);
    EXPECT_EQ(lines.Count(), 2000);
    byTurns.ReadSectionValues("changefutclientcodes_f", lines);
    EXPECT_EQ(lines.Count(), kRounds);
    EXPECT_EQ(byTurns.ReadString("d", "k1", "-"), "3");
    EXPECT_FALSE(byTurns.SectionExists("gone"));
}

// Dropped sections are gone; the others keep their first spellings, their
// lines (those the file rewrote too), their order, their lookups in any
// case and by prefix, and the lines with a NUL byte, with the text they
// were read from freed; their new indexes answer RememberSection, and the
// file takes new lines and sections after. Indexes of no live section are
// passed over.
TEST_F(MemIniFileTest, DroppedSectionsLeaveTheOthersWhole)
{
    std::string text = "[Keep]\nb=2\n a = 1 ;c\n[drop1]\nx=1\n[PreFix_1]\nv=1\n[Drop2]\ny=2\n"
                       "[ChangeFutClientCodes_Q]\nz=1\ny=1\n[erased]\nq=1\n[keep]\nc=3\nn";
    text += std::string(1, '\0') + "b\n[prefix_2]\nv=2\n";
    for (const int threads : {1, 3})
    {
        TMemIniFileEx ini("");
        ini.ParseText(text, threads);
        ini.EraseSection("ERASED");
        const std::vector<std::string_view> names = ini.SectionNamesAsAdded();
        const std::vector<int> indexes = ini.SectionIndexesAsAdded();
        ASSERT_EQ(names.size(), 6u);
        const int erased = 5;
        ini.DropSections({indexes[1], indexes[3], erased, -1, 99});
        ASSERT_EQ(ini.SectionNamesAsAdded(),
                  (std::vector<std::string_view>{"Keep", "PreFix_1", "ChangeFutClientCodes_Q", "prefix_2"}))
            << threads;
        EXPECT_FALSE(ini.SectionExists("drop1"));
        EXPECT_FALSE(ini.SectionExists("DROP2"));
        TStringList lines;
        ini.ReadSectionValues("KEEP", lines);
        EXPECT_EQ(lines.CommaText(), "a=1,b=2,c=3") << threads;
        ini.ReadSectionValues("changefutclientcodes_q", lines);
        EXPECT_EQ(lines.CommaText(), "z=1,y=1") << threads;
        ini.ReadSectionsStartingWith("prefix_", lines);
        EXPECT_EQ(lines.CommaText(), "PreFix_1,prefix_2") << threads;
        ini.ReadSections(lines);
        EXPECT_EQ(lines.CommaText(), "ChangeFutClientCodes_Q,Keep,PreFix_1,prefix_2") << threads;
        ASSERT_EQ(ini.NulLines().size(), 1u);
        EXPECT_EQ(ini.NulLines()[0].section, "Keep");
        const std::vector<int> now = ini.SectionIndexesAsAdded();
        ASSERT_EQ(now.size(), 4u);
        for (std::size_t i = now.size(); i-- > 0;)
        {
            ini.RememberSection(now[i]);
            EXPECT_EQ(ini.ReadString(AnsiString(ini.SectionNamesAsAdded()[i]), "v", "-"),
                      i == 1 ? "1" : i == 3 ? "2" : "-")
                << threads << " " << i;
        }
        ini.WriteString("Keep", "b", "20");
        ini.WriteString("new", "k", "1");
        ini.BuildLines(lines);
        EXPECT_EQ(lines.Text(), "[ChangeFutClientCodes_Q]\r\nz=1\r\ny=1\r\n\r\n"
                                "[Keep]\r\na=1\r\nb=20\r\nc=3\r\n\r\n"
                                "[new]\r\nk=1\r\n\r\n"
                                "[PreFix_1]\r\nv=1\r\n\r\n[prefix_2]\r\nv=2\r\n\r\n")
            << threads;
    }
}

// Lines of every length about the largest a line entry holds read back
// whole and in their place among short ones: read in place from the text or
// copied (blanks around "="), written, added, kept after other sections are
// dropped, and written out.
TEST_F(MemIniFileTest, LongLinesReadWholeWhereverTheyAre)
{
    for (const std::size_t size : {65533u, 65534u, 65535u, 65536u, 300000u})
    {
        const std::string parsed(size, 'p');
        const std::string spaced(size, 's');
        for (const int threads : {1, 3})
        {
            const std::string name = "long" + std::to_string(size) + "_" + std::to_string(threads) + ".ini";
            TMemIniFileEx ini(Path(name.c_str()));
            ini.ParseText("[gone]\nx=1\n[S]\nb=" + parsed + "\nc = " + spaced + "\na=1\nd=2\n", threads);
            ini.WriteString("S", "bb", AnsiString(size, 'w'));
            ini.AddValue("S", "b", AnsiString(size, 'v'));
            ini.DropSections({ini.SectionIndexesAsAdded()[0]});
            TStringList lines;
            ini.ReadSectionValues("s", lines);
            const std::string expected = "a=1,b=" + parsed + ",b=" + std::string(size, 'v') +
                                         ",bb=" + std::string(size, 'w') + ",c=" + spaced + ",d=2";
            EXPECT_EQ(lines.CommaText(), expected) << size << " " << threads;
            EXPECT_EQ(ini.ReadString("S", "b", "-"), parsed) << size;
            EXPECT_EQ(ini.ReadString("S", "c", "-"), spaced) << size;
            ini.UpdateFile();
            EXPECT_EQ(Read(ini.FileName()), "[S]\r\na=1\r\nb=" + parsed + "\r\nb=" + std::string(size, 'v') +
                                                "\r\nbb=" + std::string(size, 'w') + "\r\nc=" + spaced +
                                                "\r\nd=2\r\n\r\n")
                << size;
        }
    }
}

TEST_F(MemIniFileTest, ChangeFutClientCodesSectionsKeepTheWritersOrder)
{
    TMemIniFileEx ini("");
    ini.AddValue("changefutclientcodes_X", "Z", "1");
    ini.AddValue("ChangeFutClientCodes_X", "A", "1");
    ini.AddValue("ChangeFutClientCodes_X", "Z", "1");
    ini.WriteString("ChangeFutClientCodes_X", "Q", "1");
    TStringList lines;
    ini.BuildLines(lines);
    EXPECT_EQ(lines.Text(), "[changefutclientcodes_X]\r\nZ=1\r\nA=1\r\nZ=1\r\nQ=1\r\n\r\n");
}

TEST_F(MemIniFileTest, TheCacheNeverNamesAStaleSection)
{
    TMemIniFileEx ini("");
    ini.WriteString("B", "k", "b");
    EXPECT_EQ(ini.ReadString("B", "k", ""), "b"); // B is cached at index 0
    ini.WriteString("A", "k", "a");               // A goes before it
    EXPECT_EQ(ini.ReadString("B", "k", ""), "b");
    ini.EraseSection("A");
    EXPECT_EQ(ini.ReadString("B", "k", ""), "b");
    EXPECT_EQ(ini.ReadString("A", "k", "none"), "none");
}

TEST_F(MemIniFileTest, AFailedSaveRaisesAndLeavesTheOldFile)
{
    const AnsiString folder = Path("no-such-folder");
    TMemIniFileEx ini(folder + "/x.ini");
    ini.WriteString("S", "K", "V");
    EXPECT_THROW(ini.UpdateFile(), EFCreateError);

    const AnsiString path = Path("kept.ini");
    Write(path, "[S]\r\nK=old\r\n");
    TMemIniFileEx kept(path);
    ::chmod(win32ui::testing::TestFolder().c_str(), 0500);
    kept.WriteString("S", "K", "new");
    if (::geteuid() != 0) // root writes into any folder
    {
        EXPECT_THROW(kept.UpdateFile(), EFCreateError);
        EXPECT_EQ(Read(path), "[S]\r\nK=old\r\n");
    }
    ::chmod(win32ui::testing::TestFolder().c_str(), 0700);
}

TEST_F(MemIniFileTest, ANulByteStaysInItsLine)
{
    const AnsiString path = Path("nul.ini");
    Write(path, AnsiString("[S]\r\nK=a\0b\r\n", 11));
    TMemIniFileEx ini(path);
    EXPECT_EQ(ini.ReadString("S", "K", ""), AnsiString("a\0b", 3));
}

TEST_F(MemIniFileTest, ListHelpers)
{
    TStringList pieces;
    SplitByCharToStringList(" a ;;b\r\n ; c", pieces, ';');
    EXPECT_EQ(pieces.CommaText(), "a,b,\"\",c");
    EXPECT_EQ(JoinStringsWith(pieces, "|"), "a|b||c");
    TStringList empty;
    EXPECT_EQ(JoinStringsWith(empty, "|"), "");

    TStringList sorted;
    sorted.SetSorted(true);
    sorted.Add("b");
    sorted.Add("c");
    ReplaceInStrings(sorted, "c", "a");
    EXPECT_TRUE(sorted.Sorted());
    EXPECT_EQ(sorted.CommaText(), "a,b");

    TList objects;
    objects.Add(new TObject());
    objects.Add(new TStringList());
    FreeListItemsOf(&objects);
    EXPECT_EQ(objects.Count(), 0);
    FreeListItemsOf(nullptr);

    TIntegerList numbers;
    EXPECT_EQ(numbers.Add(5), 0);
    EXPECT_EQ(numbers.AddUnique(5), -1);
    numbers.Add(-3);
    numbers.Add(9);
    numbers.Sort();
    EXPECT_EQ(numbers.Get(0), -3);
    EXPECT_EQ(numbers.FindSorted(9), 2);
    EXPECT_EQ(numbers.FindSorted(4), -1);
    EXPECT_TRUE(numbers.Contains(5));
    FreeListItemsOf(&numbers);
    EXPECT_EQ(numbers.Count(), 3);
}

} // namespace
} // namespace scrivel::testing
