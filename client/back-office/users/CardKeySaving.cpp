/*
 * Turns rows of the RSA_KEY, CRYPTO_KEY and VERBA_KEY tables into key records, keeps them as a
 * loaded and a working map, and sends the differences as one alert per changed key. A Read method
 * fills both maps from a reply, the card edits the working one through the accessors, and a Save
 * method runs DiffKeys over the pair and passes each change through SendOne to the sender. Saving
 * alters neither map, so a second save sends the same differences again until a new reply has been
 * read. The alert of the RSA_SECUR_NAME login is built here too, apart from the maps.
 */
#include "users/CardKeySaving.h"

#include "common/keys/KaSerial.h"

#include "users/HashPassword.h"
#include "users/UserCardRules.h"

#include "velcore/requests/RequestInfo.h"

#include "Protocol/RequestVocabulary.h"
#include "Times.h"

#include <cstdio>
#include <cstring>

namespace korrin::card
{
namespace
{
// Request types given to CRequestInfo, one for each key table that SendOne serves.
constexpr int TYPE_VERBA = 18;
constexpr int TYPE_RSA = 19;
constexpr int TYPE_CRYPTO = 20;

// All four alert builders end here, so the order of the outer fields is fixed in one place. For
// the keys, the number is the identifier of the request that SendOne has just made.
CAlert Envelope(const std::string& database, const std::string& function, int number, const CAlert& params)
{
    CAlert alert;
    alert << database << function << number << params;
    return alert;
}

// A one-character flag as the one-character text the tables keep; an empty
// flag stays empty rather than sending a zero byte.
std::string FlagText(const std::string& flag)
{
    return flag.empty() ? std::string() : flag.substr(0, 1);
}

// Only a lower-case y in first place counts as yes: "yes" gives "y", while "Y" and an empty mark
// give "n". Product keys go through this, so their flags never travel empty as those of FlagText
// can.
std::string YesNo(const std::string& mark)
{
    return !mark.empty() && mark[0] == 'y' ? "y" : "n";
}

FILETIME TimeOf(const std::string& text)
{
    // Zeroed first, so the result is a defined time even if the converter writes nothing for a
    // text.
    FILETIME time{};
    DataBaseTime2FileTime(text, &time);
    return time;
}

std::string TimeText(const FILETIME& time)
{
    return FileTime2DataBaseTime(time);
}

// The three name texts of a row (first, middle, last) into a name.
void ReadName(CAlert& row, Mivo::CInfoName& name)
{
    std::string first;
    std::string middle;
    std::string last;
    // These reads leave the row at the field after the last name, where the callers carry on
    // reading.
    row >> first >> middle >> last;
    // A name longer than its array is cut and still ends in a zero.
    std::snprintf(name.FirstName, sizeof name.FirstName, "%s", first.c_str());
    std::snprintf(name.MiddleName, sizeof name.MiddleName, "%s", middle.c_str());
    std::snprintf(name.LastName, sizeof name.LastName, "%s", last.c_str());
}

// The size has to come from the caller, because an array passed as a pointer no longer knows its
// length.
void CopyName(char* to, std::size_t size, const char* from)
{
    std::snprintf(to, size, "%s", from);
}

// KEYROW for the update or delete of a signature key. It names the user held in the record, not
// the card's user that an insert takes.
CAlert UserHashKey(const CInfoCryptoKey& key)
{
    CAlert row;
    row << Pair("USER_ID", key.m_userId) << Pair("HASH_SUM", key.m_hashSum);
    return row;
}

CAlert UserVerbaKey(const CInfoVerbaKey& key)
{
    CAlert row;
    row << Pair("USER_ID", key.m_userId) << Pair("VERBA_KEY_ID", key.m_verbaKeyId);
    return row;
}

// A login's row is named by user and kind together; the kind goes as a plain number, as it does in
// the insert row.
CAlert UserKindKey(const CInfoRsaSecurName& login)
{
    CAlert row;
    row << Pair("USER_ID", login.m_userId) << Pair("KIND", static_cast<int>(login.m_kind));
    return row;
}

// The alert carries the request's identifier, so the request is made first and the alert comes
// from a build function. The request is a local and gone on return: a sender may use its address
// only during the call. With an empty sender nothing is built and the result is false.
template <class Record>
bool SendOne(int type, const std::string& database, const std::string& function, const char* table, const void* source,
             const Record& record, const KeySender& send, const std::function<CAlert(int number)>& build)
{
    CRequestInfo request(type, database, function, table, source);
    request.SetData(&record);
    return send && send(request, build(request.GetRequestID()));
}
} // namespace

// ------------------------------------------------------------ rows

CInfoRsaKey RsaKeyFromRow(CAlert& row)
{
    CInfoRsaKey key;
    std::string keyTime;
    std::string assign;
    std::string revoke;
    char secret = 0;
    char disabled = 0;
    row >> key.m_userId >> key.m_personId;
    ReadName(row, key.m_person);
    row >> key.m_orgCode >> key.m_orgName >> key.m_keyId >> key.m_rsaKeyId >> secret >> key.m_keyBits >> keyTime >>
        key.m_rsaKey >> disabled >> assign >> revoke;
    // Any byte other than 'y', zero included, is kept as "n". CryptoKeyFromRow differs: it keeps a
    // non-zero byte as it came.
    key.m_keySecret = secret == 'y' ? "y" : "n";
    key.m_keyDisabled = disabled == 'y' ? "y" : "n";
    key.m_keyTime = TimeOf(keyTime);
    key.m_assignDate = TimeOf(assign);
    key.m_revokeDate = TimeOf(revoke);
    return key;
}

CInfoCryptoKey CryptoKeyFromRow(CAlert& row)
{
    CInfoCryptoKey key;
    char disabled = 0;
    char cipher = 0;
    char sign = 0;
    std::string type;
    std::string begin;
    std::string end;
    std::string assign;
    std::string revoke;
    row >> key.m_userId;
    ReadName(row, key.m_owner);
    row >> key.m_subject >> key.m_number >> key.m_issuer >> key.m_hashSum >> disabled >> type;
    row >> cipher >> sign >> key.m_orgCode >> key.m_orgName >> begin >> end >> assign >> revoke;
    // The type must be set before the subject is looked at, because m_cryptoType decides whether
    // the subject is in the table's hexadecimal form. SubjectForTable makes the reverse change on
    // saving: a KA subject "4142" is held as "AB" and goes back as "4142".
    key.SetCryptoKey(type);
    if (key.m_cryptoType == KA_KEY_PROVIDER)
        key.m_subject = korrin::keys::KaSerialFromTable(key.m_subject);
    // A zero byte would give a one-character text holding a zero, so "n" takes its place.
    key.m_disabled = disabled != 0 ? std::string(1, disabled) : std::string("n");
    key.m_cipher = cipher != 0 ? std::string(1, cipher) : std::string("n");
    key.m_sign = sign != 0 ? std::string(1, sign) : std::string("n");
    key.m_beginDate = TimeOf(begin);
    key.m_endDate = TimeOf(end);
    key.m_assignDate = TimeOf(assign);
    key.m_revokeDate = TimeOf(revoke);
    return key;
}

CInfoVerbaKey VerbaKeyFromRow(CAlert& row)
{
    CInfoVerbaKey key;
    char disabled = 0;
    row >> key.m_userId;
    ReadName(row, key.m_owner);
    row >> key.m_orgCode >> key.m_orgName >> key.m_verbaKeyId >> disabled;
    key.m_disabled = disabled == 'y' ? "y" : "n";
    return key;
}

std::string RsaKeyMapKey(const CInfoRsaKey& key)
{
    return key.m_rsaKeyId;
}

// The user's number is written as fixed-width digits so that the map's
// byte order is the order of (user, text) and two pairs never share a key.
std::string CryptoKeyMapKey(const CInfoCryptoKey& key)
{
    // User 42 with the sum "AB" gives "00000000042|AB". Eleven places hold any 32-bit number with
    // its sign, so the prefix is twelve characters and fits the buffer with its closing zero.
    char user[16];
    std::snprintf(user, sizeof user, "%011d|", key.m_userId);
    return user + key.m_hashSum;
}

// The same prefix as in CryptoKeyMapKey: user 42 and key "3" give "00000000042|3".
std::string VerbaKeyMapKey(const CInfoVerbaKey& key)
{
    char user[16];
    std::snprintf(user, sizeof user, "%011d|", key.m_userId);
    return user + key.m_verbaKeyId;
}

std::string SubjectForTable(const CInfoCryptoKey& key)
{
    return key.m_cryptoType == KA_KEY_PROVIDER ? korrin::keys::KaSerialToTable(key.m_subject) : key.m_subject;
}

// ------------------------------------------------------------ alerts

CAlert CryptoKeyAlert(const std::string& database, int number, const CInfoCryptoKey& key, const std::string& function,
                      int cardUser)
{
    CAlert params;
    params << Pair("TABLENAME", std::string("CRYPTO_KEY"));
    const bool insert = function == Requests::InsertIntoTable;
    const bool update = function == Requests::UpdateTable;
    // An update sends both parts, KEYROW to find the row and NEWROW to fill it; an insert sends
    // only NEWROW and a delete only KEYROW.
    if (update || function == Requests::DeleteFromTable)
        params << Pair("KEYROW", UserHashKey(key));
    if (insert || update)
    {
        CAlert row;
        // A new row belongs to the card's user, whatever user the record holds. User and type are
        // written on insert only, so the NEWROW of an update cannot move a key to another user or
        // provider.
        if (insert)
            row << Pair("USER_ID", cardUser) << Pair("HASH_SUM", key.m_hashSum)
                << Pair("CRYPTO_TYPE", key.CryptoType2Str());
        // The server's writer reads HASH_SUM again among the certificate's
        // columns; an insert row holds it twice.
        row << Pair("CERTIFICATE_NUMBER", key.m_number) << Pair("CERTIFICATE_ISSUER", key.m_issuer)
            << Pair("CERTIFICATE_SUBJECT", SubjectForTable(key)) << Pair("CIPHER", FlagText(key.m_cipher))
            << Pair("SIGN", FlagText(key.m_sign)) << Pair("DISABLED", FlagText(key.m_disabled))
            << Pair("HASH_SUM", key.m_hashSum) << Pair("BEGIN_DATE", TimeText(key.m_beginDate))
            << Pair("END_DATE", TimeText(key.m_endDate));
        params << Pair("NEWROW", row);
    }
    return Envelope(database, function, number, params);
}

CAlert VerbaKeyAlert(const std::string& database, int number, const CInfoVerbaKey& key, const std::string& function,
                     int cardUser)
{
    CAlert params;
    params << Pair("TABLENAME", std::string("VERBA_KEY"));
    if (function == Requests::InsertIntoTable)
    {
        CAlert row;
        row << Pair("USER_ID", cardUser) << Pair("VERBA_KEY_ID", key.m_verbaKeyId)
            << Pair("DISABLED", FlagText(key.m_disabled));
        params << Pair("NEWROW", row);
    }
    else if (function == Requests::UpdateTable)
    {
        // DISABLED is the only column an update of a Verba key writes; the user and the key
        // identifier just find the row.
        CAlert row;
        row << Pair("DISABLED", FlagText(key.m_disabled));
        params << Pair("KEYROW", UserVerbaKey(key)) << Pair("NEWROW", row);
    }
    else if (function == Requests::DeleteFromTable)
        params << Pair("KEYROW", UserVerbaKey(key));
    return Envelope(database, function, number, params);
}

CAlert RsaKeyAlert(const std::string& database, int number, const CInfoRsaKey& key, const std::string& function)
{
    CAlert params;
    params << Pair("TABLENAME", std::string("RSA_KEY"));
    if (function == Requests::InsertIntoTable || function == Requests::UpdateTable)
    {
        CAlert row;
        // There is no card user among the parameters: the record must already hold its user and
        // person, which SaveRsaKeys fills in beforehand.
        row << Pair("USER_ID", key.m_userId) << Pair("PERSON_ID", key.m_personId) << Pair("RSA_KEY_ID", key.m_rsaKeyId)
            << Pair("KEY_SECRET", YesNo(key.m_keySecret)) << Pair("KEY_BITS", key.m_keyBits)
            << Pair("KEY_TIME", TimeText(key.m_keyTime)) << Pair("RSA_KEY", key.m_rsaKey)
            << Pair("KEY_DISABLED", YesNo(key.m_keyDisabled));
        params << Pair("NEWROW", row);
    }
    if (function == Requests::UpdateTable || function == Requests::DeleteFromTable)
    {
        CAlert keyRow;
        // The table row is found by KEY_ID, while the maps are keyed by the RSA_KEY_ID text. A
        // record put in place of a loaded one under the same text goes out as an update, so it
        // must keep the loaded m_keyId.
        keyRow << Pair("KEY_ID", key.m_keyId);
        params << Pair("KEYROW", keyRow);
    }
    return Envelope(database, function, number, params);
}

CAlert RsaSecurNameAlert(const std::string& database, int number, CInfoRsaSecurName& login, int userId,
                         std::string& function)
{
    // The caller's login changes too: for user 42 a login never stored goes out as an insert with
    // USER_ID 42, and the same object built again takes the update or delete branch.
    if (login.m_userId == EMPTY_ROW_KEY)
    {
        function = Requests::InsertIntoTable;
        login.m_userId = userId;
    }
    else
        function = login.m_rsaUserName.empty() ? Requests::DeleteFromTable : Requests::UpdateTable;
    CAlert params;
    params << Pair("TABLENAME", std::string("RSA_SECUR_NAME"));
    if (function != Requests::DeleteFromTable)
    {
        // Only the digest travels; the server keeps its own salted form.
        std::string digest;
        if (!login.m_password.empty())
        {
            char hashed[HASHED_PASSWORD_SIZE] = {};
            if (HashPassword(login.m_password.c_str(), hashed, sizeof hashed))
                digest = hashed;
        }
        CAlert row;
        // USER_ID and KIND identify the row, so an update leaves them out of NEWROW and sends them
        // in KEYROW.
        if (function == Requests::InsertIntoTable)
            row << Pair("USER_ID", login.m_userId) << Pair("KIND", static_cast<int>(login.m_kind));
        row << Pair("RSA_USER_NAME", login.m_rsaUserName) << Pair("PASSWORD", digest)
            << Pair("VALIDITY_TERM", login.m_validityTerm) << Pair("FLAGS", login.m_flags);
        params << Pair("NEWROW", row);
        if (function == Requests::UpdateTable)
            params << Pair("KEYROW", UserKindKey(login));
    }
    else
        params << Pair("KEYROW", UserKindKey(login));
    return Envelope(database, function, number, params);
}

// ------------------------------------------------------------ the card's keys

CCardKeys::CCardKeys()
{
    Clear();
}

void CCardKeys::Clear()
{
    m_rsa.clear();
    m_rsaOrig.clear();
    m_crypto.clear();
    // The bare index creates an empty list. Without it CryptoKeys would find no entry and return
    // its throw-away map, and keys added there would never be saved.
    for (int provider : CRYPTO_KEY_PROVIDERS)
        m_crypto[provider];
    m_cryptoOrig = m_crypto;
    m_verba.clear();
    m_verbaOrig.clear();
}

namespace
{
// The rows of one key table by their map keys. A row that cannot be read
// throws before anything is kept.
template <class Map, class Key>
Map ReadKeyMap(CAlert& rows, int count, Key (*fromRow)(CAlert&), std::string (*mapKey)(const Key&))
{
    Map read;
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        Key key = fromRow(row);
        // Of two rows with the same map key the later one stays. A count of zero gives an empty
        // map, which then replaces the card's earlier keys.
        read[mapKey(key)] = key;
    }
    return read;
}
} // namespace

