// The user card's editors of a user's signature keys (dialog 205): the
// certificates of one certificate provider (added from certificate files),
// the KA keys (typed in dialog 222) and the Verba keys (a key identifier read
// from a key file). Each editor works on a copy of the card's keys; after OK
// the card asks whether the set changed and, if so, takes Edited(). In
// read-only mode the commands still work on the copy, but OK stays disabled.
//
// List rows carry the address of their record in the edited map (map nodes
// stay put while they are listed). Modal, window thread only.
#pragma once

#include "users/DlgEditUserKeysIds.h"
#include "common/keys/UserKeySets.h"

#include "velcore/dialogs/ResizableDlg.h"

#include "Domain/CInfoUser.h"

#include <rowvane.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korrin::keys
{
// The window's ids by their short names.
using enum DlgEditUserKeysIds::Dialog;
using enum DlgEditUserKeysIds::Control;

inline constexpr unsigned TEXT_KEY_FILE_FILTER = 2034; // "*.* All files|*.*|*.nump Certificate file|*.nump||"
inline constexpr unsigned TEXT_YES_CELL = 50184;
inline constexpr unsigned TEXT_NO_CELL = 50185;

// The strip options every key editor's list takes.
inline constexpr STRIPOPTIONS kKeyListStrips{20, 1, 15790320, 0, 0};

// "Yes" for a flag that is the letter y, "No" otherwise.
std::string YesNoText(const std::string& flag);
// An assign or revoke date as the user's short date: "" for 0 and for the
// empty date 01.01.1900.
std::string KeyDateText(const FILETIME& time);
// An effective or expiration date: "" only for 0.
std::string CertificateDateText(const FILETIME& time);

// One cell of a key list: the text a record shows in a column.
template <class Record>
using KeyCell = std::string (*)(const Record&);

// The cells that show one field of the record: as it stands, as a key
// date, as a certificate date, or as "Yes"/"No".
template <class Record, std::string Record::*field>
std::string FieldCell(const Record& key)
{
    return key.*field;
}
template <class Record, FILETIME Record::*field>
std::string KeyDateCell(const Record& key)
{
    return KeyDateText(key.*field);
}
template <class Record, FILETIME Record::*field>
std::string CertificateDateCell(const Record& key)
{
    return CertificateDateText(key.*field);
}
template <class Record, std::string Record::*field>
std::string YesNoCell(const Record& key)
{
    return YesNoText(key.*field);
}

// The list's cell callback over a table of cells: column c (from 1) shows
// cells[c - 1] of the row's record.
template <class Record, const KeyCell<Record>* cells, int count>
int CALLBACK KeyCellText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size, tagROWVANE_NUMBER*)
{
    if (datum == 0 || datum == ROWVANE_NO_DATA || buffer == nullptr || size <= 0 || column < 1 || column > count)
        return 0;
    const std::string text = cells[column - 1](*reinterpret_cast<const Record*>(datum));
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    text.copy(buffer, length);
    buffer[length] = '\0';
    return 1;
}

// The default order of a key list: by user, then by the text field, byte by
// byte.
template <class Record, std::string Record::*field>
int CALLBACK KeyOrder(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const bool hasFirst = first != 0 && first != ROWVANE_NO_DATA;
    const bool hasSecond = second != 0 && second != ROWVANE_NO_DATA;
    if (!hasFirst || !hasSecond)
        return hasFirst - hasSecond;
    const auto* a = reinterpret_cast<const Record*>(first);
    const auto* b = reinterpret_cast<const Record*>(second);
    if (a->m_userId != b->m_userId)
        return a->m_userId < b->m_userId ? -1 : 1;
    const int order = (a->*field).compare(b->*field);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// What an editor's list is: its columns (element 0 the row number's, no
// column of the list), cells, default order, and the settings path its
// placement and column widths are kept under.
struct KeyListShape
{
    const _COLUMN_PARAM* columns;
    int count;
    ListTextCallback text;
    ListCompareCallback order;
    const char* settingsPath;
};

// A card's map (any keys) as the editor's map: each record under MapKeyOf.
template <class Record>
std::map<std::string, Record> ByEditorKeys(const std::map<std::string, Record>& keys)
{
    std::map<std::string, Record> result;
    for (const auto& entry : keys)
        result.emplace(MapKeyOf(entry.second), entry.second);
    return result;
}
} // namespace korrin::keys

class CDlgEditUserCryptoKeysBase : public CResizableDlg
{
public:
    CDlgEditUserCryptoKeysBase(CGlobalInfo* globalInfo, bool readOnly, const korrin::keys::KeyListShape& shape);
    ~CDlgEditUserCryptoKeysBase() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void InitResizing() override;
    void OnDestroy() override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void VKOnRowAdd(int listId) override;
    void VKOnRowDelete(int listId) override;
    void EnableControls() override;
    std::string GetSettingsDefaultPath() override { return m_shape.settingsPath; }

    bool IsReadOnly() const { return m_readOnly; }

    // The buttons' work; each answers whether the edited map changed.
    virtual bool Add() = 0;
    virtual bool Edit() { return false; }
    virtual bool Delete() = 0;

protected:
    // What an editor's key set tells its base.
    virtual bool Unchanged() const = 0;
    // The records of the edited map in map order.
    virtual std::vector<const void*> Records() const = 0;
    // The preselected key's record in the edited map (then forgotten), or
    // null.
    virtual const void* TakePreselected() = 0;
    // The record's flag behind a check box (sign, encrypt, revoked), or null
    // for a box the editor does not offer.
    virtual std::string* Flag(void* record, int box) = 0;
    // Sign and encrypt follow the selection; the Verba editor has neither.
    virtual bool HasUseFlags() const { return true; }
    virtual bool HasEdit() const { return false; }

