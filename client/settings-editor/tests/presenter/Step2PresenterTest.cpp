// The three-column frame and the margin securities dialog under the
// presenter.
#include <memory>

#include "BuildLanguagePresenter.h"
#include "PresenterFixture.h"
#include "VclFixture.h"
#include "frames/MarginSecurity.h"
#include "frames/lists/TableWith3Cols.h"
#include "model/ClientIndex.h"
#include "model/RecordList.h"
#include "resources/Texts.h"

namespace
{

using vcl::testing::Cp1251;

// Checks that a grid frame and a margin dialog show the records they are handed, and takes a
// picture of each. Both tests build their lists in memory, pass them to the window by reference or
// pointer, show it, pump messages and only then count grid rows and shoot. The lists stay local to
// the test and are declared before the form, so they outlive the window that reads them.
class Step2PresenterTest : public scrivel::testing::BuildLanguagePresenterTest
{
};

TEST_F(Step2PresenterTest, TheThreeColumnFrameWithCounterpartyLimits)
{
    scrivel::TOwnedList<scrivel::TThreeStringsStruct> list;
    scrivel::AddRecord(list, new scrivel::TThreeStringsStruct{"MC0001900000", "1000000", "T0"});
    scrivel::AddRecord(list, new scrivel::TThreeStringsStruct{"MC0002500000", "250000", "T1"});
    scrivel::AddRecord(list, new scrivel::TThreeStringsStruct{"MC0003300000", "75000", "T2"});
    auto form = std::make_unique<vcl::TForm>(vcl::Application);
    form->SetCaption(Cp1251("Лимиты на контрагентов"));
    form->SetBounds(60, 60, 496, 276);
    form->SetClientWidth(496);
    form->SetClientHeight(276);
    // The form is passed as owner as well as set as parent, which is why the frame is a bare
    // pointer that the test never deletes.
    auto* frame = new scrivel::TfrmTableWith3Cols(form.get());
    frame->SetParent(form.get());
    frame->SetBounds(8, 8, 480, 260);
    frame->SetInstanceCaption(Cp1251("Лимиты на контрагентов"));
    const scrivel::TRecordLife owner;
    frame->SetDataAndRefill(&owner, &list, {Cp1251("Контрагент"), Cp1251("Лимит"), Cp1251("Вид лимита")}, {});
    form->Show();
    Pump();
    // One header row plus the three records added above gives 4.
    EXPECT_EQ(frame->sGrid->RowCount(), 4);
    Shot(form->Handle(), "table-with-3-cols");
}

TEST_F(Step2PresenterTest, TheMarginSecuritiesDialog)
{
    scrivel::TOwnedList<scrivel::TDEClientMargin> clientMargins;
    scrivel::TOwnedList<scrivel::TDEClientMargin> templateMargins;
    scrivel::TFastDEClientMarginLimitKind clientIndex{64};
    scrivel::TFastDEClientMarginLimitKind templateIndex{64};
    scrivel::TDEClientMargin* global = scrivel::AddRecord(templateMargins, scrivel::NewClientMargin("<GENERAL>", 0));
    // The <GENERAL> template gets two class entries, and the row count checked at the end depends
    // on that number.
    for (const auto& [code, list] : {std::pair{"TQBR", "<ALL>"}, std::pair{"TQOB", "SU26238RMFS4, SU26240RMFS0"}})
    {
        global->MutableLists().classValues.push_back(std::make_unique<scrivel::TAllowedSecurity>());
        global->Lists().classValues.back()->classCode = code;
        global->Lists().classValues.back()->list = list;
    }
    global->MutableLists().securityValues.push_back(std::make_unique<scrivel::TAllowedSecurity>());
    global->Lists().securityValues.back()->classCode = "SBER";
    global->Lists().securityValues.back()->list = "<ALL>";
    // The codes are in the indexes before Load, which receives both indexes together with the
    // margin lists.
    templateIndex.FindOrAdd("<GENERAL>", 2);
    templateIndex.FindOrAdd("MARGIN1", 2);
    clientIndex.FindOrAdd("CLIENT01", 1);
    auto form = std::make_unique<scrivel::TformDealerEditMarginSecurity>(vcl::Application);
    form->Load(clientMargins, clientIndex, templateMargins, templateIndex, "0,1,2");
    form->Show();
    Pump();
    form->Refresh();
    Pump();
    // The header plus the entries for TQBR and TQOB make 3; the SBER entry went into
    // securityValues and is not counted here.
    EXPECT_EQ(form->frmClasses->strGrdClasses->RowCount(), 3);
    Shot(form->Handle(), "margin-securities");
}

} // namespace
