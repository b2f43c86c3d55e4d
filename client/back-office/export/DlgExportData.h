// The export dialog (204) of the client codes (kind 0, "CC.dat") or of the
// users' rights on news agencies (kind 1, "NA.dat"). The server builds the
// text; the dialog asks for it with a report request (CZntExportData), shows
// its progress, can stop it and writes what comes back to the chosen file.
// One object per kind serves every opening of that kind (the plug-in keeps
// them until the process ends); it is a tool window of the plug-in.
//
// User-interface thread only: replies and progress notices arrive through
// the plug-in's message handling.
#pragma once

#include "export/DlgExportDataIds.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/ReferenceRecords.h"
#include "velcore/records/ReportRecords.h"

#include "Alert.h"

#include <map>
#include <string>
#include <vector>

class CGlobalInfo;
class ChangeNotification;
struct SubscriptionHandle;

namespace korrin::exportdata
{
inline constexpr int PERM_ID = 135;
inline constexpr const char* CLIENT_CODES_NAME = "EXPORT_CLIENT_CODES";
inline constexpr const char* NEWS_NAME = "EXPORT_NEWS_AGENCIES";
inline constexpr const char* STOP_KEY = "STOP_EXPORT";
inline constexpr const char* FIRMS_KEY = "USE_FIRMS";
inline constexpr const char* FILTER_KEY = "USE_FILTER";
inline constexpr const char* CODES_KEY = "CODES";

// Server statuses of a reply.
enum Status : int
{
    STATUS_DONE = 0,
    STATUS_STOP_SERVED = 1,
    STATUS_STOPPED = 2,
    STATUS_BUSY = 3,
    STATUS_FAILED = 4,
};

// The agency codes as the server reads a list of them: each in apostrophes,
// an apostrophe inside doubled, joined by commas without blanks.
std::string QuoteCodes(const std::vector<std::string>& codes);
// {"REPORTPARAMS", {{key, value}...}} of a request: client codes (useFirms),
// news agencies (the codes when filtered) or the stop.
CAlert MakeClientCodesParams(bool useFirms);
CAlert MakeNewsParams(bool useFilter, const std::vector<std::string>& codes);
CAlert MakeStopParams();
// Writes text to path with every line feed as CR LF; false when the file
// cannot be opened (nothing is written then).
bool WriteTextFile(const std::string& path, const std::string& text);

// What a reply holds.
struct ExportReply
{
    int status = -1;
    std::string errorText;
    int hasData = 0;
    std::string text; // the data texts joined, inflated when compressed
    long long lines = 0;
};
// Reads a reply's data; false for data that is no reply of an export.
bool ReadExportReply(CAlert& data, ExportReply& reply);
} // namespace korrin::exportdata

class CDlgExportData;

// One request of the dialog: an export (with its output path, watching the
// server's progress notices under the report name) or a stop.
class CZntExportData : public CReportInterface
{
public:
    CZntExportData(int mode, const std::string& path, CGlobalInfo* globalInfo, CDlgExportData* dialog);
    CZntExportData(int mode, CGlobalInfo* globalInfo, CDlgExportData* dialog);
    ~CZntExportData() override;

    // Sends the request with the parameters; true when it went out.
    bool PrepareRequest(CAlert* parameters, unsigned int flags) override;
    bool TakeReply(CAlert* reply) override;

    const std::string& GetPath() const { return m_path; }
    int GetMode() const { return m_mode; }

private:
    void OnProgress(const ChangeNotification* notification);
    void EndSubscription();

    SubscriptionHandle* m_subscription = nullptr;
    std::string m_subscribedName;
    std::string m_path;
    int m_mode;
    CDlgExportData* m_dialog;
};

class CDlgExportData : public CDlg, public IDlgTool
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
    ~CDlgExportData() override;

    int GetKind() const { return m_kind; }
    CGlobalInfo* GetGlobalInfo() const { return m_globalInfo; }
    const std::string& GetReportName() const { return m_reportName; }
    bool IsRunning() const { return m_running; }
    bool IsStopping() const { return m_stopping; }

    // ------------------------------------------------------------ IDlgTool
    std::string GetTitle() override;
    int GetPermId() override { return korrin::exportdata::PERM_ID; }

    // ------------------------------------------------------------- dialog
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void OnConnectionEvent(int connected) override;
    void OnDestroy() override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void EnableControls() override;

    // What the request objects report.
    void OnProgress(int percent);
    void OnReportReply(CZntExportData& request, CAlert* reply);

    // The default file name of the kind.
    const char* DefaultFileName() const;
    // The agencies' codes in list order, the checked ones.
    std::vector<std::string> CheckedCodes() const;

private:
    void ChooseFile();
    void StartExport();
    void StopExport();
    bool Send(CZntExportData* request, CAlert& params);
    void ReturnToIdle(bool resetProgress);
    void FillAgencies();
    void ShowAgencyList();
    void SetMarquee(bool on);
    void SetProgress(int position);
    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);

    int m_kind;
    std::string m_reportName;
    bool m_running = false;
    bool m_stopping = false;
    std::string m_path;
    std::map<std::string, CInfoNews> m_agencies;
    std::vector<std::string> m_listCodes;
    HWND m_list = nullptr;
    bool m_listReady = false;
};
