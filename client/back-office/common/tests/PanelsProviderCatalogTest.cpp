// The two-factor providers catalog as the providers dialog builds it over
// the template (type 62, no filter, the query and suppress flags): its one
// prototype record, its subscription under "MIVO.MIVO_2AUTH_PROVIDERS", the
// first query, the change notices it ignores, and the add-row and edit-row
// commands that hand a provider to the edit panel. The dialog's own catalog
// layer comes later; the catalog here is the template as that layer keeps it.
#include "tests/CatalogTemplateTestSupport.h"

#include "Domain/CInfo2AuthProvider.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Hub = Subscriber<const ChangeNotification>;
using Provider = Mivo::CInfoMivo2AuthProvider;

// The number is used twice, as a template argument of the catalog and as the type given to its
// constructor, and the request object must report it back.
constexpr int PROVIDERS_TYPE = 62;
constexpr const char* PROVIDERS_TABLE = "MIVO.MIVO_2AUTH_PROVIDERS";

// One number drives the others: platform 3 gives 13 as the second constructor argument and 3 as
// the priority. Records made with different platforms therefore differ in more than their text,
// and the platform is also the key under which the catalog stores the record, so MakeProvider(2,
// "Token") is found at key 2.
Provider MakeProvider(int platform, const std::string& description)
{
    Provider provider(platform, 10 + platform, 1);
    provider.Provider.Description = description;
    provider.Provider.DescriptionEng = description;
    provider.Provider.Priority = platform;
    return provider;
}

// What an edit panel was handed: the record's description ("<none>" for
// null), whether it was the stored object itself, and the flags.
struct Handed
{
    std::string description;
    // Kept as an identity to compare and not to be dereferenced, because an edit hands over a copy
    // that may be gone by the time a test looks at it.
    const void* address = nullptr;
    bool ask = false;
    // True when the record came through the three-argument SetInfo of the typed form.
    bool typed = false;
    // Stays false for the untyped form, which has no such argument to pass on.
    bool insert = false;
};

// A plain panel (no typed form) that records and accepts or refuses.
class PlainPanel : public CDlgEditNull
{
public:
    using CDlgEditNull::CDlgEditNull;

    // The untyped entry. The row arrives as a bare pointer, and the cast holds because the catalog
    // that owns this panel is built over Provider.
    bool SetInfo(const void* row, bool ask) override
    {
        Record(static_cast<const Provider*>(row), ask, false, false);
        return accept;
    }

    // Both SetInfo forms end here. The description is copied at once, so later checks do not
    // depend on how long the row lives.
    void Record(const Provider* row, bool ask, bool typed, bool insert)
    {
        handed.push_back({row ? row->Provider.Description : std::string("<none>"), row, ask, typed, insert});
    }

    std::vector<Handed> handed;
    // The answer both SetInfo forms give. A refused record is still written to handed, so a test
    // can tell a refusal from a call that did not happen.
    bool accept = true;
};

// A panel of the provider record class: the template hands it a new record
// with the insert flag.
class TypedPanel : public PlainPanel, public korrin::catalog::TypedEditPanel<Provider>
{
public:
    using PlainPanel::PlainPanel;
    using PlainPanel::SetInfo;

    // The typed entry, told apart from the untyped one by its third argument. This overload would
    // hide the inherited two-argument SetInfo by name, which is why the class brings that one back
    // with a using declaration: an edit arrives there even on a typed panel.
    bool SetInfo(const Provider* row, bool ask, bool insert) override
    {
        Record(row, ask, true, insert);
        return accept;
    }
    // Leaves the key as it came, since these tests check only what is handed over.
    void SetRecordKey(int&) override {}
};

// Chooses what ProvidersCatalog::GetDlgEdit creates, and with it which SetInfo form an added row
// can arrive through.
enum class PanelKind
{
    Template, // the template's own empty panel
    Plain,
    Typed,
};

// The template with the few overrides it needs to show rows, plus small accessors that open its
// inner state (panel, prototype, table) to the tests.
class ProvidersCatalog : public TCatalogBase<Provider, PROVIDERS_TYPE, 0>
{
public:
    using Base = TCatalogBase<Provider, PROVIDERS_TYPE, 0>;

    // The null argument is the absent filter. m_kind is set after Base is constructed. A virtual
    // call made inside Base's constructor would not reach the overrides here, so the kind is not
    // read before it has a value.
    ProvidersCatalog(CGlobalInfo* globalInfo, bool queryNow, bool suppress, PanelKind kind = PanelKind::Template)
        : Base(globalInfo, PROVIDERS_TYPE, nullptr, queryNow, suppress), m_kind(kind)
    {
    }

