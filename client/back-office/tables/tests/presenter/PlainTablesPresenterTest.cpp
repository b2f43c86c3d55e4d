// The plain reference tables' catalog windows as an administrator sees them
// under the presenter: each catalog filled from a table reply, its list
// peer showing the model's cells under the columns' captions, its edit
// panel under the list, and a screenshot of each window in either language
// for people to look at.
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tables/CatalogRows.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include "kit/Vocabulary.h"

#include "Domain/AlertVisitors.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One table: how its catalog is made, the reply rows it is filled with,
// how many rows its list shows, its title text and the captions its list
// must show.
struct PlainTable
{
    // Goes into both the screenshot name and the test name, so it must be unique in the table:
    // gtest refuses two cases with the same name.
    const char* picture;
    std::function<CCatalog*(CGlobalInfo*)> make;
    std::function<void(CAlert& rows, int& count)> rows;
    // Given apart from the count that the rows function reports, so a row added to an entry needs
    // this number raised as well.
    int shown;
    unsigned title;
    // Looked for in the English run only; an empty list, as for news-agencies, checks no caption.
    std::vector<std::string> captions;
};

// The fold writes the fields from left to right, so the argument order is the field order of the
// reply: 1, "Stocks", "MB0001" becomes ((row << 1) << "Stocks") << "MB0001". The count grows by
// one per row, however many fields it has.
template <class... Fields>
void AddRow(CAlert& rows, int& count, const Fields&... fields)
{
    CAlert row;
    (row << ... << fields);
    rows << row;
    ++count;
}

template <class Catalog>
std::function<CCatalog*(CGlobalInfo*)> Make()
{
    // The caller owns the new catalog; SetUp puts it into catalog_ at once. With false the first
    // read is not sent, as the rows come from the table entry.
    return [](CGlobalInfo* info) -> CCatalog* { return new Catalog(info, false); };
}

using S = std::string;

// A security tag as its table's reply row carries it (the domain form).
void AddTag(CAlert& rows, int& count, int id, const S& ru, const S& en, char type)
{
    Mivo::CInfoSecurityTag tag;
    tag.TagId = id;
    tag.NameRu = ru;
    tag.NameEn = en;
    tag.ValueType = type;
    CAlert row;
    // The writer fills the row through this pointer, so Accept has to run before the row is
    // appended to the reply.
    CToAlertDomainVisitor writer(&row);
    tag.Accept(&writer);
    rows << row;
    ++count;
}

// The test parameters keep pointers to these entries, which stay valid because the array lives as
// long as the program.
const PlainTable TABLES[] = {
    {"markets",
     Make<CCatalogMivoMarket>(),
     [](CAlert& rows, int& count)
     {
         AddRow(rows, count, 1, S("Stocks"), S("MB0001"));
         AddRow(rows, count, 2, S("Bonds"), S("MB0002"));
         AddRow(rows, count, 3, S("Currency"), S("CETS"));
     },
     3,
     2322,
     {"Market name", "Identifier in TS"}},
    {"news-agencies",
     Make<CCatalogMivoNews>(),
     [](CAlert& rows, int& count)
     {
         AddRow(rows, count, S("IFX"), S("Interfax"));
         AddRow(rows, count, S("RTR"), S("Reuters"));
         AddRow(rows, count, S("ab"), S("A small agency"));
     },
     3,
     2323,
     {}},
    {"organizations",
     Make<CCatalogMivoOrganization>(),
     [](CAlert& rows, int& count)
     {
         AddRow(rows, count, 3, 5, S("First Bank"), S("Moscow, Tverskaya 1"), S("office@firstbank.example"));
         // An empty string still takes its place in the row; leaving it out would give this row
         // three fields against the five of the row above.
         AddRow(rows, count, 4, 6, S("Second Broker"), S(), S());
     },
     2,
     2324,
     {"Organization code", "Organization name"}},
    {"persons",
     Make<CCatalogMivoPersons>(),
     [](CAlert& rows, int& count)
     {
         AddRow(rows, count, 8, S("Anna"), S("Petrovna"), S("Smirnova"), 3, 5, S("First Bank"));
         // The empty second name keeps "Orlov" in the third name field.
         AddRow(rows, count, 9, S("Ivan"), S(), S("Orlov"), 4, 6, S("Second Broker"));
     },
     2,
     2325,
     {"Organization code", "Organization name"}},
    {"organization-limits",
     Make<CCatalogConnRestrictOrg>(),
     [](CAlert& rows, int& count)
     {
         AddRow(rows, count, 3, 5, S("First Bank"), 10);
         AddRow(rows, count, 4, 6, S("Second Broker"), 25);
     },
     2,
     2327,
     {"Organization code", "Organization name", "Limit connections"}},
    {"access-server-limits",
     Make<CCatalogConnRestrictVENDLE>(),
     [](CAlert& rows, int& count)
     {
         AddRow(rows, count, 15, S(), S(), S("Gate one"), 3);
         AddRow(rows, count, 16, S(), S(), S("Gate two"), 40);
     },
     2,
     2329,
     {"Access Server ID", "Access Server name", "Limit connections"}},
    {"security-tags",
     Make<Mivo::CCatalogSecurityTags>(),
     [](CAlert& rows, int& count)
     {
         // The first names (shown in Russian) differ from the second.
         AddTag(rows, count, 1, S("Marzha"), S("Margin"), 'B');
         AddTag(rows, count, 3, S("Plecho"), S("Leverage"), 'E');
         AddTag(rows, count, 2, S("Prochee"), S("Other"), 'X');
     },
     3,
     50305,
     {"Right ID", "Name", "Right type"}},
};

