// Large sheets of a file-bound workbook move their rows out of memory as
// they are added and reach the package by streaming; the package must read
// exactly as the same workbook kept in memory and saved at once.
#include "workbook.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

namespace
{

using sxl_test::entry;
using sxl_test::read_zip;
using sxl_test::read_zip_file;
using sxl_test::TempDir;

// Rows of ten cells, about 250 bytes each, with a merged range now and then
// so that covered cells cross the points where the rows are moved out.
void fill_sheet(sxl::worksheet& sheet, int sheetNumber, int rows)
{
    for (int r = 1; r <= rows; ++r)
    {
        const auto row = static_cast<std::uint32_t>(r);
        std::string order = "ORD-";
        order += std::to_string(sheetNumber * 1000000 + r);
        sheet.set_value(row, 1, std::move(order));
        sheet.set_value(row, 2, std::string(r % 2 ? "BUY" : "SELL"));
        sheet.set_value(row, 3, r);
        sheet.set_value(row, 4, 100.0 + (r % 997) * 0.25);
        std::string client = "CL";
        client += std::to_string(r % 1000);
        sheet.set_value(row, 5, std::move(client), 1);
        sheet.set_value(row, 6, -r);
        if (r % 700 == 0 && r + 2 <= rows)
            sheet.set_value(row, 7, std::string("merged"), 0, 2, 2);
        else if (r % 700 > 2)
            sheet.set_value(row, 7, r % 100);
        sheet.set_value(row, 10, r * 0.5);
    }
}

struct Case
{
    const char* name;
    int sheets;
    int rows; // per sheet
};

class SxlStreaming : public ::testing::TestWithParam<Case>
{
};

TEST_P(SxlStreaming, FileBoundPackageReadsAsTheOneBuiltInMemory)
{
    const Case c = GetParam();
    TempDir dir;
    const std::string target = dir.file("large.xlsx");

    sxl::workbook bound(target);
    sxl::workbook inMemory;
    std::string lastSheetText;
    {
        auto boundSheets = bound.get_worksheets();
        auto memorySheets = inMemory.get_worksheets();
        for (int k = 1; k <= c.sheets; ++k)
        {
            auto a = boundSheets.add_sheet();
            auto b = memorySheets.add_sheet();
            fill_sheet(a, k, c.rows);
            fill_sheet(b, k, c.rows);
            // Read back from where its rows went before anything is saved.
            if (k == c.sheets)
                lastSheetText = a.create_xml();
        }
    }
    ASSERT_TRUE(bound.save(std::string()));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(inMemory.save(bytes));
    EXPECT_EQ(dir.list(), std::vector<std::string>{"large.xlsx"});

    // A flush puts the first sheets ahead of the other parts: the order of
    // the entries differs, their names and texts must not.
    auto fromFile = read_zip_file(target);
    auto fromMemory = read_zip(bytes);
    std::sort(fromMemory.begin(), fromMemory.end());
    const std::string last = "xl/worksheets/sheet" + std::to_string(c.sheets) + ".xml";
    EXPECT_TRUE(entry(fromFile, last) == lastSheetText);
    std::sort(fromFile.begin(), fromFile.end());
    ASSERT_EQ(fromFile.size(), fromMemory.size());
    for (std::size_t i = 0; i < fromFile.size(); ++i)
    {
        EXPECT_EQ(fromFile[i].first, fromMemory[i].first);
        EXPECT_TRUE(fromFile[i].second == fromMemory[i].second) << fromFile[i].first;
    }
    // Large enough that its rows left memory more than once.
    EXPECT_GT(lastSheetText.size(), 2u * 1048576u);
    EXPECT_EQ(std::vector<int>(fromFile.size() - 5, 8), sxl_test::compression_methods(target));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SxlStreaming,
                         ::testing::Values(Case{"OneLargeSheet", 1, 12000}, Case{"LargeSheetsPastAFlush", 12, 9000}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Files of this process may grow to `bytes` at most while it lives, as on
// a full disk: writes past it fail instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t oldHandler_;
};

// What a file-bound workbook moves out of memory cannot be written: the
// save fails and leaves no file, while the same workbook saves without the
// limit. The package itself stays small, so only the moved-out data break.
TEST(SxlStreamingFailure, TemporaryFileThatCannotBeWrittenFailsTheSave)
{
    struct FailureCase
    {
        const char* name;
        std::function<void(sxl::worksheet&)> fill;
    };
    const FailureCase cases[] = {
        {"texts",
         [](sxl::worksheet& sheet)
         {
             // 3 MB of distinct texts in few cells.
             for (std::uint32_t r = 1; r <= 1500; ++r)
                 sheet.set_value(r, 1, std::to_string(r) + std::string(2000, static_cast<char>('a' + r % 26)));
         }},
        {"rows",
         [](sxl::worksheet& sheet)
         {
             // About 3 MB of rows of numbers.
             for (std::uint32_t r = 1; r <= 12000; ++r)
                 for (std::uint32_t c = 1; c <= 10; ++c)
                     sheet.set_value(r, c, static_cast<int>(r * c));
         }},
    };
    for (const FailureCase& c : cases)
    {
        TempDir dir;
        const std::string target = dir.file("out.xlsx");
        {
            FileSizeLimit limit(1048576);
            sxl::workbook book(target);
            auto sheet = book.get_worksheets().add_sheet();
            c.fill(sheet);
            EXPECT_FALSE(book.save(std::string())) << c.name;
        }
        EXPECT_TRUE(dir.list().empty()) << c.name;

        sxl::workbook book(target);
        auto sheet = book.get_worksheets().add_sheet();
        c.fill(sheet);
        EXPECT_TRUE(book.save(std::string())) << c.name;
        EXPECT_EQ(dir.list(), std::vector<std::string>{"out.xlsx"}) << c.name;
    }
}

} // namespace
