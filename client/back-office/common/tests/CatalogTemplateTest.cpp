// The template catalog on the window model, without a server: reading the
// table replies, the saved row every refill returns to, the modify replies,
// the questions and panels of adding, editing and removing, the pushed
// changes, the saves that get no reply, and the redraw guard.
#include "tests/CatalogTemplateTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>

using namespace template_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
using Hub = Subscriber<const ChangeNotification>;

constexpr const char* DELETED_ELSEWHERE = "Selected element has been deleted by another application instance.";

// A modify reply as the plug-in hands it to the catalogs: the registered
// request with the reply's result in it.
std::unique_ptr<CDomainRequestInfo> ModifyReply(const std::string& function, const Mivo::CInfoFirm& firm,
                                                const void* from, int newRow = -1)
{
    // The sender travels as a plain address, so callers cast to ICatalog first: with several base
    // classes the address of that part can differ from the address of the whole object.
    auto request = std::make_unique<CDomainRequestInfo>(FIRMS_TYPE, "MIVO", function, "FIRMS", from);
    request->SetData(&firm);
    // -1 stands for no new row number, as in the replies to updates and deletes.
    request->SetNewRowID(newRow);
    request->SetSuccess(1);
    return request;
}

// Delivery happens inside Notify, so tests can check the catalogs on the next line, and the
// notification can live on the stack. A removal passes a null firm, and the key alone names the
// row.
void Publish(ChangeNotification::_ActionType action, int key, const Mivo::CInfoFirm* firm)
{
    const ChangeNotification notification("MIVO", action, "FIRMS", key, firm);
    Hub::Instance().Notify("FIRMS", &notification);
}

class CatalogTemplate : public TemplateModelTest
{
};

TEST_F(CatalogTemplate, BuildingAsksForTheTableAndSubscribesUnderIt)
{
    // The hub is shared by the whole process, so the test compares against the count found here
    // instead of expecting a fixed number.
    const std::size_t before = Hub::Instance().CountSubscribers("FIRMS");
    FirmCatalog* catalog = Make(true);
    IRequestInfo* request = catalog->GetCatalogReqInfo();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetTableName(), "FIRMS");
    EXPECT_EQ(request->GetFrom(), static_cast<const ICatalog*>(catalog));
    EXPECT_EQ(request->GetCatalogType(), FIRMS_TYPE);
    // Sent without waiting: the request waits in the registry for its reply.
    IRequestInfo* pending = plugin.FindRegisteredAlert(request->GetRequestID());
    // A null result would mean that the request was never registered, and its reply could not be
    // matched to it later.
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetFunction(), "GetTable");
    EXPECT_EQ(Hub::Instance().CountSubscribers("FIRMS"), before + 1);
    EXPECT_TRUE(catalog->IsCatalogType(FIRMS_TYPE));
    EXPECT_FALSE(catalog->IsCatalogType(FIRMS_TYPE + 1));
    // The title doubles as the text of the exception that a failed save throws.
    EXPECT_EQ(catalog->GetCatalogTitle(), "Error saving changes in catalog.");

    Close(catalog);
    EXPECT_EQ(Hub::Instance().CountSubscribers("FIRMS"), before);
    // Closing removes the subscriber but leaves the table's entry in the hub, even when nobody is
    // listening any more.
    EXPECT_TRUE(Hub::Instance().HasEntry("FIRMS"));
}

TEST_F(CatalogTemplate, AReplyWithTwoRowsOfOneKeyKeepsTheFirst)
{
    FirmCatalog* catalog = Make();
    ASSERT_TRUE(Show(catalog));
    // Of the two rows with key 5 the later one is ignored, not written over the first. The list
    // follows the key and not the order of arrival, so 3 is shown before 5.
    ASSERT_TRUE(Reply(catalog, {Firm(5, "first"), Firm(3, "three"), Firm(5, "second")}));
    const auto& objects = catalog->GetObjectsMap();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects.at(5).FirmName, "first");
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"three", "first"}));
    EXPECT_TRUE(catalog->IsDataLoaded());
}

