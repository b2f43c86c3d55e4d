// The class and instrument restriction frames: the repetition check on
// leaving (with and without the period), the period edits, the instrument
// controls, the cell writes, Add and Escape, Delete, the combos of the
// price limits and the re-sort on every move of the turnover limits.
#include <gtest/gtest.h>

#include <functional>

#include "../GridFrameFixture.h"
#include "ClassFramesFixture.h"
#include "text/TextUtils.h"

namespace scrivel::testing
{
namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

// A time as the fraction of a day the records keep: At(9, 30) is 570 / 1440, about 0.3958.
double At(int hours, int minutes)
{
    return (hours * 60 + minutes) / 1440.0;
}

void SplitInto(vcl::TStringList& list, const char* text)
{
    list.Clear();
    SplitToStringList(list, text, ",", true);
}

// The value 7 is what the grids of the order limits show in their second column ("C1|7|"); without
// times given the period is the whole day.
std::unique_ptr<TOrderMaxValueItem> ValueLimit(const char* classes, const char* instruments,
                                               double start = kPeriodStart, double end = kPeriodEnd)
{
    auto record = std::make_unique<TOrderMaxValueItem>();
    SplitInto(record->classes, classes);
    SplitInto(record->instruments, instruments);
    record->start = start;
    record->end = end;
    record->value = 7;
    return record;
}

// Sets nothing but the two lists; a case that depends on a period, a limit or an interval has to
// set it on the record itself.
template <class R>
std::unique_ptr<R> Record(const char* classes, const char* instruments)
{
    auto record = std::make_unique<R>();
    SplitInto(record->classes, classes);
    SplitInto(record->instruments, instruments);
    return record;
}

class ClassInstrumentTest : public ClassFramesTest
{
protected:
    // Every frame is unbound while the form still stands, because a case that stops at an ASSERT
    // leaves its frame bound to a list of this fixture.
    void TearDown() override
    {
        omv->SetData(&testOwner, nullptr, false);
        cslv->SetData(&testOwner, nullptr, false);
        plbt->SetData(&testOwner, nullptr);
        two->SetData(&testOwner, nullptr);
        ClassFramesTest::TearDown();
    }
    // Null scripts no box, so one table can hold both the cases that pass and those that are
    // refused.
    static void Expect(const char* message)
    {
        if (message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(message));
    }
    // The counterpart of Expect: null becomes "", which is also what LastMessage gives on an empty
    // log, so a single comparison covers "this box" and "no box".
    static std::string Said(const char* message) { return message != nullptr ? Cp1251(message) : std::string(); }

