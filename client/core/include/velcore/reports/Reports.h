// The files of a report and the report that opens them in the report
// bridge: PathAndName names a file in a folder under the client program's
// folder and picks a free number; CZntReport saves a report's data and
// schema and hands them to the bridge library after checking the report
// runtime and the bridge. Two helpers check a period and save a text file.
// Every failure is told in a message box and answered by false.
#pragma once

#include "velcore/records/RecordShape.h"
#include "velcore/records/ReportRecords.h"

#include "windows.h"

#include <string>

// The variant of a report kind; the plug-ins name the values.
typedef int _REPORT_SUBTYPE;

// One file of a report: folder, name, extension and number.
class VELCORE_API PathAndName
{
public:
    // Kinds: 0 schema (.xsd), 1 style sheet (.xsl), 2 data (.xml), 3 page
    // (.html), 4 workbook (.xlsx); the numbered kinds (2-4) take the first
    // number from number on (0 counts as 1) whose file does not exist yet.
    // Sub-folder components may be separated by "\" or "/"; missing folders
    // are made under the program's folder. Another kind shows an error box
    // and leaves the name empty.
    PathAndName(const char* subFolder, const char* baseName, unsigned int number, int kind);

    std::string GetFullPath() const;
    std::string GetPath() const;
    std::string GetName() const;
    std::string GetPrifix() const;
    unsigned int GetNameInUl() const;
    // True when the path names anything in the file system.
    static bool FileExist(const char* path);

    // The client program's folder with its trailing "/"; computed at the
    // first construction.
    static std::string str_workingDirectory;

    unsigned int m_number;
    // Ends with "/".
    std::string m_folder;
    std::string m_extension;
    std::string m_fileName;
};

// A report that saves its XML data and XSD schema and shows them through
// the report bridge library. Message boxes are owned by the plug-in's main
// window.
class VELCORE_API CZntReport : public CReportInterface
{
public:
    explicit CZntReport(CGlobalInfo* globalInfo);
    ~CZntReport() override;

    // A schema (extension "xsd") is saved so that an unchanged one keeps
    // its file and time; anything else is written as it is.
    virtual bool SaveInFileXSD_XML(const std::string& text, const PathAndName& file);

    // Keeps the bridge's path; true when the report runtime and the bridge
    // are usable.
    bool Init(const char* bridgePath);
    void ShowInCrystalReports(const char* xmlPath, const char* xsdPath, _REPORT_TYPE type, _REPORT_SUBTYPE subtype);
    void GetNoDataMessage();

protected:
    bool CheckDotNetVersion();
    bool CheckCrystal();
    bool SaveXSDFile(const std::string& text, const PathAndName& file);

    HWND m_mainWindow;
    HINSTANCE m_instance;
    std::string m_bridgePath;
    // Owned; set by the report classes.
    PathAndName* m_xmlFile;
    PathAndName* m_xsdFile;
};

// 1 when end (YYYYMMDD) is not before start; otherwise a warning box owned
// by window and 0.
VELCORE_API int CheckReportPeriod(HWND window, int start, int end);
// Writes the whole text to the file, or leaves the file as it was and shows
// an error box owned by window.
VELCORE_API bool SaveInFile(HWND window, const char* path, const char* text);
