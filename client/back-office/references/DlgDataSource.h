// The edit panel of the data sources catalog: where a plug-in of the
// platform finds its data (plug-in type, source and access kind, server,
// database, file, connections) and how it logs on. Changes are seen by
// watching the controls, not by comparing records. The password is never
// shown: it is typed in the password dialog and goes to the server only
// when one was typed (an empty one keeps the stored password).
// Window thread only.
#pragma once

#include "references/DlgDataSourceIds.h"

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/records/ReferenceRecords.h"

#include <string>

class CDlgDataSource : public CDlgCatalog, public DlgDataSourceIds
{
public:
    static constexpr int NEW_SOURCE = 2147482647;

    static constexpr unsigned TEXT_PLUGIN_WEB = 40078;   // "webMIVO"
    static constexpr unsigned TEXT_MYSQL_BASE = 40081;   // "MySQL base"
    static constexpr unsigned TEXT_ODBC = 25504;         // "ODBC"
    static constexpr unsigned TEXT_LOGIN = 25502;        // "login"
    static constexpr unsigned TEXT_DOMAIN = 25503;       // "domain name"
    static constexpr unsigned TEXT_UNKNOWN_TYPE = 40303; // "Error fill data source 'data type' with value '%s', ..."
    static constexpr unsigned TEXT_ERROR = 50130;
    static constexpr int NAME_LIMIT = 128;
    static constexpr int PATH_LIMIT = 260;

    // The password dialog: true after OK with the typed text. The default
    // opens the plug-in's dialog 253 when the plug-in has one.
    class PasswordEditor
    {
    public:
        virtual ~PasswordEditor() = default;
        virtual bool Edit(HWND owner, bool newSource, std::string& password);
    };

    CDlgDataSource(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    ~CDlgDataSource() override;
    CDlgDataSource(const CDlgDataSource&) = delete;
    CDlgDataSource& operator=(const CDlgDataSource&) = delete;

    // Not owned; null goes back to the default.
    void SetPasswordEditor(PasswordEditor* editor) { m_passwordEditor = editor; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    bool SetInfo(const void* record, bool ask) override;
    bool IsInsertMode(const void* record) override;
    bool IsChanged(const void* first, const void* second) override;
    void FillFieldsByInfo(const void* record) override;
    void GetInfoFromFields(void* record) override;
    using CDlgCatalog::EnableControls;
    void EnableControls(const void* record) override;
    int CheckInputFields(int show) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;

    bool IsModified() const { return m_modified; }
    bool HasNewPassword() const { return !m_newPassword.empty(); }

private:
    const CInfoDataSource* ShownRecord() const;
    void UpdateDependentControls();
    void ApplyTypeRule();
    void ApplyAccessRule();
    void MarkModified();
    std::string SelectedText(int id);
    void ClearPassword();

    // Kept only until the record is saved or another one is shown; wiped
    // before it is let go.
    std::string m_newPassword;
    bool m_modified = false;
    bool m_filling = false;
    PasswordEditor m_defaultEditor;
    PasswordEditor* m_passwordEditor = nullptr;
};
