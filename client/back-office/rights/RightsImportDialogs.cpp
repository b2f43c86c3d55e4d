/*
 * Runs an import from its dialog: reads the chosen file, sends the entries batch by batch and
 * shows the outcome. StartImport fills m_data and sends the first batch; OnImportReply then either
 * sends the next one or ends the run, so batches follow the pace of the replies. m_importing marks
 * a run in progress and makes late events fall through, while m_cancelRequested is a wish that the
 * next SendNextBatch carries out. Runs end in FinishImport, which resets this state, except when
 * the server is busy. The two derived dialogs supply the kind, the command and the texts.
 */
#include "rights/RightsImportDialogs.h"

#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "kit/Link.h"
#include "kit/PickerSearch.h"
#include "common/ChooseFile.h"
#include "common/Vocabulary.h"
#include "kit/Services.h"

#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include "Protocol/RequestVocabulary.h"
#include "commctrl.h"
#include "richedit.h"

#include <algorithm>
#include <cstdio>

using namespace korrin::rightsimport;

namespace
{
enum : unsigned
{
    TEXT_TITLE_CODES = 2056,
    TEXT_TITLE_NEWS = 2078,
    TEXT_REPORT_HEAD = 40500,
    TEXT_START = 40502,
    TEXT_CANCEL = 40503,
    TEXT_REPORT_TITLE = 40504,
    TEXT_BUSY = 40505,
    TEXT_CODES_CANCELLED = 40565,
    TEXT_NEWS_CANCELLED = 40566,
    TEXT_PROCESSING = 40574,
    TEXT_UPLOADING = 40575,
    TEXT_RESULT = 24541,
    TEXT_ERROR = 50130,
    TEXT_FILTER = 50131,
};

constexpr const char* DATABASE = "MIVO";
constexpr const char* FUNCTION = Requests::CommandOnTable;

// The reading's questions, answered by the plug-in's catalogs.
class PluginLookups : public ImportLookups
{
public:
    // Has to run before ClassIdByCode, because m_classes is set here. A missing catalog, or one of
    // another type, gives null from the cast and so false.
    bool HasClasses() override
    {
        korrin::Services* plugin = korrin::TheServices();
        m_classes = plugin != nullptr
                        ? dynamic_cast<CCatalogMivoClass*>(plugin->SharedCatalog(CCatalogMivoClass::TABLE_NAME))
                        : nullptr;
        return m_classes != nullptr;
    }
    bool LoadUsers(const std::vector<int>& ids) override
    {
        korrin::Services* plugin = korrin::TheServices();
        auto* users = plugin != nullptr ? dynamic_cast<CCatalogMivoUsers*>(plugin->SharedUsersCatalog(1)) : nullptr;
        return users != nullptr && users->RequestMissingUsers(ids);
    }
    bool UserKnown(int userId) override
    {
        korrin::Services* plugin = korrin::TheServices();
        return plugin != nullptr && plugin->FindUser(userId, false) != nullptr;
    }
    int ClassIdByCode(const std::string& code) override
    {
        // Without a catalog the answer is -1, which the reader reports as a class not found.
        return m_classes != nullptr ? m_classes->FindClassByCode(code).m_id : -1;
    }
    bool NewsAgencyKnown(const std::string& code) override
    {
        // Serves as a search key with nothing but the code filled in.
        CInfoNews news;
        news.m_code = code;
        korrin::Services* plugin = korrin::TheServices();
        return plugin != nullptr && plugin->FindNews(&news);
    }

private:
    CCatalogMivoClass* m_classes = nullptr;
};
} // namespace

// ------------------------------------------------------------ the import

CDlgImportUserPerms::CDlgImportUserPerms(CGlobalInfo* globalInfo, ImportKind kind, const char* commandName,
                                         int catalogType, unsigned titleText, unsigned cancelledText)
    : CDlg(DIALOG_ID, globalInfo), m_kind(kind), m_commandName(commandName), m_titleText(titleText),
      m_cancelledText(cancelledText), m_catalogType(catalogType)
{
    // Kept loaded as long as the dialog object lives, since the library provides the rich edit
    // control for the report. Failure is tolerated: with a null module FinishImport shows the
    // summary and leaves out the report.
    m_richEditModule = LoadLibraryA("Riched20.dll");
}

