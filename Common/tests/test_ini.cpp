// The settings file reader.

#include "TestSupport.h"

#include "kerbo/Ini.h"

#include <gtest/gtest.h>

using namespace ravek_test;
using kerbo::Ini;

namespace
{
using Names = std::vector<std::string>;
}

// Each test writes a small file, loads it through the constructor and then asks for values; the
// object answers from what it loaded. Section names match in any case, the first "=" splits key
// from value, blanks around both are dropped, and ";" or "#" ends a value. When a key is repeated
// the first entry wins. Lines without a key or without "=" yield no value and do not make the file
// invalid.
TEST(RavekIni, ValuesKeysAndComments)
{
    TempDir dir;
    // The first section ends its lines with CR LF and the second with a bare line feed, so both
    // endings are covered in one file.
    dir.write("a.ini", "[Files]\r\n"
                       "Logs = /var/log/a ; old\r\n"
                       "LOGS=/var/log/b\r\n"
                       "# a comment\r\n"
                       "; another\r\n"
                       "a=b=c\r\n"
                       "=x\r\n"
                       "novalue\r\n"
                       "empty=\r\n"
                       "num = 12abc\r\n"
                       "word=abc\r\n"
                       "flag1=1\r\n"
                       "flag0=0\r\n"
                       "flagT=true\r\n"
                       "list = b, a,,b\r\n"
                       "hash=x#y\r\n"
                       "[ Mixed Case ]\n"
                       "k = inner  blanks \n");
    const Ini ini(dir.file("a.ini"));
    EXPECT_EQ(ini.getValue("files", "logs"), "/var/log/a");
    EXPECT_EQ(ini.getValue("FILES", "Logs"), "/var/log/a");
    Names keys;
    ini.getKeys("FILES", keys);
    // The key list keeps repeated entries, although a lookup returns only the first.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "logs"), 2);
    EXPECT_EQ(ini.getValue("files", "a"), "b=c");
    EXPECT_EQ(ini.getValue("files", ""), "");
    EXPECT_EQ(ini.getValue("files", "novalue"), "");
    EXPECT_EQ(ini.getValue("files", "hash"), "x");
    EXPECT_EQ(ini.getValue("mixed case", "k"), "inner  blanks");

    // Leading digits are enough, so "12abc" reads as 12, and text without digits reads as 0. The
    // default -7 comes back only for an empty or absent value.
    const struct
    {
        const char* key;
        std::int32_t value;
    } ints[] = {{"num", 12}, {"word", 0}, {"empty", -7}, {"missing", -7}};
    for (const auto& c : ints)
        EXPECT_EQ(ini.getInt("files", c.key, -7), c.value) << c.key;
    EXPECT_EQ(ini.getInt(std::string("Files"), "num", 0), 12);

    EXPECT_TRUE(ini.getBool("files", "flag1", false));
    EXPECT_FALSE(ini.getBool("files", "flag0", true));
    EXPECT_TRUE(ini.getBool("files", "flagT", true));
    EXPECT_FALSE(ini.getBool("files", "missing", false));

    std::string text;
    ini.getString("files", "empty", text, "dflt");
    // An empty value counts as absent here, so the default is used.
    EXPECT_EQ(text, "dflt");
    ini.getString("files", "word", text, "dflt");
    EXPECT_EQ(text, "abc");

    // The old element shows that the list is replaced, not extended.
    std::list<std::string> list = {"old"};
    ini.getList("files", "list", ",", true, list);
    // With true the elements come out sorted and without repeats; with false they keep the file's
    // order and repeats. The empty element between the two commas is dropped both ways.
    EXPECT_EQ(Names(list.begin(), list.end()), (Names{"a", "b"}));
    ini.getList("files", "list", ",", false, list);
    EXPECT_EQ(Names(list.begin(), list.end()), (Names{"b", "a", "b"}));
    ini.getList("files", "missing", ",", "x;y", false, list);
    // The default text is split by the same separator; it holds no comma, so it stays one element.
    EXPECT_EQ(Names(list.begin(), list.end()), (Names{"x;y"}));

    Names sections;
    ini.getSectionNames(sections);
    EXPECT_EQ(sections, (Names{"files", "mixed case"}));
    EXPECT_TRUE(ini.isValid());
}

