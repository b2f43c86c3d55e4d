// The user card's key editors (dialogs 205 and 241) run modally on the window
// model: the certificate editor with its default flags and e-mail question,
// the KA editor over the small dialog 222, the Verba editor over key files,
// and the product-key editor over the product key dialog in its frame.
#include "tests/KeyPanelsTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include "users/DlgEditUserKeys.h"
#include "users/DlgEditUserKeysRsa.h"
#include "common/keys/DlgKeysKA.h"
#include "keys/DlgRsaKey.h"
#include "common/keys/DlgUserRsaKey.h"
#include "common/keys/UserKeySets.h"

#include "velcore/helpers/InlineHelpers.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include <afxwin.h>
#include <rowvane.h>
#include <win32ui/testing/TestFiles.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace korrin::keys;
using namespace win32ui::testing;

// The owner handed to the editors. The person id 6000 differs from the user id 600, so a check on
// m_personId cannot pass because the two ids were mixed up.
Mivo::CInfoUser Owner()
{
    Mivo::CInfoUser user = key_panels_test::IvanovOfAlphaBroker();
    user.Person.PersonId = 6000;
    return user;
}

// A certificate as read from a file: the user, the crypto type and the hash sum are left unset,
// because the editor fills them in when it takes the certificate.
CInfoCryptoKey FileCertificate(const char* number, const char* email = "")
{
    CInfoCryptoKey key;
    key.m_number = number;
    key.m_issuer = "CN=Test CA";
    key.m_subject = std::string("CN=Ivanov ") + number;
    key.m_email = email;
    // All certificates built here expire on the same day. The check of LastExpiration compares
    // against this date, so change both together.
    key.m_endDate = key_panels_test::FileTimeAt(2027, 3, 1);
    return key;
}

// A key of the user as the card holds it.
CInfoCryptoKey StoredKey(const char* number, const char* hash)
{
    // Starts from the file's fields and adds what an editor would have completed. The hash is
    // passed in so that the map key is predictable: user 600 with hash "H0" is stored under
    // "600H0".
    CInfoCryptoKey key = FileCertificate(number);
    key.m_userId = 600;
    key.m_cryptoType = CRYPTO_TYPE_OPENSSL;
    key.m_hashSum = hash;
    return key;
}

// Builds the map an editor is opened with, filed under the same MapKeyOf the editors use; the
// record type picks the overload, so one helper serves certificates and product keys.
template <class Record>
std::map<std::string, Record> MapOf(std::initializer_list<Record> records)
{
    std::map<std::string, Record> map;
    // emplace keeps the first record of a key and drops later ones without a word, so the records
    // given must have different map keys.
    for (const Record& record : records)
        map.emplace(MapKeyOf(record), record);
    return map;
}

// A control that is not found counts as disabled, so a false result alone does not prove that the
// control exists.
bool Enabled(HWND dialog, int id)
{
    HWND item = FindControl(dialog, id);
    return item != nullptr && IsWindowEnabled(item) != FALSE;
}

