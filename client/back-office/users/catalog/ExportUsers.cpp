#include "users/catalog/ExportUsers.h"

#include "common/Joined.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "users/DlgUserFilters.h"
#include "common/catalogs/UserFilterRequests.h"
#include "common/Vocabulary.h"
#include "kit/Services.h"

#include "velcore/export/ExportToFile.h"
#include "velcore/export/PathNames.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/PluginZNT.h"

#include "commctrl.h"
#include "rowvane.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <future>
#include <stdexcept>

using namespace korrin::exporting;

namespace
{
// The users list's data columns 14 and 15 (export columns 13 and 14).
constexpr std::size_t LAST_LOGIN_COLUMN = 13;
constexpr std::size_t LAST_ADDRESS_COLUMN = 14;

// Texts.
enum : unsigned
{
    TEXT_CAPTION = 40627,
    TEXT_TOTAL_PAGES = 40612,
    TEXT_SHEET_COUNT = 40619,
    TEXT_ROWS_HINT = 40620,
    TEXT_EXPORT_CAPTION = 40622,
    TEXT_CANCEL = 40625,
    TEXT_PAGES_TIP = 40628,
    TEXT_FILTER_TIP = 40630,
    TEXT_BAD_RANGE = 40631,
    TEXT_NO_COLUMN = 40632,
    TEXT_NO_PATH = 40633,
    TEXT_BAD_ROWS = 40634,
    TEXT_SUCCESS = 40637,
    TEXT_FAILED = 40638,
    TEXT_CANCELLED = 40639,
    TEXT_REPLACE = 40640,
    TEXT_NO_DATA = 40641,
    TEXT_ASK_CANCEL = 40642,
    TEXT_EXPORT = 40644,
    TEXT_ERROR = 40430,
    TEXT_CHOOSE_FILE = 50144,
    TEXT_FILE_FILTER = 50145,
    TEXT_EXPORT_TITLE = 50154,
};

// The controls whose text is a string-table text, set when the dialog opens.
struct ControlText
{
    int control;
    unsigned text;
};
constexpr ControlText kControlTexts[] = {
    {IDC_DICTIONARY_LABEL, 40610},
    {IDC_USE_FILTER, 40611},
    {IDC_PAGES_LABEL, 40629},
    {IDC_PAGES_ALL, 40613},
    {IDC_PAGES_CURRENT, 40614},
    {IDC_PAGES_LISTED, 40615},
    {IDC_COLUMNS_LABEL, 40616},
    {IDC_DOCUMENT_LABEL, 40618},
    {IDC_PATH_LABEL, 40623},
    {IDC_ROWS_LABEL, 40626},
    {IDC_EXPORT_LABEL, 40622},
    {IDC_OPEN_AFTER, 40635},
};

// The controls an idle dialog enables whatever the format and mode.
constexpr int kAlwaysEnabled[] = {IDC_PAGES_ALL, IDC_PAGES_CURRENT, IDC_PAGES_LISTED, IDC_CHOOSE_FILE};
// The controls only an XLSX file uses.
constexpr int kWorkbookControls[] = {IDC_ROWS_LABEL, IDC_ROWS_PER_SHEET, IDC_ROWS_HINT, IDC_SHEET_COUNT,
                                     IDC_OPEN_AFTER};

struct KnownFormat
{
    const char* extension;
    int format;
};
constexpr KnownFormat kFormats[] = {{".xlsx", FORMAT_XLSX}, {".csv", FORMAT_CSV}};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int FormatOfPath(const std::string& path)
{
    const std::string lower = Lower(path);
    for (const KnownFormat& known : kFormats)
    {
        const std::size_t length = std::strlen(known.extension);
        if (lower.size() > length && lower.compare(lower.size() - length, length, known.extension) == 0)
            return known.format;
    }
    return 0;
}

using velcore::paths::FolderOf;

bool ReadUnsigned(const std::string& text, unsigned& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    unsigned long long number = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number > UINT_MAX)
        return false;
    value = static_cast<unsigned>(number);
    return true;
}
} // namespace

// ------------------------------------------------------------- page lists

