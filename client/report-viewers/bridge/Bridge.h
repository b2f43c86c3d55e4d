// The report bridge inside: report kinds, titles, texts, the report task
// and the report form. Only the two C exports leave the library; the rest
// is here so the library's parts and its tests share one shape.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reportrt/ReportRuntime.h"
#include "windows.h"

namespace pelmarch
{

enum class TitleForm
{
    T1,
    T2,
    T3,
    T4
};

struct ReportKind
{
    int type;
    int subtype; // -1: any
    const char* templateFile;
    const char* root;
    const char* titleKey;
    TitleForm form;
    bool titleAfterShow;
};

// The kind for a type and subtype, or null (the ERROR_REPORT_TYPE case).
const ReportKind* FindReportKind(int type, int subtype);

// "ru" for 1049, "en" for every other language id.
const char* LanguageFolder(int languageId);

// The texts of one language, read from a key=value UTF-8 file and held in
// 1251. Get throws std::runtime_error for a file that could not be read or
// a key it lacks.
class Texts
{
public:
    void Load(const std::string& path);
    const std::string& Get(const std::string& key) const;

private:
    std::string path_;
    std::string loadError_;
    std::map<std::string, std::string> values_;
};

// DD.MM.YYYY from a value that begins with YYYY-MM-DD; throws for a
// shorter value.
std::string ShortDate(const std::string& value);
// The window title of a kind from the first Params element's attributes;
// throws std::runtime_error when an attribute it needs is missing.
std::string MakeTitle(const ReportKind& kind, const Texts& texts,
                      const std::vector<std::pair<std::string, std::string>>& params);

// This library's module handle, the owner of its window classes.
HINSTANCE ThisModule();
// The folder this library was loaded from: the program folder the client
// loads it from, where the runtime and the layouts' folder are looked for.
std::string LibraryFolder();
// The runtime from libreportrt.so in that folder, or null.
reportrt::IRuntime* LoadRuntime();

// One CrystalReport call: its five values, where it was called from, and
// what the worker found.
struct ReportTask
{
    std::string xmlPath;
    std::string xsdPath;
    int type = 0;
    int languageId = 0;
    int subtype = 0;
    std::string currentFolder;
    std::string programFolder;
    reportrt::IRuntime* runtime = nullptr;

    const ReportKind* kind = nullptr;
    bool valid = false;    // validation ran to the end and found no event
    std::string readError; // data or schema unreadable: a form error
    std::vector<reportrt::ValidationEvent> events;
    bool paramsRead = false;
    std::string paramsError;
    std::vector<std::pair<std::string, std::string>> params;
    std::shared_ptr<reportrt::IDocument> document;
    std::string showError;
};

// The worker's part: reads and checks, touches no window.
void PrepareReport(ReportTask& task);
// The UI thread's part: makes the report form; throws what it cannot handle.
void OpenReportForm(std::unique_ptr<ReportTask> task);

} // namespace pelmarch