    int GetColumnParams(_COLUMN_PARAM** columns) override
    {
        // Static, because the caller receives a pointer to the table and goes on using it after
        // this method has returned.
        static _COLUMN_PARAM table[] = {{0, 0, 0, 0}, {1, 0, 120, LDT_TEXT}};
        *columns = table;
        // Must equal the number of entries in the table above, since the caller has no other way
        // to learn its length.
        return 2;
    }

    // The column number is ignored, so any column asked for yields the description. The text goes
    // into the buffer, and the numeric result is a plain 0.
    double GetCellData(const void* row, int, char* buffer, unsigned size) override
    {
        const auto* provider = static_cast<const Provider*>(row);
        // snprintf cuts a long description to the buffer's size and still terminates it; a null
        // row gives an empty text.
        std::snprintf(buffer, size, "%s", provider ? provider->Provider.Description.c_str() : "");
        return 0;
    }

    // Creates the test panel on first use and keeps it in m_dlgEdit, so later calls find the same
    // one and its record of handed rows adds up.
    CDlgCatalog* GetDlgEdit() override
    {
        // Three cases go to the template unchanged: its own panel was asked for, a panel exists
        // already, or there is no list window yet. Without the last check a panel would be created
        // for a catalog that is not shown.
        if (m_kind == PanelKind::Template || m_dlgEdit || !ListWindow())
            return Base::GetDlgEdit();
        if (m_kind == PanelKind::Plain)
            m_dlgEdit = new PlainPanel(this, m_request, m_globalInfo);
        else
            m_dlgEdit = new TypedPanel(this, m_request, m_globalInfo);
        // CCatalog's version is named outright, which passes over the template's own override now
        // that m_dlgEdit is filled.
        return CCatalog::GetDlgEdit();
    }

    // Finds a typed panel too, since that class derives from PlainPanel. It is null for the
    // template's own panel and before a panel exists; AnyPanel serves those cases.
    PlainPanel* Panel() { return dynamic_cast<PlainPanel*>(m_dlgEdit); }
    CDlgCatalog* AnyPanel() { return m_dlgEdit; }
    const void* Prototype() const { return m_emptyRow; }
    // Row numbers include the fixed header row, so with "SMS" and "Token" listed, 2 selects
    // "Token". The tests pass -1 for no selection.
    void Select(int row) { m_wndTable->SetSelectedRow(row, 1); }

    // The list's rows in display order: descriptions, "<empty>" for the
    // prototype row.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> rows;
        HWND list = ListWindow();
        // A catalog that has not been shown has no rows to report, so the answer is an empty
        // vector.
        if (!list)
            return rows;
        // Starts after the fixed rows, which carry headings and no provider.
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            const auto* provider = reinterpret_cast<const Provider*>(GetUserDataByCurrentRow(list, row));
            // The prototype is tested for first: its description is empty, so it would otherwise
            // read as a provider without a text. A row with no user data gets a text of its own
            // and is not dereferenced.
            rows.push_back(IsEmptyRow(provider) ? std::string("<empty>")
                           : provider           ? provider->Provider.Description
                                                : "<no datum>");
        }
        return rows;
    }

    // Feeds the providers in as if the server had answered the catalog's own request, then fills
    // the list from the stored records. On a refused reply it returns false and leaves the list
    // unfilled.
    bool Reply(const std::vector<Provider>& providers)
    {
        CAlert rows;
        for (const Provider& provider : providers)
            rows << AlertOf(provider);
        // The reply is read from a second alert made from the written bytes and their size, as a
        // received message would be. The first alert stays in scope until the reading is over.
        CAlert read(rows.get_data(), rows.get_size());
        // The count has to match the records written above, because it tells the reader how many
        // to take.
        if (!OnGetTableReply(GetCatalogReqInfo(), read, static_cast<int>(providers.size())))
            return false;
        Fill();
        return true;
    }

private:
    PanelKind m_kind;
};

// The same catalog counting the change notices that reach it.
class CountingProvidersCatalog : public ProvidersCatalog
{
public:
    using ProvidersCatalog::ProvidersCatalog;
    // Does not call the base version, so a notice is counted here and has no other effect on the
    // catalog.
    void OnChangeNotification(const ChangeNotification*) override { ++notices; }
    int notices = 0;
};

