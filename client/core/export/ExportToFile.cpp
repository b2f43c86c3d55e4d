// The table export: the save dialog, the replace question, and the CSV and
// workbook writers that read the table row by row through its list and its
// cell callback. A file is written under a temporary name beside the target
// and renamed over it only once complete, so a failure never leaves a cut
// file or loses the one that was there.
#include "velcore/export/ExportToFile.h"
#include "velcore/catalog/Catalog.h"
#include "velcore/catalog/WndTable.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/CoreTextIds.h"

#include "../plugin/PluginText.h"

#include "rowvane.h"
#include "shlwapi.h"
#include "workbook.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <vector>

namespace
{

// The cell callback's text buffer: up to 1,023 characters.
constexpr int kCellSize = 1024;
// The largest sheet holds 1,048,576 rows: the title and this many data rows.
constexpr int kSheetDataRows = 1048575;
// The name in the replace question is cut to this length.
constexpr std::size_t kQuestionNameLength = 255;

struct FormatOfExtension
{
    const char* extension;
    int format;
};
constexpr FormatOfExtension kFormats[] = {
    {".csv", CDlgExportToFile::FORMAT_CSV},
    {".xlsx", CDlgExportToFile::FORMAT_XLSX},
};

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The name the file system knows: the program's texts are code page 1251,
// the file system's names UTF-8.
std::string DiskName(const std::string& name)
{
    const std::string converted = IconvConvert(name, true);
    return converted == "<iconv error>" ? name : converted;
}

// What the table gives the writers: rows through the list, cells through the
// table's callback, kinds from the catalog's column table.
class TableReader
{
public:
    explicit TableReader(CWndTable* table) : m_table(table), m_list(table->GetListWnd())
    {
        m_rows = std::max(0, GetNRows(m_list));
        m_columns = std::max(0, GetNColumns(m_list));
        ICatalogWindow* owner = table->GetOwner();
        const _COLUMN_PARAM* params = owner != nullptr ? owner->Columns() : nullptr;
        m_kinds.assign(static_cast<std::size_t>(m_columns), LDT_NONE);
        const int known = params != nullptr ? std::min(m_columns, table->GetColumnCount()) : 0;
        for (int j = 0; j < known; ++j)
            m_kinds[static_cast<std::size_t>(j)] = params[j].type;
    }

    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    int Kind(int column) const { return m_kinds[static_cast<std::size_t>(column)]; }
    HWND List() const { return m_list; }

    std::string Title(int column) const
    {
        char buffer[kCellSize] = {};
        GetCellText(m_list, 0, column, buffer, sizeof(buffer));
        return buffer;
    }
    LONG_PTR Datum(int row) const { return GetProperty(m_list, row, -1, ROWVANE_P_DATA); }
    // The cell's text (in text) and number, the number cleared first.
    void Cell(int row, LONG_PTR datum, int column, ROWVANE_NUMBER& number)
    {
        number.asInt64 = 0;
        m_text[0] = '\0';
        CWndTable::TableDataCallBack(reinterpret_cast<LONG_PTR>(m_table), row, datum, column, m_text, kCellSize,
                                     &number);
        m_text[kCellSize - 1] = '\0';
    }
    const char* Text() const { return m_text; }

private:
    CWndTable* m_table;
    HWND m_list;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<int> m_kinds;
    char m_text[kCellSize] = {};
};

// Buffered writes to a file descriptor that remember the first failure.
class FileOutput
{
public:
    explicit FileOutput(int fd) : m_fd(fd) { m_buffer.reserve(kChunk); }

