// The editor window's option tree: the sheet each node shows, the general
// switches that turn nodes off, what a node sets before its sheet's
// loader, the pictures, and the ways a person moves through it.
#include <map>

#include "EditorWindowFixture.h"
#include "dialogs/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

namespace scrivel::testing
{
namespace
{

using vcl::testing::PressKey;
using vcl::testing::SelectNode;
using win32ui::testing::AdvanceClock;

class OptionTree : public EditorWindowTest
{
};

enum class Switch
{
    None,
    CheckUser,
    ClientOrScale,
    SoftRestrictions,
};

// The variant a node chooses before its sheet's loader runs.
enum class Mode
{
    None,
    PriceLimit,
    AllowedSecurity,
    OrdersVolume,
    AllowedRPC,
    Template,
};

struct NodeCase
{
    const char* russian;
    const char* english;
    const char* sheet;
    Switch shownWhen;
    Mode mode;
    int value;
    // Whether the sheet's loader runs (a node that only leads to its
    // children has none).
    bool loads;
};

const NodeCase kNodes[] = {
    {"Общие параметры", "Common params", "tabGeneral", Switch::None, Mode::None, 0, true},
    {"Другие параметры", "Additional params", "tabOthers", Switch::None, Mode::None, 0, true},
    {"Брокерская комиссия", "Broker commission", "tabBrokerComis", Switch::None, Mode::None, 0, true},
    {"Классы", "Classes", "tabClasses", Switch::None, Mode::None, 0, true},
    {"Инструменты", "Securities", "tabSecurs", Switch::None, Mode::None, 0, true},
    {"Пользователи", "Users", "tabUsers", Switch::CheckUser, Mode::None, 0, true},
    {"Клиенты", "Clients", "tabNode", Switch::None, Mode::None, 0, false},
    {"Комиссия брокера", "Broker commission", "tabClients", Switch::ClientOrScale, Mode::None, 0, true},
    {"Замена кодов", "Substitute codes", "tabClientSubst", Switch::ClientOrScale, Mode::None, 0, true},
    {"Субброкеры", "Subbrokers", "tabSubBrokers", Switch::None, Mode::None, 0, true},
    {"Настройки \"плеча\"", "Leverage", "tabClientLAS", Switch::None, Mode::None, 0, true},
    {"Шаблоны", "Templates", "tabNode", Switch::None, Mode::None, 0, false},
    {"По комиссии", "by commission", "tabClientTemplates", Switch::None, Mode::Template, 0, true},
    {"По \"плечу\"", "by leverage", "tabClientTemplates", Switch::None, Mode::Template, 1, true},
    {"По ограничениям", "by restrictions", "tabTemplateRestrictions", Switch::None, Mode::Template, 2, true},
    {"Доп. теги расчётов", "Add. tags", "tabClientAddLimit", Switch::None, Mode::None, 0, true},
    {"Учёт операций срочного рынка", "Futures operations", "tabFutClientCodes", Switch::None, Mode::None, 0, true},
    {"Валюты денежных позиций", "Currency on limits", "tabCurrencies", Switch::None, Mode::None, 0, true},
    {"Ограничения на ...", "Restrictions", "tabMoreOptions", Switch::None, Mode::None, 0, false},
    {"Цены заявок", "Order prices", "tabPriceLimit", Switch::None, Mode::PriceLimit, 0, true},
    {"Корректировка лимитов", "Corr. limits", "tabLimitCorrection", Switch::None, Mode::None, 0, true},
    {"Использование \"плеча\"", "Leverage using", "tabLimitAllowedSecurity", Switch::None, Mode::None, 0, true},
    {"Настройки маржинального кредитования", "Margin options", "tabCreditLag", Switch::None, Mode::None, 0, true},
    {"Квалифицированные инвесторы", "Qualified investors", "tabCvalInvestors", Switch::None, Mode::None, 0, true},
    {"Доступные бумаги", "Allowed securities", "tabAllowedSecurity", Switch::None, Mode::AllowedSecurity, 0, true},
    {"По бумагам на счета", "By securities for account", "tabSecurityOnTrdAcc", Switch::None, Mode::None, 0, true},
    {"Минимальный размер клиентских средств", "Min. value for client", "tabMinValueClientAssets", Switch::None,
     Mode::None, 0, true},
    {"Объём заявок", "Order volumes", "tabOrdersVolume", Switch::None, Mode::OrdersVolume, 0, true},
    {"Типы заявок", "Order types", "tabOrdersType", Switch::None, Mode::None, 0, true},
    {"Операции РПС, РЕПО", "NDM, REPO operations", "tabAllowedRPC", Switch::None, Mode::AllowedRPC, 0, true},
    {"Дополнительные ограничения", "Additional restrictions", "tabMoreOptions", Switch::SoftRestrictions, Mode::None, 0,
     false},
    {"Цены заявок", "Order prices", "tabPriceLimit", Switch::SoftRestrictions, Mode::PriceLimit, 1, true},
    {"Доступные бумаги", "Allowed securities", "tabAllowedSecurity", Switch::SoftRestrictions, Mode::AllowedSecurity, 1,
     true},
    {"Объём заявок", "Order volumes", "tabOrdersVolume", Switch::SoftRestrictions, Mode::OrdersVolume, 1, true},
    {"Операции РПС, РЕПО", "NDM, REPO operations", "tabAllowedRPC", Switch::SoftRestrictions, Mode::AllowedRPC, 1,
     true},
};
static_assert(std::size(kNodes) == kOptionNodeCount);

void SetSwitches(TOptDealer& dealer, bool on)
{
    dealer.CheckUser = on;
    dealer.CheckClient = on;
    dealer.UseCommissionScale = false;
    dealer.CheckSoftRestrictions = on;
}

int ModeOf(const TformDealerEditor& w, Mode mode)
{
    switch (mode)
    {
    case Mode::PriceLimit:
        return w.PriceLimitSoftMode();
    case Mode::AllowedSecurity:
        return w.AllowedSecuritySoftMode();
    case Mode::OrdersVolume:
        return w.OrdersVolumeSoftMode();
    case Mode::AllowedRPC:
        return w.AllowedRPCSoftMode();
    case Mode::Template:
        return w.TemplateKind();
    case Mode::None:
        break;
    }
    return 0;
}

TEST_F(OptionTree, EachNodeShowsItsSheetWhenItsSwitchIsOnAndTheEmptySheetOtherwise)
{
    Open("W1", false,
         {Look(
              [](TformDealerEditor& w)
              {
                  std::map<vcl::TTabSheet*, int> loads;
                  for (int i = 0; i < w.pageOptions->PageCount(); ++i)
                  {
                      vcl::TTabSheet* sheet = w.pageOptions->Pages(i);
                      EXPECT_FALSE(sheet->TabVisible()) << sheet->Name();
                      w.SetSheetLoader(sheet, [&loads, sheet] { ++loads[sheet]; });
                  }
                  EXPECT_EQ(w.pageOptions->PageCount(), 29);
                  EXPECT_EQ(w.pageOptions->TabCount(), 0);
                  for (bool on : {false, true})
                  {
                      SetSwitches(*w.OptDealer(), on);
                      for (int i = 0; i < kOptionNodeCount; ++i)
                      {
                          const NodeCase& c = kNodes[i];
                          SCOPED_TRACE(std::to_string(i) + (on ? " on" : " off"));
                          EXPECT_EQ(w.treeOptions->Items().Item(i)->Text(), Cp1251(c.russian));
                          loads.clear();
                          w.SelectNode(i);
                          const bool shown = on || c.shownWhen == Switch::None;
                          vcl::TTabSheet* expected = shown ? w.Sheet(c.sheet) : w.tabEmpty;
                          ASSERT_NE(expected, nullptr) << c.sheet;
                          EXPECT_EQ(w.pageOptions->ActivePage(), expected) << w.pageOptions->ActivePage()->Name();
                          EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), i);
                          const int loaded = loads[expected];
                          EXPECT_EQ(loaded, shown && c.loads ? 1 : 0);
                          int all = 0;
                          for (const auto& entry : loads)
                          {
                              all += entry.second;
                          }
                          EXPECT_EQ(all, loaded) << "another sheet loaded";
                          if (shown && c.mode != Mode::None)
                          {
                              EXPECT_EQ(ModeOf(w, c.mode), c.value);
                          }
                      }
                  }
                  for (int i = 0; i < w.pageOptions->PageCount(); ++i)
                  {
                      w.SetSheetLoader(w.pageOptions->Pages(i), nullptr);
                  }
              }),
          Click("bBtnCancel")});
}