// Only the checked state counts; an indeterminate box reads as not checked.
bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// The texts of one column of a list's data rows, in their order.
std::vector<std::string> Column(HWND dialog, int listId, int column)
{
    HWND list = FindControl(dialog, listId);
    std::vector<std::string> texts;
    // A missing list gives the same empty result as a list without data rows; callers that use
    // at(0) throw in both cases.
    if (list == nullptr)
        return texts;
    // The fixed rows hold the titles and are skipped, so index 0 of the result is the first data
    // row.
    for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
    {
        char text[256] = {};
        GetCellText(list, row, column, text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

// The datum of the selected data row (0: none).
LONG_PTR SelectedDatum(HWND dialog, int listId)
{
    HWND list = FindControl(dialog, listId);
    // A selection above the first data row means that no key is selected. Without this test the
    // datum of a title row could be cast to a key pointer.
    if (list == nullptr || GetSelection(list) < GetNFixedRows(list))
        return 0;
    // The datum is the address of a record, stored as an integer; the caller casts it back to the
    // record type of its list.
    return GetUserDataByCurrentRow(list, GetSelection(list));
}

// A plug-in that knows the owner, an application object whose profile is a
// file of the test's own (the default flags live there), and a folder for
// key files.
class KeyEditorsUser : public korrin_test::KorrinModelTest
{
    // The folders the dialogs remember go to "Pathes.ini" beside the test
    // programs, which the other test programs' export tests read and write.
    ProgramFileTurn m_pathesTurn{"Pathes.ini"};

protected:
    // Builds the surroundings a dialog expects: an application object, the global plug-in pointer
    // and a user record to look up. TearDown takes the first two back.
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_app = new CWinApp("KorrinUserKeyEditors");
        m_app->SetCurrentHandles();
        // MFC's application object owns its profile name as a block from malloc and releases it
        // with free. The old name is therefore freed here and the new one made with strdup; a
        // literal or a std::string's buffer would break the destructor.
        std::free(const_cast<char*>(m_app->m_pszProfileName));
        m_app->m_pszProfileName = strdup((win32ui::testing::TestFolder() + "/profile.ini").c_str());
        m_plugin.StartOffline();
        // The plug-in pointer is global, so the earlier value is kept and put back in TearDown.
        m_previous = ThePlugin();
        SetThePlugin(&m_plugin);
        // The key dialog is given little more than a user id. It finds the name "Ivanov" and the
        // person id 6000 through this record, so the tests of that dialog depend on it.
        key_panels_test::StoreUser(m_plugin, Owner());
    }
    // The global pointer is put back first: m_plugin is a member and dies with the fixture after
    // this method, and nothing may reach it through ThePlugin() by then.
    void TearDown() override
    {
        SetThePlugin(m_previous);
        delete m_app;
        KorrinModelTest::TearDown();
    }
    CGlobalInfo* Info() { return m_plugin.GetPluginGlobalInfo(); }

    // Puts the file in the test folder and returns its full path, ready to be queued as the answer
    // of a file dialog.
    static std::string WriteFile(const std::string& name, const std::string& content)
    {
        const std::string path = win32ui::testing::TestFolder() + "/" + name;
        win32ui::testing::WriteFileBytes(path, content);
        return path;
    }

    korrin_test::TestMivo m_plugin;
    // Not owned; it only holds the pointer between SetUp and TearDown.
    CPluginMivo* m_previous = nullptr;
    CWinApp* m_app = nullptr;
};

// ------------------------------------------------------------ certificates

TEST_F(KeyEditorsUser, AUserWithoutKeysShowsAnEmptyListAndNothingToSave)
{
    // The last argument is the read-only flag. It is false here, so a disabled OK can only come
    // from there being nothing to save.
    CDlgEditUserCryptoKeys editor(Info(), {}, CRYPTO_TYPE_OPENSSL, Owner(), nullptr, "", false);
    // The results start with the opposite of what is expected, so the test fails if the step that
    // fills them never runs. Most tests below do the same.
    std::vector<std::string> rows{"(not run)"};
    bool deletable = true, saveable = true, boxes = true;
    // RunModal opens the dialog with the first argument and then carries out the steps in order,
    // each against the dialog open at that moment. The last step has to close the editor.
    RunModal([&] { return editor.DoModal(nullptr); }, {[&](HWND d)
                                                       {
                                                           rows = Column(d, IDC_USER_KEYS_LIST, 0);
                                                           deletable = Enabled(d, IDC_USER_KEYS_DELETE);
                                                           saveable = Enabled(d, IDOK);
                                                           // One enabled box is enough to make this true, so
                                                           // the check below covers all three boxes.
                                                           boxes = Enabled(d, IDC_USER_KEYS_SIGN) ||
                                                                   Enabled(d, IDC_USER_KEYS_ENCRYPT) ||
                                                                   Enabled(d, IDC_USER_KEYS_REVOKED);
                                                       },
                                                       EndWith(IDCANCEL)});
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(deletable);
    EXPECT_FALSE(saveable);
    EXPECT_FALSE(boxes);
}

// OK follows a comparison of the edited copy with the keys the editor was opened with, not a flag
// that something was once touched: adding and then deleting ends where it began.
TEST_F(KeyEditorsUser, AddingAndDeletingTheSameCertificateLeavesOkDisabled)
{
    CDlgEditUserCryptoKeys editor(Info(), {}, CRYPTO_TYPE_OPENSSL, Owner(), nullptr, "", false);
    bool okAfterAdd = false, okAfterDelete = true;
    std::vector<std::string> rows;
    RunModal([&] { return editor.DoModal(nullptr); },
             {[&](HWND d)
              {
                  // The added certificate becomes the selected row, which is why the next step can
                  // click Delete without selecting anything.
                  EXPECT_TRUE(editor.TakeCertificates({FileCertificate("01")}, "one.pem"));
                  okAfterAdd = Enabled(d, IDOK);
              },
              ClickControl(IDC_USER_KEYS_DELETE),
              [&](HWND d)
              {
                  okAfterDelete = Enabled(d, IDOK);
                  rows = Column(d, IDC_USER_KEYS_LIST, 0);
              },
              EndWith(IDCANCEL)});
    EXPECT_TRUE(okAfterAdd);
    EXPECT_FALSE(okAfterDelete);
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(editor.IsUnchanged());
}

// With more than one certificate in the file, neither the stored default flags are applied nor new
// ones written on OK; that is kept for files with a single certificate.
TEST_F(KeyEditorsUser, ATwoCertificateFileAddsTwoRowsAndWritesNoDefaults)
{
    CDlgEditUserCryptoKeys editor(Info(), {}, CRYPTO_TYPE_OPENSSL, Owner(), nullptr, "", false);
    std::vector<std::string> numbers;
    const INT_PTR result =
        RunModal([&] { return editor.DoModal(nullptr); },
                 {[&](HWND d)
                  {
                      // Given in the order 02, 01 so that the order of the rows must come from the
                      // list's sorting and not from the file.
                      editor.TakeCertificates({FileCertificate("02"), FileCertificate("01")}, "two.pem");
                      numbers = Column(d, IDC_USER_KEYS_LIST, 0);
                  },
                  ClickControl(IDOK)});
    ASSERT_EQ(result, IDOK);
    // Ordered by user, then certificate number.
    EXPECT_EQ(numbers, (std::vector<std::string>{"01", "02"}));
    ASSERT_EQ(editor.Edited().size(), 2u);
    for (const auto& [mapKey, key] : editor.Edited())
    {
        // The map key is the user id followed by the hash sum. Two entries under the same user
        // mean that the editor gave each certificate a hash of its own.
        EXPECT_EQ(mapKey, "600" + key.m_hashSum);
        EXPECT_EQ(key.m_userId, 600);
        // User id and organisation code are absent from the certificate and come from the owner
        // passed to the constructor.
        EXPECT_EQ(key.m_orgCode, 7);
        EXPECT_EQ(key.m_cryptoType, CRYPTO_TYPE_OPENSSL);
        // The flags stay as the file gave them.
        EXPECT_EQ(key.m_sign + key.m_cipher, "nn");
    }
    // An empty string means that no defaults are stored, so OK wrote none.
    EXPECT_EQ(ReadDefaultFlags("openssl"), "");
}

// Traces the flags through one round: stored as encrypt "n" and sign "y", shown in the boxes for
// the new certificate, encrypt switched on by a click, and on OK written back as the new defaults.
TEST_F(KeyEditorsUser, AOneCertificateFileShowsTheStoredDefaultsAndOkStoresTheFlagsAsTheyStand)
{
    CInfoCryptoKey stored;
    stored.m_cipher = "n";
    stored.m_sign = "y";
    // Must be written before the editor takes the certificate, since that is when the defaults are
    // read into the boxes.
    ASSERT_TRUE(WriteDefaultFlags("openssl", stored));
    CDlgEditUserCryptoKeys editor(Info(), {}, CRYPTO_TYPE_OPENSSL, Owner(), nullptr, "", false);
    bool encrypt = true, sign = false;
    const INT_PTR result = RunModal([&] { return editor.DoModal(nullptr); },
                                    {[&](HWND d)
                                     {
                                         editor.TakeCertificates({FileCertificate("01")}, "one.pem");
                                         encrypt = Checked(d, IDC_USER_KEYS_ENCRYPT);
                                         sign = Checked(d, IDC_USER_KEYS_SIGN);
                                     },
                                     ClickControl(IDC_USER_KEYS_ENCRYPT), ClickControl(IDOK)});
    ASSERT_EQ(result, IDOK);
    EXPECT_FALSE(encrypt);
    EXPECT_TRUE(sign);
    ASSERT_EQ(editor.Edited().size(), 1u);
    EXPECT_EQ(editor.Edited().begin()->second.m_cipher, "y");
    // The text holds the encrypt flag first and the sign flag second: "n" and "y" read back as
    // "ny", and after the click as "yy".
    EXPECT_EQ(ReadDefaultFlags("openssl"), "yy");
    // The card moves the power of attorney from the certificate's expiration.
    EXPECT_EQ(FileTimeTicks(editor.LastExpiration()), FileTimeTicks(key_panels_test::FileTimeAt(2027, 3, 1)));
}

// The defaults are written on OK only while the added certificate is still among the keys. Here it
// is deleted first, so its changed flags must leave no trace.
TEST_F(KeyEditorsUser, DeletingTheAddedKeyBeforeOkStoresNoDefaults)
{
    CInfoCryptoKey stored;
    stored.m_cipher = "n";
    stored.m_sign = "y";
    ASSERT_TRUE(WriteDefaultFlags("openssl", stored));
    // This key gives the list something to select after the new one is deleted, and something to
    // change: without a change OK would be disabled and could not close the editor.
    const CInfoCryptoKey kept = StoredKey("00", "H0");
    CDlgEditUserCryptoKeys editor(Info(), MapOf({kept}), CRYPTO_TYPE_OPENSSL, Owner(), nullptr, "", false);
    const INT_PTR result = RunModal([&] { return editor.DoModal(nullptr); },
                                    {[&](HWND) { editor.TakeCertificates({FileCertificate("01")}, "one.pem"); },
                                     // The new key is selected: it goes again, then the stored
                                     // key (selected now) is revoked so that there is a change.
                                     ClickControl(IDC_USER_KEYS_ENCRYPT), ClickControl(IDC_USER_KEYS_DELETE),
                                     ClickControl(IDC_USER_KEYS_REVOKED), ClickControl(IDOK)});
    ASSERT_EQ(result, IDOK);
    ASSERT_EQ(editor.Edited().size(), 1u);
    // The remaining entry is the stored key, now revoked, which shows that the last click reached
    // it and not the deleted certificate.
    EXPECT_EQ(editor.Edited().begin()->second.m_disabled, "y");
    // The click on the encrypt box had given the new key "yy"; finding "ny" proves that those
    // flags were not stored.
    EXPECT_EQ(ReadDefaultFlags("openssl"), "ny");
}

TEST_F(KeyEditorsUser, OnlyAnotherEmailIsAskedForAndNoSkipsTheCertificate)
{
    struct Case
    {
        const char* userEmail;
        const char* certificateEmail;
        int answer; // 0: no question
        bool added;
    };
    // The addresses are compared without regard to case, so the first pair counts as equal. In the
    // last one the user has no address to differ from, so nothing is asked and the certificate is
    // added.
    const Case cases[] = {
        {"Ivan@Example.org", "ivan@example.ORG", 0, true},
        {"ivan@example.org", "petr@example.org", IDNO, false},
        {"ivan@example.org", "petr@example.org", IDYES, true},
        {"", "petr@example.org", 0, true},
    };
    for (const Case& c : cases)
    {
        CDlgEditUserCryptoKeys editor(Info(), {}, CRYPTO_TYPE_OPENSSL, Owner(), nullptr, c.userEmail, false);
        // The answer is queued before the editor runs, because the question comes up inside
        // TakeCertificates and is answered there.
        if (c.answer != 0)
            ExpectMessageBox(c.answer, "Attention!",
                             std::string("Certificate in file \"one.pem\" contain e-mail \"") + c.certificateEmail);
        RunModal([&] { return editor.DoModal(nullptr); },
                 {[&](HWND) { editor.TakeCertificates({FileCertificate("01", c.certificateEmail)}, "one.pem"); },
                  EndWith(IDCANCEL)});
        // No answer may be left over: in the cases that queue one, this proves that the question
        // was really asked.
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << c.userEmail << " " << c.certificateEmail;
        // The edited copy survives Cancel, so it can be checked here. For the same reason a caller
        // must look at the result of DoModal before it takes over Edited().
        EXPECT_EQ(editor.Edited().size(), c.added ? 1u : 0u) << c.userEmail << " " << c.certificateEmail;
    }
}

// Runs the same steps twice, with and without the read-only flag. Selection and boxes behave
// alike; the flag only decides whether OK may become available.
TEST_F(KeyEditorsUser, ThePreselectedKeyShowsItsFlagsAndReadOnlyKeepsOkDisabled)
{
    CInfoCryptoKey first = StoredKey("01", "H1");
    CInfoCryptoKey second = StoredKey("02", "H2");
    second.m_sign = "y";
    for (const bool readOnly : {false, true})
    {
        // MapOf copied the record, so the address of second is not an address inside the editor's
        // map. The editor has to find the row by the key's contents.
        CDlgEditUserCryptoKeys editor(Info(), MapOf({first, second}), CRYPTO_TYPE_OPENSSL, Owner(), &second, "",
                                      readOnly);
        std::string selected;
        bool sign = false, encrypt = true, okAfterClick = !readOnly, editEnabled = true;
        RunModal([&] { return editor.DoModal(nullptr); },
                 {[&](HWND d)
                  {
                      const auto* key = reinterpret_cast<const CInfoCryptoKey*>(SelectedDatum(d, IDC_USER_KEYS_LIST));
                      // The number is copied out while the dialog is open; the pointer belongs to
                      // the editor's own records.
                      selected = key != nullptr ? key->m_number : "(none)";
                      sign = Checked(d, IDC_USER_KEYS_SIGN);
                      encrypt = Checked(d, IDC_USER_KEYS_ENCRYPT);
                      editEnabled = Enabled(d, IDC_USER_KEYS_EDIT);
                  },
                  ClickControl(IDC_USER_KEYS_REVOKED), [&](HWND d) { okAfterClick = Enabled(d, IDOK); },
                  EndWith(IDCANCEL)});
        EXPECT_EQ(selected, "02") << readOnly;
        EXPECT_TRUE(sign) << readOnly;
        EXPECT_FALSE(encrypt) << readOnly;
        // Certificates are never edited, only added and deleted.
        EXPECT_FALSE(editEnabled) << readOnly;
        EXPECT_EQ(okAfterClick, !readOnly);
        // The copy was edited in either mode; the card never sees it unless OK.
        EXPECT_EQ(editor.Keys().Find(MapKeyOf(second))->m_disabled, "y") << readOnly;
    }
}

TEST_F(KeyEditorsUser, TheListShowsTheCertificatesFieldsAndDates)
{
    CInfoCryptoKey key = StoredKey("0A1B", "H1");
    key.m_certText1 = "ecdsa-with-SHA256";
    key.m_certText2 = "id-ecPublicKey";
    key.m_beginDate = key_panels_test::FileTimeAt(2026, 1, 2);
    // 1 January 1900 stands for "no date" in a stored record and has to show as an empty cell,
    // just like a date field that was never set.
    key.m_assignDate = key_panels_test::FileTimeAt(1900, 1, 1);
    key.m_disabled = "y";
    CDlgEditUserCryptoKeys editor(Info(), MapOf({key}), CRYPTO_TYPE_OPENSSL, Owner(), nullptr, "", false);
    std::vector<std::string> cells;
    RunModal([&] { return editor.DoModal(nullptr); },
             {[&](HWND d)
              {
                  // at(0) throws when the row is missing, so an empty list cannot pass as a row of
                  // empty cells.
                  for (int column = 0; column < 10; ++column)
                      cells.push_back(Column(d, IDC_USER_KEYS_LIST, column).at(0));
              },
              EndWith(IDCANCEL)});
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[0], "0A1B");
    EXPECT_EQ(cells[1], "CN=Test CA");
    EXPECT_EQ(cells[2], "CN=Ivanov 0A1B");
    EXPECT_EQ(cells[3], "ecdsa-with-SHA256");
    EXPECT_EQ(cells[4], "id-ecPublicKey");
    // Only the presence of the two set dates is checked here, not their format.
    EXPECT_FALSE(cells[5].empty());
    EXPECT_FALSE(cells[6].empty());
    // The empty date and no date show nothing.
    EXPECT_EQ(cells[7], "");
    EXPECT_EQ(cells[8], "");
    EXPECT_EQ(cells[9], "Yes");
}

// ------------------------------------------------------------ KA keys

TEST_F(KeyEditorsUser, KaKeysAreTypedInTheSmallDialogAndEditedInPlace)
{
    // The steps move between two windows: Add and Edit open the small dialog, the input and the
    // first OK after each go to it, and the next step is back in the editor. The last OK closes
    // the editor itself.
    CDlgEditUserKAKeys editor(Info(), {}, Owner(), nullptr, false);
    std::vector<std::string> afterAdd, afterEdit;
    const INT_PTR result = RunModal(
        [&] { return editor.DoModal(nullptr); },
        {ClickControl(IDC_USER_KEYS_ADD), TypeInto(IDC_KA_SERIAL, "A1"), TypeInto(IDC_KA_DEVICE, "7"),
         TypeInto(IDC_KA_REGION, "77"), ClickControl(IDOK),
         [&](HWND d)
         {
             // Serial, device and region appear in this order in the first three columns: "A1",
             // "7", "77".
             for (int column = 0; column < 3; ++column)
                 afterAdd.push_back(Column(d, IDC_USER_KEYS_LIST, column).at(0));
         },
         ClickControl(IDC_USER_KEYS_EDIT), [](HWND small) { SetDlgItemTextA(small, IDC_KA_DEVICE, "8"); },
         ClickControl(IDOK), [&](HWND d) { afterEdit = Column(d, IDC_USER_KEYS_LIST, 1); }, ClickControl(IDOK)});
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(afterAdd, (std::vector<std::string>{"A1", "7", "77"}));
    EXPECT_EQ(afterEdit, (std::vector<std::string>{"8"}));
    // The edit changes the hash and with it the map key. One entry shows that the key moved and
    // that nothing stayed behind under the old map key.
    ASSERT_EQ(editor.Edited().size(), 1u);
    const CInfoCryptoKey& key = editor.Edited().begin()->second;
    // The device is kept in m_number, so the edit from "7" to "8" shows up here.
    EXPECT_EQ(key.m_number, "8");
    EXPECT_EQ(key.m_cryptoType, CRYPTO_TYPE_KA);
    EXPECT_EQ(editor.Edited().begin()->first, MapKeyOf(key));
}

TEST_F(KeyEditorsUser, AKaKeyEditedOntoAnotherKeyKeepsBoth)
{
    // Two keys as dialog 222 completes them, so that their hash sums are the
    // ones an edit gives.
    auto complete = [](const char* serial, const char* device, const char* region)
    {
        // The small dialog's fields use the certificate's members: serial in m_subject, device in
        // m_number, region in m_issuer.
        CInfoCryptoKey key(600);
        key.m_cryptoType = CRYPTO_TYPE_KA;
        key.m_subject = serial;
        key.m_number = device;
        key.m_issuer = region;
        key.m_orgCode = 7;
        key.m_orgName = "Alpha Broker";
        std::string error;
        // Computed last, because the hash is made from the record as it stands; a field set
        // afterwards would leave it out of date.
        key.m_hashSum = MakeHashSumm(&key, &error);
        return key;
    };
    const CInfoCryptoKey a = complete("A1", "7", "77");
    const CInfoCryptoKey b = complete("B2", "8", "77");
    // A precondition of the test: with equal map keys the map would hold one entry and there would
    // be no collision to check.
    ASSERT_NE(MapKeyOf(a), MapKeyOf(b));
    CDlgEditUserKAKeys editor(Info(), MapOf({a, b}), Owner(), &b, false);
    // Says that b was edited into a. The map key of a is already taken by another entry, so the
    // edit is refused.
    EXPECT_FALSE(editor.TakeKey(a, &b));
    EXPECT_EQ(editor.Edited().size(), 2u);
    // Finding b shows that it was not removed before the collision was noticed; otherwise a
    // refused edit would lose a key.
    EXPECT_NE(editor.Keys().Find(MapKeyOf(b)), nullptr);
}

// ------------------------------------------------------------ Verba keys

TEST_F(KeyEditorsUser, AVerbaKeyIsTheFirstWordOfAReadOnlyKeyFile)
{
    // Leading blanks and further words surround the identifier, so the test fails if the editor
    // takes the whole line or stops at the first blank.
    const std::string path = WriteFile("key.nump", "  K1 rest of the file\n");
    // The file must be opened for reading only; asking for write access as well would fail on such
    // a file.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CDlgEditUserVerbaKeys editor(Info(), {}, Owner(), nullptr, false);
    std::vector<std::string> rows;
    bool sign = true, revoked = false;
    ExpectFileDialog(path);
    const INT_PTR result = RunModal([&] { return editor.DoModal(nullptr); },
                                    {ClickControl(IDC_USER_KEYS_ADD),
                                     [&](HWND d)
                                     {
                                         rows = Column(d, IDC_USER_KEYS_LIST, 0);
                                         // True if either box is enabled, so the check below
                                         // requires both to be off: a Verba key can only be
                                         // revoked.
                                         sign = Enabled(d, IDC_USER_KEYS_SIGN) || Enabled(d, IDC_USER_KEYS_ENCRYPT);
                                         revoked = Enabled(d, IDC_USER_KEYS_REVOKED);
                                     },
                                     ClickControl(IDOK)});
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(rows, (std::vector<std::string>{"K1"}));
    EXPECT_FALSE(sign);
    EXPECT_TRUE(revoked);
    ASSERT_EQ(editor.Edited().size(), 1u);
    // The file's word takes the place of a hash: user 600 and "K1" give "600K1".
    EXPECT_EQ(editor.Edited().begin()->first, "600K1");
    EXPECT_EQ(editor.Edited().begin()->second.m_orgCode, 7);
    const auto calls = win32ui::testing::SystemDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Choose file");
    // The filter text's bars became the pairs' separators.
    const char pairs[] = "*.* All files\0*.*\0*.nump Certificate file\0*.nump";
    // The filter contains null characters, so the length is passed explicitly; without it the
    // string would end after "All files". sizeof counts the literal's own terminator, hence the
    // minus one. Only the beginning of the filter is compared.
    EXPECT_EQ(calls[0].filter.substr(0, sizeof pairs - 1), std::string(pairs, sizeof pairs - 1));
}

TEST_F(KeyEditorsUser, AnUnreadableOrEmptyVerbaKeyFileAddsNothing)
{
    // Two ways to get no identifier: a file that cannot be opened, and one that opens but holds
    // only blanks. Both end in the same message and leave the keys as they were.
    const std::string files[] = {win32ui::testing::TestFolder() + "/missing.nump", WriteFile("blank.nump", " \n\t ")};
    for (const std::string& path : files)
    {
        CDlgEditUserVerbaKeys editor(Info(), {}, Owner(), nullptr, false);
        ExpectFileDialog(path);
        ExpectMessageBox(IDOK, "Error", "Error loading certificates.");
        RunModal([&] { return editor.DoModal(nullptr); }, {ClickControl(IDC_USER_KEYS_ADD), EndWith(IDCANCEL)});
        EXPECT_TRUE(editor.Edited().empty()) << path;
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << path;
    }
}

// ------------------------------------------------------------ product keys

std::string KeyFile(int bits)
{
    // A key file with one entry. TIME is in seconds since 1970, so 86400 is one day later; the
    // length is a parameter so that tests can sit on either side of the limit.
    return "[Key A]\nKEYID=abc\nBITS=" + std::to_string(bits) + "\nKEY=XYZ\nTIME=86400\n";
}

// Picks the only entry of the product key dialog's list and presses the
// frame's OK.
std::vector<Step> ChooseFromFile()
{
    // The caller must have queued the file dialog's answer, since the first step opens that
    // dialog. The steps start with the key dialog already open and leave the caller's editor in
    // front.
    return {ClickControl(IDC_RSA_SELECT),
            [](HWND frame)
            {
                HWND list = FindControl(frame, IDC_RSA_LIST);
                ASSERT_NE(list, nullptr);
                // One data row besides the titles, so the row selected next is the file's only
                // entry.
                ASSERT_EQ(GetNRows(list), GetNFixedRows(list) + 1);
                SetSelection(list, GetNFixedRows(list), FALSE);
            },
            ClickControl(IDOK)};
}

// Follows one key from file to record: the file supplies identifier, key, length and time, the
// owner supplies user, person and organisation.
TEST_F(KeyEditorsUser, AProductKeyIsAddedFromAKeyFileThroughTheKeyDialog)
{
    const std::string path = WriteFile("keys.txk", KeyFile(256));
    CDlgEditUserRsaKeys editor(Info(), {}, Owner(), nullptr, "/start", false);
    std::vector<std::string> rows;
    ExpectFileDialog(path);
    std::vector<Step> steps{ClickControl(IDC_RSA_KEYS_ADD)};
    for (Step& step : ChooseFromFile())
        steps.push_back(step);
    steps.push_back([&](HWND d) { rows = Column(d, IDC_RSA_KEYS_LIST, 0); });
    steps.push_back(ClickControl(IDOK));
    ASSERT_EQ(RunModal([&] { return editor.DoModal(); }, steps), IDOK);
    EXPECT_EQ(rows, (std::vector<std::string>{"abc"}));
    ASSERT_EQ(editor.Edited().size(), 1u);
    // Product keys are filed under their identifier alone, without the user id that begins a
    // certificate's map key. at() throws if the entry is missing.
    const CInfoRsaKey& key = editor.Edited().at("abc");
    EXPECT_EQ(key.m_userId, 600);
    EXPECT_EQ(key.m_personId, 6000);
    EXPECT_EQ(key.m_orgCode, 7);
    EXPECT_EQ(key.m_rsaKey, "XYZ");
    EXPECT_EQ(key.m_keyBits, 256);
    // The editor was opened with "/start" and now reports the folder of the chosen file, so that a
    // caller can remember it.
    EXPECT_EQ(editor.Folder(), win32ui::testing::TestFolder());
    // One day after 1970-01-01 00:00 UTC.
    EXPECT_EQ(FileTimeTicks(editor.LastGenerationTime()), kUnixEpochTicks + 86400 * kTicksPerSecond);
    const auto calls = win32ui::testing::SystemDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Choose file");
}

TEST_F(KeyEditorsUser, AProductKeyAboveTheSupportedLengthIsRefused)
{
    // 257 bits is the first length above the limit; the test before this one shows that 256 is
    // still accepted.
    const std::string path = WriteFile("long.txk", KeyFile(257));
    CDlgEditUserRsaKeys editor(Info(), {}, Owner(), nullptr, "", false);
    ExpectFileDialog(path);
    ExpectMessageBox(IDOK, "Error", "Length of Mivo keys more than 256 bits is not supported!");
    std::vector<Step> steps{ClickControl(IDC_RSA_KEYS_ADD)};
    for (Step& step : ChooseFromFile())
        steps.push_back(step);
    steps.push_back(EndWith(IDCANCEL));
    RunModal([&] { return editor.DoModal(); }, steps);
    EXPECT_TRUE(editor.Edited().empty());
    // A refused key must not set the generation time either; it stays at zero ticks, which means
    // that no key was added.
    EXPECT_EQ(FileTimeTicks(editor.LastGenerationTime()), 0u);
}

// OK without a selection shows the message and leaves the frame open, which is why a further step
// is needed to cancel it.
TEST_F(KeyEditorsUser, TheKeyDialogKeepsItsFrameOpenUntilAnEntryIsChosen)
{
    CInfoRsaKey key;
    key.m_userId = 600;
    CDlgUserRsaKey dialog(Info(), &key, nullptr);
    ExpectMessageBox(IDOK, "Error", "Value of list \"Available keys\" is not selected.");
    bool selectable = false;
    const INT_PTR result = RunModal([&] { return dialog.DoModal(nullptr); },
                                    {[&](HWND frame)
                                     {
                                         selectable = Enabled(frame, IDC_RSA_SELECT);
                                         char caption[64] = {};
                                         GetWindowTextA(frame, caption, sizeof caption);
                                         EXPECT_STREQ(caption, "MIVO keys");
                                         // The save button may be absent or merely hidden; both
                                         // count as not shown.
                                         EXPECT_EQ(FindControl(frame, IDC_RSA_SAVE) != nullptr &&
                                                       IsWindowVisible(FindControl(frame, IDC_RSA_SAVE)),
                                                   false);
                                     },
                                     ClickControl(IDOK), ClickControl(IDCANCEL)});
    EXPECT_TRUE(selectable);
    // 2 is IDCANCEL, so the earlier OK did not end the dialog.
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(key.m_rsaKeyId.empty());
}

// For a key that already has its identifier and value, no other key can be selected from a file,
// but its owner can be changed and it can be revoked.
TEST_F(KeyEditorsUser, TheKeyDialogShowsAStoredKeyWithItsDates)
{
    CInfoRsaKey key;
    key.m_userId = 600;
    key.m_keyId = 7;
    key.m_orgCode = 7;
    key.m_orgName = "Alpha Broker";
    key.m_rsaKeyId = "K1";
    key.m_rsaKey = "AAAA";
    key.m_keyBits = 128;
    key.m_assignDate = key_panels_test::FileTimeAt(2026, 3, 5);
    key.m_revokeDate = key_panels_test::FileTimeAt(2026, 3, 6, 14, 7, 0);
    key.m_keyTime = key_panels_test::FileTimeAt(2026, 3, 1, 9, 30, 0);
    // The dialog works on the caller's record through the pointer, so the changes confirmed with
    // OK are read from key itself below.
    CDlgUserRsaKey dialog(Info(), &key, nullptr);
    std::map<int, std::string> shown;
    bool selectable = true, changeOwner = false;
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(nullptr); },
                 {[&](HWND frame)
                  {
                      for (int id : {IDC_RSA_USER_ID, IDC_RSA_FULL_NAME, IDC_RSA_ORG_ID, IDC_RSA_KEY_ID, IDC_RSA_BITS,
                                     IDC_RSA_ASSIGN, IDC_RSA_REVOKE, IDC_RSA_CREATED})
                      {
                          char text[128] = {};
                          GetWindowTextA(FindControl(frame, id), text, sizeof text);
                          shown[id] = text;
                      }
                      selectable = Enabled(frame, IDC_RSA_SELECT);
                      changeOwner = Enabled(frame, IDC_RSA_CHANGE_OWNER);
                  },
                  ClickControl(IDC_RSA_REVOKED), ClickControl(IDOK)});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown[IDC_RSA_USER_ID], "600");
    EXPECT_EQ(shown[IDC_RSA_FULL_NAME], "Ivanov");
    EXPECT_EQ(shown[IDC_RSA_ORG_ID], "7");
    EXPECT_EQ(shown[IDC_RSA_KEY_ID], "K1");
    EXPECT_EQ(shown[IDC_RSA_BITS], "128");
    // The assignment shows the day alone, the revocation the day and the time.
    EXPECT_EQ(shown[IDC_RSA_ASSIGN], "05.03.2026");
    EXPECT_EQ(shown[IDC_RSA_REVOKE], "06.03.2026, 14:07:00");
    // The creation time as the product key panel shows it: date, then time.
    EXPECT_EQ(shown[IDC_RSA_CREATED], CreatedText(key.m_keyTime));
    EXPECT_FALSE(shown[IDC_RSA_CREATED].empty());
    EXPECT_FALSE(selectable);
    EXPECT_TRUE(changeOwner);
    EXPECT_EQ(key.m_keyDisabled, "y");
    // The test never set the person id; the dialog took it from the stored user with id 600.
    EXPECT_EQ(key.m_personId, 6000);
    EXPECT_EQ(key.m_rsaKeyId, "K1");
}

