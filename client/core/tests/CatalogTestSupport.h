// A catalog of the news agencies (table "NEWS") for the catalog tests: the
// agencies are CInfoNews rows of its own, its edit dialog shows code and
// name, and what it sends goes to a sender the test chooses (recorded
// only, or the real server). The program's services record the window
// titles and the catalogs shown.
#pragma once

#include "PluginTestSupport.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/catalog/DlgCatalog.h"
#include "velcore/catalog/WndTable.h"
#include "velcore/dialogs/DlgFilters.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/records/ReferenceRecords.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"

#include <rowvane.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace catalog_test
{

// The catalog answers to this type in IsCatalogType and puts it into each request it makes, so
// replies and requests agree on it.
constexpr _CATALOG_TYPE NEWS_TYPE = 3;
constexpr int NEWS_PERM = 130;
constexpr const char* NEWS_TITLE = "News agencies";
constexpr int COLUMN_CODE = 1;
constexpr int COLUMN_NAME = 2;
constexpr unsigned long IDD_NEWS_EDIT = 62100;
constexpr int IDC_NEWS_CODE_LABEL = 62103;
constexpr int IDC_NEWS_CODE = 62104;
constexpr int IDC_NEWS_NAME_LABEL = 62105;
constexpr int IDC_NEWS_NAME = 62106;
constexpr unsigned TEXT_NEWS_CODE_TIP = 62120;

// The table's header element, then code and name.
inline _COLUMN_PARAM g_newsColumns[] = {
    {0, 0, 0, 0}, {COLUMN_CODE, 62101, 80, LDT_TEXT}, {COLUMN_NAME, 62102, 200, LDT_TEXT}};

// What the program's services were told beyond the plug-in base's log.
struct CatalogLog : plugin_test::TestLog<CatalogLog>
{
    std::vector<std::pair<HWND, std::string>> titles;
    std::vector<_CREATE_CATALOG> created;
};

inline _PL2CLIENT_FUNC CatalogProgram()
{
    // Starts from the recording program and replaces two services. The lambdas capture nothing and
    // reach the log through its single instance.
    _PL2CLIENT_FUNC program = plugin_test::RecordingProgram();
    program.CLIENT_SetWindowTitle = [](HWND window, const std::string& title)
    { CatalogLog::Instance().titles.emplace_back(window, title); };
    program.CLIENT_CreateCatalog = [](void*, _CREATE_CATALOG* record)
    {
        // The struct is copied, so later changes to the caller's record do not show in the log.
        CatalogLog::Instance().created.push_back(*record);
        return 0L;
    };
    return program;
}

// Request objects of the news catalog's type for the edit dialog's save.
class NewsRequestCreator : public IRequestCreator
{
public:
    IRequestInfo* CreateRequestInfo(_CATALOG_TYPE type, const std::string& databaseName) override
    {
        // The function name is left empty and no source catalog is given; each call returns a
        // newly allocated request.
        return new CRequestInfo(type, databaseName, "", "NEWS", nullptr);
    }
};

// The test plug-in with a request creator; its module is the test program,
// whose resources hold the edit form.
class NewsPlugin : public plugin_test::TestPlugin
{
public:
    CGlobalInfo* CreateGlobalInfo() override { return new CGlobalInfo(this, new NewsRequestCreator); }
    void UseInstance(HINSTANCE instance) { m_instance = instance; }
    // Copies over the record m_module points to, so that record must exist before the call.
    void SetModule(const _MODULE& module) { *m_module = module; }
};

// The edit form of an agency: code and name.
class NewsEditDialog : public CDlgCatalog
{
public:
    NewsEditDialog(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* info)
        : CDlgCatalog(catalog, request, IDD_NEWS_EDIT, info)
    {
    }

    // With ask and keepChanges both set it answers false and touches nothing, as when a user stays
    // with unsaved edits. With ask false the new row is taken whatever keepChanges says.
    bool SetInfo(const void* row, bool ask) override
    {
        if (ask && keepChanges)
            return false;
        if (m_request)
            m_request->SetData(row);
        // Clearing comes first because FillFieldsByInfo returns at once on a null row, which would
        // leave the former row's text in the fields.
        ClearFields();
        FillFieldsByInfo(CurrentRow());
        EnableControls(CurrentRow());
        return true;
    }
    void FillFieldsByInfo(const void* row) override
    {
        if (!row)
            return;
        const auto* news = static_cast<const CInfoNews*>(row);
        SetDlgItemTextA(IDC_NEWS_CODE, news->m_code);
        SetDlgItemTextA(IDC_NEWS_NAME, news->m_name);
    }
    void GetInfoFromFields(void* row) override
    {
        auto* news = static_cast<CInfoNews*>(row);
        news->m_code = GetDlgItemTextA(IDC_NEWS_CODE);
        news->m_name = GetDlgItemTextA(IDC_NEWS_NAME);
    }
    // A row without code is the empty row being typed.
    bool IsInsertMode(const void* row) override { return row && static_cast<const CInfoNews*>(row)->m_code.empty(); }
    bool IsChanged(const void* first, const void* second) override
    {
        const auto* a = static_cast<const CInfoNews*>(first);
        const auto* b = static_cast<const CInfoNews*>(second);
        // A missing row on either side counts as a change; otherwise a difference in code or name
        // decides.
        return !a || !b || a->m_code != b->m_code || a->m_name != b->m_name;
    }
    void ClearFields() override
    {
        SetDlgItemTextA(IDC_NEWS_CODE, std::string());
        SetDlgItemTextA(IDC_NEWS_NAME, std::string());
    }
    // Returns 1 when the input may be saved. It refuses only when the test has set requireCode and
    // the code field is empty; then it reports that field and returns 0.
    int CheckInputFields(int show) override
    {
        if (!requireCode || !GetDlgItemTextA(IDC_NEWS_CODE).empty())
            return 1;
        ShowMessageError(show, IDC_NEWS_CODE, IDC_NEWS_CODE_LABEL, DLG_MSG_VALUE_REQUIRED);
        return 0;
    }

    // The protected helpers, for the tests.
    using CDlgCatalog::CreateToolTip;
    using CDlgCatalog::CurrentRow;
    using CDlgCatalog::ShowMessageError;

    bool keepChanges = false;
    bool requireCode = false;
};

// The catalog of the news agencies.
class NewsCatalog : public CCatalog
{
public:
    using Sender = std::function<void(NewsCatalog&, const CAlert& alert)>;

    // The base is constructed before m_empty, so its constructor may keep this address but must
    // not read the row through it.
    explicit NewsCatalog(CGlobalInfo* info)
        : CCatalog(info, &m_empty), m_request(NEWS_TYPE, "MIVO", "GetTable", "NEWS", this),
          m_editRequest(NEWS_TYPE, "MIVO", "", "NEWS", this)
    {
        // The dialog gets a request of its own, so the row it stores there with SetData does not
        // end up in m_request, from which SendAlert takes the function name.
        m_dlgEdit = new NewsEditDialog(this, &m_editRequest, info);
        m_dlgFilters = new CDlgFilters(this, info);
    }
    ~NewsCatalog() override
    {
        // The window goes while the catalog is whole: its end calls back.
        if (HWND table = GetWndTable())
            DestroyWindow(table);
        // Comes after the table window is gone, so callbacks from the window's end can still reach
        // the dialogs.
        DestroyDialogs();
    }

    IRequestInfo* GetCatalogReqInfo() override { return &m_request; }
    // Replaces all rows with count nested alerts, each read as code, then name. Pointers to the
    // former rows, including those held by list lines, end with the clear, so the list needs a new
    // Fill.
    bool OnGetTableReply(const IRequestInfo*, CAlert& rows, int count) override
    {
        m_rows.clear();
        for (int i = 0; i < count; ++i)
        {
            CAlert row;
            rows >> row;
            auto news = std::make_unique<CInfoNews>();
            row >> news->m_code >> news->m_name;
            m_rows.push_back(std::move(news));
        }
        SetDataLoaded(true);
        return true;
    }
    bool IsCatalogType(int type) override { return type == NEWS_TYPE; }
    void UpdateDlgEditData(int) override {}
    // Applies a confirmed change to the local rows: an insert appends a copy of the reply's data,
    // and any other function overwrites the row with the same code. A reply without data, or with
    // an unknown code, changes nothing.
    void OnModifyReply(const IRequestInfo* reply) override
    {
        const auto* data = reply ? static_cast<const CInfoNews*>(reply->GetData()) : nullptr;
        if (!data)
            return;
        if (reply->GetFunction() == "InsertIntoTable")
        {
            m_rows.push_back(std::make_unique<CInfoNews>(*data));
            AfterUpdateInfo(reply, m_rows.back().get());
            return;
        }
        // The row is overwritten in place, so its address stays the same and list lines that point
        // to it remain valid.
        if (CInfoNews* row = Find(data->m_code))
        {
            *row = *data;
            AfterUpdateInfo(reply, row);
        }
    }
    void Fill() override
    {
        ++fills;
        HWND list = GetTable() ? GetTable()->GetListWnd() : nullptr;
        if (!list)
            return;
        DelLines(list, 1, -1);
        for (const auto& row : m_rows)
            InsLineWithData(list, reinterpret_cast<LONG_PTR>(row.get()));
    }
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* row) override { catalogUpdates.emplace_back(type, row); }
    // Builds the message for one row, registers and records it, then hands it to the test's
    // sender. For code A1 an update holds MIVO, UpdateTable, the request number and a body with
    // TABLENAME, KEYROW with A1, and NEWROW with code and name.
    void SendAlert(const void* row) override
    {
        const auto* news = static_cast<const CInfoNews*>(row);
        if (!news)
            return;
        // The function comes from the catalog's own request, so InsertIntoTable or UpdateTable
        // must be set there before this call.
        const std::string function = m_request.GetFunction();
        CRequestInfo request(NEWS_TYPE, "MIVO", function, "NEWS", sendAsOther ? nullptr : this);
        request.SetData(news);
        CAlert fields;
        fields << Pair("NEWS_AGENCY_CODE", news->m_code) << Pair("NEWS_AGENCY_NAME", news->m_name);
        CAlert body;
        body << Pair("TABLENAME", std::string("NEWS"));
        // Only an update carries KEYROW, which names the row by its code; an insert goes out
        // without it.
        if (function == "UpdateTable")
        {
            CAlert key;
            key << Pair("NEWS_AGENCY_CODE", news->m_code);
            body << Pair("KEYROW", key);
        }
        body << Pair("NEWROW", fields);
        CAlert alert;
        alert << std::string("MIVO") << function << request.GetRequestID() << body;
        // The throw comes before registration and recording, so a failed send leaves no entry in
        // the sent lists.
        if (failSend)
            throw std::runtime_error("the connection is gone");
        // Registration comes before the sender runs, so a sender that delivers the reply at once
        // finds the request already known.
        m_globalInfo->RegisterAlert(&request);
        sentNumbers.push_back(request.GetRequestID());
        sentFunctions.push_back(function);
        sentRows.push_back(*news);
        if (sender)
            sender(*this, alert);
    }
    int GetColumnParams(_COLUMN_PARAM** columns) override
    {
        *columns = g_newsColumns;
        // The count is 3, because the header element is included with the two visible columns.
        return static_cast<int>(sizeof g_newsColumns / sizeof g_newsColumns[0]);
    }
    void OnRowAdd() override
    {
        ++adds;
        AddEmptyRow();
        // The shared empty row has no code, so IsInsertMode answers true for it and the dialog
        // treats what is typed as a new agency.
        if (CDlgCatalog* edit = GetDlgEdit())
            edit->SetInfo(&m_empty, false);
    }
    void OnRowEdit(bool edit) override
    {
        edits.push_back(edit);
        // Without a table the dialog receives null, which SetInfo accepts.
        if (CDlgCatalog* dialog = GetDlgEdit())
            dialog->SetInfo(GetTable() ? GetTable()->GetSelectedObject() : nullptr, false);
    }
    // Records the line and deletes nothing. The using declaration below keeps the base's other
    // overloads visible, which this override would hide.
    void OnRowDelete(int row) override { deletedRows.push_back(row); }
    using CCatalog::OnRowDelete;
    int CompareRows(long first, long second, int, _SORTFIELD*) override
    {
        const auto* a = reinterpret_cast<const CInfoNews*>(first);
        const auto* b = reinterpret_cast<const CInfoNews*>(second);
        // The empty row compares greater than any agency and equal to itself, so the test on
        // addresses must come before the codes are compared. The column and sort field are
        // ignored.
        if (a == &m_empty || b == &m_empty)
            return a == &m_empty ? (b == &m_empty ? 0 : 1) : -1;
        return a->m_code.compare(b->m_code);
    }
    // Records the text, null as an empty string, and rebuilds the list from the matching rows.
    // Without a list it answers false, but the text is recorded all the same.
    bool Filter(const char* text, INT_PTR) override
    {
        filters.emplace_back(text ? text : "");
        HWND list = GetTable() ? GetTable()->GetListWnd() : nullptr;
        if (!list)
            return false;
        DelLines(list, 1, -1);
        for (const auto& row : m_rows)
            if (IsObjectInFilter(row.get(), text, nullptr))
                InsLineWithData(list, reinterpret_cast<LONG_PTR>(row.get()));
        return true;
    }
    double GetCellData(const void* row, int column, char* buffer, unsigned size) override
    {
        const auto* news = static_cast<const CInfoNews*>(row);
        const std::string& text = column == COLUMN_CODE ? news->m_code : news->m_name;
        // snprintf cuts the text to the buffer and ends it with a NUL: size 4 turns ABCDE into
        // ABC. A null buffer or size 0 writes nothing.
        if (buffer && size)
            std::snprintf(buffer, size, "%s", text.c_str());
        return 0;
    }
    std::string GetCatalogTitle() override { return NEWS_TITLE; }
    int GetCatalogPermId() override { return NEWS_PERM; }
    bool IsEnableMenuItem(int command) override
    {
        // Lets a test reach commands without meeting the conditions the base class checks.
        return allCommandsEnabled ? true : CCatalog::IsEnableMenuItem(command);
    }

    // Rows as the server sent them, and the row the catalog shows for one.
    CInfoNews* Add(const std::string& code, const std::string& name)
    {
        auto news = std::make_unique<CInfoNews>();
        news->m_code = code;
        news->m_name = name;
        m_rows.push_back(std::move(news));
        // The pointer stays valid while m_rows grows, because the vector moves the owning pointers
        // and not the rows. The list does not show the row until it is filled again.
        return m_rows.back().get();
    }
    // Returns the first row with exactly this code, or null. The empty row is not in m_rows and is
    // never found.
    CInfoNews* Find(const std::string& code)
    {
        for (const auto& row : m_rows)
            if (row->m_code == code)
                return row.get();
        return nullptr;
    }
    const std::vector<std::unique_ptr<CInfoNews>>& Rows() const { return m_rows; }
    const CInfoNews* EmptyRow() const { return &m_empty; }
    // The cast relies on the constructor having put a NewsEditDialog into m_dlgEdit.
    NewsEditDialog* Edit() { return static_cast<NewsEditDialog*>(GetDlgEdit()); }
    CDlgFilters* Filters() { return GetDlgFilters(); }
    HWND List() const { return GetTable() ? GetTable()->GetListWnd() : nullptr; }
    // The shown rows' codes in list order.
    std::vector<std::string> ShownCodes() const
    {
        std::vector<std::string> codes;
        HWND list = List();
        for (int row = 1; list && row < GetNRows(list); ++row)
        {
            const auto* news = reinterpret_cast<const CInfoNews*>(GetUserDataByCurrentRow(list, row));
            codes.push_back(news == &m_empty ? std::string("<empty>") : news->m_code);
        }
        return codes;
    }
    std::string SelectedCode() const
    {
        const auto* news = GetTable() ? static_cast<const CInfoNews*>(GetTable()->GetSelectedObject()) : nullptr;
        // No selection and a selected empty row both give an empty string, so this alone cannot
        // tell them apart.
        return news ? news->m_code : std::string();
    }

    // Left unset, messages are only recorded; when set, it is called at the end of SendAlert.
    Sender sender;
    bool failSend = false;
    // The request names no source: a change made elsewhere.
    bool sendAsOther = false;
    bool allCommandsEnabled = false;
    int fills = 0;
    int adds = 0;
    std::vector<bool> edits;
    std::vector<int> deletedRows;
    std::vector<std::string> filters;
    // The three sent lists grow together, so the same index in each belongs to one message.
    std::vector<int> sentNumbers;
    std::vector<std::string> sentFunctions;
    std::vector<CInfoNews> sentRows;
    std::vector<std::pair<_CATALOG_TYPE, const void*>> catalogUpdates;

private:
    template <class T>
    static CAlert Pair(const char* key, const T& value)
    {
        // Wraps key and value in one nested alert, so the value may itself be an alert, as with
        // KEYROW and NEWROW.
        CAlert pair;
        pair << key << value;
        return pair;
    }

    CInfoNews m_empty;
    CRequestInfo m_request;
    CRequestInfo m_editRequest;
    std::vector<std::unique_ptr<CInfoNews>> m_rows;
};

