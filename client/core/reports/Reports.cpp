/*
 * Picks file names for report data, saves the data, and passes the files to a bridge library that
 * draws the report. A file name object first settles the program's folder and creates the
 * sub-folder, then finds a name by file kind. Saving goes through a second file that is moved over
 * the target, so a failed write does not damage what is there. Init has to run before a report is
 * shown, since it stores the bridge's path and checks both the runtime and the bridge. Failures
 * are shown to the user in message boxes.
 */
#include "velcore/reports/Reports.h"
#include "velcore/plugin/CoreTextIds.h"

#include "velcore/helpers/InlineHelpers.h"
#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginModule.h"

#include "win32ui/Resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

namespace
{
// What stands in for the .NET Framework 4 on this system: the report
// runtime the bridge draws with, beside the program.
constexpr const char* REPORT_RUNTIME_FILE = "libreportrt.so";

using CheckCrystalReportFn = int (*)();
using CrystalReportFn = void (*)(const char* xmlPath, const char* xsdPath, int type, int languageId, int subtype);

std::string Text(int id)
{
    // The function's own address identifies the module to load texts from, so the ids are looked
    // up in the module that holds this code.
    return LoadStringLang(win32ui::ModuleOf(reinterpret_cast<const void*>(&Text)), id);
}

void ShowBox(HWND owner, int textId, int captionId, UINT type)
{
    MessageBoxA(owner, Text(textId).c_str(), Text(captionId).c_str(), MB_OK | type);
}

void ShowSaveError(HWND owner)
{
    ShowBox(owner, TEXT_SAVE_FAILED, TEXT_ERROR, MB_ICONERROR);
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The folder part of a path, with its trailing "/".
std::string FolderOf(const std::string& path)
{
    // Both kinds of separator count: "/a/b.txt" gives "/a/", and a name without a separator gives
    // an empty folder.
    std::size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1]))
        --cut;
    return path.substr(0, cut);
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    return FolderOf(path);
}

// The program's folder, found once and kept where PathAndName keeps it.
const std::string& WorkingDirectory()
{
    // A folder already set in str_workingDirectory is kept; the program's own folder is used only
    // while it is empty.
    if (PathAndName::str_workingDirectory.empty())
        PathAndName::str_workingDirectory = ProgramFolder();
    return PathAndName::str_workingDirectory;
}

// The sub-folder's components, each followed by "/".
std::string JoinedFolder(const char* subFolder)
{
    std::string joined;
    std::string component;
    // The loop has no end condition because the terminator must still close the last component
    // before the loop stops. For example, "a\b//c" gives "a/b/c/", and null gives an empty text.
    for (const char* c = subFolder ? subFolder : "";; ++c)
    {
        if (*c == '\0' || IsSeparator(*c))
        {
            // Leading and doubled separators produce empty components, which are dropped.
            if (!component.empty())
                joined += component + "/";
            component.clear();
            if (*c == '\0')
                break;
        }
        else
        {
            component += *c;
        }
    }
    return joined;
}

void MakeFolders(const std::string& base, const std::string& joined)
{
    std::string path = base;
    std::size_t start = 0;
    // Folders are made from the top down, one level per step: for "a/b/" first "a/", then "a/b/"
    // below the base. A level that cannot be made is not reported here.
    for (std::size_t slash = joined.find('/'); slash != std::string::npos; slash = joined.find('/', start))
    {
        path += joined.substr(start, slash - start + 1);
        start = slash + 1;
        if (!PathAndName::FileExist(path.c_str()))
            CreateDirectory(path.c_str(), nullptr);
    }
}

// The whole text into a new file at path; false, with nothing left behind,
// when any part of it fails.
bool WriteNewFile(const std::string& path, const std::string& text)
{
    {
        // The inner block ends the stream's life before the file is removed below.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out)
        {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            // Closing writes out the last buffered bytes, so the stream is tested again
            // afterwards; a disk that fills up may show only here.
            out.close();
            if (out)
                return true;
        }
    }
    ::unlink(path.c_str());
    return false;
}

// The text replaces the file in one step: it is written beside it first,
// so a failure leaves the file as it was.
bool ReplaceWhole(const std::string& path, const std::string& text)
{
    const std::string name = path.substr(FolderOf(path).size());
    // The part file sits in the target's own folder, so the move does not cross file systems. The
    // process id keeps two running programs from writing to the same part file.
    const std::string part = FolderOf(path) + "." + name + "." + std::to_string(::getpid()) + ".part";
    if (!WriteNewFile(part, text))
        return false;
    if (MoveFileEx(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    ::unlink(part.c_str());
    return false;
}

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal, so only bad() counts as a read error. An empty file
    // gives an empty text, not nullopt.
    if (in.bad())
        return std::nullopt;
    return content;
}

bool SameUtcDate(std::time_t a, std::time_t b)
{
    std::tm first{};
    std::tm second{};
    // Calendar days are compared, not a span of 24 hours: 23:59 and 00:01 UTC are two minutes
    // apart but on different dates.
    if (!gmtime_r(&a, &first) || !gmtime_r(&b, &second))
        return false;
    return first.tm_year == second.tm_year && first.tm_yday == second.tm_yday;
}
} // namespace