namespace korrin::exporting
{
bool ParsePageList(const std::string& text, unsigned pageCount, std::vector<PageRange>& ranges)
{
    std::string compact;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            compact += c;
    if (compact.empty() || compact.front() == ',' || compact.back() == ',')
        return false;
    if (compact.find_first_not_of("0123456789,-") != std::string::npos)
        return false;
    std::vector<PageRange> parsed;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = compact.find(',', start);
        const std::string item = compact.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        PageRange range{1, pageCount};
        const std::size_t hyphen = item.find('-');
        if (hyphen == std::string::npos)
        {
            if (!item.empty())
            {
                if (!ReadUnsigned(item, range.first))
                    return false;
                range.last = range.first;
            }
        }
        else
        {
            if (item.find('-', hyphen + 1) != std::string::npos)
                return false;
            const std::string first = item.substr(0, hyphen);
            const std::string last = item.substr(hyphen + 1);
            if (!first.empty() && !ReadUnsigned(first, range.first))
                return false;
            if (!last.empty() && !ReadUnsigned(last, range.last))
                return false;
        }
        if (!(range.first > pageCount && range.last > pageCount))
        {
            range.first = std::min(std::max(range.first, 1u), pageCount);
            range.last = std::min(std::max(range.last, 1u), pageCount);
            if (range.first != 0 && range.last != 0)
                parsed.push_back(range);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (parsed.empty())
        return false;
    ranges = std::move(parsed);
    return true;
}

std::string FormatPageList(const std::vector<PageRange>& ranges)
{
    return korrin::Joined(ranges, ", ",
                          [](const PageRange& range)
                          {
                              std::string text = std::to_string(range.first);
                              if (range.last != range.first)
                                  text += "-" + std::to_string(range.last);
                              return text;
                          });
}

unsigned PageCountOf(unsigned total, unsigned pageSize)
{
    pageSize = std::max(pageSize, 1u);
    return total / pageSize + (total % pageSize != 0 ? 1 : 0);
}

unsigned RowsToExport(int mode, unsigned total, unsigned pageSize, unsigned currentPage,
                      const std::vector<PageRange>& ranges)
{
    pageSize = std::max(pageSize, 1u);
    const unsigned pages = PageCountOf(total, pageSize);
    const unsigned rest = total % pageSize;
    const unsigned lastPageRows = rest == 0 ? pageSize : rest;
    switch (mode)
    {
    case PAGES_ALL:
        return total;
    case PAGES_CURRENT:
        if (total == 0)
            return 0;
        return currentPage >= pages ? lastPageRows : pageSize;
    case PAGES_LISTED:
    {
        unsigned long long rows = 0;
        for (const PageRange& range : ranges)
        {
            const unsigned span = range.first > range.last ? range.first - range.last : range.last - range.first;
            const bool reachesLast = range.first == pages || range.last == pages;
            rows += static_cast<unsigned long long>(span) * pageSize + (reachesLast ? lastPageRows : pageSize);
        }
        return static_cast<unsigned>(std::min<unsigned long long>(rows, UINT_MAX));
    }
    default:
        return 0;
    }
}

// ------------------------------------------------------ the users catalog

namespace
{
class CatalogSource : public IUsersExportSource
{
public:
    CatalogSource(CCatalogMivoUsers* catalog, CGlobalInfo* globalInfo) : m_catalog(catalog), m_globalInfo(globalInfo) {}

    bool FilterApplied() override
    {
        auto* filters = dynamic_cast<CDlgUserFilters*>(m_catalog->GetDlgFilters());
        return filters != nullptr && filters->IsFilterApplied();
    }

    std::vector<ListColumn> ListColumns() override
    {
        _COLUMN_PARAM* columns = nullptr;
        const int count = m_catalog->GetColumnParams(&columns);
        std::vector<ListColumn> out;
        // The first entry is the list's fixed leading column, no data.
        for (int i = 1; columns != nullptr && i < count; ++i)
            out.push_back({columns[i].textId, columns[i].type});
        return out;
    }

    unsigned FilteredTotal() override { return static_cast<unsigned>(m_catalog->GetIds().size()); }

    unsigned ServerTotal() override
    {
        int32_t total = 0;
        std::vector<int32_t> ids;
        FindUsersByFilter(m_globalInfo->GetDataBaseName(), std::string(), false, false, true, 0, total, ids, nullptr);
        return total > 0 ? static_cast<unsigned>(total) : 0;
    }

    unsigned PageSize() override
    {
        korrin::Services* plugin = korrin::TheServices();
        const int size = plugin != nullptr ? plugin->GetPageSize() : 0;
        return size > 0 ? static_cast<unsigned>(size) : 1u;
    }

    unsigned FirstIndex() override { return m_catalog->Paginator().GetFirstIndex(); }
    void RestoreFirstIndex(unsigned index) override { m_catalog->Paginator().SetFirstIndex(index); }

    std::vector<std::uint32_t> PageIds(bool useFilter, unsigned page) override
    {
        const std::size_t first = static_cast<std::size_t>(page - 1) * PageSize();
        if (!useFilter)
        {
            int32_t total = 0;
            std::vector<int32_t> ids;
            FindUsersByFilter(m_globalInfo->GetDataBaseName(), std::string(), false, false, true,
                              static_cast<uint32_t>(first), total, ids, nullptr);
            const std::size_t end =
                std::min<std::size_t>(total > 0 ? static_cast<std::size_t>(total) : 0, first + PageSize());
            if (ids.size() < end || first > end)
                throw std::runtime_error("Invalid user index!");
            return Slice(ids, first, end);
        }
        const std::vector<int32_t>& all = m_catalog->GetIds();
        const std::size_t end = std::min(all.size(), first + PageSize());
        std::vector<int> wanted;
        for (std::size_t i = first; i < end; ++i)
            wanted.push_back(all[i]);
        if (wanted.empty() || (wanted.front() == 0 && wanted.back() == 0) ||
            std::find(wanted.begin(), wanted.end(), 0) != wanted.end())
        {
            // Positions the catalog has not been told yet: the page that
            // starts there is asked for, then read again.
            m_catalog->Paginator().SetFirstIndex(static_cast<uint32_t>(first));
            m_globalInfo->QueryCatalog(m_catalog->GetCatalogReqInfo(), true, &m_catalog->MakeRequestFilter(-1, {}), 0);
            const std::vector<int32_t>& again = m_catalog->GetIds();
            if (again.size() < end)
                throw std::runtime_error("Invalid user index!");
            wanted.assign(again.begin() + static_cast<std::ptrdiff_t>(first),
                          again.begin() + static_cast<std::ptrdiff_t>(end));
            if (std::find(wanted.begin(), wanted.end(), 0) != wanted.end())
                throw std::runtime_error("Invalid user index!");
        }
        else if (!m_catalog->RequestMissingUsers(wanted))
        {
            throw std::runtime_error("Invalid user index!");
        }
        return std::vector<std::uint32_t>(wanted.begin(), wanted.end());
    }

    void ReadCell(std::uint32_t id, int column, int type, ExportCell& cell) override
    {
        char buffer[CELL_BUFFER_SIZE] = {};
        // The catalog's own column table names the column (its first entry
        // is the fixed leading column); the table window need not be open.
        _COLUMN_PARAM* columns = nullptr;
        const int count = m_catalog->GetColumnParams(&columns);
        const int columnId = columns != nullptr && column + 1 < count ? columns[column + 1].id : -1;
        const double value = m_catalog->GetCellData(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(id)),
                                                    columnId, buffer, sizeof buffer);
        cell.text = buffer;
        switch (type)
        {
        case LDT_INT32:
        case LDT_INT64:
            cell.integer = static_cast<std::int64_t>(value);
            break;
        case LDT_DOUBLE:
            cell.number = value;
            break;
        case LDT_INT64_A:
        case LDT_INT64_B:
        case LDT_INT64_C:
            cell.integer = value > 0.0 ? static_cast<std::int64_t>(value) : -1;
            break;
        default:
            break;
        }
    }

    bool Connected() override { return m_globalInfo != nullptr && m_globalInfo->Connected(); }

private:
    static std::vector<std::uint32_t> Slice(const std::vector<int32_t>& ids, std::size_t first, std::size_t end)
    {
        std::vector<std::uint32_t> out;
        for (std::size_t i = first; i < end; ++i)
            out.push_back(static_cast<std::uint32_t>(ids[i]));
        return out;
    }

    CCatalogMivoUsers* m_catalog;
    CGlobalInfo* m_globalInfo;
};
} // namespace

std::unique_ptr<IUsersExportSource> MakeCatalogSource(CCatalogMivoUsers* catalog, CGlobalInfo* globalInfo)
{
    if (catalog == nullptr)
        return nullptr;
    return std::make_unique<CatalogSource>(catalog, globalInfo);
}
} // namespace korrin::exporting

