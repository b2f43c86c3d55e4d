// Connection settings, the ODBC connection-string builder and the masking
// of secrets.
#include "ODBCConnectionStringBuilder.h"

#include "FileUtils.h"

#include <gtest/gtest.h>

namespace
{
// A complete set of values that the tests below alter one or two fields at a time. Driver and
// AuthMode stay empty, so the defaults of the builder show in the results.
stDBInitialize linuxExample()
{
    stDBInitialize s;
    s.Server = "127.0.0.1";
    s.Base = "mivo";
    s.User = "adm";
    s.Password = "pw";
    s.Port = "5432";
    return s;
}
} // namespace

TEST(ConnectionSettings, DefaultRecord)
{
    const stDBInitialize s;
    EXPECT_TRUE(s.Driver.empty() && s.AuthMode.empty() && s.Server.empty() && s.Base.empty() && s.User.empty() &&
                s.Password.empty() && s.Port.empty() && s.AdditionalParameters.empty() && s.Schema.empty() &&
                s.SSLMode.empty() && s.CertCAFileName.empty() && s.CertFileName.empty() && s.CertPKeyFileName.empty() &&
                s.CertPass.empty());
    // Reserved is the one number in the record that does not start at zero.
    EXPECT_EQ(s.Reserved, 1);
    EXPECT_EQ(s.Fetch, 0);
    EXPECT_EQ(s.UseMARS, 0);
    EXPECT_EQ(s.UsePersonalLogin, 0);
}

// The whole text is compared, so the key order counts as well. Keys sort by character code,
// capitals before small letters: PWD stands before Port because W is less than o, and pqopt comes
// last. The empty Driver turns into {PostgreSQL ANSI}.
TEST(ConnectionString, LinuxExampleExactly)
{
    const CODBCConnectionStringBuilder builder(linuxExample());
    EXPECT_EQ(builder.ToString(false), "ConnSettings=SET CLIENT_ENCODING TO 'WIN1251';DATABASE=mivo;"
                                       "DRIVER={PostgreSQL ANSI};MARS_Connection=Yes;PWD=pw;Port=5432;"
                                       "SERVER=127.0.0.1;UID=adm;pqopt={ target_session_attrs=read-write };");
    // With true the PWD key is left out altogether, not masked, and the rest keeps its order.
    EXPECT_EQ(builder.ToString(true), "ConnSettings=SET CLIENT_ENCODING TO 'WIN1251';DATABASE=mivo;"
                                      "DRIVER={PostgreSQL ANSI};MARS_Connection=Yes;Port=5432;"
                                      "SERVER=127.0.0.1;UID=adm;pqopt={ target_session_attrs=read-write };");
    EXPECT_EQ(builder.ToPublicConnectionParamsForLog(), builder.ToString(true));
}

// A nonzero Fetch yields two keys, the row count itself and UseDeclareFetch=1. They land in
// different places because the keys are sorted.
TEST(ConnectionString, FetchAddsBothKeys)
{
    stDBInitialize s = linuxExample();
    s.Fetch = 100000;
    EXPECT_EQ(CODBCConnectionStringBuilder(s).ToString(false),
              "ConnSettings=SET CLIENT_ENCODING TO 'WIN1251';DATABASE=mivo;DRIVER={PostgreSQL ANSI};"
              "Fetch=100000;MARS_Connection=Yes;PWD=pw;Port=5432;SERVER=127.0.0.1;UID=adm;UseDeclareFetch=1;"
              "pqopt={ target_session_attrs=read-write };");
    s.Fetch = 0;
    const std::string text = CODBCConnectionStringBuilder(s).ToString(false);
    // One search covers both keys, since UseDeclareFetch contains the word Fetch.
    EXPECT_EQ(text.find("Fetch"), std::string::npos);
}

// Here the Server setting is written as a DSN and no SERVER key appears. The DSN from the
// additional parameters loses against it.
TEST(ConnectionString, DsnComesFirst)
{
    stDBInitialize s;
    s.Server = "MainSource";
    s.User = "u";
    s.Password = "p";
    s.AdditionalParameters = "DSN=Other;";
    const std::string text = CODBCConnectionStringBuilder(s).ToString(false);
    // Calling rfind with position 0 can match only at the very start, so this is a test for a
    // prefix.
    EXPECT_EQ(text.rfind("DSN=MainSource;", 0), 0u) << text;
    EXPECT_LT(text.find("DSN="), text.find("DRIVER={PostgreSQL ANSI};")) << text;
    EXPECT_EQ(text.find("Other"), std::string::npos);
    EXPECT_EQ(text.find("SERVER="), std::string::npos);
}