    void Put(char c)
    {
        m_buffer.push_back(c);
        if (m_buffer.size() >= kChunk)
            Flush();
    }
    void Put(const char* text, std::size_t length)
    {
        m_buffer.append(text, length);
        if (m_buffer.size() >= kChunk)
            Flush();
    }
    void Put(const std::string& text) { Put(text.data(), text.size()); }
    // A field between double quotes, each inner double quote doubled.
    void Quoted(const char* text)
    {
        Put('"');
        for (const char* p = text; *p != '\0'; ++p)
        {
            if (*p == '"')
                Put('"');
            Put(*p);
        }
        Put('"');
    }
    bool Flush()
    {
        std::size_t done = 0;
        while (m_good && done < m_buffer.size())
        {
            const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                m_good = false;
        }
        m_buffer.clear();
        return m_good;
    }
    bool Good() const { return m_good; }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    int m_fd;
    std::string m_buffer;
    bool m_good = true;
};

// The kinds of column whose cells both files take as the list's text: the
// texts, and the numbers the list shows in a form of its own.
bool TakenAsText(int kind)
{
    switch (kind)
    {
    case LDT_TEXT:
    case LDT_TEXT2:
    case LDT_TEXT3:
    case LDT_INT64_A:
    case LDT_INT64_B:
    case LDT_INT64_C:
        return true;
    default:
        return false;
    }
}

bool WriteCsv(TableReader& table, int fd)
{
    FileOutput out(fd);
    const int columns = table.Columns();
    for (int j = 0; j < columns; ++j)
    {
        if (j != 0)
            out.Put(',');
        out.Quoted(table.Title(j).c_str());
    }
    out.Put("\r\n", 2);
    ROWVANE_NUMBER number{};
    for (int row = 1; row < table.Rows() && out.Good(); ++row)
    {
        const LONG_PTR datum = table.Datum(row);
        for (int j = 0; j < columns; ++j)
        {
            if (j != 0)
                out.Put(',');
            const int kind = table.Kind(j);
            table.Cell(row, datum, j, number);
            if (kind == LDT_INT32)
                out.Put(std::to_string(number.asInt));
            else if (kind == LDT_INT64)
                out.Put(std::to_string(number.asInt64));
            else if (kind == LDT_DOUBLE || TakenAsText(kind))
                out.Quoted(table.Text());
        }
        out.Put("\r\n", 2);
    }
    return out.Flush();
}

// The writer takes the program's own texts (code page 1251, unescaped) and
// escapes and converts them itself.
bool WriteWorkbook(TableReader& table, const std::string& diskName)
{
    sxl::workbook book(diskName);
    sxl::worksheets sheets = book.get_worksheets();
    const int columns = table.Columns();
    const int dataRows = std::max(0, table.Rows() - 1);
    const int sheetCount = std::max(1, (dataRows + kSheetDataRows - 1) / kSheetDataRows);
    std::vector<std::string> titles;
    char title[kCellSize] = {};
    for (int j = 0; j < columns; ++j)
    {
        title[0] = '\0';
        SendMessageA(table.List(), ROWVANE_MSG_CELLTOWINDOWTEXT, 0, j);
        GetWindowTextA(table.List(), title, sizeof(title));
        titles.emplace_back(title);
    }
    ROWVANE_NUMBER number{};
    for (int s = 0; s < sheetCount; ++s)
    {
        sxl::worksheet sheet = sheets.add_sheet(std::string());
        for (int j = 0; j < columns; ++j)
            sheet.set_value(1, static_cast<std::uint32_t>(j + 1), titles[static_cast<std::size_t>(j)]);
        const int first = s * kSheetDataRows + 1;
        const int last = std::min(dataRows, (s + 1) * kSheetDataRows);
        for (int row = first; row <= last; ++row)
        {
            const auto sheetRow = static_cast<std::uint32_t>(row - first + 2);
            const LONG_PTR datum = table.Datum(row);
            for (int j = 0; j < columns; ++j)
            {
                const auto column = static_cast<std::uint32_t>(j + 1);
                const int kind = table.Kind(j);
                table.Cell(row, datum, j, number);
                switch (kind)
                {
                case LDT_INT32:
                    sheet.set_value(sheetRow, column, static_cast<int>(number.asInt));
                    break;
                case LDT_INT64:
                    // Written whole: an integer cell when it fits, else a number.
                    if (number.asInt64 >= std::numeric_limits<int>::min() &&
                        number.asInt64 <= std::numeric_limits<int>::max())
                        sheet.set_value(sheetRow, column, static_cast<int>(number.asInt64));
                    else
                        sheet.set_value(sheetRow, column, static_cast<double>(number.asInt64));
                    break;
                case LDT_DOUBLE:
                    sheet.set_value(sheetRow, column, number.asDouble);
                    break;
                default:
                    if (TakenAsText(kind))
                        sheet.set_value(sheetRow, column, std::string(table.Text()));
                    break;
                }
            }
        }
    }
    return book.save(std::string());
}

// A fresh file beside target that only this process knows; -1 when the
// folder takes no file.
int MakeTemporary(const std::string& target, std::string& temporary)
{
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // Short enough for any folder that takes the target's own name.
    const std::string name = (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 64);
    std::string pattern = folder + "." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd >= 0)
    {
        temporary = buffer.data();
        // The permissions a new file of the user gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

bool Exists(const std::string& diskName)
{
    struct stat info
    {
    };
    return ::lstat(diskName.c_str(), &info) == 0;
}

} // namespace

CDlgExportToFile::CDlgExportToFile(CWndTable* table) : m_table(table)
{
}

CDlgExportToFile::~CDlgExportToFile() = default;

void CDlgExportToFile::DoExport(HWND parent)
{
    m_parent = parent;
    if (m_table == nullptr)
        return;
    if (ChooseFile())
        SaveFile();
}

bool CDlgExportToFile::ChooseFile()
{
    std::string filter = velcore::CoreText(TEXT_FILTER);
    std::replace(filter.begin(), filter.end(), '|', '\0');
    filter.append(2, '\0');
    std::string start;
    CCommonPathes::GetStringByType(PATH_TABLE_EXPORT, start);
    char path[MAX_PATH] = {};
    int filterIndex = 1;
    if (!BrowseFile(m_parent, velcore::CoreText(TEXT_CHOOSE_FILE).c_str(), filter.c_str(), start.c_str(), path,
                    sizeof(path), &filterIndex, true))
        return false;

    m_fileName = path;
    const std::size_t separator = m_fileName.find_last_of("\\/");
    if (separator != std::string::npos)
        CCommonPathes::SetStringByType(PATH_TABLE_EXPORT, m_fileName.substr(0, separator));

    const std::string extension = Lower(PathFindExtensionA(m_fileName.c_str()));
    for (const FormatOfExtension& known : kFormats)
        if (extension == known.extension)
        {
            m_format = known.format;
            return true;
        }
    // Any other extension: the chosen filter's format, and its extension.
    m_format = filterIndex == 2 ? FORMAT_CSV : FORMAT_XLSX;
    for (const FormatOfExtension& known : kFormats)
        if (known.format == m_format)
            m_fileName += known.extension;
    return true;
}

bool CDlgExportToFile::SaveFile()
{
    if (m_table == nullptr || m_fileName.empty())
        return false;
    const std::string diskName = DiskName(m_fileName);
    if (Exists(diskName))
    {
        const std::string question =
            velcore::FormatText(kQuestionNameLength + 1023, velcore::CoreText(TEXT_REPLACE).c_str(),
                                m_fileName.substr(0, kQuestionNameLength).c_str());
        if (MessageBoxA(m_parent, question.c_str(), velcore::CoreText(TEXT_EXPORT).c_str(),
                        MB_ICONQUESTION | MB_YESNO) != IDYES)
            return false;
    }

    CCursorWait wait;
    const auto cannotWrite = [this]
    {
        MessageBoxA(m_parent,
                    velcore::FormatText(m_fileName.size() + 1023, velcore::CoreText(TEXT_CANNOT_WRITE).c_str(),
                                        m_fileName.c_str())
                        .c_str(),
                    velcore::CoreText(TEXT_ERROR).c_str(), MB_ICONERROR);
        return false;
    };
    std::string temporary;
    const int fd = MakeTemporary(diskName, temporary);
    if (fd < 0)
        return cannotWrite();

    TableReader table(m_table);
    bool written = false;
    if (m_format == FORMAT_CSV)
    {
        written = WriteCsv(table, fd);
        written = ::close(fd) == 0 && written;
    }
    else
    {
        ::close(fd);
        try
        {
            written = WriteWorkbook(table, temporary);
        }
        catch (const std::exception&)
        {
            written = false;
        }
    }
    if (!written)
    {
        ::unlink(temporary.c_str());
        return cannotWrite();
    }
    if (::rename(temporary.c_str(), diskName.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        MessageBoxA(m_parent, velcore::CoreText(TEXT_CANNOT_REWRITE).c_str(), velcore::CoreText(TEXT_EXPORT).c_str(),
                    MB_ICONERROR);
        return false;
    }
    MessageBoxA(m_parent, velcore::CoreText(TEXT_SUCCESS).c_str(), velcore::CoreText(TEXT_SAVING).c_str(),
                MB_ICONINFORMATION);
    return true;
}

void ExportTableDialog(HWND table, HWND owner)
{
    auto* window = dynamic_cast<CWndTable*>(CWndBase::FromHandle(table));
    if (window == nullptr)
        return;
    CDlgExportToFile exporter(window);
    exporter.DoExport(owner);
}
