/*
 * Checks the table of shared strings and the table of styles by comparing the XML they build with
 * literal expected text. A text added to the string table comes back as an index, a style entry
 * likewise, and the tests hold those indices to the position the entry later has in the part. The
 * string table is run both in memory and with its texts moved to a file, and both ways must give
 * the same numbers and the same bytes. The comparisons are exact, so even a changed blank inside
 * an attribute fails them.
 */
#include "shared_strings.h"
#include "styles.h"
#include "zip_archive.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace
{

constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
// Left without its closing bracket, so that each test appends the count and uniqueCount it
// expects.
constexpr char kSst[] = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// Indices follow the order of first adding: "a" is 0, "b" is 1, a repeated "a" is 0 again, and "A"
// becomes 2.
TEST(SxlSharedStrings, RepeatsShareOneIndex)
{
    sxl::shared_strings table;
    EXPECT_EQ(table.add("a"), "0");
    EXPECT_EQ(table.add("b"), "1");
    EXPECT_EQ(table.add("a"), "0");
    // An empty text gets an empty index and no entry. It is not counted either: the 4 below stands
    // for a, b, a and A.
    EXPECT_EQ(table.add(std::string()), "");
    EXPECT_EQ(table.add("A"), "2"); // no case folding
    EXPECT_EQ(table.create_xml(), std::string(kHeader) + kSst +
                                      " count=\"4\" uniqueCount=\"3\"><si><t>a</t></si><si><t>b</t></si>"
                                      "<si><t>A</t></si></sst>");
    // No clearing was started before this wait. The totals must hold after it: 4 texts added, 3 of
    // them distinct.
    table.WaitContainersClearEnd();
    EXPECT_EQ(table.count(), 4u);
    EXPECT_EQ(table.unique_count(), 3u);
}

// Enough distinct texts to grow the index several times and fill many text
// blocks, some long enough for a block of their own; every repeat must find
// its first index and the part must list the texts in that order.
TEST(SxlSharedStrings, LargeTableKeepsEveryTextAndIndex)
{
    sxl::shared_strings table;
    auto text = [](int i)
    {
        std::string t = "T";
        t += std::to_string(i);
        // True for eight of the texts, 0 to 35000. The remainder varies their lengths: text 5000
        // gets 20002 letters, since 5000 % 7 is 2.
        if (i % 5000 == 0)
            t += std::string(20000 + i % 7, 'x'); // a block of its own
        return t;
    };
    constexpr int kTexts = 40000;
    // ASSERT stops at the first wrong index. With EXPECT one early slip could report tens of
    // thousands of failures.
    for (int i = 0; i < kTexts; ++i)
        ASSERT_EQ(table.add_index(text(i)), static_cast<std::uint64_t>(i));
    // Walks down from 39999 in steps of seven, so the 5715 repeats come in another order than the
    // texts were added. The unique count must still be 40000 afterwards.
    for (int i = kTexts - 1; i >= 0; i -= 7)
        ASSERT_EQ(table.add_index(text(i)), static_cast<std::uint64_t>(i));
    EXPECT_EQ(table.unique_count(), static_cast<std::uint64_t>(kTexts));

    // Built by calling the generator again in index order, because a reader finds a text by the
    // position of its item in the part.
    std::string expected;
    for (int i = 0; i < kTexts; ++i)
    {
        expected += "<si><t>";
        expected += text(i);
        expected += "</t></si>";
    }
    // Taken before the wait below, which empties the table.
    const std::string xml = table.create_xml();
    // Compared inside EXPECT_TRUE, so that a failure does not print two texts of about a megabyte.
    // The slice includes the closing tag, so the expected text gets it too.
    EXPECT_TRUE(sxl_test::slice(xml, "<si>", "</sst>") == expected + "</sst>");
    table.WaitContainersClearEnd();
    // Numbers go on after the table was emptied for its part.
    EXPECT_EQ(table.add_index("T0"), static_cast<std::uint64_t>(kTexts));
}

TEST(SxlSharedStrings, EmptyTableWritesNoItems)
{
    sxl::shared_strings table;
    EXPECT_EQ(table.create_xml(), std::string(kHeader) + kSst + " count=\"0\" uniqueCount=\"0\"></sst>");
}

TEST(SxlSharedStrings, TextsAreEscapedConvertedAndKeepTheirBlanks)
{
    sxl::shared_strings table;
    // The table takes windows-1251 bytes and writes UTF-8, so the expected text is the plain
    // literal with its markup characters escaped.
    table.add(sxl_test::cp1251("Цена <руб> & \"коп\""));
    // Leading blanks need xml:space="preserve", or a reader of the part may drop them.
    table.add("  indented");
    // An XML parser turns a raw carriage return into a line feed, so it has to be written as
    // _x000D_ to survive. The line feed stays as it is.
    table.add("line\r\nbreak");
    // Four letters and one control byte make the length 5. XML 1.0 does not allow that byte in any
    // form, hence the _x0007_ notation.
    table.add(std::string("bell\x07", 5));
    const std::string xml = table.create_xml();
    EXPECT_EQ(sxl_test::slice(xml, "<si>", "</sst>"), "<si><t>Цена &lt;руб&gt; &amp; &quot;коп&quot;</t></si>"
                                                      "<si><t xml:space=\"preserve\">  indented</t></si>"
                                                      "<si><t>line_x000D_\nbreak</t></si>"
                                                      "<si><t>bell_x0007_</t></si></sst>");
}

TEST(SxlSharedStrings, ClearingEmptiesTheTableButKeepsTheCounts)
{
    sxl::shared_strings table;
    // A thousand adds of a hundred different texts, so the two totals differ: 1000 added, 100
    // distinct.
    for (int i = 0; i < 1000; ++i)
        table.add("text " + std::to_string(i % 100));
    table.StartContainersClear();
    table.StartContainersClear(); // waits for the first one
    table.WaitContainersClearEnd();
    table.WaitContainersClearEnd(); // nothing held: nothing to do
    EXPECT_EQ(table.count(), 1000u);
    EXPECT_EQ(table.unique_count(), 100u);
}

// The whole part as the archive reads it, in slices of an odd size.
std::string read_part(const sxl::shared_strings& table)
{
    // ASSERT macros work only in functions returning void, so a missing stream is recorded by
    // EXPECT and the function then returns an empty text itself.
    auto part = table.stream();
    EXPECT_TRUE(part != nullptr);
    if (!part)
        return {};
    std::string out;
    char buf[1000];
    for (;;)
    {
        // A read may deliver less than the buffer holds. Zero is the end of the part, and a
        // negative result is an error, which is reported and also ends the loop.
        const std::int64_t got = part->read(buf, sizeof buf);
        EXPECT_GE(got, 0);
        if (got <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(got));
    }
    // The size the stream states must match what it delivered.
    EXPECT_EQ(out.size(), part->size());
    return out;
}

// A table that moves its texts to a file finds every text again, from the
// file as from memory, and writes the very part a table in memory writes.
TEST(SxlSharedStrings, SpooledTableFindsEveryTextAgainAndWritesTheSamePart)
{
    // The remainders mix the special cases. Every 11th text starts with a blank and needs the
    // preserve attribute, every 13th has characters to escape, and text 143, a multiple of both,
    // is " T143 <&>". Ten texts, 0 to 27009, are about 70000 bytes long.
    auto text = [](int i)
    {
        std::string t = i % 11 == 0 ? " T" : "T";
        t += std::to_string(i);
        if (i % 13 == 0)
            t += " <&>";
        if (i % 3001 == 0)
            t += std::string(70000 + i % 5, 'x'); // runs over a block
        return t;
    };
    sxl::shared_strings inMemory;
    sxl::shared_strings spooled;
    // Switched on while the table is still empty; the other table never spools and serves as the
    // reference.
    spooled.spool_texts();
    constexpr int kTexts = 30000;
    for (int i = 0; i < kTexts; ++i)
    {
        // Both tables are fed in step, so a difference in the parts can only come from where the
        // texts were kept.
        ASSERT_EQ(spooled.add_index(text(i)), static_cast<std::uint64_t>(i));
        ASSERT_EQ(inMemory.add_index(text(i)), static_cast<std::uint64_t>(i));
    }
    // Repeats, first of texts long gone to the file, then one text again and
    // again.
    for (int i = kTexts - 1; i >= 0; i -= 7)
    {
        ASSERT_EQ(spooled.add_index(text(i)), static_cast<std::uint64_t>(i));
        ASSERT_EQ(inMemory.add_index(text(i)), static_cast<std::uint64_t>(i));
    }
    // Both tables get the same extra adds, since the counts written into the two parts must stay
    // equal.
    for (sxl::shared_strings* table : {&spooled, &inMemory})
    {
        // A hundred lookups of "T3" in a row must each give 3.
        for (int k = 0; k < 100; ++k)
            ASSERT_EQ(table->add_index(text(3)), 3u);
        // A text of a stored text's length that differs from it is new.
        EXPECT_EQ(table->add_index("T99999"), static_cast<std::uint64_t>(kTexts));
        // The new text took number 30000; the earlier one must still be found under its own.
        EXPECT_EQ(table->add_index(text(3)), 3u);
    }

    // Streaming the part must leave the table intact, because create_xml builds the same part from
    // it again below.
    const std::string expected = read_part(inMemory);
    // Guards the test itself: the ten long texts alone make up about 700000 bytes, so the
    // comparison covers far more than a single read.
    EXPECT_GT(expected.size(), 1000000u);
    EXPECT_TRUE(read_part(spooled) == expected);
    EXPECT_TRUE(spooled.create_xml() == expected);
    EXPECT_TRUE(inMemory.create_xml() == expected);
}

// The index goes before the part is written; texts added afterwards get
// entries of their own after the others, so the part still matches the
// numbers.
TEST(SxlSharedStrings, TextsAddedAfterTheIndexWasReleasedFollowTheOthers)
{
    for (bool spooling : {false, true})
    {
        sxl::shared_strings table;
        if (spooling)
            table.spool_texts();
        EXPECT_EQ(table.add_index("a"), 0u);
        EXPECT_EQ(table.add_index("b"), 1u);
        // From here on the table no longer finds "a" under 0 and gives it number 2. The second add
        // after the release finds 2 again, so later texts are still shared among themselves. The
        // part lists "a" twice, and cells holding 0 or 2 both read correctly.
        table.release_index();
        EXPECT_EQ(table.add_index("a"), 2u);
        EXPECT_EQ(table.add_index("a"), 2u);
        EXPECT_EQ(sxl_test::slice(table.create_xml(), "<si>", "</sst>"),
                  "<si><t>a</t></si><si><t>b</t></si><si><t>a</t></si></sst>")
            << spooling;
    }
}

// Entry 0 of the fonts. It has family 2 and a scheme, while added fonts are written with family 1
// and without one.
constexpr char kDefaultFont[] =
    "<font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Arial\"/><family val=\"2\"/><charset val=\"204\"/>"
    "<scheme val=\"minor\"/></font>";
constexpr char kDefaultBorder[] = "<border><left/><right/><top/><bottom/><diagonal/></border>";
// Entry 0 of the cell formats. It has an xfId and no blanks around the equals signs, unlike added
// entries, so it cannot serve as a pattern for them.
constexpr char kDefaultXf[] = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";

// Puts the variable lists into the fixed frame of the part. The counts are passed in and not
// derived from the fragments, so a wrong count written by the table shows up. Fills and
// cellStyleXfs are constant here, as no entry is added to them.
std::string styles_part(const std::string& fontCount, const std::string& fonts, const std::string& borderCount,
                        const std::string& borders, const std::string& xfCount, const std::string& xfs)
{
    return std::string(kHeader) +
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<fonts count=\"" +
           fontCount + "\">" + fonts +
           "</fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"" +
           borderCount + "\">" + borders +
           "</borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"" +
           xfCount + "\">" + xfs +
           "</cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
}

TEST(SxlStyles, FreshTableHoldsOnlyTheDefaults)
{
    sxl::styles table;
    EXPECT_EQ(table.GetXML(), styles_part("1", kDefaultFont, "1", kDefaultBorder, "1", kDefaultXf));
}

TEST(SxlStyles, AddedEntriesAndTheirIndices)
{
    using W = sxl::worksheets;
    sxl::styles table;
    // The defaults hold index 0 in each list, so the first font, border and style added each get
    // 1.
    EXPECT_EQ(table.AddFontSetting({true, 20}), 1u);
    EXPECT_EQ(table.AddBorderSetting(
                  {W::BorderSetting::NONE, W::BorderSetting::NONE, W::BorderSetting::NONE, W::BorderSetting::THIN}),
              1u);
    // The sides are given as left, right, top, bottom. The value 7 matches no line style, so the
    // bottom side comes out bare.
    EXPECT_EQ(table.AddBorderSetting({W::BorderSetting::DOUBLE, W::BorderSetting::HAIR, W::BorderSetting::DOTTED,
                                      static_cast<W::BorderSetting::BORDER>(7)}),
              2u);
    // The first two numbers are the font and border indices and appear in the part as given:
    // fontId 3 and borderId 2.
    EXPECT_EQ(table.AddStyleSetting({3, 2, W::StyleSetting::LEFT, W::StyleSetting::CENTER, true}), 1u);
    EXPECT_EQ(table.AddStyleSetting({3, 2, W::StyleSetting::NONE, W::StyleSetting::NONE, false}), 2u);
    EXPECT_EQ(table.AddStyleSetting({0, 0, W::StyleSetting::CENTER, W::StyleSetting::NONE, false}), 3u);
    const std::string fonts = std::string(kDefaultFont) +
                              "<font><b val=\"true\"/><sz val=\"20\"/><color theme=\"1\"/><name val=\"Arial\"/>"
                              "<family val=\"1\"/><charset val=\"204\"/></font>";
    const std::string borders = std::string(kDefaultBorder) +
                                "<border><left/><right/><top/><bottom style = \"thin\"/><diagonal/></border>"
                                "<border><left style = \"double\"/><right style = \"hair\"/>"
                                "<top style = \"dotted\"/><bottom/><diagonal/></border>";
    // The second entry has neither alignment nor wrapping, so it has no alignment element at all.
    // The third has the flag off, yet its horizontal alignment brings wrapText="1" with it.
    const std::string xfs = std::string(kDefaultXf) +
                            "<xf numFmtId = \"0\" fontId = \"3\" fillId=\"0\" borderId=\"2\">"
                            "<alignment horizontal=\"left\" vertical=\"center\" wrapText=\"1\"/></xf>"
                            "<xf numFmtId = \"0\" fontId = \"3\" fillId=\"0\" borderId=\"2\"/>"
                            "<xf numFmtId = \"0\" fontId = \"0\" fillId=\"0\" borderId=\"0\">"
                            "<alignment horizontal=\"center\" wrapText=\"1\"/></xf>";
    // The counts include the default entry: one added font makes 2, two borders make 3, three
    // styles make 4.
    EXPECT_EQ(table.GetXML(), styles_part("2", fonts, "3", borders, "4", xfs));
    // Building the part changes nothing: a second build is the same.
    EXPECT_EQ(table.GetXML(), styles_part("2", fonts, "3", borders, "4", xfs));
}

TEST(SxlStyles, FontWithoutBold)
{
    sxl::styles table;
    // A font that is not bold has no b element, instead of one with the value false.
    table.AddFontSetting({false, 9});
    EXPECT_NE(table.GetXML().find("<font><sz val=\"9\"/><color theme=\"1\"/><name val=\"Arial\"/><family val=\"1\"/>"
                                  "<charset val=\"204\"/></font>"),
              std::string::npos);
}

TEST(SxlStyles, AlignmentOnlyWhereItBelongs)
{
    using S = sxl::worksheets::StyleSetting;
    struct Case
    {
        const char* name;
        S::ALIGNMENT value;
        const char* attribute;
    };
    const Case cases[] = {
        {"horizontal", S::LEFT, " horizontal=\"left\""},
        {"horizontal", S::RIGHT, " horizontal=\"right\""},
        {"horizontal", S::CENTER, " horizontal=\"center\""},
        {"horizontal", S::TOP, ""}, // no horizontal "top"
        {"horizontal", S::BOTTOM, ""},
        {"horizontal", S::NONE, ""},
        {"vertical", S::TOP, " vertical=\"top\""},
        {"vertical", S::CENTER, " vertical=\"center\""},
        {"vertical", S::BOTTOM, " vertical=\"bottom\""},
        {"vertical", S::LEFT, ""}, // no vertical "left"
        {"vertical", S::RIGHT, ""},
        {"vertical", static_cast<S::ALIGNMENT>(9), ""},
    };
    // A result starts with a blank so that it can be appended straight to an element name. A value
    // that does not fit the direction gives an empty text.
    for (const Case& c : cases)
        EXPECT_EQ(sxl::CreateAlignment(c.name, c.value), c.attribute) << c.name << c.value;

    sxl::styles table;
    table.AddStyleSetting({1, 1, S::NONE, S::NONE, true});
    table.AddStyleSetting({1, 1, S::TOP, S::LEFT, false}); // wrong directions: no alignment at all
    const std::string xml = table.GetXML();
    // Both entries are searched for as one text, which also proves that the second directly
    // follows the first and closes without an alignment.
    EXPECT_NE(
        xml.find("<xf numFmtId = \"0\" fontId = \"1\" fillId=\"0\" borderId=\"1\"><alignment wrapText=\"1\"/></xf>"
                 "<xf numFmtId = \"0\" fontId = \"1\" fillId=\"0\" borderId=\"1\"/>"),
        std::string::npos);
}

TEST(SxlStyles, BorderSides)
{
    using B = sxl::worksheets::BorderSetting;
    EXPECT_EQ(sxl::CreateBorder("bottom", B::THIN), "<bottom style = \"thin\"/>");
    EXPECT_EQ(sxl::CreateBorder("left", B::DOTTED), "<left style = \"dotted\"/>");
    // A side without a line is still written as an empty element, and an unknown value is treated
    // in the same way.
    EXPECT_EQ(sxl::CreateBorder("top", B::NONE), "<top/>");
    EXPECT_EQ(sxl::CreateBorder("right", static_cast<B::BORDER>(7)), "<right/>");
}

} // namespace
