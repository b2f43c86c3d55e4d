// Library sessions of the command layer in this process: opening, storing
// and closing a library, the change rule and the holds, with users whose
// rights are given by the test (the main database module is not loaded).
#include "ExecDealerAPI.h"
#include "FileRequests.h"
#include "FirmManager.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int kEditor = 31;
constexpr int kOther = 32;
constexpr int kReader = 33;
constexpr int kNobody = 34;

template <class R>
std::vector<unsigned char> Payload(const R& record)
{
    std::vector<unsigned char> payload;
    DLRecords::WritePayload(record, payload);
    return payload;
}

std::vector<unsigned char> Firm(const std::string& firm, int mode)
{
    TDL_DLOpenFile record;
    record.firmCode = firm;
    record.nMode = mode;
    return Payload(record);
}

class Sessions : public ::testing::Test
{
protected:
    explicit Sessions(int port = 7201) : port(port)
    {
        library = dir.Write("libs/f1.ini", "[Zeta]\nB=2\nA=1\n[alpha]\nK=v\n");
        InitDB(dir.Write("dl.ini", "[dealer-library]\nF1=libs/f1.lib\nNULL=libs/null.lib\nMISSING=libs/none.lib\n"),
               dir.File("none.ini"), port);
        state = FindDLWork(port);
        // Rights as the main database module would have told them.
        state->mapUserRights[kEditor] = DealLibRight::Read | DealLibRight::Edit;
        state->mapUserRights[kOther] = DealLibRight::Read | DealLibRight::Edit;
        state->mapUserRights[kReader] = DealLibRight::Read;
        state->mapUserRights[kNobody] = 0;
    }
    ~Sessions() override
    {
        for (int user : {kEditor, kOther, kReader, kNobody})
            Reset(user, port, "h");
        // The function layer and the session tables are the process's: the
        // next test starts from none.
        state->mapFileOpened.clear();
        for (const char* firm : {"F1", "NULL"})
        {
            MDL_FinishWorkWithFirm(firm);
            SetLoadedFrom(firm, std::string());
        }
    }

    int Run(const std::string& name, std::vector<unsigned char> payload, int user, int kind = 1)
    {
        return ExecDealerAPI().ExecuteDealerAPI(name, payload, *state, user, kind, "127.0.0.1", port);
    }
    int Run(const std::string& name, const std::string& firm, int user, int mode = 0)
    {
        return Run(name, Firm(firm, mode), user);
    }

    // The whole-library functions as the server calls them for a user of
    // kind 1: "GetDLFile" answers its read-only flag, "SaveDLFile" its
    // result.
    int Fetch(const std::string& firm, int user)
    {
        CAlert alert = FileRequest(firm, "READONLY", 0);
        GetDLFile(alert, user, DealLibUserKind::Admin, *state, port, "h");
        return FirstInt(alert);
    }
    int Store(const std::string& firm, int user, const std::string& text)
    {
        CAlert alert = FileRequest(firm, "CANCEL", 0, &text);
        SaveDLFile(alert, user, DealLibUserKind::Admin, *state, port, "h");
        return FirstInt(alert);
    }
    static CAlert FileRequest(const std::string& firm, const std::string& key, int value,
                              const std::string* data = nullptr)
    {
        CAlert request = tessarytest::Named(firm, key, value, data);
        // The functions read the request from its first field.
        request.set_begin();
        return request;
    }
    static int FirstInt(CAlert& alert)
    {
        int value = -1;
        alert.set_begin();
        alert >> value;
        return value;
    }
    bool FirmLibraryLoaded() const
    {
        char* text = nullptr;
        if (MDL_SaveSettingsToMemory("F1", &text) != MDL_OK)
            return false;
        MDL_FreeMemory("F1", reinterpret_cast<void**>(&text));
        return true;
    }

    platform_test::TempDir dir{"tessary-sessions"};
    int port;
    std::string library;
    tagDL_work* state = nullptr;
};
} // namespace