// Owns the catalogs that its tests make. Make registers a catalog with the plug-in and remembers
// it, Close undoes both, and TearDown closes whatever a test left open, including after a failed
// assertion.
class PanelsProviderCatalog : public template_test::HostedPluginTest
{
protected:
    void TearDown() override
    {
        // Close takes the catalog out of the vector, which is what ends this loop. It has to run
        // before the base tear-down because it still needs the plug-in.
        while (!catalogs.empty())
            Close(catalogs.back());
        HostedPluginTest::TearDown();
    }

    // The catalog stays owned by the fixture; a test may pass it to Close early but must not
    // delete it itself.
    template <class Catalog = ProvidersCatalog>
    Catalog* Make(bool queryNow, bool suppress, PanelKind kind = PanelKind::Template)
    {
        auto* catalog = new Catalog(plugin.GetPluginGlobalInfo(), queryNow, suppress, kind);
        plugin.AddCatalog(catalog);
        catalogs.push_back(catalog);
        return catalog;
    }

    void Close(ProvidersCatalog* catalog)
    {
        // Taken out of the plug-in before the delete, so the plug-in does not keep a pointer to a
        // destroyed catalog.
        plugin.RemoveCatalog(catalog);
        delete catalog;
        catalogs.erase(std::remove(catalogs.begin(), catalogs.end(), catalog), catalogs.end());
    }

    // A shown catalog with two stored providers; disconnected when asked
    // (the disconnection empties the lists, so the rows come after it).
    ProvidersCatalog* Shown(PanelKind kind, bool connected = true)
    {
        ProvidersCatalog* catalog = Make(false, false, kind);
        EXPECT_TRUE(template_test::ShowInHost(*catalog, host));
        if (!connected)
            plugin.OnDisconnect();
        EXPECT_TRUE(catalog->Reply({MakeProvider(1, "SMS"), MakeProvider(2, "Token")}));
        // Drops whatever the panel was handed while the list was being shown and filled, so that a
        // test counts from zero.
        if (PlainPanel* panel = catalog->Panel())
            panel->handed.clear();
        return catalog;
    }

    // The focus is on the window or inside it.
    static bool FocusIn(HWND window)
    {
        // With no focus at all GetFocus gives null and the answer is false. The tests rely on this
        // when they clear the focus before a command.
        HWND focus = GetFocus();
        return window != nullptr && focus != nullptr && (focus == window || IsChild(window, focus));
    }

    // Catalogs still open, in the order they were made; TearDown closes the newest first.
    std::vector<ProvidersCatalog*> catalogs;
};

TEST_F(PanelsProviderCatalog, TwoCatalogsShareOnePrototypeAndEachHoldsItsOwnToken)
{
    // The hub is shared by the whole process, so the counts below are taken relative to this one
    // and not as absolute numbers.
    const std::size_t before = Hub::Instance().CountSubscribers(PROVIDERS_TABLE);
    auto* first = Make<CountingProvidersCatalog>(false, false);
    auto* second = Make<CountingProvidersCatalog>(false, false);

    // The same address, not just equal contents: the prototype belongs to the template instance,
    // and both catalogs come from the same one.
    EXPECT_EQ(first->Prototype(), second->Prototype());
    EXPECT_EQ(first->Prototype(), &ProvidersCatalog::EmptyRow());
    const Provider& prototype = ProvidersCatalog::EmptyRow();
    EXPECT_EQ(prototype, Provider()) << "default-constructed: every number -1, descriptions empty";
    EXPECT_EQ(prototype.Provider.PlatformId, -1);

    for (ProvidersCatalog* catalog : {static_cast<ProvidersCatalog*>(first), static_cast<ProvidersCatalog*>(second)})
    {
        IRequestInfo* request = catalog->GetCatalogReqInfo();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->GetTableName(), PROVIDERS_TABLE);
        EXPECT_EQ(request->GetCatalogType(), PROVIDERS_TYPE);
        EXPECT_EQ(request->GetFrom(), static_cast<const ICatalog*>(catalog));
        EXPECT_NE(catalog->GetSubscription(), nullptr);
    }
    EXPECT_NE(first->GetSubscription(), second->GetSubscription());
    EXPECT_EQ(Hub::Instance().CountSubscribers(PROVIDERS_TABLE), before + 2);

    const Provider changed = MakeProvider(3, "Changed");
    const ChangeNotification notice("MIVO", ChangeNotification::_UPDATE, PROVIDERS_TABLE, 3, &changed);
    // One Notify reaches both catalogs, each exactly once.
    Hub::Instance().Notify(PROVIDERS_TABLE, &notice);
    EXPECT_EQ(first->notices, 1);
    EXPECT_EQ(second->notices, 1);

    // Ending one subscription keeps the other: the second still hears.
    Close(first);
    EXPECT_EQ(Hub::Instance().CountSubscribers(PROVIDERS_TABLE), before + 1);
    Hub::Instance().Notify(PROVIDERS_TABLE, &notice);
    EXPECT_EQ(second->notices, 2);
    Close(second);
    // Both tokens are gone, so the count is back at its starting value and no subscription
    // outlives its catalog.
    EXPECT_EQ(Hub::Instance().CountSubscribers(PROVIDERS_TABLE), before);
}

