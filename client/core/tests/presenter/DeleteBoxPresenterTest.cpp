// The delete question of the plug-in base under the presenter: a person sees
// a real box whose buttons read the core's words, and a click on a button's
// peer answers the box as the button's own command.
#include "PresenterFixture.h"

#include "velcore/plugin/DeleteBox.h"

#include <QPushButton>

namespace qtpresenter::testing
{
namespace
{

struct DeleteBoxCase
{
    LANGID language;
    const char* caption;
    const char* text;
    const char* deleteLabel;
    const char* cancelLabel;
    bool clickDelete;
    int answer;
    const char* screenshot; // null: none
    const char* name;       // of the test case
};

void PrintTo(const DeleteBoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class DeleteBoxPresenter : public PresenterTest, public ::testing::WithParamInterface<DeleteBoxCase>
{
};

TEST_P(DeleteBoxPresenter, ItsButtonPeersReadTheCoresWordsAndAnswerAsTheirButtons)
{
    const DeleteBoxCase& c = GetParam();
    SetThreadLocale(MAKELCID(c.language, SORT_DEFAULT));
    std::string caption = c.caption;
    std::string text = c.text;
    const INT_PTR answer =
        RunWithSteps([&] { return static_cast<INT_PTR>(OnDeleteMessageBox(nullptr, caption, text, MB_OK)); },
                     {[&c](HWND box)
                      {
                          ASSERT_TRUE(win32ui::IsMessageBoxWindow(box));
                          // The buttons keep their ids: 1 is the one that deletes.
                          auto* remove = PeerAs<QPushButton>(GetDlgItem(box, IDOK));
                          auto* cancel = PeerAs<QPushButton>(GetDlgItem(box, IDCANCEL));
                          ASSERT_NE(remove, nullptr);
                          ASSERT_NE(cancel, nullptr);
                          EXPECT_EQ(remove->text(), QString::fromUtf8(c.deleteLabel));
                          EXPECT_EQ(cancel->text(), QString::fromUtf8(c.cancelLabel));
                          EXPECT_TRUE(remove->isVisible());
                          EXPECT_TRUE(cancel->isVisible());
                          if (c.screenshot != nullptr)
                              Shot(box, c.screenshot);
                          QTest::mouseClick(c.clickDelete ? remove : cancel, Qt::LeftButton);
                      }});
    EXPECT_EQ(answer, c.answer);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].answer, c.answer);
    EXPECT_EQ(log[0].caption, c.caption);
}

// The box's texts are code page 1251 bytes, as the core hands them to the
// model; the peers' labels are what Qt shows (UTF-8 here).
INSTANTIATE_TEST_SUITE_P(
    Languages, DeleteBoxPresenter,
    ::testing::Values(DeleteBoxCase{1033, "News agencies", "Delete the news agency \"Interfax\"?", "Delete", "Cancel",
                                    true, IDOK, "delete-box", "EnglishDelete"},
                      DeleteBoxCase{1033, "News agencies", "Delete the news agency?", "Delete", "Cancel", false,
                                    IDCANCEL, nullptr, "EnglishCancel"},
                      DeleteBoxCase{1049, "\xc0\xe3\xe5\xed\xf2\xf1\xf2\xe2\xe0",
                                    "\xd3\xe4\xe0\xeb\xe8\xf2\xfc \xe0\xe3\xe5\xed\xf2\xf1\xf2\xe2\xee?", "Удалить",
                                    "Отмена", true, IDOK, "delete-box-ru", "RussianDelete"}),
    [](const ::testing::TestParamInfo<DeleteBoxCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qtpresenter::testing
