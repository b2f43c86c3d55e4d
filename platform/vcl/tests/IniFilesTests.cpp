// The typed readers and writers of the ini-file base over a small concrete
// file of the tests' own (sections and lines in memory, no rules beyond
// "key=value").
#include <map>

#include "VclFixture.h"
#include "vcl/IniFiles.h"

namespace vcl::testing
{
namespace
{

// Checks the typed readers and writers of TCustomIniFile against a file held in a nested map,
// section to key to text. The fixture owns one such file and stores raw text through WriteString,
// then reads it back through a typed reader; for the writers it goes the other way and inspects
// the text with ReadString. ReadString hands back the fallback only when the section or key is
// absent, so a stored empty text reaches the typed readers as it is. Float and time texts also
// depend on the current format settings, so the place of a SetFormatSettings call within a test
// matters.
class MapIniFile : public TCustomIniFile
{
public:
    MapIniFile() : TCustomIniFile("test.ini") {}

    AnsiString ReadString(const AnsiString& section, const AnsiString& key, const AnsiString& fallback) override
    {
        auto s = sections_.find(section);
        if (s == sections_.end())
        {
            return fallback;
        }
        auto k = s->second.find(key);
        return k == s->second.end() ? fallback : k->second;
    }
    void WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value) override
    {
        sections_[section][key] = value;
    }
    void ReadSection(const AnsiString& section, TStrings& strings) override
    {
        // The list is emptied before the lookup, so an unknown section gives an empty list and not
        // the caller's old strings.
        strings.Clear();
        auto s = sections_.find(section);
        if (s != sections_.end())
        {
            for (const auto& [key, value] : s->second)
            {
                strings.Add(key);
            }
        }
    }
    void ReadSections(TStrings& strings) override
    {
        strings.Clear();
        for (const auto& [name, keys] : sections_)
        {
            strings.Add(name);
        }
    }
    void ReadSectionValues(const AnsiString& section, TStrings& strings) override
    {
        strings.Clear();
        for (const auto& [key, value] : sections_[section])
        {
            strings.Add(key + "=" + value);
        }
    }
    void EraseSection(const AnsiString& section) override { sections_.erase(section); }
    void DeleteKey(const AnsiString& section, const AnsiString& key) override { sections_[section].erase(key); }
    void UpdateFile() override { ++updates; }

    int updates = 0;

private:
    std::map<AnsiString, std::map<AnsiString, AnsiString>> sections_;
};

class IniFileTest : public VclTest
{
protected:
    // Writes to the same section and key each time, so a case replaces the text of the one before.
    void Put(const char* value) { ini.WriteString("S", "K", value); }
    MapIniFile ini;
};

TEST_F(IniFileTest, ReadIntegerTakesIntegerTextsAndOtherwiseTheDefault)
{
    // The default -1 marks a refused text. A leading blank is accepted and a trailing one is not;
    // $1F is 16 + 15 = 31, and 99999999999 is refused because it exceeds the 32-bit maximum
    // 2147483647.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {{"12", 12},  {" 12", 12}, {"-3", -3}, {"$1F", 31}, {"0x1F", 31},
                 {"12 ", -1}, {"abc", -1}, {"", -1},   {"1.5", -1}, {"99999999999", -1}};
    for (const auto& c : cases)
    {
        Put(c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", -1), c.value) << c.text;
    }
    // A missing key and a missing section leave ReadString by different returns, so both are
    // tried.
    EXPECT_EQ(ini.ReadInteger("S", "missing", 7), 7);
    EXPECT_EQ(ini.ReadInteger("missing", "K", 7), 7);
}

TEST_F(IniFileTest, ReadBoolIsAnyIntegerButZeroAndTheDefaultForTheRest)
{
    // Reading with both defaults tells a parsed value from a fallback: "2" gives true twice, while
    // "yes" merely echoes false and then true.
    const struct
    {
        const char* text;
        bool whenFalse;
        bool whenTrue;
    } cases[] = {{"1", true, true},     {"0", false, false},  {"2", true, true},
                 {"-1", true, true},    {"$0", false, false}, {"yes", false, true},
                 {"true", false, true}, {"", false, true},    {"1 ", false, true}};
    for (const auto& c : cases)
    {
        Put(c.text);
        EXPECT_EQ(ini.ReadBool("S", "K", false), c.whenFalse) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.whenTrue) << c.text;
    }
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
}

