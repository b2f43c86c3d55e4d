/*
 * Builds workbooks, saves them into memory or a file, and compares the parts of the reopened
 * package with literal XML. Much of it concerns flushing: a workbook bound to a file holds up to
 * ten sheets, and adding another first writes the held ones to a temporary file in the target's
 * folder and lets them go. The save then adds the remaining sheets and the other parts and leaves
 * the package at the target. Many tests therefore list the folder between the steps, since its
 * content shows which stage was reached and whether a failure left anything behind.
 */
#include "workbook.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "workbook_impl.h"
#include "worksheets_impl.h"

namespace
{

using sxl_test::count;
using sxl_test::entry;
using sxl_test::entry_names;
using sxl_test::read_zip;
using sxl_test::read_zip_file;
using sxl_test::slice;
using sxl_test::TempDir;

constexpr char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

// The full entry list, in archive order, of a package whose sheets were all held until the save.
// The caller passes the sheet entries, including the folder entry where one is expected, because a
// flush moves that entry to the front of the archive.
std::vector<std::string> package_entries(const std::vector<std::string>& sheetEntries)
{
    std::vector<std::string> names = {"_rels/",
                                      "_rels/.rels",
                                      "docProps/",
                                      "docProps/app.xml",
                                      "docProps/core.xml",
                                      "[Content_Types].xml",
                                      "xl/_rels/",
                                      "xl/_rels/workbook.xml.rels",
                                      "xl/theme/",
                                      "xl/theme/theme1.xml",
                                      "xl/styles.xml",
                                      "xl/workbook.xml"};
    names.insert(names.end(), sheetEntries.begin(), sheetEntries.end());
    // The strings come after the sheets, at the very end.
    names.push_back("xl/sharedStrings.xml");
    return names;
}

TEST(SxlWorkbook, OneSheetPackageInMemory)
{
    sxl::workbook book;
    // The handles are temporaries. The cell belongs to the workbook and is still there at the
    // save.
    book.get_worksheets().add_sheet().set_value(1, 1, std::string("A"));
    std::vector<std::uint8_t> bytes = {1, 2, 3}; // replaced
    ASSERT_TRUE(book.save(bytes));
    const auto entries = read_zip(bytes);
    EXPECT_EQ(entry_names(entries), package_entries({"xl/worksheets/", "xl/worksheets/sheet1.xml"}));

    EXPECT_EQ(
        entry(entries, "_rels/.rels"),
        std::string(kHeader) +
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "extended-properties\" Target=\"docProps/app.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/"
            "metadata/core-properties\" Target=\"docProps/core.xml\"/>"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");

    // The ids go to the sheets first, then to theme, styles and strings: with one sheet these are
    // rId1, rId2, rId3 and rId4. The list itself is not in the order of the ids.
    EXPECT_EQ(
        entry(entries, "xl/_rels/workbook.xml.rels"),
        std::string(kHeader) +
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "sharedStrings\" Target=\"sharedStrings.xml\"/>"
            "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "styles\" Target=\"styles.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "theme\" Target=\"theme/theme1.xml\"/></Relationships>");

    const std::string& types = entry(entries, "[Content_Types].xml");
    // One such type per sheet. The text is chosen so that the workbook's own type, which ends in
    // sheet.main+xml, is not counted.
    EXPECT_EQ(count(types, "worksheet+xml"), 1u);
    EXPECT_EQ(
        types,
        std::string(kHeader) +
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/_rels/.rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
            "spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-"
            "officedocument.spreadsheetml.worksheet+xml\"/>"
            "<Override PartName=\"/xl/theme/theme1.xml\" ContentType=\"application/vnd.openxmlformats-"
            "officedocument.theme+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
            "spreadsheetml.styles+xml\"/>"
            "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-"
            "officedocument.spreadsheetml.sharedStrings+xml\"/>"
            "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package."
            "core-properties+xml\"/>"
            "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-"
            "officedocument.extended-properties+xml\"/></Types>");

    // Without names and times the properties are bare.
    EXPECT_NE(entry(entries, "docProps/app.xml").find("<Application/>"), std::string::npos);
    // Creator and creation time are left out when they were not set, but the root element and its
    // namespaces are still written.
    EXPECT_EQ(
        entry(entries, "docProps/core.xml"),
        std::string(kHeader) +
            "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
            "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"></cp:coreProperties>");
    EXPECT_EQ(entry(entries, "xl/sharedStrings.xml"),
              std::string(kHeader) +
                  "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"1\" "
                  "uniqueCount=\"1\"><si><t>A</t></si></sst>");
    // The cell holds the index of its text in the shared strings, marked by t="s", and not the
    // text itself.
    EXPECT_EQ(slice(entry(entries, "xl/worksheets/sheet1.xml"), "<sheetData>", "</sheetData>"),
              "<sheetData><row r=\"1\"><c r = \"A1\" t=\"s\"><v>0</v></c></row></sheetData>");
}

TEST(SxlWorkbook, PropertiesAndWorkbookPart)
{
    sxl::workbook book;
    book.SetApplicationName("hestor");
    // Names and titles are passed as windows-1251 and appear in the parts as UTF-8, with & and
    // quotes escaped.
    book.SetCreatorName(sxl_test::cp1251("Отчёт по сделкам & заявкам"));
    book.SetCreationTime("2024-03-01T10:15:00Z");
    auto sheets = book.get_worksheets();
    auto first = sheets.add_sheet();
    // The rows are set before the title is changed, yet the defined name below must read
    // Data!$4:$5: it has to use the title the sheet has at the save.
    first.SetPrintOnEachPageRows(4, 5);
    ASSERT_TRUE(first.set_title("Data"));
    auto second = sheets.add_sheet(sxl_test::cp1251("Итоги \"Q1\""));
    second.SetPrintOnEachPageRows(1, 3);
    second.set_value(1, 1, 1);

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(book.save(bytes));
    const auto entries = read_zip(bytes);
    // The sheet count appears twice, as the i4 value and as the size of the title vector, and both
    // must agree with the number of titles listed.
    EXPECT_EQ(entry(entries, "docProps/app.xml"),
              std::string(kHeader) +
                  "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
                  "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                  "<Application>hestor</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
                  "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>worksheets</vt:lpstr>"
                  "</vt:variant><vt:variant><vt:i4>2</vt:i4></vt:variant></vt:vector></HeadingPairs>"
                  "<TitlesOfParts><vt:vector size=\"2\" baseType=\"lpstr\"><vt:lpstr>Data</vt:lpstr>"
                  "<vt:lpstr>Итоги &quot;Q1&quot;</vt:lpstr></vt:vector></TitlesOfParts><Company/>"
                  "<LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
                  "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>16.0300</AppVersion></Properties>");
    EXPECT_NE(entry(entries, "docProps/core.xml")
                  .find("<dc:creator>Отчёт по сделкам &amp; заявкам</dc:creator>"
                        "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-03-01T10:15:00Z</dcterms:created>"
                        "</cp:coreProperties>"),
              std::string::npos);
    // sheetId counts from 1 but localSheetId from 0, so the first sheet has 1 in one place and 0
    // in the other. A title with blanks or quotes must be put in single quotes within the
    // reference, while Data needs none.
    EXPECT_EQ(entry(entries, "xl/workbook.xml"),
              std::string(kHeader) +
                  "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                  "<bookViews><workbookView xWindow=\"0\" yWindow=\"0\" windowWidth=\"28800\" windowHeight=\"14025\"/>"
                  "</bookViews><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
                  "<sheet name=\"Итоги &quot;Q1&quot;\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"
                  "<definedNames><definedName name = \"_xlnm.Print_Titles\" localSheetId=\"0\">Data!$4:$5</definedName>"
                  "<definedName name = \"_xlnm.Print_Titles\" localSheetId=\"1\">'Итоги &quot;Q1&quot;'!$1:$3"
                  "</definedName></definedNames></workbook>");
    // Two sheets: rId1 and rId2, then strings, styles and theme.
    const std::string& rels = entry(entries, "xl/_rels/workbook.xml.rels");
    // The sheets are listed from the last to the first.
    EXPECT_LT(rels.find("Id=\"rId2\""), rels.find("Id=\"rId1\""));
    // The id of the strings is the number of sheets plus three: 5 for two sheets, 4 for the single
    // sheet of the test above.
    EXPECT_NE(rels.find("Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "sharedStrings\""),
              std::string::npos);
}

TEST(SxlWorkbook, NoDefinedNamesWithoutPrintTitles)
{
    sxl::workbook book;
    book.get_worksheets().add_sheet();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(book.save(bytes));
    // The entries are a temporary that lives to the end of this statement, so the search has to be
    // done within it.
    EXPECT_EQ(entry(read_zip(bytes), "xl/workbook.xml").find("definedNames"), std::string::npos);
}

TEST(SxlWorkbook, SharedStringCountsOverSheets)
{
    sxl::workbook book;
    auto sheets = book.get_worksheets();
    auto a = sheets.add_sheet();
    auto b = sheets.add_sheet();
    a.set_value(1, 1, std::string("x"));
    a.set_value(1, 2, std::string("y"));
    // An empty text does not enter the table. Only x, y and the x of the other sheet are counted,
    // which gives 3 texts and 2 distinct ones.
    a.set_value(2, 1, std::string());
    b.set_value(1, 1, std::string("x"));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(book.save(bytes));
    const auto entries = read_zip(bytes);
    EXPECT_NE(entry(entries, "xl/sharedStrings.xml")
                  .find("count=\"3\" uniqueCount=\"2\"><si><t>x</t></si><si><t>y</t></si></sst>"),
              std::string::npos);
    // The second sheet refers to index 0, which the first sheet's x created: all sheets of a
    // workbook share one table.
    EXPECT_NE(entry(entries, "xl/worksheets/sheet2.xml").find("<c r = \"A1\" t=\"s\"><v>0</v></c>"), std::string::npos);
}

TEST(SxlWorkbook, SavingWithoutSheetsFailsAndWritesNothing)
{
    TempDir dir;
    sxl::workbook book;
    // Filled beforehand to show that a refused save leaves the caller's bytes alone.
    std::vector<std::uint8_t> bytes = {7};
    EXPECT_FALSE(book.save(bytes));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>{7});
    EXPECT_FALSE(book.save(dir.file("none.xlsx")));
    // Neither the package nor a temporary file may be left.
    EXPECT_TRUE(dir.list().empty());
}

TEST(SxlWorkbook, SaveIntoAFileLeavesOnlyTheFile)
{
    TempDir dir;
    sxl::workbook book;
    book.get_worksheets().add_sheet().set_value(1, 1, 2.5);
    ASSERT_TRUE(book.save(dir.file("out.xlsx")));
    // The listing would also show a temporary file left beside the package.
    EXPECT_EQ(dir.list(), std::vector<std::string>{"out.xlsx"});
    const auto entries = read_zip_file(dir.file("out.xlsx"));
    EXPECT_EQ(entry_names(entries), package_entries({"xl/worksheets/", "xl/worksheets/sheet1.xml"}));
    // Every file entry is deflated.
    for (int method : sxl_test::compression_methods(dir.file("out.xlsx")))
        EXPECT_EQ(method, ZIP_CM_DEFLATE);
}

TEST(SxlWorkbook, FileBoundWorkbookKeepsItsOwnFileName)
{
    TempDir dir;
    sxl::workbook book(dir.file("bound.xlsx"));
    book.get_worksheets().add_sheet().set_value(1, 1, 1);
    // The name given to the constructor wins; the one passed here is not used for a bound
    // workbook.
    ASSERT_TRUE(book.save(dir.file("other.xlsx")));
    EXPECT_EQ(dir.list(), std::vector<std::string>{"bound.xlsx"});
}

TEST(SxlWorkbook, FailedSaveLeavesNoFileAndKeepsAnEarlierOne)
{
    TempDir dir;
    {
        sxl::workbook book;
        book.get_worksheets().add_sheet();
        // The folder does not exist, so no file can be created there.
        EXPECT_FALSE(book.save(dir.file("missing/folder/out.xlsx")));
    }
    {
        // The target is a folder: the final rename fails.
        ASSERT_EQ(::mkdir(dir.file("taken.xlsx").c_str(), 0755), 0);
        sxl::workbook book;
        book.get_worksheets().add_sheet();
        // A file cannot be renamed onto a folder, so the save fails only at its last step. By then
        // a temporary file had been written, and the listing below shows that it was removed.
        EXPECT_FALSE(book.save(dir.file("taken.xlsx")));
        EXPECT_EQ(dir.list(), std::vector<std::string>{"taken.xlsx"});
        ::rmdir(dir.file("taken.xlsx").c_str());
    }
    {
        // An earlier file survives a save that fails after sheets were flushed.
        sxl_test::write_file(dir.file("report.xlsx"), "earlier");
        sxl::workbook book(dir.file("report.xlsx"));
        // The eleventh sheet makes the first ten go to the temporary file.
        for (int i = 0; i < 11; ++i)
            book.get_worksheets().add_sheet();
        std::vector<std::string> files = dir.list();
        ASSERT_EQ(files.size(), 2u);
        // The name of the temporary file is not fixed, so it is taken as the one that is not the
        // report.
        const std::string temporary = files[0] == "report.xlsx" ? files[1] : files[0];
        ASSERT_EQ(::unlink(dir.file(temporary).c_str()), 0); // the flushed sheets are lost
        EXPECT_FALSE(book.save(std::string()));
        // The earlier report must still be there, and with its old content: a save may replace the
        // target only once the new package is complete.
        EXPECT_EQ(dir.list(), std::vector<std::string>{"report.xlsx"});
        const auto content = sxl_test::read_file(dir.file("report.xlsx"));
        EXPECT_EQ(std::string(content.begin(), content.end()), "earlier");
    }
}

TEST(SxlWorkbook, FailedFlushFailsTheSave)
{
    TempDir dir;
    // The folder is missing, so the flush at the eleventh sheet has nowhere to write.
    sxl::workbook book(dir.file("gone/report.xlsx"));
    auto sheets = book.get_worksheets();
    for (int i = 0; i < 12; ++i)
        sheets.add_sheet().set_value(1, 1, i);
    // The flush could not write: the sheets are still held, and the save
    // says so instead of writing a workbook without them.
    EXPECT_EQ(sheets.size(), 12u);
    // The failure is not visible through the calls that add sheets, so the test looks at the flag
    // in the implementation.
    EXPECT_TRUE(sheets.impl()->flushFailed);
    ::mkdir(dir.file("gone").c_str(), 0755);
    // The folder exists by now and could be written to. The save must still fail, because a failed
    // flush is remembered and not tried again.
    EXPECT_FALSE(book.save(std::string()));
    EXPECT_FALSE(sxl_test::exists(dir.file("gone/report.xlsx")));
}

// Different for each sheet, so that 25 sheets give 25 distinct strings, numbered in the order of
// the sheets.
std::string sheet_text(int k)
{
    return "text of sheet " + std::to_string(k);
}

TEST(SxlWorkbook, TwentyFiveSheetsFlushAtTheEleventhAndTwentyFirst)
{
    TempDir dir;
    const std::string target = dir.file("big.xlsx");
    sxl::workbook book(target);
    auto sheets = book.get_worksheets();
    // Keeps a handle to each sheet, also to those already flushed, to try changing them later.
    std::vector<sxl::worksheet> handles;
    std::string temporary;
    for (int k = 1; k <= 25; ++k)
    {
        // Adding the sheet is what starts a flush, before the new sheet has any cells. At the
        // eleventh, sheets 1 to 10 are written and only the new one is held.
        handles.push_back(sheets.add_sheet());
        handles.back().set_value(1, 1, sheet_text(k));
        handles.back().set_value(1, 2, k);
        // This sheet leaves memory at the first flush, yet its print rows are needed for the
        // workbook part, which is written at the save.
        if (k == 3)
            handles.back().SetPrintOnEachPageRows(1, 1);
        if (k <= 10)
        {
            EXPECT_TRUE(dir.list().empty()) << k; // nothing written yet
            EXPECT_EQ(sheets.size(), static_cast<std::size_t>(k));
        }
        if (k == 11 || k == 21)
        {
            const auto files = dir.list();
            ASSERT_EQ(files.size(), 1u); // the temporary file only: no package at the target yet
            EXPECT_NE(files[0], "big.xlsx");
            temporary = dir.file(files[0]);
            std::vector<std::string> expected = {"xl/worksheets/"};
            // Sheets 1 to 10 at the first flush and 1 to 20 at the second: the second one adds to
            // what the first wrote.
            for (int s = 1; s < k; ++s)
                expected.push_back("xl/worksheets/sheet" + std::to_string(s) + ".xml");
            // The temporary file must be a complete, readable archive after every flush, not only
            // after the save.
            EXPECT_EQ(entry_names(read_zip_file(temporary)), expected) << k;
            EXPECT_EQ(sheets.size(), 1u);
        }
    }
    // Sheets already in the file take no more cells and keep their title.
    handles[0].set_value(2, 1, 99);
    EXPECT_FALSE(handles[0].set_title("Renamed"));
    // Sheet 25 is still held, so unlike the flushed ones it accepts the change.
    handles[24].SetPrintOnEachPageRows(2, 3);

    ASSERT_TRUE(book.save(std::string()));
    EXPECT_EQ(dir.list(), std::vector<std::string>{"big.xlsx"});
    EXPECT_FALSE(sxl_test::exists(temporary));

    const auto entries = read_zip_file(target);
    // The twenty flushed sheets come first, behind the folder entry, then the usual order with the
    // five remaining sheets. The folder entry must not appear a second time.
    std::vector<std::string> expected = {"xl/worksheets/"};
    for (int s = 1; s <= 20; ++s)
        expected.push_back("xl/worksheets/sheet" + std::to_string(s) + ".xml");
    const std::vector<std::string> rest =
        package_entries({"xl/worksheets/sheet21.xml", "xl/worksheets/sheet22.xml", "xl/worksheets/sheet23.xml",
                         "xl/worksheets/sheet24.xml", "xl/worksheets/sheet25.xml"});
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(entry_names(entries), expected);

    const std::string& app = entry(entries, "docProps/app.xml");
    EXPECT_NE(app.find("<vt:i4>25</vt:i4>"), std::string::npos);
    EXPECT_NE(app.find("<vt:vector size=\"25\" baseType=\"lpstr\">"), std::string::npos);
    // Flushed sheets must be counted in the parts written at the save, though they are no longer
    // held: 25 here and in the lists around it, not 5.
    EXPECT_EQ(count(entry(entries, "[Content_Types].xml"), "worksheet+xml"), 25u);
    const std::string& rels = entry(entries, "xl/_rels/workbook.xml.rels");
    EXPECT_EQ(count(rels, "relationships/worksheet\""), 25u);
    // 25 sheets plus three gives 28.
    EXPECT_NE(
        rels.find(
            "Id=\"rId28\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\""),
        std::string::npos);

    // The expected lists are put together in sheet order. Sheets without a title of their own are
    // called sheet1, sheet2 and so on, with the numbering continuing across the flushes.
    std::string sheetList = "<sheets>";
    std::string titles;
    for (int k = 1; k <= 25; ++k)
    {
        const std::string n = std::to_string(k);
        sheetList += "<sheet name=\"sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        titles += "<vt:lpstr>sheet" + n + "</vt:lpstr>";
        const std::string& part = entry(entries, "xl/worksheets/sheet" + n + ".xml");
        // The text cell of sheet k holds the string index k - 1, so a value of k in its part comes
        // from the number cell. This shows that each sheet went into the entry bearing its own
        // number.
        EXPECT_NE(part.find("<v>" + n + "</v>"), std::string::npos) << k;
        // The 99 was set on a sheet that had already been written, so it must not turn up in any
        // part.
        EXPECT_EQ(part.find("<v>99</v>"), std::string::npos) << k;
    }
    sheetList += "</sheets>";
    const std::string& workbookPart = entry(entries, "xl/workbook.xml");
    EXPECT_NE(workbookPart.find(sheetList), std::string::npos);
    EXPECT_NE(app.find(titles), std::string::npos);
    // Sheet 3 was flushed and sheet 25 was not, yet both have their print rows here. The positions
    // count over all sheets from zero, which gives 2 and 24.
    EXPECT_NE(
        workbookPart.find("<definedNames><definedName name = \"_xlnm.Print_Titles\" localSheetId=\"2\">sheet3!$1:$1"
                          "</definedName><definedName name = \"_xlnm.Print_Titles\" localSheetId=\"24\">"
                          "sheet25!$2:$3</definedName></definedNames>"),
        std::string::npos);
    const std::string& strings = entry(entries, "xl/sharedStrings.xml");
    // The strings are collected across the flushes and written once, at the save, so the indices
    // in the flushed sheets still fit.
    EXPECT_NE(strings.find("count=\"25\" uniqueCount=\"25\""), std::string::npos);
    EXPECT_NE(strings.find("<si><t>" + sheet_text(25) + "</t></si></sst>"), std::string::npos);
}

// Without a target there is no place for a temporary file, so all 25 sheets stay in memory until
// the save.
TEST(SxlWorkbook, WorkbookBoundToNothingNeverFlushes)
{
    sxl::workbook book;
    auto sheets = book.get_worksheets();
    for (int k = 1; k <= 25; ++k)
        sheets.add_sheet().set_value(1, 1, k);
    EXPECT_EQ(sheets.size(), 25u);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(book.save(bytes));
    // The blank after the word keeps the enclosing sheets element from being counted.
    EXPECT_EQ(count(entry(read_zip(bytes), "xl/workbook.xml"), "<sheet "), 25u);
}

TEST(SxlWorkbook, FlushedWorkbookSavedIntoMemoryLeavesNoFile)
{
    TempDir dir;
    sxl::workbook book(dir.file("flushed.xlsx"));
    auto sheets = book.get_worksheets();
    for (int k = 1; k <= 12; ++k)
        sheets.add_sheet().set_value(1, 1, k);
    // Ten sheets are in the temporary file and two in memory. The package below must bring both
    // groups together.
    ASSERT_EQ(dir.list().size(), 1u);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(book.save(bytes));
    // The temporary file has to go even though the package went to memory and not to the target.
    EXPECT_TRUE(dir.list().empty());
    const auto entries = read_zip(bytes);
    // Each sheet is checked for its own number, the flushed and the held ones alike.
    for (int k = 1; k <= 12; ++k)
        EXPECT_NE(
            entry(entries, "xl/worksheets/sheet" + std::to_string(k) + ".xml").find("<v>" + std::to_string(k) + "</v>"),
            std::string::npos);
}

TEST(SxlWorkbook, DiscardDeletesTheFileAndWhatFlushesWrote)
{
    TempDir dir;
    {
        sxl::workbook unbound;
        unbound.get_worksheets().add_sheet();
        unbound.discard(); // nothing to delete
        std::vector<std::uint8_t> bytes;
        // Discarding a workbook that has no file does not use it up: it can still be saved.
        EXPECT_TRUE(unbound.save(bytes));
    }
    {
        sxl::workbook book(dir.file("saved.xlsx"));
        book.get_worksheets().add_sheet();
        ASSERT_TRUE(book.save(std::string()));
        ASSERT_TRUE(sxl_test::exists(dir.file("saved.xlsx")));
        // Called after a successful save, discard removes the finished package too.
        book.discard();
        EXPECT_TRUE(dir.list().empty());
    }
    {
        sxl::workbook book(dir.file("half.xlsx"));
        for (int k = 0; k < 11; ++k)
            book.get_worksheets().add_sheet();
        ASSERT_EQ(dir.list().size(), 1u);
        book.discard();
        EXPECT_TRUE(dir.list().empty());
        // Only the eleventh sheet is still held. Saving it alone would give a package that lacks
        // ten sheets, so the save has to fail.
        EXPECT_FALSE(book.save(std::string())); // the flushed sheets are gone
        EXPECT_TRUE(dir.list().empty());
    }
}

// Neither save nor discard is called. The workbook's destructor alone has to remove what the flush
// at the eleventh sheet wrote.
TEST(SxlWorkbook, AbandonedWorkbookRemovesItsTemporaryFile)
{
    TempDir dir;
    {
        sxl::workbook book(dir.file("never.xlsx"));
        for (int k = 0; k < 15; ++k)
            book.get_worksheets().add_sheet().set_value(1, 1, k);
        ASSERT_EQ(dir.list().size(), 1u);
    }
    // Checked outside the block, after the workbook has been destroyed.
    EXPECT_TRUE(dir.list().empty());
}

TEST(SxlWorkbook, SecondSaveIsRefused)
{
    sxl::workbook book;
    auto sheet = book.get_worksheets().add_sheet();
    sheet.set_value(1, 1, 1);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(book.save(bytes));
    // Filled with a known byte to show that the refused save does not touch the caller's data.
    std::vector<std::uint8_t> again = {5};
    EXPECT_FALSE(book.save(again));
    EXPECT_EQ(again, std::vector<std::uint8_t>{5});
    sheet.set_value(2, 1, 2); // a written sheet takes nothing more
    // The late cell is dropped without an error. The XML of the sheet can still be built after the
    // save, which is how the test sees that A2 is missing.
    EXPECT_EQ(sheet.create_xml().find("A2"), std::string::npos);
}

TEST(SxlWorkbook, SheetHandleOutlivingItsWorkbook)
{
    // The pointer is declared outside the block so that the handle made inside it outlives the
    // workbook.
    std::unique_ptr<sxl::worksheet> kept;
    {
        sxl::workbook book;
        kept = std::make_unique<sxl::worksheet>(book.get_worksheets().add_sheet());
    }
    kept->set_value(1, 1, std::string("still safe"));
    // Cells can still be set on the handle, but a new title is refused once the workbook is gone.
    EXPECT_FALSE(kept->set_title("Other"));
    // The text still received index 0, so the string table must remain usable for as long as a
    // sheet handle needs it.
    EXPECT_NE(kept->create_xml().find("<c r = \"A1\" t=\"s\"><v>0</v></c>"), std::string::npos);
}

} // namespace