// One test case; the table pointer refers into TABLES and owns nothing.
struct Shown
{
    const PlainTable* table;
    LANGID language;
};

class PlainTablesPresenter : public korrin_presenter::CatalogFramePresenter<korrin_test::TestMivo, CCatalog>,
                             public ::testing::WithParamInterface<Shown>
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        // The language is set before the title is fetched and the catalog is made, so that both
        // come after the switch.
        SetThreadLocale(MAKELCID(GetParam().language, SORT_DEFAULT));
        template_test::RegisterWindowClasses();
        const PlainTable& table = *GetParam().table;
        title_ = korrin::Text(table.title);
        ASSERT_NE(MakeFrame("AfxKorrinPlainTableFrame", title_.c_str(), 1024, 700), nullptr);
        ConnectPlugin();
        catalog_.reset(table.make(plugin_->GetPluginGlobalInfo()));
        plugin_->AddCatalog(catalog_.get());
        CAlert rows;
        int count = 0;
        table.rows(rows, count);
        // A fatal failure inside a helper ends only that helper; this wrapper makes it end SetUp
        // too, before a catalog without its rows is shown.
        ASSERT_NO_FATAL_FAILURE(LoadRows(rows, count));
        ASSERT_TRUE(ShowCatalog(title_.c_str()));
        LayPanelUnderList();
        catalog_->Fill();
        ShowFrame();
    }

    std::string title_;
};

// SetUp has already built, filled and shown the window; after a fatal failure there gtest does not
// run this body.
TEST_P(PlainTablesPresenter, TheWindowShowsTheTableAsTheModelDoes)
{
    const PlainTable& table = *GetParam().table;
    QTableView* view = ListPeer();
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, List(), table.shown));
    // 1033 is US English, the language the captions are written in. The Russian run, 1049, still
    // checks the rows and the edit panel and takes its picture.
    if (GetParam().language == 1033)
    {
        for (const std::string& caption : table.captions)
            EXPECT_GE(korrin_presenter::ColumnCaptioned(view, QString::fromStdString(caption)), 0) << caption;
    }
    EXPECT_NE(catalog_->GetDlgEdit(), nullptr) << "every plain table has its edit panel";
    // The language number keeps the two pictures of a table apart, as in plain-table-markets-1033.
    Shot(frame_, std::string("plain-table-") + table.picture + "-" + std::to_string(GetParam().language));
}

// Pairs each table with both languages, so seven tables give fourteen cases, and a new entry in
// TABLES gets its two without a change here.
std::vector<Shown> AllShown()
{
    std::vector<Shown> shown;
    for (const PlainTable& table : TABLES)
        for (LANGID language : {LANGID{1033}, LANGID{1049}})
            shown.push_back({&table, language});
    return shown;
}

// Hyphens are not allowed in gtest parameter names, so news-agencies in Russian becomes
// news_agencies_1049.
std::string ShownName(const ::testing::TestParamInfo<Shown>& info)
{
    std::string name = info.param.table->picture;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name + "_" + std::to_string(info.param.language);
}

INSTANTIATE_TEST_SUITE_P(EveryPlainTable, PlainTablesPresenter, ::testing::ValuesIn(AllShown()), ShownName);
} // namespace