TEST_F(CatalogTemplate, AReplyThatIsNotTheCatalogsOwnIsRefusedWithoutTouchingTheRows)
{
    FirmCatalog* catalog = Make();
    FirmCatalog* other = Make();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, {Firm(1, "kept")}));

    // Type, function and table all match the catalog's own request; only the sender differs.
    CDomainRequestInfo foreign(FIRMS_TYPE, "MIVO", "GetTable", "FIRMS", static_cast<const ICatalog*>(other));
    // Here a missing sender is enough for a refusal although the table matches. IsOwnRequest is
    // more lenient and accepts a request without a sender when it names the catalog's table.
    CDomainRequestInfo anonymous(FIRMS_TYPE, "MIVO", "GetTable", "FIRMS", nullptr);
    const IRequestInfo* requests[] = {nullptr, &foreign, &anonymous};
    for (const IRequestInfo* request : requests)
    {
        // Reading takes fields off the alert, so each round needs a fresh one.
        CAlert rows = Rows({Firm(2, "intruder")});
        EXPECT_FALSE(catalog->OnGetTableReply(request, rows, 1));
        ASSERT_EQ(catalog->GetObjectsMap().size(), 1u);
        EXPECT_EQ(catalog->GetObjectsMap().begin()->second.FirmName, "kept");
    }
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"kept"}));
}

TEST_F(CatalogTemplate, AReplyThatBreaksOffLeavesTheRowsAsTheyWere)
{
    FirmCatalog* catalog = Make();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, {Firm(1, "A"), Firm(2, "B")}));
    // Three rows announced, one there.
    CAlert rows = Rows({Firm(7, "lonely")});
    // The first row reads well and the second extraction throws. The rows therefore must not go
    // straight into the live map, or "lonely" would stay behind in it or the old firms would
    // already be gone.
    EXPECT_THROW(catalog->OnGetTableReply(catalog->GetCatalogReqInfo(), rows, 3), CAlertException);
    ASSERT_EQ(catalog->GetObjectsMap().size(), 2u);
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"A", "B"}));
    // The list still points at live objects: repainting reads them.
    UpdateWindow(catalog->List());
}

TEST_F(CatalogTemplate, WithRowSevenSelectedAtTheReplyEveryLaterFillSelectsRowSeven)
{
    FirmCatalog* catalog = Make();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, Numbered(10)));
    // A reply stores the row selected at the moment it arrives, and -1 when there is none.
    EXPECT_EQ(catalog->SavedRow(), -1) << "nothing was selected at the first reply";

    catalog->Select(7);
    const std::string seventh = catalog->SelectedName();
    ASSERT_FALSE(seventh.empty());
    // This reply arrives while row 7 is selected and so fixes 7 as the row to return to.
    ASSERT_TRUE(Reply(catalog, Numbered(10)));
    EXPECT_EQ(catalog->SavedRow(), 7);
    EXPECT_EQ(catalog->SelectedName(), seventh);

    catalog->Select(2);
    // The fill goes back to the saved row 7 and not to row 2, which is selected just before it.
    // Selecting a row does not change the saved one; a reply does.
    catalog->Fill();
    EXPECT_EQ(catalog->SelectedName(), seventh) << "a plain refill";

    // Of F1 to F10 the text "F1" matches the first and the last. The second argument is the record
    // to look for, with 0 for none.
    ASSERT_TRUE(catalog->Filter("F1", 0));
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"F1", "F10"}));
    ASSERT_TRUE(catalog->Filter("", 0));
    EXPECT_EQ(catalog->Shown().size(), 10u) << "an empty text and no record is a plain Fill";
    EXPECT_EQ(catalog->SelectedName(), seventh) << "clearing the search text";

    // The next reply takes the row selected then.
    catalog->Select(3);
    // The name is kept, not the row number, so the later check shows which firm the refill really
    // selected.
    const std::string third = catalog->SelectedName();
    ASSERT_TRUE(Reply(catalog, Numbered(10)));
    catalog->Select(9);
    // Row 9 is selected now, but the reply above saved row 3, so the fill selects row 3 again.
    catalog->Fill();
    EXPECT_EQ(catalog->SelectedName(), third);
}

