// The export dialog of the client codes (kind 0) or of the rights on news
// agencies (kind 1). One object per kind serves every opening of that kind
// (the plug-in keeps them until the process ends); the dialog's window and
// its export come with the export files.
#pragma once

class CGlobalInfo;

class CDlgExportData
{
public:
    enum Kind : int
    {
        KIND_CLIENT_CODES = 0,
        KIND_NEWS_RIGHTS = 1,
    };

    // Keeps the global info (not owned; it outlives the dialog).
    CDlgExportData(CGlobalInfo* globalInfo, int kind);
    CDlgExportData(const CDlgExportData&) = delete;
    CDlgExportData& operator=(const CDlgExportData&) = delete;
    virtual ~CDlgExportData();

    int GetKind() const { return m_kind; }
    CGlobalInfo* GetGlobalInfo() const { return m_globalInfo; }

private:
    CGlobalInfo* m_globalInfo;
    int m_kind;
};
