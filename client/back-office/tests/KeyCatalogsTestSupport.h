// What the key and login catalogs' tests share: the plug-in on the
// connection library's test peer, which answers GetTable from the tables the
// test fills and keeps every GetTable it was asked (filter included), and
// answers every modify request as stored, as the server's key writers do:
// the six result fields, then the row of the key's assignment and
// revocation times.
#pragma once

#include "ModuleCatalogsTestSupport.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace keycats_test
{
using modcat_test::Cell;
using modcat_test::ListedRecords;
using modcat_test::SetTable;
using refcat_test::Describe;
using refcat_test::Rows;
using refcat_test::Sent;

inline std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}
// The GetTable requests the peer was asked, as text.
inline std::vector<std::string>& AskedRequests()
{
    static std::vector<std::string> asked;
    return asked;
}
// The times the peer stamps a stored key with ("" for none).
inline std::pair<std::string, std::string>& StampedDates()
{
    static std::pair<std::string, std::string> dates{"2026-03-01T10:20:30", ""};
    return dates;
}

inline std::string AskedTableAnswer(const std::string& target, std::int32_t number, CAlert& data)
{
    CAlert copy(data.get_data(), data.get_size());
    const std::string asked = Describe(copy);
    {
        std::lock_guard<std::mutex> lock(Lock());
        AskedRequests().push_back(asked);
    }
    return modcat_test::TableAnswer(target, number, data);
}

inline parlink_test::ScriptedAnswer KeyWriterAnswer(const std::string& function)
{
    return [function](const std::string& target, std::int32_t number, CAlert& data)
    {
        std::lock_guard<std::mutex> lock(refcat_test::SentLock());
        refcat_test::SentLog().push_back({function, number, std::string(data.get_data(), data.get_size())});
        const std::string refusal = std::exchange(refcat_test::RefuseNext(), std::string());
        std::string table;
        CAlert copy(data.get_data(), data.get_size());
        while (copy.get_fields_count() > 0 && copy.get_field_type() == CAlert::FT_ALERT)
        {
            CAlert pair;
            copy >> pair;
            if (pair.get_fields_count() < 2 || pair.get_field_type() != CAlert::FT_STRING)
                continue;
            std::string name;
            pair >> name;
            if (name == "TABLENAME" && pair.get_field_type() == CAlert::FT_STRING)
                pair >> table;
        }
        CAlert body;
        body << table << (refusal.empty() ? 1 : 0) << refusal << std::string() << -1
             << (refusal.empty() ? refcat_test::NextRowId()++ : -1);
        if (refusal.empty() && function != "DeleteFromTable" && function != "CommandOnTable")
        {
            std::pair<std::string, std::string> dates;
            {
                std::lock_guard<std::mutex> stamped(Lock());
                dates = StampedDates();
            }
            CAlert assign;
            assign << std::string("ASSIGN_DATE") << dates.first;
            CAlert revoke;
            revoke << std::string("REVOKE_DATE") << dates.second;
            CAlert row;
            row << assign << revoke;
            body << row;
        }
        return korrin_test::Reply(target, function, number, 0, body);
    };
}