TEST(RavekIni, SectionsRepeatedAndMalformed)
{
    TempDir dir;
    // The header "[abc" has no closing bracket and so opens no section: z=3 is found neither under
    // abc nor under the following c. "before=dropped" comes ahead of any header and is lost the
    // same way.
    dir.write("b.ini", "before=dropped\n"
                       "[a]\nx=1\n"
                       "[A]\ny=2\n"
                       "[abc\nz=3\n"
                       "[c]\nw=4");
    const Ini ini(dir.file("b.ini"));
    EXPECT_EQ(ini.getValue("a", "x"), "1");
    EXPECT_EQ(ini.getValue("a", "y"), "") << "the second section of a name is dropped whole";
    EXPECT_EQ(ini.getValue("abc", "z"), "");
    EXPECT_EQ(ini.getValue("c", "w"), "4") << "last line without a line feed";
    EXPECT_EQ(ini.getValue("c", "before"), "");
    EXPECT_EQ(ini.getValue("c", "z"), "") << "entries outside a named section belong to none";
    Names sections;
    ini.getSectionNames(sections);
    EXPECT_EQ(sections, (Names{"a", "c"}));
}

TEST(RavekIni, ByteOrderMarkLineIsNotAHeader)
{
    TempDir dir;
    // The three mark bytes stand ahead of the bracket, so the first line does not start a section
    // and its k=v belongs to none. Reading recovers at the next header.
    dir.write("bom.ini", "\xEF\xBB\xBF[s]\nk=v\n[t]\nk=w\n");
    const Ini ini(dir.file("bom.ini"));
    EXPECT_EQ(ini.getValue("s", "k"), "");
    EXPECT_EQ(ini.getValue("t", "k"), "w");
}

TEST(RavekIni, KeyCaseAndSectionCopies)
{
    TempDir dir;
    dir.write("c.ini", "[S]\nKey=1\nKey=2\nother=3\n");
    // With false the keys keep their case in memory, while getValue still lowercases what it looks
    // for. A key with a capital is then reachable only through the section copies.
    const Ini upper(dir.file("c.ini"), false);
    EXPECT_EQ(upper.getValue("s", "Key"), "") << "lookups lowercase the key";
    std::map<std::string, std::string> section = {{"Key", "kept"}};
    upper.getSection("S", section);
    EXPECT_EQ(section["Key"], "kept") << "a map keeps the value it holds";
    EXPECT_EQ(section["other"], "3");

    const Ini lower(dir.file("c.ini"));
    std::map<std::string, std::string> read;
    lower.readSection("s", read);
    // readSection gives the keys as the file spells them, even from an object that lowercases its
    // own. A map takes the first of the repeated entries and a multimap takes both.
    EXPECT_EQ(read, (std::map<std::string, std::string>{{"Key", "1"}, {"other", "3"}}));
    std::multimap<std::string, std::string> all;
    lower.readSection("S", all);
    EXPECT_EQ(all.count("Key"), 2u);
    std::map<std::string, std::string> loaded;
    lower.getSection("s", loaded);
    // getSection hands out the loaded entries instead, so the key is in lower case here.
    EXPECT_EQ(loaded, (std::map<std::string, std::string>{{"key", "1"}, {"other", "3"}}));
}

TEST(RavekIni, MissingFileAndReadError)
{
    TempDir dir;
    const Ini missing(dir.file("none.ini"));
    Names sections;
    missing.getSectionNames(sections);
    // A missing file is no error: the object is simply empty and each lookup gives its default.
    EXPECT_TRUE(sections.empty());
    EXPECT_EQ(missing.getInt("a", "b", 5), 5);

    // A folder opens but cannot be read.
    try
    {
        const Ini folder(dir.path());
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_EQ(std::string(e.what()), "Read ini file error. File" + dir.path() + " line:1");
    }
}

TEST(RavekIni, MarketSections)
{
    ResetLogState();
    TempDir dir;
    dir.write("m.ini", "[Trade]\nmarkets = MOEX, SPB,MOEX\nMOEX_limit=5\n");
    const Ini ini(dir.file("m.ini"));
    NoBreakScope noBreak;
    ThreadLogScope errorsLog(ravek::LogFamily::Errors);
    const std::vector<Ini::MarketSection> markets = ini.getMarketList("Trade");
    // Three names are listed and the first is repeated. The repeat is reported as a broken rule
    // and skipped, so two remain, in the file's order.
    ASSERT_EQ(markets.size(), 2u);
    EXPECT_EQ(markets[0].getMarket(), "MOEX");
    EXPECT_EQ(markets[1].getMarket(), "SPB");
    EXPECT_EQ(markets[0].getFileName(), dir.file("m.ini"));
    EXPECT_NE(errorsLog.text().find(
                  "\"marketListHandled.find(market) == marketListHandled.end()\" in function forEachMarket"),
              std::string::npos)
        << errorsLog.text();
    // The per-market reader holds no loaded entries of its own.
    EXPECT_EQ(markets[0].getInt("limit", -1), -1);
    EXPECT_EQ(markets[0].getString("limit", "d"), "d");
}
