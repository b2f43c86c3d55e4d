// The server's certificate store ("SERVER_CRYPTO_STORAGE", catalog type 40):
// the list of the certificates it holds, adding a certificate file to it
// and deleting certificates from it. No window of its own: the storage
// dialog makes it, owns it, adds it to the plug-in's catalogs so that
// replies reach it, and hears every result through IServerStorageDialog.
// Window thread only; nothing here waits for the server.
#pragma once

#include "kit/WindowlessCatalog.h"

#include "velcore/records/KeyRecords.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CAlert;
class CGlobalInfo;

namespace korrin
{
// What the certificate-storage dialog offers its catalog.
class IServerStorageDialog
{
public:
    enum Update : int
    {
        UPDATE_LIST = 0,    // the list was read again
        UPDATE_ADDED = 1,   // a certificate was added (null: a plain file, read the list again)
        UPDATE_DELETED = 2, // a certificate was deleted
    };
    virtual void UpdateData(int kind, const CInfoCryptoKey* certificate) = 0;
    // The owner of the catalog's error boxes.
    virtual HWND GetStorageWindow() = 0;

protected:
    ~IServerStorageDialog() = default;
};

// The whole file in standard Base64 (padded, no line breaks); its length
// goes to size. A file that cannot be read (missing, not a plain file,
// longer than an int can count) gives an empty text and leaves size alone.
std::string ReadFileAsBase64(const std::string& path, int* size);
} // namespace korrin

class CCatalogServerStorage : public korrin::CWindowlessCatalog
{
public:
    static constexpr int CATALOG_TYPE = 40;
    static constexpr const char* TABLE_NAME = "SERVER_CRYPTO_STORAGE";
    static constexpr const char* PROVIDER = "cryptopro";
    static constexpr int COMMAND_ADD = 1;
    static constexpr int COMMAND_DELETE = 2;
    static constexpr unsigned TEXT_ADD_FAILED = 2088;
    static constexpr unsigned TEXT_DELETE_FAILED = 2091;
    static constexpr unsigned TEXT_ERROR_CAPTION = 50130;

    // Makes the request object of the reads; sends nothing.
    CCatalogServerStorage(CGlobalInfo* globalInfo, korrin::IServerStorageDialog* dialog);
    ~CCatalogServerStorage() override;

    IRequestInfo* GetCatalogReqInfo() override { return m_request.get(); }
    // The list read again ("GetTable", this catalog the sender, so that the
    // reply comes back here), waiting for it when asked.
    void QueryCatalog(bool wait) override;
    // Only a reply to this catalog's own read: the list is replaced by its
    // rows and the dialog told.
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    // The answer to an add or a delete: the dialog is told, or an error box
    // shown over it.
    void OnModifyReply(const IRequestInfo* reply) override;
    bool IsOwnRequest(const IRequestInfo* request) override;

    // Reads the list again without waiting; false while not connected.
    bool Refresh();
    // "ADD": the file, with the certificate's description when given (null:
    // a plain file). False when nothing went out.
    bool AddCertificate(const std::string& path, const CInfoCryptoKey* certificate);
    // "DELETE" of the certificate; null sends nothing and answers false.
    bool DeleteCertificate(const CInfoCryptoKey* certificate);

    const std::vector<CInfoCryptoKey>& GetCertificates() const { return m_certificates; }
    // The dialog going away lets go of its catalog first.
    void ForgetDialog() { m_dialog = nullptr; }

    // The "DATA" of a command: delete {1, provider, {{authority, owner,
    // number}}}; add with a certificate {1, provider, {authority, owner,
    // number}, content, size}; add without one {0, provider, content, size}.
    static CAlert BuildCommandData(int kind, const CInfoCryptoKey* certificate, const std::string& content, int size);

private:
    bool SendCommand(int kind, const CInfoCryptoKey* certificate, const std::string& path, bool plainFile);

    std::unique_ptr<IRequestInfo> m_request;
    std::vector<CInfoCryptoKey> m_certificates;
    korrin::IServerStorageDialog* m_dialog;
    CGlobalInfo* m_globalInfo;
};
