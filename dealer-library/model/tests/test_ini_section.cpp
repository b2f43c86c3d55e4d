/*
 * Builds settings sections from INI text or by direct insertion, then edits, copies, moves and
 * reloads them and checks what is left. Most tests get a reader from fromText, look a section up
 * by name, change it and flatten it with dump into a string that shows order, spelling and values
 * at once. expectTerminated adds the check dump cannot make, that the texts also read correctly as
 * C strings. References and iterators into a reader are used only while it lives and has not been
 * reloaded; copies and moved sections are checked after that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TIniParser.h"

namespace
{
// key=value,... in iteration order.
std::string dump(const DL::TSettingsSection& section)
{
    std::string out;
    // Nothing is escaped, so a value "A,B" under Clients comes out as "Clients=A,B,". An empty
    // value still shows as "k=,", while an empty section gives an empty string.
    for (const auto& [key, value] : section)
    {
        out += key + "=" + value + ",";
    }
    return out;
}

std::unique_ptr<TIniParser> fromText(const std::string& text)
{
    // Callers pass literals, so the string behind text is gone once the calling statement ends.
    // The reader has to hold whatever its sections refer to.
    auto reader = std::make_unique<TIniParser>();
    reader->InitFromText(text, ';');
    return reader;
}

// Every text a section hands out is followed by its NUL.
void expectTerminated(const DL::TSettingsSection& section)
{
    // strlen stops at the first NUL, so the lengths agree only if that NUL stands exactly at
    // size(). A value pointing into the text of "a=1\nb=2" without its own terminator would
    // measure longer than 1.
    for (const auto& [key, value] : section)
    {
        EXPECT_EQ(std::strlen(key.c_str()), key.size()) << key;
        EXPECT_EQ(std::strlen(value.c_str()), value.size()) << value;
    }
}
} // namespace

TEST(IniSection, FirstInsertionOfAKeyWinsInAnyCase)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> inserts;
        std::string expected;
    };
    // In the second case "a" and "B" meet "A" and "b" and are dropped, and the two that stay come
    // out sorted. In the last case an empty value counts as present, so "late" does not fill it.
    const Case cases[] = {
        {{{"Key", "1"}, {"KEY", "2"}, {"key", "3"}}, "Key=1,"},
        {{{"b", "1"}, {"A", "2"}, {"a", "3"}, {"B", "4"}}, "A=2,b=1,"},
        {{{"x_1", "1"}, {"X_1", ""}, {"x_2", "2"}}, "x_1=1,x_2=2,"},
        {{{"k", ""}, {"K", "late"}}, "k=,"},
    };
    for (const Case& c : cases)
    {
        DL::TSettingsSection section;
        for (const auto& [key, value] : c.inserts)
        {
            section.emplace(key, value);
        }
        EXPECT_EQ(dump(section), c.expected);
        expectTerminated(section);
    }
    DL::TSettingsSection section;
    EXPECT_TRUE(section.emplace("Limit", "1").second);
    // A refused insertion still returns an iterator to the entry that blocked it, with the first
    // spelling and the first value.
    const auto [it, added] = section.emplace("LIMIT", "2");
    EXPECT_FALSE(added);
    EXPECT_EQ(it->first, "Limit");
    EXPECT_EQ(it->second, "1");
}

TEST(IniSection, IteratesInTheDictionaryOrder)
{
    // Letters without regard to case, every other byte by its value: "_"
    // (0x5F) stands between the upper- and the lower-case letters.
    DL::TSettingsSection section;
    for (const char* key : {"b", "A_", "a", "Z", "_x", "a1", "[", "B_"})
    {
        section.emplace(key, "v");
    }
    // "a" is a prefix of "a1", and "1" (0x31) comes before "_" (0x5F), hence a, a1, A_. Letters
    // rank by their upper-case codes: Z (0x5A) precedes [ (0x5B) and _ (0x5F). Ranked by
    // lower-case codes, the last two would come first.
    EXPECT_EQ(dump(section), "a=v,a1=v,A_=v,b=v,B_=v,Z=v,[=v,_x=v,");
    const DL::StringMapComparerFunc less;
    // std::next(it) needs a section that is not empty. A strict less between neighbours also
    // proves that no two keys are equal.
    for (auto it = section.begin(); std::next(it) != section.end(); ++it)
    {
        EXPECT_TRUE(less(it->first, std::next(it)->first)) << it->first;
    }
}

TEST(IniSection, ReadKeysOutOfOrderRepeatedAndReopenedKeepTheirFirstValues)
{
    // Inside [S], B=3 loses to b=2. The later [s] reopens the same section, where A=5 loses to a=4
    // and c=6 is new.
    auto reader = fromText("[S]\nz=1\nb=2\nB=3\na=4\n[T]\nq=1\n[s]\nA=5\nc=6\n");
    const DL::TSettingsSection& s = reader->FindIniSectionRef("S");
    EXPECT_EQ(dump(s), "a=4,b=2,c=6,z=1,");
    expectTerminated(s);
    EXPECT_EQ(s.at("Z"), "1");
    EXPECT_THROW(s.at("missing"), std::out_of_range);
}

// Sections whose keys were read out of order are edited as those read in
// order: the edit touches neither its neighbours nor a copy taken before.
TEST(IniSection, EditsOfSectionsReadOutOfOrderStayTheirOwn)
{
    auto reader = fromText("[A]\nk3=1\nk1=2\nK3=9\n[B]\nz=1\ny=2\n[C]\nb=1\na=2\n");
    auto b = reader->FindIniSection(std::string("B"));
    // Taken before the first edit, so it must go on showing z and must not gain x.
    const DL::TSettingsSection before = b->second;
    b->second["x"] = "new";
    b->second.erase("z");
    EXPECT_EQ(dump(b->second), "x=new,y=2,");
    expectTerminated(b->second);
    EXPECT_EQ(dump(before), "y=2,z=1,");
    EXPECT_EQ(dump(reader->FindIniSectionRef("A")), "k1=2,k3=1,");
    EXPECT_EQ(dump(reader->FindIniSectionRef("C")), "a=2,b=1,");
}

TEST(IniSection, EditsThenIteration)
{
    auto reader = fromText("[S]\na=1\nb=2\nc=3\nd=4\n");
    auto it = reader->FindIniSection(std::string("S"));
    DL::TSettingsSection& s = it->second;
    s["B"] = "two";
    reader->SetIniParam(it, "c", std::string("three"));
    s.erase("a");
    s.erase(s.find("D"));
    s.emplace("e", "5");
    // The right side of an assignment is evaluated first, so what s["b"] yields must stay readable
    // while s["f"] inserts a new entry.
    s["f"] = s["b"];
    // The new value is built from the entry's own old text, "two" becoming "two!". The f copied
    // from it one line earlier must stay "two".
    s["b"] = s.find("b")->second + "!";
    EXPECT_EQ(dump(s), "b=two!,c=three,e=5,f=two,");
    expectTerminated(s);
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s.count("F"), 1u);
    EXPECT_EQ(s.erase("zz"), 0u);
    erase_if(s, [](const auto& entry) { return entry.first == "c" || entry.first == "e"; });
    EXPECT_EQ(dump(s), "b=two!,f=two,");
    s.clear();
    EXPECT_TRUE(s.empty());
    s["n"] = "new";
    EXPECT_EQ(dump(s), "n=new,");
}

TEST(IniSection, EditedValuesReadFromTextRenderAsBefore)
{
    // The value ends before the ";" and loses its surrounding blanks, so the list starts as "X,Y"
    // and the note is not part of it.
    auto reader = fromText("[General]\nList = X,Y ; note\nKeep=k\n");
    auto it = reader->FindIniSection(std::string("General"));
    TIniParser::ChangeIniParamValueListByKey(&it->second, "list", "Z", false, false);
    // The iterator was found before the list edit and serves the later edit and reads too, so
    // editing entries must leave the section's own iterator valid.
    reader->SetIniParam(it, "Keep", 12);
    std::string row;
    TIniParser::GetRowFromSection(&row, it->first, it->second);
    EXPECT_EQ(row, "[General]\nKeep=12\nList=X,Y,Z\n");
    EXPECT_EQ(reader->GetIniParamInt(it, std::string("KEEP"), 0), 12);
    EXPECT_EQ(reader->GetIniParamString(it, std::string("list"), std::string()), "X,Y,Z");
}

TEST(IniSection, CopiesOutliveTheirReaderAndItsReload)
{
    std::optional<DL::TSettingsSection> copy;
    DL::TSettingsSection assigned;
    {
        auto reader = fromText("[S]\nread=from text\nother=2\n");
        DL::TSettingsSection& s = reader->FindIniSection(std::string("S"))->second;
        s["edited"] = std::string(40, 'e');
        // The section now mixes a text from the reader's input with one set by an edit, so the
        // copy has to keep both kinds alive by itself.
        copy.emplace(reader->GetIniSection(std::string("S")));
        assigned = *copy;
        s["edited"] = "changed";
        // The reload replaces the sections, so s is not used after it and the section is looked up
        // again.
        reader->InitFromText("[S]\nread=other text\n", ';');
        EXPECT_EQ(dump(reader->FindIniSectionRef("S")), "read=other text,");
    }
    const std::string expected = "edited=" + std::string(40, 'e') + ",other=2,read=from text,";
    EXPECT_EQ(dump(*copy), expected);
    EXPECT_EQ(dump(assigned), expected);
    expectTerminated(*copy);
    EXPECT_TRUE(*copy == assigned);
    copy->erase("edited");
    EXPECT_FALSE(*copy == assigned);
    DL::TSettingsSection moved = std::move(assigned);
    // assigned was copied from copy and then moved on. Destroying copy first shows that moved does
    // not lean on it.
    copy.reset();
    EXPECT_EQ(dump(moved), expected);
}

TEST(IniSection, SectionsBuiltFromScratchAndAddedKeepTheirTexts)
{
    auto reader = fromText("[Old]\nk=v\n");
    {
        DL::TSettingsSection fresh{{"Limit", "1"}, {"Clients", std::string("A,B")}};
        std::string temporary = "temporary";
        fresh.emplace("Temp", temporary);
        // Overwriting the source string would show through if the section had kept a reference to
        // it instead of its own text.
        temporary.assign(30, 'x');
        reader->AddIniSection("New", fresh);
    }
    EXPECT_EQ(dump(reader->FindIniSectionRef("NEW")), "Clients=A,B,Limit=1,Temp=temporary,");
    // With null pointers and a size of 0 the call returns the length needed: nine characters of
    // "temporary" and one for the NUL.
    EXPECT_EQ(reader->GetIniParamString("new", "temp", nullptr, 0, nullptr), 10);
}

TEST(IniSection, ASectionReadFromTwoTextsKeepsBothAfterTheTextsAreGone)
{
    DL::TIniSections sections;
    DL::TClientCvalSection cval;
    {
        std::string first = "[S]\na=1\n;c\n[T]\nt=x\n";
        DL::ParseSettings(first, ';', &sections, cval);
        // The buffer is overwritten while still alive, so an entry that pointed into it would read
        // as "#" in the checks below.
        first.assign(first.size(), '#');
    }
    {
        // The second text merges into the sections of the first: A=9 loses to a=1, "b = 2 " is
        // trimmed to 2, and "y;z" is cut at the ";".
        std::string second = "[s]\nb = 2 \nA=9\n[T]\nu=y;z\n";
        DL::ParseSettings(second, ';', &sections, cval);
        second.assign(second.size(), '#');
    }
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections.begin()->first, "S");
    EXPECT_EQ(dump(sections.begin()->second), "a=1,b=2,");
    EXPECT_EQ(dump(std::next(sections.begin())->second), "t=x,u=y,");
    expectTerminated(sections.begin()->second);
    const DL::TSettingsSection copy = sections.begin()->second;
    sections.clear();
    EXPECT_EQ(dump(copy), "a=1,b=2,");
}

// A section read from a text answers from the text's own entries until its
// first edit; the edit touches that section alone, and earlier copies keep
// what they saw.
TEST(IniSection, AnEditTouchesTheEditedSectionAlone)
{
    auto reader = fromText("[A]\na=1\nb=2\nc=3\n[B]\nx=1\n");
    DL::TSettingsSection& a = reader->FindIniSection(std::string("A"))->second;
    const DL::TSettingsSection before = a;
    a.assign(a.find("A"), "9");
    // The iterator is looked up again after the assign, so nothing here depends on one surviving
    // an edit.
    a.erase(a.find("b"));
    EXPECT_EQ(dump(a), "a=9,c=3,");
    erase_if(a, [](const auto& entry) { return entry.first == "c"; });
    EXPECT_EQ(dump(a), "a=9,");
    expectTerminated(a);
    EXPECT_EQ(dump(before), "a=1,b=2,c=3,");
    EXPECT_EQ(dump(reader->FindIniSectionRef("B")), "x=1,");
    DL::TSettingsSection& b = reader->FindIniSection(std::string("B"))->second;
    // Erasing the last entry returns the position after it, which must equal the end() of the
    // section as it is after the edit.
    const auto at = b.erase(b.find("x"));
    EXPECT_EQ(at, b.end());
    EXPECT_TRUE(b.empty());
}

// A section moved from is empty, not a view of a text it gave away.
TEST(IniSection, AMovedFromSectionIsEmpty)
{
    auto reader = fromText("[A]\na=1\nb=2\n");
    DL::TSettingsSection& read = reader->FindIniSection(std::string("A"))->second;
    DL::TSettingsSection moved(std::move(read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(read.find("a"), read.end());
    DL::TSettingsSection assigned;
    // The target already has an entry of its own, which the move assignment must replace and not
    // merge.
    assigned["own"] = "value";
    assigned = std::move(moved);
    EXPECT_TRUE(moved.empty());
    read["n"] = "new";
    EXPECT_EQ(dump(read), "n=new,");
    // assigned still holds entries read from the reader's text, so they must keep that text alive.
    // read refers into the reader and is not touched again.
    reader.reset();
    EXPECT_EQ(dump(assigned), "a=1,b=2,");
}

// A section as read holds places in its text, not pairs: its entries come
// out by value, and what is kept of them stays right when the iterator moves
// on and when the section or its copy is edited.
TEST(IniSection, ASectionAsReadHandsOutItsEntriesByValue)
{
    auto reader = fromText("[S]\nb=2\nA=1\nc=\n[T]\nx=1\n");
    const DL::TSettingsSection& s = reader->FindIniSectionRef("S");
    ASSERT_EQ(s.end() - s.begin(), 3);
    EXPECT_EQ(s.begin()[1].first, "b");
    EXPECT_EQ(std::prev(s.end())->first, "c");
    EXPECT_EQ((s.begin() + 2)->second, "");
    EXPECT_EQ(std::strlen((s.begin() + 2)->second.c_str()), 0u);
    EXPECT_EQ(s.lower_bound("B") - s.begin(), 1);
    EXPECT_EQ(std::find_if(s.begin(), s.end(), [](const auto& entry) { return entry.second == "2"; })->first, "b");

    // Texts kept while walking stay the entries they were taken from.
    std::vector<DL::TIniText> keys;
    std::vector<DL::TIniFound> values;
    for (auto it = s.begin(); it != s.end(); ++it)
    {
        keys.push_back(it->first);
        // The values are read after the loop, when the iterator is gone, so a TIniFound must not
        // depend on the address it was built from.
        values.emplace_back(&it->second);
    }
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(keys[0], "A");
    EXPECT_EQ(*values[0], "1");
    EXPECT_EQ(*values[1], "2");
    EXPECT_EQ(*values[2], "");

    const DL::TIniFound found = TIniParser::FindParam(&s, std::string("a"));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, "1");
    EXPECT_EQ(TIniParser::FindParam(&s, std::string("missing")), nullptr);
    EXPECT_EQ(s.at("B"), "2");

    DL::TSettingsSection copy = s;
    EXPECT_TRUE(copy == s);
    copy["a"] = "changed";
    copy.erase("c");
    EXPECT_EQ(dump(copy), "A=changed,b=2,");
    EXPECT_EQ(dump(s), "A=1,b=2,c=,");
    // found was taken from s before the copy was edited, and it still gives the old value.
    EXPECT_EQ(*found, "1");
    EXPECT_FALSE(copy == s);
    expectTerminated(copy);
}

// An entry keeps a key below 64 KiB and a value at most 64 KiB past its
// key's end in its compact form; longer keys and wider gaps of blanks take
// the whole form. Both kinds read, sort among each other (the run below is
// out of order), merge with a section met again, look up and edit alike,
// copied or handed.
TEST(IniSection, LongKeysAndWideGapsReadAsShortOnes)
{
    struct Case
    {
        size_t keySize;
        size_t blanksBefore;
        size_t blanksAfter;
    };
    // The "=" adds one to the blanks: {1, 65534, 0} puts the value 65535 bytes past the key's end,
    // {1, 65535, 0} puts it at 65536 and {65535, 1, 65535} at 65537.
    const Case cases[] = {
        {65534, 0, 0},     {65535, 0, 0}, {70000, 3, 2}, {1, 65534, 0},     {1, 65535, 0},
        {1, 30000, 40000}, {2, 0, 70000}, {65534, 0, 1}, {65535, 1, 65535},
    };
    for (const Case& c : cases)
    {
        // keySize must be at least 1, since keySize - 1 would wrap around at 0. The leading "m"
        // sorts the key between c and z whatever its length.
        const std::string key = "m" + std::string(c.keySize - 1, 'k');
        const std::string value = "v" + std::to_string(c.keySize);
        // z and the long key precede a, so the run needs sorting. Blanks also stand before b,
        // where they must not become part of the key. The closing [s] repeats the long key, whose
        // "late" must lose, and adds c.
        const std::string text =
            "[S]\nz=26\n" + key + std::string(c.blanksBefore, ' ') + "=" + std::string(c.blanksAfter, '\t') + value +
            "\na=1\n" + std::string(c.blanksBefore, ' ') + "b" + std::string(c.blanksBefore, ' ') + "=" +
            std::string(c.blanksAfter, ' ') + "2\n[T]\n" + key + "=" + std::string(c.blanksAfter, ' ') + "t\n[s]\n" +
            key + std::string(c.blanksBefore, ' ') + "=late\nc=3\n";
        const std::string expected = "a=1,b=2,c=3," + key + "=" + value + ",z=26,";
        SCOPED_TRACE(testing::Message() << c.keySize << "/" << c.blanksBefore << "/" << c.blanksAfter);
        std::unique_ptr<TIniParser> copied = fromText(text);
        auto handed = std::make_unique<TIniParser>();
        // A temporary is passed here, whereas fromText passes a const reference. Both ways of
        // giving the text must yield the same sections.
        handed->InitFromText(std::string(text), ';');
        for (TIniParser* reader : {copied.get(), handed.get()})
        {
            const DL::TSettingsSection& s = reader->FindIniSectionRef("S");
            EXPECT_EQ(dump(s), expected);
            expectTerminated(s);
            EXPECT_EQ(s.at(key), value);
            EXPECT_EQ(s.find("Z")->second, "26");
            const DL::TSettingsSection& t = reader->FindIniSectionRef("T");
            EXPECT_EQ(dump(t), key + "=t,");
            EXPECT_EQ(t.begin()->first.size(), key.size());

            // The long key is overwritten in a copy, so the same lookup is used for an edit while
            // s must still match expected.
            DL::TSettingsSection edited = s;
            edited.erase("a");
            edited[key] = "new";
            EXPECT_EQ(dump(edited), "b=2,c=3," + key + "=new,z=26,");
            EXPECT_EQ(dump(s), expected);
        }
    }
}
