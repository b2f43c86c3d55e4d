// The logins of another authorisation system on the window model and the
// connection library's test peer: the window catalog's table read from
// compressed parts into the process-wide logins store, its list by user,
// its requests (insert, update, delete of the desktop kind only), texts of
// any length, and the filter of the web lookup.
#include "tests/KeyCatalogsTestSupport.h"

#include "keys/CatalogRsaSecurNameMivoModuleKind.h"
#include "plugin/PluginMivo.h"

#include "ThreadCompress.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace keycats_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
struct Login
{
    int user;
    std::string name;
    std::string login;
};
using Part = std::vector<Login>;

// The table as the server streams it: each part compressed on its own.
void SetLoginParts(const std::vector<Part>& parts)
{
    CAlert rows;
    int count = 0;
    {
        Library::Thread::CThreadCompress compress(rows);
        for (std::size_t index = 0; index < parts.size(); ++index)
        {
            CAlert part;
            // The server's form: each login's fields straight in the part;
            // the first login of the second part nested, as a row alert.
            for (std::size_t at = 0; at < parts[index].size(); ++at)
            {
                const Login& login = parts[index][at];
                if (index == 1 && at == 0)
                {
                    CAlert row;
                    row << login.user << login.name << login.login;
                    part << row;
                }
                else
                    part << login.user << login.name << login.login;
                ++count;
            }
            compress.SetAlert(part);
        }
        compress.Stop();
    }
    std::lock_guard<std::mutex> lock(modcat_test::TablesLock());
    modcat_test::Tables()["RSA_SECUR_NAME"] = {std::string(rows.get_data(), rows.get_size()), count};
}

std::string DataOf(const Sent& sent)
{
    return sent.function + " " + Describe(sent.data);
}

class LoginCatalogs : public KeyCatsPeer
{
protected:
    void TearDown() override
    {
        KeyCatsPeer::TearDown();
        korrin::LoginsStorage().Reset();
    }

    CCatalogRsaSecurNameMivoModuleKind& Loaded(const std::vector<Part>& parts)
    {
        SetLoginParts(parts);
        auto& catalog = Make<CCatalogRsaSecurNameMivoModuleKind>(false);
        EXPECT_TRUE(Show(catalog));
        catalog.QueryCatalog(true);
        catalog.Fill();
        return catalog;
    }

    static std::vector<std::string> Column(CCatalogRsaSecurNameMivoModuleKind& catalog, int column)
    {
        std::vector<std::string> cells;
        for (const void* row : ListedRecords<void>(catalog))
            cells.push_back(Cell(catalog, row, column));
        return cells;
    }
};
} // namespace

TEST_F(LoginCatalogs, ThreeCompressedPartsFillTheStoreAndListByUser)
{
    auto& catalog = Loaded({{{30, "Petrov", "p.petrov"}, {10, "Ivanov", "i.ivanov"}},
                            {{20, "Sidorov", "s.sidorov"}},
                            {{40, "Orlov", "o.orlov"}, {10, "Ivanov", "ivanov.second"}}});
    EXPECT_TRUE(catalog.IsDataLoaded());
    EXPECT_EQ(Column(catalog, 1), (std::vector<std::string>{"10", "20", "30", "40"}));
    EXPECT_EQ(Column(catalog, 3), (std::vector<std::string>{"ivanov.second", "s.sidorov", "p.petrov", "o.orlov"}))
        << "a later part's login of a user replaces the earlier one";
    EXPECT_EQ(Column(catalog, 2)[1], "Sidorov");
    EXPECT_EQ(Cell(catalog, CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(99), 1), "") << "no such user";
    EXPECT_EQ(catalog.GetCatalogTitle(), "Logins for another authorization system");
    EXPECT_EQ(catalog.GetCatalogPermId(), 113);
}

TEST_F(LoginCatalogs, TextsOfAnyLengthAreKeptWhole)
{
    const std::string longLogin(3000, 'q');
    const std::string longName = std::string(1500, 'N') + "end";
    auto& catalog = Loaded({{{5, longName, longLogin}}});
    EXPECT_EQ(Cell(catalog, CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(5), 3, 4096), longLogin);
    EXPECT_EQ(Cell(catalog, CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(5), 2, 4096), longName);
}

