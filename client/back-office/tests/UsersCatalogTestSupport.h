// What the users catalog tests share: a scripted peer over the real
// connection library that keeps a small users table and pages it as the
// server does (selector by position with a text, by user, by identifiers;
// the filter command; the delete), and logs every selector it was sent; a
// card stand-in for the user card; and the plug-in with a page size of 10.
#pragma once

#include "CatalogTemplateTestSupport.h"
#include "KorrinTestSupport.h"
#include "PeerTestSupport.h"
#include "RefCatTestSupport.h"
#include "TableReadSupport.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "users/catalog/UserListLoader.h"

#include "velcore/dialogs/DlgFind.h"

#include "Domain/AlertForm.h"
#include "Domain/AlertVisitors.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace users_test
{
inline constexpr int PAGE_SIZE = 10;

inline Mivo::CInfoUser User(int id, const std::string& last, const std::string& mode = "s")
{
    Mivo::CInfoUser user(id);
    user.Person.PersonId = 1000 + id;
    user.Person.OrgCode = 7;
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", last.c_str());
    std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "First%d", id);
    std::snprintf(user.Login, sizeof user.Login, "login%d", id);
    std::snprintf(user.Mode, sizeof user.Mode, "%s", mode.c_str());
    return user;
}

// A moment of the calendar, its fields as they stand (no zone).
inline SYSTEMTIME Moment(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0)
{
    // The fields in their order: year, month, day of the week (none), day,
    // hour, minute, second, milliseconds.
    return SYSTEMTIME{year, month, 0, day, hour, minute, second, 0};
}

// What a log shared with a peer's threads holds, taken under its lock: the
// log is left empty.
inline std::vector<std::string> TakeUnder(std::mutex& lock, std::vector<std::string>& log)
{
    std::lock_guard<std::mutex> hold(lock);
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
}

// What a peer holds (State: its fields with their starting values) under
// its lock, shared with the peer's threads; Reset gives every field its
// starting value back.
template <class State>
struct LockedState : State
{
    std::mutex lock;

    void Reset()
    {
        std::lock_guard<std::mutex> hold(lock);
        static_cast<State&>(*this) = State{};
    }
};

struct TableState
{
    std::vector<Mivo::CInfoUser> users; // ascending identifiers
    std::vector<std::string> log;       // one line per selector or command
    std::vector<int> filtered;          // the list after a filter; empty: everyone
    bool useFiltered = false;
    bool holdSearches = false; // searches with a text wait until released
    int heldSearches = 0;
    bool answerFilter = true;
};

// The peer's table and what it was asked, shared with its threads.
struct Table : LockedState<TableState>
{
    std::condition_variable changed;

    static Table& Get()
    {
        static Table table;
        return table;
    }
    std::vector<std::string> TakeLog() { return TakeUnder(lock, log); }
    void Release()
    {
        std::lock_guard<std::mutex> hold(lock);
        holdSearches = false;
        changed.notify_all();
    }
    // Waits (bounded) until a search is held.
    bool WaitHeld()
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(20), [this] { return heldSearches > 0; });
    }
};

inline std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The rows of a page of the users list: where it starts, how many users
// the list has, the page's identifiers.
inline CAlert PageSelection(int start, int total, const std::vector<int>& page)
{
    CAlert ids;
    ids << static_cast<unsigned>(page.size());
    for (int id : page)
        ids << static_cast<unsigned>(id);
    CAlert rows;
    rows << std::string("USER_FIND_BY_FILTER") << start << total << ids;
    return rows;
}

inline std::string PageReply(const std::string& target, std::int32_t number, int start, int total,
                             const std::vector<int>& page)
{
    CAlert body;
    body << std::string("MIVO.USERS") << 0 << static_cast<int>(page.size()) << 0 << PageSelection(start, total, page);
    return korrin_test::Reply(target, "GetTable", number, 0, body);
}

