// The log window shown in a host window with its filter pane and details
// panel, its reads recorded instead of sent, and the definitions of three
// actions in the plug-in's catalog: what the window-model and presenter
// tests of the log share.
#pragma once

#include "AuditorTestSupport.h"

#include "CatalogActionDef.h"
#include "CatalogLog.h"
#include "DlgLogDetails.h"
#include "DlgLogFilter.h"

#include "velcore/catalog/CatalogLayout.h"
#include "velcore/catalog/WndTable.h"
#include "velcore/requests/DomainRequestInfo.h"

#include "Domain/AlertVisitors.h"
#include "Domain/CInfoUser.h"

#include <memory>
#include <string>
#include <vector>

namespace auditor_test
{
// A filter pane whose definitions are the plug-in catalog's, without a
// server to read them again from.
class OfflineFilterPane : public Maudit::CDlgLogFilter
{
public:
    using CDlgLogFilter::CDlgLogFilter;

protected:
    std::map<int, Maudit::CInfoAuditActionDef> LoadDefinitions() override
    {
        std::map<int, Maudit::CInfoAuditActionDef> copy;
        auto* plugin = m_info->GetPluginAuditor();
        for (const auto& [key, definition] : plugin->GetActionDefCatalog()->GetObjectsMap())
            copy.emplace(key, definition);
        return copy;
    }
};

// The log window with its reads recorded instead of sent.
class RecordingLog : public Maudit::CCatalogLog
{
public:
    using CCatalogLog::CCatalogLog;
    struct Read
    {
        std::string filter;
        int first;
        int last;
    };
    std::vector<Read> reads;
    int next = 100;

protected:
    int SendLogRead(const char* filterName) override
    {
        reads.push_back({filterName, m_filter.MinRow, m_filter.MaxRow});
        return next++;
    }
};

// ... whose filter pane reads its definitions from the plug-in's catalog.
class RecordedLog : public RecordingLog
{
public:
    explicit RecordedLog(Maudit::CAuditorPluginInfo* info) : RecordingLog(info)
    {
        next = 500;
    }

protected:
    Maudit::CDlgLogFilter* MakeFilterPane(const Maudit::CInfoAuditLogFilter& start) override
    {
        return new OfflineFilterPane(this, m_info, start);
    }
};

inline LRESULT CALLBACK LogHostProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_MDIGETACTIVE)
        return reinterpret_cast<LRESULT>(hwnd);
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The client program's user services as the pane asks for them: kind 9
// names user 12 ("Lee Ann") and no other, kind 0 chooses user 44.
inline int NamingProgram(void*, _DATA_FROM_NEIGHBOR kind, void** data)
{
    if (data == nullptr || *data == nullptr)
        return 0;
    auto* user = static_cast<Mivo::CInfoUser*>(*data);
    if (kind == 9 && user->UserId == 12)
    {
        user->Person.Name.SetFromFullName("Lee Ann");
        return 1;
    }
    if (kind == 0)
    {
        user->UserId = 44;
        user->Person.Name.SetFromFullName("Noor Bob");
        return 1;
    }
    return 0;
}

// The last title the program was asked to give a window.
inline std::string& LastWindowTitle()
{
    static std::string title;
    return title;
}

// The program's layout (velcore::LayOutCatalog): the pane, a column, at
// the left, the list beside it, the details panel under the list; each
// scrolls where it is taller than its room.
inline void LayOutLog(Maudit::CCatalogLog& log, HWND host)
{
    // As the program adopts a catalog's dialogs into the tab's host; one a
    // pane of the host scrolls stays there.
    auto adopt = [host](HWND dialog)
    {
        if (dialog == nullptr)
            return dialog;
        char parentClass[64] = {};
        GetClassNameA(GetParent(dialog), parentClass, sizeof parentClass);
        if (GetParent(dialog) != host && std::string(parentClass) != velcore::kFormPaneClass)
            SetParent(dialog, host);
        ShowWindow(dialog, SW_SHOW);
        return dialog;
    };
    velcore::CatalogWindows windows;
    if (Maudit::CDlgLogFilter* pane = log.FilterPane())
        windows.filters = adopt(pane->GetHwnd());
    if (Maudit::CDlgLogDetails* details = log.Details())
        windows.form = adopt(details->GetHwnd());
    if (log.GetTable() != nullptr)
        windows.table = log.GetTable()->GetHwnd();
    velcore::LayOutCatalog(host, windows);
}

// A top-level window the log is shown in, as the program's frame.
inline HWND MakeLogHost(int width, int height)
{
    WNDCLASSA table{};
    if (!GetClassInfoA(nullptr, g_szWndClassNameTable, &table))
    {
        table.lpfnWndProc = &WndProc;
        table.lpszClassName = g_szWndClassNameTable;
        table.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&table);
    }
    WNDCLASSA hostClass{};
    if (!GetClassInfoA(nullptr, "AuditLogTestHost", &hostClass))
    {
        hostClass.lpfnWndProc = &LogHostProc;
        hostClass.lpszClassName = "AuditLogTestHost";
        hostClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassA(&hostClass);
    }
    return CreateWindowExA(0, "AuditLogTestHost", "Log", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height, nullptr,
                           nullptr, nullptr, nullptr);
}

// Shows the log in the host with its filter pane and details panel, as the
// program does for the "Log" command.
inline void ShowLogIn(Maudit::CCatalogLog& log, HWND host)
{
    _SHOW_CATALOG_PARAMS params;
    params.parent = host;
    params.title = "Log";
    log.ShowWndCatalog(&params, nullptr);
    log.GetDlgFilters(0, false);
    log.GetDlgEdit();
    LayOutLog(log, host);
}

