// What the reply-router tests share: a catalog over the template that
// records what the router hands it, its users-catalog and classes-catalog
// forms, and the replies as the server sends them.
#pragma once

#include "kit/CatalogTemplate.h"
#include "KorrinTestSupport.h"
#include "common/RoutedCatalogs.h"

#include "velcore/records/ReferenceRecords.h"

#include "Domain/ChangeNotification.h"

#include <memory>
#include <string>
#include <vector>

namespace routing_test
{
// What one catalog was handed; kept apart from the catalog, so that a
// destroyed catalog's record can still be read.
struct Record
{
    struct Applied
    {
        std::string function;
        int eraseKey = 0;
        int newRow = -1;
        const void* data = nullptr;
        bool hadData = false;
    };
    std::vector<Applied> applied;
    std::vector<std::pair<std::string, int>> notices; // table, key
    std::vector<int> dialogUpdates;
    int queries = 0;
    std::vector<int> cardRefreshes;
    std::vector<std::string> readReplies; // the first field of each read
    int mergedFailures = 0;
    int marketChanges = 0;
};

template <int N>
class RecordingCatalog : public CCatalogPlugin<N>
{
public:
    RecordingCatalog(CGlobalInfo* info, const std::string& table, std::shared_ptr<Record> record)
        : CCatalogPlugin<N>(info, nullptr, table, false, nullptr), m_record(std::move(record))
    {
    }

    bool OnGetTableReply(const IRequestInfo*, CAlert&, int) override { return false; }
    void OnModifyReply(const IRequestInfo* reply) override
    {
        Record::Applied applied;
        applied.function = reply->GetFunction();
        reply->GetKey(korrin::KEY_ERASE_USER_ON_DELETE, applied.eraseKey);
        applied.newRow = reply->GetNewRowID();
        applied.hadData = reply->GetData() != nullptr;
        if (const auto* validity = static_cast<const CInfoAuthorityValidity*>(reply->GetData());
            validity != nullptr && N == korrin::CATALOG_AUTHORITY_VALIDITY)
        {
            lastValidity = *validity;
        }
        m_record->applied.push_back(applied);
    }
    void QueryCatalog(bool) override { ++m_record->queries; }
    void UpdateDlgEditData(int type) override { m_record->dialogUpdates.push_back(type); }
    void OnChangeNotification(const ChangeNotification* notification) override
    {
        m_record->notices.emplace_back(notification->GetTableName(), notification->GetKey());
    }
    void SendAlert(const void*) override {}
    int GetColumnParams(_COLUMN_PARAM**) override { return 0; }
    void OnRowAdd() override {}
    void OnRowEdit(bool) override {}
    int CompareRows(long, long, int, _SORTFIELD*) override { return 0; }
    bool Filter(const char*, INT_PTR) override { return false; }
    double GetCellData(const void*, int, char*, unsigned) override { return 0; }
    std::string GetCatalogTitle() override { return {}; }

    // The address the catalog's requests carry as their sender.
    const void* From() const { return this->Sender(); }

    CInfoAuthorityValidity lastValidity;

protected:
    std::shared_ptr<Record> m_record;
};

// The users catalog as the router sees it: it is never the owner of a
// request by its table, only by being the sender.
class UsersCatalog : public RecordingCatalog<korrin::CATALOG_USERS>, public korrin::IUsersCatalogRouting
{
public:
    using RecordingCatalog::RecordingCatalog;

    int WaitingRequestNumber() const override { return waiting; }
    void RefreshCurrentUserCard(int catalogType) override { m_record->cardRefreshes.push_back(catalogType); }
    void OnUserFilterPreset(int action, const std::string& name) override { presets.emplace_back(action, name); }
    bool ReadModifyReply(const IRequestInfo&, CAlert& body) override
    {
        std::string first;
        body >> first;
        m_record->readReplies.push_back(first);
        return true;
    }

    void UnLockUI() override
    {
        ++unlocked;
        RecordingCatalog::UnLockUI();
    }

    int waiting = 0;
    int unlocked = 0;
    std::vector<std::pair<int, std::string>> presets;
};

class ClassesCatalog : public RecordingCatalog<korrin::CATALOG_SEC_CLASSES>, public korrin::ISecClassesRouting
{
public:
    using RecordingCatalog::RecordingCatalog;

    void OnMergedSaveFailed(const IRequestInfo& request) override
    {
        ++m_record->mergedFailures;
        lastError = request.GetErrorDesc();
    }
    void OnMarketChanged(const void*) override { ++m_record->marketChanges; }
    void RefreshEditDialog() override { ++refreshes; }

    std::string lastError;
    int refreshes = 0;
};

// The class-groups catalog: the ids of a stored group's member rows.
class GroupsCatalog : public RecordingCatalog<korrin::CATALOG_CLASS_GROUPS>, public korrin::IClassGroupsRouting
{
public:
    using RecordingCatalog::RecordingCatalog;

    void OnMemberIds(const IRequestInfo&, const std::vector<int>& ids, int newRowId) override
    {
        memberIds.push_back(ids);
        newRows.push_back(newRowId);
    }

    std::vector<std::vector<int>> memberIds;
    std::vector<int> newRows;
};

// The reply data of a modify request: table, result, error text, database
// error text, the unused number and the new row, then what follows.
inline CAlert ModifyBody(const std::string& table, int success, const std::string& error = {},
                         const std::string& databaseError = {}, int newRow = -1)
{
    CAlert body;
    body << table << success << error << databaseError << -1 << newRow;
    return body;
}

// ParseAlert over the bytes of a reply.
inline bool Route(CPluginMivo& plugin, std::string reply, int* result = nullptr)
{
    return plugin.ParseAlert(reply.data(), static_cast<int>(reply.size()), result);
}

// The message boxes shown so far, as "caption|text".
inline std::vector<std::string> BoxTexts()
{
    std::vector<std::string> texts;
    for (const win32ui::MessageBoxRecord& box : win32ui::MessageBoxLog())
        texts.push_back(box.caption + "|" + box.text);
    return texts;
}

// What both router fixtures keep: the plug-in, its global information and
// the catalogs a test opens on the plug-in's list.
template <class Plugin>
class RoutingFixture : public korrin_test::KorrinModelTest
{
protected:
    // Removes every open catalog from the list and deletes it.
    void CloseAll()
    {
        for (ICatalog* catalog : m_owned)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        m_owned.clear();
    }

    // A catalog of the plug-in's list, deleted by CloseAll.
    template <class Catalog>
    Catalog* Open(const std::string& table, std::shared_ptr<Record> record)
    {
        auto* catalog = new Catalog(info, table, std::move(record));
        plugin.AddCatalog(catalog);
        m_owned.push_back(catalog);
        return catalog;
    }

    Plugin plugin;
    CGlobalInfo* info = nullptr;
    std::vector<ICatalog*> m_owned;
};
} // namespace routing_test
