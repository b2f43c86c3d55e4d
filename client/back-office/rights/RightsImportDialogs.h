// The rights-import tool windows (dialog 203): the client-code import (tool
// 203, command "CLIENT_CODES", catalog type 68) and the news-agency import
// (tool 212, "NEWS_AGENCIES", catalog type 59), and the report of the codes
// the server could not process (dialog 3637). The common dialog reads the
// file (RightsImport.h), sends its entries in batches, one request at a
// time, each sent when the reply of the one before arrives, and shows the
// result. The plug-in keeps one object of each kind and routes the
// "IMPORT" replies to it.
//
// User-interface thread only.
#pragma once

#include "rights/RightsImport.h"
#include "rights/RightsImportDialogsIds.h"

#include "velcore/dialogs/Dlg.h"

#include <memory>
#include <set>
#include <string>

class CAlert;
class IRequestInfo;

namespace korrin
{
// What the plug-in's reply router needs of a tool dialog that sends
// rights-import commands (table "IMPORT"); it finds the dialog by it.
class IRightsImportRouting
{
public:
    virtual ~IRightsImportRouting() = default;
    virtual void OnImportReply(const IRequestInfo& request, CAlert& data) = 0;
    // A reply the server marked as failed, after the plug-in showed its
    // text: the server dropped the run's session.
    virtual void OnImportFailed(const IRequestInfo&) {}
};
} // namespace korrin

namespace korrin::rightsimport
{
inline constexpr unsigned DIALOG_ID = RightsImportIds::IDD;
inline constexpr unsigned REPORT_DIALOG_ID = RightsImportIds::IDD_REPORT;
inline constexpr unsigned NEWS_TOOL_ID = 212;
inline constexpr int PERM_ID = 136;
inline constexpr int CLIENT_CODES_CATALOG = 68;
inline constexpr int NEWS_CATALOG = 59;

// The controls of both windows, by their short names.
using enum RightsImportIds::Control;
} // namespace korrin::rightsimport

class CDlgImportUserPerms : public CDlg, public IDlgTool, public korrin::IRightsImportRouting
{
public:
    CDlgImportUserPerms(const CDlgImportUserPerms&) = delete;
    CDlgImportUserPerms& operator=(const CDlgImportUserPerms&) = delete;
    ~CDlgImportUserPerms() override;

    // ------------------------------------------------------------ IDlgTool
    int GetPermId() override { return korrin::rightsimport::PERM_ID; }
    std::string GetTitle() override;

    // ------------------------------------------------------------- dialog
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnClose() override;
    void OnConnectionEvent(int connected) override;
    void OnDestroy() override;
    void EnableControls() override;

    // ------------------------------------------------ IRightsImportRouting
    void OnImportReply(const IRequestInfo& request, CAlert& data) override;
    void OnImportFailed(const IRequestInfo& request) override;

    const std::string& GetCommandName() const { return m_commandName; }
    int GetCatalogType() const { return m_catalogType; }
    bool IsImporting() const { return m_importing; }
    bool IsCancelRequested() const { return m_cancelRequested; }
    int GetTotalCount() const { return m_data.totalCount; }
    int GetBatchLimit() const { return m_data.batchLimit; }
    int GetSentCount() const { return m_sentCount; }
    int GetSucceededCount() const { return m_succeededCount; }
    const std::set<std::string>& GetFailedCodes() const { return m_failedCodes; }
    const korrin::rightsimport::ImportData& GetImportData() const { return m_data; }

protected:
    // A kind's import: what it asks the server for (command, catalog type)
    // and what it says (the caption, the results text of a cancelled run).
    CDlgImportUserPerms(CGlobalInfo* globalInfo, korrin::rightsimport::ImportKind kind, const char* commandName,
                        int catalogType, unsigned titleText, unsigned cancelledText);

    std::string GetCancelledText() const;
    // After the common reading; the news import reads its option here.
    virtual void AfterRead() {}
    virtual int AutoAddViewNews() const { return 0; }
    // What the reading asks its questions of: the plug-in's catalogs.
    virtual std::unique_ptr<korrin::rightsimport::ImportLookups> MakeLookups();

    korrin::rightsimport::ImportData m_data;

private:
    void BrowseImportFile();
    bool ReadImportFile();
    void StartImport();
    void SendNextBatch(bool first);
    void OnServerBusy();
    void FinishImport(bool completed);
    void ClearLists();
    void SetProgress(int position);

    korrin::rightsimport::ImportKind m_kind;
    std::string m_commandName;
    unsigned m_titleText;
    unsigned m_cancelledText;
    HMODULE m_richEditModule = nullptr;
    int m_catalogType;
    bool m_importing = false;
    bool m_cancelRequested = false;
    int m_sentCount = 0;
    int m_succeededCount = 0;
    std::set<std::string> m_failedCodes;
};

class CDlgImportUserClientCodesPerms : public CDlgImportUserPerms
{
public:
    explicit CDlgImportUserClientCodesPerms(CGlobalInfo* globalInfo);
};

class CDlgImportUserNewsPerms : public CDlgImportUserPerms
{
public:
    explicit CDlgImportUserNewsPerms(CGlobalInfo* globalInfo);
    // The tool's own identifier; the template is 203 all the same.
    unsigned long GetID() override { return korrin::rightsimport::NEWS_TOOL_ID; }
    int GetAutoAddViewNews() const { return m_autoAddViewNews; }

protected:
    void AfterRead() override;
    int AutoAddViewNews() const override { return m_autoAddViewNews; }

private:
    int m_autoAddViewNews = 0;
};

// The final report when some codes failed: a read-only rich edit.
class CDlgImportShowReport : public CDlg
{
public:
    CDlgImportShowReport(CGlobalInfo* globalInfo, const std::string& report);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    const std::string& GetReport() const { return m_report; }

private:
    std::string m_report;
};