// Everything of one shown log window.
struct LogScene
{
    TestAuditor plugin;
    HWND host = nullptr;
    std::unique_ptr<RecordedLog> log;

    // The pane starts from start (the plug-in's last filter).
    void Build(int width, int height, const Maudit::CInfoAuditLogFilter& start = Maudit::CInfoAuditLogFilter())
    {
        host = MakeLogHost(width, height);
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        program.CLIENT_GetDataFromNeighbor = &NamingProgram;
        program.CLIENT_SetWindowTitle = [](HWND, const std::string& title) { LastWindowTitle() = title; };
        _MODULE module;
        module.firstWindow = host;
        module.secondWindow = host;
        plugin.Init(&out, &program, &module, nullptr, true);
        plugin.OnConnect();
        Define(112, "Class changed", {{6, "Kind"}, {7, "Subtype"}, {8, "Flags"}, {9, "More flags"}}, "");
        Define(36, "Class added", {{6, "Kind"}, {5, "Code"}}, "");
        Define(200, "Dealer library changed", {{1, "File"}}, "Library");
        plugin.GetActionDefCatalog()->SetDataLoaded(true);

        plugin.Settings().lastFilter = start;
        log = std::make_unique<RecordedLog>(plugin.Info());
        plugin.AddCatalog(log.get());
        ShowLogIn(*log, host);
    }

    void Layout() { LayOutLog(*log, host); }

    void Define(int id, const std::string& description, std::map<unsigned, std::string> names, const std::string& blob)
    {
        Maudit::CInfoAuditActionDef definition;
        definition.ID = id;
        definition.Description = description;
        definition.ParameterNames = std::move(names);
        definition.BlobName = blob;
        plugin.GetActionDefCatalog()->GetObjectsMap()[id] = definition;
    }

    void Teardown()
    {
        if (log)
            plugin.RemoveCatalog(log.get());
        log.reset();
        if (host != nullptr && IsWindow(host))
            DestroyWindow(host);
        host = nullptr;
    }

    const IRequestInfo* Request(std::unique_ptr<CDomainRequestInfo>& holder, int number)
    {
        holder = std::make_unique<CDomainRequestInfo>(Maudit::CATALOG_LOG, "MIVO", "GetTable",
                                                      Maudit::CInfoAuditLogShort::TABLE_NAME,
                                                      static_cast<const ICatalog*>(log.get()));
        holder->SetRequestID(number);
        return holder.get();
    }

    // A count from the pane's Request state: the window counting, then the
    // reply.
    void ReplyCount(int total)
    {
        log->ApplyLogFilter(log->GetFilter(), true);
        CAlert written;
        written << total;
        CAlert rows(written.get_data(), written.get_size());
        std::unique_ptr<CDomainRequestInfo> holder;
        log->OnCountReply(Request(holder, log->PendingCount()), rows);
    }

    void ReplyPage(const std::vector<Maudit::CInfoAuditLogShort>& events)
    {
        CAlert written;
        for (const auto& event : events)
            written << AlertOf(event);
        CAlert rows(written.get_data(), written.get_size());
        std::unique_ptr<CDomainRequestInfo> holder;
        log->OnGetTableReply(Request(holder, 900), rows, static_cast<int>(events.size()));
    }
};

inline Maudit::CInfoAuditLogShort PlainEvent(int row, int id)
{
    Maudit::CInfoAuditLogShort event;
    event.ID = id;
    event.RowNum = row;
    event.ActionID = 36;
    event.Action = "SRV_CLASS_ADD";
    event.AdminUid = 3;
    event.UserUid = 17;
    event.DbUser = "sa";
    event.ActionDetails = "Class " + std::to_string(id) + " added";
    event.Parameters = {{5, "SBR" + std::to_string(id)}, {6, "1"}};
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 1;
    st.wDay = 2;
    st.wHour = 3;
    st.wMinute = static_cast<WORD>(id % 60);
    event.ActionTime = FileTime(st);
    return event;
}

inline Maudit::CInfoAuditLogShort ClassEvent(int row, int id)
{
    Maudit::CInfoAuditLogShort event = PlainEvent(row, id);
    event.ActionID = 112;
    event.Action = "SRV_CLASS_CHANGE";
    event.UserUid = -1;
    event.ActionDetails = "Class FUT changed";
    event.Parameters = {{6, "3"}, {8, "5"}};
    return event;
}

// A filter of January 2024, nothing else chosen.
inline Maudit::CInfoAuditLogFilter JanuaryFilter()
{
    Maudit::CInfoAuditLogFilter start;
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 1;
    st.wDay = 1;
    start.BeginTime = FileTime(st);
    st.wDay = 31;
    start.EndTime = FileTime(st);
    return start;
}

class ShownLog : public AuditorModelTest, public LogScene
{
protected:
    // The filter the pane starts from: January 2024 (a filter without
    // times has dates the pane cannot read, at the start of the calendar).
    virtual Maudit::CInfoAuditLogFilter Start()
    {
        return JanuaryFilter();
    }
    // What a test sets up after the model and before the window is made.
    virtual void BeforeBuild() {}
    void SetUp() override
    {
        AuditorModelTest::SetUp();
        BeforeBuild();
        Build(1500, 780, Start());
        win32ui::testing::PumpMessages();
    }
    void TearDown() override
    {
        Teardown();
        win32ui::testing::PumpMessages();
        AuditorModelTest::TearDown();
    }
};
} // namespace auditor_test
