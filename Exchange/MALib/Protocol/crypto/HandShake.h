// The owner side of a crypto context: what the wrapper (Mryptovala.h) asks
// the connection that owns it while contexts are made and handshake steps
// run. The server's listener and the client connection object implement it.
//
// Threads: the wrapper calls these operations on the thread that called it
// (mrypto_init or handShakeDone), with the process-wide wrapper lock held;
// they must not wait for another thread that may take that lock.
#pragma once

#include "secprov/secprov.h"

#include <string>

namespace mivo
{

// Four texts the owner hands over for a new context.
// Server: {server name, server password, "", third credential}.
// Client: {user name, password, "", auth-name}.
struct PasswordRecord
{
    std::string first;
    std::string second;
    std::string third;
    std::string fourth;
};

// A process-wide key lookup for provider 1 (setM32KeyRetriever), which
// answers for every context in place of the owners' M32KeyRetriever:
// text is the provider name, keyText the key id as 16 upper-case hexadecimal
// digits (null when the dispatcher gave none), keyId the 8 key-id bytes.
// Fills userId, secret and bits and the key (the client's public key, DER
// SubjectPublicKeyInfo); answers false when the key is unknown or unusable.
typedef bool (*M32KeyRetrieverFunc)(const char* text, const char* keyText, const unsigned char* keyId, int& userId,
                                    int& reserved, int& secret, int& bits, std::string& key);

class HandShake
{
public:
    HandShake() = default;
    HandShake(const HandShake&) = delete;
    HandShake& operator=(const HandShake&) = delete;

    // The credentials for a new context.
    virtual PasswordRecord password() = 0;
    // Told the strength in bits of a client key that provider 1 has just
    // proven; the base does nothing.
    virtual void M32KeyValidate(int bits);
    // The callback through which the dispatcher asks for the password of the
    // server's private key (provider 14), or null (the base).
    virtual CPD_PasswordCallback GetPasswordCallback();
    virtual ~HandShake();
    // Server side: turns a key id into the client's key, see
    // M32KeyRetrieverFunc; asked for the owner's own context during its
    // handshake step, on the step's thread (port -1: the owner knows its
    // own). The base knows no key and answers false.
    virtual bool M32KeyRetriever(const char* text, const char* keyText, const unsigned char* keyId, int& userId,
                                 int& reserved, int& secret, int& bits, std::string& key, int port);
};

} // namespace mivo
