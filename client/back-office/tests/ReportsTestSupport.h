// What the report tests share: the plug-in with its status line recorded
// and its report list visible, report files under the test's own folder,
// and the server's reply and part notifications built as the server sends
// them.
#pragma once

#include "KorrinTestSupport.h"
#include "ProgramFolderSupport.h"
#include "ReportParamsSupport.h"
#include "plugin/PluginMivo.h"

#include "velcore/plugin/PluginModule.h"
#include "velcore/reports/Reports.h"

#include "Domain/ChangeNotification.h"

#include <win32ui/testing/TestFiles.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace reports_test
{
inline std::vector<std::string>& Statuses()
{
    static std::vector<std::string> statuses;
    return statuses;
}

class ReportsMivo : public korrin_test::TestMivo
{
public:
    void RecordStatus()
    {
        Statuses().clear();
        m_programTable.CLIENT_SetStatusText = [](const char* text) { Statuses().push_back(text ? text : ""); };
    }
    std::size_t ReportCount() const { return m_reports.size(); }
    void SetMainWindow(HWND window) { m_module->firstWindow = window; }
};

class ReportsTest : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_plugin.StartWithDatabase();
        m_plugin.RecordStatus();
        SetThePlugin(&m_plugin);
        m_program.emplace();
        m_folder = m_program->Path();
    }
    void TearDown() override
    {
        m_program.reset();
        SetThePlugin(nullptr);
        KorrinModelTest::TearDown();
    }

    std::string XlsxPath(const std::string& name) const { return (m_folder / "Reports" / "XLSX" / name).string(); }
    std::string XmlPath(const std::string& name) const { return (m_folder / "Reports" / "XML" / name).string(); }

    ReportsMivo m_plugin;
    std::filesystem::path m_folder;
    std::optional<korrin_test::ProgramFolder> m_program;
};

using win32ui::testing::FileBytes;
using win32ui::testing::WriteFileBytes;

inline std::vector<unsigned char> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// A report reply: the report name, then {has data, XML text, workbook}.
inline CAlert ReportReply(const std::string& name, int hasData, const std::string& xml = {},
                          const std::string& workbook = {})
{
    CAlert data;
    data << hasData << xml << Bytes(workbook);
    CAlert reply;
    reply << name << data;
    // Read from the start, as a received reply is.
    return CAlert(reply.get_data(), reply.get_size());
}

// A part the server pushes while it builds the report.
inline void PushWorkbookPiece(CPluginMivo& plugin, const std::string& name, const std::string& piece)
{
    CAlert data;
    data << Bytes(piece);
    plugin.PublishChangeNotification(ChangeNotification("MIVO", ChangeNotification::_INSERT, name, std::move(data)));
}

inline void PushXmlPiece(CPluginMivo& plugin, const std::string& name, const std::string& piece, int processed)
{
    CAlert data;
    data << piece << processed;
    plugin.PublishChangeNotification(ChangeNotification("MIVO", ChangeNotification::_UPDATE, name, std::move(data)));
}

inline void PushTotal(CPluginMivo& plugin, const std::string& name, int total)
{
    CAlert data;
    data << total;
    plugin.PublishChangeNotification(ChangeNotification("MIVO", ChangeNotification::_DELETE, name, std::move(data)));
}

// The pairs of a parameter alert: "REPORTPARAMS", then the nested pairs;
// each pair read as key and the value's text.
struct ReadPair
{
    std::string key;
    std::string value;
    std::vector<int> shorts;
};
inline std::vector<ReadPair> ReadPairs(CAlert& written)
{
    CAlert pairs = korrin_test::ReportParamList(written);
    std::vector<ReadPair> read;
    while (pairs.get_field_type() != 0)
    {
        CAlert pair;
        pairs >> pair;
        ReadPair entry;
        pair >> entry.key;
        // A number of the type of zero, read and kept as its text.
        const auto number = [&pair, &entry](auto zero)
        {
            auto value = zero;
            pair >> value;
            entry.value = std::to_string(value);
        };
        while (pair.get_field_type() != 0)
        {
            switch (pair.get_field_type())
            {
            case CAlert::FT_STRING:
                pair >> entry.value;
                break;
            case CAlert::FT_INT:
                number(0);
                break;
            case CAlert::FT_SHORT:
            {
                short value = 0;
                pair >> value;
                entry.shorts.push_back(value);
                break;
            }
            case CAlert::FT_INT64:
                number(0LL);
                break;
            case CAlert::FT_DOUBLE:
                number(0.0);
                break;
            default:
                pair.ignore(1);
            }
        }
        read.push_back(entry);
    }
    return read;
}

inline std::vector<std::string> Keys(const std::vector<ReadPair>& pairs)
{
    std::vector<std::string> keys;
    for (const ReadPair& pair : pairs)
        keys.push_back(pair.key);
    return keys;
}
} // namespace reports_test
