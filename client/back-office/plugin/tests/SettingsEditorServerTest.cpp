// The settings editor's callbacks against the real server:
// editor_server_test.sh starts hestor with the dealer-library module
// offering the libraries "A" and "B" and runs these twice at once; elsewhere
// they are skipped.
//   EDITOR_SERVER_PHASE=hold  the second administrator takes "A" for editing
//                             and keeps it until standard input closes
//   EDITOR_SERVER_PHASE=edit  the first runs the editor over the plug-in
#include "tests/KorrinTestSupport.h"

#include "plugin/SettingsEditor.h"
#include "common/tests/ServerPhaseTest.h"

#include "ServerTestSupport.h"
#include "tests/ServerLogText.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

using namespace korrin_test;
using server_test::Env;
using server_test::FileBytes;

namespace
{
// The server's log holds the line.
bool LogHas(const std::string& text)
{
    return server_test::LogFileHas(Env("EDITOR_SERVER_LOG"), text);
}

class EditorServer : public ServerPhaseTest<KorrinModelTest>
{
protected:
    EditorServer() : ServerPhaseTest("EDITOR_SERVER_PHASE", "editor_server_test.sh") {}

    void AfterLogOn() override
    {
        SetThePlugin(&m_plugin);
        m_plugin.StartOffline();
    }

    void BeforeLogOff() override { SetThePlugin(nullptr); }