// ------------------------------------------------------ the task's pages

// A page request of the task: posted to the dialog, answered on its window
// thread. The task waits for the answer, or for the dialog's end.
struct PageRequest
{
    unsigned page = 0;
    const ExportJob* job = nullptr;
    std::promise<std::vector<ExportRow>> answer;
};

class ExportUsers::DialogPages : public IExportPages
{
public:
    explicit DialogPages(HWND dialog) : m_dialog(dialog) {}

    std::vector<ExportRow> ReadPage(unsigned page, const ExportJob& job) override
    {
        auto request = std::make_unique<std::shared_ptr<PageRequest>>(std::make_shared<PageRequest>());
        (*request)->page = page;
        (*request)->job = &job;
        std::future<std::vector<ExportRow>> answer = (*request)->answer.get_future();
        if (m_closed.load() || !PostMessageA(m_dialog, MSG_READ_PAGE, 0, reinterpret_cast<LPARAM>(request.get())))
            throw std::runtime_error("The export window is closed.");
        request.release();
        while (answer.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            if (m_closed.load())
                throw std::runtime_error("The export window is closed.");
        return answer.get();
    }

    void Close() { m_closed.store(true); }

private:
    HWND m_dialog;
    std::atomic<bool> m_closed{false};
};

// ------------------------------------------------------------------ dialog

ExportUsers::ExportUsers(CGlobalInfo* globalInfo, CCatalogMivoUsers* catalog)
    : ExportUsers(globalInfo, MakeCatalogSource(catalog, globalInfo))
{
}

ExportUsers::ExportUsers(CGlobalInfo* globalInfo, std::unique_ptr<IUsersExportSource> source)
    : CDlg(DIALOG_ID, globalInfo), m_source(std::move(source))
{
    if (korrin::Services* plugin = korrin::TheServices())
        plugin->PluginBase().AddDialog(this, 0);
    Construct();
}

void ExportUsers::Construct()
{
    for (int i = 0; i < COLUMN_COUNT; ++i)
        m_params.columns.push_back({FIRST_COLUMN_BOX + i, 0, false, i, 0});
    if (!m_source)
        return;
    m_savedFirstIndex = m_source->FirstIndex();
    const std::vector<IUsersExportSource::ListColumn> list = m_source->ListColumns();
    for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(COLUMN_COUNT); ++i)
    {
        ColumnDescriptor& column = m_params.columns[i];
        column.header = list[i].header;
        column.column = static_cast<int>(i);
        // The last log-on time and address are sorted by their numbers (a
        // file time, an address in host order); a file takes them as the
        // list shows them.
        column.type = i == LAST_LOGIN_COLUMN || i == LAST_ADDRESS_COLUMN ? LDT_TEXT3 : list[i].type;
        column.selected = true;
    }
    m_filterApplied = m_source->FilterApplied();
}

