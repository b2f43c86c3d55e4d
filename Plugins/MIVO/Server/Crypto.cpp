// Loading of the certificate-provider libraries, the certificate cache of a
// store file, adds and deletes through the provider, certificate details
// and signature checks.
#include "Crypto.h"

#include "MivoConstants.h"
#include "TMIVODB.h"
#include "TextResources.h"

#include "FileUtils.h"
#include "IniFile.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

// Keeps one process-wide table of provider libraries and lets each CCrypto object work through
// call pointers copied from the entry it loaded. Control runs from the settings file to the
// table's paths, then to loading and initialising a library, then to copying its calls; store,
// detail and signature calls test those pointers before use. Enumeration and adding get their
// certificates through plain callbacks, which find their target in file-level pointers set just
// around the provider call. The cached set mirrors the store file and is reread from it when a
// change reports an error.
CryptoProviderRecord knownProviders[5] = {
    {"Unknown"}, {"mp_pr"}, {"cpcsp_pr"}, {"openssl_pr"}, {"signalcom_pr"},
};
Library::Thread::Mutex g_csCrypto;

namespace
{
constexpr int kUnknown = 0;
constexpr int kMpPr = 1;
constexpr int kCpcspPr = 2;
constexpr int kOpenSslPr = 3;
constexpr int kSignalComPr = 4;
// Size of the text buffers handed to providers. They start zeroed, and where kErrorSize - 1 is
// passed the last byte stays zero even if the provider fills all it was told of.
constexpr int kErrorSize = 1024;

// The field comparison of the last provider loaded for a type other than
// "signalcom"; null while there is none. Read without the lock by Verify.
std::atomic<CPAPI_IsCertFieldsEqual_t> g_isCertFieldsEqual{nullptr};
// The object whose add is running, and the set a running enumeration
// fills; both under g_csCrypto.
CCrypto* g_pCrypto = nullptr;
MCertificateSet* pCertInfo = nullptr;

// Paths of the settings may be written the Windows way (".\default.sto");
// relative ones are taken from the program's folder.
std::string SettingsPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    // An empty path stays empty instead of becoming the program's folder, because
    // LoadAndInitLibrary takes an empty library path to mean that the provider is not configured.
    return path.empty() ? path : Library::FileUtils::GetFullPath(path);
}

// A text cut to 1023 characters into a field of the module's records.
template <std::size_t N>
void CopyField(char (&field)[N], const char* text)
{
    // The copy takes up to 1023 characters, so 1024 is the least size that leaves room for the
    // closing zero. A text of 1500 characters ends up as its first 1023, and a null text as an
    // empty field.
    static_assert(N >= 1024);
    std::memset(field, 0, N);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, 1023));
}

std::string FieldText(const char* field, std::size_t size)
{
    // The length is bounded by the field, so a field filled to its last byte without a zero is not
    // read past its end.
    return std::string(field, strnlen(field, size));
}

FILETIME ToFileTime(const CPAPI_FILETIME& time)
{
    FILETIME result;
    result.dwLowDateTime = time.low;
    result.dwHighDateTime = time.high;
    return result;
}

// Copies every text out of the provider's record, so the result stays usable after the provider
// frees or reuses its own memory.
_MCERTIFICATE_INFO FromRecord(const CPAPI_CERT_INFO& record)
{
    _MCERTIFICATE_INFO info;
    info.tag = record.tag;
    CopyField(info.serialNumber, record.serialNumber);
    CopyField(info.issuer, record.issuer);
    CopyField(info.subject, record.subject);
    CopyField(info.signatureAlgorithm, record.signatureAlgorithm);
    CopyField(info.keyAlgorithm, record.keyAlgorithm);
    info.validFrom = ToFileTime(record.validFrom);
    info.validTo = ToFileTime(record.validTo);
    return info;
}