void CCardKeys::ReadRsaKeys(CAlert& rows, int count)
{
    m_rsa = ReadKeyMap<RsaKeyMap>(rows, count, &RsaKeyFromRow, &RsaKeyMapKey);
    m_rsaOrig = m_rsa;
}

void CCardKeys::ReadCryptoKeys(CAlert& rows, int count)
{
    // Filled aside, so that a row that throws leaves both maps as they were. The lists made up
    // front also decide which rows are kept.
    std::map<int, CryptoKeyMap> read;
    for (int provider : CRYPTO_KEY_PROVIDERS)
        read[provider];
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        CInfoCryptoKey key = CryptoKeyFromRow(row);
        auto list = read.find(key.m_cryptoType);
        // A key whose provider is not in CRYPTO_KEY_PROVIDERS, such as 6 or 8, is dropped; it is
        // in neither map, so saving never touches it.
        if (list != read.end())
            list->second[CryptoKeyMapKey(key)] = key;
    }
    m_crypto = read;
    m_cryptoOrig = read;
}

void CCardKeys::ReadVerbaKeys(CAlert& rows, int count)
{
    m_verba = ReadKeyMap<VerbaKeyMap>(rows, count, &VerbaKeyFromRow, &VerbaKeyMapKey);
    m_verbaOrig = m_verba;
}

