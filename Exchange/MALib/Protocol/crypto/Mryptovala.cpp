/*
 * Wraps the cryptographic provider dispatcher, a shared library loaded at run time, so that one
 * connection object can make a context, run handshake steps and transform data. Constructing a
 * wrapper loads the dispatcher and reads the default provider; mrypto_init then prepares the
 * provider's shared record and makes the context that handShakeDone, encrypt and decrypt work on.
 * The dispatcher, the provider table and the key retriever are process-wide, while context, owner
 * and settings belong to one wrapper. Where both locks are needed, the wrapper's own is taken
 * before the process-wide one. During a step the dispatcher calls back into m32KeyRetriever and
 * m32KeyValidator, which find their way to the connection's owner.
 */
#include "Mryptovala.h"

#include "FileUtils.h"
#include "PrivateProfile.h"
#include "Win32Linux.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string.h>
#include <vector>

namespace mivo
{

namespace
{

// These texts reach callers as the reason for a failure; an empty string stands for success in
// mrypto_init and the methods that make contexts.
const char* const kCantLoadDispatcher = "Error: cant load security providers dispatcher.";
const char* const kUnableToInit = "Unable to init cryptoprovider";
const char* const kUnknownProvider = "Unknown cryptoprovider";

// Provider numbers index a table of this size.
constexpr int kProviderSlots = 15;

// The dispatcher's calls: CPDAPI_CALL(name, used). A dispatcher without a
// call the wrapper uses is as good as none; the others are resolved for
// completeness.
#define CPDAPI_CALLS(CPDAPI_CALL)                                                                                      \
    CPDAPI_CALL(InitializeLib, true)                                                                                   \
    CPDAPI_CALL(UninitializeLib, false)                                                                                \
    CPDAPI_CALL(GetCryptoProviderName, true)                                                                           \
    CPDAPI_CALL(IsCryptoProviderSupported, true)                                                                       \
    CPDAPI_CALL(GetProviderUsageMode, true)                                                                            \
    CPDAPI_CALL(GetCryptoProviderInfo, true)                                                                           \
    CPDAPI_CALL(InitCryptoProviderById, true)                                                                          \
    CPDAPI_CALL(GetProviderName, true)                                                                                 \
    CPDAPI_CALL(SetKeyHandler, true)                                                                                   \
    CPDAPI_CALL(NewCryptoContext, true)                                                                                \
    CPDAPI_CALL(FreeCryptoContext, true)                                                                               \
    CPDAPI_CALL(HandShake, true)                                                                                       \
    CPDAPI_CALL(EnCryptData, true)                                                                                     \
    CPDAPI_CALL(DeCryptData, true)                                                                                     \
    CPDAPI_CALL(EnCryptDataTo, false)                                                                                  \
    CPDAPI_CALL(DeCryptDataTo, false)                                                                                  \
    CPDAPI_CALL(AllocMemory, true)                                                                                     \
    CPDAPI_CALL(ReallocMemory, false)                                                                                  \
    CPDAPI_CALL(FreeMemory, true)                                                                                      \
    CPDAPI_CALL(SelectCipherCryptoProvider, true)                                                                      \
    CPDAPI_CALL(ConfigCryptoProvider, true)                                                                            \
    CPDAPI_CALL(SetContextParam, false)                                                                                \
    CPDAPI_CALL(IsDataSigned, false)                                                                                   \
    CPDAPI_CALL(CheckData, false)                                                                                      \
    CPDAPI_CALL(SignData, false)

// The dispatcher's calls, resolved once for the process.
struct Dispatcher
{
    // Set as soon as a library file loads, even when calls turn out to be missing, so it does not
    // tell whether the dispatcher can be used; loaded does.
    HMODULE library = nullptr;
    // True once the calls marked as used have all been found. It is checked before a call goes
    // through the pointers below, which start out null.
    bool loaded = false;
// Makes one pointer member from each list entry: InitializeLib becomes PFN_CPDAPI_InitializeLib
// InitializeLib, starting as null.
#define CPDAPI_MEMBER(name, used) PFN_CPDAPI_##name name = nullptr;
    CPDAPI_CALLS(CPDAPI_MEMBER)
#undef CPDAPI_MEMBER
};

// Shared by all wrappers of the process and filled by LoadDispatcher. Nothing here unloads the
// library, so the pointers stay valid after the wrapper that loaded it is gone.
Dispatcher g_dispatcher;
// Read and written under Mryptovala::mutex. While it is null, key lookups go to the owner of the
// context that is in its handshake step.
M32KeyRetrieverFunc g_keyRetriever = nullptr;

// The folder of the binary (program or shared library) that holds this
// code. The main program's own entry has no name: its folder is the
// program's folder, taken from /proc/self/exe.
std::string FolderOfThisBinary()
{
    // The address of a static object inside this function identifies the binary that contains this
    // code, which may be a shared library rather than the program.
    Dl_info info{};
    link_map* map = nullptr;
    static const int anchor = 0;
    if (dladdr1(&anchor, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr ||
        map->l_name == nullptr || map->l_name[0] == '\0')
        return Library::FileUtils::GetCurrentDirectory();
    // The loader may know the binary by a relative or linked name. Resolving it gives the folder
    // of the real file, so a link placed elsewhere does not move the search for the dispatcher.
    char resolved[PATH_MAX];
    if (realpath(map->l_name, resolved) == nullptr)
        return Library::FileUtils::GetCurrentDirectory();
    return GetDirFromFullPath(resolved);
}

// Loads the dispatcher by full path, beside this binary first, then beside
// the program; never through the library search path. Caller holds the lock.
void LoadDispatcher()
{
    // A failed attempt leaves loaded false, so the next wrapper that is constructed tries again;
    // after a success this returns at once.
    if (g_dispatcher.loaded)
        return;
    std::vector<std::string> folders{FolderOfThisBinary()};
    std::string programFolder = Library::FileUtils::GetCurrentDirectory();
    // When this code is part of the program itself both folders are the same, and one attempt is
    // enough.
    if (programFolder != folders.front())
        folders.push_back(programFolder);
    HMODULE library = nullptr;
    for (const std::string& folder : folders)
    {
        // An empty folder would turn the path into one at the root of the file system, "/" plus
        // the file name.
        if (folder.empty())
            continue;
        std::string path = folder + "/" + CPD_LIBRARY_FILE;
        // The first file that loads ends the search. If it then lacks a needed call, the second
        // folder is not tried in this attempt.
        library = LoadLibrary(path.c_str());
        if (library != nullptr)
            break;
    }
    if (library == nullptr)
        return;

    Dispatcher& d = g_dispatcher;
    d.library = library;
    bool ok = true;
// The lookup stands before the test of used, so optional calls are resolved as well, but a missing
// one does not clear ok. For HandShake the exported name looked up is "CPDAPI_HandShake".
#define CPDAPI_RESOLVE(name, used)                                                                                     \
    if (!LoadProcAddress(library, d.name, "CPDAPI_" #name) && (used))                                                  \
        ok = false;
    CPDAPI_CALLS(CPDAPI_RESOLVE)
#undef CPDAPI_RESOLVE
    // A library without the calls we use is as good as none; it stays
    // loaded, like any dispatcher once loaded.
    d.loaded = ok;
}

// Maps a provider number to the name the dispatcher knows it by. Null marks a number this wrapper
// does not handle, which makes InitProvider fail even though the number may fit the table.
const char* ProviderName(int number)
{
    switch (number)
    {
    case CPD_PROVIDER_MRYPTO32:
        return CPD_NAME_MRYPTO32;
    case CPD_PROVIDER_SSPI:
        return CPD_NAME_SSPI;
    case CPD_PROVIDER_OPENSSL:
        return CPD_NAME_OPENSSL;
    default:
        return nullptr;
    }
}

// Writes the value in the machine's own byte order. Copying bytes rather than storing through a
// cast pointer lets the field lie at any alignment.
void PutU32(std::uint8_t* at, std::uint32_t v)
{
    std::memcpy(at, &v, sizeof v);
}

// A zero-terminated text in a field of size bytes: at most size - 1
// characters.
void PutText(std::uint8_t* at, std::size_t size, const std::string& text)
{
    // The field must have room for at least the terminator, because size - 1 would wrap around for
    // 0. With a size of 4, "abc" is copied whole and "abcdef" is cut to "abc"; both end with a
    // zero at index 3.
    std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(at, text.data(), n);
    at[n] = 0;
}

// Credentials must not outlive the call that needed them.
void Wipe(std::vector<std::uint8_t>& record)
{
    // explicit_bzero is used because the compiler may drop an ordinary memset on memory that is
    // not read again.
    if (!record.empty())
        explicit_bzero(record.data(), record.size());
}

// Overwrites the characters before clearing each text, since clear() on its own resets the length
// and may leave the characters in memory.
void Wipe(PasswordRecord& pw)
{
    for (std::string* s : {&pw.first, &pw.second, &pw.third, &pw.fourth})
    {
        if (!s->empty())
            explicit_bzero(s->data(), s->size());
        s->clear();
    }
}

// The credentials record of the Mrypto32 provider: version 1, then user
// name, password and the extra text.
std::vector<std::uint8_t> M32Credentials(const PasswordRecord& pw)
{
    // The record starts zeroed, so the bytes behind each text and between the fields are defined.
    // The third text of the password record is not carried over.
    std::vector<std::uint8_t> credentials(CPD_M32_RECORD_SIZE, 0);
    PutU32(credentials.data() + CPD_M32_RECORD_VERSION_OFFSET, 1);
    PutText(credentials.data() + CPD_M32_RECORD_NAME_OFFSET, CPD_M32_RECORD_TEXT_SIZE, pw.first);
    PutText(credentials.data() + CPD_M32_RECORD_PASSWORD_OFFSET, CPD_M32_RECORD_TEXT_SIZE, pw.second);
    PutText(credentials.data() + CPD_M32_RECORD_EXTRA_OFFSET, CPD_M32_RECORD_TEXT_SIZE, pw.fourth);
    return credentials;
}

} // namespace

// One provider of the dispatcher, initialised once for the process.
struct ProviderRecord
{
    // Passed to the dispatcher with each call that concerns this provider; the contexts of
    // different wrappers share it.
    CPD_PROVIDER handle = nullptr;
    int number = 0;
    std::string name;
    // Also the fallback settings file for wrappers constructed without a path of their own, see
    // ContextSettings.
    std::string info1; // the provider's settings file as the dispatcher reports it
    std::string info2;
    bool serverHandlers = false; // key handlers of provider 1 registered
};

namespace
{
// Kept for the life of the process, never freed: a connection thread may
// still use a record while a library that holds this code is unloaded.
ProviderRecord* g_providers[kProviderSlots] = {};

// Initialises the provider's record; null when any step fails, so that the
// next attempt tries again. Caller holds the lock.
ProviderRecord* InitProvider(int number, unsigned appCode)
{
    const char* name = ProviderName(number);
    if (name == nullptr)
        return nullptr;
    Dispatcher& d = g_dispatcher;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    int id = -1;
    if (d.IsCryptoProviderSupported(name, &id, err, sizeof err) == 0)
        return nullptr;
    // The buffer is reused by the steps below, and a text in it counts as a failure, so anything
    // left by the support query must not carry over.
    err[0] = '\0';
    int usage = d.GetProviderUsageMode(number, err, sizeof err);
    // Only usage modes 2 and 3 are accepted, and then only when the dispatcher left no reason
    // text; any other combination gives up on the provider for this attempt.
    if ((usage != 2 && usage != 3) || err[0] != '\0')
        return nullptr;
    std::vector<char> info1(CPD_INFO_TEXT_SIZE, '\0');
    std::vector<char> info2(CPD_INFO_TEXT_SIZE, '\0');
    if (d.GetCryptoProviderInfo(number, info1.data(), CPD_INFO_TEXT_SIZE, info2.data(), CPD_INFO_TEXT_SIZE, err,
                                sizeof err) == 0 ||
        err[0] != '\0')
        return nullptr;
    // The application code is cut to its low ten bits, so 1025 is passed as 1. The file name just
    // reported in info1 is handed back as the provider's settings.
    CPD_PROVIDER handle =
        d.InitCryptoProviderById(number, appCode & 0x3FF, 1, 1, 0, 2, 0, nullptr, info1.data(), err, sizeof err);
    if (handle == nullptr || err[0] != '\0')
        return nullptr;
    char providerName[CPD_NAME_TEXT_SIZE] = {};
    if (d.GetProviderName(number, providerName, sizeof providerName, err, sizeof err) == 0 || err[0] != '\0')
        return nullptr;
    // The record is created and entered in the table after the last step that can fail. A
    // half-initialised provider is therefore never found there, and a null slot means the work has
    // yet to be done.
    auto* record = new ProviderRecord;
    record->handle = handle;
    record->number = number;
    record->name = providerName;
    record->info1 = info1.data();
    record->info2 = info2.data();
    g_providers[number] = record;
    return record;
}

// Provider 1 on the server names its clients through the key handlers.
bool RegisterServerHandlers(ProviderRecord& record)
{
    // Other providers need no handlers and count as done. For provider 1 the flag keeps later
    // server contexts from registering again on the handle they share.
    if (record.serverHandlers || record.number != CPD_PROVIDER_MRYPTO32)
        return true;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    g_dispatcher.SetKeyHandler(record.handle, CPD_HANDLER_KEY_RETRIEVER, reinterpret_cast<void*>(&m32KeyRetriever), err,
                               sizeof err);
    // Success is judged by the reason text alone. After a failure the flag stays false, so the
    // next server context registers both handlers again.
    if (err[0] != '\0')
        return false;
    g_dispatcher.SetKeyHandler(record.handle, CPD_HANDLER_VALIDATOR, reinterpret_cast<void*>(&m32KeyValidator), err,
                               sizeof err);
    if (err[0] != '\0')
        return false;
    record.serverHandlers = true;
    return true;
}

} // namespace

// The state of one wrapper. Its address is also the user pointer given to the dispatcher in
// handShakeDone, from which GetOwner gets back to the owner, so it must stay in place while a step
// runs.
struct Mryptovala::Impl
{
    // Points into the process-wide table and is not owned. It stays set after FreeContext, so a
    // provider without a context is a normal state, and users of the context test both.
    ProviderRecord* provider = nullptr;
    CPD_CONTEXT context = nullptr;
    // Written by the constructor and not changed afterwards, which is why select and
    // GetSettingsPath read it without the wrapper's lock.
    std::string settingsPath;
    std::string defaultProviderName;
    // The provider mrypto_init uses when it is called with -1. It keeps this value when the
    // constructor leaves early.
    int defaultProvider = CPD_PROVIDER_MRYPTO32;
    unsigned appCode = 0;
    // Not owned and may be null. It has to outlive the handshake steps, because the key callbacks
    // call it from inside them.
    HandShake* owner = nullptr;
    // Guards this wrapper's context and fields. The dispatcher serialises
    // the calls on one context itself and runs different contexts side by
    // side, so one connection's handshake step (and the key lookup inside
    // it) never waits for another connection's.
    mutable Library::Thread::Mutex lock;

    // The settings file of this wrapper's contexts. The provider's first
    // information text is the file of whichever wrapper first initialised
    // the provider in this process; a wrapper made with its own file uses
    // that one, so a client that changes its settings file is not left
    // with the keys of the old one.
    std::string ContextSettings() const
    {
        // With a path of its own the wrapper ignores the provider's file. Without a path and
        // without a provider the answer is empty.
        if (!settingsPath.empty() || provider == nullptr)
            return settingsPath;
        return provider->info1;
    }

    // The context the dispatcher made for provider: kept when it came
    // without a reason (answers ""), otherwise freed again; answers the
    // reason, or "Unable to init cryptoprovider" when there is none.
    std::string Adopt(CPD_CONTEXT made, const char* err)
    {
        // The provider must already be set and the earlier context freed: this overwrites the
        // context field without looking at it, and a rejected context is given back through the
        // provider's handle.
        if (made != nullptr && err[0] == '\0')
        {
            context = made;
            return std::string();
        }
        if (made != nullptr)
        {
            char ignored[CPD_ERROR_TEXT_SIZE];
            g_dispatcher.FreeCryptoContext(provider->handle, made, ignored, sizeof ignored);
        }
        return err[0] != '\0' ? std::string(err) : std::string(kUnableToInit);
    }
};

// Guards the dispatcher, the provider table and the key retriever across the process. A thread
// that needs a wrapper's own lock too must take that one first; m32KeyRetriever takes this one
// inside a step, when the wrapper's lock is already held, so the reverse order could deadlock.
Library::Thread::Mutex Mryptovala::mutex;

namespace
{
// The wrapper whose handshake step runs on this thread: the dispatcher's
// key retriever carries no connection, and it runs synchronously inside
// the step on the thread that called it.
thread_local Mryptovala::Impl* t_handshaking = nullptr;

// Marks a wrapper as hand-shaking for the length of a block. The previous value is restored
// instead of null, so a step started inside another step on the same thread does not lose the
// outer one, and the mark also goes away when an exception leaves the block.
struct HandshakingScope
{
    explicit HandshakingScope(Mryptovala::Impl* impl) : previous(t_handshaking) { t_handshaking = impl; }
    ~HandshakingScope() { t_handshaking = previous; }
    Mryptovala::Impl* previous;
};
} // namespace

// ---------------------------------------------------------------- HandShake

void HandShake::M32KeyValidate(int)
{
}

// With null, a server context for the OpenSSL provider is made without a password callback.
CPD_PasswordCallback HandShake::GetPasswordCallback()
{
    return nullptr;
}

HandShake::~HandShake() = default;

// The false answer reaches the dispatcher as CPD_KEY_NOT_FOUND, so a server owner that does not
// override this needs a retriever set through setM32KeyRetriever.
bool HandShake::M32KeyRetriever(const char*, const char*, const unsigned char*, int&, int&, int&, int&, std::string&,
                                int)
{
    return false;
}

// ---------------------------------------------------------------- Mryptovala

Mryptovala::Mryptovala(const std::string& settingsPath, unsigned applicationCode) : m_impl(std::make_unique<Impl>())
{
    // A constructor that stops early still leaves a usable object. Failures are not reported here;
    // a missing dispatcher shows up as the text mrypto_init returns.
    m_impl->settingsPath = settingsPath;
    m_impl->appCode = applicationCode;
    Library::Thread::Lock lock(mutex);
    LoadDispatcher();
    if (!g_dispatcher.loaded)
        return;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    if (g_dispatcher.InitializeLib(applicationCode & 0x3FF, 1, 1, 0, 2, 0, nullptr, settingsPath.c_str(), err,
                                   sizeof err) == 0 ||
        err[0] != '\0')
        return;
    char name[CPD_NAME_TEXT_SIZE] = {};
    if (g_dispatcher.GetCryptoProviderName(settingsPath.c_str(), name, sizeof name, 1, 0, err, sizeof err) == 0 ||
        err[0] != '\0')
        return;
    // A name other than the two tested below, including an empty one, selects Mrypto32.
    m_impl->defaultProviderName = name;
    if (m_impl->defaultProviderName == CPD_NAME_SSPI)
        m_impl->defaultProvider = CPD_PROVIDER_SSPI;
    else if (m_impl->defaultProviderName == CPD_NAME_OPENSSL)
        m_impl->defaultProvider = CPD_PROVIDER_OPENSSL;
    else
        m_impl->defaultProvider = CPD_PROVIDER_MRYPTO32;
}

Mryptovala::~Mryptovala()
{
    // Gives back the context alone; the provider record and the dispatcher stay for other
    // wrappers.
    FreeContext();
}

// Returns an empty string on success and a reason otherwise. The provider is prepared first and
// the old context dropped later, so a failure before FreeContext leaves the wrapper with the
// context it had, while a failure after it leaves none.
std::string Mryptovala::mrypto_init(int provider, Side side, HandShake* owner)
{
    // The methods called below take both locks again on this thread, so the mutex type has to
    // allow repeated locking by its holder.
    Library::Thread::Lock own(m_impl->lock);
    Library::Thread::Lock lock(mutex);
    if (!g_dispatcher.loaded)
        return kCantLoadDispatcher;
    int number = provider == -1 ? m_impl->defaultProvider : provider;
    // The number indexes the table, so the range is checked first: 14 is the last valid slot, 15
    // is refused.
    if (number < 0 || number >= kProviderSlots)
        return kUnableToInit;
    ProviderRecord* record = g_providers[number];
    if (record == nullptr)
        record = InitProvider(number, m_impl->appCode);
    if (record == nullptr)
        return kUnableToInit;
    // The handlers must be in place before the server context exists, because its handshake asks
    // them for the client's key.
    if (side == Server && !RegisterServerHandlers(*record))
        return kUnableToInit;
    // Has to come before the provider is replaced: the old context is freed through the handle of
    // the provider that made it.
    FreeContext();
    m_impl->provider = record;
    // Set before the context is made, because the methods below ask the owner for its credentials.
    m_impl->owner = owner;
    return side == Server ? MakeNewServerContext(number) : MakeNewClientContext(number);
}

namespace
{
// The record of the provider a new context is made for, or the reason there
// is none. Caller holds the process-wide lock.
const char* ProviderForContext(int provider, ProviderRecord*& record)
{
    if (!g_dispatcher.loaded)
        return kCantLoadDispatcher;
    // Looks the record up without creating one, so a provider that no wrapper has initialised
    // through mrypto_init answers with the reason text.
    record = provider >= 0 && provider < kProviderSlots ? g_providers[provider] : nullptr;
    return record == nullptr ? kUnableToInit : nullptr;
}
} // namespace

std::string Mryptovala::MakeNewServerContext(int provider)
{
    Library::Thread::Lock own(m_impl->lock);
    Library::Thread::Lock lock(mutex);
    ProviderRecord* record = nullptr;
    if (const char* reason = ProviderForContext(provider, record))
        return reason;
    // Repeated here for callers that do not come through mrypto_init; after mrypto_init the
    // context is already null and this does nothing.
    FreeContext();
    m_impl->provider = record;

    PasswordRecord pw;
    // Without an owner the credentials record is still sent, with its version and empty texts.
    if (m_impl->owner != nullptr)
        pw = m_impl->owner->password();
    std::vector<std::uint8_t> credentials = M32Credentials(pw);
    // The texts now live in the credentials record, so this copy is cleared before the dispatcher
    // is called; the record itself is cleared right after the call.
    Wipe(pw);

    int mode = 2;
    CPD_PasswordCallback callback = nullptr;
    if (provider == CPD_PROVIDER_MRYPTO32)
        mode = 4;
    else if (provider == CPD_PROVIDER_OPENSSL)
    {
        mode = 7;
        // Of the server contexts, the one for OpenSSL is the one that gets a password callback;
        // the others pass null.
        if (m_impl->owner != nullptr)
            callback = m_impl->owner->GetPasswordCallback();
    }
    // Needs the provider set above, since its settings file stands in when the wrapper has none.
    std::string settings = m_impl->ContextSettings();
    char err[CPD_ERROR_TEXT_SIZE] = {};
    CPD_CONTEXT context = g_dispatcher.NewCryptoContext(
        record->handle, CPD_ROLE_SERVER, m_impl->appCode & 0x3FF, 1, 1, 0, mode, callback, nullptr, settings.c_str(),
        credentials.data(), static_cast<std::uint32_t>(credentials.size()), err, sizeof err);
    Wipe(credentials);
    return m_impl->Adopt(context, err);
}

std::string Mryptovala::MakeNewClientContext(int provider)
{
    Library::Thread::Lock own(m_impl->lock);
    Library::Thread::Lock lock(mutex);
    ProviderRecord* record = nullptr;
    if (const char* reason = ProviderForContext(provider, record))
        return reason;
    if (provider != CPD_PROVIDER_SSPI && provider != CPD_PROVIDER_OPENSSL && provider != CPD_PROVIDER_MRYPTO32)
        throw std::logic_error(kUnknownProvider);
    FreeContext();
    m_impl->provider = record;

    PasswordRecord pw;
    // The SSPI provider gets no credentials from this wrapper, so the owner is not even asked for
    // them.
    if (m_impl->owner != nullptr && provider != CPD_PROVIDER_SSPI)
        pw = m_impl->owner->password();
    std::vector<std::uint8_t> credentials;
    int mode = 4;
    if (provider == CPD_PROVIDER_SSPI)
        mode = 2;
    else if (provider == CPD_PROVIDER_OPENSSL)
    {
        // Unlike the Mrypto32 record, which carries the fourth text, this one carries the third.
        credentials.assign(CPD_TLS_RECORD_SIZE, 0);
        credentials[CPD_TLS_RECORD_VERSION_OFFSET] = 3; // 64-bit little-endian 3
        PutText(credentials.data() + CPD_TLS_RECORD_USER_OFFSET, CPD_TLS_RECORD_TEXT_SIZE, pw.first);
        PutText(credentials.data() + CPD_TLS_RECORD_PASSWORD_OFFSET, CPD_TLS_RECORD_TEXT_SIZE, pw.second);
        PutText(credentials.data() + CPD_TLS_RECORD_THIRD_OFFSET, CPD_TLS_RECORD_TEXT_SIZE, pw.third);
        PutU32(credentials.data() + CPD_TLS_RECORD_RESERVED_OFFSET, 0);
        // The scheme comes from the settings file on each new context, so an edit to the file
        // takes effect with the next context and not with the present one.
        PutU32(credentials.data() + CPD_TLS_RECORD_SCHEME_OFFSET, static_cast<std::uint32_t>(GetHandshakeScheme()));
    }
    else
    {
        credentials = M32Credentials(pw);
    }
    Wipe(pw);

    // For SSPI the credentials are empty here and the call below passes a null pointer with length
    // 0.
    std::string settings = m_impl->ContextSettings();
    char err[CPD_ERROR_TEXT_SIZE] = {};
    CPD_CONTEXT context =
        g_dispatcher.NewCryptoContext(record->handle, CPD_ROLE_CLIENT, m_impl->appCode & 0x3FF, 1, 1, 0, mode, nullptr,
                                      nullptr, settings.c_str(), credentials.empty() ? nullptr : credentials.data(),
                                      static_cast<std::uint32_t>(credentials.size()), err, sizeof err);
    Wipe(credentials);
    return m_impl->Adopt(context, err);
}

// Runs one handshake step: input is what the peer sent, and output receives the token to send
// back, if there is one. The result is a set of HS_ bits. Callers should test HS_ERROR rather than
// the error text, because the dispatcher may set the bit without giving a reason.
unsigned Mryptovala::handShakeDone(const void* input, std::uint32_t inputLength, const void* extra,
                                   std::uint32_t extraLength, std::string& output, std::string& error)
{
    output.clear();
    error.clear();
    Library::Thread::Lock lock(m_impl->lock);
    if (!g_dispatcher.loaded)
    {
        error = kCantLoadDispatcher;
        return HS_ERROR;
    }
    if (m_impl->provider == nullptr || m_impl->context == nullptr)
    {
        error = kUnableToInit;
        return HS_ERROR;
    }
    void* out = nullptr;
    std::uint32_t outLength = 0;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    // Must be alive during the dispatcher call, since m32KeyRetriever finds the connection through
    // it.
    const HandshakingScope scope(m_impl.get());
    unsigned bits = g_dispatcher.HandShake(m_impl->provider->handle, m_impl->context, m_impl.get(), input, inputLength,
                                           extra, extraLength, &out, &outLength, err, sizeof err);
    error = err;
    // A block that comes without the HS_OUTPUT bit is not passed on, but it is still freed below.
    if (out != nullptr && outLength > 0 && (bits & HS_OUTPUT) != 0)
        output.assign(static_cast<const char*>(out), outLength);
    // The token is copied out: give the dispatcher's memory back at once
    // rather than leave it with the context.
    if (out != nullptr)
        g_dispatcher.FreeMemory(m_impl->provider->handle, out);
    // A reason always means failure, whatever the bits say.
    if (!error.empty())
        bits |= HS_ERROR;
    return bits;
}

// The result lies in dispatcher memory and belongs to the caller, who returns it with free(). On
// failure out is empty and there is nothing to return.
bool Mryptovala::encrypt(const void* data, std::uint32_t length, Buffer& out, std::string* error)
{
    Library::Thread::Lock lock(m_impl->lock);
    // The call pointer may be null when no dispatcher is loaded; Transform checks that before
    // using it.
    return Transform(g_dispatcher.EnCryptData, "encryption failed", data, length, out, error);
}

bool Mryptovala::decrypt(const void* data, std::uint32_t length, Buffer& out, std::string* error)
{
    Library::Thread::Lock lock(m_impl->lock);
    return Transform(g_dispatcher.DeCryptData, "decryption failed", data, length, out, error);
}

// Writes into the caller's memory instead of a dispatcher block. Unavailable tells the caller to
// use encrypt instead; Failed is a real error.
Mryptovala::Into Mryptovala::encryptInto(const void* data, std::uint32_t length, void* out, std::uint32_t capacity,
                                         std::uint32_t& written, std::string* error)
{
    Library::Thread::Lock lock(m_impl->lock);
    return encryptIntoOwned(data, length, out, capacity, written, error);
}

Mryptovala::Into Mryptovala::decryptInto(const void* data, std::uint32_t length, void* out, std::uint32_t capacity,
                                         std::uint32_t& written, std::string* error)
{
    Library::Thread::Lock lock(m_impl->lock);
    return decryptIntoOwned(data, length, out, capacity, written, error);
}

// Takes no lock, unlike encryptInto, so the caller must already keep other threads off this
// wrapper's context.
Mryptovala::Into Mryptovala::encryptIntoOwned(const void* data, std::uint32_t length, void* out, std::uint32_t capacity,
                                              std::uint32_t& written, std::string* error)
{
    return TransformInto(g_dispatcher.EnCryptDataTo, "encryption failed", data, length, out, capacity, written, error);
}

Mryptovala::Into Mryptovala::decryptIntoOwned(const void* data, std::uint32_t length, void* out, std::uint32_t capacity,
                                              std::uint32_t& written, std::string* error)
{
    return TransformInto(g_dispatcher.DeCryptDataTo, "decryption failed", data, length, out, capacity, written, error);
}

Mryptovala::Into Mryptovala::TransformInto(PFN_CPDAPI_EnCryptDataTo call, const char* failure, const void* data,
                                           std::uint32_t length, void* out, std::uint32_t capacity,
                                           std::uint32_t& written, std::string* error)
{
    // Set before the first exit, so the count is zero on each result other than Done.
    written = 0;
    // A dispatcher without the call: the caller goes the way through
    // dispatcher memory.
    if (!g_dispatcher.loaded || call == nullptr)
        return Into::Unavailable;
    if (m_impl->provider == nullptr || m_impl->context == nullptr)
    {
        if (error != nullptr)
            *error = kUnableToInit;
        return Into::Failed;
    }
    char err[CPD_ERROR_TEXT_SIZE];
    err[0] = '\0';
    std::uint32_t size = 0;
    // The size is received in a local variable, so the length needed for a buffer that was too
    // small is not mistaken for bytes written.
    const int ok = call(m_impl->provider->handle, m_impl->context, data, length, out, capacity, &size, err, sizeof err);
    if (ok != 0 && err[0] == '\0')
    {
        written = size;
        return Into::Done;
    }
    // Nothing was transformed when the output was too small (size tells
    // what it needs) or the provider cannot tell the size up front (0).
    if (call == g_dispatcher.EnCryptDataTo && ok == 0 && (size == 0 || size > capacity))
        return Into::Unavailable;
    if (error != nullptr)
        *error = err[0] != '\0' ? err : failure;
    return Into::Failed;
}

bool Mryptovala::Transform(PFN_CPDAPI_EnCryptData call, const char* failure, const void* data, std::uint32_t length,
                           Buffer& out, std::string* error)
{
    // Overwrites what the buffer held without freeing it, so a buffer in use has to be freed
    // before it is passed in again.
    out = Buffer();
    if (!g_dispatcher.loaded || m_impl->provider == nullptr || m_impl->context == nullptr)
    {
        if (error != nullptr)
            *error = g_dispatcher.loaded ? kUnableToInit : kCantLoadDispatcher;
        return false;
    }
    // The dispatcher writes a reason only on failure, after clearing it.
    char err[CPD_ERROR_TEXT_SIZE];
    err[0] = '\0';
    int ok = call(m_impl->provider->handle, m_impl->context, data, length, &out.data, &out.length, err, sizeof err);
    // Three things must agree for success: the return value, an empty reason and a block. A call
    // that succeeds without handing over a block is treated as failed.
    if (ok != 0 && err[0] == '\0' && out.data != nullptr)
        return true;
    // The provider may have handed over a block before it failed; free also empties the buffer, so
    // the caller cannot pick up partial data.
    free(out);
    if (error != nullptr)
        *error = err[0] != '\0' ? err : failure;
    return false;
}

// Accepts an empty buffer, and resets the buffer afterwards so that a second call on it does not
// free the block twice.
void Mryptovala::free(Buffer& buffer)
{
    if (buffer.data != nullptr)
    {
        Library::Thread::Lock lock(m_impl->lock);
        if (g_dispatcher.loaded)
            g_dispatcher.FreeMemory(m_impl->provider != nullptr ? m_impl->provider->handle : nullptr, buffer.data);
    }
    buffer = Buffer();
}

int Mryptovala::GetProviderId() const
{
    Library::Thread::Lock lock(m_impl->lock);
    // Answers -1 as well when a provider is set but its context could not be made or has been
    // freed.
    return m_impl->provider != nullptr && m_impl->context != nullptr ? m_impl->provider->number : -1;
}

bool Mryptovala::IsCryptoProviderSupported(const std::string& name, int& providerId)
{
    Library::Thread::Lock lock(mutex);
    // Without a dispatcher providerId is left untouched, so callers should look at it only after a
    // true answer.
    if (!g_dispatcher.loaded)
        return false;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    return g_dispatcher.IsCryptoProviderSupported(name.c_str(), &providerId, err, sizeof err) != 0;
}

void Mryptovala::FreeContext()
{
    Library::Thread::Lock lock(m_impl->lock);
    // Does nothing without a context, so repeated calls are harmless. An error while freeing is
    // ignored and the context is forgotten in either case.
    if (m_impl->context != nullptr && m_impl->provider != nullptr && g_dispatcher.loaded)
    {
        char err[CPD_ERROR_TEXT_SIZE] = {};
        g_dispatcher.FreeCryptoContext(m_impl->provider->handle, m_impl->context, err, sizeof err);
    }
    m_impl->context = nullptr;
}

// Although a context is required, the validator is registered on the provider's handle, which
// other wrappers using that provider share.
bool Mryptovala::SetValidator(CPD_Validator validator)
{
    Library::Thread::Lock own(m_impl->lock);
    Library::Thread::Lock lock(mutex);
    if (!g_dispatcher.loaded || m_impl->provider == nullptr || m_impl->context == nullptr)
        return false;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    return g_dispatcher.SetKeyHandler(m_impl->provider->handle, CPD_HANDLER_VALIDATOR,
                                      reinterpret_cast<void*>(validator), err, sizeof err) != 0 &&
           err[0] == '\0';
}

int Mryptovala::GetHandshakeScheme() const
{
    // The path is copied under the lock and the file is read after this block has released it.
    // MakeNewClientContext still holds the lock from its own call while the file is read.
    std::string settings;
    {
        Library::Thread::Lock lock(m_impl->lock);
        settings = m_impl->ContextSettings();
    }
    if (settings.empty())
        return 0;
    // An absent entry gives 0, the same answer as having no settings file at all.
    return lx_GetPrivateProfileInt("TLS Connection Settings", "UsedHandShakeScheme", 0, settings.c_str());
}

// The two results have different sources: the name comes from this wrapper's settings path, the
// info from the provider in use. After mrypto_init with an explicit number they may describe
// different providers, and info stays empty until a provider has been set.
void Mryptovala::getProvInfo(std::string& name, std::string& info)
{
    name.clear();
    info.clear();
    Library::Thread::Lock own(m_impl->lock);
    Library::Thread::Lock lock(mutex);
    if (!g_dispatcher.loaded)
        return;
    char buffer[CPD_NAME_TEXT_SIZE] = {};
    char err[CPD_ERROR_TEXT_SIZE] = {};
    if (g_dispatcher.GetCryptoProviderName(m_impl->settingsPath.c_str(), buffer, sizeof buffer, 1, 0, err,
                                           sizeof err) != 0 &&
        err[0] == '\0')
        name = buffer;
    if (m_impl->provider != nullptr)
        info = m_impl->provider->info1;
}

// An empty answer covers a missing dispatcher, a failed call and a reported reason alike; the
// reason itself is not passed on.
std::string Mryptovala::select(void* parent)
{
    Library::Thread::Lock lock(mutex);
    if (!g_dispatcher.loaded)
        return std::string();
    char result[CPD_CHOICE_TEXT_SIZE] = {};
    char err[CPD_ERROR_TEXT_SIZE] = {};
    if (g_dispatcher.SelectCipherCryptoProvider(parent, m_impl->settingsPath.c_str(), result, sizeof result, err,
                                                sizeof err) == 0 ||
        err[0] != '\0')
        return std::string();
    return result;
}

// Works on the settings path given as argument, not on the wrapper's own. The answer is the
// dispatcher's reason text, and empty means no reason was given.
std::string Mryptovala::configure(void* parent, const std::string& providerName, const std::string& settingsPath)
{
    Library::Thread::Lock lock(mutex);
    if (!g_dispatcher.loaded)
        return kCantLoadDispatcher;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    g_dispatcher.ConfigCryptoProvider(parent, providerName.c_str(), settingsPath.c_str(), err, sizeof err);
    return err;
}

const std::string& Mryptovala::GetSettingsPath() const
{
    // The reference is valid for as long as the wrapper exists.
    return m_impl->settingsPath;
}

// Expects the pointer that handShakeDone gave the dispatcher, or null. Any other pointer would be
// read as an Impl.
HandShake* Mryptovala::GetOwner(void* userPointer)
{
    if (userPointer == nullptr)
        return nullptr;
    return static_cast<Impl*>(userPointer)->owner;
}

// ---------------------------------------------------------------- free functions

void setM32KeyRetriever(M32KeyRetrieverFunc retriever)
{
    // Passing null hands the lookups back to the owners. A lookup that has already copied the old
    // pointer still calls it, so the old function must remain callable after it is replaced.
    Library::Thread::Lock lock(Mryptovala::mutex);
    g_keyRetriever = retriever;
}

// Memory for blocks that change hands with the dispatcher, which must come from its allocator and
// go back through mpFree. Answers null while no dispatcher is loaded.
void* mpAlloc(CPD_PROVIDER provider, std::uint32_t size)
{
    Library::Thread::Lock lock(Mryptovala::mutex);
    return g_dispatcher.loaded ? g_dispatcher.AllocMemory(provider, size) : nullptr;
}

void mpFree(CPD_PROVIDER provider, void* block)
{
    Library::Thread::Lock lock(Mryptovala::mutex);
    if (g_dispatcher.loaded)
        g_dispatcher.FreeMemory(provider, block);
}

// Called by the dispatcher inside a server's handshake step to turn a key id into the client's
// public key. It asks the registered retriever or the owner, then copies the key into dispatcher
// memory. Returns 0 when the key was delivered and CPD_KEY_NOT_FOUND in all other cases.
int m32KeyRetriever(const char* text, const char* const* texts, int count, const unsigned char* keyId, int* userId,
                    int* reserved, int* secret, int* bits, void** key, std::uint32_t* keyLength)
{
    // The lookup runs without the process-wide lock: it may wait for a
    // database, and no other connection's step is to wait for it.
    M32KeyRetrieverFunc retriever = nullptr;
    {
        Library::Thread::Lock lock(Mryptovala::mutex);
        retriever = g_keyRetriever;
    }
    // Null when the call does not come from within handShakeDone on this thread; then a registered
    // retriever is the one source left.
    HandShake* owner = t_handshaking != nullptr ? t_handshaking->owner : nullptr;
    // A lookup needs something to search by, a text or key-id bytes, and someone to ask. The test
    // also ensures that owner is not null when it is used below.
    if ((count <= 0 && keyId == nullptr) || (retriever == nullptr && owner == nullptr))
        return CPD_KEY_NOT_FOUND;
    int userIdValue = 0, reservedValue = 0, secretValue = 0, bitsValue = 0;
    std::string keyText;
    const char* first = count > 0 && texts != nullptr ? texts[0] : nullptr;
    // A registered retriever answers for every context; otherwise the owner
    // of the hand-shaking context does.
    bool found = retriever != nullptr
                     ? retriever(text, first, keyId, userIdValue, reservedValue, secretValue, bitsValue, keyText)
                     : owner->M32KeyRetriever(text, first, keyId, userIdValue, reservedValue, secretValue, bitsValue,
                                              keyText, -1);
    // The numbers are written before the result is tested, so a failed lookup sets them too, to 0
    // unless the lookup filled them in.
    if (userId != nullptr)
        *userId = userIdValue;
    if (reserved != nullptr)
        *reserved = reservedValue;
    if (secret != nullptr)
        *secret = secretValue;
    if (bits != nullptr)
        *bits = bitsValue;
    if (!found)
        return CPD_KEY_NOT_FOUND;
    ProviderRecord* record = nullptr;
    {
        // Locked again because the lock was released for the lookup; the slot read here belongs to
        // the provider whose handlers this function serves.
        Library::Thread::Lock lock(Mryptovala::mutex);
        record = g_providers[CPD_PROVIDER_MRYPTO32];
    }
    if (!g_dispatcher.loaded || key == nullptr || keyLength == nullptr)
        return CPD_KEY_NOT_FOUND;
    // The block is handed over through key and not freed here. It comes from the dispatcher's
    // allocator because code outside this function has to release it.
    void* block = g_dispatcher.AllocMemory(record != nullptr ? record->handle : nullptr,
                                           static_cast<std::uint32_t>(keyText.size()));
    if (block == nullptr)
        return CPD_KEY_NOT_FOUND;
    // An empty key skips the copy and is delivered with length 0, provided the allocator returns a
    // block for that size.
    if (!keyText.empty())
        std::memcpy(block, keyText.data(), keyText.size());
    *key = block;
    *keyLength = static_cast<std::uint32_t>(keyText.size());
    return 0;
}

int m32KeyValidator(CPD_CONTEXT, void* user, void* record, std::uint32_t recordSize, char*, std::uint32_t)
{
    // The user pointer leads to the owner directly, so unlike the key retriever this callback does
    // not depend on the thread it runs on.
    HandShake* owner = Mryptovala::GetOwner(user);
    if (owner == nullptr)
        return 0;
    // The whole four-byte strength field must lie inside the record before it is read; for a
    // shorter record the owner is not told a strength.
    if (record != nullptr && recordSize >= CPD_KEYCHECK_BITS_OFFSET + sizeof(std::int32_t))
    {
        std::int32_t bits = 0;
        std::memcpy(&bits, static_cast<const std::uint8_t*>(record) + CPD_KEYCHECK_BITS_OFFSET, sizeof bits);
        owner->M32KeyValidate(bits);
    }
    return 1;
}

} // namespace mivo
