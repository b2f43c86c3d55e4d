// The fixture of the code-substitution, sub-brokers and users pages: a
// recording host with the classes TQBR and SPBFUT and the delimiter "|",
// the recording main window with its option tree (the nodes the pages
// select are recorded), the frame classes registered and the tests' form,
// shown, with the three pages mounted on a model the test fills. Message
// boxes are answered with ExpectMessageBox; the model is written as the
// editor saves it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PageFormFixture.h"
#include "RecordingEditorWindow.h"
#include "RecordingHost.h"
#include "ScrivelFixture.h"
#include "model/DealerEditorTypes.h"
#include "pages/clients/ClientSubstPage.h"
#include "pages/clients/SubBrokersPage.h"
#include "pages/clients/UsersPage.h"
#include "vcl/ComCtrls.h"

namespace scrivel::testing
{

#define TEST_FORM TPeopleTestForm
#define TEST_FORM_FIELDS "pages/clients/PeopleTestFormFields.def"
#include "TestFormDeclare.h"

class PeopleTest : public ListPagesTest<TPeopleTestForm, TSubBrokersPage::kNode>
{
protected:
    // The page made on the model (shown anew from it when made before),
    // its sheet shown.
    void MountSubst();
    void MountSubBrokers();
    void MountUsers();

    static void SetRows(vcl::TStringGrid& grid, const std::vector<std::vector<std::string>>& rows);
    // One section of the model as the editor saves it, lines joined by "|"
    // (empty when the section is not written).
    std::string Saved(const std::string& section) const;

    TClientSubstPage* subst = nullptr;
    TSubBrokersPage* subBrokers = nullptr;
    TUsersPage* users = nullptr;
};

} // namespace scrivel::testing