ExportUsers::~ExportUsers()
{
    if (m_pages)
        m_pages->Close();
    m_runner.reset();
    if (m_source)
        m_source->RestoreFirstIndex(m_savedFirstIndex);
    if (m_globalInfo != nullptr)
        m_globalInfo->DeleteDialog(this);
}

std::string ExportUsers::Text(unsigned id) const
{
    return korrin::Text(id);
}

unsigned ExportUsers::GetPageCount() const
{
    return PageCountOf(m_totalUsers, m_source ? m_source->PageSize() : 1);
}

int ExportUsers::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    CDlg::OnInitDialog(wparam, lparam);
    SetWindowTextA(m_hWnd, Text(TEXT_CAPTION).c_str());
    for (const ControlText& row : kControlTexts)
        SetDlgItemTextA(row.control, Text(row.text));
    SetDlgItemTextA(IDC_EXPORT, Text(TEXT_EXPORT));

    HINSTANCE instance = korrin::PluginModule();
    // The check box is only as wide as its text, so the icon sits beside it.
    if (HWND box = GetDlgItem(IDC_USE_FILTER))
    {
        HDC dc = GetDC(box);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(box, WM_GETFONT, 0, 0)));
        const std::string text = GetDlgItemTextA(IDC_USE_FILTER);
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(box, dc);
        RECT rect{};
        GetWindowRect(box, &rect);
        SetWindowPos(box, nullptr, 0, 0, extent.cx + GetSystemMetrics(SM_CXSIZE), rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_filterHelp.Setup(instance, GetDlgItem(IDC_FILTER_HELP), Text(TEXT_FILTER_TIP));
    m_filterHelp.PlaceNextTo(GetDlgItem(IDC_USE_FILTER));
    SetDlgItemCheck(IDC_USE_FILTER, m_filterApplied && m_params.useFilter ? BST_CHECKED : BST_UNCHECKED);

    CountUsers();
    ShowPageCount();

    int mode = m_params.pageMode;
    if (mode < PAGES_ALL || mode > PAGES_LISTED)
        mode = PAGES_ALL;
    CheckRadioButton(m_hWnd, IDC_PAGES_ALL, IDC_PAGES_LISTED, IDC_PAGES_ALL + mode - 1);
    SetDlgItemTextA(IDC_PAGE_LIST, FormatPageList(m_params.ranges));
    m_pagesHelp.Setup(instance, GetDlgItem(IDC_PAGES_HELP), Text(TEXT_PAGES_TIP));
    m_pagesHelp.PlaceNextTo(GetDlgItem(IDC_PAGE_LIST));

    std::vector<ColumnDescriptor> offered;
    for (const ColumnDescriptor& column : m_params.columns)
    {
        HWND box = GetDlgItem(column.control);
        if (column.header == 0)
        {
            if (box != nullptr)
                ShowWindow(box, SW_HIDE);
            continue;
        }
        SetDlgItemTextA(column.control, Text(static_cast<unsigned>(column.header)));
        SetDlgItemCheck(column.control, column.selected ? BST_CHECKED : BST_UNCHECKED);
        offered.push_back(column);
    }
    m_params.columns = std::move(offered);

    ApplyFormatControls();
    SendDlgItemMessageA(IDC_PROGRESS, PBM_SETRANGE32, 0, 100);
    SendDlgItemMessageA(IDC_PROGRESS, PBM_SETPOS, 0, 0);

    m_pages = std::make_unique<DialogPages>(m_hWnd);
    m_runner = std::make_unique<ExportRunner>(m_hWnd, GetDlgItem(IDC_PROGRESS), m_pages.get());
    SetState(STATE_IDLE);
    return 1;
}

