/*
 * Pins the text a worksheet produces, mostly by writing cells through the public handle and
 * comparing the resulting XML character for character, so even the spacing in `<c r = "A1"`
 * counts. The tests write cells row by row and left to right, and the expected output shows when
 * cells covered by a merge, row heights and merge ranges reach the XML. Most sheet tests share one
 * fixture that provides a workbook with a single sheet, while title tests build their own workbook
 * and a few checks call the implementation class directly. Text cells hold an index into a string
 * table, so expected values depend on which strings were stored first.
 */
#include "worksheet_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "test_support.h"
#include "workbook.h"
#include "worksheets_impl.h"

namespace
{

using sxl_test::slice;

// The slice keeps both markers, which is why every expected string begins and ends with the
// sheetData tags.
std::string sheet_data(const sxl::worksheet& sheet)
{
    return slice(sheet.create_xml(), "<sheetData>", "</sheetData>");
}

std::string merges(const sxl::worksheet& sheet)
{
    // The start marker leaves out the closing bracket because the tag goes on with a count
    // attribute.
    return slice(sheet.create_xml(), "<mergeCells", "</mergeCells>");
}

// The framework builds a new fixture for each test, so string indexes start at 0 and the sheet is
// the first of its workbook every time.
class SxlSheet : public ::testing::Test
{
protected:
    // Members are initialised in declaration order and each one is made from the one before it, so
    // these three lines can't be reordered.
    sxl::workbook book;
    sxl::worksheets sheets = book.get_worksheets();
    sxl::worksheet sheet = sheets.add_sheet();
};

TEST_F(SxlSheet, TextAndNumberCellsOfOneRow)
{
    sheet.set_value(1, 1, std::string("A"));
    sheet.set_value(1, 2, 7);
    // The text appears as index 0 with t="s", while the number is written in place and needs no
    // type attribute.
    EXPECT_EQ(sheet_data(sheet),
              "<sheetData><row r=\"1\"><c r = \"A1\" t=\"s\"><v>0</v></c><c r = \"B1\"><v>7</v></c></row></sheetData>");
    EXPECT_NE(sheet.create_xml().find("<dimension ref=\"A1:B1\"/>"), std::string::npos);
}

// Letters act as digits 1 to 26 with no zero, so Z is followed by AA. For example 703 = 1*676 +
// 1*26 + 1 gives AAA, and 16384 = 24*676 + 6*26 + 4 gives XFD, the last column. Column 0 yields no
// letters, which leaves the bare row number.
TEST(SxlSheetReferences, ColumnsInBijectiveBase26)
{
    struct Case
    {
        std::uint32_t row, column;
        const char* ref;
    };
    const Case cases[] = {
        {1, 1, "A1"},     {1, 26, "Z1"},  {1, 27, "AA1"},
        {1, 52, "AZ1"},   {1, 53, "BA1"}, {1, 702, "ZZ1"},
        {1, 703, "AAA1"}, {2, 28, "AB2"}, {1048576, 16384, "XFD1048576"},
        {7, 0, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sxl::worksheet_impl::to_a1(c.row, c.column), c.ref);
}

// Two forms are pinned. A whole value within the 32-bit signed range prints as an integer, which
// also turns -0.0 into "0". Anything else is rounded to six decimals and loses its trailing zeros
// but keeps the point, so 2147483648 ends in "." and 1E-7 becomes "0.".
TEST(SxlSheetNumbers, DoublesAsTheSheetWritesThem)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2.0, "2"},
        {-3.75, "-3.75"},
        {3000000000.0, "3000000000."},
        {1E-7, "0."},
        {2.5, "2.5"},
        {-0.0, "0"},
        {2147483647.0, "2147483647"},
        {-2147483648.0, "-2147483648"},
        {2147483648.0, "2147483648."},
        {0.1 + 0.2, "0.3"},
        {1234.5678915, "1234.567892"},
        {1e20, "100000000000000000000."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sxl::worksheet_impl::number_text(c.value), c.text) << c.value;
}

