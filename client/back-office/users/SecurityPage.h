// The user card's "Security" page (dialog 505): the last log-on, the
// allowed addresses, the login with its blocking, access to the two
// terminal applications, the signature provider with its keys, the product
// keys and the two-factor settings.
//
// The card owns the data; the page shows it, edits the card's working
// copies and keeps the signature setting (flag and provider) the card's
// saving takes over. The page's dialog procedure forwards to this object.
// Window thread only.
#pragma once

#include "users/SecurityPageIds.h"
#include "users/CardKeySaving.h"
#include "users/NumberEditValidator.h"
#include "users/TwoFactorSettings.h"

#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/KeyRecords.h"

#include "Domain/CInfoUser.h"

#include <windows.h>

#include <string>

class CDlgUser;
class CAlert;

namespace korrin::card
{
// The window's ids by their short names.
using enum SecurityPageIds::Control;

// The letter of "Signature required" in the user's flags.
inline constexpr char SIGNATURE_LETTER = 'Q';
// The two client modules that stand for access to the terminal applications.
inline constexpr std::pair<int, int> ACCESS_WEB_MODULE{1072, 1905};
inline constexpr std::pair<int, int> ACCESS_DESKTOP_MODULE{1076, 1607};

// The signature setting: "Signature required" and the provider's key word.
struct SignatureSetting
{
    bool required = false;
    std::string provider;
    bool operator==(const SignatureSetting& other) const
    {
        return required == other.required && provider == other.provider;
    }
    bool operator!=(const SignatureSetting& other) const { return !(*this == other); }
};

// The type of a provider key word (exact), else 0; the key word of a type,
// else "".
int CryptoTypeByKeyWord(const std::string& word);
std::string GetCryptoProviderKey(int type);
// The last log-on line of a user (empty for a user without identifier).
std::string LastLoginText(const Mivo::CInfoUser& user);
// The blocked-until line of a login and whether "Unlock blocking" applies.
// A time that cannot be turned into local time is shown in UTC.
std::string BlockingText(const CInfoRsaSecurName& login, bool& blocked);

class CSecurityPage
{
public:
    explicit CSecurityPage(CDlgUser& card);
    ~CSecurityPage();
    CSecurityPage(const CSecurityPage&) = delete;
    CSecurityPage& operator=(const CSecurityPage&) = delete;

    // The page's dialog procedure; the creation parameter is the card.
    static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
    HWND Window() const { return m_page; }

    // Opening: the lists, the combo, the access boxes, the two-factor part.
    void Init(HWND page);
    // The page window goes: the lists free their callbacks.
    void Detach();
    // Fills the page from the card's user (none: empties it).
    void Fill();
    // The enabling and hiding rules.
    void Enable();
    void FillLastLoginText();
    // 1 when the working addresses are empty (nothing listed), else 0.
    int FillAddressList();
    void FillApplicationAccess();
    void SetApplicationAccess(int box);
    void FillBlocking();
    void FillLoginLine();
    void FillSignatureSettings();
    void FillProviderCombo();
    void FillSignatureKeys();
    void FillRsaKeys();
    void SetEditButtonTexts(bool edit);

    INT_PTR OnCommand(int id, int code);
    void OnListNotify(WPARAM code, const void* record);

    // What the buttons open.
    void EditAddresses();
    void EditLogin();
    void EditSignatureKeys();
    void EditRsaKeys();
    void EditTwoFactorParams();

    const SignatureSetting& Signature() const { return m_signature; }
    const SignatureSetting& LoadedSignature() const { return m_signatureOrig; }
    int CryptoType() const { return m_cryptoType; }

    // ---- two-factor
    CTwoFactorSettings& TwoFactor() { return m_twoFactor; }
    void QueryProviders();
    void QueryUserEntries();
    void OnProvidersReply(CAlert& rows, int count);
    void OnUserEntriesReply(CAlert& rows, int count);
    void FillTwoFactorList();
    void RefreshTwoFactor();
    void EnableTwoFactor();
    void UpdateTwoFactorParamsText();
    void SetTwoFactorCheckBox();
    int CheckTwoFactor(int& control, std::string& text) const;
    // The synchronous ReplaceTable of the user's entries; false when it was
    // not answered (the connection's error is shown then).
    bool SaveTwoFactor();
    // The application of the selected row (-1: none).
    int SelectedApplication() const;
    COLORREF ParamsColor() const { return m_paramsColor; }
    NumberEditValidator& DaysValidator() { return m_daysValidator; }

    // The row texts and orders of the lists (datum: the record).
    static int CALLBACK AddressText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                    ::tagROWVANE_NUMBER*);
    static int CALLBACK AddressOrder(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const ::_SORTFIELD*);
    static int CALLBACK RsaKeyText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                   ::tagROWVANE_NUMBER*);
    static int CALLBACK RsaKeyOrder(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const ::_SORTFIELD*);
    static int CALLBACK SignatureKeyText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                         ::tagROWVANE_NUMBER*);
    static int CALLBACK SignatureKeyOrder(LONG_PTR context, LONG_PTR first, LONG_PTR second, int, const ::_SORTFIELD*);
    static int CALLBACK TwoFactorText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                      ::tagROWVANE_NUMBER*);
    static int CALLBACK TwoFactorOrder(LONG_PTR context, LONG_PTR first, LONG_PTR second, int, const ::_SORTFIELD*);

private:
    HWND Item(int id) const;
    const Mivo::CInfoUser* User() const;
    bool Connected() const;
    bool Live() const;
    // The datum of the selected data row of a list (0: none).
    LONG_PTR SelectedDatum(int list) const;
    void SelectProviderItem(int type);
    void ShowTwoFactorScenario(int application);
    void ApplyKeyTime(const FILETIME& keyTime, bool productKeys);

    CDlgUser& m_card;
    HWND m_page = nullptr;
    bool m_listsReady = false;
    SignatureSetting m_signature;
    SignatureSetting m_signatureOrig;
    int m_cryptoType = 0;
    CTwoFactorSettings m_twoFactor;
    NumberEditValidator m_daysValidator;
    COLORREF m_paramsColor = 0;
    HBRUSH m_faceBrush = nullptr;
    std::string m_keyFolder;
};
} // namespace korrin::card
