// What the key record panels check before a save, apart from their windows:
// the five steps of the save check and the reading of the key fields of the
// certificate panel (dialog 124) and of the KA panel (dialog 3609). A panel
// answers the site's questions from its controls, the plug-in's user store and
// its catalog; the checks decide, in order, which message is shown and where
// the focus goes. Window thread only (the site shows boxes).
#pragma once

#include "common/keys/KeyPanelIds.h"

#include "velcore/records/KeyRecords.h"

#include <functional>
#include <string>

namespace korrin::keys
{
// Texts of the plug-in's string table.
inline constexpr unsigned TEXT_FIELD_EMPTY = 50148;     // "Value of field \"%s\" is not defined ..."
inline constexpr unsigned TEXT_FIELD_INCORRECT = 50164; // "Value of field \"%s\" is incorrect."
inline constexpr unsigned TEXT_LIST_NOT_CHOSEN = 50150; // "Value of list \"%s\" is not selected."
inline constexpr unsigned TEXT_NO_USE = 25396;          // "Not defined sphere of application for key."
inline constexpr unsigned TEXT_CRYPTO_LIBRARY = 25397;  // "Error loading crypto library."
inline constexpr unsigned TEXT_CANNOT_SAVE = 25398;     // "Can not save changes."
inline constexpr unsigned TEXT_KEY_EXISTS = 25399;      // "Key with same parameters aready exist."
inline constexpr unsigned TEXT_EMAIL_MISMATCH = 25410;  // "Certificate in file \"%s\" contain e-mail ..."

// The record id with which a catalog creates a record being added.
inline constexpr int kNewKeyUserId = 2147482647;

// What the checks ask of a panel.
class IKeyPanelSite
{
public:
    virtual ~IKeyPanelSite() = default;
    // A control's text, labels and groups included ("" without the control).
    virtual std::string ItemText(int id) = 0;
    virtual bool IsItemChecked(int id) = 0;
    // The plug-in's user store knows the user.
    virtual bool UserKnown(int userId) = 0;
    // The user's e-mail from his extra data; "" when there is none.
    virtual std::string UserEmail(int userId) = 0;
    // The catalog holds a key of the user with that hash sum.
    virtual bool CatalogHasKey(int userId, const std::string& hashSum) = 0;
    // The hash sum of the key; "" with the reason in error when it cannot be
    // made.
    virtual std::string HashSum(CInfoCryptoKey& key, std::string& error) = 0;
    // An error box under "Error", then the focus on the control.
    virtual void ShowError(const std::string& text, int focusId) = 0;
    // The question under "Attention!" with a warning icon: true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
};

// The panel's ReadKeyFields: true when the key fields are acceptable, with
// the trimmed texts written into scratch.
using ReadKeyFieldsFn = std::function<bool(bool show, const CInfoCryptoKey* current, CInfoCryptoKey& scratch)>;

// The text with the first "%s" taken by each argument in turn; an argument is
// never read as a format.
std::string FormatText(std::string format, std::initializer_list<std::string> arguments);
// Blanks and control characters removed at both ends.
std::string Trimmed(const std::string& text);

// The save check of both panels. current: the record shown (null without
// one); insert: it is a new record. Messages only when show is set.
bool CheckKeyInput(IKeyPanelSite& site, bool show, bool insert, const CInfoCryptoKey* current,
                   const ReadKeyFieldsFn& readKeyFields);

// ReadKeyFields of the KA panel: serial number, device number and region.
bool ReadKaKeyFields(IKeyPanelSite& site, bool show, const CInfoCryptoKey* current, CInfoCryptoKey& scratch);

// ReadKeyFields of the certificate panel: selected is the certificate chosen
// in the list (null for none), fileName the name of the file it came from.
bool ReadCertificateKeyFields(IKeyPanelSite& site, bool show, const CInfoCryptoKey* current,
                              const CInfoCryptoKey* selected, const std::string& fileName, CInfoCryptoKey& scratch);
} // namespace korrin::keys
