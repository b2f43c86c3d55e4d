// A catalog without a window: what the plug-in's catalog list drives of a
// catalog that only reads (one record, one user's rows) and shows nothing.
// Every operation of the catalog interface does nothing here; a windowless
// catalog gives its request object and overrides what it answers.
#pragma once

#include "velcore/catalog/Catalog.h"

namespace korrin
{
class CWindowlessCatalog : public ICatalog
{
public:
    CWindowlessCatalog() = default;
    CWindowlessCatalog(const CWindowlessCatalog&) = delete;
    CWindowlessCatalog& operator=(const CWindowlessCatalog&) = delete;

    void QueryCatalog(bool) override {}
    bool OnGetTableReply(const IRequestInfo*, CAlert&, int) override { return false; }
    bool IsCatalogType(int) override { return false; }
    void UpdateDlgEditData(int) override {}
    void OnModifyReply(const IRequestInfo*) override {}
    void Fill() override {}
    void Clear() override {}
    bool IsOwnRequest(const IRequestInfo*) override { return false; }
    void OnNotice(int, int) override {}
    CDlgCatalog* GetDlgEdit() override { return nullptr; }
    CDlg* GetDlgTemplates() override { return nullptr; }
    CDlgFilters* GetDlgFilters(int, bool) override { return nullptr; }
    CDlgFilters* GetDlgFilters() override { return nullptr; }
    void OnListContextMenu(int, int, int) override {}
    void SetResourcesByLocale() override {}
    void OnRowDelete(int) override {}
    void OnConnectionEvent(int) override {}
    void OnCatalogUpdated(_CATALOG_TYPE, const void*) override {}
    bool ProcessMessage(MSG*) override { return false; }
    void AddEmptyRow() override {}
    int OnCloseApp() override { return 0; }
    void SendAlert(const void*) override {}
    bool IsObjectInFilter(const void*, const char*, const void*) override { return false; }
    int ShowContextMenu(const void*) override { return 0; }
    void AfterUpdateInfo(const IRequestInfo*, const void*) override {}
    int GetColumnParams(_COLUMN_PARAM**) override { return 0; }
    void GetData(CArchive&) override {}
};
} // namespace korrin
