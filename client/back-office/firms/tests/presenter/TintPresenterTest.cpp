// A refused field as an administrator sees it under the presenter: an edit
// panel whose code field, drop-down list, date picker, check box and push
// button are marked shows each on the tint of a refused value (the fields on
// light red, the buttons' texts in red), and each comes back to its normal
// look when its mark goes. A screenshot of the marked panel is written for
// people to look at.
#include "tests/CatalogTemplateTestSupport.h"
#include "firms/DlgFirms.h"
#include "tests/KorrinTestSupport.h"
#include "PresenterFixture.h"

#include <commctrl.h>

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <memory>

namespace
{
// Reddish: the red part well above the others, as the tint makes a white
// field or a black text.
bool Reddish(QColor c)
{
    return c.red() > 200 && c.green() < c.red() - 40 && c.blue() < c.red() - 40;
}

class TintPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        m_host = template_test::CreateHost(520);
        SetWindowPos(m_host, nullptr, 0, 0, 520, 330, SWP_NOMOVE | SWP_NOZORDER);
        korrin_test::TestMivo::Launch launch;
        launch.window = m_host;
        m_plugin.StartAs(launch);
        m_panel = std::make_unique<CDlgFirms>(nullptr, nullptr, m_plugin.GetPluginGlobalInfo());
        ASSERT_NE(m_panel->CreateDlg(m_host, SW_SHOW), nullptr);
        HWND panel = m_panel->GetHwnd();
        MoveWindow(panel, 0, 0, 500, 290, TRUE);
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES};
        InitCommonControlsEx(&controls);
        m_code = GetDlgItem(panel, CDlgFirms::IDC_CODE);
        SetWindowTextA(m_code, "F,1");
        Label(panel, "Market:", 190);
        m_combo = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 110, 188, 150, 80, panel,
                                  nullptr, nullptr, nullptr);
        SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Moscow"));
        SendMessageA(m_combo, CB_SETCURSEL, 0, 0);
        Label(panel, "Valid from:", 220);
        m_picker = CreateWindowExA(0, "SysDateTimePick32", "", WS_CHILD | WS_VISIBLE, 110, 218, 150, 22, panel,
                                   nullptr, nullptr, nullptr);
        m_check = CreateWindowExA(0, "Button", "Active", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 110, 250, 100, 20,
                                  panel, nullptr, nullptr, nullptr);
        m_push = CreateWindowExA(0, "Button", "Choose...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 270, 187, 90, 24,
                                 panel, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_combo && m_picker && m_check && m_push);
        Pump();
    }
    void TearDown() override
    {
        Pump();
        if (m_panel)
            m_panel->DestroyWindow();
        m_panel.reset();
        DestroyWindow(m_host);
        Pump();
        PresenterTest::TearDown();
    }
    static void Label(HWND parent, const char* text, int y)
    {
        CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE, 10, y + 2, 95, 16, parent, nullptr, nullptr,
                        nullptr);
    }
    // The colour the peer shows in its field, right of a short text and
    // left of a drop-down button.
    static QColor FieldPixel(HWND control)
    {
        QWidget* peer = qtpresenter::PeerOf(control);
        if (peer == nullptr)
            return {};
        const QImage picture = peer->grab().toImage();
        return picture.pixelColor(picture.width() * 2 / 3, picture.height() / 2);
    }
    static QColor TextColour(HWND button)
    {
        auto* peer = qobject_cast<QAbstractButton*>(qtpresenter::PeerOf(button));
        return peer == nullptr ? QColor() : peer->palette().color(QPalette::ButtonText);
    }
    static QColor LabelColour(HWND button)
    {
        auto* peer = qobject_cast<QAbstractButton*>(qtpresenter::PeerOf(button));
        return peer == nullptr ? QColor() : peer->palette().color(QPalette::WindowText);
    }

    korrin_test::TestMivo m_plugin;
    HWND m_host = nullptr;
    std::unique_ptr<CDlgFirms> m_panel;
    HWND m_code = nullptr;
    HWND m_combo = nullptr;
    HWND m_picker = nullptr;
    HWND m_check = nullptr;
    HWND m_push = nullptr;
};

TEST_F(TintPresenter, MarkedFieldsAndButtonsShowTheTintUntilTheirMarksGo)
{
    HWND fields[] = {m_code, m_combo, m_picker};
    for (HWND field : fields)
        EXPECT_FALSE(Reddish(FieldPixel(field))) << "unmarked " << korrin::edit::ClassNameOf(field);
    EXPECT_FALSE(Reddish(TextColour(m_push)));
    EXPECT_FALSE(Reddish(LabelColour(m_check)));

    m_panel->AddInvalidField(m_code, m_code, "The code holds a character a firm code cannot have.");
    for (HWND control : {m_combo, m_picker, m_check, m_push})
        m_panel->AddInvalidField(control, control, "marked");
    m_panel->ShowFirstMessage();
    Pump();
    for (HWND field : fields)
        EXPECT_TRUE(Reddish(FieldPixel(field)))
            << korrin::edit::ClassNameOf(field) << ": " << FieldPixel(field).name().toStdString();
    EXPECT_TRUE(Reddish(TextColour(m_push))) << TextColour(m_push).name().toStdString();
    EXPECT_TRUE(Reddish(LabelColour(m_check))) << LabelColour(m_check).name().toStdString();
    // The model and its peer agree on what the combo box shows.
    char shown[32] = {};
    GetWindowTextA(m_combo, shown, sizeof shown);
    EXPECT_STREQ(shown, "Moscow");
    Shot(m_host, "marked-fields");

    m_panel->ClearInvalidFields();
    Pump();
    for (HWND field : fields)
        EXPECT_FALSE(Reddish(FieldPixel(field))) << "unmarked again " << korrin::edit::ClassNameOf(field);
    EXPECT_FALSE(Reddish(TextColour(m_push)));
    EXPECT_FALSE(Reddish(LabelColour(m_check)));
}
} // namespace