// ---- PathAndName

std::string PathAndName::str_workingDirectory;

PathAndName::PathAndName(const char* subFolder, const char* baseName, unsigned int number, int kind) : m_number(number)
{
    // Called for its effect: it fills str_workingDirectory, which the lines below read directly.
    WorkingDirectory();
    const std::string joined = JoinedFolder(subFolder);
    if (!FileExist((str_workingDirectory + joined).c_str()))
        MakeFolders(str_workingDirectory, joined);
    // Numbering starts at 1, so 0 serves as "no number given".
    if (m_number == 0)
        m_number = 1;
    m_folder = str_workingDirectory + joined;

    static const struct
    {
        int kind;
        const char* extension;
        bool numbered;
    } kinds[] = {
        {0, "xsd", false}, {1, "xsl", false}, {2, "xml", true}, {3, "html", true}, {4, "xlsx", true},
    };
    const std::string base = baseName ? baseName : "";
    for (const auto& entry : kinds)
    {
        if (entry.kind != kind)
            continue;
        m_extension = entry.extension;
        if (!entry.numbered)
        {
            m_fileName = base + "." + m_extension;
            return;
        }
        // Counts up to the first free name: with base "r", number 1, and r1.xml and r2.xml
        // present, it stops at 3. The number found stays in m_number for GetNameInUl. The file
        // itself is not created here.
        while (FileExist((m_folder + base + std::to_string(m_number) + "." + m_extension).c_str()))
            ++m_number;
        m_fileName = base + std::to_string(m_number) + "." + m_extension;
        return;
    }
    // Reached only for a kind outside the table. No file name has been set by then, so GetFullPath
    // returns just the folder.
    ShowBox(nullptr, TEXT_EXTENSION_ERROR, TEXT_ERROR, MB_ICONERROR);
}

std::string PathAndName::GetFullPath() const
{
    return m_folder + m_fileName;
}

std::string PathAndName::GetPath() const
{
    return m_folder;
}

std::string PathAndName::GetName() const
{
    return m_fileName;
}

std::string PathAndName::GetPrifix() const
{
    return m_extension;
}

unsigned int PathAndName::GetNameInUl() const
{
    return m_number;
}

bool PathAndName::FileExist(const char* path)
{
    struct stat attributes;
    // Folders count as well as files, and the constructor relies on that for its folder check. A
    // path that stat cannot reach for any reason gives false.
    return path != nullptr && ::stat(path, &attributes) == 0;
}

// ---- CZntReport

CZntReport::CZntReport(CGlobalInfo* globalInfo)
    : CReportInterface(globalInfo), m_mainWindow(globalInfo ? globalInfo->GetPluginModule().secondWindow : nullptr),
      m_instance(globalInfo ? globalInfo->GetHInst() : nullptr), m_xmlFile(nullptr), m_xsdFile(nullptr)
{
}

CZntReport::~CZntReport()
{
    // The report owns both file objects; deleting a null pointer does nothing.
    delete m_xmlFile;
    delete m_xsdFile;
}

bool CZntReport::Init(const char* bridgePath)
{
    m_bridgePath = bridgePath ? bridgePath : "";
    // The bridge is checked only if the runtime is there, so a failed start shows one message and
    // not two.
    return CheckDotNetVersion() && CheckCrystal();
}

bool CZntReport::CheckDotNetVersion()
{
    const std::string runtime = WorkingDirectory() + REPORT_RUNTIME_FILE;
    // Loading is the test itself: a file that exists but cannot be loaded counts as missing. The
    // library is released at once.
    if (HMODULE library = LoadLibrary(runtime.c_str()))
    {
        FreeLibrary(library);
        return true;
    }
    ShowBox(m_mainWindow, TEXT_NO_REPORT_RUNTIME, TEXT_INFORMATION, MB_ICONINFORMATION);
    return false;
}

bool CZntReport::CheckCrystal()
{
    // The bridge reads its texts relative to the program's folder.
    SetCurrentDirectory(WorkingDirectory().c_str());
    HMODULE library = m_bridgePath.empty() ? nullptr : LoadLibrary(m_bridgePath.c_str());
    if (library)
    {
        // A missing entry point and any answer other than 1 both lead to the same error message as
        // a bridge that did not load.
        const auto check = GetProcAddressAs<CheckCrystalReportFn>(library, "CheckCrystalReport");
        if (check && check() == 1)
        {
            FreeLibrary(library);
            return true;
        }
    }
    ShowBox(m_mainWindow, TEXT_BRIDGE_CHECK_FAILED, TEXT_ERROR, MB_ICONERROR);
    if (library)
        FreeLibrary(library);
    return false;
}

