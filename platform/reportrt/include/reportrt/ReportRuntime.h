// The report runtime: loads a report's layout, binds it to an XML data file,
// checks data against its XML schema, shows the bound table in a viewer
// window of the window model and exports it.
//
// The runtime is meant to be loaded at run time (dlopen of libreportrt.so)
// by whoever shows reports, so that a program without it still starts: the
// one C entry ReportRuntimeOpen hands out the interface below when the
// caller was built for the same interface version. Everything behind the
// interface is reached through virtual calls; nothing else is exported.
//
// Texts handed out (captions, cells, titles, messages) are windows-1251,
// as the window model holds them; files are read and written as stated.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win32ui/windef.h"

namespace reportrt
{

// Raised whenever the interface below changes in any way.
inline constexpr int kInterfaceVersion = 1;

// What a layout file holds. A layout file is UTF-8 text:
//     HESTOR REPORT LAYOUT 1
//     root=ROOT_MESSAGES
//     title=Messages
//     column=FieldName|Caption      (optional, repeated, in display order)
// Lines starting with '#' and blank lines are skipped. Without a column
// line every field the schema declares for the data's rows is shown, in
// schema order, captioned by its name. A saved report is a layout followed
// by a line "[data]" and the bytes of the XML data file.
struct Column
{
    std::string field;   // attribute or child element of a row
    std::string caption; // 1251
};

struct Layout
{
    std::string root;  // the data's root element
    std::string title; // 1251
    std::vector<Column> columns;
};

// A bound report: the columns shown and the rows of the data.
struct Table
{
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows; // 1251, one text per column
};

// One schema validation event.
struct ValidationEvent
{
    bool warning = false;
    std::string message; // 1251, without a trailing line break
};

enum class ExportFormat
{
    ReportFile = 1, // the saved report: layout and data in one file
    Word = 3,       // RTF
    Excel = 4,      // XLSX
    Pdf = 5,
};

class IDocument
{
public:
    virtual ~IDocument() = default;
    virtual const Layout& GetLayout() const = 0;
    virtual const Table& GetTable() const = 0;
    // The heading of exports and printouts: the layout's title until set.
    virtual void SetTitle(const std::string& title) = 0;
    virtual const std::string& GetTitle() const = 0;
    // Writes the whole file under a temporary name and renames it at the
    // end: on failure (false, with the reason in error) nothing is left at
    // path and an earlier file there is untouched.
    virtual bool Export(ExportFormat format, const std::string& path, std::string& error) const = 0;
};

// The viewer's own tool strip buttons (command ids, sent to the viewer).
inline constexpr int kViewerCmdExport = 0x7E01;
inline constexpr int kViewerCmdRefresh = 0x7E02;
// Child ids inside a viewer window.
inline constexpr int kViewerToolStripId = 1;
inline constexpr int kViewerTableId = 2;

class IRuntime
{
public:
    virtual ~IRuntime() = default;
    virtual int Version() const = 0;

    // Reads the data file and checks it against the schema, with network
    // access and external entities off. True when the whole file was read
    // with no event. A file that cannot be read or parsed, or a schema that
    // cannot be used, gives false with error set and no event.
    virtual bool Validate(const std::string& xmlPath, const std::string& xsdPath, std::vector<ValidationEvent>& events,
                          std::string& error) = 0;

    // The attributes of the first element named `element` anywhere in the
    // data file (name and value, 1251), or false with error set.
    virtual bool ReadElementAttributes(const std::string& xmlPath, const std::string& element,
                                       std::vector<std::pair<std::string, std::string>>& attributes,
                                       std::string& error) = 0;

    // Loads a layout (or a saved report) and binds it to the data file
    // whose root element must be rootTag; the schema, when given, says
    // which fields a layout without columns shows. An empty xmlPath uses
    // the data a saved report carries. Null with error set on failure.
    virtual std::shared_ptr<IDocument> Load(const std::string& layoutPath, const std::string& rootTag,
                                            const std::string& xmlPath, const std::string& xsdPath,
                                            std::string& error) = 0;

    // A viewer: a child window of parent with a tool strip (a toolbar with
    // the viewer's own buttons) over the table (a report-view list).
    virtual HWND CreateViewer(HWND parent, const RECT& rect, int id) = 0;
    // Shows a document (null: an empty viewer); the viewer keeps it alive.
    virtual bool SetViewerDocument(HWND viewer, std::shared_ptr<IDocument> document) = 0;
    virtual std::shared_ptr<IDocument> GetViewerDocument(HWND viewer) = 0;
    // Hides or shows the viewer's own export and refresh buttons.
    virtual void ShowViewerButtons(HWND viewer, bool show) = 0;
};

} // namespace reportrt

// The runtime for a caller built for `version`, or null when the versions
// differ. The runtime lives as long as the process.
extern "C" reportrt::IRuntime* ReportRuntimeOpen(int version);
using ReportRuntimeOpenFn = reportrt::IRuntime* (*)(int);
