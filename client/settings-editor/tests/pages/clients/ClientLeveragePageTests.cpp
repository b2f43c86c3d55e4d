// The client leverage page on the editing window: the client list with the
// global entry, the limit kind shown and the client's own limit-kind list,
// the margin-template link and the single settings of a margin record; the
// file the host is handed read back by the editor's reader.
#include <functional>
#include <type_traits>

#include "../../PageSteps.h"
#include "../limits/VolumePagesFixture.h"
#include "dialogs/Searching.h"
#include "dialogs/SmallDialogs.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "frames/lists/TagFrames.h"
#include "model/LimitKindModel.h"
#include "pages/clients/ClientLeveragePage.h"
#include "resources/Texts.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

class ClientLeveragePageTest : public VolumePagesTest
{
protected:
    static TClientLeveragePage& Page(TformDealerEditor& w)
    {
        w.SelectNode(TClientLeveragePage::kNode);
        win32ui::testing::PumpMessages();
        return PageOn<TClientLeveragePage>(w.tabClientLAS);
    }
    // Add through the button: the global option when global, else the code.
    static void Add(TClientLeveragePage& page, const std::string& code, bool global = false, bool globalOffered = true)
    {
        std::vector<win32ui::testing::Step> steps = {
            [globalOffered](HWND modal)
            {
                auto* form = dynamic_cast<TformInputClientCodeWithGlobalOption*>(vcl::TControl::FromHandle(modal));
                ASSERT_NE(form, nullptr);
                EXPECT_EQ(form->rGrpGlobal->Enabled(), globalOffered);
            }};
        if (global)
            steps.push_back(Click("rGrpGlobal"));
        else
            steps.push_back(TypeInto("edtClientCode", code));
        steps.push_back(Click("btnOk"));
        ClickModal(*page.bBtnClientLimitAllowAdd, std::move(steps));
        win32ui::testing::PumpMessages();
    }
    // One session on the page with the client C1's row selected.
    bool SessionOnC1(std::function<void(TformDealerEditor&, TClientLeveragePage&)> look, bool accept = true)
    {
        return Session(
            [&](TformDealerEditor& w)
            {
                TClientLeveragePage& page = Page(w);
                SelectRow(page, "C1");
                look(w, page);
            },
            accept);
    }
    // A window of its own for the case: the library of these lines, the
    // refusal the case expects (none when empty), then one session on C1.
    bool FreshSessionOnC1(const std::vector<std::string>& lines, const char* refusal,
                          std::function<void(TformDealerEditor&, TClientLeveragePage&)> look, bool accept = true)
    {
        DropWindow();
        Library(lines);
        ExpectRefusal(refusal);
        return SessionOnC1(std::move(look), accept);
    }
    // The grid's single data row of these cells, as a filled grid would hold it.
    static void PutRow(vcl::TStringGrid& grid, const std::vector<std::string>& cells)
    {
        grid.SetRowCount(2);
        grid.SetFixedRows(1);
        for (std::size_t c = 0; c < cells.size(); ++c)
            grid.SetCells(static_cast<int>(c), 1, Cp1251(cells[c].c_str()));
    }
    // The row put in and the grid left: its check runs.
    static void EnterRow(TformDealerEditor& w, vcl::TStringGrid& grid, const std::vector<std::string>& cells)
    {
        PutRow(grid, cells);
        Focus(grid);
        Away(w);
    }
    // A refused cell mended with the editor closed and the grid left again.
    static void MendCell(TformDealerEditor& w, vcl::TStringGrid& grid, int col, int row, const char* text)
    {
        grid.SetEditorMode(false);
        grid.SetCells(col, row, text);
        Away(w);
    }
    // A row entered into a grid of C1's, each case in a window of its own
    // on a margin record whose one setting is MinMargin=1. Refused (a
    // message), the record's list stays empty and the grid is back on
    // column 1 (its editor open again when `editorBack`) until the cell is
    // mended; then the row is the list's one entry, as `stored` checks it.
    struct RowCase
    {
        const char* name;
        std::vector<std::string> cells;
        const char* message; // empty: stored
    };
    struct RowGrid
    {
        vcl::TStringGrid& (*show)(TClientLeveragePage&); // with its sheet in front
        int mendCol;
        const char* mended;
        bool editorBack;
    };
    template <class Entry, class Lists>
    void ExpectRowsRefusedUntilMended(const std::vector<RowCase>& cases, const RowGrid& entered,
                                      TOwnedList<Entry> Lists::*list,
                                      std::type_identity_t<std::function<void(const Entry&, const RowCase&)>> stored)
    {
        for (const RowCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(FreshSessionOnC1({"[GENERAL]", "[clC1_margin]", "MinMargin=1"}, c.message,
                                         [&](TformDealerEditor& w, TClientLeveragePage& page)
                                         {
                                             vcl::TStringGrid& grid = entered.show(page);
                                             EnterRow(w, grid, c.cells);
                                             const TDEClientMargin* m = MarginOf(*w.OptDealer(), "C1");
                                             if (*c.message != 0)
                                             {
                                                 EXPECT_TRUE((m->Lists().*list).empty());
                                                 if (entered.editorBack)
                                                 {
                                                     EXPECT_TRUE(grid.EditorMode());
                                                 }
                                                 EXPECT_EQ(grid.Col(), 1);
                                                 MendCell(w, grid, entered.mendCol, 1, entered.mended);
                                             }
                                             ASSERT_EQ((m->Lists().*list).size(), 1u);
                                             stored(*(m->Lists().*list)[0], c);
                                         }));
        }
    }
    static void SelectRow(TClientLeveragePage& page, const std::string& text)
    {
        vcl::TStringGrid& grid = *page.strGrdClientLimitAllow;
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cells(0, r) == Cp1251(text.c_str()))
                grid.FocusCell(0, r);
        win32ui::testing::PumpMessages();
    }
    static const TDEClientMargin* MarginOf(const TOptDealer& model, const std::string& code, int kind = 0)
    {
        for (const auto& m : model.ClientMargins)
            if (m->Code.str() == code && m->LimitKind == kind)
                return m.get();
        return nullptr;
    }
    // The saved file's section names in lower case.
    bool SavedHasSection(const std::string& section) const
    {
        std::string text = host->saved.at("W1");
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string wanted = "[" + section + "]";
        for (char& c : wanted)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text.find(wanted) != std::string::npos;
    }
};

