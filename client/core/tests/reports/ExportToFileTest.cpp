// The table export as a person runs it: the save dialog, the replace
// question, the boxes, and the bytes of the CSV files and workbooks written.
#include "ExportSupport.h"
#include "WindowTestSupport.h"

#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/records/KeyRecords.h"

#include "PrivateProfile.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

namespace fs = std::filesystem;
using exporttest::Cell;
using exporttest::TestCatalogWindow;
using win32ui::testing::ExpectCancelledDialog;
using win32ui::testing::ExpectFileDialog;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::TestFolder;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What a command writes; it must end well.
std::string Output(const std::string& command)
{
    std::string text;
    if (std::FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << text;
    }
    return text;
}

// What openpyxl reads of a workbook: per sheet its title line, then
// "cell <ref> <type> <value>" lines.
std::string Openpyxl(const std::string& path)
{
    const std::string script = std::string(SXL_SOURCE_DIR) + "/tests/dump_xlsx.py";
    const std::string text = Output("PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + script + "' '" + path + "' 2>&1");
    // Only the sheets and cells; the dump's layout lines do not matter here.
    std::istringstream lines(text);
    std::string line;
    std::string kept;
    while (std::getline(lines, line))
        if (line.rfind("sheet ", 0) == 0 || line.rfind("cell ", 0) == 0)
            kept += line + "\n";
    return kept;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ExportToFile : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        SetThreadLocale(1033);
        testwindows::RegisterTestClass(g_szWndClassNameTable, WndProc, nullptr, CS_GLOBALCLASS);
        host_ = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                                nullptr, nullptr);
        folder_ = TestFolder() + "/out/";
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        catalog_.reset();
        DestroyWindow(host_);
        ModelTest::TearDown();
    }
    TestCatalogWindow& Make(const std::vector<std::pair<std::string, int>>& columns)
    {
        catalog_ = std::make_unique<TestCatalogWindow>(host_, columns);
        return *catalog_;
    }
    // Runs the Export command with the name typed and the filter chosen.
    void Export(const std::string& typed, DWORD filterIndex)
    {
        ExpectFileDialog(typed, filterIndex);
        ExportTableDialog(catalog_->TableWindow(), catalog_->TableWindow());
    }
    void ExportExpectingSuccess(const std::string& typed, DWORD filterIndex)
    {
        ExpectMessageBox(IDOK, "Saving", "Export implemented successfully.");
        Export(typed, filterIndex);
    }
    // The three columns of the done-means, one row.
    void MakeNumberTextDouble()
    {
        Make({{"N", LDT_INT32}, {"T", LDT_TEXT3}, {"D", LDT_DOUBLE}}).AddRows({{{"-5", -5}, {"a\"b"}, {"1.5", 1.5}}});
    }

    exporttest::PathesIniTurn pathes_;
    HWND host_ = nullptr;
    std::string folder_;
    std::unique_ptr<TestCatalogWindow> catalog_;
};

// ---------------------------------------------------------------- CSV

TEST_F(ExportToFile, CsvFieldsByKindWithEveryQuotedFieldDoublingItsQuotes)
{
    MakeNumberTextDouble();
    ExportExpectingSuccess(folder_ + "table.csv", 1);
    EXPECT_EQ(ReadFile(folder_ + "table.csv"), "\"N\",\"T\",\"D\"\r\n-5,\"a\"\"b\",\"1.5\"\r\n");

    Make({{"Say \"hi\"", LDT_TEXT},
          {"Big", LDT_INT64},
          {"Id", LDT_INT64_A},
          {"Odd", 0},
          {"Beyond", 10},
          {"Last", LDT_TEXT2}})
        .AddRows({{{"=1+1"}, {"5000000000", 5000000000.0}, {"-1", -1}, {"x", 3}, {"y", 4}, {"\"q\""}},
                  {{""}, {"-5000000000", -5000000000.0}, {"7", 7}, {}, {}, {"a,b"}}});
    ExpectMessageBox(IDYES, "Export", "already exists");
    ExportExpectingSuccess(folder_ + "table.csv", 2);
    EXPECT_EQ(ReadFile(folder_ + "table.csv"), "\"Say \"\"hi\"\"\",\"Big\",\"Id\",\"Odd\",\"Beyond\",\"Last\"\r\n"
                                               "\"=1+1\",5000000000,\"-1\",,,\"\"\"q\"\"\"\r\n"
                                               "\"\",-5000000000,\"7\",,,\"a,b\"\r\n");
}

