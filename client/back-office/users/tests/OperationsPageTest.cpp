// The user card's "Operations" page: the typed client codes, the message
// for invalid ones and the news a template leaves, as tables; then the page
// of an offline card of user 42 with the plug-in's classes (its lists, the
// invalid codes refused before the editor is asked, a template's login
// validity cut to the limit).
#include "users/OperationsPage.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "users/DlgUser.h"
#include "tests/KorrinTestSupport.h"
#include "users/PermsEditor.h"
#include "tests/RefCatTestSupport.h"

#include "velcore/requests/RequestInfo.h"

#include <win32ui/testing/TestKit.h>

#include <rowvane.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace korrin::perms;

// Line breaks separate codes as the delimiter does, and a trailing one adds no empty code. A bad
// code makes the answer false, but the good ones beside it are still collected:
// "A1,TOOLONGCODE123" gives A1 in one list and the long code in the other.
TEST(OperationsPageCodes, TypedCodesAreSplitAndTheBadOnesNamed)
{
    struct Case
    {
        const char* text;
        bool valid;
        std::set<std::string> codes;
        std::vector<std::string> invalid;
    };
    const Case cases[] = {
        {"A1,B2", true, {"A1", "B2"}, {}},
        {"A1\r\nB2\r\n", true, {"A1", "B2"}, {}},
        {"A1,TOOLONGCODE123", false, {"A1"}, {"TOOLONGCODE123"}},
    };
    for (const Case& c : cases)
    {
        std::set<std::string> codes;
        std::vector<std::string> invalid;
        EXPECT_EQ(ParseTypedCodes(c.text, ',', codes, invalid), c.valid) << c.text;
        EXPECT_EQ(codes, c.codes) << c.text;
        EXPECT_EQ(invalid, c.invalid) << c.text;
    }
}

namespace
{
class OperationsPageTexts : public korrin_test::KorrinModelTest
{
};
} // namespace

TEST_F(OperationsPageTexts, TheInvalidCodesMessageListsFiveAndThenDots)
{
    const std::string few = InvalidCodesMessage("Codes", {"TOOLONGCODE123"});
    EXPECT_EQ(few, "Value of field \"Codes\" is incorrect.\nInvalid client's codes:\nTOOLONGCODE123");
    const std::string many = InvalidCodesMessage(std::string(80, 'G'), {"1", "2", "3", "4", "5", "6"});
    EXPECT_NE(many.find(std::string(63, 'G') + "\""), std::string::npos) << "the field is cut to 63";
    // Of the six codes the first five are listed and the sixth becomes the dots, so the last six
    // characters are the line with 5 and the dots.
    EXPECT_EQ(many.substr(many.size() - 6), "\n5\n...");
}

// Mode 1 joins the template's codes to the current ones, mode 0 puts them in their place. The flag
// is not simply "the set changed": it is set when a code comes in that was not there, so a full
// template without codes empties {"IF"} and still leaves it false.
TEST(OperationsPageNews, APartialTemplateAddsAndAFullOneReplaces)
{
    CInfoTemplate chosen("T");
    chosen.m_codes = {"AK"};
    struct Case
    {
        int partial;
        std::set<std::string> current, codes, expected;
        bool viewNews;
    };
    const Case cases[] = {
        {1, {"IF"}, {"AK"}, {"AK", "IF"}, true},
        {1, {"AK"}, {"AK"}, {"AK"}, false},
        {0, {"IF"}, {"AK"}, {"AK"}, true},
        {0, {"IF"}, {}, {}, false},
    };
    for (const Case& c : cases)
    {
        chosen.m_mode = c.partial;
        chosen.m_codes = c.codes;
        // Starting from the opposite of the expected answer makes the case fail if the function
        // leaves the flag unwritten.
        bool viewNews = !c.viewNews;
        EXPECT_EQ(TemplateNews(chosen, c.current, viewNews), c.expected);
        EXPECT_EQ(viewNews, c.viewNews);
    }
}