// The GetTable answer of the users table.
inline std::string AnswerUsers(const std::string& target, std::int32_t number, CAlert& data)
{
    Table& table = Table::Get();
    CAlert params = korrin_test::ReadOfTable(data).params;
    CAlert selector;
    params >> selector;
    std::string kind;
    selector >> kind;
    if (kind == "USER_REQ_BY_USERID")
    {
        std::vector<int> ids;
        DomainForm::ReadIntList(selector, ids);
        std::string line = "IDS";
        CAlert objects;
        {
            std::lock_guard<std::mutex> hold(table.lock);
            for (int id : ids)
            {
                line += " " + std::to_string(id);
                for (const Mivo::CInfoUser& user : table.users)
                    if (user.UserId == id)
                        objects << AlertOf(user);
            }
            table.log.push_back(line);
        }
        CAlert rows;
        rows << std::string("USER_REQ_BY_USERID") << objects;
        CAlert body;
        body << std::string("MIVO.USERS") << 0 << static_cast<int>(ids.size()) << 0 << rows;
        return korrin_test::Reply(target, "GetTable", number, 0, body);
    }
    int userId = -1;
    int start = 0;
    int size = 0;
    std::string text;
    int exact = 0;
    int all = 0;
    int whole = 0;
    selector >> userId >> start >> size;
    const bool withText = selector.get_fields_count() > 0;
    if (withText)
        selector >> text >> exact >> all >> whole;
    std::unique_lock<std::mutex> hold(table.lock);
    table.log.push_back(
        "FIND " + std::to_string(userId) + " " + std::to_string(start) + " " + std::to_string(size) +
        (withText ? " '" + text + "' " + std::to_string(exact) + " " + std::to_string(all) + " " + std::to_string(whole)
                  : std::string()));
    if (!text.empty() && table.holdSearches)
    {
        ++table.heldSearches;
        table.changed.notify_all();
        table.changed.wait_for(hold, std::chrono::seconds(20), [&table] { return !table.holdSearches; });
    }
    std::vector<int> list;
    for (const Mivo::CInfoUser& user : table.users)
    {
        if (table.useFiltered && whole == 0 &&
            std::find(table.filtered.begin(), table.filtered.end(), user.UserId) == table.filtered.end())
            continue;
        const std::string last = Upper(user.Person.Name.LastName);
        const std::string wanted = Upper(text);
        if (!text.empty() && (exact != 0 ? last != wanted : last.find(wanted) == std::string::npos))
            continue;
        list.push_back(user.UserId);
    }
    if (userId >= 0)
    {
        const auto place = std::lower_bound(list.begin(), list.end(), userId);
        start = static_cast<int>((place - list.begin()) / size * size);
    }
    std::vector<int> page;
    for (int i = start; i < static_cast<int>(list.size()) && i < start + size; ++i)
        page.push_back(list[static_cast<std::size_t>(i)]);
    return PageReply(target, number, start, static_cast<int>(list.size()), page);
}

// The filter command: the users whose permission letters hold "l" when the
// filter asks for blocked users (kind 5), everyone otherwise; the delete.
inline std::string AnswerCommand(const std::string& target, std::int32_t number, CAlert& data)
{
    Table& table = Table::Get();
    std::string line = "COMMAND " + refcat_test::Describe(data);
    std::lock_guard<std::mutex> hold(table.lock);
    table.log.push_back(line);
    if (!table.answerFilter)
        return std::string();
    const bool blocked = line.find("{5,") != std::string::npos || line.find("{5:") != std::string::npos;
    std::vector<int> ids;
    for (const Mivo::CInfoUser& user : table.users)
        if (!blocked || std::strchr(user.Mode, 'l') != nullptr)
            ids.push_back(user.UserId);
    table.filtered = ids;
    table.useFiltered = true;
    CAlert body;
    body << std::string("MIVO.USERS") << 1 << std::string() << std::string() << -1 << -1;
    std::vector<int> page(ids.begin(), ids.begin() + std::min<std::size_t>(ids.size(), PAGE_SIZE));
    DomainForm::WriteIntList(body, page);
    body << static_cast<int>(ids.size());
    return korrin_test::Reply(target, "CommandOnTable", number, 0, body);
}

