// Export of a catalog's table to a file the user picks: an Excel workbook
// (".xlsx") or a comma-separated text (".csv"). Despite its name the worker
// has no template of its own: it shows the save-file dialog and message
// boxes. CCommonPathes remembers, per group of file dialogs, the folder used
// last ([LOADING_DLG_PATH] of "Pathes.ini" in the program's folder).
// User-interface thread only.
#pragma once

#include "velcore/records/RecordShape.h"

#include "windows.h"

#include <string>

class CWndTable;

// Groups of file dialogs that share a remembered folder.
enum PATH_BY_GROUPE : int
{
    PATH_DEFAULT = 0,
    PATH_GROUP1 = 1,
    PATH_GROUP2 = 2,
    PATH_GROUP3 = 3,
    PATH_TABLE_EXPORT = 4,
    PATH_GROUP5 = 5,
    PATH_GROUP6 = 6,
    PATH_AUDIT_EXPORT = 7
};

enum _CRYPTO_TYPE : int;

class VELCORE_API CCommonPathes
{
public:
    // The group's folder; the user's documents folder when none is kept or
    // the kept one no longer exists.
    static void GetStringByType(PATH_BY_GROUPE group, std::string& path);
    // Keeps path for the group when it exists, else the documents folder.
    static void SetStringByType(PATH_BY_GROUPE group, const std::string& path);
    // The same for the key-file dialogs of a certificate provider type; a
    // type without a folder leaves path as it is and writes nothing.
    static void GetStringByCRType(_CRYPTO_TYPE type, std::string& path);
    static void SetStringByCRType(_CRYPTO_TYPE type, const std::string& path);
};

class VELCORE_API CDlgExportToFile
{
public:
    enum Format : int
    {
        FORMAT_XLSX = 1,
        FORMAT_CSV = 3
    };

    // The table is not owned; nothing happens for a null table.
    explicit CDlgExportToFile(CWndTable* table);
    virtual ~CDlgExportToFile();
    CDlgExportToFile(const CDlgExportToFile&) = delete;
    CDlgExportToFile& operator=(const CDlgExportToFile&) = delete;

    // The whole command: the parent owns the dialogs; the file is chosen and,
    // when one was, written.
    void DoExport(HWND parent);

    // The save dialog: true with the file name and format set when a file was
    // chosen.
    bool ChooseFile();
    // Writes the chosen file in its format, asking first before an existing
    // file is replaced; every outcome is told in a message box but "No".
    // True when the file was written.
    bool SaveFile();

    const std::string& GetFileName() const { return m_fileName; }
    int GetFormat() const { return m_format; }

protected:
    HWND m_parent = nullptr;
    CWndTable* m_table;
    std::string m_fileName;
    int m_format = FORMAT_CSV;
};

// The catalog window's Export command: builds the worker for the table
// window (a CWndTable's window) and runs it with owner as the parent of its
// dialogs. Nothing for a window that is no table window.
VELCORE_API void ExportTableDialog(HWND table, HWND owner);