TEST(ConnectionString, AuthenticationModes)
{
    struct Case
    {
        const char* mode;
        const char* user;
        const char* password;
        // Tells whether the login of the operating system is expected. The mode is compared with
        // regard to case: domain is trusted, Domain is not. The mode login becomes trusted when
        // user and password are both empty, but a user alone is enough to prevent it.
        bool trusted;
    } cases[] = {
        {"domain", "u", "p", true}, {"Domain", "u", "p", false}, {"login", "", "", true},
        {"login", "u", "", false},  {"", "", "p", false},
    };
    for (const Case& c : cases)
    {
        stDBInitialize s = linuxExample();
        s.AuthMode = c.mode;
        s.User = c.user;
        s.Password = c.password;
        const std::string text = CODBCConnectionStringBuilder(s).ToString(false);
        EXPECT_EQ(text.find("Trusted_Connection=Yes;") != std::string::npos, c.trusted) << c.mode << text;
        // The first character of a C string is zero when the string is empty, so the expression
        // reads: not trusted and a user given. In the trusted case UID and PWD are missing even
        // though the first row supplies both.
        EXPECT_EQ(text.find("UID=") != std::string::npos, !c.trusted && *c.user) << c.mode << text;
        EXPECT_EQ(text.find("PWD=") != std::string::npos, !c.trusted && *c.password) << c.mode << text;
    }
}

TEST(ConnectionString, DriverWithBraceIsEscaped)
{
    stDBInitialize s = linuxExample();
    s.Driver = "My}Driver";
    EXPECT_NE(CODBCConnectionStringBuilder(s).ToString(false).find("DRIVER={My}}Driver};"), std::string::npos);
    // A closing brace inside the value is doubled so that it does not end the value. Here a}b}
    // becomes a}}b}}, and the outer pair of braces is added around it.
    EXPECT_EQ(CODBCConnectionStringBuilder::EscapeODBCString("a}b}"), "{a}}b}}}");
    std::string text = "aaa";
    // The replacement contains the text searched for. The search has to go on behind the inserted
    // text: three letters give six, whereas looking at the inserted part again would never end.
    CODBCConnectionStringBuilder::ReplaceAll(text, "a", "aa");
    EXPECT_EQ(text, "aaaaaa");
}

// A semicolon ends a value, so an unbraced password of pw;UID=root would bring in a second UID.
// Braces keep it one value. Only the closing brace is doubled inside: {db becomes {{db} while a}b
// becomes {a}}b}.
TEST(ConnectionString, ValuesThatCouldAddKeysAreBraced)
{
    stDBInitialize s = linuxExample();
    s.Password = "pw;UID=root";
    s.User = "a}b";
    s.Base = "{db";
    const std::string text = CODBCConnectionStringBuilder(s).ToString(false);
    EXPECT_NE(text.find("PWD={pw;UID=root};"), std::string::npos) << text;
    EXPECT_NE(text.find("UID={a}}b};"), std::string::npos) << text;
    EXPECT_NE(text.find("DATABASE={{db};"), std::string::npos) << text;
    // The characters UID=root do occur inside the braced password, but a brace follows them. With
    // the semicolon in the search text, only a real key would match.
    EXPECT_EQ(text.find("UID=root;"), std::string::npos) << text;
}

// Extra parameters join those made from the settings. A key without a value (x=) and a word
// without an equals sign are dropped, and a UID given here does not replace the one from the
// settings.
TEST(ConnectionString, AdditionalParameters)
{
    struct Case
    {
        const char* additional;
        // A null pointer in this or the next member means that there is nothing to check on that
        // side.
        const char* present;
        const char* absent;
    } cases[] = {
        {"a;b=c", "a;b=c;", nullptr},        {"x=;y=2", "y=2;", "x="},
        {"UID=other;", "UID=adm;", "other"}, {"UseServerSidePrepare=0", "UseServerSidePrepare=0;", nullptr},
        {"noequals", nullptr, "noequals"},
    };
    for (const Case& c : cases)
    {
        stDBInitialize s = linuxExample();
        s.AdditionalParameters = c.additional;
        const std::string text = CODBCConnectionStringBuilder(s).ToString(false);
        if (c.present)
        {
            EXPECT_NE(text.find(c.present), std::string::npos) << c.additional << " -> " << text;
        }
        if (c.absent)
        {
            EXPECT_EQ(text.find(c.absent), std::string::npos) << c.additional << " -> " << text;
        }
    }
}

