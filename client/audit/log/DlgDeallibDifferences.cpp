// The dealer-library differences window and the Compare command behind it.
#include "DlgDeallibDifferences.h"

#include "HtmlReport.h"
#include "IniDiff.h"

#include "velcore/helpers/TarvelException.h"

#include "Domain/CInfoAuditLog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Maudit
{

// ------------------------------------------------------------ page file

namespace
{

// An unset or empty TMPDIR gives /tmp. Trailing slashes go because the caller adds its own:
// "/var/tmp//" becomes "/var/tmp", while the size test keeps "/" from becoming empty.
std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string SystemError(const std::string& what, const std::string& path, int error)
{
    return what + " \"" + path + "\": " + std::strerror(error);
}

} // namespace

// Walks the 65536 four-digit names once from a random start and wraps at the end: a start of FFFE
// tries FFFE, FFFF, 0000, 0001 and so on. When no file can be made, m_path stays empty,
// m_descriptor stays -1 and m_error holds the reason.
CTempFile::CTempFile(const std::string& prefix)
{
    const std::string folder = TemporaryFolder();
    // Start anywhere, so that two programs rarely try the same names.
    std::random_device seed;
    const unsigned start = seed() & 0xFFFFu;
    for (unsigned step = 0; step <= 0xFFFFu; ++step)
    {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", (start + step) & 0xFFFFu);
        const std::string candidate = folder + "/" + prefix + digits + ".tmp";
        // O_EXCL makes the test for a free name and the creation one step, so two programs cannot
        // end up with the same file.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0)
        {
            m_descriptor = fd;
            m_path = candidate;
            return;
        }
        // Only a taken name is worth another try; an error such as a missing folder would come
        // back for each of the remaining names.
        if (errno != EEXIST)
        {
            m_error = SystemError("Cannot create a temporary file", candidate, errno);
            return;
        }
    }
    m_error = "No free temporary file name in \"" + folder + "\"";
}

// After WriteAndClose the descriptor is already -1 and only the unlink remains. An empty path
// means no file was created, so there is nothing to delete.
CTempFile::~CTempFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

// Good for one call: it gives the descriptor up, so a second call returns false.
bool CTempFile::WriteAndClose(const std::string& bytes)
{
    if (m_descriptor < 0)
    {
        if (m_error.empty())
            m_error = "The temporary file is not open";
        return false;
    }
    bool ok = true;
    // A write may take fewer bytes than offered, so each round goes on from done: when 4096 of
    // 10000 bytes are taken, the next call offers the remaining 5904. Empty input skips the loop
    // and only closes the file.
    for (std::size_t done = 0; ok && done < bytes.size();)
    {
        const ssize_t n = ::write(m_descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so it is reported as a full disk; going on instead could
        // loop forever.
        if (n <= 0)
        {
            m_error = SystemError("Cannot write", m_path, n < 0 ? errno : ENOSPC);
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Given up before the close, so that the destructor cannot close the same number again, even
    // when close reports an error. A close error is recorded only if the writes succeeded, which
    // keeps the first message.
    const int fd = m_descriptor;
    m_descriptor = -1;
    if (::close(fd) != 0 && ok)
    {
        m_error = SystemError("Cannot write", m_path, errno);
        ok = false;
    }
    return ok;
}

// ------------------------------------------------------------ the window

BEGIN_MESSAGE_MAP(DlgDeallibDifferences, MivoResizableDialog)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

DlgDeallibDifferences::DlgDeallibDifferences(CGlobalInfo* globalInfo, const std::string& caption,
                                             const std::string& pagePath, CWnd* parent)
    : MivoResizableDialog(IDD, globalInfo, parent), m_caption(caption), m_pagePath(pagePath)
{
}

void DlgDeallibDifferences::InitResizing()
{
    AddAnchor(ID_PAGE, TOP_LEFT, BOTTOM_RIGHT);
    MivoResizableDialog::InitResizing();
}

BOOL DlgDeallibDifferences::OnInitDialog()
{
    ::SetWindowTextA(m_hWnd, m_caption.c_str());
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The result may be null; the window then opens without a page, and OnSize and OnDestroy test
    // for it.
    m_report = MHTMLCreateRep(::GetDlgItem(m_hWnd, ID_PAGE), &client, this);
    if (m_report != nullptr && !m_pagePath.empty())
        MHTMLNavigate(m_report, m_pagePath.c_str());
    MivoResizableDialog::OnInitDialog();
    return FALSE;
}

void DlgDeallibDifferences::OnSize(UINT type, int cx, int cy)
{
    MivoResizableDialog::OnSize(type, cx, cy);
    HWND page = ::GetDlgItem(m_hWnd, ID_PAGE);
    // A size message can arrive while there is no viewer, before OnInitDialog has made it or after
    // OnDestroy has let it go.
    if (m_report == nullptr || page == nullptr)
        return;
    RECT rect{};
    ::GetClientRect(page, &rect);
    MHTMLMoveRep(m_report, &rect);
    ::InvalidateRect(page, nullptr, FALSE);
    ::UpdateWindow(page);
}

void DlgDeallibDifferences::OnDestroy()
{
    // The viewer's object outlives its window unless it is let go.
    if (m_report != nullptr)
        MHTMLDestroyRep(m_report);
    m_report = nullptr;
    MivoResizableDialog::OnDestroy();
}

// ------------------------------------------------------------ Compare

namespace
{

// Drops a CR only when an LF follows, so that files differing just in their line ends compare as
// equal: "a\r\nb" and "a\nb" both give "a\nb". A CR on its own stays.
std::string WithLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// The former cursor comes back however the command ends.
class WaitCursor
{
public:
    WaitCursor() : m_previous(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

} // namespace

void CompareDealerLibrary(CGlobalInfo* globalInfo, HWND panel, const CInfoAuditLog* entry, const std::string& caption,
                          const DeallibOpenQuery& lastOpening)
{
    WaitCursor wait;
    // An entry whose full form has not arrived comes in as null and ends here quietly, like an
    // entry of another action.
    if (entry == nullptr || entry->GetAction() != "SRV_USER_BO_DEALLIB_CHANGE" || !lastOpening)
        return;
    try
    {
        const std::unique_ptr<CInfoAuditLog> opening = lastOpening(entry->GetActionTime());
        if (opening == nullptr)
            return;
        const std::string left = WithLineFeeds(opening->GetBlobText());
        const std::string right = WithLineFeeds(entry->GetBlobText());

        // The page is made whole before the file is, so that a comparison
        // that fails leaves no file at all.
        CIniDiff diff(globalInfo);
        std::ostringstream page;
        diff.WriteHtml(left, right, page);

        // Declared before the window, so it is destroyed after it: the page file exists for as
        // long as the modal run shows it.
        CTempFile file("dif");
        if (file.GetPath().empty() || !file.WriteAndClose(page.str()))
            throw Library::Utils::CTarvelException(file.Error());
        DlgDeallibDifferences window(globalInfo, caption, file.GetPath(), CWnd::FromHandle(panel));
        window.DoModal();
    }
    catch (const std::exception& error)
    {
        if (globalInfo != nullptr)
            globalInfo->ProcessPluginError(error.what(), panel);
    }
}

} // namespace Maudit