TEST_F(Sessions, TheDispatchersRules)
{
    const struct
    {
        const char* name;
        int result;
    } cases[] = {
        // The table is asked first, then the change rule, then whether the
        // caller opened a library.
        {"SetFoo", 1},
        {"SetUsePGOToGlobal", 12},
        {"AddClientTemplate", 12},
        {"RemoveClientTemplate", 12},
        {"GetGlobalLimitKinds", 1002},
        {"getGlobalLimitKinds", 1},
        {"DLOPENFILE", 1},
        {"", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.name, std::vector<unsigned char>(), kEditor), c.result) << c.name;
    EXPECT_EQ(Run("DLCloseFile", "F1", kEditor), 1002) << "never opened";
    EXPECT_EQ(Run("DLOpenFile", "NOPE", kEditor), 9);
    EXPECT_EQ(Run("DLUpdateFile", "NOPE", kEditor), 9);
    EXPECT_EQ(Run("DLCloseFile", "NOPE", kEditor), 9);
    EXPECT_EQ(Run("DLOpenFile", "MISSING", kEditor), 1001);
    // The class list needs the main database module.
    EXPECT_EQ(Run("DLGetClassList", std::vector<unsigned char>(), kEditor), 1);
}

TEST_F(Sessions, RightsDecideWhoMayOpen)
{
    EXPECT_EQ(Run("DLOpenFile", "F1", kNobody, 1), 11);
    EXPECT_EQ(Run("DLOpenFile", "F1", kReader, 0), 11) << "reading only";
    for (int kind : {0, 3})
        EXPECT_EQ(Run("DLOpenFile", Firm("F1", 1), kEditor, kind), 11) << kind;
    EXPECT_EQ(Run("DLOpenFile", "F1", kReader, 1), 0);
    EXPECT_EQ(Run("SetUsePGOToClientSettings", std::vector<unsigned char>(), kReader), 12);
    EXPECT_EQ(Run("GetThresMarginCoeffFromGlobal", Payload(TDL_StringAndDouble{.str = "F1"}), kReader), 0)
        << "opened for reading: the getter's row serves him";
    EXPECT_EQ(Run("DLUpdateFile", "F1", kReader), 13);
}

TEST_F(Sessions, OpenStoreAndClose)
{
    ASSERT_EQ(Run("DLOpenFile", "F1", kEditor, 0), 0);
    EXPECT_EQ(state->mapFileHolder[library], std::make_pair(kEditor, 1));
    EXPECT_EQ(Run("DLOpenFile", "F1", kOther, 0), 11) << "one holder";
    EXPECT_EQ(Run("DLOpenFile", "F1", kOther, 1), 0) << "a reader joins";
    EXPECT_EQ(Run("DLOpenFile", "F1", kEditor, 0), 0) << "the holder may open again";

    // With a session the change rule lets the command through to its row.
    EXPECT_EQ(Run("SetThresMarginCoeffToGlobal", Payload(TDL_StringAndDouble{.str = "F2", .value = 50}), kEditor), 11)
        << "its row's firm check";
    EXPECT_EQ(Run("SetUsePGOToClientSettings", std::vector<unsigned char>(), kEditor), 1003) << "a joined row";

    ExecDealerAPI().AddChangeLogLine("F1", "first");
    ExecDealerAPI().AddChangeLogLine("F1", "second");
    EXPECT_EQ(Run("DLUpdateFile", "F1", kOther), 13) << "not the holder";
    EXPECT_EQ(ExecDealerAPI().ChangeLogSize("F1"), 2u);
    ASSERT_EQ(Run("DLUpdateFile", "F1", kEditor), 0);
    EXPECT_EQ(platform_test::ReadFile(library), "[Zeta]\r\nA=1\r\nB=2\r\n\r\n[alpha]\r\nK=v\r\n\r\n");
    EXPECT_EQ(ExecDealerAPI().ChangeLogSize("F1"), 0u) << "the log went into the audit";
    EXPECT_EQ(platform_test::ListFiles(dir.Path() + "/libs").size(), 1u) << "no temporary file stays";
    EXPECT_EQ(state->mapFileHolder[library], std::make_pair(kEditor, 1)) << "the holder keeps it";

    EXPECT_EQ(Run("DLCloseFile", "F1", kOther), 0);
    EXPECT_EQ(state->mapFileHolder[library], std::make_pair(kEditor, 1)) << "a reader's close frees nothing";
    EXPECT_EQ(Run("DLCloseFile", "F1", kOther), 1002);
    ExecDealerAPI().AddChangeLogLine("F1", "unsaved");
    EXPECT_EQ(Run("DLCloseFile", "F1", kEditor), 0);
    EXPECT_EQ(state->mapFileHolder[library], std::make_pair(0, 0));
    EXPECT_EQ(ExecDealerAPI().ChangeLogSize("F1"), 0u);
    char* text = nullptr;
    EXPECT_EQ(MDL_SaveSettingsToMemory("F1", &text), MDL_NO_FIRM_LIBRARY) << "the holder's close unloads";
}