// The loader's text in the module's character set.
std::string LoaderText(const std::string& text)
{
    // Text that is not UTF-8 is passed on as it is, since converting it as UTF-8 could only spoil
    // it.
    if (text.empty() || !IsUTF8(text.c_str()))
        return text;
    const std::string converted = IconvConvert(text, false);
    // A failed conversion is recognised by this marker text; the unconverted message tells the
    // reader more than the marker would.
    return converted == "<iconv error>" ? text : converted;
}

bool EqualField(CPAPI_IsCertFieldsEqual_t compare, int kind, const char* a, const char* b)
{
    // The provider's rule decides when there is one and may treat differently written names as
    // equal; without it the texts must match byte for byte.
    if (compare != nullptr)
        return compare(kind, a, b) != 0;
    return std::strcmp(a, b) == 0;
}

// Only type is lower-cased, so word has to be lower case already.
bool IsType(const std::string& type, const char* word)
{
    return Library::Utils::LowcaseConvert(type) == word;
}

} // namespace

bool MCertificateLess::operator()(const _MCERTIFICATE_INFO& a, const _MCERTIFICATE_INFO& b) const
{
    // This is text order, not numeric order: serial "10" comes before "9". It serves the set
    // alone; whether two records mean the same certificate is asked of SameCertificate, which may
    // judge otherwise.
    int order = std::strcmp(a.serialNumber, b.serialNumber);
    if (order == 0)
        order = std::strcmp(a.issuer, b.issuer);
    if (order == 0)
        order = std::strcmp(a.subject, b.subject);
    return order < 0;
}

int Get_CERTIFICATE_INFO_FUNC(const CPAPI_CERT_INFO* record)
{
    // pCertInfo is set only while EnumerateCertificatesInFile is inside the provider call. A
    // certificate met twice is kept once, since the set refuses equal keys.
    if (record != nullptr && pCertInfo != nullptr)
        pCertInfo->insert(FromRecord(*record));
    return 1;
}

// Decides for each certificate of the source file whether the provider should add it, by setting
// *add, and enters the accepted ones into the running object's cache at once. A second copy later
// in the same file is therefore found in the cache and gets 0.
int Add_CERTIFICATE_FUNC(const CPAPI_CERT_INFO* record, int* add)
{
    CCrypto* crypto = g_pCrypto;
    if (crypto == nullptr)
        return 0;
    if (record == nullptr || add == nullptr)
        return 1;
    const _MCERTIFICATE_INFO info = FromRecord(*record);
    // With a non-zero mode, a certificate other than the expected one is passed over and *add
    // keeps the value the provider gave it.
    if (crypto->m_addMode != 0 && !crypto->SameCertificate(info, crypto->m_expected))
        return 1;
    // A walk over the whole cache is needed because the provider's equality need not agree with
    // the byte order by which the set searches.
    for (const _MCERTIFICATE_INFO& cached : crypto->m_certificates)
        if (crypto->SameCertificate(info, cached))
        {
            *add = 0;
            return 1;
        }
    *add = 1;
    // Only a record that was really inserted goes into m_added; otherwise undoing a failed add
    // could erase a certificate cached before it.
    if (crypto->m_certificates.insert(info).second)
        crypto->m_added.push_back(info);
    return 1;
}

CCrypto::~CCrypto()
{
    // m_initialised becomes non-zero only after InitCryptoContextHandles has enumerated a store,
    // so an object that merely loaded a library does not uninitialise it.
    if (m_initialised.load() != 0 && m_UninitializeLib != nullptr)
        m_UninitializeLib(nullptr, nullptr, nullptr, nullptr);
}

void CCrypto::SetServerSettingsFile(const std::string& path)
{
    Library::Thread::Lock guard(g_csCrypto);
    // Takes effect at the next LoadCryptoLibrary; calls already copied into the object stay as
    // they are.
    m_serverSettingsFile = path;
}