    // These can be initialised before the form exists: each keeps a reference to the frames
    // pointer and follows it at every use, and the pointer is filled later, in the set-up.
    FormControl<&TClassFramesTestForm::frmOrderMaxValue> omv{frames};
    FormControl<&TClassFramesTestForm::frmFloodControlByInstrument> cslv{frames};
    FormControl<&TClassFramesTestForm::frmPriceLimitByTime> plbt{frames};
    FormControl<&TClassFramesTestForm::frmRestOrdVolumeByAvgTurnover> two{frames};
    // The frames are given the addresses of these lists, so a case may change a record directly
    // and the bound frame works on the same object.
    TOwnedList<TOrderMaxValueItem> values;
    TOwnedList<TClassSecListValueItem> quantities;
    TOwnedList<TPriceLimitByTimeItem> prices;
    TOwnedList<TClassTwoValuesItem> turnovers;
};

// The exit check compares every class and instrument pair of a record with those of the others.
// "C1,C2" with "S1,S2" stands for four pairs, and the later "C2" with "S2" repeats one of them, so
// the message names C2, S2 alone.
TEST_F(ClassInstrumentTest, RepeatedCombinationsFailTheExitByThePeriodFlag)
{
    struct Row
    {
        const char* classes;
        const char* instruments;
        double start;
        double end;
    };
    struct Case
    {
        const char* name;
        bool period;
        std::vector<Row> rows;
        const char* message; // null: passes
        // The grid row a failed exit selects, counted with the title as row 0, so that 2 is the
        // second record. Not read when the message is null.
        int row;
    };
    const Case cases[] = {
        {"different periods with the flag",
         true,
         {{"C1", "<ALL>", At(9, 30), At(18, 45)}, {"C1", "<ALL>", kPeriodStart, kPeriodEnd}},
         nullptr,
         0},
        {"different periods without the flag",
         false,
         {{"C1", "<ALL>", At(9, 30), At(18, 45)}, {"C1", "<ALL>", kPeriodStart, kPeriodEnd}},
         "Данное сочетание класса и инструмента уже существует: \rC1, <ALL>",
         2},
        {"the same period with the flag",
         true,
         {{"C2", "S1", 0, 0.5}, {"C1", "<ALL>", At(9, 30), At(18, 45)}, {"C1", "<ALL>", At(9, 30), At(18, 45)}},
         "Данное сочетание класса, инструмента и временного периода уже существует: \rC1, <ALL>, 09:30-18:45",
         3},
        {"an emptied instrument list means all",
         false,
         {{"C1", "<ALL>", 0, kPeriodEnd}, {"C1", "", 0, kPeriodEnd}},
         "Данное сочетание класса и инструмента уже существует: \rC1, <ALL>",
         2},
        {"one class of two shared",
         false,
         {{"C1,C2", "S1,S2", 0, kPeriodEnd}, {"C2", "S2", 0, kPeriodEnd}},
         "Данное сочетание класса и инструмента уже существует: \rC2, S2",
         2},
        {"other instruments", false, {{"C1", "S1", 0, kPeriodEnd}, {"C1", "S2", 0, kPeriodEnd}}, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The list is emptied only while the frame is unbound, which the end of the previous pass
        // sees to.
        values.clear();
        for (const Row& r : c.rows)
            values.push_back(ValueLimit(r.classes, r.instruments, r.start, r.end));
        omv->SetData(&testOwner, &values, c.period);
        Show(*omv);
        omv->strGrdClasses->SetFocus();
        win32ui::testing::PumpMessages();
        // Cleared after the focus has settled in the grid, so that what is logged from here on
        // comes from the exit alone.
        ClearMessages();
        Expect(c.message);
        Leave();
        EXPECT_EQ(LastMessage(), Said(c.message));
        EXPECT_EQ(values.size(), c.rows.size());
        if (c.message != nullptr)
        {
            EXPECT_EQ(omv->strGrdClasses->Row(), c.row);
            EXPECT_EQ(omv->strGrdClasses->Col(), 0);
            EXPECT_TRUE(omv->strGrdClasses->EditorMode());
            // A passed exit sorts the list, a failed one must not: in the three-row case C2 stays
            // in front of the two C1 records.
            EXPECT_EQ(values.front()->classes.CommaText(), c.rows.front().classes) << "a failed exit keeps the order";
        }
        // The failed check has put the focus back into the grid. With the list unbound first, the
        // second Leave moves it away without another box.
        omv->SetData(&testOwner, nullptr, false);
        Leave();
    }
}

// One class with twelve shared instruments gives twelve repeated pairs. The message lists ten of
// them, I01 to I10, each on a line of its own, and ends with a line of dots in place of the last
// two.
TEST_F(ClassInstrumentTest, MoreThanTenRepeatsAreCutWithAnEllipsis)
{
    const char* twelve = "I01,I02,I03,I04,I05,I06,I07,I08,I09,I10,I11,I12";
    values.push_back(ValueLimit("C1", twelve));
    values.push_back(ValueLimit("C1", twelve));
    omv->SetData(&testOwner, &values, false);
    Show(*omv);
    omv->strGrdClasses->SetFocus();
    std::string expected = Cp1251("Данное сочетание класса и инструмента уже существует: ");
    for (const char* code : {"I01", "I02", "I03", "I04", "I05", "I06", "I07", "I08", "I09", "I10"})
        expected += std::string("\rC1, ") + code;
    expected += "\r...";
    ExpectMessageBox(IDOK, "", expected);
    Leave();
    EXPECT_EQ(LastMessage(), expected);
    // Unbound before the next frame takes the focus, since leaving this one with its repeats still
    // bound would run the check again.
    omv->SetData(&testOwner, nullptr, false);

    // The quantity limits have no period: the same classes and instruments
    // with another interval still repeat.
    quantities.push_back(Record<TClassSecListValueItem>("C1", "<ALL>"));
    quantities.push_back(Record<TClassSecListValueItem>("C1", "<ALL>"));
    quantities.back()->interval = 5;
    cslv->SetData(&testOwner, &quantities, true);
    Show(*cslv);
    cslv->strGrdClasses->SetFocus();
    Expect("Данное сочетание класса и инструмента уже существует: \rC1, <ALL>");
    Leave();
    EXPECT_EQ(LastMessage(), Cp1251("Данное сочетание класса и инструмента уже существует: \rC1, <ALL>"));
    cslv->SetData(&testOwner, nullptr, false);

    // The price limits always weigh the period.
    prices.push_back(Record<TPriceLimitByTimeItem>("C1", "<ALL>"));
    prices.push_back(Record<TPriceLimitByTimeItem>("C1", "<ALL>"));
    // Record leaves the period alone, so the end has to be set here for the message to read 23:59;
    // the start is left as the record has it, shown as 00:00.
    prices[0]->end = prices[1]->end = kPeriodEnd;
    plbt->SetData(&testOwner, &prices);
    Show(*plbt);
    plbt->strGrdClasses->SetFocus();
    const std::string timed =
        Cp1251("Данное сочетание класса, инструмента и временного периода уже существует: \rC1, <ALL>, 00:00-23:59");
    ExpectMessageBox(IDOK, "", timed);
    Leave();
    EXPECT_EQ(LastMessage(), timed);
    // Another start: the same class and instrument pass.
    prices[1]->start = At(10, 0);
    // The focus is still in this frame after the failed exit, so Leave runs the check again with
    // no SetFocus before it. The new start is written to the record alone, with no refill, and the
    // check sees it.
    ClearMessages();
    Leave();
    EXPECT_EQ(MessageCount(), 0u);
}

// An end at the limit of the day is shown as an empty edit, and an emptied edit is stored as that
// limit again: kPeriodStart for the first edit, kPeriodEnd for the second.
TEST_F(ClassInstrumentTest, ThePeriodEditsShowTheOpenEndsEmptyAndKeepATimeThatDoesNotRead)
{
    values.push_back(ValueLimit("C1", "<ALL>", At(9, 30), kPeriodEnd));
    omv->SetData(&testOwner, &values, true);
    Show(*omv);
    EXPECT_TRUE(omv->edtFromTime->Visible());
    EXPECT_EQ(omv->edtFromTime->Text(), "09:30");
    EXPECT_EQ(omv->edtToTime->Text(), "");

    // The cases build on each other, as the record is not made anew: start and end are what both
    // fields hold after the step. Once " 9:05 " is accepted, the next row expects At(9, 5) as its
    // start.
    struct Case
    {
        bool from;
        const char* typed;
        double start;
        double end;
        const char* message;
    };
    // Refused are an hour past 23, a minute past 59, a minute of one digit and a third part. An
    // hour of one digit is accepted, and so are blanks around the time. Each refused time is
    // followed by a case on the same edit, so its text is replaced before the focus has to leave
    // it.
    const Case cases[] = {
        {false, "", At(9, 30), kPeriodEnd, nullptr},
        {true, "25:00", At(9, 30), kPeriodEnd, "Недопустимый формат времени"},
        {true, "23:60", At(9, 30), kPeriodEnd, "Недопустимый формат времени"},
        {true, "12:5", At(9, 30), kPeriodEnd, "Недопустимый формат времени"},
        {true, "1:2:3", At(9, 30), kPeriodEnd, "Недопустимый формат времени"},
        {true, " 9:05 ", At(9, 5), kPeriodEnd, nullptr},
        {false, "18:45", At(9, 5), At(18, 45), nullptr},
        {true, "", kPeriodStart, At(18, 45), nullptr},
        {false, "", kPeriodStart, kPeriodEnd, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        vcl::TEdit& edit = c.from ? *omv->edtFromTime : *omv->edtToTime;
        edit.SetFocus();
        win32ui::testing::PumpMessages();
        edit.SetText(c.typed);
        ClearMessages();
        Expect(c.message);
        // The radio group belongs to the same frame, so this move leaves the edit without leaving
        // the frame, and the box comes from the edit's own check.
        omv->rGrpSecType->SetFocus();
        win32ui::testing::PumpMessages();
        EXPECT_EQ(LastMessage(), Said(c.message));
        // The tolerance is in days: 1e-9 is less than a tenth of a millisecond, far below the
        // minute the edits work in.
        EXPECT_NEAR(values[0]->start, c.start, 1e-9);
        EXPECT_NEAR(values[0]->end, c.end, 1e-9);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(edit.Focused()) << "the focus goes back to the edit";
        }
    }
    // Without the period flag the edits are not shown.
    omv->SetData(&testOwner, &values, false);
    EXPECT_FALSE(omv->edtFromTime->Visible());
    EXPECT_FALSE(omv->lblToTimeCaption->Visible());
}

// Index 0 of the radio group stands for all instruments and index 1 for the ones listed in the
// memo. The group writes to the record at once, the memo when the focus leaves it.
TEST_F(ClassInstrumentTest, TheRadioGroupAndTheMemoEditTheInstruments)
{
    values.push_back(ValueLimit("C1", "S1,S2"));
    values.push_back(ValueLimit("C2", "<ALL>"));
    omv->SetData(&testOwner, &values, false);
    Show(*omv);
    EXPECT_EQ(omv->rGrpSecType->ItemIndex(), 1);
    EXPECT_EQ(omv->memSecurs->Text(), "S1, S2");
    EXPECT_TRUE(omv->memSecurs->Enabled());

    omv->rGrpSecType->SetItemIndex(0);
    EXPECT_EQ(Joined(values[0]->instruments), "<ALL>") << "all instruments at once";
    EXPECT_EQ(omv->memSecurs->Text(), "");
    EXPECT_FALSE(omv->memSecurs->Enabled());
    omv->rGrpSecType->SetItemIndex(1);
    // Going back to the list starts from an empty one; the S1 and S2 that were there before "all"
    // was chosen do not return.
    EXPECT_EQ(Joined(values[0]->instruments), "");
    EXPECT_TRUE(omv->memSecurs->Enabled());
    omv->memSecurs->SetFocus();
    // Blanks inside a code are dropped, a line break separates codes as a comma does, and empty
    // entries are skipped. The typed order is kept, so the result is S3,S1,S2.
    omv->memSecurs->SetText("S 3, S1\r\nS2,,");
    frames->edtAway->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Joined(values[0]->instruments), "S3,S1,S2");

    // Selecting another row shows its instruments without touching either record.
    omv->strGrdClasses->SetFocus();
    // Row 2 shows the second record, as the title takes row 0.
    omv->strGrdClasses->FocusCell(0, 2);
    EXPECT_EQ(omv->rGrpSecType->ItemIndex(), 0);
    EXPECT_FALSE(omv->memSecurs->Enabled());
    EXPECT_EQ(Joined(values[1]->instruments), "<ALL>");
    EXPECT_EQ(omv->SelectedRecord(), values[1].get());
}

// Typed text reaches the record while the cell's editor is still open. An emptied number is stored
// as -1, except the interval, which becomes 1; text that does not read leaves the stored value
// alone.
TEST_F(ClassInstrumentTest, EveryCellIsWrittenIntoItsRecordAtOnce)
{
    values.push_back(ValueLimit("C1", "<ALL>"));
    quantities.push_back(Record<TClassSecListValueItem>("C1", "<ALL>"));
    quantities[0]->quantity = 4;
    quantities[0]->interval = 9;
    prices.push_back(Record<TPriceLimitByTimeItem>("C1", "<ALL>"));
    prices[0]->deviation = 3;
    turnovers.push_back(Record<TClassTwoValuesItem>("C1", "<ALL>"));
    turnovers[0]->first = 10;
    turnovers[0]->second = 20;
    omv->SetData(&testOwner, &values, false);
    cslv->SetData(&testOwner, &quantities, true);
    plbt->SetData(&testOwner, &prices);
    two->SetData(&testOwner, &turnovers);
    // The casts give the braced list a single element type; the four controls are of different
    // classes and the loop could not deduce one from them.
    for (TClassInstrumentFrame* frame :
         {static_cast<TClassInstrumentFrame*>(omv), static_cast<TClassInstrumentFrame*>(cslv),
          static_cast<TClassInstrumentFrame*>(plbt), static_cast<TClassInstrumentFrame*>(two)})
        Show(*frame);

    const auto number = [](double v) { return std::string(vcl::FloatToStr(v)); };
    // The cases run in order on the same four records, so "1x" expects the -1 that the emptied
    // value before it left. The stored functions capture by reference and read the record after
    // the typing.
    struct Case
    {
        const char* name;
        TClassInstrumentFrame* frame;
        int col;
        const char* typed;
        std::function<std::string()> stored;
        const char* expected;
        const char* message;
    };
    // Codes are cut to twelve characters. The currency loses its outer blanks first and keeps its
    // letter case: the fifteen characters of "usd456789012345" become "usd456789012".
    const Case cases[] = {
        {"classes", omv, 0, "C2, C1", [&] { return Joined(values[0]->classes); }, "C2,C1", nullptr},
        {"a value", omv, 1, " 12.5 ", [&] { return number(values[0]->value); }, "12.5", nullptr},
        {"a value emptied", omv, 1, "", [&] { return number(values[0]->value); }, "-1", nullptr},
        {"a value that does not read", omv, 1, "1x", [&] { return number(values[0]->value); }, "-1",
         "Неверное значение: 1x"},
        {"a currency", omv, 2, " usd456789012345 ", [&] { return std::string(values[0]->currency); }, "usd456789012",
         nullptr},
        {"a quantity", cslv, 1, "5", [&] { return std::string(vcl::IntToStr(quantities[0]->quantity)); }, "5", nullptr},
        {"a quantity emptied", cslv, 1, " ", [&] { return std::string(vcl::IntToStr(quantities[0]->quantity)); }, "-1",
         nullptr},
        {"an interval emptied", cslv, 2, "", [&] { return std::string(vcl::IntToStr(quantities[0]->interval)); }, "1",
         nullptr},
        {"an interval that does not read", cslv, 2, "2.5",
         [&] { return std::string(vcl::IntToStr(quantities[0]->interval)); }, "1", "Неверное значение: 2.5"},
        {"a deviation emptied", plbt, 1, "", [&] { return number(prices[0]->deviation); }, "-1", nullptr},
        {"a deviation", plbt, 1, "0.75", [&] { return number(prices[0]->deviation); }, "0.75", nullptr},
        {"a limit", two, 1, "15", [&] { return number(turnovers[0]->first); }, "15", nullptr},
        {"a warning emptied", two, 2, "", [&] { return number(turnovers[0]->second); }, "-1", nullptr},
        {"a valuation class cut", two, 3, "ABCDEFGHIJKLMN", [&] { return std::string(turnovers[0]->code); },
         "ABCDEFGHIJKL", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearMessages();
        Expect(c.message);
        Put(*c.frame->Grid(), c.col, 1, c.typed);
        // Read before the editor is closed, which is what shows that the write does not wait for
        // the cell to be left.
        EXPECT_EQ(c.stored(), c.expected);
        EXPECT_EQ(LastMessage(), Said(c.message));
        c.frame->Grid()->SetEditorMode(false);
    }
    // The emptied warning stays not set after a refill.
    Show(*two);
    EXPECT_EQ(two->strClasses->Cells(2, 1), "");
}

// Add puts a record into the list and a row into the grid together, so Escape on the untouched row
// has to remove both. A record left behind would come back as a row at the next refill.
TEST_F(ClassInstrumentTest, EscapeOnANewRowTakesItsRecordAlong)
{
    struct Case
    {
        const char* name;
        TClassInstrumentFrame* frame;
        // Filling the list is left to the pass of its own frame; the count and the first record
        // are functions because both are read after the list has changed.
        std::function<void()> bind;
        std::function<int()> count;
        std::function<const void*()> first;
    };
    const Case cases[] = {
        {"order values", omv,
         [&]
         {
             values.push_back(ValueLimit("C1", "<ALL>"));
             omv->SetData(&testOwner, &values, true);
         },
         [&] { return static_cast<int>(values.size()); }, [&] { return values[0].get(); }},
        {"quantities", cslv,
         [&]
         {
             quantities.push_back(Record<TClassSecListValueItem>("C1", "<ALL>"));
             cslv->SetData(&testOwner, &quantities, true);
         },
         [&] { return static_cast<int>(quantities.size()); }, [&] { return quantities[0].get(); }},
        {"prices", plbt,
         [&]
         {
             prices.push_back(Record<TPriceLimitByTimeItem>("C1", "<ALL>"));
             plbt->SetData(&testOwner, &prices);
         },
         [&] { return static_cast<int>(prices.size()); }, [&] { return prices[0].get(); }},
        {"turnovers", two,
         [&]
         {
             turnovers.push_back(Record<TClassTwoValuesItem>("C1", "<ALL>"));
             // The turnover limits refuse an empty limit, so the first record needs one for Add
             // and the final exit to pass.
             turnovers[0]->first = 5;
             two->SetData(&testOwner, &turnovers);
         },
         [&] { return static_cast<int>(turnovers.size()); }, [&] { return turnovers[0].get(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.bind();
        Show(*c.frame);
        vcl::TStringGrid& grid = *c.frame->Grid();
        grid.SetFocus();
        c.frame->bBtnClassAdd->Click();
        win32ui::testing::PumpMessages();
        ASSERT_EQ(c.count(), 2);
        // The title row and two records.
        EXPECT_EQ(grid.RowCount(), 3);
        EXPECT_TRUE(grid.EditorMode()) << "the new row's class cell is open";
        EXPECT_EQ(grid.Col(), 0);
        Press(grid, VK_ESCAPE);
        EXPECT_EQ(c.count(), 1);
        EXPECT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(c.frame->SelectedRecord(), c.first());
        c.frame->Refill();
        EXPECT_EQ(grid.RowCount(), 2) << "the refill does not bring it back";
        // The exit check must find nothing to refuse: the row with the empty class cell is gone,
        // and one record cannot repeat itself.
        ClearMessages();
        Leave();
        EXPECT_EQ(MessageCount(), 0u);
    }
}

// Add runs the grid's check before it makes a record, so a refused Add leaves the count at three
// and moves the cursor to the offending row. Delete asks first, and any new selection is worked
// out from the row deleted and the records left.
TEST_F(ClassInstrumentTest, AddChecksTheGridFirstAndDeleteSelectsTheFollowingRecord)
{
    values.push_back(ValueLimit("C1", "<ALL>"));
    values.push_back(ValueLimit("C2", "<ALL>"));
    values.push_back(ValueLimit("C3", "<ALL>"));
    omv->SetData(&testOwner, &values, false);
    Show(*omv);
    vcl::TStringGrid& grid = *omv->strGrdClasses;
    // A class cell left empty stops Add.
    grid.SetCells(0, 2, "");
    ExpectMessageBox(IDOK, "", Cp1251("Допускаются только непустые значения!"));
    omv->bBtnClassAdd->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(grid.Row(), 2);
    // The editor is closed before the cell's text is put back directly.
    grid.SetEditorMode(false);
    grid.SetCells(0, 2, "C2");

    const void* third = values[2].get();
    grid.SetFocus();
    // The last of three rows, in the second column. After the deletion two records are left, so
    // the smaller of 3 and 2 selects row 2, which is values[1]; the column stays.
    grid.FocusCell(1, 3);
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный элемент?"));
    omv->bBtnClassDel->Click();
    // The answer No keeps the record.
    EXPECT_EQ(values.size(), 3u);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент?"));
    omv->bBtnClassDel->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NE(values[1].get(), third);
    EXPECT_EQ(omv->SelectedRecord(), values[1].get()) << "the smaller of the row and the count";
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Классы|Объем|Валюта]"), "C1|7|", "C2|7|"}));
    // The last record gone: the placeholder and no selected record.
    for (int i = 0; i < 2; ++i)
    {
        ExpectMessageBox(IDYES);
        omv->bBtnClassDel->Click();
        win32ui::testing::PumpMessages();
    }
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(omv->SelectedRecord(), nullptr);
    // The round brackets mean that row 0 is not fixed: without records the grid has no title, and
    // the placeholder stands in its only row.
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("(<нет классов>||)")}));
    EXPECT_FALSE(omv->rGrpSecType->Enabled());
}

// The order is by class, then by instruments: C2, C1 with S2, C1 with S1 becomes C1 with S1, C1
// with S2, C2. The selection follows the record and not the row number, so the cursor moves from
// row 1 to row 3 and keeps its column.
TEST_F(ClassInstrumentTest, LeavingReSortsAndKeepsTheCurrentRecordSelected)
{
    values.push_back(ValueLimit("C2", "<ALL>"));
    values.push_back(ValueLimit("C1", "S2"));
    values.push_back(ValueLimit("C1", "S1"));
    omv->SetData(&testOwner, &values, false);
    Show(*omv);
    const void* first = values[0].get();
    omv->strGrdClasses->SetFocus();
    omv->strGrdClasses->FocusCell(1, 1);
    Leave();
    EXPECT_EQ(MessageCount(), 0u);
    EXPECT_EQ(Rows(*omv->strGrdClasses),
              (std::vector<std::string>{Cp1251("[Классы|Объем|Валюта]"), "C1|7|", "C1|7|", "C2|7|"}));
    // The two C1 rows look alike in the grid, so their order can be seen only in the records.
    EXPECT_EQ(Joined(values[0]->instruments), "S1");
    // The address is compared because sorting has to move the record itself; a copy would break
    // whatever holds a pointer to it.
    EXPECT_EQ(values[2].get(), first);
    EXPECT_EQ(omv->strGrdClasses->Row(), 3);
    EXPECT_EQ(omv->strGrdClasses->Col(), 1);
}

// Enter goes to the next column, and from the last one to the first column of the next row. The
// interval flag decides whether the last column is 2 or 1. In the last cell of the last row the
// cursor stays and only the editor closes.
TEST_F(ClassInstrumentTest, EnterWrapsAfterTheClassesLastColumn)
{
    quantities.push_back(Record<TClassSecListValueItem>("C1", "<ALL>"));
    quantities.push_back(Record<TClassSecListValueItem>("C2", "<ALL>"));
    struct Case
    {
        bool interval;
        int columns;
        int col;
        int row;
        int toCol;
        int toRow;
    };
    const Case cases[] = {
        {true, 3, 1, 1, 2, 1},
        {true, 3, 2, 1, 0, 2},
        {false, 2, 1, 1, 0, 2},
        {false, 2, 1, 2, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.columns) + " columns from " + std::to_string(c.col) + "," +
                     std::to_string(c.row));
        cslv->SetData(&testOwner, &quantities, c.interval);
        Show(*cslv);
        EXPECT_EQ(cslv->strGrdClasses->ColCount(), c.columns);
        Edit(*cslv->strGrdClasses, c.col, c.row);
        ASSERT_TRUE(cslv->strGrdClasses->EditorMode());
        Press(*cslv->strGrdClasses, VK_RETURN);
        EXPECT_FALSE(cslv->strGrdClasses->EditorMode());
        EXPECT_EQ(cslv->strGrdClasses->Col(), c.toCol);
        EXPECT_EQ(cslv->strGrdClasses->Row(), c.toRow);
    }
    // Escape gives the cell back what it held, and the record with it.
    quantities[0]->interval = 30;
    cslv->SetData(&testOwner, &quantities, true);
    Show(*cslv);
    Put(*cslv->strGrdClasses, 2, 1, "45");
    EXPECT_EQ(quantities[0]->interval, 45);
    Press(*cslv->strGrdClasses, VK_ESCAPE);
    EXPECT_FALSE(cslv->strGrdClasses->EditorMode());
    EXPECT_EQ(cslv->strGrdClasses->Cells(2, 1), "30");
    EXPECT_EQ(quantities[0]->interval, 30);
}