TEST_F(Sessions, AReaderDoesNotReloadWhatAHolderEdits)
{
    ASSERT_EQ(Run("DLOpenFile", "F1", kEditor, 0), 0);
    // The holder's library changes in memory (as a setter would change it).
    ASSERT_EQ(MDL_LoadSettingsForFirm("F1", "[Changed]\nX=1\n", 2), 0);
    dir.Write("libs/f1.ini", "[OnDisk]\nY=2\n");
    ASSERT_EQ(Run("DLOpenFile", "F1", kOther, 1), 0);
    ASSERT_EQ(Run("DLUpdateFile", "F1", kEditor), 0);
    EXPECT_EQ(platform_test::ReadFile(library), "[Changed]\r\nX=1\r\n\r\n");
}

TEST_F(Sessions, AFailedStoreChangesNothing)
{
    // A library whose "file" is a device: it reads (empty) but cannot be
    // replaced.
    ASSERT_EQ(::symlink("/dev/null", dir.File("libs/null.ini").c_str()), 0);
    ASSERT_EQ(Run("DLOpenFile", "NULL", kEditor, 0), 0);
    ExecDealerAPI().AddChangeLogLine("NULL", "kept");
    EXPECT_EQ(Run("DLUpdateFile", "NULL", kEditor), 13);
    EXPECT_EQ(ExecDealerAPI().ChangeLogSize("NULL"), 1u) << "the change log keeps its lines";
    EXPECT_EQ(state->mapFileHolder[LibraryPath(*state, "NULL")], std::make_pair(kEditor, 1));
    EXPECT_EQ(platform_test::ListFiles(dir.Path() + "/libs").size(), 2u) << "no temporary file stays";
}

TEST_F(Sessions, ChangeLogLinesEndWithCrLf)
{
    ExecDealerAPI().AddChangeLogLine("LOGFIRM", "a");
    ExecDealerAPI().AddChangeLogLine("LOGFIRM", "b,c");
    EXPECT_EQ(ExecDealerAPI().m_DEALLIB_PACKET_CHANGE_map_To_Str("LOGFIRM"), "a\r\nb,c\r\n");
    EXPECT_EQ(ExecDealerAPI().m_DEALLIB_PACKET_CHANGE_map_To_Str("LOGFIRM"), "");
    EXPECT_EQ(ExecDealerAPI().m_DEALLIB_PACKET_CHANGE_map_To_Str("NEVER"), "");
}

TEST_F(Sessions, TheFirmListNamesThePortsLibraries)
{
    TDL_DLGetFirmList request;
    std::vector<unsigned char> payload = Payload(request);
    ASSERT_EQ(Run("DLGetFirmList", payload, kNobody), 0);
    ExecDealerAPI().ExecuteDealerAPI("DLGetFirmList", payload, *state, kNobody, 0, "h", port);
    TDL_DLGetFirmList reply;
    CDealerAPIPayload::LoadDataForMDeallibAPI(reply, payload);
    EXPECT_EQ(reply.lsFirmList, (std::vector<std::string>{"F1", "MISSING", "NULL"}));
}