bool CCrypto::EnumAvaliableCryptoProviders(const std::string& serverSettingsFile)
{
    Library::Thread::Lock guard(g_csCrypto);
    // Paths follow the settings: an entry the settings no longer name has
    // none (a loaded library stays loaded all the same).
    for (CryptoProviderRecord& entry : knownProviders)
        if (!entry.loaded)
        {
            entry.libraryPath.clear();
            entry.settingsPath.clear();
        }
    Library::Ini::CIniFile ini(serverSettingsFile);
    const std::vector<Library::Ini::CIniFile::CRecord> records = ini.GetRecords("CryptoProviders");
    for (const auto& record : records)
    {
        // Only the exact value "1" switches a section on.
        if (record.m_value != "1")
            continue;
        const std::string module = ini.GetValue(record.m_key, "Module", std::string());
        const std::string settings = ini.GetValue(record.m_key, "IniFile", std::string());
        const std::string lower = Library::Utils::LowcaseConvert(module);
        // The module path is matched by substring, so "lib/CPCSP_PR.so" fills the "cpcsp_pr"
        // entry. "Unknown" has a capital letter and so is not found in lower-cased text, which
        // leaves entry 0 without a path. If two sections name the same provider, the later one
        // wins.
        for (CryptoProviderRecord& entry : knownProviders)
            if (lower.find(entry.baseName) != std::string::npos)
            {
                entry.libraryPath = SettingsPath(module);
                entry.settingsPath = SettingsPath(settings);
            }
    }
    // Tells whether the section has records, not whether one is enabled: a lone "name=0" still
    // gives true.
    return !records.empty();
}

int CCrypto::LoadAndInitLibrary(int index, int locale, std::string& error)
{
    Library::Thread::Lock guard(g_csCrypto);
    if (index <= kUnknown || index > kSignalComPr)
        return 0;
    CryptoProviderRecord& entry = knownProviders[index];
    // A loaded library is reused whatever the locale or the paths now in the settings, and error
    // is left untouched.
    if (entry.loaded)
        return index;
    const std::string prefix = LoadResourseString(122, static_cast<unsigned>(locale), false) + entry.baseName + ". ";
    if (entry.libraryPath.empty())
    {
        error = prefix;
        return 0;
    }
    HMODULE module = LoadLibrary(entry.libraryPath.c_str());
    CPAPI_InitializeLib_t initialize = nullptr;
    CPAPI_UninitializeLib_t uninitialize = nullptr;
    if (module != nullptr)
    {
        // The second lookup runs only if the first succeeded, so the loader's text fetched below
        // belongs to the lookup that failed.
        LoadProcAddress(module, initialize, "CPAPI_InitializeLib");
        if (initialize != nullptr)
            LoadProcAddress(module, uninitialize, "CPAPI_UninitializeLib");
    }
    if (module == nullptr || initialize == nullptr || uninitialize == nullptr)
    {
        // The text is fetched before FreeLibrary, which may replace the loader's last error.
        error = prefix + LoaderText(GetDLErrorTextString());
        // A library that is not a provider does not stay in the process.
        if (module != nullptr)
            FreeLibrary(module);
        return 0;
    }
    char text[kErrorSize] = {};
    int initialised = 0;
    try
    {
        // Providers may report failure by a zero result or by throwing an int. Both end in the
        // same branch below, which unloads the library and leaves the entry unloaded, so a later
        // call tries again.
        initialised = initialize(static_cast<std::uint16_t>(locale), 1, 1, 0, 2, 0, 0, entry.settingsPath.c_str(), 0, 0,
                                 0, 0, text, kErrorSize - 1);
    }
    catch (int)
    {
        std::snprintf(text, sizeof text, "%s", "MESPRO loading error.");
        initialised = 0;
    }
    if (initialised == 0)
    {
        error = prefix + text;
        FreeLibrary(module);
        return 0;
    }
    entry.module = module;
    entry.InitializeLib = initialize;
    entry.UninitializeLib = uninitialize;
// Each name expands to a lookup such as "CPAPI_FreeMemory" stored in entry.FreeMemory. A missing
// call does not fail the load; the methods that need it test for null.
#define CPAPI_RESOLVE(name) LoadProcAddress(module, entry.name, "CPAPI_" #name);
    CPAPI_PROVIDER_CALLS(CPAPI_RESOLVE)
#undef CPAPI_RESOLVE
    entry.loaded = true;
    return index;
}

