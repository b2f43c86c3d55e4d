// Provider 14 "OpenSSL_Provider": TLS 1.3 between memory BIOs; after the TLS
// handshake the client's log-on record travels inside the channel and the
// server hands it to the owner's validator.
#pragma once

#include "Context.h"
#include "Settings.h"

#include <memory>
#include <string>

namespace secprov
{

// Loads the server's certificate chain and private key named by the
// settings ([TLS Connection Settings] CertificateFile, PrivateKeyFile); an
// encrypted key is unlocked through passwordCallback.
std::unique_ptr<Session> NewOpenSslServer(cpd_provider* provider, cpd_context* self, const Settings& settings,
                                          CPD_PasswordCallback passwordCallback, void* callbackData,
                                          std::string& error);

// Prepares a client that verifies the server's certificate against
// [TLS Connection Settings] CAFile (the system's store when empty) and, when
// ServerName is set, that the certificate is issued for that name. record is
// the 1832-byte credential record (or null).
std::unique_ptr<Session> NewOpenSslClient(cpd_provider* provider, const Settings& settings, const uint8_t* record,
                                          std::size_t recordSize, std::string& error);

} // namespace secprov