void ExportUsers::CountUsers()
{
    if (!m_source)
        return;
    if (IsDlgButtonChecked(IDC_USE_FILTER) == BST_CHECKED)
        m_totalUsers = m_source->FilteredTotal();
    else
        m_totalUsers = m_source->ServerTotal();
}

void ExportUsers::ShowPageCount()
{
    SetDlgItemTextA(IDC_TOTAL_PAGES, Text(TEXT_TOTAL_PAGES) + " " + std::to_string(GetPageCount()));
}

int ExportUsers::ReadPageMode()
{
    if (IsDlgButtonChecked(IDC_PAGES_LISTED) == BST_CHECKED)
        return PAGES_LISTED;
    if (IsDlgButtonChecked(IDC_PAGES_CURRENT) == BST_CHECKED)
        return PAGES_CURRENT;
    return PAGES_ALL;
}

bool ExportUsers::ReadRanges(std::vector<PageRange>& ranges)
{
    const unsigned pages = GetPageCount();
    switch (ReadPageMode())
    {
    case PAGES_ALL:
        ranges = {{1, pages}};
        return pages != 0;
    case PAGES_CURRENT:
    {
        const unsigned page = m_savedFirstIndex / std::max(m_source ? m_source->PageSize() : 1u, 1u) + 1;
        ranges = {{page, page}};
        return page <= pages;
    }
    default:
        return ParsePageList(GetDlgItemTextA(IDC_PAGE_LIST), pages, ranges);
    }
}

unsigned ExportUsers::CurrentRowsToExport()
{
    const unsigned pageSize = m_source ? m_source->PageSize() : 1;
    const int mode = ReadPageMode();
    std::vector<PageRange> ranges;
    if (mode == PAGES_LISTED && !ParsePageList(GetDlgItemTextA(IDC_PAGE_LIST), GetPageCount(), ranges))
        return 0;
    return RowsToExport(mode, m_totalUsers, pageSize, m_savedFirstIndex / std::max(pageSize, 1u) + 1, ranges);
}

