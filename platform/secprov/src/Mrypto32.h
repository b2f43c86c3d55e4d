// Provider 1 "Mrypto32": the client proves possession of its signing key,
// named by an 8-byte key id, over an X25519 exchange; traffic runs under
// AES-256-GCM with keys derived from that exchange.
#pragma once

#include "Context.h"
#include "Settings.h"

#include <memory>
#include <string>

namespace secprov
{

std::unique_ptr<Session> NewMrypto32Server(cpd_provider* provider, std::string& error);

// Loads the client's key ([Mrypto32] KeyFile of the settings), unlocking it
// with the password of the 388-byte credential record when it is encrypted.
std::unique_ptr<Session> NewMrypto32Client(cpd_provider* provider, const Settings& settings, const uint8_t* record,
                                           std::size_t recordSize, std::string& error);

// The key id of a public key: the first 8 bytes of SHA-256 of its DER
// SubjectPublicKeyInfo.
SecureBytes Mrypto32KeyId(EVP_PKEY* key);

} // namespace secprov
