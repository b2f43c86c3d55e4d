// The data sources (table "BASE_LINK", catalog type 56): where the
// platform's plug-ins find their data, with a plug-in type, an availability
// flag and the connection settings. The catalog keeps its rows in a map of
// its own and builds its insert, update and delete requests field by field.
// It has no right of its own: adding, editing and deleting are a full
// administrator's (as the settings menu that opens it). A typed password
// goes to the server only inside the insert or update row; the catalog does
// not keep the one the server reads out.
// Window thread only; no request of this catalog waits.
#pragma once

#include "references/DlgDataSource.h"
#include "references/RecordMapCatalog.h"

#include "velcore/records/ReferenceRecords.h"

#include <string>

class CCatalogDataSources : public TRecordMapCatalog<56, CInfoDataSource, CDlgDataSource>
{
public:
    static constexpr const char* TABLE_NAME = "BASE_LINK";
    static constexpr int NEW_SOURCE = NEW_KEY;
    static constexpr unsigned TEXT_TITLE = 25500;
    static constexpr unsigned TEXT_PLUGIN_TYPE = 25501;
    static constexpr unsigned TEXT_AVAILABLE = 25435;
    static constexpr unsigned TEXT_CONFIRM_DELETE = 2004;
    static constexpr unsigned TEXT_YES = 50184;
    static constexpr unsigned TEXT_NO = 50185;

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogDataSources(CGlobalInfo* globalInfo, bool queryNow);

    // ICatalog
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void Fill() override;
    using CCatalogPlugin<56>::OnRowDelete;
    // Asks, then deletes the row's source by its identifier.
    void OnRowDelete(int row) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;

    // ICatalogWindow
    void OnRowAdd() override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    // No right of its own: only a full administrator passes.
    int GetCatalogPermId() override { return -1; }

    // The delete question for the source (cut to 511 bytes).
    static std::string DeleteQuestion(const CInfoDataSource& source);
    // The 17 fields of a source as the insert and update rows carry them.
    static CAlert SourceRow(const CInfoDataSource& source);

protected:
    // The insert or update the request object's function names.
    CAlert SaveAlert(const CInfoDataSource& source) override;
};
