/*
 * Mounts the page on a model read from a case's lines, drives it through focus changes and row
 * selection, and checks the outcome by writing the model out again. Load has to run first, since
 * it creates the model and page that the other methods use. Input goes through the page's
 * controls, while Section reads the model alone, so text still being edited shows there once the
 * page has stored it.
 */
#include "TemplatesFixture.h"

#include "PageSteps.h"
#include "dialogs/Dialogs.h"
#include "frames/Instances.h"
#include "text/MemIniFile.h"
#include "reader/ReadOptDealer.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "writer/WriteOptDealer.h"

namespace scrivel::testing
{

#define TEST_FORM TTemplatesTestForm
#define TEST_FORM_FIELDS "pages/templates/TemplatesTestFormFields.def"
#define TEST_FORM_ROWS "pages/templates/TemplatesTestForm.def"
#include "TestFormDefine.h"

void TemplatesTest::Load(const std::vector<std::string>& lines, int kind)
{
    TMemIniFileEx file("");
    vcl::TStringList text;
    for (const std::string& line : lines)
        text.Add(Cp1251(line.c_str()));
    file.ParseLines(text);
    // The focus leaves the old page before it goes.
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    // On the first Load page is null and delete does nothing. Later the page goes before the model
    // it was mounted on is replaced.
    delete page;
    page = nullptr;
    model = std::make_unique<TOptDealer>();
    ReadWholeFile(file, *model);
    page = MountTemplatesPage(form->tsTemplates, *model, kind);
    win32ui::testing::PumpMessages();
}

void TemplatesTest::Select(const std::string& code)
{
    vcl::TStringGrid& grid = *page->strGrdTemplates;
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.Cells(0, r) == code)
        {
            grid.SetRow(r);
            win32ui::testing::PumpMessages();
            return;
        }
    ADD_FAILURE() << "no template " << code;
}

void TemplatesTest::TypeAndLeave(vcl::TCustomEdit& edit, const std::string& text)
{
    edit.SetFocus();
    win32ui::testing::PumpMessages();
    edit.SetText(Cp1251(text.c_str()));
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
}

std::string TemplatesTest::Section(const std::string& name) const
{
    TMemIniFileEx file("");
    vcl::TStringList none;
    // A failed write is reported but does not stop the test.
    EXPECT_TRUE(WriteOptDealer(file, *model, none));
    if (!file.SectionExists(name))
        return "-";
    vcl::TStringList lines;
    file.ReadSectionValues(name, lines);
    return Lines(lines);
}

} // namespace scrivel::testing
