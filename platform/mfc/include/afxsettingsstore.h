// The application's settings store: registry keys under HKEY_CURRENT_USER
// (HKEY_LOCAL_MACHINE for an administrator's store), opened by path.
// A read-only store refuses to make keys and to write.
#pragma once

#include "afxwin.h"

class CSettingsStore : public CObject
{
    DECLARE_DYNAMIC(CSettingsStore)
public:
    CSettingsStore();
    CSettingsStore(BOOL admin, BOOL readOnly);
    ~CSettingsStore() override;

    // Opens an existing key (a trailing '\\' is allowed); FALSE when missing.
    virtual BOOL Open(LPCSTR path);
    // Opens the key, making it when missing; FALSE in a read-only store.
    virtual BOOL CreateKey(LPCSTR path);
    virtual void Close();

    // FALSE when the value is missing or of another kind; the out value
    // stays as it was then.
    virtual BOOL Read(LPCSTR valueName, int& value);
    virtual BOOL Read(LPCSTR valueName, DWORD& value);
    virtual BOOL Read(LPCSTR valueName, CString& value);
    // The bytes in a block of new[] the caller delete[]s.
    virtual BOOL Read(LPCSTR valueName, BYTE** data, UINT* bytes);

    virtual BOOL Write(LPCSTR valueName, int value);
    virtual BOOL Write(LPCSTR valueName, DWORD value);
    virtual BOOL Write(LPCSTR valueName, LPCSTR value);
    virtual BOOL Write(LPCSTR valueName, const BYTE* data, UINT bytes);

    virtual BOOL DeleteValue(LPCSTR valueName);
    // Deletes the key under the root with everything under it.
    virtual BOOL DeleteKey(LPCSTR path, BOOL admin = FALSE);

protected:
    HKEY m_hKey;
    HKEY m_hRoot;
    BOOL m_bReadOnly;
    BOOL m_bAdmin;
};

// Makes and owns one settings store.
class CSettingsStoreSP
{
public:
    // The user data is taken, as callers pass it, and not needed by this store.
    explicit CSettingsStoreSP(DWORD /*userData*/ = 0) {}
    ~CSettingsStoreSP();
    CSettingsStoreSP(const CSettingsStoreSP&) = delete;
    CSettingsStoreSP& operator=(const CSettingsStoreSP&) = delete;

    CSettingsStore& Create(BOOL admin, BOOL readOnly);

private:
    CSettingsStore* m_pRegistry = nullptr;
};
