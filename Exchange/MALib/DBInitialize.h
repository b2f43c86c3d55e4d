// Everything needed to open one database connection. The database modules
// and the administration server fill it from the [DB] section of an
// instance's settings file (the fields are named after the keys) and hand it
// to the connector; the connection-string builder turns it into the ODBC
// connection string. A default-constructed record has every text empty,
// its first integer 1 and the other integers 0.
#pragma once

#include <string>

struct stDBInitialize
{
    std::string Driver;               // ODBC driver; empty: the builder's default driver
    std::string AuthMode;             // "login" (user and password) or "domain" (the system's identity)
    std::string Server;               // server address, or the data source name when Base is empty
    std::string Base;                 // database name
    std::string User;                 // database login; also the connector's name of the connection
    std::string Password;             // database password (from the password store, never from the file)
    std::string Port;                 // server port as text
    std::string AdditionalParameters; // further "key=value;key=value" pairs of the connection string
    std::string Schema;               // PostgreSQL schema put first on the search path
    std::string SSLMode;              // PostgreSQL SSL mode; not empty switches the certificate settings on
    std::string CertCAFileName;       // trusted certificate authorities
    std::string CertFileName;         // client certificate
    std::string CertPKeyFileName;     // client private key
    std::string CertPass;             // password of the private key (from the password store)
    int Reserved = 1;                 // kept for the owning module; neither connector nor builder reads it
    int Fetch = 0;                    // rows per block of the PostgreSQL driver; 0 keeps the driver's default
    int UseMARS = 0;                  // kept as read from [DB] UseMARS; the builder does not consult it
    int UsePersonalLogin = 0;         // personal-login switch of the owning module
};