TEST_F(OptionTree, NodesThatOnlyLeadToTheirChildrenSayWhatTheChildrenHold)
{
    struct HintCase
    {
        LANGID build;
        int node;
        const char* first;
        const char* second;
    };
    const HintCase cases[] = {
        {kRussian, 6, "Выберите страницу с нужными", "параметрами клиентов"},
        {kRussian, 11, "Выберите страницу с нужными", "типами шаблонов"},
        {kEnglish, 6, "Select a page with required", "client parameters"},
        {kEnglish, 11, "Select a page with required", "template types"},
    };
    for (const HintCase& c : cases)
    {
        SCOPED_TRACE(c.second);
        SetBuildLanguage(c.build);
        vcl::SetTextLanguage(c.build);
        Open("W1", false,
             {Look(
                  [&](TformDealerEditor& w)
                  {
                      w.SelectNode(c.node);
                      EXPECT_EQ(w.pageOptions->ActivePage(), w.tabNode);
                      EXPECT_EQ(w.lblNodeDesc1->Caption(), Cp1251(c.first));
                      EXPECT_EQ(w.lblNodeDesc2->Caption(), Cp1251(c.second));
                      // The whole hint is shown, not cut to the empty text
                      // the label had when the form was made.
                      vcl::TCanvas canvas;
                      canvas.Font().Assign(w.lblNodeDesc2->Font());
                      EXPECT_GE(w.lblNodeDesc2->Width(), canvas.TextWidth(Cp1251(c.second)));
                      EXPECT_GT(w.lblNodeDesc2->Width(), 0);
                      EXPECT_EQ(w.treeOptions->Items().Item(c.node)->Text(),
                                Cp1251(c.build == kRussian ? kNodes[c.node].russian : kNodes[c.node].english));
                      w.SelectNode(30);
                      EXPECT_EQ(w.pageOptions->ActivePage(), w.tabEmpty);
                      EXPECT_EQ(w.lblEmpty->Caption(),
                                Cp1251(c.build == kRussian
                                           ? "Данные настройки отключены на странице \"общие параметры\""
                                           : "Settings data disabled on page \"common params\""));
                      w.OptDealer()->CheckSoftRestrictions = true;
                      w.SelectNode(30);
                      EXPECT_EQ(w.lblMoreOptions->Caption(),
                                Cp1251(c.build == kRussian ? "Выберите ограничения" : "Select restrictions"));
                  }),
              Click("bBtnCancel")});
        DropWindow();
    }
    vcl::SetTextLanguage(kRussian);
}