void ExportUsers::ShowWorksheetCount()
{
    std::string text = Text(TEXT_SHEET_COUNT) + " ";
    if (m_format == FORMAT_XLSX)
    {
        unsigned perSheet = 0;
        ReadUnsigned(GetDlgItemTextA(IDC_ROWS_PER_SHEET), perSheet);
        const unsigned rows = CurrentRowsToExport();
        const unsigned sheets = perSheet == 0 ? 0 : rows / perSheet + (rows % perSheet != 0 ? 1 : 0);
        if (sheets > 0)
            text += std::to_string(sheets);
    }
    SetDlgItemTextA(IDC_SHEET_COUNT, text);
}

void ExportUsers::ApplyFormatControls()
{
    const bool workbook = m_format == FORMAT_XLSX;
    const bool idle = m_state == STATE_IDLE;
    for (int id : kWorkbookControls)
        EnableItem(id, workbook && idle);
    if (workbook)
    {
        SetDlgItemTextA(IDC_ROWS_PER_SHEET, std::to_string(m_params.rowsPerSheet));
        char hint[128];
        std::snprintf(hint, sizeof hint, Text(TEXT_ROWS_HINT).c_str(), static_cast<int>(MAX_ROWS_PER_SHEET));
        SetDlgItemTextA(IDC_ROWS_HINT, hint);
        SetDlgItemCheck(IDC_OPEN_AFTER, m_params.openAfterExport ? BST_CHECKED : BST_UNCHECKED);
    }
    else
    {
        SetDlgItemTextA(IDC_ROWS_PER_SHEET, "");
        SetDlgItemTextA(IDC_ROWS_HINT, "");
        SetDlgItemCheck(IDC_OPEN_AFTER, BST_UNCHECKED);
    }
    ShowWorksheetCount();
}

void ExportUsers::EnableAll()
{
    const bool idle = m_state == STATE_IDLE;
    EnableItem(IDC_USE_FILTER, idle && m_filterApplied);
    // The hint says why the box cannot be used: no filter is applied.
    if (HWND icon = GetDlgItem(IDC_FILTER_HELP))
        ShowWindow(icon, m_filterApplied ? SW_HIDE : SW_SHOW);
    for (int id : kAlwaysEnabled)
        EnableItem(id, idle);
    const bool listed = ReadPageMode() == PAGES_LISTED;
    EnableItem(IDC_PAGE_LIST, idle && listed);
    EnableItem(IDC_PAGES_HELP, idle && listed);
    for (const ColumnDescriptor& column : m_params.columns)
        EnableItem(column.control, idle);
    const bool workbook = m_format == FORMAT_XLSX;
    for (int id : kWorkbookControls)
        EnableItem(id, idle && workbook);
    EnableItem(IDC_EXPORT, m_state != STATE_CANCELLING);
    SetDlgItemTextA(IDC_EXPORT, Text(m_state == STATE_IDLE ? TEXT_EXPORT : TEXT_CANCEL));
}

void ExportUsers::SetState(int state)
{
    m_state = state;
    SendDlgItemMessageA(IDC_PROGRESS, PBM_SETPOS, 0, 0);
    EnableAll();
}

void ExportUsers::ShowError(unsigned text)
{
    MessageBoxA(m_hWnd, Text(text).c_str(), Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONWARNING);
}

