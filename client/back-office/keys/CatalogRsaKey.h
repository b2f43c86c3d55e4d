// The product keys of the platform's persons (table "RSA_KEY", catalog type
// 19), kept by key identifier text; the person filter narrows them to one
// person's keys. The request builder SendRsaKeyModify serves the user card
// too. After the server took a key this catalog sent, the owner's power of
// attorney moves from the key's creation time when the product-key rule of
// the authority-validity settings is on. Window thread only.
#pragma once

#include "keys/DlgRsaKey.h"
#include "keys/KeyCatalogShared.h"

#include "velcore/records/KeyRecords.h"

#include <map>
#include <string>

// The keys by key identifier text, compared byte by byte.
class CCatalogRsaKey
    : public TKeyRows<TDatedKeyCatalog<19, CInfoRsaKey>, CInfoRsaKey, std::map<std::string, CInfoRsaKey>>,
      public korrin::keys::IRsaKeyCatalog
{
public:
    // The product key panel's duplicate test: a key of that identifier is
    // stored already.
    bool HasRsaKeyId(const std::string& keyId) const override { return FindByKeyId(keyId) != nullptr; }
    static constexpr const char* TABLE_NAME = "RSA_KEY";
    static constexpr int PERM_ID = 104;
    static constexpr unsigned TITLE_TEXT = 25404;      // "MIVO keys"
    static constexpr unsigned REMOVE_QUESTION = 25483; // "Do You really want remove MIVO key of user \"%s\"?"
    // With queryNow every key is asked for at once, without waiting.
    CCatalogRsaKey(CGlobalInfo* globalInfo, bool queryNow);

    // One modify request on "RSA_KEY" for the record with the function
    // (insert, update or delete; another function sends TABLENAME only),
    // with sender as the request's sender. False when it was not sent.
    static bool SendRsaKeyModify(CGlobalInfo* globalInfo, const CInfoRsaKey& record, const std::string& function,
                                 const void* sender);
    // The process-wide filter "PERSON" with {"PERSON_ID", person}; null (every
    // key) for a negative person. Valid until the next call.
    static const _CATALOG_FILTER* MakePersonKeyFilter(int person);
    const _CATALOG_FILTER* PersonFilter(int person) { return MakePersonKeyFilter(person); }

    // Replaces target's content with a copy of the keys; nothing for null or
    // the catalog's own map.
    void CopyKeys(Keys* target) const;
    // The stored key whose key text equals text exactly, or null.
    const CInfoRsaKey* FindByKeyText(const std::string& text) const;
    // The stored key with that identifier text, or null.
    const CInfoRsaKey* FindByKeyId(const std::string& keyId) const;
    // The keys by key number, as the card's lookups take them.
    std::map<int, CInfoRsaKey> GetKeys() const;

    // ICatalog
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    using TKeyCatalog<19>::OnRowDelete;
    void OnRowDelete(int row) override;
    void SendAlert(const void* row) override;

    // ICatalogWindow
    void OnRowAdd() override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;

protected:
    // From the key's creation time by the product-key rule.
    void ExtendAuthority(const CInfoRsaKey& key) override;

private:
    // The stored key moved to the active user of that person, when the users
    // catalog knows one; otherwise it keeps its user.
    void MoveToPersonsUser(CInfoRsaKey& stored, int personId);
};