namespace
{
// Builds a module as the global settings hold it: user -1 and value 1, for the module and for each
// of its items. The kind decides the list it belongs to in the test below: 0 client, 1
// technological, 2 neither.
CInfoMivoModule GlobalModule(int id, int type, int kind, std::vector<int> items = {})
{
    CInfoMivoModule module;
    module.m_moduleId = id;
    module.m_moduleType = type;
    module.m_kind = kind;
    module.m_name = "module" + std::to_string(id);
    module.m_userId = -1;
    module.m_value = 1;
    for (int item : items)
    {
        PLUGIN_PERM perm;
        perm.m_userId = -1;
        perm.m_value = 1;
        module.m_perms[item] = perm;
    }
    return module;
}

// A module right as "id/type: user=value", its items' own rights after it.
std::vector<std::string> Rights(const korrin::ModulesSet& modules)
{
    std::vector<std::string> out;
    for (const CInfoMivoModule& module : modules)
    {
        std::string line = std::to_string(module.m_moduleId) + "/" + std::to_string(module.m_moduleType) + ": " +
                           std::to_string(module.m_userId) + "=" + std::to_string(module.m_value);
        // Items still at the global user -1 are left out, so "10/1905: -1=1 2:42=0" means a global
        // module in which only item 2 has the user's own right.
        for (const auto& [item, perm] : module.m_perms)
            if (perm.m_userId != -1)
                line += " " + std::to_string(item) + ":" + std::to_string(perm.m_userId) + "=" +
                        std::to_string(perm.m_value);
        out.push_back(line);
    }
    return out;
}
} // namespace

TEST(OperationsPageModules, ATemplateSetsTheUsersModuleRightsAndNamesWhatDoesNotExist)
{
    // The plug-in's modules: client modules 10 (items 1 and 2) and 1001 in
    // two types, technological module 20, module 30 of another kind.
    const korrin::ModulesSet all{GlobalModule(10, 1905, 0, {1, 2}), GlobalModule(1001, 1905, 0),
                                 GlobalModule(1001, 3001, 0), GlobalModule(20, 1607, 1), GlobalModule(30, 1905, 2)};
    // Module 11 is not among the plug-in's modules above. It stands for a right the user already
    // had, which a full template drops and a partial one keeps.
    CInfoMivoModule own = GlobalModule(11, 1905, 0);
    own.SetUserIDAndValue(42, 0);
    // The user's own setting of module 10, which the -1 case must turn back into the global one.
    CInfoMivoModule ownTen = GlobalModule(10, 1905, 0, {1, 2});
    ownTen.SetUserIDAndValue(42, 0);
    struct Case
    {
        const char* name;
        int mode; // 0 full, 1 partial
        // Pairs of module id and value; 1 and 0 become the user's own value, and -1 removes it in
        // favour of the global one. No type is given, so the function has to choose it, as for
        // 1001.
        std::vector<std::pair<int, int>> modules;
        // Module id, item and value, with the same meaning of -1. In the item case {10, 2, 0}
        // gives item 2 to user 42, while {10, 1, -1} leaves item 1 global.
        std::vector<std::tuple<int, int, int>> items;
        korrin::ModulesSet client;
        std::vector<std::string> clientAfter;
        std::vector<std::string> techAfter;
        // Unknown modules come first by id, then unknown items as "module.item". Module 30 is
        // named although the plug-in has it, because its kind fits neither list.
        std::vector<std::string> missing;
    } cases[] = {
        {"a full template replaces the user's rights",
         0,
         {{10, 1}, {20, 0}},
         {},
         {own},
         {"10/1905: 42=1"},
         {"20/1607: 42=0"},
         {}},
        {"a partial template keeps the others; -1 goes back to the global setting",
         1,
         {{10, -1}},
         {},
         {own, ownTen},
         {"10/1905: -1=1", "11/1905: 42=0"},
         {},
         {}},
        {"1001 is the plug-in's module", 1, {{1001, 0}}, {}, {}, {"1001/3001: 42=0"}, {}, {}},
        {"an item right leaves the module global",
         1,
         {},
         {{10, 2, 0}, {10, 1, -1}},
         {},
         {"10/1905: -1=1 2:42=0"},
         {},
         {}},
        {"unknown modules and items are named and change nothing",
         1,
         {{99, 1}, {30, 1}},
         {{10, 7, 1}, {98, 1, 1}},
         {own},
         {"11/1905: 42=0"},
         {},
         {"99", "30", "10.7", "98.1"}},
    };
    for (const Case& c : cases)
    {
        CInfoTemplate chosen("T");
        chosen.m_mode = c.mode;
        chosen.m_perms = c.modules;
        chosen.m_rolePerms = c.items;
        korrin::ModulesSet client = c.client;
        // The technological list starts empty in each case, so whatever it holds afterwards came
        // from the template.
        korrin::ModulesSet tech;
        const std::vector<std::string> missing = TemplateModules(chosen, all, 42, client, tech);
        EXPECT_EQ(Rights(client), c.clientAfter) << c.name;
        EXPECT_EQ(Rights(tech), c.techAfter) << c.name;
        EXPECT_EQ(missing, c.missing) << c.name;
    }
}