TEST_F(ClientLeveragePageTest, AnEmptyListOffersTheGlobalEntryOnceAndRefusesAShownCode)
{
    struct LanguageCase
    {
        LANGID language;
        const char* title;
        const char* global;
        const char* exists;
    };
    const LanguageCase cases[] = {
        {kRussian, "Коды клиентов", "  [Глобально]  ", "Клиент с кодом C1 уже существует!"},
        {kEnglish, "Client codes", "  [Global]  ", "Client with a code C1 already exists!"},
    };
    for (const LanguageCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        SetBuildLanguage(c.language);
        vcl::SetTextLanguage(c.language);
        DropWindow();
        Library({"[GENERAL]"});
        ExpectMessageBox(IDOK, "", Cp1251(c.exists));
        ASSERT_TRUE(Session(
            [&](TformDealerEditor& w)
            {
                TClientLeveragePage& page = Page(w);
                vcl::TStringGrid& grid = *page.strGrdClientLimitAllow;
                EXPECT_EQ(GridRowTexts(grid), (std::vector<std::string>{"(" + Cp1251(c.title) + ")"}));
                Add(page, "", true, true);
                EXPECT_EQ(grid.Cells(0, grid.Row()), Cp1251(c.global));
                EXPECT_FALSE(page.cBoxTemplateMargin->Enabled());
                EXPECT_EQ(grid.Options() & vcl::goEditing, 0u);
                Add(page, "C1", false, false);
                EXPECT_EQ(grid.Cells(0, grid.Row()), "C1");
                EXPECT_TRUE(page.cBoxTemplateMargin->Enabled());
                Add(page, "C1", false, false);
                EXPECT_EQ(GridRowTexts(grid),
                          (std::vector<std::string>{"[" + Cp1251(c.title) + "]", Cp1251(c.global), "C1"}));
                // Records with every value not set: the file has no section for them.
                EXPECT_NE(MarginOf(*w.OptDealer(), "<GENERAL>"), nullptr);
                EXPECT_NE(MarginOf(*w.OptDealer(), "C1"), nullptr);
            }));
    }
}

TEST_F(ClientLeveragePageTest, AClientsLimitKindListIsCheckedNormalisedAndOffersItsKinds)
{
    struct Case
    {
        const char* typed;
        const char* stored; // null: refused
        const char* shown;
    };
    const Case cases[] = {
        {"T1, t3,Т2", "1,2,3", "T1, T2, T3"},
        {"T1,T1", nullptr, ""},
        {"1,2", nullptr, ""},
        {"X1", nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(FreshSessionOnC1({"[GENERAL]", "[clC1_margin]", "MinMargin=5"},
                                     c.stored == nullptr ? "Введено недопустимое значение" : "",
                                     [&](TformDealerEditor& w, TClientLeveragePage& page)
                                     {
                                         EXPECT_EQ(page.cBoxClientLimitKinds->ItemIndex(), 0);
                                         page.cBoxClientLimitKinds->SetItemIndex(1);
                                         page.cBoxClientLimitKinds->OnChange(page.cBoxClientLimitKinds);
                                         win32ui::testing::PumpMessages();
                                         PutAndLeave(w, *page.edtClientLimitKinds, c.typed);
                                         if (c.stored == nullptr)
                                         {
                                             EXPECT_EQ(w.ActiveControl(), page.edtClientLimitKinds);
                                             EXPECT_EQ(MarginOf(*w.OptDealer(), "C1")->LimitKinds, "0");
                                             page.edtClientLimitKinds->SetText("");
                                             return;
                                         }
                                         EXPECT_EQ(page.edtClientLimitKinds->Text(), c.shown);
                                         std::vector<std::string> kinds;
                                         for (int i = 0; i < page.cBoxClientLimitKindType->Items().Count(); ++i)
                                             kinds.push_back(page.cBoxClientLimitKindType->Items().Strings(i));
                                         EXPECT_EQ(kinds, (std::vector<std::string>{"T0", "T1", "T2", "T3"}));
                                     }));
        if (c.stored != nullptr)
        {
            EXPECT_EQ(MarginOf(*ReadBack(), "C1")->LimitKinds, c.stored);
        }
    }
}

TEST_F(ClientLeveragePageTest, WithAFurtherLimitKindShownTheBaseOnlySettingsAreDisabledForEveryClient)
{
    Library({"[GENERAL]", "LimitKinds=0,1", "[clC1_margin]", "MinMargin=5", "[clC2_margin]", "RstrTransfer=1"});
    EXPECT_FALSE(SessionOnC1(
        [&](TformDealerEditor&, TClientLeveragePage& page)
        {
            EXPECT_TRUE(page.cBoxClientCalcNegDeal->Enabled());
            page.cBoxClientLimitKindType->SetItemIndex(1);
            page.cBoxClientLimitKindType->OnChange(page.cBoxClientLimitKindType);
            win32ui::testing::PumpMessages();
            EXPECT_EQ(page.LimitKindNumber(), 1);
            for (const char* client : {"C1", "C2"})
            {
                SCOPED_TRACE(client);
                SelectRow(page, client);
                EXPECT_EQ(page.SelectedClientCode(), client);
                for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
                         page.cBoxClientCalcNegDeal, page.cBoxRstrCashDebtForComplexReportClient,
                         page.cBoxInformClientsAboutShortPosClient, page.cBoxClientNegDealClasses})
                    EXPECT_FALSE(c->Enabled()) << c->Name();
                EXPECT_TRUE(page.cBoxClientRstrTransfer->Enabled());
            }
        },
        false));
}

