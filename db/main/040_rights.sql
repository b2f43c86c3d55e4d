-- Rights of users and of trade roles (for a trade role USER_ID holds the
-- role's id). No foreign keys to USERS: -1 stands for "default" in the
-- plug-in rights.

CREATE TABLE IF NOT EXISTS dbo.USER_SECC_PERM (
    USER_ID             integer NOT NULL,
    SECURITY_CLASS_ID   integer NOT NULL,
    MODE                varchar(64),
    PRIMARY KEY (USER_ID, SECURITY_CLASS_ID)
);
CREATE INDEX IF NOT EXISTS user_secc_perm_class ON dbo.USER_SECC_PERM (SECURITY_CLASS_ID);

CREATE TABLE IF NOT EXISTS dbo.USER_SECC_FIRM (
    USER_ID             integer NOT NULL,
    SECURITY_CLASS_ID   integer NOT NULL,
    FIRM_ID             varchar(12),
    CLIENT_CODE         varchar(12),
    PRIMARY KEY (USER_ID, SECURITY_CLASS_ID)
);
CREATE INDEX IF NOT EXISTS user_secc_firm_class ON dbo.USER_SECC_FIRM (SECURITY_CLASS_ID);

-- The stored client codes: a set per user and class.
CREATE TABLE IF NOT EXISTS dbo.USER_SECC_CLIENT (
    USER_ID             integer NOT NULL,
    SECURITY_CLASS_ID   integer NOT NULL,
    CLIENT_CODE         varchar(12) NOT NULL,
    PRIMARY KEY (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE)
);
CREATE INDEX IF NOT EXISTS user_secc_client_code ON dbo.USER_SECC_CLIENT (CLIENT_CODE);
CREATE INDEX IF NOT EXISTS user_secc_client_class ON dbo.USER_SECC_CLIENT (SECURITY_CLASS_ID);

-- The pending change list of client codes: a listed code that is stored
-- is removed by APPLYCHANGES, any other is added.
CREATE TABLE IF NOT EXISTS dbo.USER_SECC_CLIENT_CACHE (
    USER_ID             integer NOT NULL,
    SECURITY_CLASS_ID   integer NOT NULL,
    CLIENT_CODE         varchar(12) NOT NULL,
    PRIMARY KEY (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE)
);

CREATE TABLE IF NOT EXISTS dbo.USER_SECC_TAGS (
    USER_ID             integer NOT NULL,
    SECURITY_CLASS_ID   integer NOT NULL,
    TAG_ID              integer NOT NULL,
    VALUE               integer,
    PRIMARY KEY (USER_ID, SECURITY_CLASS_ID, TAG_ID)
);
CREATE INDEX IF NOT EXISTS user_secc_tags_class ON dbo.USER_SECC_TAGS (SECURITY_CLASS_ID);

CREATE TABLE IF NOT EXISTS dbo.USER_NA_PERM (
    USER_ID             integer NOT NULL,
    NEWS_AGENCY_CODE    varchar(12) NOT NULL,
    PRIMARY KEY (USER_ID, NEWS_AGENCY_CODE)
);

CREATE TABLE IF NOT EXISTS dbo.USER_MARKET_PERM (
    USER_ID     integer NOT NULL,
    MARKET_ID   integer NOT NULL,
    BEGIN_DATE  timestamp(3),
    END_DATE    timestamp(3),
    PRIMARY KEY (USER_ID, MARKET_ID)
);

CREATE TABLE IF NOT EXISTS dbo.USER_MARKET_CLIENT_PERM (
    USER_ID     integer NOT NULL,
    MARKET_ID   integer NOT NULL,
    CLIENT_CODE varchar(12) NOT NULL,
    BEGIN_DATE  timestamp(3),
    END_DATE    timestamp(3),
    PRIMARY KEY (USER_ID, MARKET_ID, CLIENT_CODE)
);

-- USER_ID -1 holds the default rights of users without rows of their own.
CREATE TABLE IF NOT EXISTS dbo.USER_PLUGIN_PERMS (
    USER_ID     integer NOT NULL,
    module_type integer NOT NULL,
    module_id   integer NOT NULL,
    perm_id     integer NOT NULL,
    value       integer,
    PRIMARY KEY (USER_ID, module_id, module_type, perm_id)
);