TEST_F(OptionTree, TheRestrictionTemplatesKeepTheTemplateNodeLastShown)
{
    Open("W1", false,
         {Look(
              [](TformDealerEditor& w)
              {
                  for (const auto& [before, kept] : {std::pair{13, 13}, std::pair{12, 12}})
                  {
                      w.SelectNode(before);
                      w.SelectNode(14);
                      EXPECT_EQ(w.TemplateKind(), 2);
                      EXPECT_EQ(w.TemplateNodeIndex(), kept);
                  }
                  // The soft and the hard price limits are one sheet, two
                  // variants: the node last chosen decides.
                  w.OptDealer()->CheckSoftRestrictions = true;
                  w.SelectNode(31);
                  EXPECT_EQ(w.pageOptions->ActivePage(), w.tabPriceLimit);
                  EXPECT_EQ(w.PriceLimitSoftMode(), 1);
                  w.SelectNode(19);
                  EXPECT_EQ(w.PriceLimitSoftMode(), 0);
              }),
          Click("bBtnCancel")});
}

TEST_F(OptionTree, TheGeneralSwitchesGreyTheNodesTheyTurnOff)
{
    struct PictureCase
    {
        const char* library;
        bool checkUser, checkClient, scale, soft;
        int node5, node6, soft30to34;
    };
    const PictureCase cases[] = {
        {"W1", true, false, false, false, kNodePictureOn, kNodePictureOff, kNodePictureOff},
        {"W2", false, true, false, false, kNodePictureOff, kNodePictureOn, kNodePictureOff},
        {"W1", false, false, true, true, kNodePictureOff, kNodePictureOn, kNodePictureOn},
    };
    for (const PictureCase& c : cases)
    {
        SCOPED_TRACE(c.library);
        Open(c.library, false,
             {Look(
                  [&](TformDealerEditor& w)
                  {
                      TOptDealer& d = *w.OptDealer();
                      // As loaded: W1 has CheckUser, W2 CheckClient.
                      EXPECT_EQ(w.treeOptions->Items().Item(5)->ImageIndex(),
                                d.CheckUser ? kNodePictureOn : kNodePictureOff);
                      d.CheckUser = c.checkUser;
                      d.CheckClient = c.checkClient;
                      d.UseCommissionScale = c.scale;
                      d.CheckSoftRestrictions = c.soft;
                      w.UpdateNodePictures();
                      vcl::TTreeNodes& nodes = w.treeOptions->Items();
                      EXPECT_EQ(nodes.Item(5)->ImageIndex(), c.node5);
                      EXPECT_EQ(nodes.Item(5)->SelectedIndex(), c.node5);
                      EXPECT_EQ(nodes.Item(6)->ImageIndex(), c.node6);
                      for (int i = 30; i <= 34; ++i)
                      {
                          EXPECT_EQ(nodes.Item(i)->ImageIndex(), c.soft30to34) << i;
                          EXPECT_EQ(nodes.Item(i)->SelectedIndex(), c.soft30to34) << i;
                      }
                      EXPECT_EQ(nodes.Item(0)->ImageIndex(), kNodePictureOn);
                      EXPECT_EQ(w.imgTree->Count(), 3);
                  }),
              Click("bBtnCancel")});
        DropWindow();
    }
}

