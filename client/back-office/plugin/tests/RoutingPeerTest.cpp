// The dealer-library module's Init reply through the reply router, over the
// real connection library and its test peer: the editor command follows the
// reply's flags and the administrator's right, a refusal shows its box, and
// no answer of that module unloads the plug-in.
#include "tests/KorrinTestSupport.h"
#include "common/tests/OwnRoleReply.h"
#include "common/tests/ScriptedPeer.h"

#include "velcore/helpers/TarvelException.h"
#include "velcore/rights/MyRolePerms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

using namespace korrin_test;

namespace
{
constexpr int NOTIFY_UNLOAD = 9;
constexpr int COMMAND_EDITOR = 40066;

struct DealerCase
{
    int firstFlag;
    int secondFlag;
    int errorFlag;
    bool enabled;
    std::string box; // the error box's text, "" for none
};

class RoutingPeer : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        // The settings editor beside the plug-in: without it the editor
        // command stays denied whatever the module answers.
        std::filesystem::create_directories(m_folder);
        std::filesystem::copy_file(KORRIN_EDITOR_STUB, m_folder / "libscrivelin.so",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void TearDown() override
    {
        m_peer.Close();
        std::filesystem::remove_all(m_folder);
        KorrinModelTest::TearDown();
    }

    // The main module admits the administrator; the dealer-library module
    // answers as the case says; the own rights hold right 2 and table 137.
    void Connect(const DealerCase& c)
    {
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        script["Init"] = [c](const std::string& target, std::int32_t number, CAlert&)
        {
            CAlert body;
            if (target == "MIVO")
            {
                CAlert format;
                format << "INIT_FORMAT_VERSION"
                       << "1";
                CAlert list;
                list << format;
                body << 1 << 1 << 5 << "admin"
                     << "1.3" << 0 << list;
                return Reply(target, "Init", number, 0, body);
            }
            if (c.errorFlag != 0)
            {
                body << "Init" << target << 3 << "no such module";
                return Reply(target, "Init", number, 1, body);
            }
            body << c.firstFlag << c.secondFlag << 5 << "admin";
            return Reply(target, "Init", number, 0, body);
        };
        script["GetTable"] = [](const std::string& target, std::int32_t number, CAlert&)
        { return OwnRoleReply(target, number, {"1=1", "2=1", "137=1"}); };
        script["CheckBase"] = korrin_test::CheckBaseAnswer(1);
        ASSERT_TRUE(m_peer.Connect(std::move(script)));
    }

    ScriptedPeer m_peer{"korrin-routing-peer"};
    std::filesystem::path m_folder = TestFolder("korrin-routing-peer");
};
} // namespace

TEST_F(RoutingPeer, DealerLibraryInitReplies)
{
    const DealerCase cases[] = {
        {1, 1, 0, true, ""},
        {0, 1, 0, false, "Limits Calculation Library is disabled because its version is not correct"},
        {1, 0, 0, false, ""},
        // Both flags 0 would read as a refused access to the main module's
        // reader: the plug-in stays loaded all the same.
        {0, 0, 0, false, "Limits Calculation Library is disabled because its version is not correct"},
        {1, 1, 1, false, "An error occurred while initialization plugin TESSARY on server side."},
    };
    for (const DealerCase& c : cases)
    {
        const std::string label =
            std::to_string(c.firstFlag) + "," + std::to_string(c.secondFlag) + " error " + std::to_string(c.errorFlag);
        Notices().clear();
        win32ui::ClearMessageBoxLog();
        Connect(c);
        if (!c.box.empty())
            win32ui::testing::ExpectMessageBox(IDOK, "Error", c.box);
        TestMivo plugin;
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        module.programHandle = 77;
        std::snprintf(module.paths[0], sizeof module.paths[0], "%s", m_folder.string().c_str());
        void* handle = nullptr;
        try
        {
            handle = plugin.Init(&out, &program, &module, nullptr, false);
        }
        catch (const std::exception& error)
        {
            ADD_FAILURE() << label << ": " << error.what();
        }
        EXPECT_NE(handle, nullptr) << label;
        EXPECT_FALSE(WasNoticed(NOTIFY_UNLOAD)) << label;
        EXPECT_TRUE(WasNoticed(11)) << label << ": the program is told who logged on";
        EXPECT_EQ(plugin.IsCommandEnabled(COMMAND_EDITOR), c.enabled) << label;
        const std::vector<win32ui::MessageBoxRecord> boxes = win32ui::MessageBoxLog();
        ASSERT_EQ(boxes.size(), c.box.empty() ? 0u : 1u) << label;
        if (!c.box.empty())
        {
            EXPECT_EQ(boxes[0].text, c.box) << label;
        }
        m_peer.Close();
    }
}