TEST_F(Sessions, OneHolderAndOneLibraryPerNameAcrossPorts)
{
    // A second port serves the same file under the same name, and the name
    // F1 from a file of its own.
    platform_test::TempDir other("tessary-other");
    other.Write("f1.ini", "[Other]\nZ=1\n");
    InitDB(dir.Write("same.ini", "[dealer-library]\nF1=libs/f1.lib\n"), dir.File("none.ini"), port + 1);
    InitDB(other.Write("dl.ini", "[dealer-library]\nF1=f1.lib\n"), other.File("none.ini"), port + 2);
    tagDL_work* same = FindDLWork(port + 1);
    tagDL_work* elsewhere = FindDLWork(port + 2);
    for (tagDL_work* s : {same, elsewhere})
        s->mapUserRights[kOther] = DealLibRight::Read | DealLibRight::Edit;
    const auto run = [&](tagDL_work& s, int p, int mode)
    {
        std::vector<unsigned char> payload = Firm("F1", mode);
        return ExecDealerAPI().ExecuteDealerAPI("DLOpenFile", payload, s, kOther, 1, "h", p);
    };

    ASSERT_EQ(Run("DLOpenFile", "F1", kEditor, 0), 0);
    EXPECT_EQ(run(*same, port + 1, 0), 11) << "the file has its holder on the other port";
    EXPECT_EQ(run(*elsewhere, port + 2, 1), 11) << "F1 is open from another file";
    EXPECT_EQ(Run("DLCloseFile", "F1", kEditor), 0);
    EXPECT_EQ(run(*elsewhere, port + 2, 0), 0) << "nobody works with the first F1 any more";
    for (tagDL_work* s : {same, elsewhere})
    {
        Reset(kOther, s->port, "h");
        s->mapFileOpened.clear();
    }
}

// Changes whose lines wait in the change log are not reloaded away, also
// after their holder disconnected: the next holder stores them and their
// lines. With the log empty an open loads the file again.
TEST_F(Sessions, AnOpenKeepsChangesNotStoredWithTheirLines)
{
    ASSERT_EQ(Run("DLOpenFile", "F1", kEditor, 0), 0);
    // The holder's library changes in memory and its line is filed, as a
    // setter does both.
    ASSERT_EQ(MDL_LoadSettingsForFirm("F1", "[Changed]\nX=1\n", 2), 0);
    ExecDealerAPI().AddChangeLogLine("F1", "changed");
    dir.Write("libs/f1.ini", "[OnDisk]\nY=2\n");
    ASSERT_EQ(Run("DLOpenFile", "F1", kEditor, 0), 0) << "the holder again";
    Reset(kEditor, port, "h");
    ASSERT_EQ(Run("DLOpenFile", "F1", kOther, 0), 0) << "the next holder";
    EXPECT_EQ(ExecDealerAPI().ChangeLogSize("F1"), 1u);
    ASSERT_EQ(Run("DLUpdateFile", "F1", kOther), 0);
    EXPECT_EQ(platform_test::ReadFile(library), "[Changed]\r\nX=1\r\n\r\n");
    EXPECT_EQ(ExecDealerAPI().ChangeLogSize("F1"), 0u) << "the lines went into the audit";

    dir.Write("libs/f1.ini", "[OnDisk]\nY=2\n");
    ASSERT_EQ(Run("DLOpenFile", "F1", kOther, 0), 0);
    ASSERT_EQ(Run("DLUpdateFile", "F1", kOther), 0);
    EXPECT_EQ(platform_test::ReadFile(library), "[OnDisk]\r\nY=2\r\n\r\n");
    // A payload that is no packed record reads as defaults: no firm name.
    EXPECT_EQ(Run("DLOpenFile", std::vector<unsigned char>{1, 2, 3}, kEditor), 9);
}