TEST_F(ClientLeveragePageTest, LinkingAClientToATemplateDropsItsOwnRecordAndUnlinkingGivesAFreshOne)
{
    Library({"[GENERAL]", "[clC1_margin]", "MinMargin=5", "RstrTransfer=1", "[clM1_margin_template]", "MinMargin=7"});
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor&, TClientLeveragePage& page)
        {
            EXPECT_EQ(page.cBoxTemplateMargin->ItemIndex(), 0);
            page.cBoxTemplateMargin->SetItemIndex(page.cBoxTemplateMargin->Items().IndexOf("M1"));
            page.cBoxTemplateMargin->OnChange(page.cBoxTemplateMargin);
            win32ui::testing::PumpMessages();
            EXPECT_EQ(page.cBoxTemplateMargin->Text(), "M1");
            EXPECT_EQ(page.edtClientLASMinMargin->Text(), "7");
            EXPECT_FALSE(page.edtClientLASMinMargin->Enabled());
            EXPECT_FALSE(page.cBoxClientRstrTransfer->Enabled());
        }));
    EXPECT_FALSE(SavedHasSection("clC1_Margin"));
    const auto linked = ReadBack();
    ASSERT_EQ(linked->TemplateMargins.size(), 1u);
    EXPECT_EQ(linked->TemplateMargins[0]->Clients().IndexOf("C1"), 0);

    Library({"[GENERAL]", "[clM1_margin_template]", "MinMargin=7", "Clients=C1"});
    DropWindow();
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor& w, TClientLeveragePage& page)
        {
            EXPECT_EQ(page.cBoxTemplateMargin->Text(), "M1");
            page.cBoxTemplateMargin->SetItemIndex(0);
            page.cBoxTemplateMargin->OnChange(page.cBoxTemplateMargin);
            win32ui::testing::PumpMessages();
            EXPECT_TRUE(page.cBoxClientRstrTransfer->Enabled());
            EXPECT_EQ(page.cBoxClientRstrTransfer->ItemIndex(), 0);
            const TDEClientMargin* fresh = MarginOf(*w.OptDealer(), "C1");
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(fresh->RstrTransfer, -1);
            EXPECT_EQ(fresh->MinMargin, -1);
        }));
    EXPECT_EQ(ReadBack()->TemplateMargins[0]->Clients().Count(), 0);
}

TEST_F(ClientLeveragePageTest, TheThreeWayCombosStoreTheirEncodingAndShowItAgain)
{
    Library({"[GENERAL]", "[clC1_margin]", "RstrNMBuy=1", "RstrTransfer=1", "CalcNegDeal=0"});
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor&, TClientLeveragePage& page)
        {
            struct Case
            {
                vcl::TComboBox* combo;
                int shown;
            };
            const Case cases[] = {
                {page.cBoxClientRestrNMBuy, 1}, {page.cBoxClientRstrTransfer, 1}, {page.cBoxClientCalcNegDeal, 2}};
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.combo->Name());
                EXPECT_EQ(c.combo->ItemIndex(), c.shown);
                c.combo->SetItemIndex(0);
                c.combo->OnChange(c.combo);
            }
            page.cBoxClientUseOrdersCorrelation->SetItemIndex(2);
            page.cBoxClientUseOrdersCorrelation->OnChange(page.cBoxClientUseOrdersCorrelation);
            page.cBoxClientUsePgo->SetItemIndex(1);
            page.cBoxClientUsePgo->OnChange(page.cBoxClientUsePgo);
        }));
    const auto back = ReadBack();
    const TDEClientMargin* m = MarginOf(*back, "C1");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->RstrNMBuy, 2);
    EXPECT_EQ(m->RstrTransfer, -1);
    EXPECT_EQ(m->BaseSettings().CalcNegDeal, -1);
    EXPECT_EQ(m->UseOrdersCorrelation, 0);
    EXPECT_EQ(m->UsePgo, 1);
}