TEST_F(IniFileTest, WritersWriteTheirTexts)
{
    ini.WriteBool("S", "On", true);
    ini.WriteBool("S", "Off", false);
    ini.WriteInteger("S", "Int", -5);
    ini.WriteFloat("S", "Comma", 0.1);
    ini.WriteTime("S", "Time", EncodeTime(9, 5, 7, 0));
    // Comes after the "Comma" write and before the "Point" one, so the two floats are written with
    // different separators in the same file.
    SetFormatSettings(PointSettings());
    ini.WriteFloat("S", "Point", 0.1 + 0.2);

    EXPECT_EQ(ini.ReadString("S", "On", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "Off", ""), "0");
    EXPECT_EQ(ini.ReadString("S", "Int", ""), "-5");
    EXPECT_EQ(ini.ReadString("S", "Comma", ""), "0,1");
    EXPECT_EQ(ini.ReadString("S", "Point", ""), "0.3");
    EXPECT_EQ(ini.ReadString("S", "Time", ""), "9:05:07");
}

TEST_F(IniFileTest, ReadFloatAndReadTimeParseOnTheSettingsAndFallBack)
{
    Put("0,5");
    EXPECT_EQ(ini.ReadFloat("S", "K", -1), 0.5);
    Put("0.5");
    EXPECT_EQ(ini.ReadFloat("S", "K", -1), -1);
    SetFormatSettings(PointSettings());
    // Reads the "0.5" stored before the switch: the text is unchanged, and only the new separator
    // makes it a number.
    EXPECT_EQ(ini.ReadFloat("S", "K", -1), 0.5);
    for (const char* bad : {"", "x", "1e", "0,5"})
    {
        Put(bad);
        EXPECT_EQ(ini.ReadFloat("S", "K", -1), -1) << bad;
    }

    Put("9:30");
    // A time is a fraction of a day, 9:30 being 9.5 / 24, so -1 cannot be mistaken for a parsed
    // time.
    EXPECT_DOUBLE_EQ(ini.ReadTime("S", "K", -1), EncodeTime(9, 30, 0, 0));
    for (const char* bad : {"", "25:00", "9:30x"})
    {
        Put(bad);
        EXPECT_EQ(ini.ReadTime("S", "K", -1), -1) << bad;
    }
}

TEST_F(IniFileTest, ValueExistsAsksTheSectionsKeysWithoutCase)
{
    // The value is empty on purpose: existence must not be judged by whether reading gives any
    // text.
    ini.WriteString("S", "Key", "");
    EXPECT_TRUE(ini.ValueExists("S", "Key"));
    EXPECT_TRUE(ini.ValueExists("S", "KEY"));
    EXPECT_FALSE(ini.ValueExists("S", "Other"));
    EXPECT_FALSE(ini.ValueExists("T", "Key"));
    EXPECT_TRUE(ini.SectionExists("S"));
    EXPECT_FALSE(ini.SectionExists("T"));
    ini.DeleteKey("S", "Key");
    EXPECT_FALSE(ini.ValueExists("S", "Key"));
    // Erasing the last key leaves an empty "S" entry in the map, which ReadSections would still
    // list; a section without keys is nevertheless expected not to exist.
    EXPECT_FALSE(ini.SectionExists("S"));
    EXPECT_EQ(ini.FileName(), "test.ini");
}

} // namespace
} // namespace vcl::testing