TEST_F(CatalogTemplate, WithoutASavedRowARefillKeepsTheSelection)
{
    FirmCatalog* catalog = Make();
    ASSERT_TRUE(Show(catalog));
    // Nothing is selected when this reply arrives, so the saved row stays -1 and the refill below
    // has to fall back on the current selection, row 4.
    ASSERT_TRUE(Reply(catalog, Numbered(5)));
    catalog->Select(4);
    const std::string fourth = catalog->SelectedName();
    catalog->Fill();
    EXPECT_EQ(catalog->SelectedName(), fourth);
}

TEST_F(CatalogTemplate, TheFilterNeedsThePanelToLetGoOfItsRecord)
{
    FirmCatalog* catalog = Make();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, Numbered(3)));
    ASSERT_NE(catalog->Panel(), nullptr);
    // The panel now refuses to give up its record. The filter must ask it before touching the
    // list, so a refusal returns false with all three rows still shown.
    catalog->Panel()->accept = false;
    EXPECT_FALSE(catalog->Filter("F2", 0)) << "the panel keeps its record";
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"F1", "F2", "F3"}));
    catalog->Panel()->accept = true;
    catalog->Select(3);
    ASSERT_EQ(catalog->SelectedName(), "F3");
    // The filter moves F3 from row 3 to row 1, so the selection has to follow the firm and not the
    // row number.
    EXPECT_TRUE(catalog->Filter("F3", 0));
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"F3"}));
    EXPECT_EQ(catalog->SelectedName(), "F3") << "the selected firm stays selected";
}

TEST_F(CatalogTemplate, ModifyRepliesChangeTheMapAndTheListRowByRow)
{
    struct Case
    {
        const char* what;
        const char* function;
        Mivo::CInfoFirm firm;
        int newRow;
        // The names expected in the list after the reply, top to bottom, starting from A and B.
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"an insert is stored once under the new row number",
         "InsertIntoTable",
         Firm(-1, "new"),
         42,
         {"A", "B", "new"}},
        {"an update replaces the stored firm", "UpdateTable", Firm(2, "B2"), -1, {"A", "B2"}},
        {"a delete removes the row", "DeleteFromTable", Firm(1, "A"), -1, {"B"}},
        {"a delete of a firm another client removed changes nothing",
         "DeleteFromTable",
         Firm(9, "gone"),
         -1,
         {"A", "B"}},
        {"another function changes nothing", "ReplaceTable", Firm(1, "A?"), -1, {"A", "B"}},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh catalog with firms 1 and 2, so no case sees the changes of the
        // one before.
        FirmCatalog* catalog = Make();
        ASSERT_TRUE(Show(catalog));
        ASSERT_TRUE(Reply(catalog, {Firm(1, "A"), Firm(2, "B")}));
        // The list rows point at the objects in the map, so this address has to stay valid through
        // an update.
        const Mivo::CInfoFirm* storedB = &catalog->GetObjectsMap().at(2);
        auto reply = ModifyReply(c.function, c.firm, static_cast<const ICatalog*>(catalog), c.newRow);
        catalog->OnModifyReply(reply.get());
        EXPECT_EQ(catalog->Shown(), c.shown) << c.what;
        // Only the insert case has a row number. Its firm arrives with -1 and must end up under
        // 42, in the map key as well as in its own FirmId.
        if (c.newRow != -1)
        {
            EXPECT_EQ(catalog->GetObjectsMap().count(-1), 0u) << c.what;
            ASSERT_EQ(catalog->GetObjectsMap().count(c.newRow), 1u) << c.what;
            EXPECT_EQ(catalog->GetObjectsMap().at(c.newRow).FirmId, c.newRow) << c.what;
        }
        if (std::string(c.function) == "UpdateTable")
        {
            // The firm is overwritten in place. Erasing and inserting it again could move it to
            // another address and leave the list row pointing at freed memory.
            EXPECT_EQ(&catalog->GetObjectsMap().at(2), storedB) << "the list's pointer stays good";
        }
        Close(catalog);
    }
}