CryptoKeyMap& CCardKeys::CryptoKeys(int provider)
{
    // One map shared by all calls for an unlisted provider. It is emptied on each such call, so
    // whatever was put into it is lost and never reaches m_crypto.
    static CryptoKeyMap none;
    auto found = m_crypto.find(provider);
    if (found != m_crypto.end())
        return found->second;
    none.clear();
    return none;
}

const CryptoKeyMap& CCardKeys::CryptoKeys(int provider) const
{
    static const CryptoKeyMap none;
    auto found = m_crypto.find(provider);
    return found != m_crypto.end() ? found->second : none;
}

const CryptoKeyMap& CCardKeys::LoadedCryptoKeys(int provider) const
{
    static const CryptoKeyMap none;
    auto found = m_cryptoOrig.find(provider);
    return found != m_cryptoOrig.end() ? found->second : none;
}

void CCardKeys::SaveRsaKeys(const std::string& database, const Mivo::CInfoUser& user, const void* source,
                            const KeySender& send) const
{
    for (auto& [function, record] : DiffKeys(m_rsa, m_rsaOrig))
    {
        // A copy takes the values filled in below, and the working map stays as the card left it.
        // Deletes get them as well, though their alert reads only m_keyId.
        CInfoRsaKey key = record;
        key.m_userId = user.UserId;
        // A person already set is kept: 7 stays 7, while 0 becomes the user's person.
        if (key.m_personId <= 0)
            key.m_personId = user.Person.PersonId;
        // The name is not a column of the alert; it goes only into the record that SendOne
        // attaches to the request.
        CopyName(key.m_person.FirstName, sizeof key.m_person.FirstName, user.Person.Name.FirstName);
        CopyName(key.m_person.MiddleName, sizeof key.m_person.MiddleName, user.Person.Name.MiddleName);
        CopyName(key.m_person.LastName, sizeof key.m_person.LastName, user.Person.Name.LastName);
        const std::string name = function;
        SendOne(TYPE_RSA, database, name, "RSA_KEY", source, key, send,
                [&](int number) { return RsaKeyAlert(database, number, key, name); });
    }
}

