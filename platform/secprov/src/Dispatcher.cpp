// The CPDAPI_ calls: argument checks, the provider catalogue, the context
// registry and the hand-over of dispatcher memory. The providers' protocols
// live in Mrypto32.cpp and OpenSslProvider.cpp.
#include "secprov/secprov.h"

#include "Context.h"
#include "Mrypto32.h"
#include "OpenSslProvider.h"
#include "Settings.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <shared_mutex>
#include <string>
#include <unordered_set>

using namespace secprov;

namespace
{

// The fixed facts of one catalogue entry, passed once to MakeProvider. Entries marked unsupported
// stay in the catalogue so that a lookup can tell a known provider that cannot run here from a
// number or name nobody knows.
struct ProviderEntry
{
    int id;
    // Copied as a pointer, not as text, so the characters must live as long as the provider
    // object, which means until the process ends.
    const char* name;
    const char* description;
    // False makes SupportedProvider and IsOurProvider refuse the entry, while both FindProvider
    // overloads still return it.
    bool supported;
};

// Builds the object on the heap because it carries a mutex and its address is the handle callers
// hold: it can be neither copied nor moved. Nothing deletes it.
cpd_provider* MakeProvider(const ProviderEntry& entry)
{
    auto* provider = new cpd_provider();
    provider->id = entry.id;
    provider->name = entry.name;
    provider->description = entry.description;
    provider->supported = entry.supported;
    return provider;
}

// Provider objects live for the whole process: their handles stay valid in
// the callers' tables until the end.
cpd_provider* const g_providers[] = {
    MakeProvider({CPD_PROVIDER_MRYPTO32, CPD_NAME_MRYPTO32,
                  "Key proof over X25519 with Ed25519/Ed448/ECDSA/RSA-PSS keys; AES-256-GCM", true}),
    MakeProvider({CPD_PROVIDER_SSPI, CPD_NAME_SSPI, "Not available on this platform", false}),
    MakeProvider({CPD_PROVIDER_OPENSSL, CPD_NAME_OPENSSL, "TLS 1.3 (OpenSSL)", true}),
};

// Guards g_settingsFile. Initialisation may write the path while another thread asks for provider
// information, so readers copy the string under this lock and work on the copy.
std::mutex g_settingsMutex;
std::string g_settingsFile; // recorded by CPDAPI_InitializeLib

// Changed only when a context is made or freed: established sessions
// share it and never wait for each other here.
std::shared_mutex g_contextsMutex;
// The registry that decides whether a handle is valid. Hold g_contextsMutex around any use:
// exclusively to insert or erase, shared to look up.
std::unordered_set<cpd_context*>& Contexts()
{
    // Allocated on first use and not deleted, so no static destructor can take the set away from a
    // thread that is still making calls while the process exits.
    static auto* contexts = new std::unordered_set<cpd_context*>();
    return *contexts;
}
// The live contexts again, by address in a small table of their own that
// only the making and freeing of contexts write (under the registry's
// lock): an encryption or decryption finds its context there with one read
// of memory no call writes, and takes no lock and no thread-local place (a
// context that found no room there is looked up in the registry).
constexpr std::size_t kLiveSlots = 1024;
// How many neighbouring slots one context may occupy. More probes make a full neighbourhood rarer
// but lengthen every miss, which reads all of them before falling back to the registry.
constexpr std::size_t kLiveProbes = 4;
// Static storage starts out as null pointers, and null marks a free slot. Readers compare these
// addresses with the handle they were given and do not follow them.
std::atomic<const cpd_context*> g_live[kLiveSlots];

// A power of two lets countr_zero give the exact number of slot bits. A table of one slot would
// need a shift by 64, which is undefined for a 64-bit value.
static_assert(kLiveSlots > 1 && std::has_single_bit(kLiveSlots), "the slot is the top bits of a multiplicative hash");

// Maps an address to its first slot. It must depend on the address alone, since marking, finding
// and clearing a context each compute it anew and have to arrive at the same place.
std::size_t LiveSlot(const cpd_context* context)
{
    // Addresses of contexts are multiples of their alignment, so the division drops low bits that
    // are always zero and carry no information.
    const auto bits = reinterpret_cast<std::uintptr_t>(context) / alignof(cpd_context);
    // The product wraps modulo 2 to the 64th, and its high bits are the best mixed ones. With 1024
    // slots countr_zero is 10, so the shift is 54 and the top 10 bits remain, giving a slot from 0
    // to 1023.
    return std::size_t((std::uint64_t(bits) * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(kLiveSlots)));
}

// The first of the context's probe slots that holds `held`, or nullptr.
std::atomic<const cpd_context*>* LiveProbe(const cpd_context* context, const cpd_context* held, std::memory_order order)
{
    // One search serves three uses: held is null to find a free slot, or the context itself to
    // find or clear its entry.
    const std::size_t first = LiveSlot(context);
    // The loop does not stop at an empty slot. Freeing leaves holes, and a context stored behind
    // one must still be found: if A took slot 5 and B slot 6, clearing A leaves B reachable from
    // 5.
    for (std::size_t probe = 0; probe < kLiveProbes; ++probe)
    {
        // The modulo wraps the probe at the end of the table: a first slot of 1022 probes 1022,
        // 1023, 0 and 1.
        std::atomic<const cpd_context*>& slot = g_live[(first + probe) % kLiveSlots];
        if (slot.load(order) == held)
        {
            return &slot;
        }
    }
    // For a lookup this means "not in the table", which is no proof that the context is dead; for
    // MarkLive it means the neighbourhood is full.
    return nullptr;
}

// Caller holds the registry's lock exclusively.
void MarkLive(const cpd_context* context)
{
    // Relaxed loads are enough here because the exclusive lock already orders the writers among
    // themselves. When all four slots are taken nothing is stored, and the context is still valid
    // through the registry, at the price of a shared lock on each call.
    if (std::atomic<const cpd_context*>* slot = LiveProbe(context, nullptr, std::memory_order_relaxed))
    {
        // Release pairs with the acquire load in InRegistry: a thread that reads this pointer also
        // sees the finished context behind it, though it took no lock.
        slot->store(context, std::memory_order_release);
    }
}

// Caller holds the registry's lock exclusively.
void MarkFreed(const cpd_context* context)
{
    // Finds nothing when the context had no room in the table, and then there is nothing to clear.
    // The registry entry is erased separately by the caller.
    if (std::atomic<const cpd_context*>* slot = LiveProbe(context, context, std::memory_order_relaxed))
    {
        slot->store(nullptr, std::memory_order_release);
    }
}

// Answers from the address alone, without reading through the handle, so a handle that was already
// freed can be asked about.
bool InRegistry(CPD_CONTEXT context)
{
    // Null has to be turned away before the probe: null is also the mark of a free slot, so
    // searching for it would succeed on the first empty one and report a live context.
    if (context == nullptr)
    {
        return false;
    }
    // A hit settles the question without a lock. A miss does not, because the context may have
    // found its slots occupied when it was made.
    if (LiveProbe(context, context, std::memory_order_acquire) != nullptr)
    {
        return true;
    }
    // Shared, so several lookups can run side by side; they wait only while a context is being
    // registered or removed.
    std::shared_lock<std::shared_mutex> lock(g_contextsMutex);
    return Contexts().count(context) != 0;
}

// Returns unsupported entries too. Callers that need a usable provider go through
// SupportedProvider instead.
cpd_provider* FindProvider(int id)
{
    for (cpd_provider* provider : g_providers)
    {
        if (provider->id == id)
        {
            return provider;
        }
    }
    return nullptr;
}

// The match is exact, including case. The name must not be null, as strcmp reads it at once;
// CPDAPI_IsCryptoProviderSupported tests for that first.
cpd_provider* FindProvider(const char* name)
{
    for (cpd_provider* provider : g_providers)
    {
        if (std::strcmp(provider->name, name) == 0)
        {
            return provider;
        }
    }
    return nullptr;
}

// Compares the handle with the catalogue's addresses before reading anything through it, so a
// foreign pointer or null is rejected without being followed. A known but unsupported provider
// also counts as invalid.
bool IsOurProvider(CPD_PROVIDER handle)
{
    for (cpd_provider* provider : g_providers)
    {
        if (provider == handle)
        {
            return provider->supported;
        }
    }
    return false;
}

// Shared wording for the refusals; the provider must not be null.
std::string Unsupported(const cpd_provider* provider)
{
    return std::string(provider->name) + " is not supported on this platform";
}

// A supported provider by number, or null with the reason in error.
cpd_provider* SupportedProvider(int id, std::string& error)
{
    // The two failures keep different texts, so a caller can tell a wrong number from a provider
    // this platform lacks.
    cpd_provider* provider = FindProvider(id);
    if (provider == nullptr)
    {
        error = "Unknown provider " + std::to_string(id);
        return nullptr;
    }
    if (!provider->supported)
    {
        error = Unsupported(provider);
        return nullptr;
    }
    return provider;
}

// Copies the whole text with its terminator or writes nothing; it does not truncate. A text of 8
// characters needs a buffer of at least 9, because size 8 against outSize 8 is already refused.
bool CopyText(const std::string& text, char* out, uint32_t outSize)
{
    if (out == nullptr || outSize == 0 || text.size() >= outSize)
    {
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// Only the major number has to match, and it must match exactly. The other version numbers the
// entry points receive are left unnamed and play no part.
bool CheckVersion(int major, std::string& error)
{
    if (major != CPD_INTERFACE_MAJOR)
    {
        error = "Unsupported interface version " + std::to_string(major);
        return false;
    }
    return true;
}

// Reads the settings anew on each call, so an edit to the file shows in the next answer. The name
// is returned as written there, without checking it against the catalogue.
std::string ConfiguredProvider(const char* settingsFile)
{
    Settings settings;
    settings.Load(settingsFile == nullptr ? std::string() : std::string(settingsFile));
    std::string name = settings.Get("Security Providers", "ConnectionProvider");
    // A missing or empty entry selects the key-proof provider, so callers get a name in either
    // case.
    return name.empty() ? std::string(CPD_NAME_MRYPTO32) : name;
}

// A live context of the given provider, or null with the reason in error.
cpd_context* LiveContext(CPD_PROVIDER provider, CPD_CONTEXT context, std::string& error)
{
    // Membership is tested before context->provider is read below: an unknown handle must not be
    // dereferenced.
    if (!InRegistry(context))
    {
        error = "Invalid context";
        return nullptr;
    }
    // A null provider means the caller does not care which one owns the context; any other value
    // must be the owner's handle.
    if (provider != nullptr && context->provider != provider)
    {
        error = "The context belongs to another provider";
        return nullptr;
    }
    return context;
}

// Runs a call body; no exception crosses the C boundary.
template <class Result, class Body>
Result Guarded(char* err, uint32_t errSize, Result failed, Body body)
{
    // Emptied first, so text found in err afterwards stems from this call. CPDAPI_HandShake relies
    // on that when it inspects the first character.
    ClearError(err, errSize);
    try
    {
        // The body reports in two ways, by its result and by this string. They are independent
        // here: a text left behind is delivered even if the result means success, so a body that
        // succeeds must leave it empty.
        std::string error;
        Result result = body(error);
        if (!error.empty())
        {
            SetError(err, errSize, error);
        }
        return result;
    }
    catch (const std::bad_alloc&)
    {
        // An allocation failure gets its own short text; it would otherwise fall into the
        // std::exception handler and be labelled an internal error.
        SetError(err, errSize, "Out of memory");
    }
    catch (const std::exception& e)
    {
        SetError(err, errSize, std::string("Internal error: ") + e.what());
    }
    catch (...)
    {
        SetError(err, errSize, "Internal error");
    }
    // Reached after an exception only. Ordinary failures return whatever the body chose, so failed
    // should be the same value the body uses for failure.
    return failed;
}

// Hands a buffer the provider produced to the caller as dispatcher memory.
bool HandOut(Block& block, void** output, uint32_t* outputLength, std::string& error)
{
    // The upper limit exists because the length leaves as a uint32_t and a larger size would be
    // cut. On refusal the block stays with the caller's Block object, and the outputs keep the
    // null and zero set earlier.
    if (block.Size() < CPD_MIN_TOKEN_SIZE || block.Size() > UINT32_MAX)
    {
        // Short frames are keep-alives and results on the wire: never emit one.
        error = "Internal error: output of a forbidden size";
        return false;
    }
    *outputLength = uint32_t(block.Size());
    *output = block.Release();
    return true;
}

// What every encryption and decryption does around its own work: something
// to transform, a live context, locked for the call, with the thread's
// OpenSSL queue emptied when the session may read it; body(session) runs
// under the lock, and a failure that gave no reason of its own says which
// way it failed.
template <class Body>
int WithSession(bool encrypt, CPD_PROVIDER provider, CPD_CONTEXT context, const void* data, uint32_t length,
                std::string& error, Body body)
{
    // An empty message is refused in both directions, before the context is looked at, so the
    // session's code sees a non-null pointer and at least one byte.
    if (data == nullptr || length == 0)
    {
        error = encrypt ? "Nothing to encrypt" : "Nothing to decrypt";
        return 0;
    }
    cpd_context* ctx = LiveContext(provider, context, error);
    if (ctx == nullptr)
    {
        return 0;
    }
    // Two threads using one context take turns from here on, which is what the ciphers in Crypto.h
    // demand of their owner. Different contexts have different mutexes and do not hold each other
    // up.
    std::lock_guard<std::mutex> lock(ctx->mutex);
    // Cleared only when something is queued: clearing walks the whole queue
    // of the thread, on every message.
    if (ctx->session && ctx->session->ReadsErrorQueue(encrypt, length) && ERR_peek_error() != 0)
    {
        ERR_clear_error();
    }
    // The body returns 1 or 0, and runs with the lock held until its output has been handed over.
    const int result = ctx->session ? body(*ctx->session) : 0;
    // A reason the session gave itself is more precise and is kept; the general text fills in only
    // for a silent failure, so a result of 0 comes with a reason.
    if (result == 0 && error.empty())
    {
        error = encrypt ? "Encryption failed" : "Decryption failed";
    }
    return result;
}

} // namespace

// Unless noted otherwise the calls return 1 for success and 0 for failure with the reason in err.
// Calls that make handles return null on failure, the handshake returns a set of CPD_HS_ bits, and
// the usage query returns a mode.
extern "C"
{

    int CPDAPI_InitializeLib(uint32_t, int verMajor, int, int, int, int, void*, const char* settingsFile, char* err,
                             uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           // The version and the library come before the settings path is
                           // recorded, so a failed call leaves the path of an earlier successful
                           // one untouched.
                           if (!CheckVersion(verMajor, error))
                           {
                               return 0;
                           }
                           // Returns 1 on success, also when OpenSSL is already initialised, so
                           // repeated calls do no harm. CPDAPI_InitCryptoProviderById makes the
                           // same call and therefore does not depend on this function having run.
                           if (OPENSSL_init_ssl(0, nullptr) != 1)
                           {
                               error = WithOpenSslReason("OpenSSL could not be initialised");
                               return 0;
                           }
                           std::lock_guard<std::mutex> lock(g_settingsMutex);
                           // A later call replaces the path, and null replaces it with an empty
                           // one. CPDAPI_GetCryptoProviderInfo is what reads it back.
                           g_settingsFile = settingsFile == nullptr ? std::string() : std::string(settingsFile);
                           return 1;
                       });
    }