// The combo's first item is the default, stored as -1, so an item's index is the stored centre
// plus one: centre 1 is item 2, and item 0 gives -1. The eight items cover -1 to 6.
TEST_F(ClassInstrumentTest, ThePriceCentreAndTheRejectFlagAreChosenInCombos)
{
    prices.push_back(Record<TPriceLimitByTimeItem>("C1", "<ALL>"));
    prices[0]->centre = 1;
    prices[0]->end = kPeriodEnd;
    plbt->SetData(&testOwner, &prices);
    Show(*plbt);
    vcl::TStringGrid& grid = *plbt->strGrdClasses;
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Классы|Отклонение|Центр диапазона цен|Отклонять заявку]"),
                                                    Cp1251("C1||последняя|Нет")}));
    ASSERT_EQ(plbt->cBoxPlbtMiddle->Items().Count(), 8);
    EXPECT_EQ(plbt->cBoxPlbtMiddle->Items().Strings(0), Cp1251("по умолч."));
    EXPECT_EQ(plbt->cBoxPlbtMiddle->Items().Strings(7), Cp1251("спрос/предл."));

    grid.SetFocus();
    grid.FocusCell(2, 1);
    win32ui::testing::PumpMessages();
    ASSERT_TRUE(plbt->cBoxPlbtMiddle->Visible());
    EXPECT_EQ(plbt->cBoxPlbtMiddle->ItemIndex(), 2) << "the centre plus one";
    EXPECT_FALSE(plbt->cBoxPlbtReject->Visible());
    plbt->cBoxPlbtMiddle->SetItemIndex(0);
    // Taking the focus back to the grid leaves the combo, which then hides and hands its choice to
    // the record and the cell.
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_FALSE(plbt->cBoxPlbtMiddle->Visible());
    EXPECT_EQ(prices[0]->centre, -1);
    EXPECT_EQ(grid.Cells(2, 1), Cp1251("по умолч."));

    grid.FocusCell(3, 1);
    win32ui::testing::PumpMessages();
    ASSERT_TRUE(plbt->cBoxPlbtReject->Visible());
    EXPECT_EQ(plbt->cBoxPlbtReject->ItemIndex(), 0);
    plbt->cBoxPlbtReject->SetItemIndex(1);
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(prices[0]->reject);
    EXPECT_EQ(grid.Cells(3, 1), Cp1251("Да"));

    // A new row: the centre "last", no rejection, the whole day.
    plbt->bBtnClassAdd->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[1]->centre, 1);
    EXPECT_FALSE(prices[1]->reject);
    EXPECT_NEAR(prices[1]->end, kPeriodEnd, 1e-12);
    EXPECT_EQ(Joined(prices[1]->instruments), "<ALL>");
    // The new record ends at the limit of the day, which the edit shows as empty.
    EXPECT_EQ(plbt->edtToTime->Text(), "");
}

