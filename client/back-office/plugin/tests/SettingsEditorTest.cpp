// The settings editor's binding without a server: the records the editor
// reads, the binding over the editor's stand-in library (tests/editor-stub),
// the registry of handed-out buffers and the request object of the file
// requests.
#include "tests/KorrinTestSupport.h"

#include "plugin/SettingsEditor.h"
#include "plugin/tests/PluginFolderTest.h"

#include "velcore/records/ReferenceRecords.h"
#include "velcore/rights/MyRolePerms.h"

#include "Alert.h"
#include "Domain/CInfoUser.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace korrin_test;

namespace
{
// The menu command of the editor: the binding test looks for it among the denied commands, and the
// show test sends it to the plug-in.
constexpr int COMMAND_EDITOR = 40066;

// An alert as a reader receives it, positioned at its first field.
CAlert Received(const CAlert& written)
{
    return CAlert(written.get_data(), written.get_size());
}

const char* const kCallbackOrder[] = {"GetClasses",       "GetClassesEx",   "SelectClass", "SelectUser", "FindUser",
                                      "FindUserEx",       "GetDLList",      "FindDL",      "SaveDL",     "UnlockDL",
                                      "GetCharDelimiter", "GetMainFortsID", "FreeMemory",  "GetRights"};

// Reads a C string at a fixed byte offset instead of through the field's name, so a moved field
// fails the test even if host and test still agree on the declaration. The text has to end with a
// zero byte: without one the read runs on into the next field and the comparison fails.
template <class Record>
std::string TextAt(const Record& record, std::size_t offset)
{
    return reinterpret_cast<const char*>(&record) + offset;
}

// A record with guard bytes after it, all of one fill at first: a write
// past the record shows as a guard byte changed.
template <class Record, std::size_t N, unsigned char FILL>
struct Guarded
{
    // The fill covers the record as well as the guard. Since the fills used here are not zero, a
    // terminator the filler forgot cannot be supplied by a byte that happened to be zero.
    Guarded() { std::memset(static_cast<void*>(this), FILL, sizeof *this); }
    // A stray write of the fill value itself goes unnoticed, so FILL should be a byte that the
    // texts under test do not contain: 0x33 against runs of C, R, E and T, for example.
    bool GuardIntact() const
    {
        for (unsigned char byte : guard)
            if (byte != FILL)
                return false;
        return true;
    }

    // The record has to come first. The guard is made of single bytes and needs no alignment, so
    // it starts right at sizeof(Record) and the first byte written past the record lands in it.
    Record record;
    unsigned char guard[N];
};

// The plug-in with the editor's stand-in beside it, under the name the
// English string table gives.
class KorrinSettingsEditor : public PluginFolderTest
{
protected:
    KorrinSettingsEditor() : PluginFolderTest("korrin_settings_editor") {}

    // Puts the library beside the plug-in as its editor.
    std::string PlaceEditor(const std::string& library)
    {
        const std::filesystem::path target = m_folder / "libscrivelin.so";
        // Overwriting lets a test put another library in the place of one already copied.
        std::filesystem::copy_file(library, target, std::filesystem::copy_options::overwrite_existing);
        return target.string();
    }