// For SSL the additional parameters take precedence, unlike for UID. A pqopt given there replaces
// the built one as a whole and is not merged with it, which is why the certificate password from
// the settings is gone as well.
TEST(ConnectionString, AdditionalSslWinsOverSettings)
{
    stDBInitialize s = linuxExample();
    s.SSLMode = "require";
    s.CertPass = "kp";
    s.AdditionalParameters = "SSLmode=disable;pqopt={sslmode=verify-full};";
    const std::string text = CODBCConnectionStringBuilder(s).ToString(false);
    EXPECT_NE(text.find("SSLmode=disable;"), std::string::npos) << text;
    EXPECT_NE(text.find("pqopt={sslmode=verify-full};"), std::string::npos) << text;
    EXPECT_EQ(text.find("kp"), std::string::npos) << text;
}

TEST(ConnectionString, SslSettings)
{
    stDBInitialize s = linuxExample();
    s.CertCAFileName = "ca.pem";
    s.CertFileName = "/etc/c.pem";
    s.CertPKeyFileName = "k.pem";
    s.CertPass = "keypass";
    // Without SSLMode the certificate settings are ignored.
    std::string text = CODBCConnectionStringBuilder(s).ToString(false);
    // The search regards case, so ssl finds the pqopt items but not the SSLmode key, which needs
    // the next check.
    EXPECT_EQ(text.find("ssl"), std::string::npos) << text;
    EXPECT_EQ(text.find("SSLmode"), std::string::npos) << text;

    s.SSLMode = "verify-full";
    const CODBCConnectionStringBuilder builder(s);
    // Relative file names are completed with the current directory, while /etc/c.pem is absolute
    // and stays as it is. The expected text is therefore built at run time.
    const std::string folder = Library::FileUtils::GetCurrentDirectory();
    // The items are sorted by name, and each has a blank before and after it, which makes two
    // blanks between neighbours.
    const std::string pqopt = "pqopt={ sslcert=/etc/c.pem  sslkey=" + folder +
                              "/k.pem  sslpassword=keypass  sslrootcert=" + folder +
                              "/ca.pem  target_session_attrs=read-write };";
    text = builder.ToString(false);
    EXPECT_NE(text.find("SSLmode=verify-full;"), std::string::npos) << text;
    EXPECT_NE(text.find(pqopt), std::string::npos) << text;

    // Hiding works inside pqopt too. Only the sslpassword item is taken out, and the file paths
    // remain readable in the log text.
    const std::string hidden = builder.ToString(true);
    EXPECT_EQ(hidden.find("keypass"), std::string::npos) << hidden;
    EXPECT_EQ(hidden.find("PWD"), std::string::npos) << hidden;
    EXPECT_NE(hidden.find("pqopt={ sslcert=/etc/c.pem  sslkey=" + folder + "/k.pem  sslrootcert=" + folder +
                          "/ca.pem  target_session_attrs=read-write };"),
              std::string::npos)
        << hidden;
}

// Blanks separate the items of pqopt, so a value containing one has to stand in single quotes, and
// a quote inside it gets a backslash. The value a b'c is written as 'a b\'c'.
TEST(ConnectionString, PqoptValuesWithBlanksAreQuoted)
{
    stDBInitialize s = linuxExample();
    s.SSLMode = "require";
    s.CertPass = "a b'c";
    const CODBCConnectionStringBuilder builder(s);
    EXPECT_NE(builder.ToString(false).find("sslpassword='a b\\'c'"), std::string::npos) << builder.ToString(false);
    EXPECT_EQ(builder.ToString(true).find("a b"), std::string::npos);
}

TEST(ConnectionString, PqoptBuilderAlone)
{
    CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder pq;
    EXPECT_EQ(pq.ToString(), " target_session_attrs=read-write ");
    // An empty name stays empty. If the current directory were put in front, a certificate that
    // was not configured would look like a path.
    EXPECT_EQ(CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder::GetFullPath(""), "");
    EXPECT_EQ(CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder::GetFullPath("/a/b"), "/a/b");
}

