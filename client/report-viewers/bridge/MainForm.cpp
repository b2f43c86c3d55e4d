// The report form: one top-level window per report with the runtime's
// viewer filling it, the kind's loader (check, title, show) and the save
// menu at the front of the viewer's tool strip.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "Bridge.h"
#include "Win32Linux.h"
#include "commctrl.h"
#include "commdlg.h"

namespace pelmarch
{
namespace
{

// Registered once by RegisterFormClass and named again in CreateWindowExA; both must use the same
// name.
constexpr const char* kFormClass = "PelmarchMainForm";
constexpr int kViewerId = 100;
// ViewerSubclass tells this button's drop-down from other toolbar notifications by the id, so no
// other button on the strip may carry it.
constexpr int kSaveButtonId = 0x7F00;
// Size of the area inside the frame; OpenReportForm adds the frame before it creates the window.
constexpr int kClientWidth = 1077;
constexpr int kClientHeight = 622;

// An error of a menu item, shown with its kind and where it happened.
struct ItemError : std::runtime_error
{
    // Only the message is copied. kind stays a bare pointer, so callers pass string literals,
    // which outlive the exception.
    ItemError(const char* k, const std::string& message) : std::runtime_error(message), kind(k) {}
    const char* kind;
};

// One row drives one item of the save menu from its label to the error text. Adding an item means
// adding a row to kMenu, as both ShowSaveMenu and OnMenuItem work from the row alone.
struct MenuEntry
{
    // Must not be 0: TrackPopupMenu answers 0 when the menu is closed without a choice, and
    // ShowSaveMenu compares that answer with the ids.
    int id;
    const char* textKey;
    const char* defaultExtension;
    const char* filter; // NUL-separated pairs
    const char* titleKey;
    reportrt::ExportFormat format;
    // When true, the item copies the report's data file and OnMenuItem returns before the export,
    // so format plays no part in that row.
    bool copyData;
    // Used only in the "at MainForm." line of the error box; nothing is called through it.
    const char* handler;
};

// Each filter literal ends in an explicit NUL, and the compiler adds one more. Together they form
// the double NUL that ends the list for the file dialog, so the last \0 in a row must stay.
const MenuEntry kMenu[] = {
    {1, "WORD", "rtf", "Word (*.rtf)\0*.rtf\0", "SAVE_IN_WORD", reportrt::ExportFormat::Word, false,
     "wordButton_Clicked"},
    {2, "EXCEL", "xlsx", "Microsoft Excel (*.xlsx)\0*.xlsx\0", "SAVE_IN_EXCEL", reportrt::ExportFormat::Excel, false,
     "excelButton_Clicked"},
    {3, "PDF", "pdf", "PDF (*.pdf)\0*.pdf\0", "SAVE_IN_PDF", reportrt::ExportFormat::Pdf, false, "pdfButton_Clicked"},
    {4, "XML", "xml", "XML (*.xml)\0*.xml\0", "SAVE_IN_XML", reportrt::ExportFormat::ReportFile, true,
     "xmlButton_Clicked"},
    {5, "CR", "rpt", "Report file (*.rpt)\0*.rpt\0", "SAVE_IN_CR", reportrt::ExportFormat::ReportFile, false,
     "CRButton_Clicked"},
};

// For the Russian literals in this source, which are converted before they go to the ANSI window
// calls.
std::string Cp1251(const char* utf8)
{
    return IconvConvert(utf8, false);
}

// Copies the data file to dest through a temporary file beside it, so a
// failure never leaves half a file. Without replace an existing dest is
// left as it is (and that is no error).
void CopyDataFile(const std::string& source, const std::string& dest, bool replace)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open the file " + source);
    // The whole source is in memory before anything is created at the destination, so a source
    // that does not open leaves no temporary file behind.
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    // The temporary file lies in the destination's folder because rename and link work only within
    // one file system. mkstemp writes the final name over the X's.
    std::string temp = dest + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        throw std::runtime_error("Cannot create the file " + dest + ": " + std::strerror(errno));
    // mkstemp makes the file readable by its owner only; this opens it for reading by others.
    fchmod(fd, 0644);
    bool ok = true;
    // write may take fewer bytes than asked. With 10 bytes and a first answer of 4, done becomes 4
    // and the next turn sends the other 6. An interrupted call is repeated from the same place,
    // and an answer of 0 ends the loop as a failure.
    for (std::size_t done = 0; ok && done < bytes.size();)
    {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // Kept here because close and unlink may change errno before the message is built.
    int err = errno;
    ok = close(fd) == 0 && ok;
    if (ok)
    {
        // rename swaps the new file in over an old one in a single step. link refuses an existing
        // name, which gives the no-replace case without a separate check that another process
        // could overtake.
        if (replace)
            ok = std::rename(temp.c_str(), dest.c_str()) == 0;
        else
            ok = link(temp.c_str(), dest.c_str()) == 0 || errno == EEXIST;
        err = errno;
    }
    // After link this drops the second name and leaves dest; after a failure it removes the
    // partial file. After a successful rename the name is already gone and the call has no effect.
    unlink(temp.c_str());
    if (!ok)
        throw std::runtime_error("Cannot write the file " + dest + ": " + std::strerror(err));
}

class MainForm
{
public:
    // Handed over before the window is created, as WM_CREATE already needs its runtime. It stays
    // for the form's life because the save menu reads xmlPath from it.
    std::unique_ptr<ReportTask> task;
    Texts texts;
    HWND hwnd = nullptr;
    HWND viewer = nullptr;
    // Null until AddNeededButtons finds the strip. ShowSaveMenu relies on it, and can only be
    // reached once the button has been added to it.
    HWND toolStrip = nullptr;
    bool ownedByWindow = false; // set once the window stands; until then the maker frees the form

