// What the plug-in object's tests share: the plug-in with the seams the
// tests need, a program table that hands out menu ids, replies as the
// server sends them, and a stand-in of the log window that counts what the
// reply routing hands it (the routing's tests need no list).
#pragma once

#include "AuditTestFiles.h"
#include "CatalogActionDef.h"
#include "PluginAuditor.h"
#include "CatalogListSupport.h"
#include "kit/WindowlessCatalog.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/plugin/PluginModule.h"

#include "Alert.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace auditor_test
{
inline _PL2CLIENT_FUNC RecordingProgram()
{
    _PL2CLIENT_FUNC program{};
    program.CLIENT_GetNewMenuID = []
    {
        static int next = 41000;
        return next++;
    };
    return program;
}

class TestAuditor : public Maudit::CPluginAuditor
{
public:
    TestAuditor() : CPluginAuditor(Maudit::AuditorModule()) {}
    explicit TestAuditor(HINSTANCE module) : CPluginAuditor(module) {}

    // Init as the program makes it; offline skips the exchange with the
    // server. Answers the plug-in's handle.
    void* InitAs(CZntPluginNameInfo* names, bool offline)
    {
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        return Init(&out, &program, &module, names, offline);
    }
    void StartOffline()
    {
        InitAs(nullptr, true);
        OnConnect();
    }
    void SetConnected(bool connected) { m_connected = connected ? 1 : 0; }
    void Deny(int command) { m_disabledCommands.insert(command); }
    void Allow(int command) { m_disabledCommands.erase(command); }
    int CountOfType(int type)
    {
        return catalog_list::CountOfType(m_catalogs, type);
    }
    // The request registered last (numbers only grow), or null.
    const IRequestInfo* NewestPending() const { return m_pending.empty() ? nullptr : m_pending.rbegin()->second; }
    bool HasCatalog(const ICatalog* catalog) const
    {
        for (ICatalog* own : m_catalogs)
            if (own == catalog)
                return true;
        return false;
    }
};

// One reply as the server sends it.
inline std::string Reply(const std::string& target, const std::string& function, int number, int errorFlag,
                         const CAlert& body)
{
    CAlert reply;
    reply << target << function << number << errorFlag << body;
    return std::string(reply.get_data(), reply.get_size());
}

// A table reply's body: the table, three integers (the second the row
// count) and the rows.
inline CAlert TableBody(const std::string& table, int count, const CAlert& rows)
{
    CAlert body;
    body << table << 0 << count << 0 << rows;
    return body;
}

// The error data of a refused request: request, table, code, text.
inline CAlert ErrorBody(const std::string& function, const std::string& table, int code, const std::string& text)
{
    CAlert body;
    body << function << table << code << text;
    return body;
}

inline bool Parse(Maudit::CPluginAuditor& plugin, std::string reply)
{
    return plugin.ParseAlert(reply.data(), static_cast<int>(reply.size()), nullptr);
}

// Stands for the log window: it takes the replies of its own requests and
// counts them. A count reply's total below 0 is refused with an exception,
// as the window refuses a total it cannot hold.
class StandInLogWindow : public korrin::CWindowlessCatalog, public Maudit::ILogWindowReplies
{
public:
    IRequestInfo* GetCatalogReqInfo() override { return nullptr; }
    bool IsOwnRequest(const IRequestInfo* request) override
    {
        return request != nullptr && request->GetFrom() == Sender();
    }
    bool OnGetTableReply(const IRequestInfo*, CAlert&, int count) override
    {
        ++pages;
        lastCount = count;
        return true;
    }
    bool OnCountReply(const IRequestInfo*, CAlert& rows) override
    {
        int total = 0;
        rows >> total;
        if (total < 0)
            throw std::runtime_error("The total does not fit the window");
        ++counts;
        lastTotal = total;
        return true;
    }
    bool OnEventReply(const IRequestInfo*, CAlert&, int count, const void* requestData) override
    {
        ++events;
        lastCount = count;
        lastData = requestData;
        return true;
    }
    void OnRequestFailed(const IRequestInfo*) override { ++failures; }

    const void* Sender() const { return static_cast<const ICatalog*>(this); }

    int pages = 0;
    int counts = 0;
    int events = 0;
    int failures = 0;
    int lastCount = -1;
    int lastTotal = -1;
    const void* lastData = nullptr;
};

// A model test whose settings file lands in a folder of its own.
class AuditorModelTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        win32ui::ClearMessageBoxLog();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder =
            std::filesystem::temp_directory_path() /
            ("auditor_plugin_" + std::string(test != nullptr ? test->name() : "") + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        m_environment.Set("XDG_DATA_HOME", m_folder.c_str());
    }
    void TearDown() override
    {
        m_environment.Restore();
        std::filesystem::remove_all(m_folder);
        ModelTest::TearDown();
    }

    std::filesystem::path m_folder;
    // What the test points elsewhere, given back before its folder goes.
    audittest::ScopedEnvironment m_environment;
};
} // namespace auditor_test
