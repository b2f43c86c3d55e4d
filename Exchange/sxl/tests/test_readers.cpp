// Real readers open what the writer produces: openpyxl (Debian's Python
// module), xmllint on every part, and headless LibreOffice converting to CSV.
#include "workbook.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "test_support.h"

namespace
{

using sxl_test::cp1251;
using sxl_test::quote;
using sxl_test::run;
using sxl_test::TempDir;

// A report-like workbook: title merged over the columns, a frozen header
// row repeated on each page, styles, widths, numbers and awkward texts.
void fill_report(sxl::workbook& book)
{
    book.SetApplicationName("hestor");
    book.SetCreatorName(cp1251("Сделки"));
    book.SetCreationTime("2024-03-01T10:15:00Z");
    auto sheets = book.get_worksheets();
    // Font and border come first because the two cell formats take their indices. The 0 in each
    // format picks the default entry instead: title has no border of its own, cell no font of its
    // own.
    const auto bold = sheets.AddFontSetting({true, 14});
    const auto thin =
        sheets.AddBorderSetting({sxl::worksheets::BorderSetting::THIN, sxl::worksheets::BorderSetting::THIN,
                                 sxl::worksheets::BorderSetting::THIN, sxl::worksheets::BorderSetting::THIN});
    const auto title = sheets.AddStyleSetting(
        {bold, 0, sxl::worksheets::StyleSetting::CENTER, sxl::worksheets::StyleSetting::CENTER, false});
    const auto cell = sheets.AddStyleSetting(
        {0, thin, sxl::worksheets::StyleSetting::LEFT, sxl::worksheets::StyleSetting::CENTER, true});

    auto data = sheets.add_sheet();
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would go
    // on with a half-filled workbook.
    ASSERT_TRUE(data.set_title("Data"));
    data.SetColumnW(1, 30);
    // One width for columns 2 to 3, which the dump expects as a single range "2 3" rather than two
    // entries.
    data.SetColumnW(2, 3, 12);
    // Two frozen rows make A3 the first cell that scrolls, hence "freeze A3" in the dump.
    data.SetFrozenRows(2);
    data.SetPrintOnEachPageRows(2, 2);
    // Header and footer have no line in the expected dump. Their XML is checked by the xmllint
    // test, which uses this report too.
    data.AddToHeader(cp1251("Отчёт по сделкам"), sxl::worksheet::RIGHT);
    data.AddToFooter("Page &P of &N", sxl::worksheet::RIGHT);
    data.SetNextRowH(30);
    // The last two arguments are the extra rows and columns to merge: 0 and 2 from A1 give A1:C1.
    // The single 1 passed for cell (5, 1) below gives A5:A6.
    data.set_value(1, 1, cp1251("Отчёт по сделкам"), title, 0, 2);
    data.set_value(2, 1, std::string("Name"), cell);
    data.set_value(2, 2, std::string("Count"), cell);
    data.set_value(2, 3, std::string("Price"), cell);
    data.set_value(3, 1, cp1251("ООО \"Рога, & копыта\" <1>"), cell);
    data.set_value(3, 2, 7, cell);
    data.set_value(3, 3, 2.5, cell);
    // Leading blanks and the line break are easily lost in XML, so the dump expects both back.
    data.set_value(4, 1, std::string("  two lines\nhere"), cell);
    data.set_value(4, 2, -3, cell);
    data.set_value(4, 3, -3.75, cell);
    // The format uses _xHHHH_ as an escape for a character. Written as it stands, this text would
    // be read back as "A stays".
    data.set_value(5, 1, std::string("_x0041_ stays"), cell, 1);
    // Too large for a signed 32-bit integer.
    data.set_value(5, 2, 3000000000.0, cell);
    // An empty text is expected to leave no value: the dump has no line for C5.
    data.set_value(5, 3, std::string(), cell);
    // Infinity has no number form in a cell, so the dump expects the error value #NUM! in B6.
    data.set_value(6, 2, std::numeric_limits<double>::infinity(), cell);
    data.set_value(6, 3, 0.125, cell);

    auto second = sheets.add_sheet(cp1251("Итоги за март"));
    second.SetPrintOnEachPageRows(1, 1);
    second.SetOrientation(true);
    second.set_value(1, 1, cp1251("Всего"));
    second.set_value(1, 2, 1234567.5);
}

// Must be kept in step with fill_report. Texts are expected in UTF-8 although the workbook was
// given windows-1251, so the comparison covers the conversion as well. The letter after a cell's
// address is its type: s for text, n for number, e for error.
const char kReportDump[] = "sheet Data\n"
                           "freeze A3\n"
                           "print_rows $2:$2\n"
                           "merged A1:C1 A5:A6\n"
                           "width A 1 1 30.0\n"
                           "width B 2 3 12.0\n"
                           "cell A1 s 'Отчёт по сделкам'\n"
                           "cell A2 s 'Name'\n"
                           "cell B2 s 'Count'\n"
                           "cell C2 s 'Price'\n"
                           "cell A3 s 'ООО \"Рога, & копыта\" <1>'\n"
                           "cell B3 n 7\n"
                           "cell C3 n 2.5\n"
                           "cell A4 s '  two lines\\nhere'\n"
                           "cell B4 n -3\n"
                           "cell C4 n -3.75\n"
                           "cell A5 s '_x0041_ stays'\n"
                           "cell B5 n 3000000000.0\n"
                           "cell B6 e '#NUM!'\n"
                           "cell C6 n 0.125\n"
                           "sheet Итоги за март\n"
                           "freeze None\n"
                           "print_rows $1:$1\n"
                           "merged \n"
                           "cell A1 s 'Всего'\n"
                           "cell B1 n 1234567.5\n";

std::string openpyxl_dump(const std::string& path)
{
    std::string out;
    // The fixed encoding keeps Cyrillic output independent of the locale the tests run in.
    const int rc = run("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + quote(std::string(SXL_TEST_DIR) + "/dump_xlsx.py") +
                           " " + quote(path),
                       out, false);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // The caller's comparison runs in any case.
    EXPECT_EQ(rc, 0) << out;
    return out;
}

TEST(SxlReaders, OpenpyxlReadsValuesTypesMergesPanesTitlesAndWidths)
{
    TempDir dir;
    sxl::workbook book(dir.file("report.xlsx"));
    fill_report(book);
    // The path was given to the constructor, so save gets an empty one. The file is read while the
    // book still exists, so it must be complete when save returns.
    ASSERT_TRUE(book.save(std::string()));
    EXPECT_EQ(openpyxl_dump(dir.file("report.xlsx")), kReportDump);
}

TEST(SxlReaders, OpenpyxlReadsAWorkbookSavedIntoMemory)
{
    TempDir dir;
    sxl::workbook book;
    fill_report(book);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(book.save(bytes));
    sxl_test::write_file(dir.file("memory.xlsx"), std::string(bytes.begin(), bytes.end()));
    // The same expected dump as for the file-bound book, so both ways of saving must yield the
    // same content.
    EXPECT_EQ(openpyxl_dump(dir.file("memory.xlsx")), kReportDump);
}

TEST(SxlReaders, OpenpyxlReadsAFlushedWorkbook)
{
    TempDir dir;
    sxl::workbook book(dir.file("many.xlsx"));
    auto sheets = book.get_worksheets();
    std::string expected;
    for (int k = 1; k <= 25; ++k)
    {
        auto sheet = sheets.add_sheet();
        // Only seven distinct texts occur over the 25 sheets, so sheets share entries of the
        // string table. Sheet 12 holds "value 5" and, like sheet 24, repeats rows 1 to 2 in print.
        sheet.set_value(1, 1, "value " + std::to_string(k % 7));
        sheet.set_value(2, 1, k);
        if (k % 12 == 0)
            sheet.SetPrintOnEachPageRows(1, 2);
        expected += "sheet sheet" + std::to_string(k) + "\nfreeze None\nprint_rows " +
                    std::string(k % 12 == 0 ? "$1:$2" : "None") + "\nmerged \ncell A1 s 'value " +
                    std::to_string(k % 7) + "'\ncell A2 n " + std::to_string(k) + "\n";
    }
    ASSERT_TRUE(book.save(std::string()));
    EXPECT_EQ(openpyxl_dump(dir.file("many.xlsx")), expected);
}

// Extracts every file entry and runs xmllint over all of them.
void expect_well_formed(const std::vector<sxl_test::Entry>& entries, const TempDir& dir)
{
    std::string files;
    int n = 0;
    for (const auto& [name, data] : entries)
    {
        // Directory entries have no content to parse.
        if (name.back() == '/')
            continue;
        // Numbered names avoid creating the archive's folders. A later call with the same
        // directory overwrites earlier parts, which is harmless as xmllint gets only the files of
        // this call.
        const std::string path = dir.file("part" + std::to_string(n++) + ".xml");
        sxl_test::write_file(path, data);
        files += " " + quote(path);
    }
    ASSERT_GT(n, 0);
    std::string out;
    EXPECT_EQ(run("xmllint --noout" + files, out), 0) << out;
    // xmllint can print warnings and still return 0, so its output has to be empty too.
    EXPECT_EQ(out, "");
}

TEST(SxlReaders, EveryPartIsWellFormedXml)
{
    TempDir dir;
    {
        sxl::workbook book;
        fill_report(book);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(book.save(bytes));
        expect_well_formed(sxl_test::read_zip(bytes), dir);
    }
    {
        sxl::workbook book;
        auto sheet = book.get_worksheets().add_sheet(); // an empty sheet
        sheet.AddToHeader(std::string("bell\x07 <&>", 9), sxl::worksheet::CENTER);
        // Length 8 takes in the literal's closing NUL after its seven characters. XML 1.0 allows
        // neither NUL nor 0x01, 0x02 and 0x1F, not even as character references, so a raw copy
        // would fail here.
        sheet.set_value(1, 1, std::string("ctl\x01\x02\r\x1F", 8));
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(book.save(bytes));
        expect_well_formed(sxl_test::read_zip(bytes), dir);
    }
    {
        sxl::workbook book(dir.file("flushed.xlsx"));
        // One cell on the diagonal per sheet, so the rows and columns before it are left out, up
        // to row 23 and column W.
        for (int k = 1; k <= 23; ++k)
            book.get_worksheets().add_sheet().set_value(k, k, k);
        ASSERT_TRUE(book.save(std::string()));
        expect_well_formed(sxl_test::read_zip_file(dir.file("flushed.xlsx")), dir);
    }
}

// Converts the workbooks to CSV with headless LibreOffice in a profile of
// its own, so parallel runs do not share one.
std::vector<std::string> libreoffice_csv(const TempDir& dir, const std::vector<std::string>& names)
{
    std::string files;
    for (const auto& name : names)
        files += " " + quote(dir.file(name));
    std::string out;
    // One run converts all the workbooks. The directory path goes into the URL unquoted, so it
    // must be absolute and free of blanks and shell characters.
    const int rc =
        run("HOME=" + quote(dir.path()) + " soffice -env:UserInstallation=file://" + dir.path() +
                "/profile --headless --norestore --convert-to " + quote("csv:Text - txt - csv (StarCalc):44,34,76,1") +
                " --outdir " + quote(dir.file("csv")) + files,
            out);
    EXPECT_EQ(rc, 0) << out;
    std::vector<std::string> csv;
    for (const auto& name : names)
    {
        // Cuts off the five characters of ".xlsx", which every name must end with: report.xlsx
        // becomes csv/report.csv.
        const std::string path = dir.file("csv/" + name.substr(0, name.size() - 5) + ".csv");
        if (!sxl_test::exists(path))
        {
            ADD_FAILURE() << "no CSV for " << name << ": " << out;
            // An empty placeholder keeps the results in step with the names, so csv[1] still
            // belongs to the second workbook.
            csv.emplace_back();
            continue;
        }
        const auto bytes = sxl_test::read_file(path);
        csv.emplace_back(bytes.begin(), bytes.end());
    }
    return csv;
}

TEST(SxlReaders, LibreOfficeConvertsWorkbooksToCsv)
{
    ASSERT_TRUE(sxl_test::exists("/usr/bin/soffice")) << "LibreOffice is installed by scripts/install-deps.sh";
    TempDir dir;
    {
        sxl::workbook book(dir.file("report.xlsx"));
        fill_report(book);
        ASSERT_TRUE(book.save(std::string()));
    }
    {
        // Merges, fillers and the escapes of cell texts.
        sxl::workbook book;
        auto sheet = book.get_worksheets().add_sheet(cp1251("Лист"));
        // One extra row and one extra column merge A1:B2. The CSV must show the text once and
        // leave the other three cells empty.
        sheet.set_value(1, 1, std::string("top"), 0, 1, 1);
        sheet.set_value(1, 3, 1);
        sheet.set_value(2, 3, 2);
        sheet.set_value(3, 1, std::string("_x0041_"));
        // XML parsers turn a bare carriage return into a line feed, so it comes back intact only
        // if it was escaped.
        sheet.set_value(3, 2, std::string("cr\rlf"));
        sheet.set_value(3, 3, 1E-7);
        ASSERT_TRUE(book.save(dir.file("merges.xlsx")));
    }
    const auto csv = libreoffice_csv(dir, {"report.xlsx", "merges.xlsx"});
    // Stops the test before the two elements are indexed.
    ASSERT_EQ(csv.size(), 2u);
    // LibreOffice quotes every text cell; numbers and empty cells go bare.
    EXPECT_EQ(csv[0], "\"Отчёт по сделкам\",,\n"
                      "\"Name\",\"Count\",\"Price\"\n"
                      "\"ООО \"\"Рога, & копыта\"\" <1>\",7,2.5\n"
                      "\"  two lines\nhere\",-3,-3.75\n"
                      "\"_x0041_ stays\",3000000000,\n"
                      ",\"#NUM!\",0.125\n");
    // The CSV carries numbers as displayed, so 1E-7 appears as 0.
    EXPECT_EQ(csv[1], "\"top\",,1\n"
                      ",,2\n"
                      "\"_x0041_\",\"cr\rlf\",0\n");
}

} // namespace