inline std::string AnswerDelete(const std::string& target, std::int32_t number, CAlert& data)
{
    Table& table = Table::Get();
    const std::string line = "DELETE " + refcat_test::Describe(data);
    {
        std::lock_guard<std::mutex> hold(table.lock);
        table.log.push_back(line);
        const auto at = line.find("USER_ID:");
        if (at != std::string::npos)
        {
            const int id = std::atoi(line.c_str() + at + 8);
            table.users.erase(std::remove_if(table.users.begin(), table.users.end(),
                                             [id](const Mivo::CInfoUser& user) { return user.UserId == id; }),
                              table.users.end());
        }
    }
    CAlert body;
    body << std::string("MIVO.USERS") << 1 << std::string() << std::string() << -1 << -1;
    return korrin_test::Reply(target, "DeleteFromTable", number, 0, body);
}

class PagedMivo : public korrin_test::TestMivo
{
public:
    void SetPageSize(int size) { m_pageSize = size; }
    // The plug-in's folder (where the users windows keep their presets).
    void UseFolder(const std::string& folder) { SetModulePaths(folder, SettingsFile()); }
};

// The user card stand-in: a plain panel that answers as the card does.
class CardStandIn : public CDlgEditNull, public IUserCard
{
public:
    using CDlgEditNull::CDlgEditNull;

    bool SetInfo(const void* row, bool ask) override
    {
        handed.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(row)));
        (void)ask;
        return accept;
    }
    bool DispatchReply(const IRequestInfo*, CAlert&) override { return consume; }
    const Mivo::CInfoUser* GetEditedUser() const override { return edited; }
    int GetMasterUid(int userId) const override { return userId == 3 ? 1 : 0; }
    void ReloadPart(int type) override { reloaded.push_back(type); }
    void ForgetUser(int userId) override { forgotten.push_back(userId); }

    std::vector<int> handed;
    std::vector<int> reloaded;
    std::vector<int> forgotten;
    const Mivo::CInfoUser* edited = nullptr;
    bool accept = true;
    bool consume = false;
};

// The users catalog with the card stand-in as its panel.
class CardedUsers : public CCatalogMivoUsers
{
public:
    using CCatalogMivoUsers::CCatalogMivoUsers;

    CDlgCatalog* GetDlgEdit() override
    {
        if (m_dlgEdit == nullptr && ListWindow())
            m_dlgEdit = new CardStandIn(this, m_request, m_globalInfo);
        return CCatalog::GetDlgEdit();
    }
    CardStandIn* Card() { return dynamic_cast<CardStandIn*>(m_dlgEdit); }
    HWND List() const { return ListWindow(); }
    std::vector<int> Shown() const
    {
        std::vector<int> ids;
        HWND list = ListWindow();
        if (list == nullptr)
            return ids;
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
            ids.push_back(static_cast<int>(GetUserDataByCurrentRow(list, row)));
        return ids;
    }
    // The row of a user in display order, -1 when not listed.
    int RowOf(int id) const
    {
        HWND list = ListWindow();
        for (int row = GetNFixedRows(list); list != nullptr && row < GetNRows(list); ++row)
            if (static_cast<int>(GetUserDataByCurrentRow(list, row)) == id)
                return row;
        return -1;
    }
    void Select(int id) { m_wndTable->SetSelectedRow(RowOf(id), 1); }
};

// The paged plug-in started over a host window and connected to a peer
// that answers from a script, its pushed replies caught: what the users'
// peer fixtures stand on. TearDown waits for the list loader, lets the
// derived fixture drop its catalogs (DropCatalogs), then takes down the
// host, the exchange, the peer and the plug-in.
class PagedPeerTest : public korrin_test::KorrinModelTest
{
protected:
    explicit PagedPeerTest(const char* folder) : m_dir{folder} {}