TEST_F(PanelsProviderCatalog, OnlyTheQueryFlagWithoutSuppressSendsTheFirstQueryWithoutWaiting)
{
    struct Case
    {
        bool query;
        bool suppress;
        bool sent;
    };
    // All four combinations of the two flags. Only query without suppress expects a request.
    const Case cases[] = {{true, true, false}, {true, false, true}, {false, false, false}, {false, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "query " << c.query << ", suppress " << c.suppress);
        ProvidersCatalog* catalog = Make(c.query, c.suppress);
        IRequestInfo* request = catalog->GetCatalogReqInfo();
        ASSERT_NE(request, nullptr);
        // Looked up straight after construction with no messages pumped in between, so a request
        // found here was registered by the constructor itself.
        IRequestInfo* pending = plugin.FindRegisteredAlert(request->GetRequestID());
        EXPECT_EQ(pending != nullptr, c.sent);
        if (pending != nullptr)
        {
            EXPECT_EQ(pending->GetFunction(), "GetTable");
        }
        // Closed within the round, so the next combination starts without this catalog.
        Close(catalog);
    }
}

TEST_F(PanelsProviderCatalog, AChangeNoticeOfTheTableLeavesTheRecordsAndTheListAlone)
{
    ProvidersCatalog* catalog = Shown(PanelKind::Template);
    // A copy of the map, so the comparison at the end is against the state before the notices.
    const auto before = catalog->GetObjectsMap();
    ASSERT_EQ(catalog->Shown(), (std::vector<std::string>{"SMS", "Token"}));

    const Provider changed = MakeProvider(1, "Changed");
    const Provider added = MakeProvider(7, "Added");
    // Each notice would leave a trace if it were applied: the update names stored key 1, the
    // insert brings a new key 7 and the delete names stored key 2.
    const ChangeNotification notices[] = {
        {"MIVO", ChangeNotification::_UPDATE, PROVIDERS_TABLE, 1, &changed},
        {"MIVO", ChangeNotification::_INSERT, PROVIDERS_TABLE, 7, &added},
        {"MIVO", ChangeNotification::_DELETE, PROVIDERS_TABLE, 2, nullptr},
    };
    for (const ChangeNotification& notice : notices)
        Hub::Instance().Notify(PROVIDERS_TABLE, &notice);

    EXPECT_EQ(catalog->GetObjectsMap(), before);
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"SMS", "Token"}));
}

TEST_F(PanelsProviderCatalog, AddRowHandsTheCallersRecordAndAddsTheEmptyRowOnlyWhenTaken)
{
    struct Case
    {
        const char* name;
        PanelKind kind;
        bool accept;
        bool connected;
        // Expected for the insert flag as well, since the typed form is the one that carries it.
        bool typed;
        bool added;
    };
    const Case cases[] = {
        {"plain panel takes it", PanelKind::Plain, true, true, false, true},
        {"plain panel takes it while disconnected", PanelKind::Plain, true, false, false, true},
        {"typed panel gets it as new", PanelKind::Typed, true, true, true, true},
        {"typed panel refuses (Cancel in its question)", PanelKind::Typed, false, true, true, false},
        {"plain panel refuses", PanelKind::Plain, false, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProvidersCatalog* catalog = Shown(c.kind, c.connected);
        PlainPanel* panel = catalog->Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->GetHwnd(), nullptr);
        // Set after the catalog is shown, so a refusal can affect nothing but the add command.
        panel->accept = c.accept;
        // Starts without a focus, so a focus found later was put there by OnAddRow.
        SetFocus(nullptr);

        const auto record = std::make_unique<Provider>(MakeProvider(5, "New"));
        // The catalog borrows the record. The unique_ptr still owns it afterwards, so a delete
        // inside the command would free it twice.
        catalog->OnAddRow(record.get());

        ASSERT_EQ(panel->handed.size(), 1u);
        EXPECT_EQ(panel->handed[0].address, record.get()) << "the caller's record, not a copy";
        EXPECT_TRUE(panel->handed[0].ask);
        EXPECT_EQ(panel->handed[0].typed, c.typed);
        EXPECT_EQ(panel->handed[0].insert, c.typed);
        // When taken, the prototype appears as a new first row above the two stored ones. When
        // refused, the list stays at two rows.
        EXPECT_EQ(catalog->Shown(), c.added ? (std::vector<std::string>{"<empty>", "SMS", "Token"})
                                            : (std::vector<std::string>{"SMS", "Token"}));
        // Checked on the panel's parent, so focus on the container or on any control inside it
        // counts. A refused record leaves the focus cleared.
        EXPECT_EQ(FocusIn(GetParent(panel->GetHwnd())), c.added);
        EXPECT_EQ(record->Provider.Description, "New") << "the record stays the caller's";
        Close(catalog);
        // The plug-in is shared by all the cases, so a disconnected one must restore the
        // connection for the next.
        if (!c.connected)
            plugin.OnConnect();
    }
}