// A style index adds an s attribute, and leaving it out adds none. An empty text still creates its
// cell, because the style must show, but that cell has neither a type nor a value.
TEST_F(SxlSheet, CellFormsWithStyle)
{
    sheet.set_value(3, 2, 17, 2);
    sheet.set_value(4, 2, std::string("x"), 2);
    sheet.set_value(5, 2, std::string(), 2);
    sheet.set_value(6, 2, -12.5);
    EXPECT_EQ(sheet_data(sheet), "<sheetData><row r=\"3\"><c r = \"B3\" s=\"2\"><v>17</v></c></row>"
                                 "<row r=\"4\"><c r = \"B4\" s=\"2\" t=\"s\"><v>0</v></c></row>"
                                 "<row r=\"5\"><c r = \"B5\" s=\"2\"/></row>"
                                 "<row r=\"6\"><c r = \"B6\"><v>-12.5</v></c></row></sheetData>");
    // The empty text took no entry in the string table.
    EXPECT_EQ(sheets.impl()->strings->count(), 1u);
}

// Infinity and NaN have no numeric form in a sheet, so all three become #NUM! cells of type "e".
// The style survives, as B1 shows.
TEST_F(SxlSheet, NumbersThatAreNoNumbersBecomeErrorCells)
{
    sheet.set_value(1, 1, std::numeric_limits<double>::infinity());
    sheet.set_value(1, 2, -std::numeric_limits<double>::infinity(), 4);
    sheet.set_value(1, 3, std::nan(""));
    EXPECT_EQ(sheet_data(sheet),
              "<sheetData><row r=\"1\"><c r = \"A1\" t=\"e\"><v>#NUM!</v></c>"
              "<c r = \"B1\" s=\"4\" t=\"e\"><v>#NUM!</v></c><c r = \"C1\" t=\"e\"><v>#NUM!</v></c></row></sheetData>");
}

// The last two arguments count extra rows and extra columns beyond the cell itself, so 0 and 1 at
// A1 give A1:B1. The covered cell is written at once, empty and with the same style.
TEST_F(SxlSheet, MergeToTheRightFillsTheCoveredCells)
{
    sheet.set_value(1, 1, std::string("Title"), 3, 0, 1);
    EXPECT_EQ(
        sheet_data(sheet),
        "<sheetData><row r=\"1\"><c r = \"A1\" s=\"3\" t=\"s\"><v>0</v></c><c r = \"B1\" s=\"3\"/></row></sheetData>");
    EXPECT_EQ(merges(sheet), "<mergeCells count = \"1\"><mergeCell ref = \"A1:B1\"/></mergeCells>");
}

// Cells within a row must run in ascending column order, so the empty A2 has to come out before B2
// even though only B2 was set. The merge covers two extra rows, hence row 4 gets no filler.
TEST_F(SxlSheet, MergeDownFillsEachCoveredRowBeforeItsNextCell)
{
    sheet.set_value(1, 1, 1, 0, 2);
    sheet.set_value(2, 2, 2);
    sheet.set_value(3, 2, 3);
    sheet.set_value(4, 2, 4);
    EXPECT_EQ(sheet_data(sheet), "<sheetData><row r=\"1\"><c r = \"A1\"><v>1</v></c></row>"
                                 "<row r=\"2\"><c r = \"A2\"/><c r = \"B2\"><v>2</v></c></row>"
                                 "<row r=\"3\"><c r = \"A3\"/><c r = \"B3\"><v>3</v></c></row>"
                                 "<row r=\"4\"><c r = \"B4\"><v>4</v></c></row></sheetData>");
    EXPECT_EQ(merges(sheet), "<mergeCells count = \"1\"><mergeCell ref = \"A1:A3\"/></mergeCells>");
}

// Row 2 starts to the left of the merged column, so the filler for C2 has to wait. It comes out
// when D2 passes column 3, not when the row opens.
TEST_F(SxlSheet, FillerGoesBetweenTheRowsOwnCells)
{
    sheet.set_value(1, 3, 1, 0, 1);
    sheet.set_value(2, 1, 2);
    sheet.set_value(2, 4, 3);
    EXPECT_EQ(sheet_data(sheet),
              "<sheetData><row r=\"1\"><c r = \"C1\"><v>1</v></c></row>"
              "<row r=\"2\"><c r = \"A2\"><v>2</v></c><c r = \"C2\"/><c r = \"D2\"><v>3</v></c></row></sheetData>");
}