TEST_F(CatalogTemplate, RemovingAsksWithTheDisplayName)
{
    FirmCatalog* catalog = Make();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, {Firm(1, "ALPHA"), Firm(2, "BETA")}));
    catalog->Select(2);
    ExpectMessageBox(IDNO, "Attention!", "Do you really want to remove BETA?");
    // The overload without a row number belongs to the window interface and works on the selected
    // row, here row 2 with BETA.
    static_cast<ICatalogWindow*>(catalog)->OnRowDelete();
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"ALPHA", "BETA"}));

    // Yes, with no server to take it: the send fails and nothing changes.
    ExpectMessageBox(IDYES, "Attention!", "Do you really want to remove ALPHA?");
    // The row is passed directly this time, so the question names ALPHA although BETA was the
    // selected firm.
    catalog->OnRowDelete(1);
    // The firm may leave the map only when a reply confirms the removal. A send that fails has to
    // leave both firms stored.
    EXPECT_EQ(catalog->GetObjectsMap().size(), 2u);

    // A row without a firm asks nothing.
    catalog->OnRowDelete(0);
}

TEST_F(CatalogTemplate, ASaveWithoutReplyThrowsAndKeepsTheEmptyRow)
{
    FirmCatalog* catalog = Make();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, {Firm(1, "A")}));
    catalog->OnRowAdd();
    ASSERT_EQ(catalog->Shown(), (std::vector<std::string>{"<empty>", "A"}));
    // The last save's success must not carry over to this one.
    catalog->SetLastSendResult(true);
    const Mivo::CInfoFirm typed = Firm(-1, "NEWCO");
    try
    {
        // The save has to clear the earlier result before it sends. Otherwise the true set above
        // would be taken for this save's reply and nothing would be thrown.
        catalog->DlgOnSave(&typed, true);
        FAIL() << "a save without reply passed";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Error saving changes in catalog.");
    }
    EXPECT_FALSE(catalog->LastSendResult());
    // The empty row stays in the list but is not an object of the map, hence two rows shown and
    // one firm stored.
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"<empty>", "A"}));
    EXPECT_EQ(catalog->GetObjectsMap().size(), 1u);
}

TEST_F(CatalogTemplate, SendingNothingOrWithoutRequestIsRefused)
{
    FirmCatalog* catalog = Make();
    try
    {
        // A null request is rejected with invalid_argument, which is a logic_error. A handler for
        // the runtime_error of a failed save does not catch it.
        catalog->SendAlert(nullptr);
        FAIL();
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "Invalid argument in TCatalogBase::SendAlert call.");
    }
}

TEST_F(CatalogTemplate, AddingHandsThePanelANewRecordAndShowsTheEmptyRowWhenAccepted)
{
    FirmCatalog* catalog = Make();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, {Firm(1, "A")}));
    RecordingPanel* panel = catalog->Panel();
    ASSERT_NE(panel, nullptr);

    // A panel that will not take the new record stops the adding, and no empty row may appear.
    panel->accept = false;
    catalog->OnRowAdd();
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"A"}));

    panel->accept = true;
    // Both logs are cleared so that they hold the second attempt only.
    panel->handed.clear();
    panel->asked.clear();
    catalog->OnRowAdd();
    EXPECT_EQ(panel->handed, (std::vector<std::string>{""}));
    EXPECT_EQ(panel->asked, (std::vector<bool>{true}));
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"<empty>", "A"}));
    // The addresses are compared: the empty row is one object that belongs to the class and not to
    // the catalog's map, which is how the code can tell it from a stored firm.
    EXPECT_EQ(catalog->Selected(), &FirmCatalog::EmptyRow());
}

