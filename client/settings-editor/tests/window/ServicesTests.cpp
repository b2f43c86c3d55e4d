/*
 * Checks what a rename or delete of a class group does to the dealer settings:
 * PropagateGroupChange asks once, then edits the lists that name the group, or leaves them alone
 * on No. The tests fill an in-memory TOptDealer, queue the message box answer before the call,
 * since the question is raised inside it, and compare the lists flattened to text. One test also
 * runs the writer, to see the result as the settings sections hold it. The remaining tests cover
 * complex instrument types in use, the question before a match is deleted, selection in a list box
 * and the search for repeated numbers.
 */
#include <functional>
#include <string>

#include "WindowLogicFixture.h"
#include "text/DealerEditorUtils.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "pages/Services.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{
namespace
{

using vcl::TStringList;

class ServicesTest : public WindowLogicTest
{
public:
    // Keeps the classes in the order given, as no sorting rule is set here. The caller owns the
    // group and moves it into an owned list or releases it into an entry's rows.
    static std::unique_ptr<TVolumeCommissionGroup> VolumeGroup(std::initializer_list<const char*> classes)
    {
        auto group = std::make_unique<TVolumeCommissionGroup>();
        for (const char* code : classes)
            group->classes.Add(code);
        return group;
    }
    // Flattens the rates in list order, so one comparison checks codes, count and order together.
    // The comma depends on the text so far, so an empty list gives an empty string.
    static std::string Codes(const TOwnedList<TClassCommissionRate>& list)
    {
        std::string text;
        for (const auto& rate : list)
            text += (text.empty() ? "" : ",") + rate->classCode;
        return text;
    }
    // Groups are joined with the same bar that Lines puts between the classes of one group, so the
    // groups {TQBR} and {SPBFUT} read as "TQBR|SPBFUT".
    static std::string Classes(const TOwnedList<TVolumeCommissionGroup>& groups)
    {
        std::string text;
        for (const auto& group : groups)
            text += (text.empty() ? "" : "|") + Lines(group->classes);
        return text;
    }
};

// Held as UTF-8 and passed through Cp1251 before the comparison, because the message box text is
// in that code page.
const char* kRenameG1 =
    "Вы действительно хотите переименовать группу G1? Группа также будет переименована в тех настройках, где она "
    "используется.";
const char* kDeleteG1 =
    "Вы действительно хотите удалить группу G1? Группа также будет удалена в тех настройках, где она используется.";

TEST_F(ServicesTest, RenamingAsksOnceAndRenamesEveryPlace)
{
    TOptDealer& model = Model();
    AddClient("K1").ClassCommissions.push_back(Rate("G1"));
    TDEClient& k2 = AddClient("K2");
    k2.ClassCommissions.push_back(Rate("TQBR"));
    k2.ClassCommissions.push_back(Rate("G1"));
    auto board = std::make_unique<TBoardComisEx>();
    board->code = "G1";
    model.BoardCommission.push_back(std::move(board));

    ExpectMessageBox(IDYES, "", Cp1251(kRenameG1));
    // Starts non-empty so the test can see the call clear it; an empty start would pass even if
    // the call never touched the text.
    AnsiString message = "old";
    // A name in the third argument renames the group; std::nullopt in the same place deletes it.
    EXPECT_TRUE(PropagateGroupChange(&model, "G1", AnsiString("ZZ"), message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(Codes(model.FastClientGeneral->FindByCode("K1")->ClassCommissions), "ZZ");
    // Renamed and sorted again.
    EXPECT_EQ(Codes(k2.ClassCommissions), "TQBR,ZZ");
    EXPECT_EQ(model.BoardCommission[0]->code, "ZZ");
}

// What the file holds after a rename: the settings written name the new
// group only.
TEST_F(ServicesTest, TheRenamedGroupIsWhatTheFileHolds)
{
    TOptDealer& model = Model();
    auto board = std::make_unique<TBoardComisEx>();
    board->code = "G1";
    board->value = 0.1;
    model.BoardCommission.push_back(std::move(board));
    // Rate supplies the value as well as the code: this entry is what comes out below as
    // G2_FIXED=1.
    model.ClassCommissions.push_back(Rate("G1"));
    model.TSCommission.Add("G1");
    model.TSCommission.Add("TQBR");

    ExpectMessageBox(IDYES);
    AnsiString message;
    // Stops the test here on failure, since the sections written from an unchanged model would
    // tell nothing about the rename.
    ASSERT_TRUE(PropagateGroupChange(&model, "G1", AnsiString("G2"), message));
    TMemIniFileEx file("");
    TStringList none;
    // The writer fills the same object that is read back below, so the result is checked without
    // going through a file on disk.
    ASSERT_TRUE(WriteOptDealer(file, model, none));
    struct Section
    {
        const char* name;
        const char* lines;
    };
    // Each expected text is the complete content of its section, so a line for G1 left beside the
    // new one would fail the comparison too.
    for (const Section& section : {Section{"BoardCommission", "G2=0.1"}, Section{"COMMISSION", "G2_FIXED=1"},
                                   Section{"CurrBoardsCommission", "TSCommission=G2,TQBR"}})
    {
        TStringList lines;
        file.ReadSectionValues(section.name, lines);
        EXPECT_EQ(Lines(lines), section.lines) << section.name;
    }
}

// A delete that empties a volume group removes that group and goes on
// with the groups after it.
TEST_F(ServicesTest, DeletingTheOnlyClassOfAVolumeGroupRemovesTheGroup)
{
    TOptDealer& model = Model();
    model.VolumeBasedCommission.push_back(VolumeGroup({"G1"}));
    // Once the first group is removed this one moves into its place. A loop that stepped on
    // regardless would skip it, and the result would read "G1|TQBR|SPBFUT" instead of
    // "TQBR|SPBFUT".
    model.VolumeBasedCommission.push_back(VolumeGroup({"G1", "TQBR"}));
    model.VolumeBasedCommission.push_back(VolumeGroup({"SPBFUT"}));

    ExpectMessageBox(IDYES, "", Cp1251(kDeleteG1));
    AnsiString message;
    EXPECT_TRUE(PropagateGroupChange(&model, "G1", std::nullopt, message));
    EXPECT_EQ(Classes(model.VolumeBasedCommission), "TQBR|SPBFUT");
}

TEST_F(ServicesTest, NoLeavesEverySettingAsItWas)
{
    TOptDealer& model = Model();
    model.VolumeBasedCommission.push_back(VolumeGroup({"G1"}));
    model.ClassCommissions.push_back(Rate("G1"));
    model.TSCommission.Add("G1");

    // The answer has to be known before the first list is edited, because nothing restores a list
    // afterwards. Three kinds of list are filled so that an early edit in one of them shows.
    ExpectMessageBox(IDNO, "", Cp1251(kDeleteG1));
    AnsiString message;
    // False reports the refusal. The message stays empty, as No is the user's choice and needs no
    // further text.
    EXPECT_FALSE(PropagateGroupChange(&model, "G1", std::nullopt, message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(Classes(model.VolumeBasedCommission), "G1");
    EXPECT_EQ(Codes(model.ClassCommissions), "G1");
    EXPECT_EQ(Lines(model.TSCommission), "G1");
}

TEST_F(ServicesTest, AGroupUsedNowhereAsksNothing)
{
    TOptDealer& model = Model();
    // G10 begins with G1 but is a different group. Codes must be compared whole: a match on the
    // beginning would raise a question here and change the rate.
    model.ClassCommissions.push_back(Rate("G10"));
    AnsiString message;
    // True with no question asked: the result says that nothing stands against the change, not
    // that some setting was edited.
    EXPECT_TRUE(PropagateGroupChange(&model, "G1", AnsiString("G2"), message));
    EXPECT_EQ(Codes(model.ClassCommissions), "G10");
    // No library open.
    EXPECT_TRUE(PropagateGroupChange(nullptr, "G1", std::nullopt, message));
}

// Every place that may name a group, renamed to G2 and deleted: what the
// place holds afterwards.
TEST_F(ServicesTest, EveryPlaceFollowsTheGroup)
{
    // One row of the table: fill puts G1 into a single kind of place, show flattens that place to
    // text, and renamed and deleted are the texts expected after each operation.
    struct Place
    {
        const char* name;
        // Receives the test as well as the model because the template row needs the fixture's
        // AddTemplate.
        std::function<void(ServicesTest&, TOptDealer&)> fill;
        std::function<std::string(TOptDealer&)> show;
        const char* renamed;
        const char* deleted;
    };
    // The key is a currency and the value a comma-separated list of classes held as one string, so
    // a group has to be found inside the text.
    auto tag = [](const char* key, const char* value)
    {
        auto t = std::make_unique<TBoardTag>();
        t->key = key;
        t->value = value;
        return t;
    };
    // Mind the member names: code takes the currency, while currencies takes the class codes.
    auto writeOff = [](const char* currency, std::initializer_list<const char*> classes)
    {
        auto item = std::make_unique<TDECommissionWriteOffCurrencyItem>();
        item->code = currency;
        for (const char* c : classes)
            item->currencies.Add(c);
        return item;
    };
    // The bar separates both items and the classes within an item, so "USD=G2|EUR=G2|TQBR" is two
    // items, the second with two classes.
    auto writeOffText = [](const TCommissionWriteOffRecord& record)
    {
        std::string text;
        for (const auto& item : record.items)
            text += (text.empty() ? "" : "|") + item->code + "=" + Lines(item->currencies);
        return text;
    };
    // Adds one group that names G1 beside another class and one that doesn't name it, so a change
    // that reaches too far shows in the second.
    auto boardGroups = [](TOwnedList<TBoardCommissionGroup>& groups)
    {
        for (std::initializer_list<const char*> classes :
             {std::initializer_list<const char*>{"G1", "TQBR"}, {"SPBFUT"}})
        {
            auto group = std::make_unique<TBoardCommissionGroup>();
            // The sorting rule is set before the classes are added, so the list is in order from
            // its first entry.
            SetupStrings(group->classes, TStringsRule::Sorted);
            for (const char* c : classes)
                group->classes.Add(c);
            groups.push_back(std::move(group));
        }
    };
    // Uses a slash between groups, which keeps their borders visible next to the bars between
    // classes: "G2|TQBR/SPBFUT" is two groups.
    auto boardGroupsText = [](const TOwnedList<TBoardCommissionGroup>& groups)
    {
        std::string text;
        for (const auto& group : groups)
            text += (text.empty() ? "" : "/") + Lines(group->classes);
        return text;
    };
    // TQBR stands beside G1 so that a delete must take out one row and leave its neighbour.
    auto comis = [](TOwnedList<TBoardComisEx>& list)
    {
        for (const char* code : {"G1", "TQBR"})
        {
            auto row = std::make_unique<TBoardComisEx>();
            row->code = code;
            list.push_back(std::move(row));
        }
    };
    auto comisText = [](const TOwnedList<TBoardComisEx>& list)
    {
        std::string text;
        for (const auto& row : list)
            text += (text.empty() ? "" : ",") + row->code;
        return text;
    };
    // The lambdas that capture by reference point at the local helpers above, so this table must
    // not outlive the test body.
    const std::vector<Place> places = {
        {"firm class commissions", [](ServicesTest&, TOptDealer& m) { m.ClassCommissions.push_back(Rate("G1")); },
         [](TOptDealer& m) { return Codes(m.ClassCommissions); }, "G2", ""},
        {"client volume groups",
         [](ServicesTest&, TOptDealer& m)
         {
             TCodeRowsEntry* entry = m.FastClientVolumeBasedComm->FindOrAdd("K1");
             // The rows take a raw pointer, so release() gives up the unique_ptr's hold; without
             // it the group would be destroyed at the end of the statement and the row would
             // dangle. On delete this row goes entirely, while the next one keeps TQTF.
             entry->rows.Add(VolumeGroup({"G1"}).release());
             entry->rows.Add(VolumeGroup({"G1", "TQTF"}).release());
         },
         [](TOptDealer& m)
         {
             std::string text;
             const TCodeRowsEntry* entry = m.FastClientVolumeBasedComm->FindByCode("K1");
             for (int i = 0; i < entry->rows.Count(); ++i)
                 text += (text.empty() ? "" : "|") + Lines(VolumeGroupAt(*entry, i)->classes);
             return text;
         },
         "G2|G2|TQTF", "TQTF"},
        {"template volume groups",
         [](ServicesTest&, TOptDealer& m)
         { m.FastTemplateVolumeBasedComm->FindOrAdd("P1")->rows.Add(VolumeGroup({"G1"}).release()); },
         [](TOptDealer& m) { return std::to_string(m.FastTemplateVolumeBasedComm->FindByCode("P1")->rows.Count()); },
         "1", "0"},
        {"settings currency",
         [&](ServicesTest&, TOptDealer& m)
         {
             // The blank after the comma must not hide G1. After the rename the classes are sorted
             // and joined again, so "TQBR, G1" becomes "G2, TQBR".
             m.CommissionSettingsCurrency.push_back(tag("USD", "TQBR, G1"));
             // G1 is the only class here, so a delete removes the whole tag instead of leaving EUR
             // with an empty value.
             m.CommissionSettingsCurrency.push_back(tag("EUR", "G1"));
             // Doesn't name the group and must keep its text exactly: the comma without a blank
             // shows that only the tags concerned are rewritten.
             m.CommissionSettingsCurrency.push_back(tag("CNY", "SPBFUT,TQTF"));
         },
         [](TOptDealer& m)
         {
             std::string text;
             for (const auto& t : m.CommissionSettingsCurrency)
                 text += (text.empty() ? "" : "|") + t->key + "=" + t->value;
             return text;
         },
         "USD=G2, TQBR|EUR=G2|CNY=SPBFUT,TQTF", "USD=TQBR|CNY=SPBFUT,TQTF"},
        {"firm write-off",
         [&](ServicesTest&, TOptDealer& m)
         {
             // Loses its only class on delete and disappears as an item, while EUR below stays
             // with TQBR.
             m.CommissionWriteOffCurrency.items.push_back(writeOff("USD", {"G1"}));
             m.CommissionWriteOffCurrency.items.push_back(writeOff("EUR", {"G1", "TQBR"}));
         },
         [&](TOptDealer& m) { return writeOffText(m.CommissionWriteOffCurrency); }, "USD=G2|EUR=G2|TQBR", "EUR=TQBR"},
        {"template write-off and class commissions",
         [&](ServicesTest& t, TOptDealer&)
         {
             TDEClient& p = t.AddTemplate("P1");
             p.CommissionWriteOffCurrency.items.push_back(writeOff("USD", {"G1", "TQBR"}));
             p.ClassCommissions.push_back(Rate("G1"));
         },
         [&](TOptDealer& m)
         {
             const TDEClient* p = m.FastTemplateGeneral->FindByCode("P1");
             // The blank is added even when one half is empty, which is why the text expected
             // after a delete, "USD=TQBR ", ends with one.
             return writeOffText(p->CommissionWriteOffCurrency) + " " + Codes(p->ClassCommissions);
         },
         "USD=G2|TQBR G2", "USD=TQBR "},
        {"users and the default user",
         [](ServicesTest&, TOptDealer& m)
         {
             m.Users.emplace_back();
             m.Users.back().CommissionByClassInstr.push_back(Rate("G1"));
             // The default user is held apart from the Users list and has to be visited
             // separately. After a delete the first user's part is empty, so the expected text "
             // TQBR" starts with the blank.
             m.DefaultUser.CommissionByClassInstr.push_back(Rate("G1"));
             m.DefaultUser.CommissionByClassInstr.push_back(Rate("TQBR"));
         },
         [](TOptDealer& m)
         { return Codes(m.Users[0].CommissionByClassInstr) + " " + Codes(m.DefaultUser.CommissionByClassInstr); },
         "G2 G2,TQBR", " TQBR"},
        {"board groups", [&](ServicesTest&, TOptDealer& m) { boardGroups(m.CommissionScaleBoards); },
         [&](TOptDealer& m) { return boardGroupsText(m.CommissionScaleBoards); }, "G2|TQBR/SPBFUT", "TQBR/SPBFUT"},
        {"tariff plan groups",
         [&](ServicesTest&, TOptDealer& m)
         {
             // The groups sit one level deeper than in the row above, inside a plan, so the change
             // has to walk the plans and then their groups.
             m.CommissionScaleBoardsGroups.push_back(std::make_unique<TTariffPlan>());
             boardGroups(m.CommissionScaleBoardsGroups[0]->groups);
         },
         [&](TOptDealer& m) { return boardGroupsText(m.CommissionScaleBoardsGroups[0]->groups); }, "G2|TQBR/SPBFUT",
         "TQBR/SPBFUT"},
        {"board, organisation and clearing commissions",
         [&](ServicesTest&, TOptDealer& m)
         {
             // Three separate lists share one row type. Showing them side by side makes it plain
             // which one was passed over.
             comis(m.BoardCommission);
             comis(m.OrgCommission);
             comis(m.ClearingCommission);
         },
         [&](TOptDealer& m) {
             return comisText(m.BoardCommission) + " " + comisText(m.OrgCommission) + " " +
                    comisText(m.ClearingCommission);
         },
         "G2,TQBR G2,TQBR G2,TQBR", "TQBR TQBR TQBR"},
        {"settle codes without limiting",
         [](ServicesTest&, TOptDealer& m)
         {
             // Filled out of order on purpose of the check: a rename in place alone would give
             // "G2,A1", whereas "A1,G2" requires the rows to be sorted by key afterwards.
             for (const char* key : {"G1", "A1"})
             {
                 auto row = std::make_unique<TDEStringToStringList>();
                 row->key = key;
                 row->values.Add("X");
                 m.SettleCodesWithoutLimiting.push_back(std::move(row));
             }
         },
         [](TOptDealer& m)
         {
             std::string text;
             for (const auto& row : m.SettleCodesWithoutLimiting)
                 text += (text.empty() ? "" : ",") + row->key;
             return text;
         },
         "A1,G2", "A1"},
        {"currency boards and trading-system commission",
         [](ServicesTest&, TOptDealer& m)
         {
             // Added before CETS but expected after it, so the text shown is in sorted order.
             // TSCommission holds only G1 and is empty after a delete, hence the trailing blank in
             // "CETS ".
             m.CurrBoardsCommission.Add("G1");
             m.CurrBoardsCommission.Add("CETS");
             m.TSCommission.Add("G1");
         },
         [](TOptDealer& m) { return Lines(m.CurrBoardsCommission) + " " + Lines(m.TSCommission); }, "CETS|G2 G2",
         "CETS "},
    };
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.name);
        for (const bool rename : {true, false})
        {
            // Each operation needs its own model: after the rename G1 is gone, and the delete
            // would find nothing to ask about.
            TOptDealer& model = Fresh();
            place.fill(*this, model);
            // Only a fragment of the question is given, enough to tell the rename wording from the
            // delete wording.
            ExpectMessageBox(IDYES, "", Cp1251(rename ? "переименовать группу G1" : "удалить группу G1"));
            AnsiString message;
            // The optional is spelled out because a plain AnsiString and std::nullopt have no
            // common type for the conditional expression.
            EXPECT_TRUE(
                PropagateGroupChange(&model, "G1", rename ? std::optional<AnsiString>("G2") : std::nullopt, message));
            EXPECT_EQ(place.show(model), rename ? place.renamed : place.deleted);
        }
    }
}

TEST_F(ServicesTest, ComplexInstrumentTypeInUse)
{
    TOptDealer& model = Model();
    std::unique_ptr<TDEClientRestriction> restriction(NewClientRestriction());
    // The first of two sources the check must search. T1 is second in the list and follows a
    // blank, so the text has to be split and trimmed before comparing.
    restriction->AccessToComplexInstruments = "T3, T1";
    model.RestrictionTemplates.push_back(std::move(restriction));
    auto approved = std::make_unique<TTwoStringsItem>();
    approved->key = "K1";
    // The second source: types approved for a client, found only in the value and not in the key
    // K1.
    approved->value = "T5,T6";
    model.ComplexFIApprovedClients.push_back(std::move(approved));

    struct Case
    {
        const char* code;
        std::optional<AnsiString> newName;
        bool allowed;
        const char* message;
    };
    // A refused rename returns false with a question in the message, while a refused delete gives
    // the statement alone. The check shows no box itself; putting the question is left to the
    // caller. T2 is used nowhere, so it is allowed and the old text is cleared.
    for (const Case& c :
         {Case{"T1", std::nullopt, false, "Значение \"T1\" используется в настройках доступа к сложным инструментам."},
          Case{"T1", AnsiString("T9"), false,
               "Значение \"T1\" используется в настройках доступа к сложным инструментам.\rИзменить наименование на "
               "T9?"},
          Case{"T6", std::nullopt, false, "Значение \"T6\" используется в настройках доступа к сложным инструментам."},
          Case{"T2", AnsiString("T9"), true, ""}})
    {
        AnsiString message = "old";
        EXPECT_EQ(CheckComplexInstrumentTypeUse(&model, c.code, c.newName, message), c.allowed) << c.code;
        EXPECT_EQ(message, Cp1251(c.message)) << c.code;
    }
    SetBuildLanguage(kEnglish);
    AnsiString message;
    EXPECT_FALSE(CheckComplexInstrumentTypeUse(&model, "T1", AnsiString("T9"), message));
    EXPECT_EQ(message, "\"T1\" is used in settings for access to complex instruments.\r"
                       "Do you want to change the group name to T9?");
}

TEST_F(ServicesTest, DeleteMatchQuestion)
{
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данное соответствие?"));
    EXPECT_TRUE(ConfirmDeleteMatch());
    ExpectMessageBox(IDNO);
    EXPECT_FALSE(ConfirmDeleteMatch());
    // Stays in force for the rest of this test, so the Russian wording has to be checked before
    // this point.
    SetBuildLanguage(kEnglish);
    ExpectMessageBox(IDYES, "", "Do you really want to delete this match?");
    EXPECT_TRUE(ConfirmDeleteMatch());
    // The group question in the English build.
    TOptDealer& model = Model();
    model.TSCommission.Add("G1");
    ExpectMessageBox(IDNO, "",
                     "Are you sure you want to delete the group G1? The group will also be deleted in the settings "
                     "where it is used.");
    AnsiString message;
    EXPECT_FALSE(PropagateGroupChange(&model, "G1", std::nullopt, message));
}

TEST_F(ServicesTest, SelectClassGroupShowsTheGroupFound)
{
    auto form = std::make_unique<vcl::TForm>(nullptr);
    auto* list = new vcl::TListBox(form.get());
    list->SetParent(form.get());
    for (const char* name : {"G1", "G2", "G3"})
        list->Items().Add(name);
    // Starts on another row than the one searched for, so the move to index 2 is visible.
    list->SetItemIndex(0);
    // Records each call of the callback: one entry after the hit on G3, and still one after the
    // miss on G9, which must also leave the selection where it was.
    std::vector<int> shown;
    auto show = [&](int index) { shown.push_back(index); };
    EXPECT_TRUE(SelectClassGroup(*list, "G3", show));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(shown, std::vector<int>{2});
    EXPECT_FALSE(SelectClassGroup(*list, "G9", show));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(shown, std::vector<int>{2});
}

// Scale amounts and REPO terms repeat as numbers, whatever their text.
TEST_F(ServicesTest, NumbersRepeatByValue)
{
    struct Case
    {
        std::vector<AnsiString> texts;
        // Zero-based index of the later entry of the pair, or -1 when nothing repeats.
        int repeated;
    };
    // "5", "10", "10.00" gives 2, because the last two are the same number in different spelling.
    // The two "x" entries aren't numbers but still count as a repetition, and an empty list gives
    // -1.
    for (const Case& c : {Case{{"0", "0.0"}, 1}, Case{{"5", "10", "10.00"}, 2}, Case{{"1", "2", "3"}, -1},
                          Case{{"1.5", "x", "x"}, 2}, Case{{"7"}, -1}, Case{{}, -1}})
    {
        EXPECT_EQ(FindRepeatedNumber(c.texts), c.repeated) << (c.texts.empty() ? "" : c.texts.back());
    }

    auto form = std::make_unique<vcl::TForm>(nullptr);
    auto* grid = new vcl::TStringGrid(form.get());
    grid->SetRowCount(5);
    grid->SetColCount(2);
    // Row 0 is skipped, and the empty first element of the vector only lets r index it directly.
    // Rows 1 to 4 hold "0", a blank, "100" and "0.0".
    for (int r = 1; r < 5; ++r)
        grid->SetCells(0, r, std::vector<const char*>{"", "0", " ", "100", "0.0"}[static_cast<std::size_t>(r)]);
    const int row = FindRepeatedNumberInGridColumn(*grid, 0);
    // Row 4 repeats row 1 by value. The blank in row 2 isn't read as zero, otherwise the search
    // would have stopped there.
    EXPECT_EQ(row, 4);
    // The message takes the cell's text as typed, "0.0", not a normalised number.
    EXPECT_EQ(Text(TextId::DuplicateValue) + grid->Cells(0, row), Cp1251("Повторение значения: 0.0"));
    grid->SetCells(0, 4, "10");
    EXPECT_EQ(FindRepeatedNumberInGridColumn(*grid, 0), -1);
}

} // namespace
} // namespace scrivel::testing