// A table with only its title row: one line of a CSV file, one sheet with
// only row one of a workbook.
TEST_F(ExportToFile, ATableWithOnlyItsTitleRowGivesItsTitlesAlone)
{
    struct Case
    {
        const char* file;
        DWORD filter;
        std::string (*read)(const std::string&);
        const char* content;
    };
    const Case cases[] = {
        {"empty.csv", 2, ReadFile, "\"A\",\"B\"\r\n"},
        {"empty.xlsx", 1, Openpyxl, "sheet sheet1\ncell A1 s 'A'\ncell B1 s 'B'\n"},
    };
    Make({{"A", LDT_TEXT}, {"B", LDT_INT32}});
    for (const Case& c : cases)
    {
        ExportExpectingSuccess(folder_ + c.file, c.filter);
        EXPECT_EQ(c.read(folder_ + c.file), c.content) << c.file;
    }
}

TEST_F(ExportToFile, TheExtensionDecidesTheFormatAndAMissingOneComesFromTheFilter)
{
    struct Case
    {
        const char* typed;
        DWORD filter;
        const char* written;
        bool csv;
    } cases[] = {
        {"report", 1, "report.xlsx", false},   {"report2", 2, "report2.csv", true},
        {"data.txt", 2, "data.txt.csv", true}, {"data2.txt", 1, "data2.txt.xlsx", false},
        {"REPORT.CSV", 1, "REPORT.CSV", true}, {"Book.XLSX", 2, "Book.XLSX", false},
    };
    MakeNumberTextDouble();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ExportExpectingSuccess(folder_ + c.typed, c.filter);
        const std::string bytes = ReadFile(folder_ + c.written);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.substr(0, 2), c.csv ? "\"N" : "PK");
    }
    // Nothing else was written, and no temporary file is left.
    EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"Book.XLSX", "REPORT.CSV", "data.txt.csv",
                                                                "data2.txt.xlsx", "report.xlsx", "report2.csv"}));
}

TEST_F(ExportToFile, ANameAsLongAsTheFolderTakesIsWrittenToo)
{
    MakeNumberTextDouble();
    const std::string name = std::string(250, 'n') + ".csv";
    ExportExpectingSuccess(folder_ + name, 2);
    EXPECT_EQ(ReadFile(folder_ + name), "\"N\",\"T\",\"D\"\r\n-5,\"a\"\"b\",\"1.5\"\r\n");
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{name});
}

TEST_F(ExportToFile, CancellingTheDialogOrAnsweringNoChangesNothing)
{
    MakeNumberTextDouble();
    ExpectCancelledDialog();
    ExportTableDialog(catalog_->TableWindow(), catalog_->TableWindow());
    EXPECT_TRUE(FolderEntries(folder_).empty());

    WriteFile(folder_ + "old.csv", "old bytes");
    ExpectMessageBox(IDNO, "Export", "File '" + folder_ + "old.csv' already exists in this location. Replace?");
    Export(folder_ + "old.csv", 2);
    EXPECT_EQ(ReadFile(folder_ + "old.csv"), "old bytes");
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"old.csv"});
}

TEST_F(ExportToFile, NothingHappensForAWindowThatIsNoTable)
{
    ExportTableDialog(host_, host_);
    ExportTableDialog(nullptr, host_);
    CDlgExportToFile none(nullptr);
    none.DoExport(host_);
    EXPECT_TRUE(win32ui::testing::SystemDialogCalls().empty());
}

