// The extended application object: its settings live under a registry
// section path of its own, "Software\<key>\<profile>\<base>\", where the
// base is "Workspace" unless SetRegistryBase named another.
#pragma once

#include "afxsettingsstore.h"
#include "afxwin.h"

class CWinAppEx : public CWinApp
{
    DECLARE_DYNAMIC(CWinAppEx)
public:
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE);

    BOOL SetRegistryBase(LPCSTR sectionName = nullptr);
    LPCSTR GetRegistryBase() const { return m_strRegSection; }
    // The base path, with sectionAdd and a '\\' added when given.
    CString GetRegSectionPath(LPCSTR sectionAdd = "");

protected:
    CString m_strRegSection;
};

// "Software\<key>\<profile>\<postfix>\" of the application (the key part is
// left out without a registry key), or profileName as it is when given.
CString AFXAPI AFXGetRegPath(LPCSTR postfix, LPCSTR profileName = nullptr);