TEST_F(ClientLeveragePageTest, TheNumberEditsStoreTheirValuesOrRefuseWithTheirMessage)
{
    struct Case
    {
        const char* name;
        vcl::TEdit* TClientLeveragePage::*edit;
        const char* typed;
        const char* message; // empty: taken
        double TDEClientMargin::*field;
        double stored;
        const char* shown;
    };
    using P = TClientLeveragePage;
    using M = TDEClientMargin;
    const Case cases[] = {
        {"prev negative", &P::edtClientLASPrevPricePercent, "-5", "", &M::PrevPricePercent, -1, ""},
        {"prev above 100", &P::edtClientLASPrevPricePercent, "150", "Недопустимый формат отклонения от цены закрытия",
         &M::PrevPricePercent, 10, "150"},
        {"last -50", &P::edtClientLASLastPricePercent, "-50", "", &M::LastPricePercent, -1, "-1"},
        {"last -200", &P::edtClientLASLastPricePercent, "-200", "", &M::LastPricePercent, -200, "-200"},
        {"last empty", &P::edtClientLASLastPricePercent, "", "", &M::LastPricePercent, -500, ""},
        {"min margin", &P::edtClientLASMinMargin, "", "", &M::MinMargin, -1, "-1"},
        {"min margin text", &P::edtClientLASMinMargin, "1.2.3", "Недопустимый формат минимального уровня маржи",
         &M::MinMargin, 5, "1.2.3"},
        // An empty rate is not set: the base or global rate applies.
        {"disc rate empty", &P::edtClientMinDiscRateLong, "", "", &M::MinDiscRateLong, kRateNotGiven, ""},
        {"disc rate 0", &P::edtClientMinDiscRateLong, "0", "", &M::MinDiscRateLong, 0, "0"},
        {"disc rate", &P::edtClientMinDiscRateLong, "0.25", "", &M::MinDiscRateLong, 0.25, "0.25"},
        {"disc rate above 1", &P::edtClientMinDiscRateLong, "1.5",
         "Недопустимый формат корректировки минимального дисконта", &M::MinDiscRateLong, 0.5, "1.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*c.message == 0,
                  FreshSessionOnC1(
                      {"[GENERAL]", "[ShortCheck]", "PrevPricePercent=5", "LastPricePercent=5", "[clC1_margin]",
                       "MinMargin=5", "PrevPricePercent=10", "LastPricePercent=10", "MinDiscRateLong=0.5"},
                      c.message,
                      [&](TformDealerEditor& w, TClientLeveragePage& page)
                      {
                          vcl::TEdit& edit = *(page.*c.edit);
                          EXPECT_TRUE(edit.Enabled());
                          PutAndLeave(w, edit, c.typed);
                          EXPECT_EQ(edit.Text(), Cp1251(c.shown));
                          EXPECT_EQ(MarginOf(*w.OptDealer(), "C1")->*c.field, c.stored);
                          if (*c.message != 0)
                          {
                              EXPECT_EQ(w.ActiveControl(), &edit);
                              edit.SetText("1");
                              w.bBtnCancel->SetFocus();
                          }
                      },
                      *c.message == 0));
        // A stored -1 is the not-set of these fields but LastPricePercent's
        // (-500): the file keeps what the writer writes for it.
        if (*c.message == 0 && c.stored != -1)
        {
            const auto back = ReadBack();
            EXPECT_EQ(MarginOf(*back, "C1")->*c.field, c.stored);
        }
    }
}

// A client without its own minimum discount rate takes the global one: the
// edit is empty, and stays out of the file; a rate of 0 is one of its own.
TEST_F(ClientLeveragePageTest, AMinimumDiscountRateNotSetShowsEmptyAndAZeroIsKept)
{
    Library({"[GENERAL]", "[clC1_margin]", "MinDiscRateShort=0", "MinMargin=5"});
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor& w, TClientLeveragePage& page)
        {
            EXPECT_EQ(page.edtClientMinDiscRateLong->Text(), "");
            EXPECT_EQ(page.edtClientMinDiscRateShort->Text(), "0");
            PutAndLeave(w, *page.edtClientMinDiscRateLong, "");
            EXPECT_EQ(MarginOf(*w.OptDealer(), "C1")->MinDiscRateLong, kRateNotGiven);
        }));
    EXPECT_NE(host->saved["W1"].find("\r\nMinDiscRateShort=0\r\n"), std::string::npos) << host->saved["W1"];
    EXPECT_EQ(host->saved["W1"].find("MinDiscRateLong"), std::string::npos) << host->saved["W1"];
    EXPECT_EQ(MarginOf(*ReadBack(), "C1")->MinDiscRateShort, 0);

    ASSERT_TRUE(SessionOnC1([&](TformDealerEditor& w, TClientLeveragePage& page)
                            { PutAndLeave(w, *page.edtClientMinDiscRateShort, " "); }));
    EXPECT_EQ(host->saved["W1"].find("MinDiscRate"), std::string::npos) << host->saved["W1"];
    EXPECT_EQ(MarginOf(*ReadBack(), "C1")->MinDiscRateShort, kRateNotGiven);
}

TEST_F(ClientLeveragePageTest, ARateBelowHalfIsAskedForAndNoKeepsTheOldText)
{
    Library({"[GENERAL]", "[clC1_margin]", "MDPlusMinMarginCalcRate=0.7"});
    ExpectMessageBox(IDNO, "", Cp1251("Установить значение меньше 0.5?"));
    EXPECT_TRUE(SessionOnC1(
        [&](TformDealerEditor& w, TClientLeveragePage& page)
        {
            vcl::TEdit& edit = *page.edtClientLASMDPlusMinMarginCalcRate;
            PutAndLeave(w, edit, "0.3");
            EXPECT_EQ(edit.Text(), "0.7");
            EXPECT_EQ(w.ActiveControl(), &edit);
            EXPECT_DOUBLE_EQ(MarginOf(*w.OptDealer(), "C1")->MDPlusMinMarginCalcRate, 0.7);
            Away(w);
        }));
    EXPECT_DOUBLE_EQ(MarginOf(*ReadBack(), "C1")->MDPlusMinMarginCalcRate, 0.7);
    ExpectMessageBox(IDYES, "", Cp1251("Установить значение меньше 0.5?"));
    EXPECT_TRUE(SessionOnC1(
        [&](TformDealerEditor& w, TClientLeveragePage& page)
        {
            vcl::TEdit& edit = *page.edtClientLASMDPlusMinMarginCalcRate;
            PutAndLeave(w, edit, "0.3");
            EXPECT_EQ(edit.Text(), "0.3");
        }));
    EXPECT_DOUBLE_EQ(MarginOf(*ReadBack(), "C1")->MDPlusMinMarginCalcRate, 0.3);
}