namespace
{
constexpr const char* FRAME_CLASS = "KorrinOperationsFrame";

// The members depend on each other from the top down: the card gets raw pointers to the users'
// catalog and the request, and both of those come from the plug-in's global info. TearDown
// therefore releases them from the card back to the plug-in.
class OperationsPageCard : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        WNDCLASSA frameClass{};
        frameClass.lpfnWndProc = &DefWindowProcA;
        frameClass.lpszClassName = FRAME_CLASS;
        RegisterClassA(&frameClass);
        template_test::RegisterWindowClasses();
        m_frame = CreateWindowExA(0, FRAME_CLASS, "User card", WS_OVERLAPPEDWINDOW, 0, 0, 700, 1250, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(m_frame, nullptr);
        m_plugin = std::make_unique<korrin_test::TestMivo>();
        korrin_test::TestMivo::Launch launch;
        launch.window = m_frame;
        m_plugin->StartAs(launch);
        // The global pointer is set before the catalogs and the card are made, and TearDown clears
        // it before the plug-in is destroyed.
        SetThePlugin(m_plugin.get());
        CGlobalInfo* info = m_plugin->GetPluginGlobalInfo();
        auto* classes = new CCatalogMivoClass(info, false);
        refcat_test::Rows rows;
        // Exactly two classes are loaded; the list test counts on the rows 1 and 2 and on there
        // being no third.
        for (const auto& [id, code] : {std::pair<int, const char*>{910, "RSHARES"}, {911, "RBONDS"}})
            rows.Row(id, std::string(code), std::string(code), std::string("TAG"), 910, std::string("Rights"), 0,
                     std::string("n"), std::string(code), 1, 0, std::int64_t{0}, std::int64_t{0});
        ASSERT_TRUE(refcat_test::Load(*classes, rows));
        m_plugin->AddCatalog(classes);

        m_users = std::make_unique<CCatalogMivoUsers>(info, 1);
        Mivo::CInfoUser user(42);
        // The size passed is that of the field itself, so the copy is cut to fit and ends in a
        // zero.
        std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", "Petrov");
        std::snprintf(user.Mode, sizeof user.Mode, "%s", "r");
        // The record goes into the store by hand before the card opens, so user 42 is there
        // without any server reply.
        m_users->Store().Put(42, 0, user);
        m_users->SetUserIds({42}, 1);
        m_request.reset(info->CreateRequest(korrin::card::TYPE_USERS));
        m_card = std::make_unique<CDlgUser>(m_users.get(), m_request.get(), info);
        ASSERT_NE(m_card->CreateDlg(m_frame, 1), nullptr);
        // The user id travels in the pointer argument itself: 42 is the number cast to a pointer,
        // not an address to read from.
        ASSERT_TRUE(m_card->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
        m_page = m_card->PageWindow(korrin::card::PAGE_OPERATIONS);
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp, so the card, the catalog
        // and the frame may be missing here and are checked first.
        if (m_card != nullptr && m_card->GetHwnd() != nullptr)
            m_card->DestroyWindow();
        m_card.reset();
        m_request.reset();
        // The fixture owns this catalog, so it is taken off the plug-in's list before it is
        // destroyed; otherwise the plug-in could keep a pointer to a dead object.
        if (m_users != nullptr)
            m_plugin->RemoveCatalog(m_users.get());
        m_users.reset();
        if (IsWindow(m_frame))
            DestroyWindow(m_frame);
        // Messages left over from closing the windows are handled while the plug-in still exists.
        win32ui::testing::PumpMessages();
        SetThePlugin(nullptr);
        m_plugin.reset();
        KorrinModelTest::TearDown();
    }

    HWND m_frame = nullptr;
    std::unique_ptr<korrin_test::TestMivo> m_plugin;
    std::unique_ptr<CCatalogMivoUsers> m_users;
    std::unique_ptr<IRequestInfo> m_request;
    std::unique_ptr<CDlgUser> m_card;
    HWND m_page = nullptr;
};
} // namespace