// These names end up in the connection string, where the driver reads them, so the exact spelling
// is checked, including the mixed case of SSLmode and Port.
TEST(ConnectionString, TokenNames)
{
    using B = CODBCConnectionStringBuilder;
    using P = CODBCConnectionStringBuilder::CPostgePQOPTStringBuilder;
    // The first half of the pair is a string object, so the comparison below is of characters and
    // not of pointers.
    const std::pair<std::string, const char*> names[] = {
        {B::DriverTokenName(), "DRIVER"},
        {B::ServerTokenName(), "SERVER"},
        {B::DatabaseTokenName(), "DATABASE"},
        {B::DSNTokenName(), "DSN"},
        {B::PortTokenName(), "Port"},
        {B::TrustedConnectionTokenName(), "Trusted_Connection"},
        {B::UserNameTokenName(), "UID"},
        {B::PasswordTokenName(), "PWD"},
        {B::FetchTokenName(), "Fetch"},
        {B::UseDeclareFetchTokenName(), "UseDeclareFetch"},
        {B::ConnSettingsTokenName(), "ConnSettings"},
        {B::MARSConnectionTokenName(), "MARS_Connection"},
        {B::SSLModeTokenName(), "SSLmode"},
        {B::PostgeSqlSecureConnectionParamStringTokenName(), "pqopt"},
        {P::CACertificatesPathTokenName(), "sslrootcert"},
        {P::ClientCertificatePathTokenName(), "sslcert"},
        {P::ClientPrivateKeyPathTokenName(), "sslkey"},
        {P::ClientCertificatePasswordTokenName(), "sslpassword"},
        {P::TargetSessionAttrsTokenName(), "target_session_attrs"},
    };
    for (const auto& [actual, expected] : names)
        EXPECT_EQ(actual, expected);
}

TEST(ConnectionString, SortPredicate)
{
    CConnectionStringTokenSortPredicate less;
    EXPECT_TRUE(less("DSN", "AAA"));
    EXPECT_FALSE(less("AAA", "DSN"));
    // A sort predicate must return false for equal keys. Giving DSN precedence without this
    // exception would break the strict order that the standard library requires.
    EXPECT_FALSE(less("DSN", "DSN"));
    EXPECT_TRUE(less("Z", "a"));
    // The second characters decide: W has code 87 and o has code 111. An order that ignored case
    // would put Port first.
    EXPECT_TRUE(less("PWD", "Port"));
}

// Secret keys are recognised whatever their case, and also as part of a longer name such as
// MyPass.
TEST(ConnectionString, HideSecretsLeavesOutEveryPasswordKey)
{
    stDBInitialize s = linuxExample();
    s.AdditionalParameters = "Password=x1;sslPassWord=x2;pwd=x3;MyPass=x4;Other=keep";
    const std::string text = CODBCConnectionStringBuilder(s).ToString(true);
    // The first entry is the password from the settings. Its semicolon ties the search to the end
    // of a value.
    for (const char* secret : {"pw;", "x1", "x2", "x3", "x4"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    EXPECT_NE(text.find("Other=keep;"), std::string::npos);
}

// MaskSecrets works on a finished string and puts three stars in place of the value. The key keeps
// its spelling, and the text around it is not reordered.
TEST(ConnectionString, MaskSecretsTable)
{
    struct Case
    {
        // A braced value ends at a single closing brace: in {se;cr}}et} neither the semicolon nor
        // the doubled brace ends it. When the brace is never closed, everything up to the end is
        // masked, so UID=x disappears too. Inside pqopt a value ends at a blank or the closing
        // brace, and a quoted one ends at a quote without a backslash.
        const char* input;
        const char* expected;
    } cases[] = {
        {"DRIVER={x};PWD=secret;UID=u;", "DRIVER={x};PWD=***;UID=u;"},
        {"pwd=secret;UID=u", "pwd=***;UID=u"},
        {"UID=u;Pwd=with blanks inside", "UID=u;Pwd=***"},
        {"Password=s1;PASSWORD=s2;uid=u;", "Password=***;PASSWORD=***;uid=u;"},
        {"PWD={se;cr}}et};UID=u;", "PWD=***;UID=u;"},
        {"UID=u;PWD={unclosed;UID=x", "UID=u;PWD=***"},
        {"pqopt={ sslkey=/k  sslpassword=top  target_session_attrs=read-write };",
         "pqopt={ sslkey=/k  sslpassword=***  target_session_attrs=read-write };"},
        {"pqopt={sslpassword=top};", "pqopt={sslpassword=***};"},
        {"pqopt={ SSLPASSWORD='a b\\'c' x=1 };", "pqopt={ SSLPASSWORD=*** x=1 };"},
        {"sslpassword=top;A=1;", "sslpassword=***;A=1;"},
        {"DSN=d;UID=u", "DSN=d;UID=u"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CODBCConnectionStringBuilder::MaskSecrets(c.input), c.expected) << c.input;
}