// The plug-in on the test peer with a host window; the catalogs the test
// makes join the plug-in and leave it (and are deleted) at the end.
class KeyCatsPeer : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        korrin_test::DropStaleFindDialog();
        {
            std::lock_guard<std::mutex> lock(refcat_test::SentLock());
            refcat_test::SentLog().clear();
        }
        {
            std::lock_guard<std::mutex> lock(modcat_test::TablesLock());
            modcat_test::Tables().clear();
            modcat_test::AskedTables().clear();
        }
        {
            std::lock_guard<std::mutex> lock(Lock());
            AskedRequests().clear();
            StampedDates() = {"2026-03-01T10:20:30", ""};
        }
        m_keys = std::make_unique<peer_test::Keys>(m_dir);
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        for (const char* function :
             {"InsertIntoTable", "UpdateTable", "DeleteFromTable", "ReplaceTable", "CommandOnTable"})
            script[function] = KeyWriterAnswer(function);
        script["GetTable"] = &AskedTableAnswer;
        script["CheckBase"] = [](const std::string& target, std::int32_t number, CAlert&)
        {
            CAlert body;
            body << 0 << std::string() << 1 << std::string();
            return korrin_test::Reply(target, "CheckBase", number, 0, body);
        };
        m_server = peer_test::StartPeer(m_dir, *m_keys, std::move(script));
        ASSERT_TRUE(peer_test::ConnectTo(m_dir, *m_keys, *m_server));
        korrin_test::PushedAlerts::Install();
        m_host = template_test::CreateHost(900);
        m_plugin = std::make_unique<korrin_test::TestMivo>();
        m_names.SetInternalDBName(korrin::MAIN_DATABASE);
        korrin_test::TestMivo::Launch launch;
        launch.window = m_host;
        launch.names = &m_names;
        m_plugin->StartAs(launch);
        m_info = m_plugin->GetPluginGlobalInfo();
    }

    template <class Catalog, class... Args>
    Catalog& Make(Args&&... args)
    {
        auto catalog = std::make_unique<Catalog>(m_info, std::forward<Args>(args)...);
        Catalog& made = *catalog;
        m_plugin->AddCatalog(catalog.get());
        m_catalogs.push_back(std::unique_ptr<ICatalog>(catalog.release()));
        return made;
    }
    bool Show(CCatalog& catalog) { return template_test::ShowInHost(catalog, m_host); }
    // The rights the peer gives, taken by the plug-in at once.
    void GiveRights(const std::vector<std::string>& rights)
    {
        modcat_test::SetRights(rights);
        MyRolePerms::Instance().RequestServer();
    }

    void TearDown() override
    {
        korrin_test::PushedAlerts::Uninstall();
        for (auto& catalog : m_catalogs)
            m_plugin->RemoveCatalog(catalog.get());
        m_catalogs.clear();
        if (m_host != nullptr)
            DestroyWindow(m_host);
        MA_Destroy();
        m_server.reset();
        m_plugin.reset();
        refcat_test::RefuseNext().clear();
        modcat_test::SetRights({});
        KorrinModelTest::TearDown();
    }

    // The modify requests among what the peer was sent (the settings read
    // of the power-of-attorney rules is a command).
    static std::vector<Sent> Modifies(const std::vector<Sent>& sent)
    {
        std::vector<Sent> modifies;
        for (const Sent& one : sent)
            if (one.function != "CommandOnTable")
                modifies.push_back(one);
        return modifies;
    }
    // Hands the plug-in the replies of count requests sent without waiting;
    // answers what the peer was sent meanwhile.
    std::vector<Sent> Exchange(std::size_t count)
    {
        std::vector<std::string> replies = korrin_test::PushedAlerts::Take(count);
        for (std::string& reply : replies)
            m_plugin->ParseAlert(reply.data(), static_cast<int>(reply.size()), nullptr);
        std::lock_guard<std::mutex> lock(refcat_test::SentLock());
        std::vector<Sent> sent;
        sent.swap(refcat_test::SentLog());
        return sent;
    }
    // The GetTable requests the peer was asked since the last call.
    static std::vector<std::string> TakeAsked()
    {
        std::lock_guard<std::mutex> lock(Lock());
        std::vector<std::string> asked;
        asked.swap(AskedRequests());
        return asked;
    }

    crypto_test::TempDir m_dir{"keycats-peer"};
    std::unique_ptr<peer_test::Keys> m_keys;
    std::unique_ptr<parlink_test::TestServer> m_server;
    std::unique_ptr<korrin_test::TestMivo> m_plugin;
    CGlobalInfo* m_info = nullptr;
    HWND m_host = nullptr;
    CZntPluginNameInfo m_names;
    std::vector<std::unique_ptr<ICatalog>> m_catalogs;
};
} // namespace keycats_test
