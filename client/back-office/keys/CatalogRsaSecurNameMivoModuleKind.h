// The catalog window "Logins for another authorization system" (table
// "RSA_SECUR_NAME", catalog type 21, the desktop kind 0). Its rows live in
// the process-wide logins store, not in a map of its own: a list row carries
// a user identifier, the store's index, and GetLoginByIndex turns it into
// the entry (the store's placeholder for -1, the login being added). The
// server streams the table in compressed parts; they are stored in part
// order. Closing the window leaves the store's content in place.
// Window thread only; the store's own lock guards every slot access.
#pragma once

#include "common/catalogs/FileStorage.h"
#include "keys/KeyCatalogShared.h"

#include <string>

namespace korrin::keycats
{
// The filter "USERKIND": {"USER_ID", user}, {"KIND", kind} and, only for a
// non-empty login, {"RSALOGIN", login}.
_CATALOG_FILTER LoginFilter(int userId, int kind, const std::string& login);
// The same as one process-wide filter. Each call rebuilds it.
const _CATALOG_FILTER* MakeLoginFilter(int userId, int kind, const std::string& login);
} // namespace korrin::keycats

class CCatalogRsaSecurNameMivoModuleKind : public TKeyCatalog<21>
{
public:
    static constexpr const char* TABLE_NAME = "RSA_SECUR_NAME";
    static constexpr int PERM_ID = 113;
    static constexpr unsigned TITLE_TEXT = 25427; // "Logins for another authorization system"
    static constexpr unsigned REMOVE_QUESTION =
        25428; // "Do You really want remove user's login \"%s\" in another system?"

    // Asks for the table at once when queryNow is set.
    CCatalogRsaSecurNameMivoModuleKind(CGlobalInfo* globalInfo, bool queryNow = true);
    ~CCatalogRsaSecurNameMivoModuleKind() override;

    // The store's placeholder for -1; the stored entry of a user identifier
    // in use; else null.
    static const korrin::CInfoAnotherSystemLogin* GetLoginByIndex(int index);
    // A list row as the user identifier it carries, and back.
    static int IndexOfRow(const void* row) { return static_cast<int>(reinterpret_cast<INT_PTR>(row)); }
    static const void* RowOfIndex(int index) { return reinterpret_cast<const void*>(static_cast<INT_PTR>(index)); }

    // ICatalog
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void Fill() override;
    using TKeyCatalog<21>::OnRowDelete;
    void OnRowDelete(int row) override;
    // row is a row index: -1 for a new login, else the user identifier.
    void SendAlert(const void* row) override;

    // ICatalogWindow
    void OnRowAdd() override;
    void OnRowEdit(bool focus) override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    using TKeyCatalog<21>::Filter;
    bool Filter(const char* text, INT_PTR parameter) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;

protected:
    // The store is emptied: its content belongs to no window.
    void DropRows() override { korrin::LoginsStorage().Reset(); }

private:
    // The first row's user identifier, in ascending order, of the entries
    // in use.
    static std::vector<int> StoredIdentifiers();
};