bool CCrypto::LoadCryptoLibrary(const std::string& type, int locale, bool noOpenSslFallback, std::string& error)
{
    Library::Thread::Lock guard(g_csCrypto);
    // The settings are read again at each load, so a provider added to them since is found without
    // a restart.
    if (!EnumAvaliableCryptoProviders(m_serverSettingsFile))
        return false;
    int index = 0;
    const bool signalCom = IsType(type, PCORE::SIGNAL_COM);
    if (IsType(type, PCORE::CRYPTO_PRO))
    {
        // The order is the preference: the next library is tried only when the previous one gave
        // 0. Each failure overwrites error, so if all fail the text is that of the last one tried.
        index = LoadAndInitLibrary(kMpPr, locale, error);
        if (index == 0)
            index = LoadAndInitLibrary(kCpcspPr, locale, error);
        if (index == 0 && !noOpenSslFallback)
            index = LoadAndInitLibrary(kOpenSslPr, locale, error);
    }
    else if (signalCom)
        index = LoadAndInitLibrary(kSignalComPr, locale, error);
    else if (IsType(type, PCORE::OPENSSL))
        index = LoadAndInitLibrary(kOpenSslPr, locale, error);
    // An unknown type also arrives here, with error as the caller passed it.
    if (index == 0)
        return false;

    const CryptoProviderRecord& entry = knownProviders[index];
    // The calls are copied so that GetCertInfo, GetCertInfoEx and Verify can work without the lock
    // and without touching the shared table.
    m_settingsPath = entry.settingsPath;
    m_UninitializeLib = entry.UninitializeLib;
    m_EnumerateCertificatesInFile = entry.EnumerateCertificatesInFile;
    m_AddCertificatesFromFileToFileStore = entry.AddCertificatesFromFileToFileStore;
    m_DeleteCertificateFromFileStore = entry.DeleteCertificateFromFileStore;
    m_IsCertFieldsEqual = entry.IsCertFieldsEqual;
    m_SetCertificateVerifyMode = entry.SetCertificateVerifyMode;
    m_VerifyFileSignature = entry.VerifyFileSignature;
    m_VerifyFileSignatureEx = entry.VerifyFileSignatureEx;
    m_FreeMemory = entry.FreeMemory;
    m_GetCertificateInfo = entry.GetCertificateInfo;
    m_GetCertificateInfoEx = entry.GetCertificateInfoEx;
    m_FreeCertificateInfo = entry.FreeCertificateInfo;
    // The comparison is shared by all objects, so loading "signalcom" must not replace the one the
    // other providers' certificates are compared with.
    if (!signalCom)
        g_isCertFieldsEqual.store(entry.IsCertFieldsEqual);
    // Drops what a failed earlier candidate left: if mp_pr has no path but cpcsp_pr loads, error
    // still holds the mp_pr text here.
    error.clear();
    return true;
}

bool CCrypto::InitCryptoContextHandles(const std::string& type, std::string& error, const std::string& storePath,
                                       bool noOpenSslFallback, int locale)
{
    Library::Thread::Lock guard(g_csCrypto);
    // On failure the method leaves before the cache and store path are touched, so those of an
    // earlier successful call remain.
    if (!LoadCryptoLibrary(type, locale, noOpenSslFallback, error))
        return false;
    if (IsType(type, PCORE::SIGNAL_COM))
        return true; // SignalCom keeps no store here
    m_certificates.clear();
    m_storePath = SettingsPath(storePath);
    // The enumeration inserts into the set it is given and does not empty it, hence the clear
    // above. The lock it takes again is recursive.
    const bool enumerated = EnumerateCertificatesInFile(m_storePath, m_certificates, error);
    m_initialised.store(enumerated ? 1 : 0);
    return enumerated;
}

