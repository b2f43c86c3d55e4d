// Test support: throwaway keys and certificates, settings files, and two
// peers that drive the dispatcher the way the server and the client
// connection library do, over memory or over a TCP connection.
#pragma once

#include "secprov/secprov.h"

#include <openssl/evp.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace secprov_test
{

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text);
bool Contains(const Bytes& haystack, const Bytes& needle);
Bytes Le32(uint32_t v);

// A unique folder under the temporary directory, removed with its files.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

struct KeyDeleter
{
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

// "ed25519", "ed448", "ec", "rsa2048", "rsa1024".
Key NewKey(const std::string& type);
// Writes a PEM private key (PKCS#8), encrypted with AES-256 when password is
// not empty.
void WriteKey(EVP_PKEY* key, const std::string& path, const std::string& password);
Bytes PublicDer(EVP_PKEY* key);
// First 8 bytes of SHA-256 of the DER public key.
Bytes KeyIdOf(EVP_PKEY* key);

// A certificate authority, and a server certificate it issued.
struct Pki
{
    Key caKey;
    std::string caFile;   // PEM certificate of the authority
    std::string certFile; // PEM server certificate
    std::string keyFile;  // PEM server key, encrypted with keyPassword
    std::string keyPassword;
};
// Writes the files into dir; the server certificate names "localhost".
Pki MakePki(const TempDir& dir, const std::string& prefix, const std::string& keyPassword);

// The dispatcher's provider handle for a number.
CPD_PROVIDER Provider(int id);

// ---------------------------------------------------------------------
// Callbacks the server side registers. Tests set what they answer and read
// what they were told.
struct CallbackLog
{
    std::mutex mutex;
    // validator
    int validatorAnswer = 1;
    int validatorCalls = 0;
    uint32_t recordSize = 0;
    uint32_t kind = 0;
    std::string user;
    std::string password;
    void* userPointer = nullptr;
    int32_t keyBits = 0;
    Bytes checkedKeyId;
    // key retriever: key id hex -> (DER public key, user id)
    struct KeyEntry
    {
        Bytes der;
        int userId;
    };
    std::vector<std::pair<std::string, KeyEntry>> keys;
    int retrieverCalls = 0;
    std::string askedKeyText;
    int retrievedUserId = 0;
    // password callback
    bool passwordRefuses = false;
    std::string keyPassword;
    int passwordCalls = 0;
    std::string passwordSettings;

    void Reset();
};
CallbackLog& Log();

int TestValidator(CPD_CONTEXT context, void* user, void* record, uint32_t recordSize, char* err, uint32_t errSize);
int TestRetriever(const char* text, const char* const* texts, int count, const unsigned char* keyId, int* userId,
                  int* reserved, int* secret, int* bits, void** key, uint32_t* keyLength);
int TestPassword(CPD_CONTEXT context, const char* settingsFile, char* out, uint32_t outSize, void* userData);

// Registers the test callbacks on providers 1 and 14.
void RegisterCallbacks();

// ---------------------------------------------------------------------
struct Frame
{
    uint8_t flags = 0;
    Bytes payload;
};

// Every token and ciphertext a peer produced is checked against this: the
// dispatcher must never hand out one of 0, 1 or 2 bytes.
struct OutputAudit
{
    std::mutex mutex;
    std::vector<std::size_t> sizes;
    void Note(std::size_t size);
    std::size_t Smallest();
};

// The server's side of one connection, as the listener drives it.
class ServerPeer
{
public:
    ServerPeer(std::set<int> offered, std::string settingsFile, OutputAudit* audit);
    ~ServerPeer();
    ServerPeer(const ServerPeer&) = delete;
    ServerPeer& operator=(const ServerPeer&) = delete;

    // Frames the server sends right after accepting.
    std::vector<Frame> Accept();
    // Frames the server answers to one received frame.
    std::vector<Frame> OnFrame(const Frame& frame);

    bool Done() const { return done_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    int ProviderId() const { return providerId_; }
    CPD_PROVIDER ProviderHandle() const { return provider_; }
    CPD_CONTEXT Context() const { return context_; }
    void* UserPointer() { return this; }

private:
    bool NewContext(int provider);
    bool RunSteps(const uint8_t* data, std::size_t size, std::vector<Frame>& out);

    std::set<int> offered_;
    std::string settingsFile_;
    OutputAudit* audit_;
    CPD_PROVIDER provider_ = nullptr;
    CPD_CONTEXT context_ = nullptr;
    int providerId_ = -1;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

struct ClientOptions
{
    int provider = CPD_PROVIDER_OPENSSL;
    std::string settingsFile;
    std::string user = "alice";
    std::string password = "client-pass-1";
    uint32_t scheme = 0;
    bool firstStep = true; // the first connection after initialisation
};

// The client connection's side, as the connection library drives it.
class ClientPeer
{
public:
    ClientPeer(ClientOptions options, OutputAudit* audit);
    ~ClientPeer();
    ClientPeer(const ClientPeer&) = delete;
    ClientPeer& operator=(const ClientPeer&) = delete;

    // Empty when the context could be made, else the dispatcher's text.
    const std::string& InitError() const { return initError_; }

    std::vector<Frame> OnFrame(const Frame& frame);

    bool Established() const { return established_; }
    bool Encrypted() const { return encrypted_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    int Status() const { return status_; }
    CPD_PROVIDER ProviderHandle() const { return provider_; }
    CPD_CONTEXT Context() const { return context_; }

private:
    bool Step(const uint8_t* data, std::size_t size, std::vector<Frame>& out);

    ClientOptions options_;
    OutputAudit* audit_;
    CPD_PROVIDER provider_ = nullptr;
    CPD_CONTEXT context_ = nullptr;
    std::string initError_;
    bool established_ = false;
    bool encrypted_ = false;
    bool failed_ = false;
    int status_ = 0;
    std::string error_;
};

// Carries frames between the peers in memory until both finished or one
// failed. Answers true when the client is established and the server done.
bool PumpInMemory(ServerPeer& server, ClientPeer& client);

// Runs the same exchange over a TCP connection on 127.0.0.1, each peer on
// its own thread; capture receives every byte that crossed the wire. After
// the handshake, afterHandshake runs on both sides (server and client
// socket descriptors) concurrently, if given.
struct TcpRun
{
    bool ok = false;
    Bytes capture;
};
TcpRun RunOverTcp(ServerPeer& server, ClientPeer& client,
                  const std::function<void(int serverFd, int clientFd)>& afterHandshake = {});

// Frame I/O on a blocking socket; capture (optional) collects the bytes.
bool WriteFrame(int fd, const Frame& frame, Bytes* capture, std::mutex* captureMutex);
bool ReadFrame(int fd, Frame& frame, Bytes* capture, std::mutex* captureMutex);

// Encrypt/decrypt through the dispatcher into vectors.
bool Encrypt(CPD_PROVIDER provider, CPD_CONTEXT context, const Bytes& plain, Bytes& cipher,
             std::string* error = nullptr);
bool Decrypt(CPD_PROVIDER provider, CPD_CONTEXT context, const Bytes& cipher, Bytes& plain,
             std::string* error = nullptr);

} // namespace secprov_test