// Each filler is used up once in its row: A2 comes out ahead of B2 and C2 ahead of D2, so F2 finds
// nothing left to fill.
TEST_F(SxlSheet, SeveralPendingRangesAreEachFilledOncePerRow)
{
    sheet.set_value(1, 1, 1, 0, 1);
    sheet.set_value(1, 3, 2, 0, 1);
    sheet.set_value(1, 5, 3);
    sheet.set_value(2, 2, 4);
    sheet.set_value(2, 4, 5);
    sheet.set_value(2, 6, 6);
    EXPECT_EQ(
        sheet_data(sheet),
        "<sheetData><row r=\"1\"><c r = \"A1\"><v>1</v></c><c r = \"C1\"><v>2</v></c><c r = \"E1\"><v>3</v></c></row>"
        "<row r=\"2\"><c r = \"A2\"/><c r = \"B2\"><v>4</v></c><c r = \"C2\"/><c r = \"D2\"><v>5</v></c>"
        "<c r = \"F2\"><v>6</v></c></row></sheetData>");
    EXPECT_EQ(merges(sheet),
              "<mergeCells count = \"2\"><mergeCell ref = \"A1:A2\"/><mergeCell ref = \"C1:C2\"/></mergeCells>");
}

// Going from row 1 to row 5 first writes rows 2 and 3 made of fillers alone, each with the style
// of the merge. Row 4 lies outside the range and has no cells, so it is absent.
TEST_F(SxlSheet, RangesStillPendingAtARowChangeAreFilledThere)
{
    sheet.set_value(1, 1, 1, 2, 2, 1); // A1:B3, style 2
    sheet.set_value(5, 1, 5);
    EXPECT_EQ(sheet_data(sheet),
              "<sheetData><row r=\"1\"><c r = \"A1\" s=\"2\"><v>1</v></c><c r = \"B1\" s=\"2\"/></row>"
              "<row r=\"2\"><c r = \"A2\" s=\"2\"/><c r = \"B2\" s=\"2\"/></row>"
              "<row r=\"3\"><c r = \"A3\" s=\"2\"/><c r = \"B3\" s=\"2\"/></row>"
              "<row r=\"5\"><c r = \"A5\"><v>5</v></c></row></sheetData>");
}

// Fillers come out only when later cells push the sheet forward. With nothing after A1, rows 2 to
// 4 stay unwritten, yet the merge list still carries the full range.
TEST_F(SxlSheet, FillersStillPendingAfterTheLastRowAreNotWritten)
{
    sheet.set_value(1, 1, 1, 0, 3);
    EXPECT_EQ(sheet_data(sheet), "<sheetData><row r=\"1\"><c r = \"A1\"><v>1</v></c></row></sheetData>");
    EXPECT_EQ(merges(sheet), "<mergeCells count = \"1\"><mergeCell ref = \"A1:A4\"/></mergeCells>");
}

// Five columns beyond 16383 would reach 16388, so the range is cut at 16384, which is XFD. On the
// last row nothing remains below, the range shrinks to one cell, and no merge is recorded, so the
// count stays 1.
TEST_F(SxlSheet, MergesStopAtTheSheetsLastColumnAndRow)
{
    sheet.set_value(1, 16383, 1, 0, 0, 5);
    sheet.set_value(1048576, 1, 2, 0, 4);
    EXPECT_EQ(sheet_data(sheet), "<sheetData><row r=\"1\"><c r = \"XFC1\"><v>1</v></c><c r = \"XFD1\"/></row>"
                                 "<row r=\"1048576\"><c r = \"A1048576\"><v>2</v></c></row></sheetData>");
    EXPECT_EQ(merges(sheet), "<mergeCells count = \"1\"><mergeCell ref = \"XFC1:XFD1\"/></mergeCells>");
}

// The height is used up by the row that opens next; row 2 is back to having no height attributes.
TEST_F(SxlSheet, RowHeightGoesToTheNextRowOnly)
{
    sheet.SetNextRowH(30);
    sheet.set_value(1, 1, 1);
    sheet.set_value(2, 1, 2);
    EXPECT_EQ(sheet_data(sheet), "<sheetData><row r=\"1\" ht=\"30\" customHeight=\"1\"><c r = \"A1\"><v>1</v></c></row>"
                                 "<row r=\"2\"><c r = \"A2\"><v>2</v></c></row></sheetData>");
}

// Row 2 is written only to fill the merge, and it must not use up the height meant for the next
// row the caller starts.
TEST_F(SxlSheet, RowHeightReachesTheRowWrittenNextEvenBelowAMerge)
{
    sheet.set_value(1, 1, 1, 0, 1);
    sheet.SetNextRowH(40);
    sheet.set_value(4, 1, 4);
    EXPECT_EQ(sheet_data(sheet),
              "<sheetData><row r=\"1\"><c r = \"A1\"><v>1</v></c></row><row r=\"2\"><c r = \"A2\"/></row>"
              "<row r=\"4\" ht=\"40\" customHeight=\"1\"><c r = \"A4\"><v>4</v></c></row></sheetData>");
}

