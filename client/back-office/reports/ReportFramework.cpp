/*
 * Takes a server report from its request to an opened workbook. PrepareRequest gathers the
 * standard pairs and the answers of AskParams into one REPORTPARAMS alert, and TakeReply reads the
 * answer and either saves and opens the files or shows the no-data box. The partial kind
 * subscribes to its pieces once the dialog is confirmed, appends each piece to a single file and
 * lets the final reply close and open it. An empty path from ReportFilePath is the common sign
 * that no file can be made, and the callers test for it before opening anything.
 */
#include "reports/ReportFramework.h"

#include "common/Vocabulary.h"

#include "velcore/reports/Reports.h"

#include "Domain/ChangeNotification.h"

#include "shellapi.h"
#include "velcore/plugin/PluginModule.h"
#include "windows.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace korrin::reports
{
namespace
{
constexpr std::size_t LOGIN_LIMIT = 256;

// Gives the kind number PathAndName is built with. The comparison is exact, so "xlsx" gives 4
// while "XLSX" gives -1, which ends as an empty path in ReportFilePath.
int PathKind(const std::string& extension)
{
    if (extension == "xml")
        return 2;
    if (extension == "xlsx")
        return 4;
    return -1;
}
} // namespace

std::string ReportFilePath(const char* subFolder, const std::string& prefix, const std::string& extension)
{
    // PathAndName shows the extension error itself and leaves the name empty.
    const PathAndName file(subFolder, prefix.c_str(), 1, PathKind(extension));
    if (file.m_fileName.empty())
        return {};
    return file.GetFullPath();
}

HWND MainWindowOf(const CGlobalInfo* globalInfo)
{
    return globalInfo != nullptr ? globalInfo->GetPluginModule().firstWindow : nullptr;
}

void TellOverMainWindow(const CGlobalInfo* globalInfo, const std::string& text, const std::string& caption,
                        UINT style)
{
    // Without a main window the box has no owner and there is no window to give the focus back to.
    HWND main = MainWindowOf(globalInfo);
    MessageBoxA(main, text.c_str(), caption.c_str(), style);
    if (main != nullptr)
        SetFocus(main);
}

int ReadReplyData(CAlert& reply, CAlert& data)
{
    std::string name;
    int hasData = 0;
    // The reads follow the order of the fields: the name is taken only to get past it, then the
    // nested alert, whose first field is the flag. The caller goes on reading data from the field
    // after it.
    reply >> name >> data;
    data >> hasData;
    return hasData;
}

std::string AccountLogin()
{
    std::string login;
    // The effective user's account entry comes first and USER is the fallback; with neither the
    // login stays empty. The entry belongs to the C library, so the name is copied at once.
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr)
        login = entry->pw_name;
    else if (const char* name = std::getenv("USER"))
        login = name;
    if (login.size() > LOGIN_LIMIT)
        login.resize(LOGIN_LIMIT);
    return login;
}

bool TellCantOpen(const std::string& path)
{
    MessageBoxA(nullptr, (Text(TEXT_CANT_OPEN) + path).c_str(), Text(TEXT_INFORMATION).c_str(),
                MB_OK | MB_ICONINFORMATION);
    return false;
}