// Unlike the other three frames, this one checks and sorts on a move between rows too, so a test
// cannot assume that the row it asks for is the row it gets.
TEST_F(ClassInstrumentTest, TheTurnoverLimitsReSortOnEveryMoveAndCheckTheirOwnWay)
{
    turnovers.push_back(Record<TClassTwoValuesItem>("C2", "<ALL>"));
    turnovers.push_back(Record<TClassTwoValuesItem>("C3", "<ALL>"));
    // A limit has to be there, as an empty one is refused.
    for (auto& r : turnovers)
        r->first = 10;
    two->SetData(&testOwner, &turnovers);
    Show(*two);
    vcl::TStringGrid& grid = *two->strClasses;
    const void* second = turnovers[1].get();
    // Row 1 becomes C4: moving to row 2 sorts first, and the record of
    // the target row (C3) is now on row 1, where the cursor goes instead.
    Put(grid, 0, 1, "C4");
    grid.SetEditorMode(false);
    grid.FocusCell(2, 2);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(turnovers[0].get(), second);
    EXPECT_EQ(grid.Row(), 1);
    // Only the row is redirected; the column stays the one asked for.
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(two->SelectedRecord(), second);
    EXPECT_EQ(grid.Cells(0, 1), "C3");

    // A percentage that does not read keeps the record's value and refuses
    // every move, the editor open on it.
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение: 1x"));
    Put(grid, 1, 1, "1x");
    EXPECT_EQ(turnovers[0]->first, 10);
    grid.SetEditorMode(false);
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение процента: 1x"));
    grid.FocusCell(0, 2);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    ASSERT_TRUE(grid.EditorMode());
    // Text set in the open editor reaches the record as typing does, and with 12 in place the next
    // move is allowed.
    grid.InplaceEditor()->SetText("12");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(turnovers[0]->first, 12);
    grid.SetEditorMode(false);
    grid.FocusCell(0, 2);
    EXPECT_EQ(grid.Row(), 2);

    struct Case
    {
        const char* name;
        const char* classes[2];
        const char* limit;
        const char* message;
    };
    // The shared class is found inside a longer list: C1 against "C2,C1". The message has a
    // wording of its own, with the pair in quotes and no line break before it.
    const Case cases[] = {
        {"a class in two records",
         {"C1", "C2,C1"},
         "5",
         "Данное сочетание класса и инструмента уже существует: \"C1,<ALL>\""},
        {"no limit", {"C1", "C2"}, "", "Допускаются только непустые значения!"},
        {"other classes", {"C1", "C2"}, "5", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 2; ++i)
            SplitInto(turnovers[static_cast<std::size_t>(i)]->classes, c.classes[i]);
        // Refills the grid from the records, so the limit put into row 2 for one case does not
        // carry over to the next.
        Show(*two);
        grid.SetCells(1, 2, c.limit);
        grid.SetFocus();
        win32ui::testing::PumpMessages();
        ClearMessages();
        Expect(c.message);
        Leave();
        EXPECT_EQ(LastMessage(), Said(c.message));
        EXPECT_EQ(turnovers.size(), 2u);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(grid.EditorMode());
        }
        // A refused exit leaves the editor open; it is closed before the next case refills the
        // grid.
        grid.SetEditorMode(false);
    }
}