    // Every row again, the preselected or the first one selected.
    void Fill();
    void AddRow(const void* record, bool select);
    void RemoveRow(const void* record);
    void SelectFirst();
    void* Selected() const;
    void RedrawRow(const void* record);

    korrin::keys::KeyListShape m_shape;
    HWND m_list = nullptr;
    bool m_listReady = false;
    bool m_readOnly;
};

// An editor over one key set of one user: the copies of the card's keys,
// the user the added keys belong to and the key to select first.
template <class Record>
class TUserKeysEditor : public CDlgEditUserCryptoKeysBase
{
public:
    using Map = std::map<std::string, Record>;

    TUserKeysEditor(CGlobalInfo* globalInfo, const Map& keys, const Mivo::CInfoUser& user, const Record* selected,
                    bool readOnly, const korrin::keys::KeyListShape& shape)
        : CDlgEditUserCryptoKeysBase(globalInfo, readOnly, shape), m_keys(korrin::keys::ByEditorKeys(keys)),
          m_user(user), m_preselected(selected != nullptr ? *selected : Record())
    {
    }

    korrin::keys::UserKeySet<Record>& Keys() { return m_keys; }
    const Map& Edited() const { return m_keys.Edited(); }
    bool IsUnchanged() const { return m_keys.IsUnchanged(); }

    // The selected row leaves the list and its record the set.
    bool Delete() override
    {
        const auto* selected = static_cast<const Record*>(Selected());
        if (selected == nullptr)
            return false;
        const Record record = *selected;
        RemoveRow(selected);
        EraseRecord(record);
        SelectFirst();
        EnableControls();
        return true;
    }

protected:
    // How a deleted record leaves the set: the first record equal to it.
    virtual void EraseRecord(const Record& record) { m_keys.EraseFirstEqual(record); }
    bool Unchanged() const override { return m_keys.IsUnchanged(); }
    std::vector<const void*> Records() const override
    {
        std::vector<const void*> records;
        for (const auto& entry : m_keys.Edited())
            records.push_back(&entry.second);
        return records;
    }
    const void* TakePreselected() override
    {
        if (m_preselected.m_userId == -1)
            return nullptr;
        for (const auto& entry : m_keys.Edited())
            if (entry.second == m_preselected)
            {
                m_preselected = Record();
                return &entry.second;
            }
        return nullptr;
    }

    korrin::keys::UserKeySet<Record> m_keys;
    Mivo::CInfoUser m_user;
    Record m_preselected;
};

// The certificates of one provider (1-4, 7, 9).
class CDlgEditUserCryptoKeys : public TUserKeysEditor<CInfoCryptoKey>
{
public:
    CDlgEditUserCryptoKeys(CGlobalInfo* globalInfo, const Map& keys, int providerType, const Mivo::CInfoUser& user,
                           const CInfoCryptoKey* selected, const std::string& userEmail, bool readOnly);

    int OnOK() override;
    bool Add() override;

    // What Add does with the certificates read from a file (fileName
    // without folder): the e-mail question, the completion, the insertion,
    // the defaults of a one-certificate file and the rows.
    bool TakeCertificates(const std::vector<CInfoCryptoKey>& certificates, const std::string& fileName);

    FILETIME LastExpiration() const { return m_lastExpiration; }
    int ProviderType() const { return m_providerType; }

protected:
    std::string* Flag(void* record, int box) override;

private:
    int m_providerType;
    std::string m_userEmail;
    std::optional<std::string> m_lastAddedKey;
    FILETIME m_lastExpiration{};
};

// The KA keys (provider 5), typed in dialog 222.
class CDlgEditUserKAKeys : public TUserKeysEditor<CInfoCryptoKey>
{
public:
    CDlgEditUserKAKeys(CGlobalInfo* globalInfo, const Map& keys, const Mivo::CInfoUser& user,
                       const CInfoCryptoKey* selected, bool readOnly);

    bool Add() override;
    bool Edit() override;

    // After the small dialog's OK: the key inserted (a taken map key drops
    // it), replacing `old` when given; an edit onto another key's place
    // keeps the old key. True when the map changed.
    bool TakeKey(const CInfoCryptoKey& key, const CInfoCryptoKey* old);

protected:
    // The small dialog over key (null: a new one); true after its OK, the
    // edited key then in result.
    virtual bool RunKeyDialog(const CInfoCryptoKey* key, CInfoCryptoKey& result);

    std::string* Flag(void* record, int box) override;
    bool HasEdit() const override { return true; }
    // A KA key leaves the set by its map key.
    void EraseRecord(const CInfoCryptoKey& record) override;
};

// The Verba keys (provider 6): a key identifier read from a key file.
class CDlgEditUserVerbaKeys : public TUserKeysEditor<CInfoVerbaKey>
{
public:
    CDlgEditUserVerbaKeys(CGlobalInfo* globalInfo, const Map& keys, const Mivo::CInfoUser& user,
                          const CInfoVerbaKey* selected, bool readOnly);

    bool Add() override;

    // The key of a chosen file: false, with text 25400, when it cannot be
    // read or holds no word; otherwise true when a new key was inserted.
    bool TakeKeyFile(const std::string& path);

protected:
    std::string* Flag(void* record, int box) override;
    bool HasUseFlags() const override { return false; }
};