    int CPDAPI_UninitializeLib(char* err, uint32_t errSize)
    {
        // Contexts and provider handles stay valid: callers keep them in
        // process-wide tables.
        ClearError(err, errSize);
        return 1;
    }

    int CPDAPI_GetCryptoProviderName(const char* settingsFile, char* name, uint32_t nameSize, int, int, char* err,
                                     uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           // Uses the file passed in this call, not the path recorded by
                           // CPDAPI_InitializeLib.
                           std::string configured = ConfiguredProvider(settingsFile);
                           if (!CopyText(configured, name, nameSize))
                           {
                               error = "The provider name does not fit the buffer";
                               return 0;
                           }
                           return 1;
                       });
    }

    int CPDAPI_IsCryptoProviderSupported(const char* name, int* providerId, char* err, uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           // A null name is handled like an unknown one and gives an empty pair of
                           // brackets in the message, which keeps strcmp away from it.
                           cpd_provider* provider = name == nullptr ? nullptr : FindProvider(name);
                           // Filled in before the support check: for a known provider that cannot
                           // run here the caller gets its number together with a result of 0. An
                           // unknown name gives -1, and the pointer itself may be null.
                           if (providerId != nullptr)
                           {
                               *providerId = provider == nullptr ? -1 : provider->id;
                           }
                           if (provider == nullptr)
                           {
                               error = std::string("Unknown provider [") + (name == nullptr ? "" : name) + "]";
                               return 0;
                           }
                           if (!provider->supported)
                           {
                               error = Unsupported(provider);
                               return 0;
                           }
                           return 1;
                       });
    }

    int CPDAPI_GetProviderUsageMode(int providerId, char* err, uint32_t errSize)
    {
        // Every supported provider has the same mode; 0 stands for an unknown or unsupported
        // number, with the reason in err.
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       { return SupportedProvider(providerId, error) == nullptr ? 0 : CPD_USAGE_CONNECTIONS; });
    }

    int CPDAPI_GetCryptoProviderInfo(int providerId, char* info1, uint32_t info1Size, char* info2, uint32_t info2Size,
                                     char* err, uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           cpd_provider* provider = SupportedProvider(providerId, error);
                           if (provider == nullptr)
                           {
                               return 0;
                           }
                           std::string settingsFile;
                           {
                               // Held just long enough to copy the path, so the buffers of the
                               // caller are filled without blocking an initialisation elsewhere.
                               std::lock_guard<std::mutex> lock(g_settingsMutex);
                               settingsFile = g_settingsFile;
                           }
                           // The first buffer receives the settings path and the second the
                           // description. Both are required, and if the second is too small the
                           // first has already been written when the call fails.
                           if (!CopyText(settingsFile, info1, info1Size) ||
                               !CopyText(provider->description, info2, info2Size))
                           {
                               error = "The provider information does not fit the buffers";
                               return 0;
                           }
                           return 1;
                       });
    }

    CPD_PROVIDER CPDAPI_InitCryptoProviderById(int providerId, uint32_t, int verMajor, int, int, int, int, void*,
                                               const char*, char* err, uint32_t errSize)
    {
        return Guarded(err, errSize, CPD_PROVIDER(nullptr),
                       [&](std::string& error)
                       {
                           if (!CheckVersion(verMajor, error))
                           {
                               return CPD_PROVIDER(nullptr);
                           }
                           if (OPENSSL_init_ssl(0, nullptr) != 1)
                           {
                               error = WithOpenSslReason("OpenSSL could not be initialised");
                               return CPD_PROVIDER(nullptr);
                           }
                           // The handle is the address of the catalogue's own object, so repeated
                           // calls for one number return the same pointer and there is nothing to
                           // free. SupportedProvider leaves the reason in error when it returns
                           // null.
                           return CPD_PROVIDER(SupportedProvider(providerId, error));
                       });
    }

    int CPDAPI_GetProviderName(int providerId, char* name, uint32_t nameSize, char* err, uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           // Looks in the whole catalogue, so a provider that is unsupported here
                           // still has its name reported.
                           cpd_provider* provider = FindProvider(providerId);
                           if (provider == nullptr)
                           {
                               error = "Unknown provider " + std::to_string(providerId);
                               return 0;
                           }
                           if (!CopyText(provider->name, name, nameSize))
                           {
                               error = "The provider name does not fit the buffer";
                               return 0;
                           }
                           return 1;
                       });
    }

    // Handlers are stored on the provider, not on a context, so setting one replaces the former
    // handler for that provider as a whole.
    int CPDAPI_SetKeyHandler(CPD_PROVIDER provider, int kind, void* handler, char* err, uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           if (!IsOurProvider(provider))
                           {
                               error = "Invalid provider handle";
                               return 0;
                           }
                           // Taken after the handle check, since the mutex lives inside the
                           // provider. It keeps two threads that set handlers from writing the
                           // same field at once.
                           std::lock_guard<std::mutex> lock(provider->handlerMutex);
                           switch (kind)
                           {
                           case CPD_HANDLER_VALIDATOR:
                               // The interface passes handlers as plain pointers, and kind alone
                               // says which function type to restore; a handler passed under the
                               // wrong kind cannot be noticed here.
                               provider->validator = reinterpret_cast<CPD_Validator>(handler);
                               return 1;
                           case CPD_HANDLER_KEY_RETRIEVER:
                               // The OpenSSL provider is turned down with an explanation, so a
                               // host does not go on believing that its retriever will be called.
                               if (provider->id != CPD_PROVIDER_MRYPTO32)
                               {
                                   error = std::string(provider->name) + " uses no key retriever";
                                   return 0;
                               }
                               provider->retriever = reinterpret_cast<CPD_KeyRetriever>(handler);
                               return 1;
                           default:
                               error = "Unknown handler kind " + std::to_string(kind);
                               return 0;
                           }
                       });
    }

    CPD_CONTEXT CPDAPI_NewCryptoContext(CPD_PROVIDER provider, int role, uint32_t, int verMajor, int, int, int,
                                        CPD_PasswordCallback passwordCallback, void* callbackData, const char* info,
                                        const void* record, uint32_t recordSize, char* err, uint32_t errSize)
    {
        return Guarded(err, errSize, CPD_CONTEXT(nullptr),
                       [&](std::string& error)
                       {
                           if (!CheckVersion(verMajor, error))
                           {
                               return CPD_CONTEXT(nullptr);
                           }
                           if (!IsOurProvider(provider))
                           {
                               error = "Invalid provider handle";
                               return CPD_CONTEXT(nullptr);
                           }
                           if (role != CPD_ROLE_SERVER && role != CPD_ROLE_CLIENT)
                           {
                               error = "Unknown context role " + std::to_string(role);
                               return CPD_CONTEXT(nullptr);
                           }
                           // A null record is fine with size 0, meaning no credentials were given.
                           // Whether the session can do without them is for its factory to decide.
                           if (record == nullptr && recordSize != 0)
                           {
                               error = "Credential record missing";
                               return CPD_CONTEXT(nullptr);
                           }
                           Settings settings;
                           // Here info is the path of a settings file, read once for each new
                           // context; null loads with an empty path.
                           settings.Load(info == nullptr ? std::string() : std::string(info));
                           const auto* bytes = static_cast<const uint8_t*>(record);

                           // Owned by the unique_ptr until the very end, so every early return and
                           // every exception from the factories frees the half-made context.
                           auto context = std::make_unique<cpd_context>();
                           context->provider = provider;
                           context->role = role;
                           // Drops errors left on this thread by earlier OpenSSL use, so that a
                           // reason read from the queue while the session is made belongs to this
                           // call.
                           ERR_clear_error();
                           // Two branches suffice: IsOurProvider has let through supported
                           // providers only, so whatever is not the key-proof provider is the TLS
                           // one.
                           if (provider->id == CPD_PROVIDER_MRYPTO32)
                           {
                               context->session = role == CPD_ROLE_SERVER
                                                      ? NewMrypto32Server(provider, error)
                                                      : NewMrypto32Client(provider, settings, bytes, recordSize, error);
                           }
                           else
                           {
                               // The TLS server receives the context's address before it is
                               // registered; until the insertion below, the other calls would
                               // reject that handle as invalid.
                               context->session = role == CPD_ROLE_SERVER
                                                      ? NewOpenSslServer(provider, context.get(), settings,
                                                                         passwordCallback, callbackData, error)
                                                      : NewOpenSslClient(provider, settings, bytes, recordSize, error);
                           }
                           // A factory signals failure by returning no session. Its own reason is
                           // kept, and the general text covers the case where it gave none.
                           if (!context->session)
                           {
                               if (error.empty())
                               {
                                   error = "The context could not be made";
                               }
                               return CPD_CONTEXT(nullptr);
                           }
                           // Locked only now, with the session complete, so slow work such as
                           // reading settings and keys does not hold up the lookups of other
                           // contexts.
                           std::unique_lock<std::shared_mutex> lock(g_contextsMutex);
                           // The set comes first because inserting can throw for lack of memory.
                           // The context is then freed by its unique_ptr, and the slot table has
                           // not yet been given an address that is about to vanish.
                           Contexts().insert(context.get());
                           MarkLive(context.get());
                           // Ownership passes to the caller, who gives it back through
                           // CPDAPI_FreeCryptoContext.
                           return context.release();
                       });
    }

    int CPDAPI_FreeCryptoContext(CPD_PROVIDER provider, CPD_CONTEXT context, char* err, uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           {
                               // Checking and erasing happen under one exclusive lock, so of two
                               // threads freeing the same context exactly one gets past the check
                               // and the other is told the context is invalid.
                               std::unique_lock<std::shared_mutex> lock(g_contextsMutex);
                               if (context == nullptr || Contexts().count(context) == 0)
                               {
                                   error = "Invalid context";
                                   return 0;
                               }
                               // Tested before anything is changed: a call with the wrong provider
                               // leaves the context registered and usable.
                               if (provider != nullptr && context->provider != provider)
                               {
                                   error = "The context belongs to another provider";
                                   return 0;
                               }
                               Contexts().erase(context);
                               // Both records go before the object does, so lookups that start
                               // from now on fail while the context is being taken down.
                               MarkFreed(context);
                           }
                           // Taken over after the registry lock is released, so waiting for a busy
                           // context below does not block lookups of the others.
                           std::unique_ptr<cpd_context> owned(context);
                           {
                               // Wait for a call still running on the context.
                               std::lock_guard<std::mutex> lock(owned->mutex);
                               DropOutput(owned.get());
                               // The session ends under the context's mutex, and the inner block
                               // then releases it before owned goes out of scope: the mutex is a
                               // member of the context and must not be destroyed while locked.
                               owned->session.reset();
                           }
                           return 1;
                       });
    }

    uint32_t CPDAPI_HandShake(CPD_PROVIDER provider, CPD_CONTEXT context, void* user, const void* input,
                              uint32_t inputLength, const void* extra, uint32_t extraLength, void** output,
                              uint32_t* outputLength, char* err, uint32_t errSize)
    {
        // The result is a set of flags, not a yes or no. Guarded returns CPD_HS_ERROR if an
        // exception cuts the step short.
        uint32_t bits =
            Guarded(err, errSize, CPD_HS_ERROR,
                    [&](std::string& error) -> uint32_t
                    {
                        // Checked before everything else, because the two outputs are then reset
                        // and every later failure leaves the caller with null and zero instead of
                        // stale values.
                        if (output == nullptr || outputLength == nullptr)
                        {
                            error = "No place for the handshake output";
                            return CPD_HS_ERROR;
                        }
                        *output = nullptr;
                        *outputLength = 0;
                        // A null pointer is accepted with length 0, so a step may run without
                        // input; null with a length would make the session read through it.
                        if ((input == nullptr && inputLength != 0) || (extra == nullptr && extraLength != 0))
                        {
                            error = "Handshake input missing";
                            return CPD_HS_ERROR;
                        }
                        cpd_context* ctx = LiveContext(provider, context, error);
                        if (ctx == nullptr)
                        {
                            return CPD_HS_ERROR;
                        }
                        // Held for the entire step, so handshake steps, encryptions and
                        // decryptions on one context cannot interleave.
                        std::lock_guard<std::mutex> lock(ctx->mutex);
                        DropOutput(ctx);
                        StepInput step;
                        step.data = static_cast<const uint8_t*>(input);
                        step.size = inputLength;
                        step.extra = static_cast<const uint8_t*>(extra);
                        step.extraSize = extraLength;
                        step.user = user;
                        SecureBytes token;
                        ERR_clear_error();
                        uint32_t result = ctx->session->Step(ctx, step, token, error);
                        // The error bit overrides the rest: a result carrying both CPD_HS_ERROR
                        // and CPD_HS_OUTPUT is reduced to the error, and the token is not handed
                        // out.
                        if (result & CPD_HS_ERROR)
                        {
                            if (error.empty())
                            {
                                error = "Handshake failed";
                            }
                            return CPD_HS_ERROR;
                        }
                        // A step can succeed and still have written a text. Left in place, Guarded
                        // would copy it to err and the test at the end of this function would turn
                        // the success into a failure.
                        error.clear();
                        if (result & CPD_HS_OUTPUT)
                        {
                            // The token is copied into dispatcher memory, since the caller keeps
                            // the output after this call while the SecureBytes object ends with
                            // it.
                            Block block(token.size());
                            if (!block.Valid())
                            {
                                error = "Out of memory";
                                return CPD_HS_ERROR;
                            }
                            std::memcpy(block.Data(), token.data(), token.size());
                            // A token below CPD_MIN_TOKEN_SIZE fails the step here, even though
                            // the session itself reported success.
                            if (!HandOut(block, output, outputLength, error))
                            {
                                return CPD_HS_ERROR;
                            }
                            // Comes after the hand-over because that is when *output holds the
                            // final address; the DropOutput at the start of the next step, or on
                            // freeing, is its counterpart.
                            AttachOutput(ctx, *output);
                        }
                        return result;
                    });
        // Never report more than the failure once something went wrong.
        if (err != nullptr && errSize != 0 && err[0] != '\0')
        {
            return CPD_HS_ERROR;
        }
        return bits;
    }

    // The common body of both calls that return a new block. The outputs are reset before the
    // session is reached, so a failure leaves null and zero, and on success the block belongs to
    // the caller.
    static int Transform(bool encrypt, CPD_PROVIDER provider, CPD_CONTEXT context, const void* data, uint32_t length,
                         void** output, uint32_t* outputLength, char* err, uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           if (output == nullptr || outputLength == nullptr)
                           {
                               error = "No place for the output";
                               return 0;
                           }
                           *output = nullptr;
                           *outputLength = 0;
                           return WithSession(encrypt, provider, context, data, length, error,
                                              [&](secprov::Session& session)
                                              {
                                                  // Starts empty and is filled by the session. It owns
                                                  // the memory until Release, so a failure on the way
                                                  // does not leave a block behind.
                                                  Block block;
                                                  const auto* bytes = static_cast<const uint8_t*>(data);
                                                  const bool ok = encrypt
                                                                      ? session.Encrypt(bytes, length, block, error)
                                                                      : session.Decrypt(bytes, length, block, error);
                                                  if (!ok)
                                                  {
                                                      return 0;
                                                  }
                                                  // Only encrypted output goes on the wire and has to
                                                  // respect the minimum token size. A decrypted
                                                  // message may rightly be shorter, even a single
                                                  // byte, so it is released without that check.
                                                  if (encrypt)
                                                  {
                                                      return HandOut(block, output, outputLength, error) ? 1 : 0;
                                                  }
                                                  *outputLength = uint32_t(block.Size());
                                                  *output = block.Release();
                                                  return 1;
                                              });
                       });
    }

    // Transform into the caller's memory: no dispatcher block is made, and
    // the bytes are the same as Transform's.
    static int TransformTo(bool encrypt, CPD_PROVIDER provider, CPD_CONTEXT context, const void* data, uint32_t length,
                           void* output, uint32_t capacity, uint32_t* outputLength, char* err, uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           // Null with capacity 0 is allowed on purpose: when encrypting, such a
                           // call serves to ask for the size needed.
                           if (outputLength == nullptr || (output == nullptr && capacity != 0))
                           {
                               error = "No place for the output";
                               return 0;
                           }
                           *outputLength = 0;
                           return WithSession(
                               encrypt, provider, context, data, length, error,
                               [&](secprov::Session& session)
                               {
                                   const auto* bytes = static_cast<const uint8_t*>(data);
                                   auto* out = static_cast<uint8_t*>(output);
                                   // Decryption learns its length from the session, which is given
                                   // the capacity and reports the count in written. The caller's
                                   // length stays 0 unless it succeeds.
                                   if (!encrypt)
                                   {
                                       std::size_t written = 0;
                                       if (!session.DecryptTo(bytes, length, out, capacity, written, error))
                                       {
                                           return 0;
                                       }
                                       *outputLength = uint32_t(written);
                                       return 1;
                                   }
                                   // The exact output size is known from the input length before
                                   // any work is done; 0 is the session's way of saying it cannot
                                   // write into foreign memory.
                                   const std::size_t needed = session.SealedSize(length);
                                   if (needed == 0)
                                   {
                                       error = "The provider cannot encrypt into the caller's memory";
                                       return 0;
                                   }
                                   // The same limits HandOut applies to Transform's blocks, tested
                                   // here in advance so that a frame of a forbidden size is not
                                   // written at all.
                                   if (needed < CPD_MIN_TOKEN_SIZE || needed > UINT32_MAX)
                                   {
                                       error = "Internal error: output of a forbidden size";
                                       return 0;
                                   }
                                   // Failing with the size filled in lets the caller retry: with
                                   // needed at 60 and capacity 40 the call returns 0 and sets the
                                   // length to 60. The session has encrypted nothing at this
                                   // point.
                                   if (needed > capacity)
                                   {
                                       *outputLength = uint32_t(needed);
                                       error = "The output is too small";
                                       return 0;
                                   }
                                   // EncryptTo is not told the capacity, so the comparison above
                                   // is what keeps it inside the caller's buffer. It must stay
                                   // ahead of this call.
                                   if (!session.EncryptTo(bytes, length, out, error))
                                   {
                                       return 0;
                                   }
                                   *outputLength = uint32_t(needed);
                                   return 1;
                               });
                       });
    }

    int CPDAPI_EnCryptData(CPD_PROVIDER provider, CPD_CONTEXT context, const void* data, uint32_t length, void** output,
                           uint32_t* outputLength, char* err, uint32_t errSize)
    {
        return Transform(true, provider, context, data, length, output, outputLength, err, errSize);
    }

    int CPDAPI_DeCryptData(CPD_PROVIDER provider, CPD_CONTEXT context, const void* data, uint32_t length, void** output,
                           uint32_t* outputLength, char* err, uint32_t errSize)
    {
        return Transform(false, provider, context, data, length, output, outputLength, err, errSize);
    }

    int CPDAPI_EnCryptDataTo(CPD_PROVIDER provider, CPD_CONTEXT context, const void* data, uint32_t length,
                             void* output, uint32_t capacity, uint32_t* outputLength, char* err, uint32_t errSize)
    {
        return TransformTo(true, provider, context, data, length, output, capacity, outputLength, err, errSize);
    }

    int CPDAPI_DeCryptDataTo(CPD_PROVIDER provider, CPD_CONTEXT context, const void* data, uint32_t length,
                             void* output, uint32_t capacity, uint32_t* outputLength, char* err, uint32_t errSize)
    {
        return TransformTo(false, provider, context, data, length, output, capacity, outputLength, err, errSize);
    }

    // Memory calls ignore the provider: there is one allocator for all of them, the same one
    // behind the blocks that the handshake and Transform hand out.
    void* CPDAPI_AllocMemory(CPD_PROVIDER, uint32_t size)
    {
        return AllocateBlock(size);
    }

    // The block must come from this dispatcher, and after success the caller should use the
    // returned pointer, since resizing may move it.
    void* CPDAPI_ReallocMemory(CPD_PROVIDER, void* block, uint32_t size)
    {
        return ResizeBlock(block, size);
    }

    // The way to give back output of CPDAPI_HandShake, CPDAPI_EnCryptData and CPDAPI_DeCryptData.
    // Buffers filled by the ...To calls are the caller's own and do not belong here.
    void CPDAPI_FreeMemory(CPD_PROVIDER, void* block)
    {
        ReleaseBlock(block);
    }

    // There is no choice to offer a user, so the configured name is returned as in
    // CPDAPI_GetCryptoProviderName, with the same fallback.
    int CPDAPI_SelectCipherCryptoProvider(void*, const char* settingsFile, char* result, uint32_t resultSize, char* err,
                                          uint32_t errSize)
    {
        return Guarded(err, errSize, 0,
                       [&](std::string& error)
                       {
                           if (!CopyText(ConfiguredProvider(settingsFile), result, resultSize))
                           {
                               error = "The provider name does not fit the buffer";
                               return 0;
                           }
                           return 1;
                       });
    }

    int CPDAPI_ConfigCryptoProvider(void*, const char*, const char*, char* err, uint32_t errSize)
    {
        SetError(err, errSize, "Providers have no configuration dialog on this platform; edit the settings file");
        return 0;
    }

    // No parameter is known, so each number is refused and named in the message; the handles are
    // not looked at.
    int CPDAPI_SetContextParam(CPD_PROVIDER, CPD_CONTEXT, int param, const void*, uint32_t, char* err, uint32_t errSize)
    {
        SetError(err, errSize, "Unknown context parameter " + std::to_string(param));
        return 0;
    }

    // A result of 0 here comes with a text in err, which tells "not offered" apart from a plain
    // "not signed".
    int CPDAPI_IsDataSigned(CPD_PROVIDER, const void*, uint32_t, char* err, uint32_t errSize)
    {
        SetError(err, errSize, "Signing is not offered by this dispatcher");
        return 0;
    }

    int CPDAPI_CheckData(CPD_PROVIDER, const void*, uint32_t, char* err, uint32_t errSize)
    {
        SetError(err, errSize, "Signing is not offered by this dispatcher");
        return 0;
    }

    int CPDAPI_SignData(CPD_PROVIDER, const void*, uint32_t, void** output, uint32_t* outputLength, char* err,
                        uint32_t errSize)
    {
        // The outputs are cleared although the call always fails, so a caller that ignores the
        // result does not free or read a leftover pointer. Either pointer may be null.
        if (output != nullptr)
        {
            *output = nullptr;
        }
        if (outputLength != nullptr)
        {
            *outputLength = 0;
        }
        SetError(err, errSize, "Signing is not offered by this dispatcher");
        return 0;
    }

} // extern "C"
