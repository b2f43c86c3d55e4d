// What the reference catalogs' tests share: alerts written as readable text,
// table replies built from rows, the fixture that puts the plug-in on the
// connection library's test peer, which answers every modify request as
// stored (with a fresh new row identifier) and keeps what it was sent, and
// the organisations catalog with a recording panel.
#pragma once

#include "tables/CatalogRows.h"
#include "CatalogTemplateTestSupport.h"
#include "KorrinTestSupport.h"

#include "PeerTestSupport.h"

#include "velcore/plugin/PluginDescriptors.h"

#include "Domain/CInfoGroupClasses.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace refcat_test
{
// An alert as text: pairs as {NAME:value}, other nested alerts as {...},
// strings quoted, 64-bit integers with a trailing L, 2-byte ones with a
// trailing s, fields joined by commas.
inline std::string Describe(CAlert& alert)
{
    std::string text;
    while (alert.get_fields_count() > 0)
    {
        if (!text.empty())
            text += ",";
        switch (alert.get_field_type())
        {
        case CAlert::FT_STRING:
        {
            std::string value;
            alert >> value;
            text += "\"" + value + "\"";
            break;
        }
        case CAlert::FT_INT:
        {
            int value = 0;
            alert >> value;
            text += std::to_string(value);
            break;
        }
        case CAlert::FT_INT64:
        {
            long long value = 0;
            alert >> value;
            text += std::to_string(value) + "L";
            break;
        }
        case CAlert::FT_SHORT:
        {
            short value = 0;
            alert >> value;
            text += std::to_string(value) + "s";
            break;
        }
        case CAlert::FT_ALERT:
        {
            CAlert nested;
            alert >> nested;
            // A pair: its name unquoted, then the value.
            if (nested.get_fields_count() == 2 && nested.get_field_type() == CAlert::FT_STRING)
            {
                std::string name;
                nested >> name;
                text += "{" + name + ":" + Describe(nested) + "}";
            }
            else
                text += "{" + Describe(nested) + "}";
            break;
        }
        default:
            return text + "?";
        }
    }
    return text;
}

// A request the client built, taken apart as the server reads it.
struct BuiltRequest
{
    std::string database;
    std::string function;
    int number = 0;
    CAlert params;
};

inline BuiltRequest Unpack(const CAlert& built)
{
    CAlert alert(built.get_data(), built.get_size());
    BuiltRequest request;
    alert >> request.database >> request.function >> request.number >> request.params;
    return request;
}

// A built request as "function {parameters}".
inline std::string FunctionAndParams(const CAlert& built)
{
    BuiltRequest request = Unpack(built);
    return request.function + " " + Describe(request.params);
}

inline std::string Describe(const std::string& bytes)
{
    CAlert alert(bytes.data(), static_cast<unsigned>(bytes.size()));
    return Describe(alert);
}

// The rows alert of a table reply: one nested alert per row.
class Rows
{
public:
    template <class... Fields>
    Rows& Row(const Fields&... fields)
    {
        CAlert row;
        (row << ... << fields);
        m_rows << row;
        ++m_count;
        return *this;
    }
    // A row that is a whole alert of its own (a domain object's form).
    Rows& RowAlert(const CAlert& row)
    {
        m_rows << row;
        ++m_count;
        return *this;
    }
    CAlert Take() const { return CAlert(m_rows.get_data(), m_rows.get_size()); }
    int Count() const { return m_count; }

private:
    CAlert m_rows;
    int m_count = 0;
};

// Hands the catalog a table reply of its own request.
template <class Catalog>
bool Load(Catalog& catalog, const Rows& rows)
{
    CAlert alert = rows.Take();
    return catalog.OnGetTableReply(catalog.GetCatalogReqInfo(), alert, rows.Count());
}

// One request the peer was sent.
struct Sent
{
    std::string function;
    int number = 0;
    std::string data;
};

inline std::mutex& SentLock()
{
    static std::mutex lock;
    return lock;
}
inline std::vector<Sent>& SentLog()
{
    static std::vector<Sent> log;
    return log;
}
// The next new row identifier the peer answers.
inline int& NextRowId()
{
    static int next = 700;
    return next;
}

// The next modify request is refused with this text (empty: stored).
inline std::string& RefuseNext()
{
    static std::string text;
    return text;
}

// Answers a modify request as stored under the next row identifier, or as
// refused when the test asked for it.
inline parlink_test::ScriptedAnswer StoredAnswer(const std::string& function)
{
    return [function](const std::string& target, std::int32_t number, CAlert& data)
    {
        std::lock_guard<std::mutex> lock(SentLock());
        SentLog().push_back({function, number, std::string(data.get_data(), data.get_size())});
        const std::string refusal = std::exchange(RefuseNext(), std::string());
        // The reply names the request's table, as the server's does.
        std::string table;
        CAlert copy(data.get_data(), data.get_size());
        if (copy.get_fields_count() > 0 && copy.get_field_type() == CAlert::FT_ALERT)
        {
            CAlert pair;
            copy >> pair;
            std::string name;
            pair >> name >> table;
        }
        CAlert body;
        body << table << (refusal.empty() ? 1 : 0) << refusal << std::string() << -1
             << (refusal.empty() ? NextRowId()++ : -1);
        return korrin_test::Reply(target, function, number, 0, body);
    };
}

// ---- classgroups: the classes catalog's window opens the class panel,
// which loads the markets and asks for a class's calendar links when it
// shows the class. The peer answers "CLASSES_LINKS" as the server does for
// a class without links (four empty lists) and for a calendar in no link
// (false), and any other table as an empty one.
inline std::string ClassLinksAnswer(const std::string& target, std::int32_t number, CAlert& data)
{
    CAlert copy(data.get_data(), data.get_size());
    std::string table;
    std::string filter;
    while (copy.get_fields_count() > 0 && copy.get_field_type() == CAlert::FT_ALERT)
    {
        CAlert pair;
        copy >> pair;
        std::string name;
        pair >> name;
        if (pair.get_fields_count() > 0 && pair.get_field_type() == CAlert::FT_STRING)
        {
            std::string value;
            pair >> value;
            if (name == "TABLENAME")
                table = value;
            else if (name == "FILTER")
                filter = value;
        }
    }
    CAlert rows;
    if (table != "CLASSES_LINKS")
    {
        CAlert body;
        body << table << 0 << 0 << 0 << rows;
        return korrin_test::Reply(target, "GetTable", number, 0, body);
    }
    if (filter == "CALENDAR_ID")
        rows << false;
    else
        Mivo::Links().ToAlert(rows);
    CAlert body;
    body << table << 0 << 1 << 0 << rows;
    return korrin_test::Reply(target, "GetTable", number, 0, body);
}
// (end of classgroups)

class RefCatPeer : public korrin_test::KorrinModelTest
{
protected:
    // dir: the prefix of the peer's folder of keys.
    explicit RefCatPeer(const std::string& dir = "refcat-peer") : m_dir(dir) {}

    void SetUp() override
    {
        KorrinModelTest::SetUp();
        Forget();
        StartPeer(Script());
    }

    // What the peer kept of the test before, forgotten before it starts.
    virtual void Forget()
    {
        std::lock_guard<std::mutex> lock(SentLock());
        SentLog().clear();
    }

    // The peer's answers by function (StartPeer adds CheckBase's).
    virtual std::map<std::string, parlink_test::ScriptedAnswer> Script()
    {
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        for (const char* function : {"InsertIntoTable", "UpdateTable", "DeleteFromTable", "ReplaceTable"})
            script[function] = StoredAnswer(function);
        script["GetTable"] = &ClassLinksAnswer; // classgroups
        return script;
    }

    // The peer on its script and the plug-in connected to it, in the host.
    void StartPeer(std::map<std::string, parlink_test::ScriptedAnswer> script)
    {
        m_keys = std::make_unique<peer_test::Keys>(m_dir);
        // The plug-in checks the database when it starts.
        script["CheckBase"] = korrin_test::CheckBaseAnswer(0);
        m_server = peer_test::StartPeer(m_dir, *m_keys, std::move(script));
        ASSERT_TRUE(peer_test::ConnectTo(m_dir, *m_keys, *m_server));
        korrin_test::PushedAlerts::Install();
        m_host = template_test::CreateHost(900);
        m_plugin = std::make_unique<korrin_test::TestMivo>();
        // The program names the plug-in's database: every request carries it.
        m_names.SetInternalDBName(korrin::MAIN_DATABASE);
        korrin_test::TestMivo::Launch launch;
        launch.window = m_host;
        launch.names = &m_names;
        m_plugin->StartAs(launch);
        m_info = m_plugin->GetPluginGlobalInfo();
    }

    // The catalog joins the plug-in's list (replies reach it) and leaves it
    // when the test ends, before it is deleted.
    template <class Catalog, class... Args>
    Catalog& Make(Args&&... args)
    {
        return m_catalogs.Make<Catalog>(*m_plugin, std::forward<Args>(args)...);
    }

    bool Show(CCatalog& catalog) { return template_test::ShowInHost(catalog, m_host); }

    // A catalog made as Make makes it, shown in the host, read from the
    // peer (the request waits for the reply) and filled.
    template <class Catalog, class... Args>
    Catalog& MakeRead(Args&&... args)
    {
        auto& catalog = Make<Catalog>(std::forward<Args>(args)...);
        EXPECT_TRUE(Show(catalog));
        catalog.QueryCatalog(true);
        catalog.Fill();
        return catalog;
    }

    void TearDown() override
    {
        korrin_test::PushedAlerts::Uninstall();
        m_catalogs.Clear(*m_plugin);
        if (m_host != nullptr)
            DestroyWindow(m_host);
        MA_Destroy();
        m_server.reset();
        m_plugin.reset();
        RefuseNext().clear();
        KorrinModelTest::TearDown();
    }

    // Waits for the replies of count requests and hands them to the plug-in
    // as the program does; answers what the peer was sent meanwhile.
    std::vector<Sent> Exchange(std::size_t count)
    {
        std::vector<std::string> replies = korrin_test::PushedAlerts::Take(count);
        for (std::string& reply : replies)
            m_plugin->ParseAlert(reply.data(), static_cast<int>(reply.size()), nullptr);
        std::lock_guard<std::mutex> lock(SentLock());
        std::vector<Sent> sent;
        sent.swap(SentLog());
        return sent;
    }

    crypto_test::TempDir m_dir;
    std::unique_ptr<peer_test::Keys> m_keys;
    std::unique_ptr<parlink_test::TestServer> m_server;
    std::unique_ptr<korrin_test::TestMivo> m_plugin;
    CGlobalInfo* m_info = nullptr;
    HWND m_host = nullptr;
    CZntPluginNameInfo m_names;
    template_test::PluginCatalogs m_catalogs;
};

// The data of the one request sent, as text; a failure when there were
// others or none.
inline std::string OnlyData(const std::vector<Sent>& sent)
{
    if (sent.size() != 1)
        return "sent " + std::to_string(sent.size()) + " requests";
    return sent.front().function + " " + Describe(sent.front().data);
}
// The organisations catalog with a panel that records what it is handed,
// as the organisation edit panel will take it.
class OrgPanel : public CDlgEditNull
{
public:
    using CDlgEditNull::CDlgEditNull;
    bool SetInfo(const void* row, bool ask) override
    {
        const auto* org = static_cast<const Mivo::CInfoOrg*>(row);
        handed.push_back((org ? org->OrgName : std::string("<none>")) + (ask ? " ask" : ""));
        return true;
    }
    std::vector<std::string> handed;
};

class PanelledOrganizations : public CCatalogMivoOrganization
{
public:
    using CCatalogMivoOrganization::CCatalogMivoOrganization;
    CDlgCatalog* GetDlgEdit() override
    {
        if (!m_dlgEdit && ListWindow())
            m_dlgEdit = new OrgPanel(this, m_request, m_globalInfo);
        return CCatalog::GetDlgEdit();
    }
    OrgPanel* Panel() { return dynamic_cast<OrgPanel*>(m_dlgEdit); }
};
} // namespace refcat_test