void CZntReport::ShowInCrystalReports(const char* xmlPath, const char* xsdPath, _REPORT_TYPE type,
                                      _REPORT_SUBTYPE subtype)
{
    // The bridge is loaded for this one report and released at the end, so its function pointer
    // must not be kept beyond this call.
    HMODULE library = m_bridgePath.empty() ? nullptr : LoadLibrary(m_bridgePath.c_str());
    const auto show = library ? GetProcAddressAs<CrystalReportFn>(library, "CrystalReport") : nullptr;
    // Null paths are passed on as empty texts, and the thread's locale tells the bridge which
    // language to use.
    if (show)
        show(xmlPath ? xmlPath : "", xsdPath ? xsdPath : "", type, static_cast<int>(GetThreadLocale()), subtype);
    else
        ShowBox(m_mainWindow, TEXT_BRIDGE_MISSING, TEXT_ERROR, MB_ICONERROR);
    if (library)
        FreeLibrary(library);
}

void CZntReport::GetNoDataMessage()
{
    ShowBox(m_mainWindow, TEXT_NO_DATA, TEXT_INFORMATION, MB_ICONINFORMATION);
}

bool CZntReport::SaveInFileXSD_XML(const std::string& text, const PathAndName& file)
{
    // Only schemas get the compare-and-keep handling; the other kinds are written over directly.
    if (file.GetPrifix() == "xsd")
        return SaveXSDFile(text, file);
    return SaveInFile(m_mainWindow, file.GetFullPath().c_str(), text.c_str());
}

// An unchanged schema keeps its file and its time, so that what watches the
// schema sees no change; a failed save never costs the schema already
// there.
bool CZntReport::SaveXSDFile(const std::string& text, const PathAndName& file)
{
    const std::string target = file.GetFullPath();
    struct stat attributes;
    // With no schema in place there is nothing to compare, so the text is written straight away.
    if (::stat(target.c_str(), &attributes) != 0)
    {
        if (ReplaceWhole(target, text))
            return true;
        ShowSaveError(m_mainWindow);
        return false;
    }
    if (S_ISREG(attributes.st_mode))
        ::chmod(target.c_str(), attributes.st_mode | S_IWUSR);

    const std::string temporary = file.GetPath() + "temp_" + file.GetName();
    // Only the temporary file goes with a failure; the schema stays.
    const auto fail = [&](bool dropTemporary)
    {
        ShowSaveError(m_mainWindow);
        if (dropTemporary)
            ::unlink(temporary.c_str());
        return false;
    };
    // A folder or the like in the temporary's place is not ours to remove.
    struct stat occupied;
    if (::lstat(temporary.c_str(), &occupied) == 0 && !S_ISREG(occupied.st_mode))
        return fail(false);
    // WriteNewFile removes its own leftovers when it fails, so there is no temporary file left to
    // drop.
    if (!WriteNewFile(temporary, text))
        return fail(false);

    const bool sameDay = SameUtcDate(attributes.st_mtime, std::time(nullptr));
    // A schema last written on another UTC day is replaced without comparing, which renews its
    // file time. On the same day the contents decide.
    bool replace = !sameDay;
    if (sameDay)
    {
        // Both texts are read back from disk, so the bytes as stored are compared. If either
        // cannot be read, the save fails and the old schema stays.
        const std::optional<std::string> old = ReadWhole(target);
        const std::optional<std::string> fresh = ReadWhole(temporary);
        if (!old || !fresh)
            return fail(true);
        replace = *old != *fresh;
    }
    if (replace)
    {
        if (!MoveFileEx(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
            return fail(true);
        return true;
    }
    // The contents are equal, so the schema is left untouched and only the temporary file goes. If
    // that cannot be removed, the save is reported as failed.
    if (::unlink(temporary.c_str()) != 0)
        return fail(false);
    return true;
}

// ---- helpers

int CheckReportPeriod(HWND window, int start, int end)
{
    // A period that starts and ends at the same value is accepted.
    if (end >= start)
        return 1;
    ShowBox(window, TEXT_BAD_PERIOD, TEXT_ATTENTION, MB_ICONWARNING);
    return 0;
}

bool SaveInFile(HWND window, const char* path, const char* text)
{
    // A null or empty path goes straight to the error message without touching the disk, while a
    // null text is saved as an empty file.
    if (path != nullptr && *path != '\0' && ReplaceWhole(path, text ? text : ""))
        return true;
    ShowSaveError(window);
    return false;
}
