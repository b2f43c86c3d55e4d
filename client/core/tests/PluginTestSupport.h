// A plug-in, a program and catalogs for the plug-in base's tests: the
// program's services record what they are told, the plug-in records which
// of its operations ran, and a catalog records what the base asked of it.
#pragma once

#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"

#include <windows.h>

#include "win32ui/Resources.h"
#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace plugin_test
{

// A log of what a test's doubles were told: one a test program, emptied
// between the tests with Reset.
template <class Log>
struct TestLog
{
    static Log& Instance()
    {
        static Log log;
        return log;
    }
    void Reset() { static_cast<Log&>(*this) = Log(); }
};

// What the program's services were told.
struct ProgramLog : TestLog<ProgramLog>
{
    struct Notice
    {
        std::uintptr_t handle;
        int code;
        std::uintptr_t a, b, c;
    };
    std::vector<Notice> notices;
    std::vector<std::string> reportedErrors;
    std::vector<void*> reportedBy;
    std::vector<_PLUGIN_ITEM_PARAMS> menuItems;
    std::vector<std::tuple<void*, int, int>> checkBase;
    int nextMenuId = 1000;
    std::string uniqueTitleSuffix;
    long showToolAnswer = 5;
    std::vector<_PLUGIN_ITEM_PARAMS> tools;
};

inline _PL2CLIENT_FUNC RecordingProgram()
{
    _PL2CLIENT_FUNC program{};
    program.CLIENT_Notify = [](std::uintptr_t h, int code, std::uintptr_t a, std::uintptr_t b, std::uintptr_t c) {
        ProgramLog::Instance().notices.push_back({h, code, a, b, c});
    };
    program.CLIENT_ReportError = [](void* plugin, int, const char* text)
    {
        ProgramLog::Instance().reportedErrors.emplace_back(text ? text : "");
        ProgramLog::Instance().reportedBy.push_back(plugin);
    };
    program.CLIENT_GetNewMenuID = [] { return ProgramLog::Instance().nextMenuId++; };
    program.CLIENT_AddMenuItem = [](_PLUGIN_ITEM_PARAMS* item) { ProgramLog::Instance().menuItems.push_back(*item); };
    program.CLIENT_OnCheckBase = [](void* plugin, int a, int b)
    { ProgramLog::Instance().checkBase.emplace_back(plugin, a, b); };
    program.CLIENT_MakeUniqueTitle = [](char* title, int size)
    {
        std::string text = std::string(title) + ProgramLog::Instance().uniqueTitleSuffix;
        std::snprintf(title, static_cast<std::size_t>(size) + 1, "%s", text.c_str());
    };
    program.CLIENT_ShowTool = [](void*, _PLUGIN_ITEM_PARAMS* tool)
    {
        ProgramLog::Instance().tools.push_back(*tool);
        return ProgramLog::Instance().showToolAnswer;
    };
    return program;
}

// The module of the test program, whose resources hold the test menus.
inline HINSTANCE TestModule()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&TestModule));
}

// The box of a reply that refuses an insert into the news agencies for
// want of the right: error 2 with the server's text.
inline constexpr char kRefusedNewsInsertBox[] = "Error #2 occured while executing request.\n"
                                                "\"sufficient permission to perform this operation\"\n"
                                                "Request Type: InsertIntoTable.\n"
                                                "Catalog: NEWS.";

// One reply as the server sends it.
inline std::string Reply(const std::string& database, const std::string& function, int number, int errorFlag,
                         const CAlert& body)
{
    CAlert reply;
    reply << database << function << number << errorFlag << body;
    return std::string(reply.get_data(), reply.get_size());
}

class TestPlugin : public CPluginZNT
{
public:
    explicit TestPlugin(int menuId = 0, const char* database = "MIVO")
        : CPluginZNT(TestModule(), database), m_menuId(menuId)
    {
    }

    long LoadCatalog(_SHOW_CATALOG_PARAMS*) override
    {
        ++calls["LoadCatalog"];
        if (throwInLoadCatalog)
            throw std::runtime_error("catalog broke");
        return 1;
    }
    void UpdateMenuState(long value) override
    {
        ++calls["UpdateMenuState"];
        lastMenuState = value;
    }
    long OnPluginMenuCommand(HWND, int pluginMenuId) override
    {
        ++calls["OnPluginMenuCommand"];
        lastCommand = pluginMenuId;
        return 7;
    }
    int GetMenuResourceID() override { return m_menuId; }
    CGlobalInfo* CreateGlobalInfo() override { return new CGlobalInfo(this, nullptr); }
    bool IsCommandEnabled(int pluginMenuId) override
    {
        ++calls["IsCommandEnabled"];
        return m_disabledCommands.count(pluginMenuId) == 0;
    }
    void ClearGlobals() override { ++calls["ClearGlobals"]; }
    long SetFonts(ZNT_FONT_SETTINGS* fonts, int flag) override
    {
        ++calls["SetFonts"];
        return CPluginZNT::SetFonts(fonts, flag);
    }
    bool CheckDatabase() override
    {
        ++calls["CheckDatabase"];
        return CPluginZNT::CheckDatabase();
    }
    bool ParseAlert(char* data, int length, int* result) override
    {
        ++calls["ParseAlert"];
        return CPluginZNT::ParseAlert(data, length, result);
    }
    long OnCommand(HWND w, unsigned id, HWND c, unsigned code) override
    {
        ++calls["OnCommand"];
        return CPluginZNT::OnCommand(w, id, c, code);
    }
    int OnDestroy() override
    {
        ++calls["OnDestroy"];
        return CPluginZNT::OnDestroy();
    }

