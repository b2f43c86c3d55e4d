// What a dealer-library change altered: the comparison page of the library
// file as it was when the library was last opened against the file the
// change saved, shown in the HTML report viewer inside a modal, resizable
// window (template 113) that has no buttons and is closed by its caption.
#pragma once

#include "velcore/dialogs/MivoResizableDialog.h"

#include "DlgDeallibDifferencesIds.h"

#include <functional>
#include <memory>
#include <string>

class FileTime;

namespace Maudit
{
class CInfoAuditLog;

// A new empty file with a name of its own in $TMPDIR (else /tmp): the
// prefix, four hexadecimal digits and ".tmp", created exclusively with mode
// 0600 (a name already taken is passed over for the next). The file is
// deleted with the object. When no file can be made the path is empty and
// Error() says why.
class CTempFile
{
public:
    explicit CTempFile(const std::string& prefix);
    ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    const std::string& GetPath() const { return m_path; }
    const std::string& Error() const { return m_error; }
    // Writes the bytes through the descriptor the file was created with and
    // closes it; false (with Error) when they did not all reach the file.
    bool WriteAndClose(const std::string& bytes);

private:
    std::string m_path;
    std::string m_error;
    int m_descriptor = -1;
};

class DlgDeallibDifferences : public MivoResizableDialog, public DlgDeallibDifferencesIds
{
public:
    DlgDeallibDifferences(CGlobalInfo* globalInfo, const std::string& caption, const std::string& pagePath,
                          CWnd* parent = nullptr);

    // The viewer inside; null before the window opens, after it closes or
    // when the viewer could not be made.
    void* ReportWindow() const { return m_report; }

protected:
    BOOL OnInitDialog() override;
    void InitResizing() override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::string m_caption;
    std::string m_pagePath;
    void* m_report = nullptr;
};

// The last opening of the dealer library before a time, as the log catalog
// asks the server for it: the record (the caller's), or null when there was
// none. Throws what the request throws.
using DeallibOpenQuery = std::function<std::unique_ptr<CInfoAuditLog>(const FileTime& before)>;

// The details panel's Compare command for a full entry: for a dealer-library
// change it fetches the library as last opened before the change, writes
// the comparison page into a temporary file and shows it in the differences
// window under the caption (the action's blob parameter name); the file is
// deleted when the window closes. Nothing happens for another action, for a
// missing entry, or when the library was never opened before. Errors are
// shown through the global info over the panel.
void CompareDealerLibrary(CGlobalInfo* globalInfo, HWND panel, const CInfoAuditLog* entry, const std::string& caption,
                          const DeallibOpenQuery& lastOpening);
} // namespace Maudit
