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

#include "kit/CatalogTemplate.h"

#include "velcore/ReferenceRecords.h"

#include <map>
#include <string>

class CCatalogDataSources : public CCatalogPlugin<56>
{
public:
    static constexpr const char* TABLE_NAME = "BASE_LINK";
    static constexpr int NEW_SOURCE = 2147482647;
    static constexpr unsigned TEXT_TITLE = 25500;
    static constexpr unsigned TEXT_PLUGIN_TYPE = 25501;
    static constexpr unsigned TEXT_AVAILABLE = 25435;
    static constexpr unsigned TEXT_CONFIRM_DELETE = 2004;
    static constexpr unsigned TEXT_YES = 50184;
    static constexpr unsigned TEXT_NO = 50185;
    // The delete question is cut to this many bytes, the zero included.
    static constexpr std::size_t QUESTION_LIMIT = 512;

    using SourceMap = std::map<int, CInfoDataSource>;

    // With queryNow the first GetTable goes out at once, without waiting.
    CCatalogDataSources(CGlobalInfo* globalInfo, bool queryNow);
    // The list must not point into the map once it is gone.
    ~CCatalogDataSources() override;

    // ICatalog
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void Fill() override;
    void Clear() override;
    // Every reply on "BASE_LINK", whoever sent it.
    bool IsOwnRequest(const IRequestInfo* request) override;
    CDlgCatalog* GetDlgEdit() override;
    using CCatalogPlugin<56>::OnRowDelete;
    // Asks, then deletes the row's source by its identifier.
    void OnRowDelete(int row) override;
    // The insert or update the request object's function names.
    void SendAlert(const void* row) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;

    // ICatalogWindow
    void OnRowAdd() override;
    void OnRowEdit(bool focus) override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    bool Filter(const char* text, INT_PTR parameter) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    // No right of its own: only a full administrator passes.
    int GetCatalogPermId() override { return -1; }
    std::string GetCatalogTitle() override;

    // The delete question for the source (cut to QUESTION_LIMIT).
    static std::string DeleteQuestion(const CInfoDataSource& source);
    // The 17 fields of a source as the insert and update rows carry them.
    static CAlert SourceRow(const CInfoDataSource& source);

    const SourceMap& Sources() const { return m_sources; }
    static const CInfoDataSource& EmptySource();

protected:
    SourceMap m_sources;
};
