// What every server report of the plug-in shares: the standard request
// pairs, the numbered report files beside the client program, the opener
// of a finished workbook, the report whose reply carries the whole
// workbook (CZntReportXLSX) and the one whose workbook arrives in pieces as
// change notifications (CZntReportPartialReceiving). Window thread only: the
// replies and the pieces reach the reports through the plug-in's alert
// callback on that thread.
#pragma once

#include "kit/Subscriber.h"

#include "velcore/plugin/PluginZNT.h"
#include "velcore/records/ReportRecords.h"

#include "Alert.h"

#include <cstdio>
#include <string>
#include <vector>

class ChangeNotification;

namespace korrin::reports
{
inline constexpr const char* XML_FOLDER = "Reports\\XML\\";
inline constexpr const char* XLSX_FOLDER = "Reports\\XLSX\\";
inline constexpr const char* FILE_PREFIX = "Report_MIVO_";

// Texts the reports show.
inline constexpr unsigned TEXT_NO_DATA = 50108;
inline constexpr unsigned TEXT_INFORMATION = 50105;
inline constexpr unsigned TEXT_ERROR = 50130;
inline constexpr unsigned TEXT_CANT_OPEN = 50416;
inline constexpr unsigned TEXT_PATH_ERROR = 50103;

// The first free numbered file of the kind ("xml" or "xlsx") under the
// sub-folder of the program's folder, missing folders made; empty (after
// the extension error box) for another kind.
std::string ReportFilePath(const char* subFolder, const std::string& prefix, const std::string& extension);

// The login of the account that runs the client, at most 256 characters.
std::string AccountLogin();

// "Can't open file" and the path in an information box; false, what the
// report's step answers then.
bool TellCantOpen(const std::string& path);

// Hands the file (made a full path) to the system's opener without waiting
// for it; a start that fails, the opener missing included, shows "Can't
// open file" and the full path. False then.
bool OpenWithShell(const std::string& path);

// Writes the text replacing the file, each line feed as CR LF; false when
// the file cannot be opened (nothing shown).
bool WriteTextWithCrLf(const std::string& path, const std::string& text, bool append);

// A report's subscription to the parts of its reply, under the report's
// name as it was when it subscribed.
class PartSubscription
{
public:
    // Subscribes the report's handler; nothing while subscribed.
    template <class Report>
    void Take(const std::string& reportName, Report* report, void (Report::*handler)(const ChangeNotification*))
    {
        if (m_handle != nullptr)
            return;
        m_name = reportName;
        m_handle = Subscriber<const ChangeNotification>::Instance().Subscribe(m_name, report, handler);
    }
    // Unsubscribes; nothing when not subscribed.
    void Drop();
    bool IsOn() const { return m_handle != nullptr; }

    // One report's own: never copied; its end unsubscribes.
    PartSubscription() = default;
    PartSubscription(const PartSubscription&) = delete;
    PartSubscription& operator=(const PartSubscription&) = delete;
    ~PartSubscription() { Drop(); }

private:
    SubscriptionHandle* m_handle = nullptr;
    std::string m_name;
};

// A file appended to piece by piece: the path is fixed by the first piece
// (the first free number then), and a piece that cannot be written closes
// the file for good, so that later pieces cannot make a broken workbook
// look whole.
class PartFile
{
public:
    PartFile(const char* subFolder, const char* extension, bool text)
        : m_subFolder(subFolder), m_extension(extension), m_text(text)
    {
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile() { Close(); }

    void Append(const std::string& prefix, const void* data, std::size_t size);
    void Close();
    // Deletes the file when one was made.
    void Remove();
    const std::string& Path() const { return m_path; }
    bool Failed() const { return m_failed; }
    bool Started() const { return !m_path.empty(); }

private:
    const char* m_subFolder;
    const char* m_extension;
    bool m_text;
    std::string m_path;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

// The final reply of a report received in parts: its name, whether it has
// data, and the XML and workbook it brings itself.
struct FinalReply
{
    std::string name;
    int hasData = 0;
    std::string xml;
    std::vector<unsigned char> workbook;
};
FinalReply ReadFinalReply(CAlert& reply);

// The data holder of a report kind, made and handed to the plug-in base on
// the kind's first run; it lives as long as the plug-in.
template <class Holder>
Holder* GetReportData(CPluginZNT& plugin, _REPORT_TYPE type);
} // namespace korrin::reports

// A report that ends as an XML file and a workbook beside the program, the
// workbook then opened. The kinds override AskParams.
class CZntReportXLSX : public CReportInterface
{
public:
    CZntReportXLSX(CGlobalInfo* globalInfo, _REPORT_TYPE type, const std::string& reportName, const std::string& prefix,
                   CZntReportData* holder = nullptr);

    // What the command switch calls: PrepareParams with the kind's holder.
    bool PrepareRequest(CAlert* parameters, unsigned int flags) override;
    bool TakeReply(CAlert* reply) override;

    virtual bool PrepareParams(CAlert* parameters, CZntReportData* holder);
    // True when the reply had data (and was saved).
    virtual bool OnReportReply(CAlert* reply);
    virtual void AddStandardParams(CAlert& pairs);
    // True without a dialog here; the kinds ask.
    virtual bool AskParams(CAlert& pairs, CZntReportData* holder);
    // The data alert positioned after has-data.
    virtual void SaveAndOpen(CAlert& data);

    const std::string& GetPrefix() const { return m_prefix; }
    CZntReportData* GetHolder() const { return m_holder; }

protected:
    void ShowNoData();
    HWND MainWindow() const;

    std::string m_prefix;
    CZntReportData* m_holder;
};

// A report whose workbook is pushed in pieces (action 1 notifications under
// the report name) and appended to its file as they come; the final reply
// only opens it. Destroyed before that reply, it deletes the partial file.
class CZntReportPartialReceiving : public CZntReportXLSX
{
public:
    using CZntReportXLSX::CZntReportXLSX;
    ~CZntReportPartialReceiving() override;

    bool PrepareParams(CAlert* parameters, CZntReportData* holder) override;
    bool OnReportReply(CAlert* reply) override;
    void OnReportPart(const ChangeNotification* notification);
    void AppendPart(const std::vector<unsigned char>& bytes);

    const std::string& WorkbookPath() const { return m_workbook.Path(); }
    bool IsSubscribed() const { return m_parts.IsOn(); }

protected:
    bool m_discardFile = false;
    korrin::reports::PartFile m_workbook{korrin::reports::XLSX_FOLDER, "xlsx", false};
    korrin::reports::PartSubscription m_parts;
};

namespace korrin::reports
{
// A report reply read past the report's name: its data into data, and its
// first field, which says whether there is any (0: none); what follows
// stays in data.
int ReadReplyData(CAlert& reply, CAlert& data);

// The plug-in's main window, which the reports' messages and windows are
// owned by; null without the global info.
HWND MainWindowOf(const CGlobalInfo* globalInfo);
// A message box over the main window, the focus back on it afterwards.
void TellOverMainWindow(const CGlobalInfo* globalInfo, const std::string& text, const std::string& caption,
                        UINT style);

template <class Holder>
Holder* GetReportData(CPluginZNT& plugin, _REPORT_TYPE type)
{
    if (auto* found = dynamic_cast<Holder*>(plugin.FindReportData(type)))
        return found;
    auto* made = new Holder();
    plugin.AddReportData(made);
    return made;
}
} // namespace korrin::reports
