// The runtime object, its documents and the viewer window.
#include <algorithm>
#include <dlfcn.h>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/xmlschemastypes.h>

#include "Internal.h"
#include "commctrl.h"
#include "commdlg.h"
#include "windows.h"

namespace reportrt
{
namespace
{

using namespace detail;

// A bound report held wholly in memory. Runtime::Load fills the public fields and then hands the
// object out as IDocument, so callers see the accessors alone. After that, SetTitle is the one
// method that changes it.
class Document final : public IDocument
{
public:
    Layout layout;
    Table table;
    std::string title;
    std::string dataBytes; // what a saved report carries

    const Layout& GetLayout() const override { return layout; }
    const Table& GetTable() const override { return table; }
    void SetTitle(const std::string& t) override { title = t; }
    const std::string& GetTitle() const override { return title; }

    // RTF, PDF and saved reports are formatted in memory and go through WriteFileAtomic; the
    // workbook is written by WriteXlsx itself. SetTitle's text heads the first three formats named
    // in the switch, while a saved report takes the title in layout.
    bool Export(ExportFormat format, const std::string& path, std::string& error) const override
    {
        if (path.empty())
        {
            error = "No file name";
            return false;
        }
        switch (format)
        {
        case ExportFormat::Word:
            return WriteFileAtomic(path, FormatRtf(title, table), error);
        case ExportFormat::Pdf:
            return WriteFileAtomic(path, FormatPdf(title, table), error);
        case ExportFormat::Excel:
            return WriteXlsx(path, title, table, error);
        case ExportFormat::ReportFile:
            // ParseLayout takes whatever follows the mark's line feed as data, so dataBytes must
            // come last and with nothing added.
            return WriteFileAtomic(path, FormatLayout(layout) + "[data]\n" + dataBytes, error);
        }
        // Reached by a number cast to the enum that names no format, such as 2.
        error = "Unknown export format";
        return false;
    }
};

// ------------------------------------------------------------ the viewer

constexpr DWORD kErrorClassAlreadyExists = 1410;
// IsViewer recognises viewer windows by this name, so no other window class may use it.
constexpr const char* kViewerClass = "ReportRuntimeViewer";
constexpr int kToolStripHeight = 26;

// The state of one viewer window. WM_CREATE allocates it, the window's extra bytes at offset 0
// hold the pointer, and WM_NCDESTROY deletes it, which also releases the viewer's share of the
// document.
struct Viewer
{
    HWND toolStrip = nullptr;
    HWND table = nullptr;
    std::shared_ptr<IDocument> document;
};

// Null before WM_CREATE has stored the pointer and after WM_NCDESTROY has cleared it, so message
// handlers check the result. The window must be of the viewer class: another class may keep
// something else at offset 0, or nothing.
Viewer* ViewerOf(HWND hwnd)
{
    return reinterpret_cast<Viewer*>(GetWindowLongPtrA(hwnd, 0));
}

// Finds the library's load address by asking which module contains this very function, so the
// window class is registered under the library and not the program that loaded it. The static is
// set on the first call; if dladdr finds nothing, the handle stays null.
HINSTANCE ThisModule()
{
    static HINSTANCE module = []
    {
        Dl_info info{};
        dladdr(reinterpret_cast<void*>(&ThisModule), &info);
        return reinterpret_cast<HINSTANCE>(info.dli_fbase);
    }();
    return module;
}

// Rebuilds the list from nothing, so it serves a new document, a null one and the Refresh button
// alike. With no document it stops after clearing.
void FillTable(Viewer& v)
{
    SendMessageA(v.table, LVM_DELETEALLITEMS, 0, 0);
    // Removing column 0 shifts the others down, so the same index is deleted until the list
    // reports that none is left.
    while (SendMessageA(v.table, LVM_DELETECOLUMN, 0, 0) != 0)
    {
    }
    if (!v.document)
        return;
    const Table& t = v.document->GetTable();
    for (std::size_t c = 0; c < t.columns.size(); ++c)
    {
        std::size_t chars = t.columns[c].caption.size();
        // A row shorter than the columns counts as an empty text here and is not read past its
        // end.
        for (const auto& r : t.rows)
            chars = std::max(chars, c < r.size() ? r[c].size() : 0);
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        // Width follows the longest text, counted up to 50 characters: 10 characters give 72
        // pixels, 80 give 312.
        col.cx = static_cast<int>(std::min<std::size_t>(chars, 50) * 6 + 12);
        // The structure's text pointer is not const because it also serves for reading texts back;
        // an insert does not write through it.
        col.pszText = const_cast<char*>(t.columns[c].caption.c_str());
        col.iSubItem = static_cast<int>(c);
        SendMessageA(v.table, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&col));
    }
    for (std::size_t r = 0; r < t.rows.size(); ++r)
    {
        for (std::size_t c = 0; c < t.rows[r].size(); ++c)
        {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(r);
            item.iSubItem = static_cast<int>(c);
            item.pszText = const_cast<char*>(t.rows[r][c].c_str());
            // The first cell creates the list row, and the others can then be set on it as
            // subitems. Rows are inserted in order, so list index and table row agree.
            if (c == 0)
                SendMessageA(v.table, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            else
                SendMessageA(v.table, LVM_SETITEMTEXTA, r, reinterpret_cast<LPARAM>(&item));
        }
    }
}

// The viewer's own export: a file dialog whose filter picks the format.
void OwnExport(HWND hwnd, Viewer& v)
{
    if (!v.document)
        return;
    // Must start as an empty string, since the dialog takes the buffer's content as the suggested
    // name.
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd;
    ofn.lpstrFilter = "PDF (*.pdf)\0*.pdf\0Excel (*.xlsx)\0*.xlsx\0RTF (*.rtf)\0*.rtf\0Report (*.rpt)\0*.rpt\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    if (!GetSaveFileNameA(&ofn))
        return;
    // In the same order as the filter pairs above; a format added to one needs its place in the
    // other and a higher bound in the check below.
    static const ExportFormat formats[] = {ExportFormat::Pdf, ExportFormat::Excel, ExportFormat::Word,
                                           ExportFormat::ReportFile};
    // Filter indexes count from 1: 3 picks entry 2, Word. Anything outside 1 to 4 falls back to
    // PDF.
    DWORD index = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= 4 ? ofn.nFilterIndex - 1 : 0;
    std::string error;
    if (!v.document->Export(formats[index], file, error))
        MessageBoxA(hwnd, error.c_str(), "Export", MB_OK | MB_ICONERROR);
}

// Window procedure of the viewer. It creates and lays out the two children, acts on the viewer's
// own buttons and ends the Viewer's life. v is read before the switch and is null until WM_CREATE
// has run.
LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Viewer* v = ViewerOf(hwnd);
    switch (msg)
    {
    case WM_CREATE:
    {
        v = new Viewer;
        // Stored before the children are created, so that messages arriving meanwhile and
        // WM_NCDESTROY after a failure find the object.
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(v));
        v->toolStrip = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST, 0,
                                       0, 0, 0, hwnd, reinterpret_cast<HMENU>(kViewerToolStripId), nullptr, nullptr);
        v->table = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 0, 0,
                                   hwnd, reinterpret_cast<HMENU>(kViewerTableId), nullptr, nullptr);
        // In Win32, -1 from WM_CREATE makes CreateWindowExA destroy the window and return null,
        // which CreateViewer passes on.
        if (v->toolStrip == nullptr || v->table == nullptr)
            return -1;
        // The toolbar must know the size of TBBUTTON before buttons are added, so this message
        // comes ahead of TB_ADDBUTTONSA.
        SendMessageA(v->toolStrip, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessageA(v->toolStrip, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
        TBBUTTON own[2]{};
        own[0].idCommand = kViewerCmdExport;
        own[0].fsState = TBSTATE_ENABLED;
        own[0].fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
        own[0].iBitmap = I_IMAGENONE;
        own[0].iString = reinterpret_cast<INT_PTR>("Export");
        // Copies state, style and the missing image; the command and the text are then replaced.
        own[1] = own[0];
        own[1].idCommand = kViewerCmdRefresh;
        own[1].iString = reinterpret_cast<INT_PTR>("Refresh");
        SendMessageA(v->toolStrip, TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(own));
        SendMessageA(v->table, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        return 0;
    }
    case WM_SIZE:
        if (v != nullptr)
        {
            int w = LOWORD(lParam), h = HIWORD(lParam);
            MoveWindow(v->toolStrip, 0, 0, w, kToolStripHeight, TRUE);
            // The strip keeps its fixed height and the table gets the rest: 400 pixels leave 374,
            // and a height of 20 leaves 0 and not -6.
            MoveWindow(v->table, 0, kToolStripHeight, w, std::max(0, h - kToolStripHeight), TRUE);
        }
        return 0;
    case WM_COMMAND:
        // For a command from a control lParam is the control's window, so the same id sent by
        // another source is not taken for a button press.
        if (v != nullptr && lParam == reinterpret_cast<LPARAM>(v->toolStrip))
        {
            if (LOWORD(wParam) == kViewerCmdExport)
                OwnExport(hwnd, *v);
            else if (LOWORD(wParam) == kViewerCmdRefresh)
                FillTable(*v);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // The last message a window receives, so nothing after it needs the state. Deleting null
        // is harmless if WM_CREATE never ran, and clearing the slot keeps ViewerOf from returning
        // a dead pointer.
        delete v;
        SetWindowLongPtrA(hwnd, 0, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// May be called for each new viewer. When two threads both find the class missing, the later
// registration fails with the already-exists code, which counts as success.
bool RegisterViewerClass()
{
    WNDCLASSA wc{};
    if (GetClassInfoA(ThisModule(), kViewerClass, &wc))
        return true;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ViewerProc;
    // Room for the one pointer that ViewerOf reads at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = ThisModule();
    wc.lpszClassName = kViewerClass;
    return RegisterClassA(&wc) != 0 || GetLastError() == kErrorClassAlreadyExists;
}

// ------------------------------------------------------------ the runtime

class Runtime final : public IRuntime
{
public:
    int Version() const override { return kInterfaceVersion; }

    bool Validate(const std::string& xmlPath, const std::string& xsdPath, std::vector<ValidationEvent>& events,
                  std::string& error) override
    {
        // The qualifier is needed: inside the class the plain name finds this method first, and
        // the call would recurse without end.
        return detail::Validate(xmlPath, xsdPath, events, error);
    }

    bool ReadElementAttributes(const std::string& xmlPath, const std::string& element,
                               std::vector<std::pair<std::string, std::string>>& attributes,
                               std::string& error) override
    {
        return detail::ReadElementAttributes(xmlPath, element, attributes, error);
    }

    // Goes from cheap checks to dear ones: layout, root tag, data, schema, then binding. A failure
    // at any step drops the half-filled document and returns null.
    std::shared_ptr<IDocument> Load(const std::string& layoutPath, const std::string& rootTag,
                                    const std::string& xmlPath, const std::string& xsdPath, std::string& error) override
    {
        std::string text;
        if (!ReadWholeFile(layoutPath, text, error))
            return nullptr;
        auto doc = std::make_shared<Document>();
        bool hasData = false;
        if (!ParseLayout(text, doc->layout, doc->dataBytes, hasData, error))
        {
            // ParseLayout sees text and not a file, so the path is added here; ReadWholeFile's
            // messages already contain it.
            error += ": " + layoutPath;
            return nullptr;
        }
        if (doc->layout.root != rootTag)
        {
            error = "The layout " + layoutPath + " is made for " + doc->layout.root + ", not " + rootTag;
            return nullptr;
        }
        if (!xmlPath.empty())
        {
            // Replaces data embedded in a saved report, so a given data file wins. The bytes are
            // kept because a later export as a report file must carry them.
            if (!ReadWholeFile(xmlPath, doc->dataBytes, error))
                return nullptr;
        }
        else if (!hasData)
        {
            error = "The layout " + layoutPath + " carries no data";
            return nullptr;
        }
        std::vector<std::string> fields;
        // The schema is read just for a layout without columns; otherwise fields stays empty and
        // the layout decides.
        if (!xsdPath.empty() && doc->layout.columns.empty() && !SchemaFields(xsdPath, rootTag, fields, error))
            return nullptr;
        // The empty path makes BindData use the bytes, so the table shows the same data that a
        // saved report will carry.
        if (!BindData({}, doc->dataBytes, rootTag, fields, doc->layout, doc->table, error))
            return nullptr;
        doc->title = doc->layout.title;
        return doc;
    }

    // Registers the class on demand. The rectangle is in the parent's client coordinates, and for
    // a child window the menu argument carries its id. The viewer starts without a document.
    HWND CreateViewer(HWND parent, const RECT& rect, int id) override
    {
        if (!RegisterViewerClass())
            return nullptr;
        return CreateWindowExA(0, kViewerClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), nullptr);
    }

    bool SetViewerDocument(HWND viewer, std::shared_ptr<IDocument> document) override
    {
        Viewer* v = IsViewer(viewer);
        if (v == nullptr)
            return false;
        v->document = std::move(document);
        // Runs after the document is replaced, because FillTable reads the table through it; a
        // null document leaves the list cleared.
        FillTable(*v);
        return true;
    }

    // Returns a share of the document, so it stays valid after the viewer closes or shows another
    // one. Null means either no document or no viewer window.
    std::shared_ptr<IDocument> GetViewerDocument(HWND viewer) override
    {
        Viewer* v = IsViewer(viewer);
        return v != nullptr ? v->document : nullptr;
    }

    void ShowViewerButtons(HWND viewer, bool show) override
    {
        if (Viewer* v = IsViewer(viewer))
        {
            // TB_HIDEBUTTON hides on a nonzero value, hence the negation: show = true sends 0.
            SendMessageA(v->toolStrip, TB_HIDEBUTTON, kViewerCmdExport, MAKELONG(!show, 0));
            SendMessageA(v->toolStrip, TB_HIDEBUTTON, kViewerCmdRefresh, MAKELONG(!show, 0));
        }
    }

private:
    // Callers may pass any window handle, and the pointer at offset 0 means a Viewer just for this
    // class. The class name is therefore compared before the slot is read; a dead handle or
    // another class gives null.
    static Viewer* IsViewer(HWND hwnd)
    {
        char name[64] = "";
        if (!IsWindow(hwnd) || GetClassNameA(hwnd, name, sizeof name) == 0 || std::string(name) != kViewerClass)
            return nullptr;
        return ViewerOf(hwnd);
    }
};

} // namespace
} // namespace reportrt

// C linkage keeps the name unmangled, so that dlsym can find it as written. A version mismatch
// returns before anything is initialised.
extern "C" __attribute__((visibility("default"))) reportrt::IRuntime* ReportRuntimeOpen(int version)
{
    if (version != reportrt::kInterfaceVersion)
        return nullptr;
    static std::once_flag once;
    static reportrt::Runtime* runtime = nullptr;
    // Threads that arrive together wait until the first has finished, so none sees a null runtime
    // or a half-initialised libxml2.
    std::call_once(once,
                   []
                   {
                       xmlInitParser();
                       // libxml2 builds its table of built-in schema types on
                       // the first schema it parses, unguarded: two reports
                       // validated at once on their workers would both build it.
                       xmlSchemaInitTypes();
                       runtime = new reportrt::Runtime;
                   });
    return runtime;
}