// A store replaces and drops whatever library the function layer holds
// under the name (a command-layer session's included), also when the text
// is refused; a refused text leaves the file as it was, and a store by
// someone else than the holder touches neither the file nor the library.
TEST_F(Sessions, AStoreDropsTheFirmsLibraryAndARefusedTextLeavesTheFile)
{
    const std::string original = platform_test::ReadFile(library);
    const struct
    {
        const char* name;
        int storer;
        std::string text;
        int result;
        std::string file;
        bool loadedAfter;
    } cases[] = {
        {"stored", kEditor, "[b]\nY=2\n[a]\nX=1\n", 0, "[a]\r\nX=1\r\n\r\n[b]\r\nY=2\r\n\r\n", false},
        {"refused text", kEditor, "[u99999999999]\nA=1\n[u5]\nB=2\n", 1, original, false},
        {"not the holder", kOther, "[b]\nY=2\n", 1, original, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        dir.Write("libs/f1.ini", original);
        ASSERT_EQ(Run("DLOpenFile", "F1", kEditor, 0), 0);
        ASSERT_TRUE(FirmLibraryLoaded());
        EXPECT_EQ(Store("F1", c.storer, c.text), c.result);
        EXPECT_EQ(platform_test::ReadFile(library), c.file);
        EXPECT_EQ(FirmLibraryLoaded(), c.loadedAfter);
        EXPECT_EQ(LoadedFrom("F1").empty(), !c.loadedAfter);
        EXPECT_EQ(platform_test::ListFiles(dir.Path() + "/libs").size(), 1u) << "no temporary file stays";
        Run("DLCloseFile", "F1", kEditor);
        EXPECT_EQ(state->mapFileHolder[library], std::make_pair(0, 0));
    }
}

// A store's request is read field by field whatever their order; its text
// is taken from the request as it stands, and a field that claims more
// bytes than it or the request holds is refused as the alert refuses it,
// the file left as it was.
TEST_F(Sessions, AStoreRequestIsReadInAnyShape)
{
    const auto field = [](const std::string& key, const auto& value)
    {
        CAlert nested;
        nested << key << value;
        return nested;
    };
    const auto le = [](std::uint32_t n) { return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)}; };
    // A nested alert's field around the bytes of its image.
    const auto raw = [&le](const std::string& image)
    { return std::string(1, char(CAlert::FT_ALERT)) + le(static_cast<std::uint32_t>(image.size())) + image; };
    const std::string text = "[b]\nY=2\n";
    const std::string stored = "[b]\r\nY=2\r\n\r\n";
    const std::string dataKey = std::string(1, char(CAlert::FT_STRING)) + le(4) + "DATA";
    const std::string original = platform_test::ReadFile(library);
    struct Case
    {
        const char* name;
        // Fields after FIRM and CANCEL: alerts, or raw bytes of one field.
        std::vector<CAlert> fields;
        std::string rawField;
        bool refused;
        std::string file;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* name, bool refused, const std::string& file, std::vector<CAlert> fields,
                         std::string rawField = std::string()) {
        cases.push_back({name, std::move(fields), std::move(rawField), refused, file});
    };
    {
        std::vector<CAlert> f;
        f.push_back(field("DATA", text));
        add("the text last", false, stored, std::move(f));
    }
    {
        std::vector<CAlert> f;
        CAlert more = field("DATA", text);
        more << 7 << std::string("behind");
        f.push_back(std::move(more));
        add("more behind the text in its field", false, stored, std::move(f));
    }
    {
        std::vector<CAlert> f;
        f.push_back(field("DATA", std::string("[x]\nZ=9\n")));
        f.push_back(field("Data", std::string("[y]\nZ=8\n")));
        f.push_back(field("DATAX", std::string("[z]\nZ=7\n")));
        f.push_back(field("DATA", text));
        add("the last DATA counts, other keys are none", false, stored, std::move(f));
    }
    {
        std::vector<CAlert> f;
        f.push_back(field("DATA", 5));
        add("a number for the text", true, original, std::move(f));
    }
    add("a text longer than its field", true, original, {},
        raw(le(2) + dataKey + std::string(1, char(CAlert::FT_STRING)) + le(1000) + "[b]\n"));
    add("a field longer than the request", true, original, {},
        std::string(1, char(CAlert::FT_ALERT)) + le(5000) + le(2) + dataKey);
    add("a field too short for a count", true, original, {}, raw("ab"));
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dir.Write("libs/f1.ini", original);
        ASSERT_EQ(Fetch("F1", kEditor), 0);
        CAlert request;
        request << field("FIRM", std::string("F1")) << field("CANCEL", 0);
        for (const CAlert& f : c.fields)
            request << f;
        std::string image(request.get_data(), request.get_size());
        if (!c.rawField.empty())
        {
            image += c.rawField;
            const std::uint32_t count = request.get_fields_count() + 1;
            std::memcpy(image.data(), &count, 4);
        }
        // As the server hands a received request to the module.
        CAlert alert(image.data(), static_cast<unsigned>(image.size()));
        if (c.refused)
        {
            EXPECT_THROW(SaveDLFile(alert, kEditor, DealLibUserKind::Admin, *state, port, "h"), CAlertException);
        }
        else
        {
            SaveDLFile(alert, kEditor, DealLibUserKind::Admin, *state, port, "h");
            EXPECT_EQ(FirstInt(alert), 0);
        }
        EXPECT_EQ(platform_test::ReadFile(library), c.file);
        EXPECT_EQ(platform_test::ListFiles(dir.Path() + "/libs").size(), 1u) << "no temporary file stays";
        // A request refused while it is read leaves the hold as it was.
        ReleaseLibrary(state, LibraryPath(*state, "F1"), kEditor, port);
    }
}