    TestMivo m_plugin;
};

// What the editor does while it is shown, and what it saw.
struct Session
{
    TestMivo* plugin = nullptr;
    std::filesystem::path libs;
    std::string temporaryFile;
    int preselected = -2;
    int chosen = -1;
};

// The host callback the editor holds under the name: the editor's
// stand-in recorded it when the plug-in registered it.
void* (*g_registered)(const char*) = nullptr;
template <class Callback>
Callback Editor(const char* name)
{
    return reinterpret_cast<Callback>(g_registered(name));
}

int EditLibraries(void* context)
{
    Session& session = *static_cast<Session*>(context);

    // The list: one block of two 129-byte cells behind a pointer array.
    const korrin::editor::RegistrySizes before = korrin::editor::GetRegistrySizes();
    char** list = nullptr;
    int count = 0;
    EXPECT_EQ(Editor<DL_GetDLList_Callback>("GetDLList")(&list, &count), 1);
    EXPECT_EQ(count, 2);
    if (list == nullptr || count != 2)
        return 0;
    EXPECT_EQ(list[1] - list[0], 129);
    EXPECT_STREQ(list[0], "A");
    EXPECT_STREQ(list[0] + 129, "B");
    EXPECT_EQ(korrin::editor::GetRegistrySizes().nameBlocks, before.nameBlocks + 1);
    EXPECT_EQ(Editor<DL_FreeMemory_Callback>("FreeMemory")(&list), 1);
    EXPECT_EQ(korrin::editor::GetRegistrySizes().nameBlocks, before.nameBlocks);
    EXPECT_EQ(Editor<DL_FreeMemory_Callback>("FreeMemory")(&list), 0);

    // "A" is the second administrator's: asked for editing, it comes
    // read-only, with CR LF line ends, in a file only its owner may read.
    char path[DL_PATH_BUFFER] = {};
    int readOnly = 0;
    EXPECT_EQ(Editor<DL_FindDL_Callback>("FindDL")("A", path, &readOnly), 1);
    EXPECT_EQ(readOnly, 1);
    EXPECT_EQ(std::string(path), session.temporaryFile);
    EXPECT_EQ(FileBytes(path), "[Zeta]\r\nB=2\r\nA=1\r\n");
    struct stat status
    {
    };
    EXPECT_EQ(stat(path, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // "B" is free: this administrator now holds it.
    readOnly = 0;
    EXPECT_EQ(Editor<DL_FindDL_Callback>("FindDL")("B", path, &readOnly), 1);
    EXPECT_EQ(readOnly, 0);
    EXPECT_EQ(FileBytes(path), "[alpha]\r\nK=v\r\n");

    // The editor changes its copy; the save sends the file's bytes as they
    // are, and the server stores its normalised form and frees the library.
    {
        std::ofstream edit(path, std::ios::binary | std::ios::app);
        edit << "[gamma]\r\nZ=1\r\n";
    }
    const std::string sent = FileBytes(path);
    EXPECT_EQ(Editor<DL_SaveDL_Callback>("SaveDL")("B", path), 1);
    EXPECT_TRUE(LogHas("library name[B]cancel[0]size[" + std::to_string(sent.size()) + "]."));
    const std::string stored = FileBytes(session.libs / "b.ini");
    EXPECT_NE(stored.find("[gamma]"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Z=1"), std::string::npos) << stored;

    readOnly = 0;
    EXPECT_EQ(Editor<DL_FindDL_Callback>("FindDL")("B", path, &readOnly), 1);
    EXPECT_EQ(readOnly, 0) << "the save released the library";
    EXPECT_EQ(FileBytes(path), stored) << "the stored library comes back";

    // Releasing without storing: "CANCEL" 1 and an empty "DATA"; the
    // library is free again and unchanged.
    EXPECT_EQ(Editor<DL_UnlockDL_Callback>("UnlockDL")("B"), 1);
    EXPECT_TRUE(LogHas("library name[B]cancel[1]size[0]."));
    readOnly = 0;
    EXPECT_EQ(Editor<DL_FindDL_Callback>("FindDL")("B", path, &readOnly), 1);
    EXPECT_EQ(readOnly, 0) << "the unlock released the library";
    EXPECT_EQ(Editor<DL_UnlockDL_Callback>("UnlockDL")("B"), 1);
    EXPECT_EQ(FileBytes(session.libs / "b.ini"), stored);

    // A name the port does not offer: the server refuses (with the code the
    // plug-in keeps quiet about), FindDL is false and writes nothing.
    readOnly = 0;
    std::memset(path, 0, sizeof path);
    EXPECT_EQ(Editor<DL_FindDL_Callback>("FindDL")("NONE", path, &readOnly), 0);
    EXPECT_STREQ(path, "");

    // The users: the second administrator from the users catalog, and an
    // identifier the server does not know, whose record pointer goes null.
    DL_USER_INFO second{};
    EXPECT_EQ(Editor<DL_FindUser_Callback>("FindUser")(9002, &second), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&second) + 284), "Editor");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&second) + 28), "Second");
    EXPECT_EQ(second.userId, 9002);
    EXPECT_EQ(second.personId, 9002);
    DL_USER_INFO first{};
    DL_USER_INFO unknown{};
    const int ids[] = {9002, 987654};
    DL_USER_INFO* records[] = {&first, &unknown};
    EXPECT_EQ(Editor<DL_FindUserEx_Callback>("FindUserEx")(2, ids, records), 1);
    EXPECT_EQ(records[0], &first);
    EXPECT_STREQ(first.lastName, "Editor");
    EXPECT_EQ(records[1], nullptr);
    EXPECT_EQ(Editor<DL_FindUserEx_Callback>("FindUserEx")(0, ids, records), 0);