// The first row below the pane is the frozen count plus one, so 3 gives A4. A negative count
// removes the pane set before, which also shows that settings may change between two create_xml
// calls.
TEST_F(SxlSheet, FrozenRows)
{
    sheet.SetFrozenRows(3);
    EXPECT_NE(sheet.create_xml().find(
                  "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"3\" topLeftCell=\"A4\" "
                  "activePane=\"bottomLeft\" state=\"frozenSplit\"/><selection pane=\"bottomLeft\"/></sheetView>"
                  "</sheetViews>"),
              std::string::npos);
    sheet.SetFrozenRows(-2);
    EXPECT_NE(sheet.create_xml().find("<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"),
              std::string::npos);
}

// Adding a sheet doesn't move the selection. This differs from GetActiveSheet, which returns the
// sheet added last.
TEST_F(SxlSheet, OnlyTheFirstSheetIsSelected)
{
    sxl::worksheet second = sheets.add_sheet();
    EXPECT_NE(sheet.create_xml().find("<sheetView tabSelected=\"1\" workbookViewId=\"0\"/>"), std::string::npos);
    EXPECT_NE(second.create_xml().find("<sheetView workbookViewId=\"0\"/>"), std::string::npos);
}

// Optional blocks for columns, merges and header or footer are left out entirely when unused. The
// dimension falls back to A1, and sheetData is still written as an empty pair of tags.
TEST_F(SxlSheet, WholePartOfAnEmptySheet)
{
    EXPECT_EQ(sheet.create_xml(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
              "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
              "<dimension ref=\"A1\"/>"
              "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
              "<sheetFormatPr defaultRowHeight=\"15\"/>"
              "<sheetData></sheetData>"
              "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
              "<pageSetup paperSize=\"9\" orientation=\"portrait\"/>"
              "</worksheet>");
}

// The spreadsheet schema fixes the order of these elements, so cols must precede sheetData and
// mergeCells must follow it, whatever order the setters were called in. The dimension counts the
// set cell C2 alone, not the merged range C2:D3.
TEST_F(SxlSheet, WholePartWithEverySetting)
{
    sheet.SetColumnW(1, 20);
    sheet.SetColumnW(2, 4, 15);
    sheet.SetColumnW(0, 9);    // no such column: ignored
    sheet.SetColumnW(5, 4, 9); // empty range: ignored
    sheet.SetOrientation(true);
    // Right is added before left on purpose of order: the output still places the L section ahead
    // of the R section.
    sheet.AddToHeader("Report", sxl::worksheet::RIGHT);
    sheet.AddToHeader("Printed 01.02.2024", sxl::worksheet::LEFT);
    // The page codes &P and &N pass through as codes and are only escaped for XML.
    sheet.AddToFooter("Page &P of &N", sxl::worksheet::RIGHT);
    sheet.set_value(2, 3, std::string("b"), 0, 1, 1);
    EXPECT_EQ(sheet.create_xml(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
              "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
              "<dimension ref=\"C2:C2\"/>"
              "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
              "<sheetFormatPr defaultRowHeight=\"15\"/>"
              "<cols><col min=\"1\" max=\"1\" width=\"20\" customWidth=\"1\"/>"
              "<col min=\"2\" max=\"4\" width=\"15\" customWidth=\"1\"/></cols>"
              "<sheetData><row r=\"2\"><c r = \"C2\" t=\"s\"><v>0</v></c><c r = \"D2\"/></row></sheetData>"
              "<mergeCells count = \"1\"><mergeCell ref = \"C2:D3\"/></mergeCells>"
              "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
              "<pageSetup paperSize=\"9\" orientation=\"landscape\"/>"
              "<headerFooter><oddHeader>&amp;L&amp;9&amp;K808080Printed 01.02.2024&amp;R&amp;9&amp;K808080Report"
              "</oddHeader><oddFooter>&amp;R&amp;9&amp;K808080Page &amp;P of &amp;N</oddFooter></headerFooter>"
              "</worksheet>");
}

// Texts for one section are appended in call order, each with its own format prefix. An empty text
// or a position outside the enum adds nothing. The Windows-1251 input must come out as UTF-8, with
// its markup characters escaped.
TEST_F(SxlSheet, HeaderSectionCollectsItsTexts)
{
    sheet.AddToHeader("first", sxl::worksheet::LEFT);
    sheet.AddToHeader("second", sxl::worksheet::LEFT);
    sheet.AddToHeader(std::string(), sxl::worksheet::CENTER);                      // nothing
    sheet.AddToHeader("lost", static_cast<sxl::worksheet::POSITION_IN_HEADER>(5)); // no such section
    sheet.AddToHeader(sxl_test::cp1251("Отчёт <A&B>"), sxl::worksheet::CENTER);
    EXPECT_EQ(slice(sheet.create_xml(), "<headerFooter>", "</headerFooter>"),
              "<headerFooter><oddHeader>&amp;L&amp;9&amp;K808080first&amp;9&amp;K808080second"
              "&amp;C&amp;9&amp;K808080Отчёт &lt;A&amp;B&gt;</oddHeader></headerFooter>");
}

TEST_F(SxlSheet, NoHeaderFooterWithoutTexts)
{
    sheet.AddToFooter(std::string(), sxl::worksheet::LEFT);
    EXPECT_EQ(sheet.create_xml().find("headerFooter"), std::string::npos);
}

// The number in a generated title is not the lowest free one: after the rename "sheet1" is
// available, yet the next sheet becomes "sheet4".
TEST(SxlSheetTitles, GeneratedTitlesAndIds)
{
    sxl::workbook book;
    auto sheets = book.get_worksheets();
    auto s1 = sheets.add_sheet();
    auto s2 = sheets.add_sheet();
    auto s3 = sheets.add_sheet();
    EXPECT_EQ(s1.get_title(), "sheet1");
    EXPECT_EQ(s2.get_title(), "sheet2");
    EXPECT_EQ(s3.get_title(), "sheet3");
    EXPECT_EQ(s1.get_id(), 1u);
    EXPECT_EQ(s2.get_id(), 2u);
    EXPECT_EQ(s3.get_id(), 3u);
    EXPECT_FALSE(s1.set_title("sheet2"));
    EXPECT_FALSE(s1.set_title("sheet1")); // its own title is in use too
    EXPECT_TRUE(s1.set_title("Data"));
    EXPECT_EQ(s1.get_title(), "Data");
    auto s4 = sheets.add_sheet();
    EXPECT_EQ(s4.get_title(), "sheet4");
    EXPECT_EQ(s4.get_id(), 4u);
    // "sheet1" is free again after the rename.
    EXPECT_TRUE(s2.set_title("sheet1"));
    EXPECT_EQ(sheets.size(), 4u);
    // The active sheet is the one added last.
    EXPECT_EQ(sheets.GetActiveSheet().get_id(), 4u);
}

// A title that is taken or not allowed makes add_sheet fall back to a generated one, whereas
// set_title returns false and keeps the old title. Comparison ignores case, for Cyrillic letters
// too. Generated numbers are separate from ids: the second sheet has id 2 but is called "sheet1".
TEST(SxlSheetTitles, GivenTitlesNeverRepeatAndIdsStayUnique)
{
    sxl::workbook book;
    auto sheets = book.get_worksheets();
    auto data = sheets.add_sheet("Data");
    auto again = sheets.add_sheet("Data");
    auto upper = sheets.add_sheet("DATA");
    auto bad = sheets.add_sheet("a/b");
    auto cyr = sheets.add_sheet(sxl_test::cp1251("Сделки"));
    EXPECT_EQ(data.get_title(), "Data");
    EXPECT_EQ(again.get_title(), "sheet1");
    EXPECT_EQ(upper.get_title(), "sheet2");
    EXPECT_EQ(bad.get_title(), "sheet3");
    EXPECT_EQ(cyr.get_title(), sxl_test::cp1251("Сделки"));
    EXPECT_EQ(data.get_id(), 1u);
    EXPECT_EQ(again.get_id(), 2u);
    EXPECT_EQ(upper.get_id(), 3u);
    EXPECT_EQ(bad.get_id(), 4u);
    EXPECT_EQ(cyr.get_id(), 5u);
    EXPECT_FALSE(again.set_title("data"));
    EXPECT_FALSE(again.set_title(sxl_test::cp1251("СДЕЛКИ")));
    EXPECT_FALSE(again.set_title("x:y"));
    // Excel allows at most 31 characters in a sheet title, so 32 is the shortest length that must
    // fail.
    EXPECT_FALSE(again.set_title(std::string(32, 'x')));
    EXPECT_EQ(again.get_title(), "sheet1");
}

TEST(SxlSheetTitles, ActiveSheetOfAnEmptyWorkbookIsAnError)
{
    sxl::workbook book;
    auto sheets = book.get_worksheets();
    EXPECT_TRUE(sheets.empty());
    EXPECT_THROW(sheets.GetActiveSheet(), std::logic_error);
}

// Quotes are needed where a bare title could be read as something else: a cell (AB12), a row and
// column reference (R1C1, rc, C), a boolean or a number. "sheet1" stays bare because its five
// letters exceed any column name. An apostrophe inside the quotes is doubled.
TEST(SxlSheetPrintTitles, DefinedNameQuotesTitlesWhereReadersNeedIt)
{
    struct Case
    {
        std::string title;
        std::string reference;
    };
    const Case cases[] = {
        {"Data", "Data!$4:$5"},
        {"sheet1", "sheet1!$4:$5"},
        {"Q_1.x", "Q_1.x!$4:$5"},
        {"My Data", "'My Data'!$4:$5"},
        {"It's", "'It''s'!$4:$5"},
        {"A&B", "'A&amp;B'!$4:$5"},
        {"AB12", "'AB12'!$4:$5"},
        {"R1C1", "'R1C1'!$4:$5"},
        {"rc", "'rc'!$4:$5"},
        {"C", "'C'!$4:$5"},
        {"TRUE", "'TRUE'!$4:$5"},
        {"2024", "'2024'!$4:$5"},
        {sxl_test::cp1251("Лист"), "'Лист'!$4:$5"},
    };
    for (const Case& c : cases)
    {
        // Building the implementation directly gives each case its title without going through a
        // workbook.
        sxl::worksheet_impl sheet({}, std::make_shared<sxl::shared_strings>(), 1, c.title);
        sheet.SetPrintOnEachPageRows(4, 5);
        // The argument is the sheet's position counted from 1, while localSheetId counts from 0.
        EXPECT_EQ(sheet.print_titles_xml(1),
                  "<definedName name = \"_xlnm.Print_Titles\" localSheetId=\"0\">" + c.reference + "</definedName>");
    }
}

// The title is read when the XML is requested, so a rename after setting the rows still shows up.
// A second call replaces the range, and a first row of 0 clears it, leaving an empty string.
TEST(SxlSheetPrintTitles, FollowTheCurrentTitleAndCanBeCleared)
{
    sxl::workbook book;
    auto sheets = book.get_worksheets();
    sheets.add_sheet();
    auto sheet = sheets.add_sheet();
    sheet.SetPrintOnEachPageRows(1, 2);
    sheet.SetPrintOnEachPageRows(4, 5); // replaces
    ASSERT_TRUE(sheet.set_title("Data"));
    EXPECT_EQ(sheet.impl()->print_titles_xml(2),
              "<definedName name = \"_xlnm.Print_Titles\" localSheetId=\"1\">Data!$4:$5</definedName>");
    sheet.SetPrintOnEachPageRows(0, 5);
    EXPECT_EQ(sheet.impl()->print_titles_xml(2), "");
}

TEST_F(SxlSheet, LargeSheetsSpanSeveralChunks)
{
    // Enough cells for a few 1 MiB chunks; the part must read as one stream.
    std::string expected = "<sheetData>";
    for (std::uint32_t row = 1; row <= 30000; ++row)
    {
        expected += "<row r=\"" + std::to_string(row) + "\">";
        for (std::uint32_t column = 1; column <= 3; ++column)
        {
            // The column is the last digit of the value, so row 12, column 3 holds 123 and a lost,
            // repeated or swapped cell shows up in the comparison.
            sheet.set_value(row, column, static_cast<int>(row * 10 + column));
            expected += "<c r = \"" + sxl::worksheet_impl::to_a1(row, column) + "\"><v>" +
                        std::to_string(row * 10 + column) + "</v></c>";
        }
        expected += "</row>";
    }
    expected += "</sheetData>";
    // Guards the test itself: with less text than this, the data might no longer cross several
    // chunk borders and the comparison would prove little.
    ASSERT_GT(expected.size(), 2u * 1048576u);
    EXPECT_EQ(sheet_data(sheet), expected);
    EXPECT_NE(sheet.create_xml().find("<dimension ref=\"A1:C30000\"/>"), std::string::npos);
}

} // namespace