TEST_F(OptionTree, ArrowsSwitchAfterTheDelayEnterAtOnceAndCodeOnlyWithTheFocus)
{
    Open("W1", false,
         {Look([](TformDealerEditor& w) { EXPECT_EQ(w.pageOptions->ActivePage(), w.tabGeneral); }),
          PressKey("treeOptions", VK_DOWN),
          Look(
              [](TformDealerEditor& w)
              {
                  EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), 1);
                  EXPECT_EQ(w.pageOptions->ActivePage(), w.tabGeneral) << "not before the delay";
                  AdvanceClock(49);
                  EXPECT_EQ(w.pageOptions->ActivePage(), w.tabGeneral);
                  AdvanceClock(1);
                  EXPECT_EQ(w.pageOptions->ActivePage(), w.tabOthers);
                  // A node selected from code while the focus is elsewhere
                  // shows nothing of its own.
                  w.bBtnOK->SetFocus();
                  w.treeOptions->SetSelected(w.treeOptions->Items().Item(3));
                  AdvanceClock(50);
                  EXPECT_EQ(w.pageOptions->ActivePage(), w.tabOthers);
              }),
          PressKey("treeOptions", VK_RETURN),
          Look(
              [](TformDealerEditor& w)
              {
                  EXPECT_EQ(w.pageOptions->ActivePage(), w.tabClasses);
                  EXPECT_TRUE(IsWindowVisible(w.Handle())) << "Enter is the tree's, not the window's";
              }),
          SelectNode("treeOptions", 2),
          Look([](TformDealerEditor& w) { EXPECT_EQ(w.pageOptions->ActivePage(), w.tabBrokerComis); }),
          Click("bBtnCancel")});
}

// A page's edit whose Exit check refuses "x", as the pages' checks do: its
// node selected again, the message, the focus back.
struct RefusingEdit
{
    TformDealerEditor* window;
    vcl::TEdit* edit;
    AnsiString stored;
    void Exit(vcl::TObject*)
    {
        const AnsiString typed = edit->Text();
        if (typed == "x")
        {
            window->SelectNode(0);
            ShowMessage(Cp1251("Неверное значение суммы: ") + typed);
            edit->SetFocus();
            return;
        }
        stored = edit->Text();
    }
    void Load() { edit->SetText(stored); }
};

TEST_F(OptionTree, AClickRunsTheExitCheckOfThePageFirstAndARefusalKeepsThePage)
{
    RefusingEdit refusing{};
    refusing.stored = "100";
    Open("W1", false,
         {Look(
              [&](TformDealerEditor& w)
              {
                  refusing.window = &w;
                  refusing.edit = new vcl::TEdit(&w);
                  refusing.edit->SetParent(w.tabGeneral);
                  refusing.edit->SetBounds(8, 8, 100, 21);
                  refusing.edit->OnExit = vcl::TNotifyEvent(&refusing, &RefusingEdit::Exit);
                  w.SetSheetLoader(w.tabGeneral, [&refusing] { refusing.Load(); });
                  refusing.edit->SetFocus();
                  refusing.edit->SetText("x");
                  ExpectMessageBox(IDOK, "", Cp1251("Неверное значение суммы: x"));
              }),
          SelectNode("treeOptions", 1),
          Look(
              [&](TformDealerEditor& w)
              {
                  AdvanceClock(50);
                  EXPECT_EQ(w.pageOptions->ActivePage(), w.tabGeneral);
                  EXPECT_EQ(w.treeOptions->Selected()->AbsoluteIndex(), 0);
                  EXPECT_TRUE(refusing.edit->Focused());
                  EXPECT_EQ(refusing.edit->Text(), "100") << "the page refilled from the stored value";
                  refusing.edit->SetText("250");
              }),
          SelectNode("treeOptions", 1),
          Look(
              [&](TformDealerEditor& w)
              {
                  EXPECT_EQ(w.pageOptions->ActivePage(), w.tabOthers);
                  EXPECT_EQ(refusing.stored, "250");
              }),
          Click("bBtnCancel")});
}

} // namespace
} // namespace scrivel::testing