TEST_F(ClientLeveragePageTest, AFixedLossLimitNeedsItsCurrency)
{
    Library({"[GENERAL]", "[clC1_margin]", "MinMargin=1"});
    ExpectMessageBox(IDOK, "", Cp1251("Не указана валюта!"));
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor& w, TClientLeveragePage& page)
        {
            Focus(*page.edtClientLossLimitValue);
            page.edtClientLossLimitValue->SetText("100");
            page.cBoxClientLossLimitStyle->SetItemIndex(1);
            page.cBoxClientLossLimitStyle->OnChange(page.cBoxClientLossLimitStyle);
            Away(w);
            EXPECT_EQ(w.ActiveControl(), page.edtClientLossLimitCurrency);
            EXPECT_EQ(MarginOf(*w.OptDealer(), "C1")->LossLimit, -1);
            page.edtClientLossLimitCurrency->SetText("usd");
            Away(w);
        }));
    const auto back = ReadBack();
    const TDEClientMargin* m = MarginOf(*back, "C1");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->LossLimit, 100);
    EXPECT_EQ(m->LossLimitUnit, "usd");
}

TEST_F(ClientLeveragePageTest, AClientWithItsOwnMarginalListCannotIgnoreTheLibrarysList)
{
    Library({"[GENERAL]", "[LimitAllowedSecurity]", "TQBR=SBER", "[clC1_margin]", "IgnoreLimitSecurity=1", "TQBR=GAZP",
             "[clC2_margin]", "MinMargin=1"});
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor&, TClientLeveragePage& page)
        {
            EXPECT_FALSE(page.cBoxClientIgnoreLimitSecurity->Enabled());
            EXPECT_FALSE(page.cBoxClientIgnoreLimitSecurity->Checked());
            SelectRow(page, "C2");
            EXPECT_TRUE(page.cBoxClientIgnoreLimitSecurity->Enabled());
            EXPECT_FALSE(page.cBoxClientIgnoreRestShortSecurity->Enabled());
        }));
    EXPECT_FALSE(MarginOf(*ReadBack(), "C1")->IgnoreLimitSecurity);
}

TEST_F(ClientLeveragePageTest, TheShortCheckGroupFollowsTheMarginalListsAndFlags)
{
    // Shown, the flags stay as the file holds them; only a group the
    // person's change left disabled clears them.
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        bool clearWhenDisabled;
        bool enabled;
        int item;
        bool restricted;
        bool volume;
    };
    const Case cases[] = {
        {"no marginal lists", {"[ShortCheck]", "Restricted=1"}, false, false, 1, true, false},
        {"no marginal lists left", {"[ShortCheck]", "Restricted=1"}, true, false, 0, false, false},
        {"restricted first",
         {"[ShortCheck]", "Restricted=1", "Volume=1", "[AssetSecurities]", "TQBR=SBER"},
         true,
         true,
         1,
         true,
         true},
        {"by volume", {"[ShortCheck]", "Volume=1", "[LimitAllowedSecurity]", "TQBR=SBER"}, true, true, 2, false, true},
        {"joint money limit",
         {"UseOnlyMoneyLimitForOldMargin=1", "[LimitAllowedSecurity]", "TQBR=SBER"},
         true,
         false,
         0,
         false,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DropWindow();
        std::vector<std::string> lines = {"[GENERAL]"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        Library(lines);
        EXPECT_FALSE(Session(
            [&](TformDealerEditor& w)
            {
                TClientLeveragePage& page = Page(w);
                auto* group = new vcl::TRadioGroup(&page);
                group->SetParent(&page);
                for (const char* item : {"a", "b", "c"})
                    group->Items().Add(item);
                EnableShortCheckGroup(*group, *w.OptDealer(), c.clearWhenDisabled);
                EXPECT_EQ(group->Enabled(), c.enabled);
                EXPECT_EQ(group->ItemIndex(), c.item);
                EXPECT_EQ(w.OptDealer()->Restricted, c.restricted);
                EXPECT_EQ(w.OptDealer()->Volume, c.volume);
            },
            false));
    }
}

TEST_F(ClientLeveragePageTest, DeletingAClientTakesItsLeverageAndCommissionData)
{
    Library({"[GENERAL]", "CheckClient=1", "[clC1]", "CommissionType=1", "BrokerCommission=0.05", "[clC1_margin]",
             "MinMargin=5", "[clC2_margin]", "MinMargin=6"});
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данные по этому клиенту?"));
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            TClientLeveragePage& page = Page(w);
            SelectRow(page, "C2");
            page.bBtnClientLimitAllowDel->Click();
            win32ui::testing::PumpMessages();
            EXPECT_EQ(GridRowTexts(*page.strGrdClientLimitAllow),
                      (std::vector<std::string>{Cp1251("[Коды клиентов]"), "C1"}));
            EXPECT_EQ(page.SelectedClientCode(), "C1");
        }));
    const auto back = ReadBack();
    EXPECT_EQ(MarginOf(*back, "C2"), nullptr);
    EXPECT_NE(MarginOf(*back, "C1"), nullptr);
}