TEST_F(LoginCatalogs, ALoginTooLongForTheStoreIsAnErrorOfTheReply)
{
    // No text goes beyond one chunk of the store: the reply cannot be
    // taken in, which the plug-in's reply handling tells as an error.
    const std::string tooLong(static_cast<std::size_t>(korrin::STORE_MAPPING_SIZE) + 1, 'q');
    ExpectMessageBox(IDOK, "Error");
    auto& catalog = Loaded({{{5, "Ivanov", "i.ivanov"}, {6, "Petrov", tooLong}}});
    const auto boxes = win32ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_FALSE(catalog.IsDataLoaded());
    EXPECT_EQ(CCatalogRsaSecurNameMivoModuleKind::GetLoginByIndex(6), nullptr);
}

TEST_F(LoginCatalogs, UpdateAndInsertCarryOnlyWhatTheServerNeeds)
{
    auto& catalog = Loaded({{{5, "Ivanov", "old.login"}}});
    korrin::CLoginsStorage& store = korrin::LoginsStorage();

    // The panel writes the new login into the stored entry, then saves it.
    auto& entry = const_cast<korrin::CInfoAnotherSystemLogin&>(*store.GetByIndex(5));
    store.WriteText(entry.second, "new.login");
    catalog.DlgOnSave(CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(5), false);
    std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(DataOf(sent[0]), "UpdateTable {TABLENAME:\"RSA_SECUR_NAME\"},{NEWROW:{{RSA_USER_NAME:\"new.login\"}}},"
                               "{KEYROW:{{USER_ID:5},{KIND:0}}}");
    EXPECT_EQ(Cell(catalog, CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(5), 3), "new.login");

    // A new login is edited in the placeholder, index -1.
    auto& placeholder = const_cast<korrin::CInfoAnotherSystemLogin&>(*store.GetPlaceholder());
    placeholder.identifier = 9;
    store.WriteText(placeholder.first, "Orlova");
    store.WriteText(placeholder.second, "orlova");
    catalog.DlgOnSave(CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(-1), true);
    sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(DataOf(sent[0]), "InsertIntoTable {TABLENAME:\"RSA_SECUR_NAME\"},"
                               "{NEWROW:{{USER_ID:9},{KIND:0},{RSA_USER_NAME:\"orlova\"}}}");
    EXPECT_EQ(Column(catalog, 1), (std::vector<std::string>{"5", "9"}));
    EXPECT_EQ(Cell(catalog, CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(9), 2), "Orlova");
    // The next new login typed into the placeholder leaves the stored one.
    store.WriteText(placeholder.second, "another");
    EXPECT_EQ(Cell(catalog, CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(9), 3), "orlova");
}

TEST_F(LoginCatalogs, DeletingALoginAsksAndSendsOnlyTheUser)
{
    auto& catalog = Loaded({{{5, "Ivanov", "i.ivanov"}, {6, "Petrov", "p.petrov"}}});
    catalog.GetTable()->SetSelectedObject(CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(6), 1);
    ExpectMessageBox(IDNO, "Attention!", "Do You really want remove user's login \"Petrov\" in another system?");
    catalog.OnRowDelete();
    EXPECT_TRUE(Exchange(0).empty());
    ExpectMessageBox(IDYES, "Attention!", "\"Petrov\"");
    catalog.OnRowDelete();
    const std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(DataOf(sent[0]), "DeleteFromTable {TABLENAME:\"RSA_SECUR_NAME\"},{KEYROW:{{USER_ID:6}}}");
    EXPECT_EQ(Column(catalog, 1), (std::vector<std::string>{"5"}));
    EXPECT_EQ(CCatalogRsaSecurNameMivoModuleKind::GetLoginByIndex(6), nullptr);
}

TEST_F(LoginCatalogs, TheLoginFilterNamesALoginOnlyWhenThereIsOne)
{
    struct Case
    {
        int user;
        int kind;
        const char* login;
        const char* params;
    };
    const Case cases[] = {{7, 1, "", "{USER_ID:7},{KIND:1}"},
                          {7, 1, "JDOE", "{USER_ID:7},{KIND:1},{RSALOGIN:\"JDOE\"}"},
                          {-1, 0, "", "{USER_ID:-1},{KIND:0}"}};
    for (const Case& c : cases)
    {
        const _CATALOG_FILTER* filter = korrin::keycats::MakeLoginFilter(c.user, c.kind, c.login);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->name, "USERKIND");
        CAlert params(filter->params.get_data(), filter->params.get_size());
        EXPECT_EQ(Describe(params), c.params);
    }
}
