// The save from the edit panel, one course for every catalog: the function
// the request object gets, and how a save ends, by whether the catalog's
// sends wait for the server's answer. A catalog that waits raises "Error
// saving changes in catalog." on a refused save and keeps the empty row of
// a new record; one that does not wait shows a send error over the panel
// and goes on, the empty row gone.
#include "tests/CatalogTemplateTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace template_test;

namespace
{
enum class Send
{
    Taken,   // sent, and the server took it
    Refused, // sent, and the answer was no success (or none came)
    Raises,  // SendAlert itself raised, as on a lost connection
};

// The firms catalog whose send is the test's: it notes the function the
// save set and ends as the case says. With awaits unset it is a catalog
// whose sends do not wait, as the reference catalogs'.
class SavingFirms : public FirmCatalog
{
public:
    using FirmCatalog::FirmCatalog;

    void SendAlert(const void* row) override
    {
        const auto* firm = static_cast<const Mivo::CInfoFirm*>(row);
        sent.push_back(m_request->GetFunction() + " " + (firm ? firm->FirmName : std::string()));
        if (send == Send::Raises)
            throw std::runtime_error("The connection to the server is lost.");
        m_lastSendResult = send == Send::Taken;
    }

    bool awaits = true;
    Send send = Send::Taken;
    std::vector<std::string> sent;

protected:
    const bool* SaveAnswer() const override { return awaits ? FirmCatalog::SaveAnswer() : nullptr; }
};

struct SaveCase
{
    const char* name;
    bool awaits;
    bool insert;
    Send send;
    // What the save gives its caller: nothing, or the text it raises.
    const char* raised;
    // The error box shown over the panel, "" for none.
    const char* shown;
    std::vector<std::string> rowsAfter;
};

const SaveCase SAVE_CASES[] = {
    {"waits, a new firm taken", true, true, Send::Taken, nullptr, "", {"A"}},
    {"waits, a change taken", true, false, Send::Taken, nullptr, "", {"A"}},
    {"waits, a new firm refused", true, true, Send::Refused, "Error saving changes in catalog.", "",
     {"<empty>", "A"}},
    {"waits, a change refused", true, false, Send::Refused, "Error saving changes in catalog.", "", {"A"}},
    {"waits, the send raises", true, true, Send::Raises, "The connection to the server is lost.", "",
     {"<empty>", "A"}},
    {"no wait, a new firm sent", false, true, Send::Taken, nullptr, "", {"A"}},
    {"no wait, a change sent", false, false, Send::Taken, nullptr, "", {"A"}},
    // Nothing to learn of the answer: a refusal looks like a success here
    // (the plug-in's reply handling shows the server's error later).
    {"no wait, a new firm the server will refuse", false, true, Send::Refused, nullptr, "", {"A"}},
    {"no wait, the send raises", false, true, Send::Raises, nullptr, "The connection to the server is lost.", {"A"}},
};

class CatalogSave : public TemplateModelTest
{
};
} // namespace

TEST_F(CatalogSave, EndsByWhetherTheCatalogWaitsForTheAnswer)
{
    for (const SaveCase& c : SAVE_CASES)
    {
        SCOPED_TRACE(c.name);
        win32ui::ClearMessageBoxLog();
        SavingFirms* catalog = Make<SavingFirms>();
        ASSERT_TRUE(Show(catalog));
        ASSERT_TRUE(Reply(catalog, {Firm(1, "A")}));
        catalog->awaits = c.awaits;
        catalog->send = c.send;
        if (c.insert)
        {
            catalog->OnRowAdd();
            ASSERT_EQ(catalog->Shown(), (std::vector<std::string>{"<empty>", "A"}));
        }
        if (*c.shown != '\0')
            win32ui::testing::ExpectMessageBox(IDOK, "Error", c.shown);

        const Mivo::CInfoFirm typed = Firm(c.insert ? -1 : 1, "NEWCO");
        std::string raised;
        try
        {
            catalog->DlgOnSave(&typed, c.insert);
        }
        catch (const std::runtime_error& error)
        {
            raised = error.what();
        }

        EXPECT_EQ(raised, c.raised ? c.raised : "");
        EXPECT_EQ(catalog->sent, (std::vector<std::string>{c.insert ? "InsertIntoTable NEWCO" : "UpdateTable NEWCO"}));
        const auto boxes = win32ui::MessageBoxLog();
        EXPECT_EQ(boxes.size(), *c.shown != '\0' ? 1u : 0u);
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
        EXPECT_EQ(catalog->Shown(), c.rowsAfter);
        EXPECT_FALSE(catalog->GetTable()->IsQuiet()) << "the list's quiet flag is back as it was";
        Close(catalog);
    }
}