TEST_F(PanelsProviderCatalog, AddRowWithTheTemplatesOwnPanelIsAlwaysTaken)
{
    ProvidersCatalog* catalog = Shown(PanelKind::Template, false);
    SetFocus(nullptr);
    const Provider record;
    catalog->OnAddRow(&record);
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"<empty>", "SMS", "Token"}));
    // AnyPanel is needed here, as Panel gives null for a panel that is not one of the test
    // classes.
    ASSERT_NE(catalog->AnyPanel(), nullptr);
    EXPECT_TRUE(FocusIn(GetParent(catalog->AnyPanel()->GetHwnd())));

    // Still one empty row, the one from the first call: a null record neither adds another nor
    // removes that one.
    catalog->OnAddRow(nullptr);
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"<empty>", "SMS", "Token"})) << "no record: nothing";
}

TEST_F(PanelsProviderCatalog, WithoutAListThereIsNoPanelAndAddRowDoesNothing)
{
    // The catalog is not shown in the host, so it has no list window and GetDlgEdit creates no
    // typed panel although one is asked for.
    ProvidersCatalog* catalog = Make(false, false, PanelKind::Typed);
    const Provider record;
    catalog->OnAddRow(&record);
    catalog->OnEditRow(true);
    EXPECT_EQ(catalog->AnyPanel(), nullptr);
}

TEST_F(PanelsProviderCatalog, EditRowHandsACopyOfTheSelectedRowWhileConnected)
{
    struct Case
    {
        const char* name;
        bool connected;
        bool select;
        bool accept;
        bool focus;
        bool handed;
        bool focused;
    };
    // The focus moves in the first case alone, where the panel takes the row and the caller asked
    // for it. The last two cases do not reach the panel at all.
    const Case cases[] = {
        {"taken, focus asked", true, true, true, true, true, true},
        {"taken, no focus asked", true, true, true, false, true, false},
        {"refused", true, true, false, true, true, false},
        {"disconnected", false, true, true, true, false, false},
        {"no selected row", true, false, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProvidersCatalog* catalog = Shown(PanelKind::Typed, c.connected);
        PlainPanel* panel = catalog->Panel();
        ASSERT_NE(panel, nullptr);
        panel->accept = c.accept;
        catalog->Select(c.select ? 2 : -1);
        // Selecting a row may itself hand something to the panel; clearing here leaves just what
        // OnEditRow hands.
        panel->handed.clear();
        SetFocus(nullptr);

        catalog->OnEditRow(c.focus);

        if (c.handed)
        {
            ASSERT_EQ(panel->handed.size(), 1u);
            EXPECT_EQ(panel->handed[0].description, "Token");
            // Key 2 is the stored "Token" record. A different address means that a panel working
            // on its row cannot alter the catalog's own.
            EXPECT_NE(panel->handed[0].address, &catalog->GetObjectsMap().at(2)) << "a copy, not the stored row";
            EXPECT_FALSE(panel->handed[0].typed) << "an edit is the plain form";
            EXPECT_TRUE(panel->handed[0].ask);
        }
        else
        {
            EXPECT_TRUE(panel->handed.empty());
        }
        EXPECT_EQ(FocusIn(GetParent(panel->GetHwnd())), c.focused);
        // Unlike an add, an edit puts no empty row into the list, whether it was taken or not.
        EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"SMS", "Token"}));
        Close(catalog);
        if (!c.connected)
            plugin.OnConnect();
    }
}
} // namespace
