// The security classes catalog window as an administrator sees it under the
// presenter: three classes in the table's list, each cell's peer showing the
// model's own text; a click on a row's peer reaches the table as the list's
// selection notice and selects that class in the model; and a screenshot of
// the window for people to look at.
#include "common/catalogs/CatalogMivoClass.h"
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include <rowvane.h>

#include <QTableView>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinClassesFrame";
constexpr const char* FRAME_TITLE = "Security classes";

// One class row of the table reply, with every part.
void AddClass(CAlert& rows, int id, const std::string& code, const std::string& name, int type, std::int64_t behavior,
              const std::string& disabled)
{
    CAlert row;
    row << id << code << name << std::string() << 3 << std::string("MOEX") << 0 << disabled << name << type << 0
        << behavior << std::int64_t{0};
    rows << row;
}

class ClassesCatalogPresenter : public korrin_presenter::CatalogFramePresenter<korrin_test::TestMivo, CCatalogMivoClass>
{
protected:
    ClassesCatalogPresenter() { width_ = 1300; }
    void SetUp() override
    {
        PresenterTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrame(FRAME_CLASS, FRAME_TITLE));
        ConnectPlugin();

        catalog_ = std::make_unique<CCatalogMivoClass>(plugin_->GetPluginGlobalInfo(), false);
        plugin_->AddCatalog(catalog_.get());
        CAlert rows;
        AddClass(rows, 12, "SBR", "Shares of the first level", 1, 0x1, "n");
        AddClass(rows, 14, "FUT", "Futures", 3, 0x8 | 0x10, "n");
        AddClass(rows, 27, "OLD", "Retired bonds", 2, 0, "y");
        ASSERT_NO_FATAL_FAILURE(ShowRows(rows, 3, FRAME_TITLE));
    }
};

TEST_F(ClassesCatalogPresenter, TheWindowShowsTheThreeClassesAsTheModelDoes)
{
    QTableView* view = ListPeer();
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, List(), 3));
    // Every cell's peer shows the model's text, captions included.
    const int codeColumn = korrin_presenter::ColumnCaptioned(view, "Class code");
    ASSERT_GE(codeColumn, 0) << "no \"Class code\" column";
    const int fixed = GetNFixedRows(List());
    std::vector<std::string> codes;
    for (int row = 0; row < 3; ++row)
    {
        char cell[32] = {};
        GetCellText(List(), fixed + row, codeColumn, cell, sizeof cell);
        codes.push_back(cell);
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"FUT", "OLD", "SBR"}));
    Shot(frame_, "security-classes-catalog");
}

TEST_F(ClassesCatalogPresenter, AClickOnARowPeerSelectsThatClass)
{
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    const int codeColumn = korrin_presenter::ColumnCaptioned(view, "Class code");
    ASSERT_GE(codeColumn, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectClickSelectsRow(view, 2, codeColumn));
    // The model selected the class of the clicked row: its code is the
    // peer's text of that row.
    const auto* selected = static_cast<const CInfoSecClassInternal*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(QString::fromStdString(selected->m_code),
              view->model()->index(2, codeColumn).data(Qt::DisplayRole).toString());
    Shot(frame_, "security-classes-catalog-selected");
}

KORRIN_LAYOUT_CASES(ClassesCatalogPresenter, "classes");
} // namespace