    // The classes: the disabled one is left out.
    DL_CLASS_INFO_EX* classes = nullptr;
    count = 0;
    EXPECT_EQ(Editor<DL_GetClassesEx_Callback>("GetClassesEx")(&classes, &count), 3);
    EXPECT_EQ(count, 3);
    const DL_CLASS_INFO_EX* tqbr = nullptr;
    for (int i = 0; i < count; ++i)
        if (std::string(classes[i].code) == "TQBR")
            tqbr = &classes[i];
    EXPECT_NE(tqbr, nullptr);
    if (tqbr == nullptr)
        return 0;
    EXPECT_EQ(tqbr->classId, 7003);
    EXPECT_EQ(tqbr->flags, 3);
    EXPECT_EQ(tqbr->subType, 4);
    EXPECT_EQ(tqbr->specialBehavior, 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tqbr) + 49), "Rus name");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tqbr) + 178), "Eng name");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tqbr) + 307), "TQBR_TAG");
    EXPECT_EQ(Editor<DL_FreeMemory_Callback>("FreeMemory")(&classes), 1);

    // The class picker: of two classes with the editor's code the last is
    // preselected; the chosen class's code comes back.
    session.preselected = -2;
    session.chosen = 7003;
    char code[13] = "DUP";
    EXPECT_EQ(Editor<DL_SelectClass_Callback>("SelectClass")(nullptr, code), 1);
    EXPECT_EQ(session.preselected, 7002);
    EXPECT_STREQ(code, "TQBR");
    std::strcpy(code, "NOSUCH");
    session.chosen = -1;
    EXPECT_EQ(Editor<DL_SelectClass_Callback>("SelectClass")(nullptr, code), 0) << "cancelled";
    EXPECT_EQ(session.preselected, -1);
    EXPECT_STREQ(code, "NOSUCH");

    // The user picker starts at the editor's user.
    session.chosen = 9002;
    DL_USER_INFO picked{};
    picked.userId = 1;
    EXPECT_EQ(Editor<DL_SelectUser_Callback>("SelectUser")(nullptr, &picked), 1);
    EXPECT_EQ(session.preselected, 1);
    EXPECT_STREQ(picked.lastName, "Editor");
    return -1;
}

Session* g_session = nullptr;

// The selection dialogs' stand-in: OK with the session's choice (cancel for
// -1), remembering what was preselected.
bool Pick(CPluginMivo&, HWND, int preselected, int& chosen)
{
    g_session->preselected = preselected;
    chosen = g_session->chosen;
    return g_session->chosen != -1;
}
} // namespace

TEST_F(EditorServer, FileRequests)
{
    if (Env("EDITOR_SERVER_PHASE") == "hold")
    {
        DL_FILE_DATA record;
        record.name = "A";
        record.requestFlag = 0;
        CBRLRequestInfo request(korrin::CATALOG_DL_FILE);
        request.SetData(&record);
        ASSERT_TRUE(m_plugin.GetDLFile(&request));
        ASSERT_EQ(record.libraryFlag, 0) << "the library was free";
        std::cout << "HOLDING A" << std::endl;
        std::string line;
        while (std::getline(std::cin, line))
        {
        }
        return;
    }

    // The editor's stand-in beside the plug-in, in a folder of the run's.
    const std::filesystem::path folder = std::filesystem::path(Env("EDITOR_SERVER_WORK")) / "plugin";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(KORRIN_EDITOR_STUB, folder / "libscrivelin.so",
                               std::filesystem::copy_options::overwrite_existing);
    m_plugin.SetModulePaths(folder.string(), "");
    ASSERT_TRUE(m_plugin.BindSettingsEditor("libscrivelin.so"));
    void* stub = dlopen((folder / "libscrivelin.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(stub, nullptr);
    auto setScenario = reinterpret_cast<void (*)(int (*)(void*), void*)>(dlsym(stub, "EditorStubSetScenario"));
    g_registered = reinterpret_cast<void* (*)(const char*)>(dlsym(stub, "EditorStubCallback"));
    ASSERT_TRUE(setScenario != nullptr && g_registered != nullptr);

    Session session;
    session.plugin = &m_plugin;
    session.libs = Env("EDITOR_SERVER_LIBS");
    session.temporaryFile = (folder / "temp" / "DLFile.tmp").string();
    g_session = &session;
    const CPluginMivo::SelectionDialog classes = CPluginMivo::ClassSelectionDialog();
    const CPluginMivo::SelectionDialog users = CPluginMivo::UserSelectionDialog();
    CPluginMivo::SetSelectionDialogs(&Pick, &Pick);
    setScenario(&EditLibraries, &session);
    m_plugin.ShowSettingsEditor();
    setScenario(nullptr, nullptr);
    CPluginMivo::SetSelectionDialogs(classes, users);
    g_session = nullptr;
    dlclose(stub);
    EXPECT_FALSE(std::filesystem::exists(session.temporaryFile)) << "the temporary file goes with the editor";
}