TEST_F(ClientLeveragePageTest, ABoardTagNeedsKnownClassesBeforeItIsStored)
{
    // Refused, back on the bad cell with its editor open; mended to TQBR.
    const RowGrid boardTags = {[](TClientLeveragePage& page) -> vcl::TStringGrid&
                               {
                                   page.pcClientTags->SetActivePage(page.tsClientBoardTag);
                                   return *page.strGrdClientBoardTag;
                               },
                               1, "TQBR", true};
    ExpectRowsRefusedUntilMended(
        {
            {"no classes", {"TG", ""}, "Не задан список классов"},
            {"an unknown class", {"TG", "TQBR,ZZZ"}, "Имеется недопустимый класс \"ZZZ\" в перечне: TQBR,ZZZ"},
            {"known classes", {"TG", "TQBR,SPBFUT"}, ""},
        },
        boardTags, &TMarginRecordLists::tags,
        [](const TBoardTag& tag, const RowCase& c)
        {
            EXPECT_EQ(tag.key, "TG");
            EXPECT_EQ(tag.value, *c.message != 0 ? "TQBR" : c.cells[1]);
        });
}

TEST_F(ClientLeveragePageTest, ACorrelationOfAnInstrumentWithItselfIsRefused)
{
    Library({"[GENERAL]", "[clC1_margin]", "UseCorrelation=1"});
    ExpectMessageBox(IDOK, "", Cp1251("Инструмент SBER встречается более одного раза!"));
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor& w, TClientLeveragePage& page)
        {
            page.pcClientTags->SetActivePage(page.tsClientAddCorrelation);
            ASSERT_NE(page.frmClientAddCorrelation, nullptr);
            vcl::TStringGrid& grid = *page.frmClientAddCorrelation->strGrdAddCorrelation;
            EXPECT_TRUE(grid.Enabled());
            PutRow(grid, {"SBER", "SBER", "OPEN", "", "0", "0"});
            grid.SetObjects(2, 1, reinterpret_cast<vcl::TObject*>(std::intptr_t{1}));
            Focus(grid);
            Away(w);
            EXPECT_TRUE(MarginOf(*w.OptDealer(), "C1")->Lists().correlations.empty());
            MendCell(w, grid, 1, 1, "GAZP");
            const TDEClientMargin* m = MarginOf(*w.OptDealer(), "C1");
            ASSERT_EQ(m->Lists().correlations.size(), 1u);
            EXPECT_EQ(m->Lists().correlations[0]->second, "GAZP");
            EXPECT_EQ(m->Lists().correlations[0]->mode, 1);
        }));
}

TEST_F(ClientLeveragePageTest, SecurityWeightsTakeEmptyVolumesAndRefuseADeviationAbove100)
{
    // Refused, the deviation is emptied.
    const RowGrid weights = {[](TClientLeveragePage& page) -> vcl::TStringGrid& { return *page.strGrdClientSW; }, 5, "",
                             false};
    ExpectRowsRefusedUntilMended(
        {
            {"a deviation of 100", {"SBER", "0.5", "2", "", "", "100"}, ""},
            {"a deviation of 101",
             {"SBER", "0.5", "2", "", "", "101"},
             "Имеются недопустимые значения по бумаге SBER\rОшибка: Недопустимая величина % отклонения дисконта"},
        },
        weights, &TMarginRecordLists::weights,
        [](const TSecurityWeight& weight, const RowCase&)
        {
            EXPECT_EQ(weight.longWeight, 0.5);
            EXPECT_EQ(weight.longVolume, -1);
        });
}

TEST_F(ClientLeveragePageTest, AClassRepeatedInTheT0WritingOffListIsRefused)
{
    Library({"[GENERAL]", "[clC1_margin]", "MinMargin=1"});
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: TQBR"));
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor& w, TClientLeveragePage& page)
        {
            page.pcClientTags->SetActivePage(page.tabClientClassesWithT0WritingOff);
            ASSERT_NE(page.frmClientClassesWithT0WritingOff, nullptr);
            vcl::TStringGrid& grid = *page.frmClientClassesWithT0WritingOff->strGrdClasses;
            grid.SetRowCount(3);
            grid.SetFixedRows(1);
            grid.SetCells(0, 1, "TQBR");
            grid.SetCells(0, 2, "TQBR");
            Focus(grid);
            Away(w);
            EXPECT_EQ(MarginOf(*w.OptDealer(), "C1")->Lists().ClassesWithT0WritingOff.Count(), 0);
            MendCell(w, grid, 0, 2, "SPBFUT");
            const TDEClientMargin* m = MarginOf(*w.OptDealer(), "C1");
            ASSERT_EQ(m->Lists().ClassesWithT0WritingOff.Count(), 2);
            EXPECT_GE(m->Lists().ClassesWithT0WritingOff.IndexOf("SPBFUT"), 0);
            EXPECT_GE(m->Lists().ClassesWithT0WritingOff.IndexOf("TQBR"), 0);
        }));
}

// Both tag-with-memo frames: their sheet, frame and the record's list.
struct TagMemoCase
{
    const char* name;
    vcl::TTabSheet* TClientLeveragePage::*sheet;
    TfrmTagWithMemo* TClientLeveragePage::*frame;
    TOwnedList<TCodeList> TMarginRecordLists::*list;
};
const TagMemoCase kTagMemoCases[] = {
    {"instruments by tag", &TClientLeveragePage::tsClientSecToBoard,
     &TClientLeveragePage::frmTagWithMemoClientSecToBoard, &TMarginRecordLists::secToBoard},
    {"common trading accounts", &TClientLeveragePage::tsClientAddCommonTrdAcc,
     &TClientLeveragePage::frmClientAddCommonTrdAcc, &TMarginRecordLists::addCommonTrdAcc},
};
const std::vector<std::string> kTagMemoLibrary = {
    "[GENERAL]",          "[clC1_margin]",           "UseCommonTrdAcc=1",       "sectoboard_TA=SBER",
    "sectoboard_TB=GAZP", "addcommontrdacc_TA=SBER", "addcommontrdacc_TB=GAZP",
};

