// The keys of the Verba OW provider (provider type 6, table "VERBA_KEY",
// catalog type 18): for each key its owner, its Verba key identifier and
// whether it is revoked. A key is identified by its user and its Verba key
// identifier together; the map is keyed by that pair, so user 1's key "23"
// and user 12's key "3" are two keys. An update changes only the revoked
// mark. After a new table reply the list shows the row at the position it
// showed before. Window thread only.
#pragma once

#include "keys/KeyCatalogShared.h"

#include "velcore/records/KeyRecords.h"

#include <map>
#include <string>
#include <utility>

// The keys by user and Verba key identifier.
class CCatalogVerbaKey
    : public TKeyRows<TKeyCatalog<18>, CInfoVerbaKey, std::map<std::pair<int, std::string>, CInfoVerbaKey>>
{
public:
    static constexpr const char* TABLE_NAME = "VERBA_KEY";
    static constexpr int PERM_ID = 105;
    static constexpr unsigned TITLE_TEXT = 2033; // "VerbaOW Keys"
    using KeyPair = std::pair<int, std::string>;

    CCatalogVerbaKey(CGlobalInfo* globalInfo, bool queryNow);

    // The stored key of that user with that Verba key identifier, or null.
    const CInfoVerbaKey* FindByKeyText(int userId, const std::string& verbaKeyId) const;

    // ICatalog
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void Fill() override;
    using TKeyCatalog<18>::OnRowDelete;
    void OnRowDelete(int row) override;
    void SendAlert(const void* row) override;

    // ICatalogWindow
    void OnRowAdd() override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;

private:
    int m_savedRow = -1;
};