TEST_F(CatalogTemplate, EditingHandsThePanelACopyOfTheSelectedFirmWhileConnected)
{
    FirmCatalog* catalog = Make();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, {Firm(1, "A"), Firm(2, "B")}));
    RecordingPanel* panel = catalog->Panel();
    ASSERT_NE(panel, nullptr);
    catalog->Select(2);
    // Selecting a row can hand its firm to the panel too, so the log is cleared before the edit.
    panel->handed.clear();
    catalog->OnRowEdit(true);
    EXPECT_EQ(panel->handed, (std::vector<std::string>{"B"}));

    // Disconnected, with the rows and the selection back.
    plugin.OnDisconnect();
    // With rows and selection restored, the lost connection is the one thing left that can keep
    // the panel from getting a record.
    ASSERT_TRUE(Reply(catalog, {Firm(1, "A"), Firm(2, "B")}));
    catalog->Select(2);
    ASSERT_EQ(catalog->SelectedName(), "B");
    panel->handed.clear();
    catalog->OnRowEdit(true);
    EXPECT_TRUE(panel->handed.empty()) << "not connected: nothing to edit";
}

TEST_F(CatalogTemplate, OwnRequestsAreTheCatalogsThePanelsOrTheTables)
{
    FirmCatalog* catalog = Make();
    FirmCatalog* other = Make();
    ASSERT_TRUE(Show(catalog));
    ASSERT_NE(catalog->Panel(), nullptr);
    struct Case
    {
        const char* what;
        // An address without a type, compared with the addresses of the catalog and of its panel.
        // The table below therefore casts each sender to the base class under which it is known.
        const void* from;
        const char* table;
        bool own;
    };
    // The sender decides first: the catalog's own request counts even for the table OTHER, and
    // another catalog's does not even for FIRMS. The table name matters only when there is no
    // sender.
    const Case cases[] = {
        {"sent by the catalog", static_cast<const ICatalog*>(catalog), "OTHER", true},
        {"sent by its panel", static_cast<const CDlg*>(catalog->Panel()), "OTHER", true},
        {"sent by another catalog", static_cast<const ICatalog*>(other), "FIRMS", false},
        {"no sender, the catalog's table", nullptr, "FIRMS", true},
        {"no sender, another table", nullptr, "MARKETS", false},
    };
    for (const Case& c : cases)
    {
        CDomainRequestInfo request(FIRMS_TYPE, "MIVO", "UpdateTable", c.table, c.from);
        EXPECT_EQ(catalog->IsOwnRequest(&request), c.own) << c.what;
    }
    // A null request belongs to nobody and must not be dereferenced.
    EXPECT_FALSE(catalog->IsOwnRequest(nullptr));
}

TEST_F(CatalogTemplate, RowsCompareByIdentifierWithoutOverflow)
{
    FirmCatalog* catalog = Make();
    const Mivo::CInfoFirm low = Firm(3, "");
    const Mivo::CInfoFirm high = Firm(5, "");
    // Paired with -5 below, this rules out comparing by subtraction: INT_MAX - (-5) does not fit
    // an int and would typically wrap to a negative number, which puts the largest identifier
    // first.
    const Mivo::CInfoFirm top = Firm(INT_MAX, "");
    const Mivo::CInfoFirm negative = Firm(-5, "");
    auto compare = [catalog](const Mivo::CInfoFirm* a, const Mivo::CInfoFirm* b)
    { return catalog->CompareRows(reinterpret_cast<long>(a), reinterpret_cast<long>(b), 1, nullptr); };
    EXPECT_LT(compare(&low, &high), 0);
    EXPECT_GT(compare(&high, &low), 0);
    EXPECT_EQ(compare(&low, &low), 0);
    EXPECT_GT(compare(&top, &negative), 0);
    EXPECT_LT(compare(&negative, &top), 0);
    EXPECT_EQ(compare(nullptr, &low), 1);
    EXPECT_EQ(compare(&low, nullptr), 1);
}