std::string CDlgImportUserPerms::GetTitle()
{
    return korrin::Text(m_titleText);
}

std::string CDlgImportUserPerms::GetCancelledText() const
{
    return korrin::Text(m_cancelledText);
}

CDlgImportUserPerms::~CDlgImportUserPerms()
{
    // The window goes before the library, so that no control is left whose code has been unloaded.
    if (m_hWnd != nullptr && IsWindow(m_hWnd))
        DestroyWindow();
    if (m_richEditModule != nullptr)
        FreeLibrary(m_richEditModule);
}

int CDlgImportUserPerms::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // The label follows m_importing, as the same button starts a run and cancels it.
    SetDlgItemTextA(IDC_START, korrin::Text(m_importing ? TEXT_CANCEL : TEXT_START));
    const int result = CDlg::OnInitDialog(wparam, lparam);
    EnableControls();
    return result;
}

void CDlgImportUserPerms::EnableControls()
{
    if (m_hWnd == nullptr)
        return;
    const bool connected = m_globalInfo != nullptr && m_globalInfo->Connected() != 0;
    EnableItem(IDC_PATH, connected && !m_importing);
    EnableItem(IDC_BROWSE, connected && !m_importing);
    // Starting needs the edit right the server asks for; a running import
    // can be cancelled while entries are left to send.
    const bool mayStart = MyRolePerms::Instance().CanEdit(PERM_ID, false);
    // A cancel request disables the button until the run has ended, so it cannot be given twice.
    // Once the last batch is written the lists are empty, and the button is disabled because
    // nothing is left to hold back.
    EnableItem(IDC_START, connected && !m_cancelRequested && GetDlgItemTextLen(IDC_PATH) > 0 &&
                              (m_importing ? !m_data.Empty() : mayStart));
    CDlg::EnableControls();
}

int CDlgImportUserPerms::OnCommand(unsigned id, HWND control, unsigned code)
{
    // Code 0 is a button click (BN_CLICKED).
    if (code == 0)
    {
        if (id == static_cast<unsigned>(IDC_START))
        {
            if (!m_importing)
                StartImport();
            else
                m_cancelRequested = true;
            EnableControls();
        }
        else if (id == static_cast<unsigned>(IDC_BROWSE))
            BrowseImportFile();
    }
    else if (code == EN_CHANGE && id == static_cast<unsigned>(IDC_PATH))
        EnableControls();
    return CDlg::OnCommand(id, control, code);
}

int CDlgImportUserPerms::OnClose()
{
    // The tool window has no Cancel: the program's frame closes it.
    if (GetDlgItem(2) != nullptr)
        return CDlg::OnClose();
    return 0;
}

void CDlgImportUserPerms::OnConnectionEvent(int connected)
{
    if (connected == 0)
    {
        // Cleared separately because FinishImport returns at once when no run is on. With the
        // connection gone no abort is sent; the run just ends on this side.
        m_cancelRequested = false;
        FinishImport(false);
    }
    CDlg::OnConnectionEvent(connected);
}

void CDlgImportUserPerms::OnDestroy()
{
    if (m_importing)
    {
        // The server is told to drop the run's session.
        m_cancelRequested = true;
        // With the flag set this drops the remaining entries and sends an empty request marked as
        // last and aborted. If sending fails, SendNextBatch has already finished the run and the
        // FinishImport below does nothing.
        SendNextBatch(false);
    }
    FinishImport(false);
    CDlg::OnDestroy();
}

