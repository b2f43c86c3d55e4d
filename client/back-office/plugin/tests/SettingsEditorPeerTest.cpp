// The settings editor's file requests over the real connection library,
// against its test peer answering from a script: what each request sends,
// how the replies and their absence are read, and the temporary file.
#include "tests/KorrinTestSupport.h"

#include "plugin/SettingsEditor.h"
#include "common/tests/AlertPairs.h"
#include "common/tests/ScriptedPeer.h"
#include "plugin/tests/PluginFolderTest.h"

#include <win32ui/testing/TestFiles.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

using namespace korrin_test;
using win32ui::testing::FileBytes;

namespace
{
constexpr int PEER_USER = 42;

// What the peer received of the dealer-library requests: the function and
// the {key, value} pairs of the parameters, values as text.
struct Sent
{
    std::string target;
    std::string function;
    std::vector<std::pair<std::string, std::string>> pairs;
};

// Guards g_sent, which the scripted answers fill and the tests empty. Touch the vector only with
// this lock held.
std::mutex g_sentLock;
std::vector<Sent> g_sent;

// Reads the parameters out of the alert, stores them and returns a copy, so that an answer can
// build its reply from the pairs without holding the lock.
Sent Record(const std::string& target, const std::string& function, CAlert& data)
{
    Sent sent{target, function, ReadTextPairs(data)};
    std::lock_guard<std::mutex> lock(g_sentLock);
    g_sent.push_back(sent);
    return sent;
}

class KorrinSettingsEditorPeer : public PluginFolderTest
{
protected:
    KorrinSettingsEditorPeer() : PluginFolderTest("korrin_editor_peer") {}

    void SetUp() override
    {
        {
            // The vector is global and would still hold requests of an earlier test. The inner
            // block releases the lock before the base set-up runs.
            std::lock_guard<std::mutex> lock(g_sentLock);
            g_sent.clear();
        }
        PluginFolderTest::SetUp();
    }

    void TearDown() override
    {
        // The peer is closed first, so no scripted answer is still at work while the base class
        // clears up.
        m_peer.Close();
        PluginFolderTest::TearDown();
    }

    // The script maps the function name of a request to the answer that builds its reply. Tests
    // that need a new script in each round close the peer before they connect again.
    void Connect(std::map<std::string, parlink_test::ScriptedAnswer> script)
    {
        ASSERT_TRUE(m_peer.Connect(std::move(script)));
    }

    // Swapping hands over the requests and empties the store in one step, so each call returns
    // only what was sent since the previous one.
    static std::vector<Sent> TakeSent()
    {
        std::lock_guard<std::mutex> lock(g_sentLock);
        std::vector<Sent> sent;
        sent.swap(g_sent);
        return sent;
    }

    ScriptedPeer m_peer{"korrin-editor-peer"};
};

// "GetDLFile" answered with the flag and the text.
parlink_test::ScriptedAnswer FileAnswer(int flag, std::string text)
{
    // Flag and text are captured by value, because the answer is called long after FileAnswer has
    // returned.
    return [flag, text](const std::string& target, std::int32_t number, CAlert& data)
    {
        const Sent sent = Record(target, "GetDLFile", data);
        CAlert body;
        // The reply repeats the value of the first pair as the name: for FIRM with LIB it is the
        // flag, "LIB" and the text. With no pairs the name is empty, which avoids reading past the
        // end.
        body << flag << (sent.pairs.empty() ? std::string() : sent.pairs[0].second) << text;
        return Reply(target, "GetDLFile", number, 0, body);
    };
}

// "SaveDLFile" answered with the cancel flag, as the server answers a
// release.
parlink_test::ScriptedAnswer SaveAnswer()
{
    return [](const std::string& target, std::int32_t number, CAlert& data)
    {
        const Sent sent = Record(target, "SaveDLFile", data);
        CAlert body;
        // The second pair is CANCEL. Its value "1" is answered with 1 and anything else, or a
        // missing pair, with 0.
        body << (sent.pairs.size() > 1 && sent.pairs[1].second == "1" ? 1 : 0) << "LIB";
        return Reply(target, "SaveDLFile", number, 0, body);
    };
}
} // namespace