int CCardKeys::DiffCryptoKeys(int provider, const std::string& database, int cardUser, const void* source,
                              const KeySender& send) const
{
    int handed = 0;
    for (auto& [function, key] : DiffKeys(CryptoKeys(provider), LoadedCryptoKeys(provider)))
    {
        // Before C++20 a lambda cannot capture a structured binding, so plain names stand in for
        // the parts of the pair.
        const std::string name = function;
        const CInfoCryptoKey& record = key;
        // Overwritten, not added up: three changes handed over as yes, no, yes give 1. A failed
        // one does not stop those after it.
        handed = SendOne(TYPE_CRYPTO, database, name, "CRYPTO_KEY", source, record, send,
                         [&](int number) { return CryptoKeyAlert(database, number, record, name, cardUser); })
                     ? 1
                     : 0;
    }
    return handed;
}

void CCardKeys::SaveKeyLists(const std::string& database, int cardUser, const void* source, const KeySender& send) const
{
    // Each provider is compared on its own, so a delete for provider 1 goes out before an insert
    // for provider 2.
    for (int provider : CRYPTO_KEY_PROVIDERS)
        DiffCryptoKeys(provider, database, cardUser, source, send);
    for (auto& [function, key] : DiffKeys(m_verba, m_verbaOrig))
    {
        const std::string name = function;
        const CInfoVerbaKey& record = key;
        SendOne(TYPE_VERBA, database, name, "VERBA_KEY", source, record, send,
                [&](int number) { return VerbaKeyAlert(database, number, record, name, cardUser); });
    }
}
} // namespace korrin::card