void CDlgImportUserPerms::BrowseImportFile()
{
    std::string path = GetDlgItemTextA(IDC_PATH);
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t dot = path.find_last_of('.');
    // A dot counts only after the last separator: "C:\a.b\list" has no extension, "C:\a\list.txt"
    // has one.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    // A path without an extension is taken for a folder, so "C:\data" becomes "C:\data\". A bare
    // name such as "list" is left alone. back() is valid here because find_first_of has found a
    // character.
    if (!hasExtension && path.find_first_of("\\/:") != std::string::npos && path.back() != '\\')
        path += '\\';
    std::string chosen;
    if (korrin::ChooseRememberedFile(m_hWnd, korrin::Text(TEXT_FILTER).substr(0, 255), PATH_DEFAULT, path, MAX_PATH, 1,
                                     chosen))
        SetDlgItemTextA(IDC_PATH, chosen);
}

std::unique_ptr<ImportLookups> CDlgImportUserPerms::MakeLookups()
{
    // A new object for each reading, so the classes catalog is asked for anew instead of kept from
    // an earlier run.
    return std::make_unique<PluginLookups>();
}

bool CDlgImportUserPerms::ReadImportFile()
{
    const std::string path = GetDlgItemTextA(IDC_PATH);
    SetDlgItemTextA(IDC_RESULTS, korrin::Text(TEXT_PROCESSING) + "...");
    // Paints the text at once: the reading below blocks this thread, and the paint message would
    // otherwise wait until it is over.
    if (HWND results = GetDlgItem(IDC_RESULTS))
        UpdateWindow(results);
    const std::unique_ptr<ImportLookups> lookups = MakeLookups();
    ImportError error;
    // The reader adds to the lists, so what an earlier file left must go first.
    m_data.Clear();
    // Qualified because the member function of the same name hides the free one.
    const bool read = korrin::rightsimport::ReadImportFile(m_kind, path, *lookups, m_data, error);
    SetDlgItemTextA(IDC_RESULTS, "");
    if (!read)
    {
        MessageBoxA(m_hWnd, error.text.c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
    // Runs only after a successful reading, when generalOptions is complete; the news dialog takes
    // its option from there.
    AfterRead();
    return true;
}

void CDlgImportUserPerms::StartImport()
{
    // The server refuses the import to an administrator who may only read
    // the rights.
    if (!MyRolePerms::Instance().CanEdit(PERM_ID, false))
        return;
    if (!ReadImportFile())
    {
        // Drops the entries read before the failure. m_importing is still false, so the dialog
        // stays ready for another start.
        ClearLists();
        return;
    }
    SetDlgItemTextA(IDC_START, korrin::Text(TEXT_CANCEL));
    m_importing = true;
    SetDlgItemTextA(IDC_RESULTS, korrin::Text(TEXT_UPLOADING) + "...");
    // The bar counts codes, not requests, so its range is the number of codes kept from the file.
    SendDlgItemMessageA(IDC_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(m_data.totalCount));
    SetProgress(0);
    // Reset before the first batch, because SendNextBatch adds to m_sentCount.
    m_sentCount = 0;
    m_succeededCount = 0;
    m_failedCodes.clear();
    SendNextBatch(true);
}

void CDlgImportUserPerms::SendNextBatch(bool first)
{
    // Cancelling works through the empty lists: WriteBatch writes no entries, last becomes true,
    // and the request goes out with KEEPALIVE false and ABORT true.
    if (m_cancelRequested)
        ClearLists();
    // The dynamic_cast to a void pointer yields the address of the complete object, whichever base
    // class this code runs in.
    CRequestInfo request(static_cast<_CATALOG_TYPE>(m_catalogType), DATABASE, FUNCTION, TABLE_IMPORT,
                         dynamic_cast<const void*>(this));
    CAlert data;
    m_sentCount += WriteBatch(m_kind, m_data, AutoAddViewNews(), first, data);
    // Must be read after WriteBatch, which removes what it has written. 2500 entries of one code
    // each take three requests of 1000, 1000 and 500, and only the third is the last.
    const bool last = m_data.Empty();
    const CAlert params = MakeImportParams(m_commandName, data, last, m_cancelRequested);
    CAlert envelope;
    envelope << std::string(DATABASE) << std::string(FUNCTION) << request.GetRequestID() << params;
    // Registered before sending, so that the request is already known when its reply arrives.
    if (m_globalInfo != nullptr)
        m_globalInfo->RegisterAlert(&request);
    if (!korrin::link::SendAlert(envelope))
    {
        // No reply will come: the run ends here instead of waiting for
        // ever with its button disabled.
        if (m_globalInfo != nullptr)
            m_globalInfo->UnRegisterAlert(static_cast<unsigned>(request.GetRequestID()));
        FinishImport(false);
        return;
    }
    if (last)
    {
        // The bar stops one short of the end while the last reply is awaited: with 2500 codes it
        // shows 2499, and OnImportReply then sets it to 2500.
        SetProgress(m_data.totalCount - 1);
        EnableControls();
    }
}

void CDlgImportUserPerms::OnImportReply(const IRequestInfo&, CAlert& data)
{
    // A reply can still arrive after its run has ended, for example after a lost connection; it
    // must not start another batch.
    if (!m_importing)
        return;
    ImportReply reply;
    if (!ReadImportReply(data, reply))
    {
        // An unreadable reply leaves the state of the run unknown, so it ends as not completed.
        FinishImport(false);
        return;
    }
    if (reply.busy)
    {
        OnServerBusy();
        return;
    }
    // Each reply reports on its own batch, so the successes are summed and the failed codes
    // collected over the whole run.
    m_succeededCount += reply.succeeded;
    SetProgress(m_sentCount);
    m_failedCodes.insert(reply.failedCodes.begin(), reply.failedCodes.end());
    if (reply.done)
        FinishImport(!m_cancelRequested);
    else
        SendNextBatch(false);
}

void CDlgImportUserPerms::OnImportFailed(const IRequestInfo&)
{
    // The plug-in has shown the server's text; the server dropped the run's
    // session, so nothing more of it can be sent.
    FinishImport(false);
}

void CDlgImportUserPerms::OnServerBusy()
{
    // The state is reset before the message box, whose own message loop can deliver other events:
    // a connection loss meanwhile finds no run and ends nothing twice. FinishImport is not used,
    // so neither the cancelled text nor a report appears.
    m_importing = false;
    m_cancelRequested = false;
    ClearLists();
    SetDlgItemTextA(IDC_START, korrin::Text(TEXT_START));
    MessageBoxA(m_hWnd, korrin::Text(TEXT_BUSY).c_str(), GetTitle().c_str(), MB_OK | MB_ICONWARNING);
    SetDlgItemTextA(IDC_RESULTS, "");
    EnableControls();
}

void CDlgImportUserPerms::FinishImport(bool completed)
{
    // Several paths may end the same run, such as a failed send during OnDestroy. The first one
    // does the work and later calls return here.
    if (!m_importing)
        return;
    m_importing = false;
    m_cancelRequested = false;
    if (completed)
    {
        const std::string pattern = korrin::Text(TEXT_RESULT);
        const std::string succeeded = std::to_string(m_succeededCount);
        const std::string failed = std::to_string(m_failedCodes.size());
        // The pattern serves twice. Here its third value, the list of codes, is left empty, and
        // the last three characters of the result give way to a full stop; the report below uses
        // it with the codes.
        std::string summary = FillPattern(pattern, {succeeded, failed, ""});
        // For fewer than three characters the subtraction would wrap round to a huge size.
        if (summary.size() > 3)
            summary.resize(summary.size() - 3);
        summary += '.';
        SetDlgItemTextA(IDC_RESULTS, summary);
        if (m_richEditModule != nullptr && !m_failedCodes.empty())
        {
            std::string codes;
            for (const std::string& code : m_failedCodes)
            {
                if (!codes.empty())
                    codes += ", ";
                codes += code;
            }
            const std::string report =
                korrin::Text(TEXT_REPORT_HEAD) + FillPattern(pattern, {succeeded, failed, codes});
            // Declared before the dialog and so destroyed after it, which keeps the scope in force
            // throughout DoModal.
            korrin::pickers::ResourceScope scope(korrin::PluginModule());
            CDlgImportShowReport dialog(m_globalInfo, report);
            dialog.DoModal(m_hWnd);
        }
    }
    else
    {
        // Every ending that is not a completion shows this text: a cancel, a lost connection, a
        // failed send or an unreadable reply.
        SetDlgItemTextA(IDC_RESULTS, GetCancelledText());
        SetProgress(0);
    }
    SetDlgItemTextA(IDC_START, korrin::Text(TEXT_START));
    // Comes after the report, because it also empties m_failedCodes.
    ClearLists();
    if (korrin::Services* plugin = korrin::TheServices())
        plugin->UpdateCatalogDialogs(m_catalogType);
    EnableControls();
}

// Leaves generalOptions and batchLimit as they are; m_data.Clear resets those before the next
// reading.
void CDlgImportUserPerms::ClearLists()
{
    m_data.addList.clear();
    m_data.updateList.clear();
    m_data.removeList.clear();
    m_data.totalCount = 0;
    m_failedCodes.clear();
}

void CDlgImportUserPerms::SetProgress(int position)
{
    SendDlgItemMessageA(IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// ------------------------------------------------------------ the kinds

CDlgImportUserClientCodesPerms::CDlgImportUserClientCodesPerms(CGlobalInfo* globalInfo)
    : CDlgImportUserPerms(globalInfo, ImportKind::ClientCodes, COMMAND_CLIENT_CODES, CLIENT_CODES_CATALOG,
                          TEXT_TITLE_CODES, TEXT_CODES_CANCELLED)
{
}

CDlgImportUserNewsPerms::CDlgImportUserNewsPerms(CGlobalInfo* globalInfo)
    : CDlgImportUserPerms(globalInfo, ImportKind::NewsAgencies, COMMAND_NEWS_AGENCIES, NEWS_CATALOG, TEXT_TITLE_NEWS,
                          TEXT_NEWS_CANCELLED)
{
}

void CDlgImportUserNewsPerms::AfterRead()
{
    // The reader stores keys in upper case, so any spelling in the file is found under this one.
    const auto found = m_data.generalOptions.find("AUTOADDVIEWNEWS");
    // ReadUserId serves as a plain number reader: "1" gives 1, "yes" gives 0. The member is set at
    // each successful reading, so a file without the option does not inherit the value of the one
    // before.
    m_autoAddViewNews = found == m_data.generalOptions.end() ? 0 : ReadUserId(found->second);
}

// ------------------------------------------------------------ the report

CDlgImportShowReport::CDlgImportShowReport(CGlobalInfo* globalInfo, const std::string& report)
    : CDlg(REPORT_DIALOG_ID, globalInfo), m_report(report)
{
}

int CDlgImportShowReport::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    const int result = CDlg::OnInitDialog(wparam, lparam);
    // Justified text needs advanced typography in a rich edit control. The value and the mask are
    // the same bit, so the control's other typography options stay untouched.
    SendDlgItemMessageA(IDC_REPORT, EM_SETTYPOGRAPHYOPTIONS, TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY);
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    // The mask tells the control that wAlignment is the only valid member; the zeros in the rest
    // of the structure are ignored.
    format.dwMask = PFM_ALIGNMENT;
    format.wAlignment = PFA_JUSTIFY;
    SendDlgItemMessageA(IDC_REPORT, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    SetWindowTextA(m_hWnd, korrin::Text(TEXT_REPORT_TITLE).c_str());
    SetDlgItemTextA(IDC_REPORT, m_report);
    SendDlgItemMessageA(IDC_REPORT, EM_SETSEL, 0, 0);
    // The report opens unselected, read from its start, with OK to hand:
    // the dialog manager would give the read-only text the focus and select
    // all of it.
    if (HWND ok = GetDlgItem(IDOK))
    {
        SetFocus(ok);
        return 0;
    }
    return result;
}