TEST_F(KorrinSettingsEditorPeer, FindDLWritesTheLibraryForTheEditor)
{
    Connect({{"GetDLFile", FileAnswer(0, "[a]\nk=v\r\nx=1\n\n[b]\r\n")}, {"SaveDLFile", SaveAnswer()}});
    char path[DL_PATH_BUFFER] = {};
    // Starts at 1 so that the 0 checked below must have been written by FindDL from the flag in
    // the reply.
    int readOnly = 1;
    ASSERT_EQ(korrin::editor::FindDL("LIB", path, &readOnly), 1);
    EXPECT_EQ(readOnly, 0);
    EXPECT_EQ(std::string(path), (m_folder / "temp" / "DLFile.tmp").string());
    // Bare line feeds get their carriage returns; present ones stay single.
    EXPECT_EQ(FileBytes(path), "[a]\r\nk=v\r\nx=1\r\n\r\n[b]\r\n");
    struct stat status
    {
    };
    ASSERT_EQ(stat(path, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::vector<Sent> sent = TakeSent();
    // A file that could be written costs one request only; no release follows it, so the lock
    // stays with the editor.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "TESSARY");
    EXPECT_EQ(sent[0].pairs, (std::vector<std::pair<std::string, std::string>>{{"FIRM", "LIB"}, {"READONLY", "1"}}));

    // A file left with looser permissions is made the owner's again.
    chmod(path, 0644);
    // The file already exists this time, so the permissions must be set on an existing file too
    // and not just when it is created.
    ASSERT_EQ(korrin::editor::FindDL("LIB", path, &readOnly), 1);
    ASSERT_EQ(stat(path, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A link planted in its place is not written through.
    const std::filesystem::path target = m_folder / "elsewhere.txt";
    std::ofstream(target) << "keep";
    // The old file has to go first, since create_symlink fails if the name is taken.
    std::filesystem::remove(path);
    std::filesystem::create_symlink(target, path);
    // Drops the request of the second FindDL, so that the list taken below holds exactly two: the
    // file request and the release after it.
    TakeSent();
    EXPECT_EQ(korrin::editor::FindDL("LIB", path, &readOnly), 0);
    EXPECT_EQ(FileBytes(target), "keep");
    // The lock the server gave goes back, since the editor cannot edit.
    const std::vector<Sent> release = TakeSent();
    ASSERT_EQ(release.size(), 2u);
    EXPECT_EQ(release[1].function, "SaveDLFile");
    EXPECT_EQ(release[1].pairs,
              (std::vector<std::pair<std::string, std::string>>{{"FIRM", "LIB"}, {"CANCEL", "1"}, {"DATA", ""}}));
}

TEST_F(KorrinSettingsEditorPeer, SaveAnswersByTheResultCode)
{
    struct Case
    {
        const char* name;
        int result;   // the reply's result code
        bool refused; // an error reply instead
        int saveAnswer;
        int unlockAnswer;
    };
    // SaveDL succeeds only with result code 0, while UnlockDL accepts 0 and 1 alike, so the first
    // two cases differ only in the save. An error reply makes both return 0.
    const Case cases[] = {
        {"stored", 0, false, 1, 1}, {"not stored (or released)", 1, false, 0, 1}, {"refused", 0, true, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case is captured by value because the peer keeps the answer for as long as it is
        // connected.
        Connect({{"SaveDLFile", [c](const std::string& target, std::int32_t number, CAlert& data)
                  {
                      Record(target, "SaveDLFile", data);
                      CAlert body;
                      if (c.refused)
                      {
                          body << "TESSARY"
                               << "SaveDLFile" << 2 << "Sufficient permission to perform this operation";
                          return Reply(target, "SaveDLFile", number, 1, body);
                      }
                      body << c.result << "LIB";
                      return Reply(target, "SaveDLFile", number, 0, body);
                  }}});
        // The editor's file, bytes as they are: CR LF, a lone CR, 8-bit text.
        const std::string bytes = "[a]\r\nk=\xC0\xC1\r\rz=1\n";
        const std::string file = (m_folder / "edited.ini").string();
        std::ofstream(file, std::ios::binary) << bytes;
        // Both calls are refused, and each shows its own box, so the expectation is set anew
        // before each of them.
        if (c.refused)
            win32ui::testing::ExpectMessageBox(IDOK, "", "Sufficient permission");
        EXPECT_EQ(korrin::editor::SaveDL("LIB", file.c_str()), c.saveAnswer);
        if (c.refused)
            win32ui::testing::ExpectMessageBox(IDOK, "", "Sufficient permission");
        EXPECT_EQ(korrin::editor::UnlockDL("LIB"), c.unlockAnswer);
        const std::vector<Sent> sent = TakeSent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].function, "SaveDLFile");
        // DATA equals the file byte for byte: saving leaves line ends alone, unlike FindDL, which
        // completes them.
        EXPECT_EQ(sent[0].pairs, (std::vector<std::pair<std::string, std::string>>{
                                     {"FIRM", "LIB"}, {"CANCEL", "0"}, {"DATA", bytes}}));
        EXPECT_EQ(sent[1].pairs,
                  (std::vector<std::pair<std::string, std::string>>{{"FIRM", "LIB"}, {"CANCEL", "1"}, {"DATA", ""}}));
        m_peer.Close();
    }
}

TEST_F(KorrinSettingsEditorPeer, ListGivesOneBlockOfNameCells)
{
    Connect({{"GetDLList", [](const std::string& target, std::int32_t number, CAlert&)
              {
                  CAlert body;
                  // The middle name is longer than a cell, to show where it is cut; its neighbours
                  // show that it does not spill over.
                  body << "A" << std::string(200, 'N') << "C";
                  return Reply(target, "GetDLList", number, 0, body);
              }}});
    char** list = nullptr;
    int count = 0;
    ASSERT_EQ(korrin::editor::GetDLList(&list, &count), 1);
    ASSERT_EQ(count, 3);
    // The cells lie in one block, 129 bytes apart: 128 characters and the closing zero. So list[1]
    // starts 129 and list[2] 258 bytes after list[0].
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(list[i], list[0] + 129 * i);
    EXPECT_STREQ(list[0], "A");
    EXPECT_EQ(std::string(list[1]), std::string(128, 'N')) << "cut at the cell";
    EXPECT_STREQ(list[2], "C");
    // Asked again with the same variable: the first list goes.
    const korrin::editor::RegistrySizes once = korrin::editor::GetRegistrySizes();
    // Equal sizes before and after prove that the first list and its block were released when the
    // second was made. FreeMemory then lowers both counts by one, and a second call finds nothing
    // and returns 0.
    ASSERT_EQ(korrin::editor::GetDLList(&list, &count), 1);
    EXPECT_EQ(korrin::editor::GetRegistrySizes().lists, once.lists);
    EXPECT_EQ(korrin::editor::GetRegistrySizes().nameBlocks, once.nameBlocks);
    EXPECT_EQ(korrin::editor::FreeMemory(&list), 1);
    EXPECT_EQ(korrin::editor::GetRegistrySizes().lists, once.lists - 1);
    EXPECT_EQ(korrin::editor::GetRegistrySizes().nameBlocks, once.nameBlocks - 1);
    EXPECT_EQ(korrin::editor::FreeMemory(&list), 0);
}

TEST_F(KorrinSettingsEditorPeer, EmptyListAllocatesNothing)
{
    Connect({{"GetDLList", [](const std::string& target, std::int32_t number, CAlert&)
              { return Reply(target, "GetDLList", number, 0, CAlert()); }}});
    const korrin::editor::RegistrySizes before = korrin::editor::GetRegistrySizes();
    char** list = nullptr;
    // Starts at -1 to show that an empty answer does write the count. The call returns 0 here as
    // it does without an answer, but then the count is left as it was.
    int count = -1;
    EXPECT_EQ(korrin::editor::GetDLList(&list, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(korrin::editor::GetRegistrySizes().lists, before.lists);
    EXPECT_EQ(korrin::editor::GetRegistrySizes().nameBlocks, before.nameBlocks);
}

TEST_F(KorrinSettingsEditorPeer, WithoutAnAnswerTheListAndFileWarn)
{
    // The peer drops the connection instead of answering.
    parlink_test::TestServer* server = nullptr;
    // The variable is captured by reference because the server is known only after Connect. It
    // must be set before the first request goes out, as the answer uses it without a check.
    auto drop = [&server](const std::string& target, std::int32_t number, CAlert&)
    {
        server->DisconnectUser(PEER_USER, 0);
        // The answer has to return something, but the connection is already cut, so the client
        // does not get a reply to its request.
        return Reply(target, "none", number, 0, CAlert());
    };
    struct Case
    {
        const char* function;
        bool warns;
    };
    // The two reading functions warn that there is no answer; SaveDL only returns 0 and shows
    // nothing.
    const Case cases[] = {{"GetDLList", true}, {"GetDLFile", true}, {"SaveDLFile", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.function);
        // The boxes are counted over the whole log, so those of the previous round must be gone.
        win32ui::ClearMessageBoxLog();
        Connect({{c.function, drop}});
        server = m_peer.Server();
        if (c.warns)
            win32ui::testing::ExpectMessageBox(IDOK, "Attention!",
                                               "There is no answer from the server. Please, try again later.");
        // None of the calls returns -1, so the check for 0 cannot pass on the starting value.
        int answer = -1;
        const std::string file = (m_folder / "edited.ini").string();
        std::ofstream(file) << "[a]\r\n";
        if (std::string(c.function) == "GetDLList")
        {
            char** list = nullptr;
            // An odd starting value shows that GetDLList leaves the count alone when no answer
            // comes.
            int count = -5;
            answer = korrin::editor::GetDLList(&list, &count);
            EXPECT_EQ(count, -5);
        }
        else if (std::string(c.function) == "GetDLFile")
        {
            char path[DL_PATH_BUFFER] = {};
            int readOnly = 0;
            answer = korrin::editor::FindDL("LIB", path, &readOnly);
        }
        else
            answer = korrin::editor::SaveDL("LIB", file.c_str());
        EXPECT_EQ(answer, 0);
        const std::vector<win32ui::MessageBoxRecord> boxes = win32ui::MessageBoxLog();
        ASSERT_EQ(boxes.size(), c.warns ? 1u : 0u);
        if (c.warns)
        {
            EXPECT_NE(boxes[0].type & MB_ICONWARNING, 0u);
        }
        m_peer.Close();
    }
}