void ExportUsers::ChooseFile()
{
    std::string filter = Text(TEXT_FILE_FILTER);
    std::replace(filter.begin(), filter.end(), '|', '\0');
    std::string folder;
    CCommonPathes::GetStringByType(PATH_TABLE_EXPORT, folder);
    int filterIndex = FormatOfPath(m_params.path) == FORMAT_CSV ? 2 : 1;
    std::string chosen;
    for (;;)
    {
        char buffer[MAX_PATH * 2] = {};
        std::snprintf(buffer, sizeof buffer, "%s", m_params.path.c_str());
        if (!BrowseFile(m_hWnd, Text(TEXT_CHOOSE_FILE).c_str(), filter.c_str(), folder.c_str(), buffer,
                        static_cast<int>(sizeof buffer), &filterIndex, true))
            return;
        chosen = buffer;
        if (FormatOfPath(chosen) == 0)
            chosen += kFormats[filterIndex == 2 ? 1 : 0].extension;
        if (!std::filesystem::exists(chosen))
            break;
        char question[MAX_PATH * 2 + 128];
        std::snprintf(question, sizeof question, Text(TEXT_REPLACE).c_str(), chosen.c_str());
        if (MessageBoxA(m_hWnd, question, Text(TEXT_EXPORT_TITLE).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES)
            break;
    }
    CCommonPathes::SetStringByType(PATH_TABLE_EXPORT, FolderOf(chosen));
    SetDlgItemTextA(IDC_PATH, chosen);
    m_params.path = chosen;
    m_format = FormatOfPath(chosen);
    ApplyFormatControls();
    EnableAll();
}

void ExportUsers::StartExport()
{
    CountUsers();
    ShowPageCount();
    if (m_totalUsers == 0)
        return ShowError(TEXT_NO_DATA);
    std::vector<PageRange> ranges;
    if (!ReadRanges(ranges))
        return ShowError(TEXT_BAD_RANGE);
    bool any = false;
    for (ColumnDescriptor& column : m_params.columns)
    {
        column.selected = IsDlgButtonChecked(column.control) == BST_CHECKED;
        any = any || column.selected;
    }
    if (!any)
        return ShowError(TEXT_NO_COLUMN);
    const std::string path = GetDlgItemTextA(IDC_PATH);
    if (path.empty())
        return ShowError(TEXT_NO_PATH);
    if (m_format == FORMAT_XLSX)
    {
        unsigned perSheet = 0;
        if (!ReadUnsigned(GetDlgItemTextA(IDC_ROWS_PER_SHEET), perSheet) || perSheet < 1 ||
            perSheet > MAX_ROWS_PER_SHEET)
            return ShowError(TEXT_BAD_ROWS);
        m_params.rowsPerSheet = perSheet;
        m_params.openAfterExport = IsDlgButtonChecked(IDC_OPEN_AFTER) == BST_CHECKED;
    }
    m_params.useFilter = IsDlgButtonChecked(IDC_USE_FILTER) == BST_CHECKED;
    m_params.pageMode = ReadPageMode();
    if (m_params.pageMode == PAGES_LISTED)
        m_params.ranges = ranges;
    m_params.path = path;

    ExportJob job;
    for (const ColumnDescriptor& column : m_params.columns)
        if (column.selected)
        {
            job.columns.push_back(column);
            job.headers.push_back(Text(static_cast<unsigned>(column.header)));
        }
    job.path = path;
    job.ranges = ranges;
    job.pageCount = GetPageCount();
    job.rowsPerSheet = m_params.rowsPerSheet;
    job.openAfterExport = m_format == FORMAT_XLSX && m_params.openAfterExport;

    SetState(STATE_RUNNING);
    SendDlgItemMessageA(IDC_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(CurrentRowsToExport()));
    m_runner->Start(m_format, std::move(job));
}

void ExportUsers::AskCancel()
{
    if (MessageBoxA(m_hWnd, Text(TEXT_ASK_CANCEL).c_str(), Text(TEXT_EXPORT_TITLE).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_state == STATE_RUNNING)
    {
        SetState(STATE_CANCELLING);
        m_runner->Cancel();
    }
}

void ExportUsers::OnExportDone()
{
    ExportResult result;
    try
    {
        result = m_runner->Collect();
    }
    catch (const std::exception& error)
    {
        result = {-1, error.what()};
    }
    catch (...)
    {
        result = {-1, {}};
    }
    if (result.code == EXPORT_OK)
    {
        const LRESULT upper = SendDlgItemMessageA(IDC_PROGRESS, PBM_GETRANGE, FALSE, 0);
        SendDlgItemMessageA(IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(upper), 0);
        MessageBoxA(m_hWnd, Text(TEXT_SUCCESS).c_str(), Text(TEXT_EXPORT_CAPTION).c_str(), MB_OK | MB_ICONINFORMATION);
        SetState(STATE_IDLE);
        return;
    }
    if (result.code == EXPORT_CANCELLED)
    {
        MessageBoxA(m_hWnd, Text(TEXT_CANCELLED).c_str(), Text(TEXT_EXPORT_CAPTION).c_str(), MB_OK | MB_ICONWARNING);
        SetState(STATE_IDLE);
        if (m_closing)
            PostMessageA(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    std::string text = Text(TEXT_FAILED);
    if (!result.text.empty())
        text += "\n" + result.text;
    MessageBoxA(m_hWnd, text.c_str(), Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
    const bool connected = m_source && m_source->Connected();
    m_closing = false;
    SetState(connected ? STATE_IDLE : STATE_FAILED_OFFLINE);
    if (!connected)
    {
        // Nothing comes back on while the connection is gone, but the button
        // (a new try) and the close box.
        EnumChildWindows(m_hWnd, EnumEnableControl, FALSE);
        EnableItem(IDC_EXPORT, TRUE);
    }
}

void ExportUsers::AnswerPage(LPARAM lparam)
{
    std::unique_ptr<std::shared_ptr<PageRequest>> holder(reinterpret_cast<std::shared_ptr<PageRequest>*>(lparam));
    PageRequest& request = **holder;
    try
    {
        std::vector<ExportRow> rows;
        for (std::uint32_t id : m_source->PageIds(m_params.useFilter, request.page))
        {
            ExportRow row;
            row.id = id;
            for (const ColumnDescriptor& column : request.job->columns)
            {
                ExportCell cell;
                m_source->ReadCell(id, column.column, column.type, cell);
                row.cells.push_back(std::move(cell));
            }
            rows.push_back(std::move(row));
        }
        request.answer.set_value(std::move(rows));
    }
    catch (...)
    {
        request.answer.set_exception(std::current_exception());
    }
}

INT_PTR ExportUsers::WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    if (message == MSG_EXPORT_DONE)
    {
        OnExportDone();
        return TRUE;
    }
    if (message == MSG_READ_PAGE)
    {
        AnswerPage(lparam);
        return TRUE;
    }
    if (message == WM_DESTROY && m_pages)
        m_pages->Close();
    return CDlg::WinProcDlg(window, message, wparam, lparam);
}

int ExportUsers::OnCommand(unsigned id, HWND control, unsigned code)
{
    switch (id)
    {
    case IDC_USE_FILTER:
        if (code == BN_CLICKED)
        {
            CountUsers();
            ShowPageCount();
            ShowWorksheetCount();
        }
        return 1;
    case IDC_PAGES_ALL:
    case IDC_PAGES_CURRENT:
    case IDC_PAGES_LISTED:
        if (code == BN_CLICKED)
        {
            EnableAll();
            ShowWorksheetCount();
        }
        return 1;
    case IDC_PAGE_LIST:
    case IDC_ROWS_PER_SHEET:
        if (code == EN_CHANGE)
            ShowWorksheetCount();
        return 1;
    case IDC_CHOOSE_FILE:
        if (code == BN_CLICKED)
            ChooseFile();
        return 1;
    case IDC_EXPORT:
        if (code == BN_CLICKED)
        {
            if (m_state == STATE_RUNNING)
                AskCancel();
            else if (m_state == STATE_IDLE || m_state == STATE_FAILED_OFFLINE)
                StartExport();
        }
        return 1;
    default:
        return CDlg::OnCommand(id, control, code);
    }
}

int ExportUsers::OnCancel()
{
    if (m_inClose)
        return 1;
    EndDialog(IDCANCEL);
    return 1;
}

void ExportUsers::EndDialog(unsigned result)
{
    if (m_inClose)
        return;
    m_inClose = true;
    switch (m_state)
    {
    case STATE_IDLE:
    case STATE_FAILED_OFFLINE:
        CDlg::EndDialog(result);
        break;
    case STATE_RUNNING:
        AskCancel();
        if (m_state == STATE_IDLE)
            CDlg::EndDialog(result);
        else if (m_state == STATE_CANCELLING)
            m_closing = true;
        break;
    default:
        break;
    }
    m_inClose = false;
}

void ExportUsers::OnConnectionEvent(int connected)
{
    if (connected != 0 || m_hWnd == nullptr)
        return;
    EnumChildWindows(m_hWnd, EnumEnableControl, FALSE);
}