    // The stand-in's own entry, from the copy the plug-in loaded.
    template <class Function>
    Function Stub(const char* name)
    {
        // RTLD_NOLOAD gives a handle only if this very file is loaded already, so
        // BindSettingsEditor has to succeed first; before that the result is null. It also ensures
        // that the entry belongs to the copy whose recorded callbacks and scenario the plug-in is
        // using.
        void* library = dlopen((m_folder / "libscrivelin.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr)
            return nullptr;
        auto entry = reinterpret_cast<Function>(dlsym(library, name));
        // Gives back just the reference taken above. The plug-in's own reference keeps the library
        // mapped, and the returned address is good only as long as that lasts.
        dlclose(library);
        return entry;
    }
};
} // namespace

// ------------------------------------------------------------- the records

TEST(KorrinSettingsEditorRecords, ExtendedClassRecordPlacesEveryField)
{
    CInfoSecClass secClass;
    secClass.m_id = 17;
    secClass.m_flags = 0x21;
    secClass.m_type = 15;
    secClass.m_subType = 3;
    // Bit 40 does not fit in 32 bits, so a behavior narrowed to an int on its way would fail the
    // comparison.
    secClass.m_behavior = 0x8000000LL | (1LL << 40);
    secClass.m_specialBehavior = 5;
    secClass.m_marketId = 4;
    secClass.m_code = "SPBFUT";
    secClass.m_info = "\xD4\xFC\xFE\xF7\xE5\xF0\xF1\xFB"; // "Фьючерсы" in code page 1251
    secClass.m_infoEng = "Futures";
    secClass.m_curTag = "FORTS";
    DL_CLASS_INFO_EX record;
    // A fill other than zero makes untouched bytes recognisable; the loop at the end relies on it.
    std::memset(&record, 0x5A, sizeof record);
    korrin::editor::FillClassInfoEx(secClass, record);
    EXPECT_EQ(record.classId, 17);
    EXPECT_EQ(record.flags, 0x21);
    EXPECT_EQ(record.type, 15);
    EXPECT_EQ(record.subType, 3);
    EXPECT_EQ(record.behavior, 0x8000000LL | (1LL << 40));
    EXPECT_EQ(record.specialBehavior, 5);
    EXPECT_EQ(record.marketId, 4);
    // The texts lie end to end, each with room for its terminator: 36 + 13 = 49 for the code, 49 +
    // 129 = 178 and 178 + 129 = 307 for the two names, and 307 + 2049 = 2356 for the tag, which is
    // where the trailing bytes begin.
    EXPECT_EQ(TextAt(record, 36), "SPBFUT");
    EXPECT_EQ(TextAt(record, 49), secClass.m_info);
    EXPECT_EQ(TextAt(record, 178), "Futures");
    EXPECT_EQ(TextAt(record, 307), "FORTS");
    // The alignment bytes at the end are not the host's to write.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = 2356; i < sizeof record; ++i)
        EXPECT_EQ(bytes[i], 0x5A) << i;
}

TEST(KorrinSettingsEditorRecords, ClassNameFollowsTheThreadLocale)
{
    struct Case
    {
        LCID locale;
        const char* info;
        const char* infoEng;
        const char* expected;
    };
    // Locale 1049 is Russian and 1033 is US English. The first takes m_info and the second
    // m_infoEng, and each falls back to the other text when its own is empty: {1049, "", "E"}
    // gives "E".
    const Case cases[] = {{1049, "R", "E", "R"}, {1049, "", "E", "E"}, {1033, "R", "E", "E"}, {1033, "R", "", "R"}};
    for (const Case& c : cases)
    {
        SetThreadLocale(MAKELCID(c.locale, SORT_DEFAULT));
        CInfoSecClass secClass;
        secClass.m_id = 2;
        // A negative market has to arrive as it is, not as zero or a large unsigned number.
        secClass.m_marketId = -1;
        secClass.m_code = "TQBR";
        secClass.m_info = c.info;
        secClass.m_infoEng = c.infoEng;
        secClass.m_curTag = "T";
        DL_CLASS_INFO record{};
        korrin::editor::FillClassInfo(secClass, record);
        // The plain record has one name where the extended one has two: the code at 12, the name
        // at 12 + 13 = 25 and the tag at 25 + 129 = 154.
        EXPECT_EQ(TextAt(record, 25), c.expected) << c.locale << " " << c.info << "/" << c.infoEng;
        EXPECT_EQ(TextAt(record, 12), "TQBR");
        EXPECT_EQ(TextAt(record, 154), "T");
        EXPECT_EQ(record.marketId, -1);
    }
    // The locale belongs to the thread and outlives the test, so the value of the last case is not
    // left to chance for the tests that follow.
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
}

TEST(KorrinSettingsEditorRecords, LongTextsAreCutAtTheirArrays)
{
    // FillClassInfo chooses the name by locale, and the 'E' run expected of the plain record below
    // depends on English being set here.
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    CInfoSecClass secClass;
    secClass.m_code = std::string(40, 'C');
    secClass.m_info = std::string(300, 'R');
    secClass.m_infoEng = std::string(300, 'E');
    secClass.m_curTag = std::string(5000, 'T');
    Guarded<DL_CLASS_INFO_EX, 64, 0x33> guarded;
    korrin::editor::FillClassInfoEx(secClass, guarded.record);
    // Each array keeps its last byte for the terminator: 40 characters in 13 bytes leave 12, 300
    // in 129 leave 128, and 5000 in 2049 leave 2048.
    EXPECT_EQ(TextAt(guarded.record, 36), std::string(12, 'C'));
    EXPECT_EQ(TextAt(guarded.record, 49), std::string(128, 'R'));
    EXPECT_EQ(TextAt(guarded.record, 178), std::string(128, 'E'));
    EXPECT_EQ(TextAt(guarded.record, 307), std::string(2048, 'T'));
    // The tag is the last text of the record, so an overrun of it is what would reach the guard.
    ASSERT_TRUE(guarded.GuardIntact());

    DL_CLASS_INFO plain;
    korrin::editor::FillClassInfo(secClass, plain);
    EXPECT_EQ(TextAt(plain, 12), std::string(12, 'C'));
    EXPECT_EQ(TextAt(plain, 25), std::string(128, 'E'));
    EXPECT_EQ(TextAt(plain, 154), std::string(2048, 'T'));
}

TEST(KorrinSettingsEditorRecords, UserRecordPlacesEveryField)
{
    Mivo::CInfoUser user(1001);
    user.Person.PersonId = 77;
    user.Person.OrgId = 5;
    user.Person.OrgCode = 123;
    user.Provider2FAId = 2;
    Mivo::SetFixedText(user.Person.Name.FirstName, "Ivan");
    Mivo::SetFixedText(user.Person.Name.MiddleName, "Petrovich");
    Mivo::SetFixedText(user.Person.Name.LastName, "Sidorov");
    Mivo::SetFixedText(user.Person.OrgName, "Broker");
    // The mode has the 31 bytes from 540 to 571, so 29 characters fit and have to come through
    // whole, unlike the crypto type on the next line.
    Mivo::SetFixedText(user.Mode, std::string(29, 'q').c_str());
    Mivo::SetFixedText(user.CryptoType, std::string(15, 'k').c_str());
    SYSTEMTIME begin{};
    begin.wYear = 2024;
    begin.wMonth = 3;
    begin.wDay = 9;
    // The end date starts as a copy, so the fields not set below, such as the time of day, stay
    // zero.
    SYSTEMTIME end = begin;
    end.wYear = 2031;
    end.wMonth = 12;
    end.wDay = 31;
    user.BeginDate = FileTime(begin);
    user.EndDate = FileTime(end);
    Guarded<DL_USER_INFO, 32, 0x44> guarded;
    korrin::editor::FillUserInfo(user, guarded.record);
    // A reference, not a copy: the checks after the second FillUserInfo see the refilled record
    // through it.
    const DL_USER_INFO& record = guarded.record;
    EXPECT_EQ(record.personId, 77);
    EXPECT_EQ(record.orgId, 5);
    EXPECT_EQ(record.orgCode, 123);
    EXPECT_EQ(record.userId, 1001);
    EXPECT_EQ(record.provider2FAId, 2);
    // Dates travel as one decimal number, year * 10000 + month * 100 + day: 2024 * 10000 + 3 * 100
    // + 9 = 20240309.
    EXPECT_EQ(record.beginDate, 20240309);
    EXPECT_EQ(record.endDate, 20311231);
    // The three names and the organization stand 128 bytes apart: 28, 156, 284, 412, and the mode
    // follows at 540.
    EXPECT_EQ(TextAt(record, 28), "Ivan");
    EXPECT_EQ(TextAt(record, 156), "Petrovich");
    EXPECT_EQ(TextAt(record, 284), "Sidorov");
    EXPECT_EQ(TextAt(record, 412), "Broker");
    EXPECT_EQ(TextAt(record, 540), std::string(29, 'q'));
    // The crypto type is cut to 12 characters.
    EXPECT_EQ(TextAt(record, 571), std::string(12, 'k'));
    ASSERT_TRUE(guarded.GuardIntact());

    const std::string other = "Other organization";
    // The optional third argument takes precedence over the organization name held in the user,
    // which is still "Broker" here.
    korrin::editor::FillUserInfo(user, guarded.record, &other);
    EXPECT_EQ(TextAt(record, 412), other);
}

// ------------------------------------------------------------ the request

TEST(KorrinSettingsEditorRequest, LendsItsRecordToEveryCopy)
{
    DL_FILE_DATA record;
    CBRLRequestInfo request(korrin::CATALOG_DL_FILE);
    EXPECT_EQ(request.GetDatabaseName(), "TESSARY");
    EXPECT_EQ(request.GetFunction(), "");
    EXPECT_EQ(request.GetTableName(), "");
    EXPECT_EQ(request.GetData(), nullptr);
    EXPECT_TRUE(request.SetData(&record));
    // CreateCopy hands over a new object that the caller has to delete, while the record inside
    // stays the lender's.
    std::unique_ptr<IRequestInfo> copy(request.CreateCopy());
    ASSERT_NE(dynamic_cast<CBRLRequestInfo*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetData(), &record) << "the registered copy fills the caller's record";
    EXPECT_EQ(copy->GetRequestID(), request.GetRequestID());
    EXPECT_EQ(copy->GetCatalogType(), 38);
    // The record is a local variable, so a copy that deleted it on destruction would free stack
    // memory here.
    copy.reset();
    EXPECT_EQ(request.GetData(), &record) << "a copy going frees nothing";
}

TEST(KorrinSettingsEditorRequest, ReadsTheThreeReplies)
{
    // The old entry shows that a reply replaces the list's contents instead of adding to them.
    std::vector<std::string> names{"stale"};
    CBRLRequestInfo list(korrin::CATALOG_DL_LIST);
    list.SetData(&names);
    CAlert listData;
    listData << "A"
             << "B";
    listData = Received(listData);
    // The function name is matched without regard to case: this spelling and "GetDLList" below
    // both reach the same reader.
    EXPECT_TRUE(list.ReadReply("getdllist", listData));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    CAlert empty;
    // A reply without fields is a valid, empty list: the result is true and the names are cleared.
    EXPECT_TRUE(list.ReadReply("GetDLList", empty));
    EXPECT_TRUE(names.empty());

    DL_FILE_DATA file;
    CBRLRequestInfo fetch(korrin::CATALOG_DL_FILE);
    fetch.SetData(&file);
    CAlert fileData;
    // The field order of a fetched file is flag, library name, text; the reader takes them by
    // position.
    fileData << 1 << "A"
             << "[s]\nk=v\n";
    fileData = Received(fileData);
    EXPECT_TRUE(CBRLRequestInfo::ReadReplyInto(&fetch, "GetDLFile", fileData));
    EXPECT_EQ(file.libraryFlag, 1);
    EXPECT_EQ(file.libraryName, "A");
    EXPECT_EQ(file.data, "[s]\nk=v\n");

    DL_FILE_DATA save;
    CBRLRequestInfo store(korrin::CATALOG_DL_SAVE);
    store.SetData(&save);
    CAlert saveData;
    // The reply to a save has no text, and its flag and name go to requestFlag and name, not to
    // libraryFlag and libraryName as for a fetched file.
    saveData << 0 << "A";
    saveData = Received(saveData);
    EXPECT_TRUE(store.ReadReply("SaveDLFile", saveData));
    EXPECT_EQ(save.requestFlag, 0);
    EXPECT_EQ(save.name, "A");

    // Another function, a reply to a request of another type, another class.
    CAlert other;
    other << 5;
    other = Received(other);
    // This request is for saving, so the reply of a fetch is turned down by the request's type.
    // The answer is false and not an exception, although the single number would not make a
    // complete file reply.
    EXPECT_FALSE(store.ReadReply("GetDLFile", other));
    EXPECT_FALSE(store.ReadReply("GetTable", other));
    CRequestInfo plain(1, "", "", "", nullptr);
    EXPECT_FALSE(CBRLRequestInfo::ReadReplyInto(&plain, "GetDLList", other));
    EXPECT_FALSE(CBRLRequestInfo::ReadReplyInto(nullptr, "GetDLList", other));
    // Without SetData there is no record to write to, so even the matching function name gives
    // false.
    CBRLRequestInfo unlent(korrin::CATALOG_DL_LIST);
    EXPECT_FALSE(unlent.ReadReply("GetDLList", other));
    // A reply of the wrong shape is an alert error, not a crash.
    CAlert wrong;
    // The first field of a file reply is a number, so text in its place makes the read throw.
    // Whoever calls ReadReply has to be ready for CAlertException as well as for false.
    wrong << "text";
    wrong = Received(wrong);
    EXPECT_THROW(fetch.ReadReply("GetDLFile", wrong), CAlertException);
}

// ------------------------------------------------------------- the binding

TEST_F(KorrinSettingsEditor, BindsTheEditorBesideThePlugin)
{
    struct Case
    {
        const char* name;
        std::string library; // copied beside the plug-in; empty for none
        // Two separate results: bound is what BindSettingsEditor returns, complete is what
        // HasSettingsEditor says afterwards. A library that loads but lacks DL_ShowEditor gives
        // true and then false, so the return value alone does not tell whether the editor can be
        // shown.
        bool bound;
        bool complete;
    };
    const Case cases[] = {{"no library", "", false, false},
                          {"not a library", "garbage", false, false},
                          {"without DL_ShowEditor", KORRIN_EDITOR_STUB_NOSHOW, true, false},
                          {"the editor", KORRIN_EDITOR_STUB, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new plug-in for each case, so that a library bound in one cannot affect the next.
        TestMivo plugin;
        plugin.StartOffline();
        const std::filesystem::path folder = m_folder / c.name;
        std::filesystem::create_directories(folder);
        if (c.library == "garbage")
            std::ofstream(folder / "libscrivelin.so") << "not an ELF file";
        else if (!c.library.empty())
            std::filesystem::copy_file(c.library, folder / "libscrivelin.so");
        plugin.SetModulePaths(folder.string(), "");
        EXPECT_EQ(plugin.BindSettingsEditor("libscrivelin.so"), c.bound);
        EXPECT_EQ(plugin.HasSettingsEditor(), c.complete);
        if (!c.complete)
        {
            // Binding itself puts the command among the denied ones when no complete editor
            // results, before any rights are applied.
            EXPECT_TRUE(plugin.Denied().count(COMMAND_EDITOR));
            // The rights cannot bring the command back without an editor.
            CPluginMivo::ApplyEditorAccess(plugin, true, &MyRolePerms::Instance());
            EXPECT_FALSE(plugin.IsCommandEnabled(COMMAND_EDITOR));
            // Nothing is called, and nothing breaks.
            plugin.ShowSettingsEditor();
        }
    }
}

TEST_F(KorrinSettingsEditor, RegistersTheFourteenCallbacksInOrder)
{
    PlaceEditor(KORRIN_EDITOR_STUB);
    ASSERT_TRUE(m_plugin.BindSettingsEditor("libscrivelin.so"));
    auto count = Stub<int (*)()>("EditorStubCount");
    auto name = Stub<const char* (*)(int)>("EditorStubName");
    ASSERT_TRUE(count && name);
    ASSERT_EQ(count(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_STREQ(name(i), kCallbackOrder[i]) << i;
    auto callback = Stub<void* (*)(const char*)>("EditorStubCallback");
    // Compares addresses, so a callback registered under another's name is caught even when the
    // order of the names is right.
    EXPECT_EQ(callback("FreeMemory"), reinterpret_cast<void*>(&korrin::editor::FreeMemory));
    EXPECT_EQ(callback("GetRights"), reinterpret_cast<void*>(&korrin::editor::GetRights));
}

TEST_F(KorrinSettingsEditor, RefusesANameOutsideThePluginFolder)
{
    const std::filesystem::path elsewhere = m_folder / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::copy_file(KORRIN_EDITOR_STUB, elsewhere / "libscrivelin.so");
    // In the first two cases the library exists and could be loaded, so the refusal must come from
    // the path in the name. The other two are the parent folder and an empty name.
    for (const std::string& name : {std::string("elsewhere/libscrivelin.so"), (elsewhere / "libscrivelin.so").string(),
                                    std::string(".."), std::string()})
    {
        TestMivo plugin;
        plugin.StartOffline();
        plugin.SetModulePaths(m_folder.string(), "");
        EXPECT_FALSE(plugin.BindSettingsEditor(name)) << name;
        EXPECT_FALSE(plugin.HasSettingsEditor()) << name;
    }
    // Without a folder of its own the plug-in loads no editor at all.
    TestMivo plugin;
    // SetModulePaths is left out on purpose: with no folder known, even a plain file name is
    // refused.
    plugin.StartOffline();
    EXPECT_FALSE(plugin.BindSettingsEditor("libscrivelin.so"));
}

namespace
{
struct ShowContext
{
    std::string temporaryFile;
    bool existedInside = false;
};

int WriteTheTemporaryFile(void* context)
{
    auto* show = static_cast<ShowContext*>(context);
    // An output stream does not create missing folders, so "temp" has to exist before the file is
    // opened.
    std::filesystem::create_directories(std::filesystem::path(show->temporaryFile).parent_path());
    std::ofstream(show->temporaryFile) << "[s]\r\nk=v\r\n";
    // Noted here because the file is gone by the time the test can look. Without it, the absence
    // checked afterwards would also hold if the file had never been written.
    show->existedInside = std::filesystem::exists(show->temporaryFile);
    return -1;
}
} // namespace

TEST_F(KorrinSettingsEditor, CommandShowsTheEditorAndTheTemporaryFileGoesAfter)
{
    PlaceEditor(KORRIN_EDITOR_STUB);
    ASSERT_TRUE(m_plugin.BindSettingsEditor("libscrivelin.so"));
    ShowContext context{m_plugin.SettingsEditorTempFile()};
    EXPECT_EQ(context.temporaryFile, (m_folder / "temp" / "DLFile.tmp").string());
    Stub<void (*)(int (*)(void*), void*)>("EditorStubSetScenario")(&WriteTheTemporaryFile, &context);
    auto shown = Stub<int (*)()>("EditorStubShown");
    // Goes through the menu command rather than ShowSettingsEditor, so the route from the
    // command's number to the editor is covered too.
    EXPECT_EQ(m_plugin.OnPluginMenuCommand(nullptr, COMMAND_EDITOR), 1);
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(context.existedInside);
    EXPECT_FALSE(std::filesystem::exists(context.temporaryFile));
    Stub<void (*)(int (*)(void*), void*)>("EditorStubSetScenario")(nullptr, nullptr);
}

// ------------------------------------------------------------ the callbacks

TEST_F(KorrinSettingsEditor, EmptyClassCatalogAndTheRegistry)
{
    // Through the callbacks the editor was handed.
    PlaceEditor(KORRIN_EDITOR_STUB);
    ASSERT_TRUE(m_plugin.BindSettingsEditor("libscrivelin.so"));
    auto registered = Stub<void* (*)(const char*)>("EditorStubCallback");
    auto getClasses = reinterpret_cast<DL_GetClasses_Callback>(registered("GetClasses"));
    auto getClassesEx = reinterpret_cast<DL_GetClassesEx_Callback>(registered("GetClassesEx"));
    auto freeMemory = reinterpret_cast<DL_FreeMemory_Callback>(registered("FreeMemory"));
    ASSERT_TRUE(getClasses && getClassesEx && freeMemory);
    // The registry is reached through free functions and not through this plug-in, so sizes are
    // compared with a snapshot instead of with zero.
    const korrin::editor::RegistrySizes before = korrin::editor::GetRegistrySizes();
    DL_CLASS_INFO* classes = nullptr;
    // Starts at -1 so that the 0 expected below must have been written by the callback.
    int count = -1;
    EXPECT_EQ(getClasses(&classes, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_NE(classes, nullptr) << "a buffer of its own, so that it can be handed back";
    EXPECT_EQ(korrin::editor::GetRegistrySizes().classes, before.classes + 1);
    // FreeMemory is given the address of the variable, not the buffer, and drops the entry
    // registered for it. That is why the same call answers 1 the first time and 0 the second.
    EXPECT_EQ(freeMemory(&classes), 1);
    EXPECT_EQ(freeMemory(&classes), 0);
    EXPECT_EQ(korrin::editor::GetRegistrySizes().classes, before.classes);

    DL_CLASS_INFO_EX* extended = nullptr;
    count = -1;
    EXPECT_EQ(getClassesEx(&extended, &count), 0);
    EXPECT_EQ(count, 0);
    // A second call with the same variable replaces its entry.
    EXPECT_EQ(getClassesEx(&extended, &count), 0);
    // One entry after two calls, not two: the first buffer's entry has given way to the second's,
    // and a single FreeMemory is enough.
    EXPECT_EQ(korrin::editor::GetRegistrySizes().classesEx, before.classesEx + 1);
    EXPECT_EQ(freeMemory(&extended), 1);
    EXPECT_EQ(freeMemory(&extended), 0);

    // Both output pointers are required: a null in either place gives 0.
    EXPECT_EQ(getClasses(nullptr, &count), 0);
    EXPECT_EQ(getClasses(&classes, nullptr), 0);
    int unknown = 0;
    // The address of a variable that never received a buffer is not in the registry, so it is
    // answered with 0 and nothing is released.
    EXPECT_EQ(freeMemory(&unknown), 0);
    EXPECT_EQ(freeMemory(nullptr), 0);
}

TEST_F(KorrinSettingsEditor, FileCallbacksWhileDisconnected)
{
    m_plugin.OnDisconnect();
    char** list = nullptr;
    // A value no count can have, so that any write to it would show.
    int count = -7;
    EXPECT_EQ(korrin::editor::GetDLList(&list, &count), 0);
    EXPECT_EQ(count, -7) << "the count is written only when the request succeeded";
    EXPECT_EQ(list, nullptr);
    char path[DL_PATH_BUFFER] = "untouched";
    int readOnly = 0;
    EXPECT_EQ(korrin::editor::FindDL("A", path, &readOnly), 0);
    EXPECT_STREQ(path, "untouched");
    const std::string file = (m_folder / "saved.ini").string();
    // The file is really there, so this save fails for want of a connection; the next one names a
    // file that does not exist.
    std::ofstream(file) << "[s]\r\nk=v\r\n";
    EXPECT_EQ(korrin::editor::SaveDL("A", file.c_str()), 0);
    EXPECT_EQ(korrin::editor::SaveDL("A", (m_folder / "missing.ini").c_str()), 0);
    EXPECT_EQ(korrin::editor::UnlockDL("A"), 0);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << "no message while disconnected";
    // The failed FindDL must not leave a temporary file behind either.
    EXPECT_FALSE(std::filesystem::exists(m_plugin.SettingsEditorTempFile()));
}

TEST_F(KorrinSettingsEditor, OptionsForTheEditor)
{
    // Before any options reply the delimiter is '/' and the identifier is an empty text, not a
    // null pointer.
    EXPECT_EQ(korrin::editor::GetCharDelimiter(), '/');
    const char* forts = korrin::editor::GetMainFortsID();
    ASSERT_NE(forts, nullptr);
    EXPECT_STREQ(forts, "");
    auto options = [this](const std::string& mainForts, const std::string& delimiter)
    {
        CRequestInfo request(100, "MIVO", "GetOptions", "", nullptr);
        // OnGetOptions receives only the request's ID, so the request has to be registered before
        // the reply is delivered.
        m_plugin.RegisterAlert(&request);
        CAlert list;
        CAlert forts;
        forts << "MainFORTS" << mainForts;
        CAlert separator;
        separator << "ClientCodeDelimiter" << delimiter;
        // The reply is nested: "MivoOptions", then a list in which each option is an alert of its
        // own with a name and a value.
        list << forts << separator;
        CAlert written;
        written << "MivoOptions" << list;
        CAlert body = Received(written);
        EXPECT_TRUE(m_plugin.OnGetOptions(request.GetRequestID(), &body));
        m_plugin.UnRegisterAlert(static_cast<unsigned>(request.GetRequestID()));
    };
    options("SPBFUT00A", "_");
    EXPECT_EQ(korrin::editor::GetCharDelimiter(), '_');
    // The editor keeps the address: each options reply rewrites the text in
    // place.
    EXPECT_EQ(korrin::editor::GetMainFortsID(), forts);
    EXPECT_STREQ(forts, "SPBFUT00A");
    options(std::string(5000, 'F'), "|");
    EXPECT_EQ(korrin::editor::GetMainFortsID(), forts);
    // The text is cut to 1023 characters, and the address stays the same even for an input of
    // 5000.
    EXPECT_EQ(std::string(forts), std::string(1023, 'F'));
    // A shorter text must not leave the end of the longer one behind: after the 1023 characters an
    // empty option reads as empty.
    options("", "/");
    EXPECT_STREQ(forts, "");

    // The editor may still ask when no plug-in is set; both getters then answer with '/' and an
    // empty text.
    SetThePlugin(nullptr);
    EXPECT_EQ(korrin::editor::GetCharDelimiter(), '/');
    EXPECT_STREQ(korrin::editor::GetMainFortsID(), "");
}

TEST_F(KorrinSettingsEditor, RightsOfTheAdministrator)
{
    int rights = -1;
    EXPECT_EQ(korrin::editor::GetRights(&rights), 1);
    // The number is passed on exactly as MyRolePerms gives it.
    EXPECT_EQ(rights, MyRolePerms::Instance().GetBrlRights());
    EXPECT_EQ(korrin::editor::GetRights(nullptr), 0);
}

TEST_F(KorrinSettingsEditor, SelectionsWithoutTheirDialogsAnswerFalse)
{
    // The plug-in's own pickers come back for the tests after this one.
    struct Restore
    {
        // The members read the current pickers when the object is created, so it has to be
        // declared before SetSelectionDialogs(nullptr, nullptr). Its destructor puts them back
        // however the test ends.
        CPluginMivo::SelectionDialog classes = CPluginMivo::ClassSelectionDialog();
        CPluginMivo::SelectionDialog users = CPluginMivo::UserSelectionDialog();
        ~Restore() { CPluginMivo::SetSelectionDialogs(classes, users); }
    } restore;
    CPluginMivo::SetSelectionDialogs(nullptr, nullptr);
    char code[13] = "TQBR";
    EXPECT_EQ(korrin::editor::SelectClass(nullptr, code), 0);
    // A selection that did not take place leaves the editor's code as it was.
    EXPECT_STREQ(code, "TQBR");
    DL_USER_INFO user{};
    EXPECT_EQ(korrin::editor::SelectUser(nullptr, &user), 0);
    EXPECT_EQ(korrin::editor::SelectClass(nullptr, nullptr), 0);
    EXPECT_EQ(korrin::editor::SelectUser(nullptr, nullptr), 0);
    EXPECT_EQ(korrin::editor::FindUser(5, nullptr), 0);
}