TEST_F(CatalogTemplate, APushedRemovalOfTheSelectedFirmIsToldAndClearsThePanel)
{
    auto* catalog = Make<FollowingFirmCatalog>();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, {Firm(1, "A"), Firm(2, "B"), Firm(3, "C")}));
    // The removal below hits the firm that is both selected and shown in the panel, which is the
    // case where the user has to be told.
    catalog->Select(2);
    ASSERT_EQ(catalog->SelectedName(), "B");
    RecordingPanel* panel = catalog->Panel();
    ASSERT_NE(panel, nullptr);
    panel->handed.clear();
    panel->asked.clear();

    ExpectMessageBox(IDOK, HOST_TITLE, DELETED_ELSEWHERE);
    Publish(ChangeNotification::_DELETE, 2, nullptr);
    EXPECT_EQ(panel->handed, (std::vector<std::string>{"<none>"}));
    // The flag is false here and true when a record is added: the firm no longer exists, so the
    // panel has to drop it.
    EXPECT_EQ(panel->asked, (std::vector<bool>{false}));
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"A", "C"}));
    // The firm leaves the map as well as the list; a row left behind would point at an object that
    // is gone.
    EXPECT_EQ(catalog->GetObjectsMap().count(2), 0u);

    // Another row goes without a word.
    panel->handed.clear();
    // Key 3 is not the selected firm, so there is no message box and the panel is left alone.
    Publish(ChangeNotification::_DELETE, 3, nullptr);
    EXPECT_TRUE(panel->handed.empty());
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"A"}));
}

TEST_F(CatalogTemplate, PushedInsertsAndUpdatesReachTheListAndTheShownRecord)
{
    auto* catalog = Make<FollowingFirmCatalog>();
    ASSERT_TRUE(Show(catalog));
    ASSERT_TRUE(Reply(catalog, {Firm(1, "A"), Firm(2, "B")}));
    catalog->Select(1);
    RecordingPanel* panel = catalog->Panel();
    ASSERT_NE(panel, nullptr);
    panel->handed.clear();

    const Mivo::CInfoFirm added = Firm(3, "C");
    Publish(ChangeNotification::_INSERT, 3, &added);
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"A", "B", "C"}));
    // An insert adds a row, but the panel goes on showing firm 1.
    EXPECT_TRUE(panel->handed.empty());

    const Mivo::CInfoFirm renamed = Firm(1, "A2");
    // Key 1 is the selected firm, so the change has to reach the panel too, which would otherwise
    // keep showing "A".
    Publish(ChangeNotification::_UPDATE, 1, &renamed);
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"A2", "B", "C"}));
    EXPECT_EQ(panel->handed, (std::vector<std::string>{"A2"})) << "the shown record is reloaded";

    const Mivo::CInfoFirm other = Firm(2, "B2");
    panel->handed.clear();
    Publish(ChangeNotification::_UPDATE, 2, &other);
    EXPECT_TRUE(panel->handed.empty()) << "not the shown record";
}

TEST_F(CatalogTemplate, EveryOpenCatalogOfTheTableHearsAChangeAndAClosedOneNone)
{
    auto* first = Make<FollowingFirmCatalog>();
    auto* second = Make<FollowingFirmCatalog>();
    // The plain catalog has no handling of its own for changes, so its rows show what the base
    // does with a notice.
    FirmCatalog* plain = Make();
    ASSERT_TRUE(Show(plain));
    ASSERT_TRUE(Reply(plain, {Firm(1, "A")}));

    const Mivo::CInfoFirm added = Firm(4, "D");
    Publish(ChangeNotification::_INSERT, 4, &added);
    // Each open catalog hears the change once, though neither of these two has been shown; the
    // subscription does not depend on a window.
    EXPECT_EQ(first->notices, 1);
    EXPECT_EQ(second->notices, 1);
    EXPECT_EQ(plain->Shown(), (std::vector<std::string>{"A"})) << "the template itself ignores changes";

    // From here on first is not read again, as Close has ended its use.
    Close(first);
    Publish(ChangeNotification::_INSERT, 4, &added);
    EXPECT_EQ(second->notices, 2);
}

