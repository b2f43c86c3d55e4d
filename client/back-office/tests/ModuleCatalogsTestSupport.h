// What the tests of the module, additional-rights, sending-messages and
// data sources catalogs share: the plug-in on the connection library's test
// peer, which answers GetTable from tables the test fills (MY_ROLE gives the
// administrator's rights), answers every modify request and command as
// stored and keeps what it was sent; the person at the popup menu.
#pragma once

#include "MenuDialogsSupport.h"
#include "RefCatTestSupport.h"

#include "velcore/rights/MyRolePerms.h"

#include <win32ui/Presenter.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace modcat_test
{
using refcat_test::Describe;
using refcat_test::Rows;
using refcat_test::Sent;

struct Table
{
    std::string rows; // the rows alert's bytes
    int count = 0;
};

inline std::mutex& TablesLock()
{
    static std::mutex lock;
    return lock;
}
inline std::map<std::string, Table>& Tables()
{
    static std::map<std::string, Table> tables;
    return tables;
}
inline void SetTable(const std::string& name, const Rows& rows)
{
    CAlert taken = rows.Take();
    std::lock_guard<std::mutex> lock(TablesLock());
    Tables()[name] = {std::string(taken.get_data(), taken.get_size()), rows.Count()};
}
// The rows of a large reply: one plain part per group of pairs, each after
// its flags byte (0: not compressed), as the server streams them.
inline void SetPartTable(const std::string& name, const std::vector<std::vector<std::pair<int, int>>>& parts)
{
    CAlert rows;
    int count = 0;
    for (const auto& pairs : parts)
    {
        CAlert part;
        for (const auto& [first, second] : pairs)
        {
            part << first << second;
            ++count;
        }
        rows << static_cast<unsigned char>(0) << part;
    }
    std::lock_guard<std::mutex> lock(TablesLock());
    Tables()[name] = {std::string(rows.get_data(), rows.get_size()), count};
}
// The administrator's rights as MY_ROLE rows ("131=3", "Admin=1").
inline void SetRights(const std::vector<std::string>& rights)
{
    // MY_ROLE rows are plain strings, not nested alerts.
    CAlert list;
    for (const std::string& right : rights)
        list << right;
    std::lock_guard<std::mutex> lock(TablesLock());
    Tables()["MY_ROLE"] = {std::string(list.get_data(), list.get_size()), static_cast<int>(rights.size())};
}

// What GetTable requests the peer was asked, by table.
inline std::vector<std::string>& AskedTables()
{
    static std::vector<std::string> asked;
    return asked;
}

inline std::string TableAnswer(const std::string& target, std::int32_t number, CAlert& data)
{
    CAlert copy(data.get_data(), data.get_size());
    std::string table;
    while (copy.get_fields_count() > 0 && copy.get_field_type() == CAlert::FT_ALERT)
    {
        CAlert pair;
        copy >> pair;
        std::string name;
        pair >> name;
        if (name == "TABLENAME" && pair.get_fields_count() > 0 && pair.get_field_type() == CAlert::FT_STRING)
            pair >> table;
    }
    Table answer;
    {
        std::lock_guard<std::mutex> lock(TablesLock());
        AskedTables().push_back(table);
        auto found = Tables().find(table);
        if (found != Tables().end())
            answer = found->second;
    }
    CAlert rows(answer.rows.data(), static_cast<unsigned>(answer.rows.size()));
    CAlert body;
    body << table << 0 << answer.count << 0 << rows;
    return korrin_test::Reply(target, "GetTable", number, 0, body);
}

// Answers a modify request or command as stored under the next row
// identifier, or as refused when the test asked for it; the table name may
// come after the key row and the options. more, when given, adds to the
// body of a stored answer what the server's writer of the table adds.
inline parlink_test::ScriptedAnswer StoredAnswer(const std::string& function,
                                                 std::function<void(CAlert& body)> more = {})
{
    return [function, more](const std::string& target, std::int32_t number, CAlert& data)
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
        if (refusal.empty() && more)
            more(body);
        return korrin_test::Reply(target, function, number, 0, body);
    };
}

// The plug-in on the test peer with a host window; the catalogs the test
// makes join the plug-in and leave it (and are deleted) at the end.
class ModcatPeer : public refcat_test::RefCatPeer
{
protected:
    explicit ModcatPeer(const std::string& dir = "modcat-peer") : RefCatPeer(dir) {}

    void SetUp() override
    {
        KorrinModelTest::SetUp();
        korrin_test::DropStaleFindDialog();
        Forget();
        StartPeer(Script());
    }
    void Forget() override
    {
        RefCatPeer::Forget();
        std::lock_guard<std::mutex> lock(TablesLock());
        Tables().clear();
        AskedTables().clear();
    }
    std::map<std::string, parlink_test::ScriptedAnswer> Script() override
    {
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        for (const char* function :
             {"InsertIntoTable", "UpdateTable", "DeleteFromTable", "ReplaceTable", "CommandOnTable"})
            script[function] = ModifyAnswer(function);
        script["GetTable"] = ReadAnswer();
        return script;
    }
    // The peer's answer to each modify function and to GetTable.
    virtual parlink_test::ScriptedAnswer ModifyAnswer(const char* function) { return StoredAnswer(function); }
    virtual parlink_test::ScriptedAnswer ReadAnswer() { return &TableAnswer; }

    // The rights the peer gives, taken by the plug-in at once.
    void GiveRights(const std::vector<std::string>& rights)
    {
        SetRights(rights);
        MyRolePerms::Instance().RequestServer();
    }

    void TearDown() override
    {
        RefCatPeer::TearDown();
        SetRights({});
    }

    // The GetTable requests the peer was asked since the last call.
    static std::vector<std::string> TakeAskedTables()
    {
        std::lock_guard<std::mutex> lock(TablesLock());
        std::vector<std::string> asked;
        asked.swap(AskedTables());
        return asked;
    }
};

// The person at the popup menu: keeps the texts and enabled states of the
// items of the menu that opened, and chooses the command the test queued.
class MenuChooser : public korrin_test::MenuOnlyDialogs
{
public:
    UINT ChooseMenuCommand(HWND, HMENU menu, POINT, UINT) override
    {
        ++opened;
        items.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            char text[128] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            items.push_back(std::string(text) + ((state & MF_GRAYED) != 0 ? " (grey)" : ""));
        }
        return choice;
    }

    UINT choice = 0;
    int opened = 0;
    std::vector<std::string> items;
};

// The catalog's list rows after the header, as their objects.
template <class Record>
std::vector<const Record*> ListedRecords(CCatalog& catalog)
{
    std::vector<const Record*> records;
    HWND list = catalog.GetTable() ? catalog.GetTable()->GetListWnd() : nullptr;
    if (list == nullptr)
        return records;
    for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        records.push_back(reinterpret_cast<const Record*>(GetUserDataByCurrentRow(list, row)));
    return records;
}

// One cell's text through the catalog's own cell rule.
inline std::string Cell(CCatalog& catalog, const void* row, int column, unsigned size = 256)
{
    std::vector<char> buffer(size + 1, 'x');
    catalog.GetCellData(row, column, buffer.data(), size);
    return buffer.data();
}
} // namespace modcat_test