// A file size limit makes every write past it fail, as a full disk would.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    sighandler_t previous_ = nullptr;
};

TEST_F(ExportToFile, AFailingWriteKeepsTheOldFileByteForByteAndSaysSo)
{
    Make({{"Text", LDT_TEXT}}).AddComputedRows(5000, [](long row, int) { return Cell{"row " + std::to_string(row)}; });
    for (const char* name : {"kept.csv", "kept.xlsx"})
    {
        SCOPED_TRACE(name);
        const std::string path = folder_ + name;
        WriteFile(path, "the old file");
        ExpectMessageBox(IDYES, "Export", "already exists");
        ExpectMessageBox(IDOK, "Error", "Can't open file for write \"" + path + "\".");
        {
            FileSizeLimit limit(4096);
            Export(path, 1);
        }
        EXPECT_EQ(ReadFile(path), "the old file");
    }
    EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"kept.csv", "kept.xlsx"}));

    // A folder that does not exist takes no file.
    const std::string missing = folder_ + "no/such/folder/t.csv";
    ExpectMessageBox(IDOK, "Error", "Can't open file for write \"" + missing + "\".");
    Export(missing, 2);
}

TEST_F(ExportToFile, AFailedReplaceSaysTheFileCouldNotBeRewritten)
{
    MakeNumberTextDouble();
    // A folder of that name cannot be replaced by a file.
    fs::create_directories(folder_ + "busy.csv/inside");
    ExpectMessageBox(IDYES, "Export", "already exists");
    ExpectMessageBox(IDOK, "Export", "Couldn't rewrite file.");
    Export(folder_ + "busy.csv", 2);
    EXPECT_TRUE(fs::is_directory(folder_ + "busy.csv/inside"));
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"busy.csv"});
}

TEST_F(ExportToFile, RussianBoxesComeFromTheRussianTable)
{
    SetThreadLocale(1049);
    MakeNumberTextDouble();
    ExpectMessageBox(IDOK, IconvConvert("Сохранение", false), IconvConvert("Экспорт успешно выполнен.", false));
    Export(folder_ + "ru.csv", 2);
    const auto calls = win32ui::testing::SystemDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, win32ui::testing::SystemDialogCall::Kind::SaveFile);
    EXPECT_EQ(calls[0].title, IconvConvert("Выберите файл", false));
}

// ---------------------------------------------------------------- workbook

// A 64-bit value beyond 32 bits stays whole as a number cell.
TEST_F(ExportToFile, WorkbookCellsByKind)
{
    Make({{"N", LDT_INT32},
          {"D", LDT_DOUBLE},
          {"Big", LDT_INT64},
          {IconvConvert("Имя", false), LDT_TEXT3},
          {"Id", LDT_INT64_B},
          {"Odd", 0}})
        .AddRows(
            {{{"-5", -5}, {"1.5", 1.5}, {"5000000000", 5000000000.0}, {IconvConvert("Ёж", false)}, {"12", 12}, {"x"}},
             {{"7", 7}, {"-0.25", -0.25}, {"42", 42}, {"<a&b>"}, {"-1", -1}, {"y"}}});
    ExportExpectingSuccess(folder_ + "cells.xlsx", 1);
    EXPECT_EQ(Openpyxl(folder_ + "cells.xlsx"), "sheet sheet1\n"
                                                "cell A1 s 'N'\n"
                                                "cell B1 s 'D'\n"
                                                "cell C1 s 'Big'\n"
                                                "cell D1 s 'Имя'\n"
                                                "cell E1 s 'Id'\n"
                                                "cell F1 s 'Odd'\n"
                                                "cell A2 n -5\n"
                                                "cell B2 n 1.5\n"
                                                "cell C2 n 5000000000.0\n"
                                                "cell D2 s 'Ёж'\n"
                                                "cell E2 s '12'\n"
                                                "cell A3 n 7\n"
                                                "cell B3 n -0.25\n"
                                                "cell C3 n 42\n"
                                                "cell D3 s '<a&b>'\n"
                                                "cell E3 s '-1'\n");
}