bool OpenWithShell(const std::string& path)
{
    // The platform starts the opener with the path as its one argument and
    // does not wait for it: the window thread goes on at once.
    // The box names the file in full, so that the person can open it by
    // hand where the desktop has no opener.
    std::error_code error;
    // The error_code overload does not throw; when the full path cannot be made, the path is used
    // as it was given. lexically_normal works on the text alone: "/a/b/../c.xlsx" becomes
    // "/a/c.xlsx".
    std::filesystem::path full = std::filesystem::absolute(path, error);
    const std::string shown = error ? path : full.lexically_normal().string();
    const HINSTANCE result = ShellExecuteA(nullptr, "open", shown.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA returns a number dressed as a handle: values above 32 mean the start
    // succeeded, the others are error codes.
    if (reinterpret_cast<std::intptr_t>(result) > 32)
        return true;
    return TellCantOpen(shown);
}

bool WriteTextWithCrLf(const std::string& path, const std::string& text, bool append)
{
    // Binary mode keeps the C library from changing line ends, since the loop below adds each CR
    // itself.
    std::FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (file == nullptr)
        return false;
    std::string converted;
    // Room for one line feed in sixteen characters: 1600 bytes reserve 1700. Text with more line
    // feeds only makes the string grow again.
    converted.reserve(text.size() + text.size() / 16);
    for (char c : text)
    {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    const bool written = std::fwrite(converted.data(), 1, converted.size(), file) == converted.size();
    // fclose stands first so that the file is closed even after a short write; buffered bytes may
    // also fail only at the close.
    return std::fclose(file) == 0 && written;
}

// The first call fixes the path and opens the file, and later calls only write, so the prefix
// matters just once. After Close a further call reopens the same path for appending, because
// m_path is kept. Once m_failed is set, each later call returns at once.
void PartFile::Append(const std::string& prefix, const void* data, std::size_t size)
{
    if (m_failed)
        return;
    if (m_file == nullptr)
    {
        if (m_path.empty())
            m_path = ReportFilePath(m_subFolder, prefix, m_extension);
        if (m_path.empty())
        {
            m_failed = true;
            return;
        }
        m_file = std::fopen(m_path.c_str(), "ab");
        if (m_file == nullptr)
        {
            m_failed = true;
            return;
        }
    }
    // Tested after the open on purpose: an empty first piece still makes the file, and Started()
    // is true from then on.
    if (size == 0)
        return;
    bool written = true;
    if (m_text)
    {
        const char* bytes = static_cast<const char*>(data);
        for (std::size_t i = 0; i < size && written; ++i)
        {
            // In text mode "a\nb" goes out as four bytes. The first failed fputc ends the loop.
            if (bytes[i] == '\n')
                written = std::fputc('\r', m_file) != EOF;
            written = written && std::fputc(bytes[i], m_file) != EOF;
        }
    }
    else
        written = std::fwrite(data, 1, size, m_file) == size;
    // Flushing after each piece brings a write error out at that piece, not at the close.
    if (!written || std::fflush(m_file) != 0)
    {
        std::fclose(m_file);
        // Cleared so that Close, also called by the destructor, does not close the same stream
        // twice.
        m_file = nullptr;
        m_failed = true;
    }
}

// May be called repeatedly. The path and the failure mark stay, so Path(), Started() and Failed()
// still answer afterwards.
void PartFile::Close()
{
    if (m_file != nullptr)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void PartFile::Remove()
{
    Close();
    if (!m_path.empty())
        std::remove(m_path.c_str());
}

FinalReply ReadFinalReply(CAlert& reply)
{
    FinalReply read;
    CAlert data;
    reply >> read.name >> data;
    // Read in the order the fields lie in the data alert; has-data comes first, as in
    // ReadReplyData.
    data >> read.hasData >> read.xml >> read.workbook;
    return read;
}

void PartSubscription::Drop()
{
    if (m_handle == nullptr)
        return;
    Subscriber<const ChangeNotification>::Instance().Unsubscribe(m_name, m_handle);
    // Cleared so that the second Drop, from the destructor after the final reply, does nothing,
    // and so that Take can subscribe again.
    m_handle = nullptr;
}
} // namespace korrin::reports

using namespace korrin::reports;

// ------------------------------------------------------------ CZntReportXLSX

CZntReportXLSX::CZntReportXLSX(CGlobalInfo* globalInfo, _REPORT_TYPE type, const std::string& reportName,
                               const std::string& prefix, CZntReportData* holder)
    : CReportInterface(globalInfo), m_prefix(prefix), m_holder(holder)
{
    m_info.m_reportType = type;
    m_info.m_reportName = reportName;
}

// PrepareRequest and TakeReply only forward to virtual methods; a kind changes its behaviour by
// overriding PrepareParams and OnReportReply, as the partial kind does.
bool CZntReportXLSX::PrepareRequest(CAlert* parameters, unsigned int)
{
    return PrepareParams(parameters, m_holder);
}

bool CZntReportXLSX::TakeReply(CAlert* reply)
{
    return OnReportReply(reply);
}

bool CZntReportXLSX::PrepareParams(CAlert* parameters, CZntReportData* holder)
{
    // Collected apart from parameters, so that a cancelled dialog leaves the request untouched.
    CAlert pairs;
    AddStandardParams(pairs);
    const bool asked = AskParams(pairs, holder);
    if (asked && parameters != nullptr)
        *parameters << "REPORTPARAMS" << pairs;
    return asked;
}

bool CZntReportXLSX::OnReportReply(CAlert* reply)
{
    if (reply == nullptr)
        return false;
    CAlert data;
    if (korrin::reports::ReadReplyData(*reply, data) != 0)
    {
        SaveAndOpen(data);
        return true;
    }
    ShowNoData();
    return false;
}

void CZntReportXLSX::AddStandardParams(CAlert& pairs)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CAlert login;
    login << "USER_LOGIN" << AccountLogin();
    CAlert time;
    // Local time as six shorts, the month counted from 1: 5 March 2024, 14:07:09 goes out as 2024,
    // 3, 5, 14, 7, 9. The casts settle the type of each field in the alert, and SYSTEMTIME values
    // fit a short.
    time << "CURRENT_TIME" << static_cast<short>(now.wYear) << static_cast<short>(now.wMonth)
         << static_cast<short>(now.wDay) << static_cast<short>(now.wHour) << static_cast<short>(now.wMinute)
         << static_cast<short>(now.wSecond);
    pairs << login << time;
}

bool CZntReportXLSX::AskParams(CAlert&, CZntReportData*)
{
    return true;
}

void CZntReportXLSX::SaveAndOpen(CAlert& data)
{
    std::string xml;
    std::vector<unsigned char> workbook;
    data >> xml >> workbook;
    // The XML is a by-product: when it is empty or cannot be saved, the workbook is still written
    // and opened.
    if (!xml.empty())
    {
        const std::string xmlPath = ReportFilePath(XML_FOLDER, m_prefix, "xml");
        if (!xmlPath.empty())
            WriteTextWithCrLf(xmlPath, xml, false);
    }
    const std::string path = ReportFilePath(XLSX_FOLDER, m_prefix, "xlsx");
    if (path.empty())
        return;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    const bool written = workbook.empty() || std::fwrite(workbook.data(), 1, workbook.size(), file) == workbook.size();
    // Closed in a statement of its own, so that it happens after a short write too, and before the
    // file is removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        // A workbook cut short would open as a broken file.
        std::remove(path.c_str());
        korrin::reports::TellCantOpen(path);
        return;
    }
    OpenWithShell(path);
}