// A modify reply as the server sends it for the request number.
inline std::string ModifyReply(const std::string& function, int number, int newRow = -1)
{
    CAlert body;
    body << std::string("NEWS") << 1 << std::string() << std::string() << -1 << newRow;
    return plugin_test::Reply("MIVO", function, number, 0, body);
}

// The table window class the host registers, once per process.
inline void RegisterTableClass()
{
    WNDCLASSA wc{};
    // Returns early when the class exists, since registering the same name again for this module
    // would fail.
    if (GetClassInfoA(plugin_test::TestModule(), g_szWndClassNameTable, &wc))
        return;
    wc.lpfnWndProc = &WndProc;
    wc.hInstance = plugin_test::TestModule();
    wc.lpszClassName = g_szWndClassNameTable;
    // Windows takes a system colour as a brush when it is given as the index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
}

// The program folder's settings file for the time of a test: its text comes
// back (or it goes) afterwards.
class ProgramSettings
{
public:
    // m_turn is declared before m_path, so the turn is taken before the file is read. Members end
    // in reverse order after the destructor's body, so the turn is held until the file is
    // restored.
    ProgramSettings() : m_turn("Tarvel.ini"), m_path(GetWorkingDirectory() + "Tarvel.ini")
    {
        std::ifstream in(m_path, std::ios::binary);
        // A missing file leaves m_saved without a value, which differs from an existing empty
        // file: the first is removed at the end, the second written back empty.
        if (in)
        {
            std::ostringstream text;
            text << in.rdbuf();
            m_saved = text.str();
        }
    }
    ~ProgramSettings()
    {
        if (m_saved)
            std::ofstream(m_path, std::ios::binary | std::ios::trunc) << *m_saved;
        else
            std::remove(m_path.c_str());
    }
    // Replaces the whole file, so each call has to give all the settings the test needs.
    void Write(const std::string& text) { std::ofstream(m_path, std::ios::binary | std::ios::trunc) << text; }

private:
    // Other tests of the program folder take turns with the file.
    ProgramFileTurn m_turn;
    std::string m_path;
    std::optional<std::string> m_saved;
};

} // namespace catalog_test
