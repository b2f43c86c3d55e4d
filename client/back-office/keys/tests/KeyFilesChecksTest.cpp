// The product key dialog's save check: its steps in order, a file's key whose
// identifier the server has already, the bit-count box shown even without
// messages, and a new owner that must be chosen. The dialog is stood in by its
// fields, its user store and the server's key identifiers.
#include "tests/KorrinTestSupport.h"

#include "keys/RsaKeyChecks.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace korrin::keys;

// Copying a Site copies its texts, identifiers and recorded errors, which lets a case be run a
// second time on the same fields.
class Site : public IRsaKeySite
{
public:
    // An id without a text reads as empty; asking count first keeps operator[] from adding an
    // entry for it.
    std::string ItemText(int id) override { return texts.count(id) ? texts[id] : std::string(); }
    // With 600 as the sole known user, "999" gets past the blank check and fails at this lookup.
    bool UserKnown(int userId) override { return userId == 600; }
    bool ServerHasKeyId(const std::string& keyId) override { return server.count(keyId) != 0; }
    // The text is kept together with the control to focus, so a test can compare both without a
    // box on screen.
    void ShowError(const std::string& text, int focusId) override { errors.emplace_back(text, focusId); }
    HWND Owner() override { return nullptr; }

    // The expected messages quote these group captions, so a caption changed here must be changed
    // in the cases too.
    std::map<int, std::string> texts{{IDC_RSA_USER_GROUP, "User information"},
                                     {IDC_RSA_LIST_GROUP, "Available keys"},
                                     {IDC_RSA_CHANGE_OWNER, "Change the owner"},
                                     {IDC_RSA_USER_ID, "600"}};
    std::set<std::string> server{"taken"};
    std::vector<std::pair<std::string, int>> errors;
};

// The cases use key number -1 for a key from a file and 17 for one already stored; the identifier
// doubles as the shown name.
RsaKeyEntry Entry(const char* keyId, int keyNumber, int bits)
{
    RsaKeyEntry entry;
    entry.key.m_rsaKeyId = keyId;
    entry.key.m_keyId = keyNumber;
    entry.key.m_keyBits = bits;
    entry.name = keyId;
    return entry;
}

class KeyFilesChecks : public korrin_test::KorrinModelTest
{
};

struct Case
{
    const char* what;
    bool insert;
    std::string user;
    // False passes a null entry to the check, although the case still carries a filled one.
    bool selected;
    RsaKeyEntry entry;
    bool changeOwner;
    int newOwner;
    std::string message; // "" when accepted
    // Not compared for an accepted case, hence the 0 there.
    int focus;
};

TEST_F(KeyFilesChecks, StepsInOrder)
{
    // A refused case is valid for the steps before the one it names, so its message shows which
    // step stopped it. "taken" is refused as a new key with number -1 but accepted as stored key
    // 17, and the empty user passes when insert is false.
    const Case cases[] = {
        {"blank user", true, " ", true, Entry("k", -1, 128), false, -1,
         "Value of field \"User information\" is not defined or equal space symbol(s).", IDC_RSA_USER_ID},
        {"unknown user", true, "999", true, Entry("k", -1, 128), false, -1,
         "Value of field \"User information\" is incorrect.", IDC_RSA_USER_ID},
        {"no entry", true, "600", false, Entry("k", -1, 128), false, -1,
         "Value of list \"Available keys\" is not selected.", IDC_RSA_SELECT},
        {"a file's key the server has", true, "600", true, Entry("taken", -1, 128), false, -1,
         "Value of field \"Available keys\" is incorrect.\nThe dublicate of this key is found", IDC_RSA_SELECT},
        {"the stored key itself", false, "", true, Entry("taken", 17, 128), false, -1, "", 0},
        {"owner change without owner", false, "", true, Entry("taken", 17, 128), true, -1,
         "Value of field \"Change the owner\" is not defined or equal space symbol(s).", IDC_RSA_NEW_OWNER_PICK},
        {"owner change with owner", false, "", true, Entry("taken", 17, 128), true, 601, "", 0},
        {"a new file key", true, "600", true, Entry("fresh", -1, 256), false, -1, "", 0},
    };
    for (const Case& c : cases)
    {
        Site site;
        site.texts[IDC_RSA_USER_ID] = c.user;
        const bool accepted =
            CheckRsaKeyInput(site, true, c.insert, c.selected ? &c.entry : nullptr, c.changeOwner, c.newOwner);
        EXPECT_EQ(accepted, c.message.empty()) << c.what;
        if (c.message.empty())
        {
            EXPECT_TRUE(site.errors.empty()) << c.what;
            continue;
        }
        // Exactly one error means the check stopped at its first failed step; the assertion also
        // guards the indexing below.
        ASSERT_EQ(site.errors.size(), 1u) << c.what;
        EXPECT_EQ(site.errors[0].first, c.message) << c.what;
        EXPECT_EQ(site.errors[0].second, c.focus) << c.what;
        // The second run turns messages off: the same input must still be refused, but with
        // nothing recorded.
        Site quiet = site;
        quiet.errors.clear();
        EXPECT_FALSE(
            CheckRsaKeyInput(quiet, false, c.insert, c.selected ? &c.entry : nullptr, c.changeOwner, c.newOwner))
            << c.what;
        EXPECT_TRUE(quiet.errors.empty()) << c.what;
    }
}

TEST_F(KeyFilesChecks, TheBitBoxIsShownEvenWithoutMessages)
{
    Site site;
    // 257 is the smallest count above the bound; the 256-bit key in the cases above is accepted.
    const RsaKeyEntry big = Entry("fresh", -1, 257);
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "more than 256 bits");
    EXPECT_FALSE(CheckRsaKeyInput(site, false, false, &big, false, -1));
    // No pending answer means the expected box did appear, and the log size of one that it
    // appeared once.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
}
} // namespace
