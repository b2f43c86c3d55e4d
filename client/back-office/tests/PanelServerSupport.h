// The fixture of a panel or catalog test against the real server that its
// script started: the plug-in logged on as the script's administrator, with a
// host window for the catalogs and panels. Outside its script (no phase in
// the environment) the test is skipped.
#pragma once

#include "CatalogTemplateTestSupport.h"
#include "KorrinServerSupport.h"
#include "ServerTestSupport.h"

#include "velcore/plugin/RequestCounter.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korrin_test
{
// Base is the kind of test: the window model's (KorrinModelTest) or the
// presenter's, whose windows are also drawn.
template <class Base>
class ServerFixture : public Base
{
protected:
    // The start of SetUp; the caller returns at once when the test was
    // skipped or a step failed (IsSkipped(), HasFatalFailure()).
    // language: the plug-in's, which the server's texts follow too.
    void StartOnServer(const char* phaseVariable, const char* script, LANGID language = 1033)
    {
        Base::SetUp();
        // The plug-in's texts in English unless the test asks otherwise,
        // whichever kind of test this is.
        SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
        phase = server_test::Env(phaseVariable);
        if (phase.empty())
            GTEST_SKIP() << "runs under " << script;
        template_test::RegisterWindowClasses();
        ASSERT_TRUE(server_test::ConnectToServer());
        host = template_test::CreateHost(800);
        ASSERT_NE(plugin.InitAs(ServerLaunch(53, host)), nullptr);
        plugin.OnConnect();
        plugin.UseTestResources();
        SetThePlugin(&plugin);
        win32ui::ClearMessageBoxLog();
    }
    bool Stopped() const { return ::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure(); }
    // StartOnServer, and whether the test goes on (neither skipped nor
    // failed).
    bool Started(const char* phaseVariable, const char* script, LANGID language = 1033)
    {
        StartOnServer(phaseVariable, script, language);
        return !Stopped();
    }

    // After the test's own catalogs and panels are gone.
    void TearDown() override
    {
        if (host)
            DestroyWindow(host);
        host = nullptr;
        SetThePlugin(nullptr);
        MA_Destroy();
        Base::TearDown();
    }

    std::string phase;
    ServerMivo plugin;
    HWND host = nullptr;
};
using PanelServerTest = ServerFixture<KorrinModelTest>;

// A panel over a catalog of its own, on the server fixture: the catalog
// joins the plug-in and the panel opens in the host (OpenPanel, after
// StartOnServer); both go before the fixture does.
template <class Catalog, class Panel>
class CatalogPanelServerTest : public PanelServerTest
{
protected:
    // StartOnServer, then OpenPanel; whether the test goes on.
    bool StartedWithPanel(const char* phaseVariable, const char* script, int requestType)
    {
        if (!Started(phaseVariable, script))
            return false;
        OpenPanel(requestType);
        return !Stopped();
    }

    void OpenPanel(int requestType)
    {
        catalog = new Catalog(plugin.GetPluginGlobalInfo());
        plugin.AddCatalog(catalog);
        request.reset(plugin.GetPluginGlobalInfo()->CreateRequest(requestType));
        panel = std::make_unique<Panel>(catalog, request.get(), plugin.GetPluginGlobalInfo());
        ASSERT_NE(panel->CreateDlg(host, 1), nullptr);
    }

    void TearDown() override
    {
        panel.reset();
        request.reset();
        if (catalog)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        PanelServerTest::TearDown();
    }

    HWND Item(int id) { return GetDlgItem(panel->GetHwnd(), id); }

    Catalog* catalog = nullptr;
    std::unique_ptr<IRequestInfo> request;
    std::unique_ptr<Panel> panel;
};

// A catalog of the template standing in for the catalog of a panel the test
// drives against the server: each record the panel saves goes out as one
// request of type RequestType, of the stand-in's function with the
// parameters it builds from the record, from a sender no catalog answers
// to (the reply is this save's alone), waiting for the server's answer.
// The saved records and the answers are kept in order.
template <class Record, int RequestType>
class StandInCatalog : public template_test::FirmCatalog
{
public:
    using FirmCatalog::FirmCatalog;

    void DlgOnSave(const void* row, bool) override
    {
        const auto* record = static_cast<const Record*>(row);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<IRequestInfo> request(m_globalInfo->CreateRequest(RequestType));
        request->SetFrom("SrvPanelsStandIn");
        request->SetRequestID(GetUniqueRequestNumber());
        request->SetFunction(Function());
        CAlert alert;
        alert << m_globalInfo->GetDataBaseName() << std::string(Function()) << request->GetRequestID()
              << Parameters(*record);
        bool stored = false;
        request->SetData(record);
        ASSERT_TRUE(korrin::catalog::SendModifyRequest(m_globalInfo, *request, alert, true, &stored));
        saved.push_back(*record);
        answers.push_back(stored);
    }

    std::vector<Record> saved;
    std::vector<bool> answers;

protected:
    virtual const char* Function() const = 0;
    virtual CAlert Parameters(const Record& record) const = 0;
};

} // namespace korrin_test
