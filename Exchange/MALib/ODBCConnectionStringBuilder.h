// The ODBC connection string of one database connection, built from its
// settings. One builder serves Microsoft SQL Server and PostgreSQL alike: it
// writes the keys of both drivers, and each driver ignores the other's.
//
// Entries are kept in a fixed order: "DSN" first, every other key after it
// in ascending byte order (upper-case letters before lower-case). A key is
// held once; adding a key that is already there keeps the first value.
//
// Values are written as they are, except that a value that could end its
// entry early or open a braced value (one containing ";" or "}", or
// beginning with "{") is braced, so that no setting can add keys of its own.
// "DRIVER" and "pqopt" are always braced.
//
// Secrets: ToString(true) leaves out every entry whose key names a password
// and the "sslpassword" of "pqopt"; MaskSecrets hides the password values of
// any connection string (for instance the one the driver completed) before
// it is shown or logged.
#pragma once

#include "DBInitialize.h"

#include <map>
#include <string>

// "DSN" before every other key; the rest in ascending byte order.
struct CConnectionStringTokenSortPredicate
{
    bool operator()(const std::string& a, const std::string& b) const;
};

class CODBCConnectionStringBuilder
{
public:
    // The "pqopt" value of the PostgreSQL driver: libpq options for
    // encrypted connections, in ascending byte order of their keys.
    class CPostgePQOPTStringBuilder
    {
    public:
        // Starts with "target_session_attrs" = "read-write".
        CPostgePQOPTStringBuilder();

        // Adds the certificate files (made absolute) and the key password
        // of the settings, each only when set.
        void SetSSLParams(const stDBInitialize& settings);
        // For every entry a blank, key, "=", value and a blank. A value with
        // a blank, a quote or a backslash, or an empty one, is quoted the
        // way libpq reads it.
        std::string ToString() const;
        // The same without the "sslpassword" entry.
        std::string ToPublicString() const;

        // Empty for an empty path, otherwise its absolute form.
        static std::string GetFullPath(const std::string& path);

        static const std::string& CACertificatesPathTokenName();
        static const std::string& ClientCertificatePathTokenName();
        static const std::string& ClientPrivateKeyPathTokenName();
        static const std::string& ClientCertificatePasswordTokenName();
        static const std::string& TargetSessionAttrsTokenName();

    private:
        // Inserts when value is not empty and key not yet present.
        void Add(const std::string& key, const std::string& value);
        std::string Render(bool withPassword) const;

        std::map<std::string, std::string> m_options;
    };

    explicit CODBCConnectionStringBuilder(const stDBInitialize& settings);

    // key=value; for every entry in order. With hideSecrets, entries whose
    // key in upper case contains "PWD" or "PASS" are left out, and "pqopt"
    // is written without its "sslpassword".
    std::string ToString(bool hideSecrets) const;
    std::string ToPublicConnectionParamsForLog() const { return ToString(true); }

    // Adds the key with "Yes" or "No".
    void PushYesNo(const std::string& key, bool value);
    // Adds the pairs of "key=value;key=value" (keys and values untrimmed,
    // pairs with an empty value skipped, no replacing of present keys).
    void ParseAdditionalParameters(const std::string& text);

    // "{" + text with every "}" doubled + "}".
    static std::string EscapeODBCString(const std::string& text);
    // Replaces every from in text, left to right, going on behind each
    // inserted to.
    static void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
    // A copy of any ODBC connection string with the value of every key that
    // names a password (any case: PWD, Password, ...; braced values too)
    // replaced by "***", and the value of every "sslpassword" inside any
    // value likewise.
    static std::string MaskSecrets(const std::string& connectionString);

    static const std::string& DriverTokenName();
    static const std::string& ServerTokenName();
    static const std::string& DatabaseTokenName();
    static const std::string& DSNTokenName();
    static const std::string& PortTokenName();
    static const std::string& TrustedConnectionTokenName();
    static const std::string& UserNameTokenName();
    static const std::string& PasswordTokenName();
    static const std::string& FetchTokenName();
    static const std::string& UseDeclareFetchTokenName();
    static const std::string& ConnSettingsTokenName();
    static const std::string& MARSConnectionTokenName();
    static const std::string& SSLModeTokenName();
    static const std::string& PostgeSqlSecureConnectionParamStringTokenName();

    // The driver used when the settings name none.
    static const char* DefaultDriver();

private:
    // Inserts when value is not empty and key not yet present.
    void Add(const std::string& key, const std::string& value);
    // Inserts when key not yet present, whatever the value.
    void Put(const std::string& key, const std::string& value);

    std::map<std::string, std::string, CConnectionStringTokenSortPredicate> m_tokens;
    CPostgePQOPTStringBuilder m_pqopt;
};