    // A handler of the plug-in's own, for the handler map.
    bool OnEcho(int number, CAlert*, int* result)
    {
        ++calls["OnEcho"];
        if (result)
            *result = number;
        return true;
    }
    // A handler that cannot read its body.
    bool OnUnreadable(int, CAlert* body, int*)
    {
        std::string text;
        *body >> text;
        return true;
    }
    // A handler whose local store ran out of room.
    bool OnStoreFull(int, CAlert*, int*)
    {
        struct Full : Library::Utils::CStoreException
        {
            const char* what() const noexcept override { return "The store is full"; }
        };
        throw Full();
    }
    // A handler that fails in a way the base does not know.
    bool OnOtherFailure(int, CAlert*, int*) { throw std::logic_error("not a reply failure"); }
    static FunctionHandler ThrowingHandler() { return static_cast<FunctionHandler>(&TestPlugin::OnUnreadable); }
    static FunctionHandler StoreFullHandler() { return static_cast<FunctionHandler>(&TestPlugin::OnStoreFull); }
    static FunctionHandler OtherFailureHandler() { return static_cast<FunctionHandler>(&TestPlugin::OnOtherFailure); }
    static FunctionHandler EchoHandler() { return static_cast<FunctionHandler>(&TestPlugin::OnEcho); }

    // What the tests reach of the base's state.
    void SetConnected(bool connected) { m_connected = connected ? 1 : 0; }
    void SetModuleVersion(const std::string& version) { m_moduleVersion = version; }
    void SetProgram(const _PL2CLIENT_FUNC& program) { m_programTable = program; }
    std::size_t PendingCount() const { return m_pending.size(); }
    std::map<int, IRequestInfo*>& Pending() { return m_pending; }
    std::set<int>& Disabled() { return m_disabledCommands; }
    std::map<int, _UserRightsTable>& CommandRights() { return m_commandRights; }
    std::set<int>& Suppressed() { return m_suppressedErrors; }
    void SetOptionsTitle(const std::string& title) { m_optionsTitle = title; }
    const _CLIENT2PL_FUNC& Table() const { return m_pluginTable; }

    std::map<std::string, int> calls;
    long lastMenuState = 0;
    int lastCommand = 0;
    bool throwInLoadCatalog = false;

private:
    int m_menuId;
};

// A catalog of one table that records what the base asked of it.
class TestCatalog : public CCatalog
{
public:
    TestCatalog(CGlobalInfo* info, _CATALOG_TYPE type, const std::string& table)
        : CCatalog(info, nullptr), request(type, "MIVO", "GetTable", table, this)
    {
    }

    IRequestInfo* GetCatalogReqInfo() override { return &request; }
    bool OnGetTableReply(const IRequestInfo* reply, CAlert& rows, int count) override
    {
        ++offered;
        lastCount = count;
        lastReplyNumber = reply ? reply->GetRequestID() : -1;
        // The rows as they came: the first field, when there is one, and
        // where their bytes lie.
        rowsFirstType = rows.get_field_type();
        rowsData = rows.get_data();
        // A catalog that reads the rows before it refuses them.
        rowsRead = 0;
        while (readsRows && !rows.empty())
        {
            CAlert row;
            rows >> row;
            ++rowsRead;
        }
        return accepts;
    }
    bool IsCatalogType(int type) override { return type == request.GetCatalogType(); }
    void UpdateDlgEditData(int type) override { dialogUpdates.push_back(type); }
    void OnModifyReply(const IRequestInfo* reply) override { modifiedRows.push_back(reply->GetNewRowID()); }
    void Fill() override { ++filled; }
    void Clear() override
    {
        ++cleared;
        CCatalog::Clear();
    }
    bool IsOwnRequest(const IRequestInfo* other) override { return other && other->GetFrom() == this; }
    void OnNotice(int first, int second) override { notices.emplace_back(first, second); }
    void QueryCatalog(bool) override { ++queried; }
    void SendAlert(const void*) override {}
    int GetColumnParams(_COLUMN_PARAM** columns) override
    {
        *columns = nullptr;
        return 0;
    }
    void OnRowAdd() override {}
    void OnRowEdit(bool) override {}
    int CompareRows(long, long, int, _SORTFIELD*) override { return 0; }
    bool Filter(const char*, INT_PTR) override { return true; }
    double GetCellData(const void*, int, char*, unsigned) override { return 0; }
    std::string GetCatalogTitle() override { return "Firms"; }
    int GetCatalogPermId() override { return permId; }
    bool ShowWndCatalog(_SHOW_CATALOG_PARAMS*, CArchive*) override
    {
        ++shown;
        return true;
    }

    CRequestInfo request;
    bool accepts = true;
    int offered = 0;
    int lastCount = -1;
    int lastReplyNumber = -1;
    int rowsFirstType = -1;
    const char* rowsData = nullptr;
    bool readsRows = false;
    int rowsRead = 0;
    int filled = 0;
    int cleared = 0;
    int queried = 0;
    int shown = 0;
    int permId = 0;
    std::vector<int> dialogUpdates;
    std::vector<int> modifiedRows;
    std::vector<std::pair<int, int>> notices;
};

// A model test that starts from a clear program log and message-box log and
// the English locale, as the plug-in base's texts are checked in English.
class PluginModelTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ProgramLog::Instance().Reset();
        win32ui::ClearMessageBoxLog();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    }
};

} // namespace plugin_test