void CZntReportXLSX::ShowNoData()
{
    MessageBoxA(nullptr, korrin::Text(TEXT_NO_DATA).c_str(), korrin::Text(TEXT_INFORMATION).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

HWND CZntReportXLSX::MainWindow() const
{
    return korrin::reports::MainWindowOf(m_globalInfo);
}

// ------------------------------------------------ CZntReportPartialReceiving

CZntReportPartialReceiving::~CZntReportPartialReceiving()
{
    // m_discardFile is true only from a confirmed PrepareParams to the final reply. A report
    // destroyed while waiting therefore deletes its partial file, and a finished one keeps it.
    m_workbook.Close();
    if (m_discardFile)
        m_workbook.Remove();
    // The subscription was made with a pointer to this report, so it must end before the object
    // does.
    m_parts.Drop();
}

bool CZntReportPartialReceiving::PrepareParams(CAlert* parameters, CZntReportData* holder)
{
    // Repeats the base steps instead of calling them, because the subscription has to come after
    // the dialog, and before the method returns with a filled request, so that early pieces find
    // their handler.
    CAlert pairs;
    AddStandardParams(pairs);
    const bool asked = AskParams(pairs, holder);
    if (!asked)
        return false;
    m_discardFile = true;
    // The positions report knows its name only after its dialog.
    m_parts.Take(m_info.m_reportName, this, &CZntReportPartialReceiving::OnReportPart);
    if (parameters != nullptr)
        *parameters << "REPORTPARAMS" << pairs;
    return true;
}

void CZntReportPartialReceiving::OnReportPart(const ChangeNotification* notification)
{
    if (notification == nullptr || notification->GetActionType() != 1)
        return;
    const CAlert& source = const_cast<ChangeNotification*>(notification)->GetAlertData();
    // Read a copy: every subscriber of the name reads the same data.
    CAlert data(source.get_data(), source.get_size());
    std::vector<unsigned char> piece;
    data >> piece;
    AppendPart(piece);
}

void CZntReportPartialReceiving::AppendPart(const std::vector<unsigned char>& bytes)
{
    m_workbook.Append(m_prefix, bytes.data(), bytes.size());
}

bool CZntReportPartialReceiving::OnReportReply(CAlert* reply)
{
    if (reply == nullptr)
        return false;
    const FinalReply read = ReadFinalReply(*reply);
    // From here on the file is kept, whatever the reply says; the destructor no longer removes it.
    m_discardFile = false;
    // Dropped before the file is closed: a piece handled after Close would make Append open the
    // file again.
    m_parts.Drop();
    if (read.hasData == 0)
    {
        ShowNoData();
        m_workbook.Close();
        return false;
    }
    if (!read.xml.empty())
    {
        const std::string xmlPath = ReportFilePath(XML_FOLDER, m_prefix, "xml");
        if (!xmlPath.empty())
            WriteTextWithCrLf(xmlPath, read.xml, false);
    }
    m_workbook.Close();
    if (m_workbook.Failed())
    {
        // A piece was lost: what the file holds is no workbook.
        return korrin::reports::TellCantOpen(m_workbook.Path());
    }
    if (!m_workbook.Started())
    {
        // No piece came: the reply's own workbook is the report.
        if (read.workbook.empty())
        {
            ShowNoData();
            return false;
        }
        // Written through the same PartFile, so that the path, the failure mark and the opening
        // below work as they do for pieces.
        m_workbook.Append(m_prefix, read.workbook.data(), read.workbook.size());
        m_workbook.Close();
        if (m_workbook.Failed())
        {
            return korrin::reports::TellCantOpen(m_workbook.Path());
        }
    }
    OpenWithShell(m_workbook.Path());
    return true;
}