// Per sheet of the workbook: the number of rows and the first cell's value of
// its first and last row.
std::string SheetRows(const std::string& path)
{
    const std::string command =
        "/usr/bin/python3 -c '\n"
        "import re, sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "names = sorted(n for n in z.namelist() if n.startswith(\"xl/worksheets/sheet\"))\n"
        "for n in sorted(names, key=lambda n: int(re.findall(r\"\\d+\", n)[0])):\n"
        "    rows = re.findall(rb\"<row r=\\\"(\\d+)\\\".*?<v>([^<]*)</v>\", z.read(n))\n"
        "    print(len(rows), rows[0][1].decode(), rows[-1][0].decode(), rows[-1][1].decode())\n"
        "' '" +
        path + "' 2>&1";
    return Output(command);
}

TEST_F(ExportToFile, TwoMillionRowsSpreadOverTwoSheetsEachUnderItsTitleRow)
{
    Make({{"Row", LDT_INT32}})
        .AddComputedRows(2000000,
                         [](long row, int) {
                             return Cell{std::to_string(row), static_cast<double>(row)};
                         });
    ExportExpectingSuccess(folder_ + "big.xlsx", 1);
    // Sheet one: the title (a shared text, index 0) and rows 1 to 1,048,575;
    // sheet two: the title again and rows 1,048,576 to 2,000,000.
    EXPECT_EQ(SheetRows(folder_ + "big.xlsx"), "1048576 0 1048576 1048575\n"
                                               "951426 0 951426 2000000\n");
}

// ---------------------------------------------------------------- Pathes.ini

// Answers the save dialog with a name and records where it started.
class RecordingDialogs : public win32ui::ISystemDialogs
{
public:
    explicit RecordingDialogs(std::string answer) : answer_(std::move(answer)) {}
    bool ChooseFile(HWND, bool, const std::string&, const std::string&, DWORD& filterIndex, std::string& path,
                    DWORD) override
    {
        started.push_back(path);
        path = answer_;
        filterIndex = 2;
        return true;
    }
    bool ChooseFolder(HWND, const std::string&, const std::string&, std::string&) override { return false; }
    UINT ChooseMenuCommand(HWND, HMENU, POINT, UINT) override { return 0; }

    std::vector<std::string> started;

private:
    std::string answer_;
};

std::string PathGR4(const std::string& ini)
{
    char value[300] = {};
    lx_GetPrivateProfileString("LOADING_DLG_PATH", "PathGR4", "", value, sizeof(value), ini.c_str());
    return value;
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

TEST_F(ExportToFile, TheDialogStartsInTheRememberedFolderOrElseInTheDocumentsFolder)
{
    MakeNumberTextDouble();
    const std::string documents = WithSlash(GetPersonalFolder(nullptr));
    ASSERT_NE(documents, "/");
    RecordingDialogs dialogs(folder_ + "a.csv");
    win32ui::ISystemDialogs* scripted = win32ui::GetSystemDialogs();
    win32ui::SetSystemDialogs(&dialogs);

    // No key: the documents folder; the choice is remembered.
    ExpectMessageBox(IDOK, "Saving");
    ExportTableDialog(catalog_->TableWindow(), host_);
    EXPECT_EQ(PathGR4(pathes_.Ini()), folder_.substr(0, folder_.size() - 1));
    // The remembered folder.
    ExpectMessageBox(IDYES, "Export");
    ExpectMessageBox(IDOK, "Saving");
    ExportTableDialog(catalog_->TableWindow(), host_);
    // A remembered folder that is gone: the documents folder again.
    lx_WritePrivateProfileString("LOADING_DLG_PATH", "PathGR4", (folder_ + "gone").c_str(), pathes_.Ini().c_str());
    ExpectMessageBox(IDYES, "Export");
    ExpectMessageBox(IDOK, "Saving");
    ExportTableDialog(catalog_->TableWindow(), host_);
    win32ui::SetSystemDialogs(scripted);

    ASSERT_EQ(dialogs.started.size(), 3u);
    EXPECT_EQ(WithSlash(dialogs.started[0]), documents);
    EXPECT_EQ(WithSlash(dialogs.started[1]), folder_);
    EXPECT_EQ(WithSlash(dialogs.started[2]), documents);
}

TEST_F(ExportToFile, GroupsAndProviderTypesKeepTheirOwnKeys)
{
    const std::string documents = GetPersonalFolder(nullptr);
    const std::string kept = TestFolder();
    struct Case
    {
        int group;
        const char* key;
    } groups[] = {{0, "Default"}, {1, "PathGR1"}, {2, "PathGR2"}, {3, "PathGR3"},
                  {4, "PathGR4"}, {5, "PathGR5"}, {6, "PathGR6"}, {7, "PATH_FOR_AUDIT_EXPORT"}};
    for (const Case& c : groups)
    {
        std::remove(pathes_.Ini().c_str());
        CCommonPathes::SetStringByType(static_cast<PATH_BY_GROUPE>(c.group), kept);
        char value[300] = {};
        lx_GetPrivateProfileString("LOADING_DLG_PATH", c.key, "", value, sizeof(value), pathes_.Ini().c_str());
        EXPECT_EQ(value, kept) << c.key;
        std::string read;
        CCommonPathes::GetStringByType(static_cast<PATH_BY_GROUPE>(c.group), read);
        EXPECT_EQ(read, kept) << c.key;
    }
    // Reading outside the groups reads "Default"; writing there writes nothing.
    std::remove(pathes_.Ini().c_str());
    CCommonPathes::SetStringByType(PATH_DEFAULT, kept);
    CCommonPathes::SetStringByType(static_cast<PATH_BY_GROUPE>(8), folder_);
    std::string read;
    CCommonPathes::GetStringByType(static_cast<PATH_BY_GROUPE>(9), read);
    EXPECT_EQ(read, kept);
    CCommonPathes::GetStringByType(static_cast<PATH_BY_GROUPE>(-1), read);
    EXPECT_EQ(read, kept);
    // A folder that does not exist is kept as the documents folder.
    CCommonPathes::SetStringByType(PATH_GROUP5, folder_ + "missing");
    CCommonPathes::GetStringByType(PATH_GROUP5, read);
    EXPECT_EQ(read, documents);

    struct CryptoCase
    {
        int type;
        const char* key; // null: no folder
    } types[] = {{0, "PathGR3"}, {1, "PathGR2"}, {4, "PathGR2"}, {6, "PathGR2"},
                 {9, "PathGR2"}, {5, nullptr},   {8, nullptr},   {10, nullptr}};
    for (const CryptoCase& c : types)
    {
        std::remove(pathes_.Ini().c_str());
        CCommonPathes::SetStringByCRType(static_cast<_CRYPTO_TYPE>(c.type), kept);
        std::string path = "untouched";
        CCommonPathes::GetStringByCRType(static_cast<_CRYPTO_TYPE>(c.type), path);
        if (c.key == nullptr)
        {
            EXPECT_FALSE(fs::exists(pathes_.Ini())) << c.type;
            EXPECT_EQ(path, "untouched") << c.type;
            continue;
        }
        char value[300] = {};
        lx_GetPrivateProfileString("LOADING_DLG_PATH", c.key, "", value, sizeof(value), pathes_.Ini().c_str());
        EXPECT_EQ(value, kept) << c.type;
        EXPECT_EQ(path, kept) << c.type;
    }
}

} // namespace