TEST_F(OperationsPageCard, TheListsHoldTheThirtyLettersAndTheClasses)
{
    HWND letters = GetDlgItem(m_page, IDC_LETTERS);
    HWND classes = GetDlgItem(m_page, IDC_OPS_CLASSES);
    ASSERT_NE(letters, nullptr);
    ASSERT_NE(classes, nullptr);
    // Row data are the row numbers from one.
    EXPECT_TRUE(HasLineWithData(letters, 1));
    EXPECT_TRUE(HasLineWithData(letters, 30));
    // Rows are numbered without gaps, so finding 30 and not 31 fixes the count without asking the
    // control for it; the classes are checked the same way with 2 and 3.
    EXPECT_FALSE(HasLineWithData(letters, 31));
    EXPECT_TRUE(HasLineWithData(classes, 2));
    EXPECT_FALSE(HasLineWithData(classes, 3));
    ASSERT_EQ(m_card->Classes().size(), 2u);
}

TEST_F(OperationsPageCard, InvalidCodesAreRefusedBeforeTheEditorChangesAnything)
{
    CPermsEditor* editor = EditorOf(*m_card);
    ASSERT_NE(editor, nullptr);
    // The delimiter comes from the plug-in, as the page must split the text by the same one.
    const std::string delimiter(1, m_plugin->GetClientCodeDelimiter());
    SetDlgItemTextA(m_page, IDC_OPS_CODES, ("A1" + delimiter + "TOOLONGCODE123").c_str());
    // Both answers are queued before the command, since the boxes open while it runs: first the
    // confirmation, then the error about the codes.
    win32ui::testing::ExpectMessageBox(IDOK, "", "Do You really want execute operation");
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "is incorrect.\nInvalid client's codes:\nTOOLONGCODE123");
    m_card->OnOperationsCommand(m_page, IDC_ADD_CODES, BN_CLICKED);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    // A1 is a valid code, yet it is not added either: one bad code stops the whole command.
    EXPECT_FALSE(editor->IsModified());
}

TEST_F(OperationsPageCard, ATemplateLoginValidityBeyondAYearIsCutTo365)
{
    CInfoTemplate chosen("Trader");
    chosen.m_mode = 1;
    // The limit is 365 days, so 400 is 35 too many. The template is not refused for it: the
    // message is shown, the term becomes 365 and the rest is still applied.
    chosen.m_days = 400;
    chosen.m_text2 = "s";
    win32ui::testing::ExpectMessageBox(IDOK, "Error",
                                       "The period of validation is incorrect. The maximum of validation days can "
                                       "be 365.");
    m_card->ApplyTemplateToUser(chosen);
    EXPECT_EQ(m_card->WorkingLogin().m_validityTerm, 365);
    // The user started with mode "r"; the "s" can only have come from the template, which shows
    // that applying it went on despite the error box.
    EXPECT_NE(std::string(m_card->EditedRecord()->Mode).find('s'), std::string::npos);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}
