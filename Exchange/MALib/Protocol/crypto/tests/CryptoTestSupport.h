// Test support for the connection crypto wrapper and its users: throwaway
// folders, keys and certificates made at test time, and one settings file
// that serves both ends of a test connection (the server's certificate and
// key, the client's trusted authority and key file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace crypto_test
{

using Bytes = std::vector<std::uint8_t>;

// Two upper-case hexadecimal digits per byte, high half first: the form in
// which keys and key ids are stored and looked up.
std::string HexText(const std::uint8_t* data, std::size_t size);
inline std::string HexText(const Bytes& bytes)
{
    return HexText(bytes.data(), bytes.size());
}

// A unique folder under $TMPDIR (or /tmp), removed with its files.
class TempDir
{
public:
    explicit TempDir(const std::string& prefix = "crypto-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Writes the file whole (replacing it); throws when it cannot.
    void Write(const std::string& name, const std::string& text) const;

private:
    std::string m_path;
};

// A client key of provider 1 ("Mrypto32").
struct ClientKey
{
    std::string file;     // PEM private key
    std::string password; // its password ("" when not encrypted)
    Bytes publicDer;      // DER SubjectPublicKeyInfo
    std::string keyIdHex; // the 8-byte key id as 16 upper-case hex digits
};
// type: "ed25519", "ec" or "rsa2048".
ClientKey MakeClientKey(const TempDir& dir, const std::string& name, const std::string& type,
                        const std::string& password);

// A test authority and a server certificate for "localhost".
struct ServerPki
{
    std::string caFile;
    std::string certFile;
    std::string keyFile; // encrypted with keyPassword
    std::string keyPassword;
};
ServerPki MakeServerPki(const TempDir& dir, const std::string& prefix, const std::string& keyPassword);

// The text of a settings file for both ends: provider chosen by
// [Security Providers] ConnectionProvider, the TLS files of both sides,
// the handshake scheme and the client's key file. extra is appended as it
// stands (for [Connect] and the like).
std::string SettingsText(const std::string& provider, const ServerPki& pki, const ClientKey& key, int scheme = 0,
                         const std::string& extra = std::string());

// The folder of the running test program.
std::string ProgramFolder();

} // namespace crypto_test