// A text the settings reader cannot take whole is refused before anything
// is built from it; every other text is rendered.
TEST(SettingsTextFaults, ATextTheReaderCannotTakeWholeIsRefused)
{
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>(0x80 + (i * 37) % 0x7f);
    const struct
    {
        std::string text;
        int32_t code;
        ESettingsTextFault fault;
    } cases[] = {
        {std::string("[A]\nK=1\nL=2") + std::string(1, '\0') + "\nM=3\n", MDL_INVALID_ARGUMENT,
         ESettingsTextFault::NulByte},
        {std::string(1, '\0'), MDL_INVALID_ARGUMENT, ESettingsTextFault::NulByte},
        {garbage, MDL_INVALID_ARGUMENT, ESettingsTextFault::NoSection},
        {"K=1\n[]\nL=2\n", MDL_INVALID_ARGUMENT, ESettingsTextFault::NoSection},
        {"[A]\nK=1\n", MDL_OK, ESettingsTextFault::None},
        {"", MDL_OK, ESettingsTextFault::None},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 20));
        std::string text = c.text;
        ESettingsTextFault fault = ESettingsTextFault::None;
        EXPECT_EQ(MDL_NormaliseSettingsText(text, &fault), c.code);
        EXPECT_EQ(fault, c.fault);
        if (c.code != MDL_OK)
        {
            EXPECT_TRUE(text.empty());
        }
        std::string again = c.text;
        EXPECT_EQ(MDL_NormaliseSettingsText(again), c.code) << "refused without asking why too";
    }
    std::string text = "[A]\nK=1\n";
    ASSERT_EQ(MDL_NormaliseSettingsText(text), MDL_OK);
    EXPECT_EQ(text, "[A]\r\nK=1\r\n\r\n");
}

// Two stores of the holder sent at once each end whole or refused: the
// file is the ordered text of one that answered 0, never a mix, nothing is
// left beside it and the hold is free afterwards.
TEST_F(Sessions, TwoStoresAtOnceLeaveOneWholeText)
{
    const auto sections = [](char tag)
    {
        std::string text;
        for (int section = 0; section < 3000; ++section)
        {
            text += std::string("[S") + tag + std::to_string(section) + "]\n";
            for (int key = 9; key >= 0; --key)
                text += "K" + std::to_string(key) + "=" + tag + std::to_string(section) + "\n";
        }
        return text;
    };
    const std::string texts[2] = {sections('a'), sections('b')};
    std::string ordered[2] = {texts[0], texts[1]};
    for (std::string& text : ordered)
        ASSERT_EQ(MDL_NormaliseSettingsText(text), MDL_OK);
    ASSERT_NE(ordered[0], texts[0]) << "the store orders the keys";

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        dir.Write("libs/f1.ini", "[Start]\nA=1\n");
        ASSERT_EQ(Fetch("F1", kEditor), 0);
        int results[2] = {-1, -1};
        std::thread second([&] { results[1] = Store("F1", kEditor, texts[1]); });
        results[0] = Store("F1", kEditor, texts[0]);
        second.join();
        const std::string file = platform_test::ReadFile(library);
        EXPECT_TRUE((results[0] == 0 && file == ordered[0]) || (results[1] == 0 && file == ordered[1]))
            << results[0] << " " << results[1] << " " << file.substr(0, 40);
        EXPECT_EQ(platform_test::ListFiles(dir.Path() + "/libs").size(), 1u) << "no temporary file stays";
        EXPECT_EQ(state->mapFileHolder[library], std::make_pair(0, 0));
    }
}