// The product key editor with the key dialog answered by the test.
class ScriptedRsaKeys : public CDlgEditUserRsaKeys
{
public:
    using CDlgEditUserRsaKeys::CDlgEditUserRsaKeys;
    // Set this before the editor runs; the replaced key dialog returns it as the user's input.
    std::string newIdentifier;

protected:
    // Acts like a key dialog closed with OK after only the identifier was changed, so the tests
    // see just what the editor does with the new identifier.
    bool RunKeyDialog(CInfoRsaKey& key, std::string&) override
    {
        key.m_rsaKeyId = newIdentifier;
        return true;
    }
};

CInfoRsaKey ProductKey(const char* id)
{
    CInfoRsaKey key;
    key.m_userId = 600;
    key.m_keyId = 1;
    key.m_rsaKeyId = id;
    return key;
}

TEST_F(KeyEditorsUser, AnEditedIdentifierMovesTheKeyUnlessAnotherHoldsIt)
{
    struct Case
    {
        const char* newIdentifier;
        std::vector<std::string> rows;
    };
    // K5 is the key being edited. As K9 it moves to the new identifier; as K1 it would land on
    // another key, so the edit is dropped and both keys keep their places.
    const Case cases[] = {{"K9", {"K1", "K9"}}, {"K1", {"K1", "K5"}}};
    for (const Case& c : cases)
    {
        // Passed as the preselected key, so that Edit acts on K5 without a step that selects it.
        const CInfoRsaKey k5 = ProductKey("K5");
        ScriptedRsaKeys editor(Info(), MapOf({ProductKey("K1"), k5}), Owner(), &k5, "", false);
        editor.newIdentifier = c.newIdentifier;
        std::vector<std::string> rows;
        RunModal([&] { return editor.DoModal(); },
                 {ClickControl(IDC_RSA_KEYS_EDIT), [&](HWND d) { rows = Column(d, IDC_RSA_KEYS_LIST, 0); },
                  EndWith(IDCANCEL)});
        EXPECT_EQ(rows, c.rows) << c.newIdentifier;
        std::vector<std::string> keys;
        // The map is compared as well as the list, since a row and its entry could otherwise drift
        // apart unnoticed.
        for (const auto& entry : editor.Edited())
            keys.push_back(entry.first);
        EXPECT_EQ(keys, c.rows) << c.newIdentifier;
    }
}

// Unlike a certificate, a product key is deleted only after a question. No leaves both the key and
// the disabled OK as they were.
TEST_F(KeyEditorsUser, AProductKeyIsDeletedOnlyAfterYes)
{
    for (const int answer : {IDNO, IDYES})
    {
        const CInfoRsaKey k1 = ProductKey("K1");
        CDlgEditUserRsaKeys editor(Info(), MapOf({k1}), Owner(), &k1, "", false);
        ExpectMessageBox(answer, "Attention!", "Do You really want remove MIVO key of user \"Ivanov\"?");
        // Starts as the opposite of the expected state for each answer, so a step that did not run
        // is noticed.
        bool ok = answer == IDNO;
        RunModal([&] { return editor.DoModal(); },
                 {ClickControl(IDC_RSA_KEYS_DELETE), [&](HWND d) { ok = Enabled(d, IDOK); }, EndWith(IDCANCEL)});
        EXPECT_EQ(editor.Edited().size(), answer == IDYES ? 0u : 1u);
        EXPECT_EQ(ok, answer == IDYES);
    }
}
} // namespace