bool CCrypto::IsInit(const std::string& type) const
{
    // A store opened for "openssl" sets m_initialised too, yet this still answers false for that
    // type.
    return IsType(type, PCORE::CRYPTO_PRO) && m_initialised.load() != 0;
}

bool CCrypto::EnumerateCertificatesInFile(const std::string& file, MCertificateSet& set, std::string& error)
{
    Library::Thread::Lock guard(g_csCrypto);
    if (m_EnumerateCertificatesInFile == nullptr)
        return false;
    char text[kErrorSize] = {};
    // The callback has no parameter for a target, so the set is passed through this pointer. It is
    // valid only during the call and is reset right after, and the lock keeps two enumerations
    // from sharing it.
    pCertInfo = &set;
    const int result = m_EnumerateCertificatesInFile(file.c_str(), Get_CERTIFICATE_INFO_FUNC, text, kErrorSize - 1);
    pCertInfo = nullptr;
    // A text may come with a result that counts as success; error then holds it although the
    // method returns true.
    if (text[0] != '\0')
        error = text;
    return result >= 0;
}

bool CCrypto::AddCertificatesFromFileToFileStore(const std::string& file, int addMode,
                                                 const _MCERTIFICATE_INFO& expected, std::string& error)
{
    Library::Thread::Lock guard(g_csCrypto);
    m_addMode = addMode;
    m_expected = _MCERTIFICATE_INFO();
    // Only the three identifying fields are copied, as the set order and SameCertificate look at
    // nothing else.
    std::memcpy(m_expected.serialNumber, expected.serialNumber, sizeof m_expected.serialNumber);
    std::memcpy(m_expected.issuer, expected.issuer, sizeof m_expected.issuer);
    std::memcpy(m_expected.subject, expected.subject, sizeof m_expected.subject);
    // A certificate already cached ends the call as a success before the provider is asked. The
    // test applies for addMode 0 as well.
    if (m_certificates.count(m_expected) != 0)
        return true;
    if (m_AddCertificatesFromFileToFileStore == nullptr)
        return false;
    char text[kErrorSize] = {};
    m_added.clear();
    // Add_CERTIFICATE_FUNC reads the mode, the expected certificate, the cache and m_added through
    // this pointer, so all of them must be ready before the provider is called.
    g_pCrypto = this;
    m_AddCertificatesFromFileToFileStore(file.c_str(), m_storePath.c_str(), Add_CERTIFICATE_FUNC, text, kErrorSize - 1);
    g_pCrypto = nullptr;
    error = text;
    // The provider's result value is not used; a non-empty text is what marks the add as failed.
    // Part of the file may have reached the store by then, so rereading the store comes before
    // undoing by hand.
    if (!error.empty() && !ReloadCache())
    {
        // The cache took what the store may not have: without the store to
        // read, the certificates of this add leave the cache again.
        for (const _MCERTIFICATE_INFO& added : m_added)
            m_certificates.erase(added);
    }
    m_added.clear();
    return error.empty();
}

bool CCrypto::DeleteCertificateFromFileStore(const _MCERTIFICATE_INFO& certificate, std::string& error)
{
    Library::Thread::Lock guard(g_csCrypto);
    const auto found = m_certificates.find(certificate);
    if (found == m_certificates.end())
        return true;
    if (m_DeleteCertificateFromFileStore == nullptr)
        return false;
    // The request is built from the cached record, not from the caller's, and before the erase
    // below, which ends the life of found.
    signer_info signer{};
    signer.tag = CPAPI_SIGNER_INFO_TAG;
    CopyField(signer.issuer, found->issuer);
    CopyField(signer.subject, found->subject);
    CopyField(signer.serialNumber, found->serialNumber);
    char text[kErrorSize] = {};
    m_DeleteCertificateFromFileStore(m_storePath.c_str(), &signer, text, kErrorSize - 1);
    error = text;
    m_certificates.erase(found);
    if (error.empty())
        return true;
    // The store is the truth: a certificate the provider could not remove
    // is listed again.
    ReloadCache();
    return false;
}

