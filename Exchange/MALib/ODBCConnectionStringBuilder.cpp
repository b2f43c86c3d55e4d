#include "ODBCConnectionStringBuilder.h"

#include "FileUtils.h"
#include "Utils/StringUtils.h"

#include <cctype>

namespace
{
// Keys whose values are secrets: "PWD", "Password", "sslpassword", ...
bool isSecretKey(const std::string& key)
{
    const std::string name = Library::Utils::UppercaseConvert(key);
    return name.find("PWD") != std::string::npos || name.find("PASS") != std::string::npos;
}

// A value taken from the settings, braced when it could otherwise end its
// entry early or be read as a braced value.
std::string settingValue(const std::string& value)
{
    if (value.find_first_of(";}") != std::string::npos || (!value.empty() && value.front() == '{'))
        return CODBCConnectionStringBuilder::EscapeODBCString(value);
    return value;
}

// A libpq option value: quoted when a blank, quote or backslash would
// otherwise change how libpq splits or reads it.
std::string pqValue(const std::string& value)
{
    if (!value.empty() && value.find_first_of(" \t\r\n'\\") == std::string::npos)
        return value;
    std::string quoted = "'";
    for (char c : value)
    {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '\'';
    return quoted;
}

bool startsWithNoCase(const std::string& text, std::size_t pos, const std::string& word)
{
    if (pos + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) !=
            std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// Replaces the value of every "sslpassword=" inside a value (a list of libpq
// options separated by blanks, the value possibly quoted) by "***".
std::string maskInnerPasswords(const std::string& value)
{
    static const std::string word = "sslpassword=";
    std::string out;
    std::size_t pos = 0;
    while (pos < value.size())
    {
        if (startsWithNoCase(value, pos, word) &&
            (pos == 0 || !std::isalnum(static_cast<unsigned char>(value[pos - 1]))))
        {
            out += value.substr(pos, word.size());
            out += "***";
            pos += word.size();
            if (pos < value.size() && value[pos] == '\'')
            {
                // Quoted: up to the closing quote that is not escaped.
                ++pos;
                while (pos < value.size() && value[pos] != '\'')
                    pos += value[pos] == '\\' ? 2 : 1;
                ++pos;
            }
            else
            {
                while (pos < value.size() && value[pos] != ' ' && value[pos] != '\t' && value[pos] != ';' &&
                       value[pos] != '}')
                    pos += value[pos] == '\\' ? 2 : 1;
            }
            if (pos > value.size())
                pos = value.size();
            continue;
        }
        out += value[pos++];
    }
    return out;
}
} // namespace

bool CConnectionStringTokenSortPredicate::operator()(const std::string& a, const std::string& b) const
{
    const std::string& dsn = CODBCConnectionStringBuilder::DSNTokenName();
    const bool aDsn = a == dsn;
    const bool bDsn = b == dsn;
    if (aDsn || bDsn)
        return aDsn && !bDsn;
    return a < b;
}

// ------------------------------------------------------------ token names

#define TOKEN_NAME(owner, name, text)                                                                                  \
    const std::string& owner::name()                                                                                   \
    {                                                                                                                  \
        static const std::string token(text);                                                                          \
        return token;                                                                                                  \
    }

TOKEN_NAME(CODBCConnectionStringBuilder, DriverTokenName, "DRIVER")
TOKEN_NAME(CODBCConnectionStringBuilder, ServerTokenName, "SERVER")
TOKEN_NAME(CODBCConnectionStringBuilder, DatabaseTokenName, "DATABASE")
TOKEN_NAME(CODBCConnectionStringBuilder, DSNTokenName, "DSN")
TOKEN_NAME(CODBCConnectionStringBuilder, PortTokenName, "Port")
TOKEN_NAME(CODBCConnectionStringBuilder, TrustedConnectionTokenName, "Trusted_Connection")
TOKEN_NAME(CODBCConnectionStringBuilder, UserNameTokenName, "UID")
TOKEN_NAME(CODBCConnectionStringBuilder, PasswordTokenName, "PWD")
TOKEN_NAME(CODBCConnectionStringBuilder, FetchTokenName, "Fetch")
TOKEN_NAME(CODBCConnectionStringBuilder, UseDeclareFetchTokenName, "UseDeclareFetch")
TOKEN_NAME(CODBCConnectionStringBuilder, ConnSettingsTokenName, "ConnSettings")
TOKEN_NAME(CODBCConnectionStringBuilder, MARSConnectionTokenName, "MARS_Connection")
TOKEN_NAME(CODBCConnectionStringBuilder, SSLModeTokenName, "SSLmode")
TOKEN_NAME(CODBCConnectionStringBuilder, PostgeSqlSecureConnectionParamStringTokenName, "pqopt")
TOKEN_NAME(CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder, CACertificatesPathTokenName, "sslrootcert")
TOKEN_NAME(CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder, ClientCertificatePathTokenName, "sslcert")
TOKEN_NAME(CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder, ClientPrivateKeyPathTokenName, "sslkey")
TOKEN_NAME(CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder, ClientCertificatePasswordTokenName, "sslpassword")
TOKEN_NAME(CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder, TargetSessionAttrsTokenName, "target_session_attrs")

#undef TOKEN_NAME

const char* CODBCConnectionStringBuilder::DefaultDriver()
{
#ifdef _WIN32
    return "ODBC Driver 17 for SQL Server";
#else
    return "PostgreSQL ANSI";
#endif
}

// ------------------------------------------------------------ pqopt

CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder::CPostgePQOPTStringBuilder()
{
    m_options.emplace(TargetSessionAttrsTokenName(), "read-write");
}

void CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder::Add(const std::string& key, const std::string& value)
{
    if (!value.empty())
        m_options.emplace(key, value);
}

void CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder::SetSSLParams(const stDBInitialize& settings)
{
    Add(CACertificatesPathTokenName(), GetFullPath(settings.CertCAFileName));
    Add(ClientCertificatePathTokenName(), GetFullPath(settings.CertFileName));
    Add(ClientPrivateKeyPathTokenName(), GetFullPath(settings.CertPKeyFileName));
    Add(ClientCertificatePasswordTokenName(), settings.CertPass);
}

std::string CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder::Render(bool withPassword) const
{
    std::string text;
    for (const auto& [key, value] : m_options)
    {
        if (!withPassword && key == ClientCertificatePasswordTokenName())
            continue;
        text += ' ';
        text += key;
        text += '=';
        text += pqValue(value);
        text += ' ';
    }
    return text;
}

std::string CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder::ToString() const
{
    return Render(true);
}

std::string CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder::ToPublicString() const
{
    return Render(false);
}

std::string CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder::GetFullPath(const std::string& path)
{
    if (path.empty())
        return std::string();
    return Library::FileUtils::GetFullPath(path);
}

// ------------------------------------------------------------ builder

CODBCConnectionStringBuilder::CODBCConnectionStringBuilder(const stDBInitialize& settings)
{
    Put(DriverTokenName(), EscapeODBCString(settings.Driver.empty() ? DefaultDriver() : settings.Driver));
    if (!settings.Base.empty())
    {
        Add(ServerTokenName(), settingValue(settings.Server));
        Add(DatabaseTokenName(), settingValue(settings.Base));
    }
    else
        Add(DSNTokenName(), settingValue(settings.Server));
    Add(PortTokenName(), settingValue(settings.Port));
    if (settings.AuthMode == "domain" || (settings.User.empty() && settings.Password.empty()))
        PushYesNo(TrustedConnectionTokenName(), true);
    else
    {
        Add(UserNameTokenName(), settingValue(settings.User));
        Add(PasswordTokenName(), settingValue(settings.Password));
    }
    if (settings.Fetch != 0)
    {
        Put(FetchTokenName(), std::to_string(settings.Fetch));
        Put(UseDeclareFetchTokenName(), "1");
    }
    Put(ConnSettingsTokenName(), "SET CLIENT_ENCODING TO 'WIN1251'");
    PushYesNo(MARSConnectionTokenName(), true);
    // Additional pairs cannot replace the keys above but come before the SSL
    // keys, so an additional "SSLmode" or "pqopt" wins over the settings.
    ParseAdditionalParameters(settings.AdditionalParameters);
    if (!settings.SSLMode.empty())
    {
        Add(SSLModeTokenName(), settingValue(settings.SSLMode));
        m_pqopt.SetSSLParams(settings);
    }
    Add(PostgeSqlSecureConnectionParamStringTokenName(), EscapeODBCString(m_pqopt.ToString()));
}

void CODBCConnectionStringBuilder::Add(const std::string& key, const std::string& value)
{
    if (!value.empty())
        m_tokens.emplace(key, value);
}

void CODBCConnectionStringBuilder::Put(const std::string& key, const std::string& value)
{
    m_tokens.emplace(key, value);
}

void CODBCConnectionStringBuilder::PushYesNo(const std::string& key, bool value)
{
    Put(key, value ? "Yes" : "No");
}

void CODBCConnectionStringBuilder::ParseAdditionalParameters(const std::string& text)
{
    std::string rest = text;
    while (!rest.empty())
    {
        const std::size_t eq = rest.find('=');
        if (eq == std::string::npos)
            break;
        const std::size_t end = rest.find(';', eq + 1);
        const std::string key = rest.substr(0, eq);
        const std::string value = end == std::string::npos ? rest.substr(eq + 1) : rest.substr(eq + 1, end - eq - 1);
        Add(key, value);
        if (end == std::string::npos)
            break;
        rest.erase(0, end + 1);
    }
}

std::string CODBCConnectionStringBuilder::ToString(bool hideSecrets) const
{
    const std::string& pqopt = PostgeSqlSecureConnectionParamStringTokenName();
    const std::string ownPqopt = EscapeODBCString(m_pqopt.ToString());
    std::string text;
    for (const auto& [key, value] : m_tokens)
    {
        std::string shown = value;
        if (hideSecrets)
        {
            if (isSecretKey(key))
                continue;
            if (key == pqopt)
                shown = value == ownPqopt ? EscapeODBCString(m_pqopt.ToPublicString()) : maskInnerPasswords(value);
        }
        text += key;
        text += '=';
        text += shown;
        text += ';';
    }
    return text;
}

std::string CODBCConnectionStringBuilder::EscapeODBCString(const std::string& text)
{
    std::string escaped = text;
    ReplaceAll(escaped, "}", "}}");
    return "{" + escaped + "}";
}

void CODBCConnectionStringBuilder::ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    Library::Utils::ReplaceAll(text, from, to);
}

std::string CODBCConnectionStringBuilder::MaskSecrets(const std::string& connectionString)
{
    const std::string& s = connectionString;
    std::string out;
    std::size_t pos = 0;
    while (pos < s.size())
    {
        const std::size_t eq = s.find('=', pos);
        if (eq == std::string::npos)
        {
            out += s.substr(pos);
            break;
        }
        const std::string key = s.substr(pos, eq - pos);
        out += s.substr(pos, eq + 1 - pos);
        // The value: braced up to the "}" that is not doubled, else up to
        // the next ";". An unclosed brace runs to the end.
        std::size_t end = eq + 1;
        bool closed = true;
        if (end < s.size() && s[end] == '{')
        {
            closed = false;
            ++end;
            while (end < s.size())
            {
                if (s[end] == '}')
                {
                    if (end + 1 < s.size() && s[end + 1] == '}')
                    {
                        end += 2;
                        continue;
                    }
                    ++end;
                    closed = true;
                    break;
                }
                ++end;
            }
            // Anything between the closing brace and the next ";" belongs
            // to the same entry.
            if (closed)
                while (end < s.size() && s[end] != ';')
                    ++end;
        }
        else
            while (end < s.size() && s[end] != ';')
                ++end;
        const std::string value = s.substr(eq + 1, end - eq - 1);
        if (isSecretKey(key) || !closed)
            out += "***";
        else
            out += maskInnerPasswords(value);
        if (end < s.size())
            out += ';';
        pos = end + 1;
    }
    return out;
}
