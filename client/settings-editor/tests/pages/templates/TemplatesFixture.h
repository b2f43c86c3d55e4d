// The fixture of the templates page: a recording host whose classes are
// TQBR and SPBFUT and whose delimiter is "|", the recording main window,
// a library read from the case's lines by the editor's reader, and the
// tests' form with the page mounted for a template kind. Message boxes are
// answered with ExpectMessageBox.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "PageFormFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "model/ClientIndex.h"
#include "model/DealerEditorTypes.h"
#include "pages/templates/TemplatesPage.h"
#include "vcl/ComCtrls.h"

namespace scrivel::testing
{

#define TEST_FORM TTemplatesTestForm
#define TEST_FORM_FIELDS "pages/templates/TemplatesTestFormFields.def"
#include "TestFormDeclare.h"

// A library of the two commission templates T1 and T2, T1 with these lines
// of its own.
inline std::vector<std::string> TwoCommissionTemplates(std::initializer_list<const char*> firstOwn = {})
{
    std::vector<std::string> lines = {"[GENERAL]", "[clT1_Client_Template]", "CommissionType=1"};
    lines.insert(lines.end(), firstOwn.begin(), firstOwn.end());
    lines.insert(lines.end(), {"[clT2_Client_Template]", "CommissionType=1"});
    return lines;
}

class TemplatesTest : public ListPagesTest<TTemplatesTestForm>
{
protected:
    // The library read from the lines (UTF-8 here), the page mounted on it
    // for the kind.
    void Load(const std::vector<std::string>& lines, int kind);
    // The template row of the code selected.
    void Select(const std::string& code);
    void TypeAndLeave(vcl::TCustomEdit& edit, const std::string& text);
    // The model written as the saved file: a section's lines joined by "|"
    // ("-" when the file has no such section).
    std::string Section(const std::string& name) const;
    // The model written as the saved file and read back by the editor's
    // reader.
    std::unique_ptr<TOptDealer> ReadBack() const { return WrittenAndReadBack(*model); }
    // The general record of the commission template of the code.
    TDEClient& General(const char* code) { return *model->FastTemplateGeneral->FindByCode(code); }

    TTemplatesPage* page = nullptr;
};

} // namespace scrivel::testing