TEST_F(CatalogTemplate, ACatalogMayCloseFromInsideItsOwnNotice)
{
    class ClosingCatalog : public FollowingFirmCatalog
    {
    public:
        using FollowingFirmCatalog::FollowingFirmCatalog;
        // The base handler is not called, so the notices are counted but the rows stay as they
        // are.
        void OnChangeNotification(const ChangeNotification*) override
        {
            ++notices;
            if (onNotice)
                onNotice(this);
        }
        std::function<void(ClosingCatalog*)> onNotice;
    };
    auto* closing = Make<ClosingCatalog>();
    auto* staying = Make<FollowingFirmCatalog>();
    ASSERT_TRUE(Show(closing));
    closing->onNotice = [this](ClosingCatalog* self) { Close(self); };
    const Mivo::CInfoFirm added = Firm(4, "D");
    // The closing catalog drops its subscription while the hub is still going through the
    // subscribers, and the other catalog must still get this notice.
    Publish(ChangeNotification::_INSERT, 4, &added);
    EXPECT_EQ(staying->notices, 1);
    // A second round shows that the subscriber list came through the removal intact: the remaining
    // catalog is reached again, exactly once.
    Publish(ChangeNotification::_INSERT, 4, &added);
    EXPECT_EQ(staying->notices, 2);
}

// ------------------------------------------------------------ redraw lock

struct RedrawLog
{
    // The wParam of each WM_SETREDRAW in order of arrival: FALSE suspends drawing, TRUE resumes
    // it.
    std::vector<WPARAM> setRedraw;
};

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Windows sends messages while the window is being created, before the log is attached. The
    // user data is null then, and nothing is recorded.
    if (message == WM_SETREDRAW)
        if (auto* log = reinterpret_cast<RedrawLog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
            log->setRedraw.push_back(wparam);
    // WM_SETREDRAW is passed on as well, because the default procedure is what really switches the
    // drawing off and on.
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

TEST_F(CatalogTemplate, TheRedrawLockSuspendsAVisibleWindowForItsScope)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &RecordingProc;
    wc.hInstance = korrin_test::TestModule();
    wc.lpszClassName = "TemplateRedrawProbe";
    RegisterClassA(&wc);
    for (const bool visible : {true, false})
    {
        HWND window = CreateWindowExA(0, "TemplateRedrawProbe", "", WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, 50, 50,
                                      host, nullptr, korrin_test::TestModule(), nullptr);
        // Declared outside the inner block, since the lock sends its last message from its
        // destructor. The window is destroyed before the log goes out of scope, so the stored
        // pointer never outlives it.
        RedrawLog log;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&log));
        {
            RedrawLock lock(window, true);
            // A hidden window has to be left alone: the default handling of WM_SETREDRAW with TRUE
            // sets the visible style, so unlocking would make the window appear.
            EXPECT_EQ(lock.IsLocked(), visible);
            EXPECT_EQ(log.setRedraw, visible ? std::vector<WPARAM>{FALSE} : std::vector<WPARAM>{});
        }
        // The block has ended, so the visible window got FALSE and then TRUE, one pair for the
        // scope, and the hidden one got nothing.
        EXPECT_EQ(log.setRedraw, visible ? (std::vector<WPARAM>{FALSE, TRUE}) : std::vector<WPARAM>{});
        DestroyWindow(window);
    }
    // Without a window there is nothing to suspend, and the lock must report that it holds none.
    RedrawLock none(nullptr);
    EXPECT_FALSE(none.IsLocked());
}
} // namespace