    // Chooses between the wordings built into this class; every language other than 1049 gets the
    // English ones. Texts from the resource file do not depend on it.
    bool Russian() const { return task->languageId == 1049; }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // Null for messages that arrive before WM_NCCREATE has filled the slot and after
        // WM_NCDESTROY has emptied it, hence the null checks below.
        auto* form = reinterpret_cast<MainForm*>(GetWindowLongPtrA(hwnd, 0));
        switch (msg)
        {
        case WM_NCCREATE:
            form = static_cast<MainForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            form->hwnd = hwnd;
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(form));
            break;
        case WM_CREATE:
        {
            // The viewer is made inside the creation of its parent. Answering -1 makes
            // CreateWindowExA return null, which OpenReportForm turns into an exception.
            RECT rc{};
            GetClientRect(hwnd, &rc);
            form->viewer = form->task->runtime->CreateViewer(hwnd, rc, kViewerId);
            if (form->viewer == nullptr)
                return -1;
            form->task->runtime->ShowViewerButtons(form->viewer, false);
            return 0;
        }
        case WM_SIZE:
            // A size message may come before the viewer exists. lParam holds the new client width
            // in its low word and the height in its high word.
            if (form != nullptr && form->viewer != nullptr)
                MoveWindow(form->viewer, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_NCDESTROY:
            // The slot is emptied before the delete so that no later message can reach a freed
            // form. If creation fails, this message also arrives, but ownedByWindow is still false
            // and the unique_ptr in OpenReportForm frees the form instead.
            SetWindowLongPtrA(hwnd, 0, 0);
            if (form != nullptr && form->ownedByWindow)
                delete form;
            break;
        default:
            break;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    // The viewer is there: the kind's loader, then the save menu. The form
    // may be gone when the loader answers false; nothing of it is touched
    // after that.
    void ViewerLoaded()
    {
        // A copy on the stack, because hwnd is a member and the form may be deleted before the
        // handler below needs the handle.
        HWND self = hwnd;
        try
        {
            if (!LoadNeededReport())
                return;
            AddNeededButtons();
        }
        catch (const std::exception& e)
        {
            MessageBoxA(IsWindow(self) ? self : nullptr, e.what(), "", MB_OK);
            if (IsWindow(self))
                DestroyWindow(self);
        }
    }

private:
    bool LoadNeededReport()
    {
        // Works through what PrepareReport left in the task. True means the window stays and gets
        // its save menu; false means the window, and the form with it, has been destroyed. An
        // exception lets ViewerLoaded show the message and close the window.
        const ReportKind* kind = task->kind;
        if (kind == nullptr)
        {
            MessageBoxA(hwnd, texts.Get("ERROR_REPORT_TYPE").c_str(), "", MB_OK);
            return true;
        }
        if (!task->readError.empty())
            throw std::runtime_error(task->readError);
        // Each event gets its own box. Warnings alone do not stop the report, since only
        // task->valid decides below.
        for (const reportrt::ValidationEvent& ev : task->events)
        {
            std::string text = (ev.warning ? "WARNING: " : "ERROR: ") + ev.message;
            MessageBoxA(hwnd, text.c_str(), "", MB_OK);
        }
        if (!task->valid)
        {
            // The text is fetched first: DestroyWindow deletes this form, and texts with it. The
            // box then has no owner window.
            std::string text = texts.Get("ERROR_INVALID_XML");
            DestroyWindow(hwnd);
            MessageBoxA(nullptr, text.c_str(), "", MB_OK);
            return false;
        }
        // The kind decides whether the title is set before or after the document goes to the
        // viewer. When it comes after, a title that fails still closes the window, though the
        // report is already in it.
        if (!kind->titleAfterShow)
            SetTitle(*kind);
        if (!ShowReport())
            return false;
        if (kind->titleAfterShow)
            SetTitle(*kind);
        return true;
    }

    void SetTitle(const ReportKind& kind)
    {
        // Forms other than T1 need the attributes read by PrepareReport; a failed read surfaces
        // only here.
        if (kind.form != TitleForm::T1 && !task->paramsRead)
            throw std::runtime_error(task->paramsError);
        std::string title = MakeTitle(kind, texts, task->params);
        SetWindowTextA(hwnd, title.c_str());
        if (task->document)
            task->document->SetTitle(title);
    }

    bool ShowReport()
    {
        // Without a document the reason is in showError. The user may save the data file instead,
        // and the window closes whatever the answer.
        if (task->document)
        {
            task->runtime->SetViewerDocument(viewer, task->document);
            return true;
        }
        std::string text, caption;
        if (Russian())
        {
            text = Cp1251("Функция ShowReport не может отобразить отчет.\r\n\r\nПричина : ") + task->showError +
                   Cp1251("\r\n\r\nСохранить отчет в файл .xml?");
            caption = Cp1251("Внимание!");
        }
        else
        {
            text = "The function ShowReport couldn't show the report.\r\n\r\nReason : " + task->showError +
                   "\r\n\r\nSave to file .xml?";
            caption = "Attention!";
        }
        if (MessageBoxA(hwnd, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES)
        {
            // No overwrite prompt is asked for, as the copy below runs with replace false and
            // leaves an existing file alone.
            std::string path = AskFileName("xml", "XML (*.xml)\0*.xml\0", texts.Get("SAVE_IN_XML"), OFN_HIDEREADONLY);
            if (!path.empty())
            {
                try
                {
                    CopyDataFile(task->xmlPath, path, false);
                }
                catch (const std::exception& e)
                {
                    MessageBoxA(hwnd, e.what(), "", MB_OK);
                }
            }
        }
        DestroyWindow(hwnd);
        return false;
    }

    std::string AskFileName(const char* defaultExtension, const char* filter, const std::string& title, DWORD flags)
    {
        char file[MAX_PATH] = "";
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = hwnd;
        ofn.lpstrFilter = filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrDefExt = defaultExtension;
        ofn.lpstrTitle = title.c_str();
        ofn.Flags = flags;
        // An empty string stands for a cancelled or failed dialog; callers take it as "do
        // nothing".
        return GetSaveFileNameA(&ofn) ? file : "";
    }

    void AddNeededButtons()
    {
        // Looks at the viewer's direct children only and takes the first whose class name contains
        // "Toolbar", such as ToolbarWindow32. Without one the report stays open with no save menu.
        for (HWND child = GetWindow(viewer, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        {
            char name[64] = "";
            GetClassNameA(child, name, sizeof name);
            if (std::strstr(name, "Toolbar") != nullptr)
            {
                toolStrip = child;
                break;
            }
        }
        if (toolStrip == nullptr)
            return;
        // The tool strip's first button; its drop-down lists the items.
        const std::string label = Russian() ? Cp1251("Сохранить") : "Save";
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = kSaveButtonId;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = BTNS_WHOLEDROPDOWN | BTNS_AUTOSIZE;
        button.iString = reinterpret_cast<INT_PTR>(label.c_str());
        SendMessageA(toolStrip, TB_INSERTBUTTONA, 0, reinterpret_cast<LPARAM>(&button));
        // A toolbar notifies its parent, which is the viewer and not this form, so the viewer is
        // subclassed to see the drop-down. The raw this pointer holds because child windows are
        // destroyed before the form's own WM_NCDESTROY.
        SetWindowSubclass(viewer, ViewerSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
    }

    static LRESULT CALLBACK ViewerSubclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref)
    {
        if (msg == WM_NOTIFY)
        {
            const auto* nm = reinterpret_cast<const NMTOOLBARA*>(lParam);
            // Any control's notification can arrive here, and all of them begin with the same
            // header. The code is tested first, so iItem is read only from a toolbar's structure.
            if (nm->hdr.code == TBN_DROPDOWN && nm->iItem == kSaveButtonId)
            {
                reinterpret_cast<MainForm*>(ref)->ShowSaveMenu(nm->rcButton);
                return TBDDRET_DEFAULT;
            }
        }
        else if (msg == WM_NCDESTROY)
            RemoveWindowSubclass(hwnd, ViewerSubclass, 1);
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }

    void ShowSaveMenu(const RECT& button)
    {
        HMENU menu = CreatePopupMenu();
        try
        {
            for (const MenuEntry& e : kMenu)
                AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(e.id), texts.Get(e.textKey).c_str());
        }
        catch (const std::exception& e)
        {
            DestroyMenu(menu);
            MessageBoxA(hwnd, e.what(), "", MB_OK);
            return;
        }
        // The button's rectangle is in the strip's client coordinates, while TrackPopupMenu wants
        // screen ones. Left and bottom place the menu directly under the button.
        POINT at{button.left, button.bottom};
        ClientToScreen(toolStrip, &at);
        UINT command = static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, hwnd, nullptr));
        DestroyMenu(menu);
        for (const MenuEntry& e : kMenu)
            if (static_cast<UINT>(e.id) == command)
                OnMenuItem(e);
    }

    void OnMenuItem(const MenuEntry& item)
    {
        try
        {
            std::string path;
            try
            {
                // The title lookup happens inside this try as well, so a text that cannot be
                // fetched is reported as a TextError.
                path = AskFileName(item.defaultExtension, item.filter, texts.Get(item.titleKey),
                                   OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
            }
            catch (const std::exception& e)
            {
                throw ItemError("TextError", e.what());
            }
            if (path.empty())
                return;
            if (item.copyData)
            {
                try
                {
                    // Replacing is right here because the dialog has already asked about an
                    // existing file.
                    CopyDataFile(task->xmlPath, path, true);
                }
                catch (const std::exception& e)
                {
                    throw ItemError("IOError", e.what());
                }
                return;
            }
            // Taken from the viewer, so the export uses the document the viewer holds at that
            // moment.
            std::shared_ptr<reportrt::IDocument> document = task->runtime->GetViewerDocument(viewer);
            if (!document)
                throw ItemError("ExportError", "There is no report document to export");
            std::string error;
            if (!document->Export(item.format, path, error))
                throw ItemError("ExportError", error);
        }
        catch (const ItemError& e)
        {
            // A failed copy from the XML item reads "IOError: Cannot create the file ..." and, on
            // the next line, "at MainForm.xmlButton_Clicked".
            std::string text = std::string(e.kind) + ": " + e.what() + "\r\n   at MainForm." + item.handler;
            MessageBoxA(hwnd, text.c_str(), "", MB_OK | MB_ICONERROR);
        }
    }
};

bool RegisterFormClass()
{
    WNDCLASSA wc{};
    // Runs for every form; from the second one on the class is already there, and registering it
    // again would fail.
    if (GetClassInfoA(ThisModule(), kFormClass, &wc))
        return true;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MainForm::Proc;
    // Room for the one pointer that Proc keeps at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = ThisModule();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kFormClass;
    return RegisterClassA(&wc) != 0;
}

} // namespace

void PrepareReport(ReportTask& task)
{
    // Does the work that needs no window and leaves its outcome in the task; the form reports
    // problems later. Each step depends on the one before: without a kind nothing is validated,
    // and invalid data is never loaded.
    task.kind = FindReportKind(task.type, task.subtype);
    if (task.kind == nullptr)
        return;
    std::string error;
    task.valid = task.runtime->Validate(task.xmlPath, task.xsdPath, task.events, error);
    // Set only when validation failed without a single event, so the user still gets a reason.
    // With events present, those are the explanation.
    if (!task.valid && task.events.empty())
        task.readError = error.empty() ? "The report data cannot be read" : error;
    if (!task.valid)
        return;
    // A failure here does not stop the load; it matters only if the title needs the parameters.
    task.paramsRead = task.runtime->ReadElementAttributes(task.xmlPath, "Params", task.params, task.paramsError);
    const std::string layout = task.programFolder + "/../Reports/CrystalReportsTemplates/" +
                               LanguageFolder(task.languageId) + "/" + task.kind->templateFile;
    task.document = task.runtime->Load(layout, task.kind->root, task.xmlPath, task.xsdPath, task.showError);
}

void OpenReportForm(std::unique_ptr<ReportTask> task)
{
    if (!RegisterFormClass())
        throw std::runtime_error("The report window class cannot be registered");
    auto form = std::make_unique<MainForm>();
    // Reads the task's fields, so it has to come before the task is moved into the form.
    form->texts.Load(task->currentFolder + "/CRLibrary/" + LanguageFolder(task->languageId) + "/pelmarch.resources");
    form->task = std::move(task);
    RECT rc{0, 0, kClientWidth, kClientHeight};
    // Turns the client size into an outer size. With a frame 8 wide on both sides, left becomes -8
    // and right 1085, which is why the width is taken as right minus left, here 1093.
    AdjustWindowRectEx(&rc, WS_OVERLAPPEDWINDOW, FALSE, 0);
    MainForm* raw = form.get();
    HWND hwnd = CreateWindowExA(0, kFormClass, "MainForm", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, ThisModule(), raw);
    if (hwnd == nullptr)
        throw std::runtime_error("The report window cannot be made");
    // From here the window owns the form. The flag and the release belong together: with only one
    // of them the form would be freed twice or not at all.
    raw->ownedByWindow = true;
    form.release(); // the window frees it
    ShowWindow(hwnd, SW_SHOW);
    // Must stay the last step, as the form may already be deleted when this returns.
    raw->ViewerLoaded();
}

} // namespace pelmarch