TEST_F(ClientLeveragePageTest, AfterATagMemoEditTheFirstClickOnAnotherTagOnlyRefreshesTheMemo)
{
    for (const TagMemoCase& c : kTagMemoCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshSessionOnC1(
            kTagMemoLibrary, "",
            [&](TformDealerEditor& w, TClientLeveragePage& page)
            {
                page.pcClientTags->SetActivePage(page.*c.sheet);
                TfrmTagWithMemo* tags = page.*c.frame;
                ASSERT_NE(tags, nullptr);
                vcl::TStringGrid& grid = *tags->strGrdTagBoards;
                EXPECT_EQ(GridRowTexts(grid), (std::vector<std::string>{"[" + Cp1251("Теги") + "]", "TA", "TB"}));
                Focus(grid);
                grid.FocusCell(0, 1);
                EXPECT_EQ(vcl::Trim(tags->memParam->Text()), "SBER");
                EXPECT_TRUE(tags->memParam->Enabled());
                Focus(*tags->memParam);
                tags->memParam->SetText("SBER\r\nLKOH;MTSS");
                Focus(grid);
                const TDEClientMargin* m = MarginOf(*w.OptDealer(), "C1");
                const vcl::TStringList& stored = (m->Lists().*c.list)[0]->list;
                ASSERT_EQ(stored.Count(), 3);
                EXPECT_EQ(stored.Strings(1), "LKOH");
                EXPECT_EQ(stored.Strings(2), "MTSS");
                // The first click stays on the edited tag and shows its list again.
                grid.FocusCell(0, 2);
                EXPECT_EQ(grid.Row(), 1);
                EXPECT_EQ(vcl::Trim(tags->memParam->Text()), "SBER\r\nLKOH\r\nMTSS");
                grid.FocusCell(0, 2);
                EXPECT_EQ(grid.Row(), 2);
                EXPECT_EQ(vcl::Trim(tags->memParam->Text()), "GAZP");
            }));
    }
}

TEST_F(ClientLeveragePageTest, EscapeOnAnEmptiedTagAsksToDeleteIt)
{
    struct Case
    {
        int answer;
        std::size_t left;
    };
    for (const TagMemoCase& c : kTagMemoCases)
        for (const Case answer : {Case{IDYES, 1u}, Case{IDNO, 2u}})
        {
            SCOPED_TRACE(std::string(c.name) + (answer.answer == IDYES ? " yes" : " no"));
            DropWindow();
            Library(kTagMemoLibrary);
            ExpectMessageBox(answer.answer, "", Cp1251("Вы действительно хотите удалить данный тег расчётов?"));
            ASSERT_TRUE(SessionOnC1(
                [&](TformDealerEditor& w, TClientLeveragePage& page)
                {
                    page.pcClientTags->SetActivePage(page.*c.sheet);
                    vcl::TStringGrid& grid = *(page.*c.frame)->strGrdTagBoards;
                    Focus(grid);
                    grid.FocusCell(0, 2);
                    grid.SetEditorMode(true);
                    win32ui::testing::PumpMessages();
                    ASSERT_NE(grid.InplaceEditor(), nullptr);
                    grid.InplaceEditor()->SetText("");
                    win32ui::testing::PumpMessages();
                    win32ui::input::PressKey(grid.InplaceEditor()->Handle(), VK_ESCAPE);
                    win32ui::testing::PumpMessages();
                    const TOwnedList<TCodeList>& list = MarginOf(*w.OptDealer(), "C1")->Lists().*c.list;
                    EXPECT_EQ(list.size(), answer.left);
                    EXPECT_EQ(list[0]->code, "TA");
                }));
        }
}

TEST_F(ClientLeveragePageTest, InstrumentsWithoutCurrencyRiskTakeNoTypedCodeAndTheLastDeleteDisablesTheList)
{
    Library({"[GENERAL]", "[clC1_margin]", "InstrumentsWithoutCurrencyRisk_TQBR=SBER,GAZP",
             "InstrumentsWithoutCurrencyRisk_SPBFUT=<ALL>"});
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс? (SPBFUT)"));
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс? (TQBR)"));
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor& w, TClientLeveragePage& page)
        {
            page.pcClientTags->SetActivePage(page.TabClientInstrumentsWithoutCurrencyRisk);
            TfrmClassesWithAllSecurs* frame = page.frmClientInstrumentsWithoutCurrencyRisk;
            ASSERT_NE(frame, nullptr);
            vcl::TStringGrid& grid = *frame->strGrdClasses;
            EXPECT_EQ(GridRowTexts(grid), (std::vector<std::string>{"[" + Cp1251("Класс") + "]", "SPBFUT", "TQBR"}));
            // "<ALL>" shows as every instrument, a list in the memo.
            EXPECT_EQ(frame->rGrpSecType->ItemIndex(), 0);
            Focus(grid);
            grid.FocusCell(0, 2);
            EXPECT_EQ(frame->rGrpSecType->ItemIndex(), 1);
            EXPECT_NE(frame->memSecurs->Text().find("SBER"), std::string::npos);
            // Codes come only from Add.
            win32ui::ClearBeepLog();
            win32ui::input::Type(grid.Handle(), "A");
            win32ui::testing::PumpMessages();
            EXPECT_EQ(win32ui::BeepLog().size(), 1u);
            EXPECT_EQ(grid.Cells(0, 2), "TQBR");
            grid.FocusCell(0, 1);
            frame->bBtnClassDel->Click();
            frame->bBtnClassDel->Click();
            const TDEClientMargin* m = MarginOf(*w.OptDealer(), "C1");
            EXPECT_TRUE(m->Lists().instrumentsWithoutCurrencyRisk.empty());
            EXPECT_FALSE(frame->rGrpSecType->Enabled());
            EXPECT_EQ(frame->rGrpSecType->ItemIndex(), 1);
            EXPECT_FALSE(frame->memSecurs->Enabled());
            EXPECT_TRUE(vcl::Trim(frame->memSecurs->Text()).empty());
        }));
}