    // After KorrinModelTest::SetUp; the caller returns on a fatal failure.
    void StartOnPeer(std::map<std::string, parlink_test::ScriptedAnswer> script)
    {
        korrin_test::DropStaleFindDialog();
        UserListLoader::Instance().Reset();
        m_keys = std::make_unique<peer_test::Keys>(m_dir);
        m_server = peer_test::StartPeer(m_dir, *m_keys, std::move(script));
        ASSERT_TRUE(peer_test::ConnectTo(m_dir, *m_keys, *m_server));
        korrin_test::PushedAlerts::Install();
        m_host = template_test::CreateHost(1200);
        m_plugin = std::make_unique<PagedMivo>();
        m_names.SetInternalDBName(korrin::MAIN_DATABASE);
        korrin_test::TestMivo::Launch launch;
        launch.window = m_host;
        launch.names = &m_names;
        m_plugin->StartAs(launch);
        m_plugin->SetPageSize(PAGE_SIZE);
        SetThePlugin(m_plugin.get());
        m_info = m_plugin->GetPluginGlobalInfo();
    }

    // The fixture's catalogs leave the plug-in, once nothing loads them.
    virtual void DropCatalogs() = 0;

    void TearDown() override
    {
        UserListLoader::Instance().Join();
        UserListLoader::Instance().Reset();
        korrin_test::PushedAlerts::Uninstall();
        DropCatalogs();
        if (m_host != nullptr)
            DestroyWindow(m_host);
        MA_Destroy();
        m_server.reset();
        SetThePlugin(nullptr);
        m_plugin.reset();
        KorrinModelTest::TearDown();
    }

    crypto_test::TempDir m_dir;
    std::unique_ptr<peer_test::Keys> m_keys;
    std::unique_ptr<parlink_test::TestServer> m_server;
    std::unique_ptr<PagedMivo> m_plugin;
    CGlobalInfo* m_info = nullptr;
    HWND m_host = nullptr;
    CZntPluginNameInfo m_names;
};

class UsersPeer : public PagedPeerTest
{
protected:
    UsersPeer() : PagedPeerTest("users-peer") {}

    void SetUp() override
    {
        KorrinModelTest::SetUp();
        Table::Get().Reset();
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        script["GetTable"] = &AnswerUsers;
        script["CommandOnTable"] = &AnswerCommand;
        script["DeleteFromTable"] = &AnswerDelete;
        script["CheckBase"] = korrin_test::CheckBaseAnswer(0);
        StartOnPeer(std::move(script));
    }

    void TearDown() override
    {
        Table::Get().Release();
        PagedPeerTest::TearDown();
    }
    void DropCatalogs() override
    {
        for (auto& catalog : m_catalogs)
            m_plugin->RemoveCatalog(catalog.get());
        m_catalogs.clear();
    }

    // count users 1..count named "Last<id>", with the given exceptions.
    static void Seed(int count, const std::map<int, Mivo::CInfoUser>& special = {})
    {
        Table& table = Table::Get();
        std::lock_guard<std::mutex> hold(table.lock);
        table.users.clear();
        for (int id = 1; id <= count; ++id)
        {
            auto found = special.find(id);
            table.users.push_back(found != special.end() ? found->second : User(id, "Last" + std::to_string(id)));
        }
    }

    template <class Catalog = CardedUsers>
    Catalog& Make(int lookupOnly = 0)
    {
        auto catalog = std::make_unique<Catalog>(m_info, lookupOnly);
        Catalog& made = *catalog;
        m_catalogs.push_back(std::unique_ptr<ICatalog>(catalog.release()));
        return made;
    }

    bool Show(CCatalog& catalog) { return template_test::ShowInHost(catalog, m_host); }

    // The replies pushed meanwhile handed to the plug-in as the program does.
    void Deliver(std::size_t count)
    {
        for (std::string& reply : korrin_test::PushedAlerts::Take(count))
            m_plugin->ParseAlert(reply.data(), static_cast<int>(reply.size()), nullptr);
    }

    std::vector<std::unique_ptr<ICatalog>> m_catalogs;
};
} // namespace users_test