bool CCrypto::ReloadCache()
{
    Library::Thread::Lock guard(g_csCrypto);
    // Reading into a separate set and swapping only on success is what keeps the old cache when
    // the store cannot be read.
    MCertificateSet fresh;
    std::string ignored;
    if (!EnumerateCertificatesInFile(m_storePath, fresh, ignored))
        return false;
    m_certificates.swap(fresh);
    return true;
}

bool CCrypto::PutCertToFile(const std::string& data, std::size_t length, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    // length is capped by the data: 5000 asked of 1200 bytes writes 1200.
    out.write(data.data(), static_cast<std::streamsize>(std::min(length, data.size())));
    out.close();
    // Checked after close, because buffered bytes may reach the disk only then and a full disk
    // would show up no earlier.
    if (out.fail())
    {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool CCrypto::GetCertInfo(const std::string& certificateFile, std::string& subject, std::string& issuer,
                          std::string& serial)
{
    if (m_GetCertificateInfo == nullptr)
        return false;
    char* texts[5] = {};
    char error[kErrorSize] = {};
    // The provider returns issuer, subject and serial in slots 0 to 2, an order that differs from
    // this method's parameters. Slots 3 and 4 are received only to be freed.
    if (m_GetCertificateInfo(certificateFile.c_str(), &texts[0], &texts[1], &texts[2], &texts[3], &texts[4], error,
                             kErrorSize) == 0)
        return false;
    // A null slot leaves the caller's string as it was.
    if (texts[0] != nullptr)
        issuer = texts[0];
    if (texts[1] != nullptr)
        subject = texts[1];
    if (texts[2] != nullptr)
        serial = texts[2];
    if (m_FreeMemory != nullptr)
        for (char* text : texts)
            if (text != nullptr)
                m_FreeMemory(text, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return true;
}

bool CCrypto::GetCertInfoEx(const std::string& certificateFile, _MCERTIFICATE_INFO& info, std::string& error)
{
    // The release call is required up front, so a record is not fetched that could not be given
    // back.
    if (m_GetCertificateInfoEx == nullptr || m_FreeCertificateInfo == nullptr)
        return false;
    CPAPI_CERT_INFO record{};
    record.tag = CPAPI_CERT_INFO_TAG;
    char text[kErrorSize] = {};
    if (m_GetCertificateInfoEx(certificateFile.c_str(), &record, text, kErrorSize) == 0)
    {
        error = text;
        return false;
    }
    // The copy has to precede the release, which ends the provider's hold on the record's texts.
    info = FromRecord(record);
    if (m_FreeCertificateInfo(&record, text, kErrorSize) == 0)
    {
        error = text;
        return false;
    }
    return true;
}

// Sets the provider's verify mode, then takes one of two routes: the plain call is handed signer
// and its result is returned as it is, while the extended call returns the signer's fields, which
// are compared here.
int CCrypto::Verify(int keyType, const std::string& dataFile, const std::string& secondPath, signer_info& signer,
                    bool verifyMode, bool useCertificatesFolder, std::string& error)
{
    char text[kErrorSize] = {};
    if (m_SetCertificateVerifyMode != nullptr &&
        m_SetCertificateVerifyMode(verifyMode ? 1 : 0, text, kErrorSize - 1) == 0)
    {
        error = text;
        return VERIFY_MODE_FAILED;
    }
    // Key type 2 takes the plain route whatever the flags. For another type one flag is enough for
    // the extended route: type 1 with verifyMode false and useCertificatesFolder true goes on
    // below.
    if (keyType == 2 || (!verifyMode && !useCertificatesFolder))
    {
        if (m_VerifyFileSignature == nullptr)
            return VERIFY_FUNCTION_MISSING;
        const int result = m_VerifyFileSignature(dataFile.c_str(), secondPath.c_str(), &signer, text, kErrorSize - 1);
        if (text[0] != '\0')
            error = text;
        return result;
    }
    if (m_VerifyFileSignatureEx == nullptr)
        return VERIFY_FUNCTION_MISSING;
    std::string certificatePath = secondPath;
    if (useCertificatesFolder)
    {
        Library::Ini::CIniFile settings(m_settingsPath);
        // secondPath doubles as the default folder when the provider's settings name none.
        const std::string folder =
            settings.GetValue("signal_com_message_pro_common_settings", "certificates_path", secondPath);
        certificatePath = SettingsPath(folder) + "/" + "somefile.crt";
    }
    char* serial = nullptr;
    char* subject = nullptr;
    char* issuer = nullptr;
    const int result = m_VerifyFileSignatureEx(dataFile.c_str(), certificatePath.c_str(), verifyMode ? 1 : 0, &serial,
                                               &subject, &issuer, text, kErrorSize - 1);
    if (result != 0)
    {
        error = text;
        return result;
    }
    // A field the provider left null is compared as empty text, since strcmp and the provider's
    // comparison are given plain strings.
    const char* returnedSerial = serial != nullptr ? serial : "";
    const char* returnedSubject = subject != nullptr ? subject : "";
    const char* returnedIssuer = issuer != nullptr ? issuer : "";
    if (useCertificatesFolder)
    {
        // With the folder, signer is an output: it is overwritten before the comparison, so what
        // the caller put in these three fields plays no part.
        CopyField(signer.issuer, returnedIssuer);
        CopyField(signer.subject, returnedSubject);
        CopyField(signer.serialNumber, returnedSerial);
    }
    const CPAPI_IsCertFieldsEqual_t compare = g_isCertFieldsEqual.load();
    const std::string expectedSerial = FieldText(signer.serialNumber, sizeof signer.serialNumber);
    const std::string expectedIssuer = FieldText(signer.issuer, sizeof signer.issuer);
    const std::string expectedSubject = FieldText(signer.subject, sizeof signer.subject);
    const bool same = EqualField(compare, CPAPI_FIELD_SERIAL, returnedSerial, expectedSerial.c_str()) &&
                      EqualField(compare, CPAPI_FIELD_NAME, returnedIssuer, expectedIssuer.c_str()) &&
                      EqualField(compare, CPAPI_FIELD_NAME, returnedSubject, expectedSubject.c_str());
    // The returned texts are freed only after the copy and the comparison, because the pointers
    // above refer to the provider's memory.
    if (m_FreeMemory != nullptr)
        for (char* returned : {serial, subject, issuer})
            if (returned != nullptr)
                m_FreeMemory(returned, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!same)
        return VERIFY_SIGNER_DIFFERS;
    // A valid signature may still carry a provider message; the result stays 0.
    if (text[0] != '\0')
        error = text;
    return 0;
}

bool CCrypto::SameCertificate(const _MCERTIFICATE_INFO& a, const _MCERTIFICATE_INFO& b) const
{
    // Loaded once, so all three fields are judged by the same rule even if another object loads a
    // provider meanwhile.
    const CPAPI_IsCertFieldsEqual_t compare = g_isCertFieldsEqual.load();
    return EqualField(compare, CPAPI_FIELD_SERIAL, a.serialNumber, b.serialNumber) &&
           EqualField(compare, CPAPI_FIELD_NAME, a.issuer, b.issuer) &&
           EqualField(compare, CPAPI_FIELD_NAME, a.subject, b.subject);
}

void CCrypto::ForEachCertificate(const std::function<void(const _MCERTIFICATE_INFO&)>& visit) const
{
    Library::Thread::Lock guard(g_csCrypto);
    // The reference given to visit points into the set; a visitor that needs the record after the
    // call has to copy it. A slow visitor holds up every other user of the lock.
    for (const _MCERTIFICATE_INFO& certificate : m_certificates)
        visit(certificate);
}

std::string CCrypto::GetStorePath() const
{
    Library::Thread::Lock guard(g_csCrypto);
    // The copy is made while the lock is held, so the caller's string is unaffected by a later
    // change of store.
    return m_storePath;
}