TEST_F(ClientLeveragePageTest, TheDiscountFramesEditTheRecordAndTheMarketRiskOnlyAtTheBaseKind)
{
    Library({"[GENERAL]", "LimitKinds=0,1", "[clC1_margin]", "MinMargin=5", "DiscountsTypeByClasses_1=TQBR"});
    ASSERT_TRUE(SessionOnC1(
        [&](TformDealerEditor& w, TClientLeveragePage& page)
        {
            ASSERT_NE(page.frmClientSecurityDiscounts, nullptr);
            ASSERT_NE(page.frmClientMarketRiskRate, nullptr);
            page.pcCWeight->SetActivePage(page.tsCDiscounts);
            TTFrameSecurityDiscounts& discounts = *page.frmClientSecurityDiscounts;
            EXPECT_TRUE(discounts.edtKLong->Enabled());
            Focus(*discounts.edtKLong);
            discounts.edtKLong->SetText("1.5");
            Away(w);
            EXPECT_EQ(MarginOf(*w.OptDealer(), "C1")->BaseDiscCoeff1, 1.5);
            page.pcCWeight->SetActivePage(page.TabClientMarketRiskRate);
            vcl::TStringGrid& risk = *page.frmClientMarketRiskRate->strGrdCommissionCurrency;
            EXPECT_TRUE(risk.Enabled());
            EXPECT_EQ(risk.Cells(1, 1), "TQBR");
            page.cBoxClientLimitKindType->SetItemIndex(1);
            page.cBoxClientLimitKindType->OnChange(page.cBoxClientLimitKindType);
            win32ui::testing::PumpMessages();
            SelectRow(page, "C1");
            EXPECT_FALSE(risk.Enabled());
            EXPECT_TRUE(discounts.edtKLong->Enabled());
        }));
}

TEST_F(ClientLeveragePageTest, CtrlSAndCtrlFFindAClientAndSelectItsRow)
{
    Library({"[GENERAL]", "[clAAA_margin]", "MinMargin=1", "[clABC_margin]", "MinMargin=2", "[clXYZ_margin]",
             "MinMargin=3"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            std::unique_ptr<TformSearching> own;
            if (SearchingDialog() == nullptr)
                own = std::make_unique<TformSearching>(nullptr);
            TClientLeveragePage& page = Page(w);
            vcl::TStringGrid& grid = *page.strGrdClientLimitAllow;
            for (const auto& [letter, code] : {std::pair<WORD, const char*>{'S', "XYZ"}, {'F', "ABC"}})
            {
                SCOPED_TRACE(code);
                SelectRow(page, "AAA");
                win32ui::testing::RunModal(
                    [&]
                    {
                        WORD key = letter;
                        page.strGrdClientLimitAllowKeyDown(&grid, key, vcl::ssCtrl);
                        return INT_PTR(0);
                    },
                    {TypeInto("edtValue", code), Click("bBtnSearch")});
                win32ui::testing::PumpMessages();
                EXPECT_EQ(grid.Cells(0, grid.Row()), code);
                EXPECT_EQ(page.SelectedClientCode(), code);
            }
        }));
}

// A code changed on this page is changed wherever the clients page's
// rename changes it: the templates' client lists too, so the client keeps
// its template and no template names a code that is gone.
TEST_F(ClientLeveragePageTest, ARenameReachesTheTemplatesClientListsAsOnTheClientsPage)
{
    Library({"[GENERAL]", "[clC1_margin]", "MinMargin=5", "[clT1_Client_Template]", "Clients=C1",
             "[clM1_margin_template]", "MinMargin=7", "Clients=C2", "[clC2_margin]", "MinMargin=6"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            TClientLeveragePage& page = Page(w);
            vcl::TStringGrid& grid = *page.strGrdClientLimitAllow;
            for (const auto& [from, to] : {std::pair<const char*, const char*>{"C1", "Z9"}, {"C2", "Z8"}})
            {
                grid.SetFocus();
                SelectRow(page, from);
                grid.SetEditorMode(true);
                win32ui::testing::PumpMessages();
                grid.InplaceEditor()->SetText(to);
                WORD key = VK_RETURN;
                grid.OnKeyDown(&grid, key, vcl::TShiftState{});
                win32ui::testing::PumpMessages();
            }
        }));
    const auto saved = ReadBack();
    ASSERT_EQ(saved->TemplateMargins.size(), 1u);
    EXPECT_EQ(saved->TemplateMargins[0]->Clients().IndexOf("Z8"), 0);
    EXPECT_EQ(saved->TemplateMargins[0]->Clients().IndexOf("C2"), -1);
    const TDEClient* t1 = saved->FastTemplateGeneral
                              ? static_cast<const TDEClient*>(saved->FastTemplateGeneral->FindByCode("T1"))
                              : nullptr;
    ASSERT_NE(t1, nullptr);
    ASSERT_TRUE(t1->Clients);
    EXPECT_EQ(t1->Clients->IndexOf("Z9"), 0);
    EXPECT_EQ(t1->Clients->IndexOf("C1"), -1);
    EXPECT_TRUE(SavedHasSection("clZ9_Margin"));
    EXPECT_FALSE(SavedHasSection("clC1_Margin"));
}

} // namespace
} // namespace scrivel::testing