// Checked in both directions: each placement of the four frame classes needs a binding, and each
// binding needs a placement, so a name changed in one table alone fails here. A further frame
// class that uses bindings has to be added to the condition, or its placements are passed over.
TEST_F(ClassInstrumentTest, EveryPlacementHasItsBinding)
{
    for (const TFrameInstance& instance : FrameInstances())
    {
        const std::string cls = instance.className;
        if (cls != "TfrmOrderMaxValue" && cls != "TfrmClassSecListWithValue" && cls != "TfrmPriceLimitByTime" &&
            cls != "TfrmTableClassTwoValuesAndClass")
            continue;
        EXPECT_NE(FindClassInstrumentBinding(instance.name), nullptr) << instance.name;
    }
    for (const TClassInstrumentBinding& binding : ClassInstrumentBindings())
        EXPECT_NE(FindFrameInstance(binding.name), nullptr) << binding.name;
    EXPECT_TRUE(FindClassInstrumentBinding("frmOrderMaxValue")->flag);
    EXPECT_FALSE(FindClassInstrumentBinding("frmOrderMinValue")->flag);
    EXPECT_EQ(FindClassInstrumentBinding("frmTRAddRestOrdVolumeByAvgTurnover")->scope,
              TClassInstrumentScope::TemplateSoft);
    // The caption comes from the placement's row, which the fixture applied before the form was
    // shown.
    EXPECT_EQ(frames->frmOrderMaxValue->lblFrameCaption->Caption(),
              Cp1251("Ограничения на максимальный объём заявок по классам"));
}

} // namespace
} // namespace scrivel::testing
