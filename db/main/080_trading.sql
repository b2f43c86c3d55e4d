-- Trading data written by the trading side and read by the reports. The
-- administration system never writes these tables; they must exist so that
-- a report on an empty database answers "no data".

CREATE TABLE IF NOT EXISTS dbo.Sessions (
    SessionId   integer PRIMARY KEY,
    TradeDate   timestamp(3)
);

CREATE TABLE IF NOT EXISTS dbo.TRANS (
    TRANS_ID            integer PRIMARY KEY,
    USER_ID             integer,
    TRANS_TYPE          smallint,
    SESSION_ID          integer,
    TRANS_STATUS        varchar(1),
    SERVER_TIME         timestamp(3),
    REPLY_TIME          timestamp(3),
    TS_NUMBER           bigint,
    EXCHANGE_NUMBER     varchar(65),
    CLIENT_CODE         varchar(12),
    TRANS_DATA          varchar(1000),
    PURE_TRANS_DATA     varchar(1000),
    PURE_TRANS_DATA1    varchar(1000),
    TRANS_REPLY_DATA    varchar(1000),
    SCALE               integer,
    CO_SCALE            integer,
    QTY_SCALE           integer,
    ONBEHALF_UID        integer,
    PARENT_TRANS_ID     integer,
    LICENSED            integer
);
CREATE INDEX IF NOT EXISTS trans_server_time ON dbo.TRANS (SERVER_TIME);
CREATE INDEX IF NOT EXISTS trans_user ON dbo.TRANS (USER_ID, SERVER_TIME);

-- One description per transaction type and session.
CREATE TABLE IF NOT EXISTS dbo.TRANS_DESC (
    TRANS_ID                integer NOT NULL,
    sessionid               integer NOT NULL,
    CLASS_ID                integer,
    FIELDS_NUM              smallint,
    FLAGS                   integer,
    TRANS_DESCRIPTION       varchar(128),
    TRANS_DESCRIPTION_ENG   varchar(128),
    TRANS_INFO              integer,
    TRANS_INFO_EX           integer,
    PRIMARY KEY (TRANS_ID, sessionid)
);

CREATE TABLE IF NOT EXISTS dbo.TRANS_FIELD_DESC (
    TRANS_ID        integer NOT NULL,
    sessionid       integer NOT NULL,
    CLASS_ID        integer NOT NULL,
    FIELD_NO        integer NOT NULL,
    FIELD_NAME      varchar(32),
    FIELD_DESC      varchar(128),
    FIELD_DESC_ENG  varchar(128),
    FIELD_SIZE      smallint,
    FIELD_TYPE      smallint,
    FLAGS           integer,
    DEFAULT_VALUE   varchar(32),
    ENUM_COUNT      smallint,
    ENUM_VALUES     varchar(768),
    ENUM_VALUES_ENG varchar(768),
    PRIMARY KEY (TRANS_ID, sessionid, CLASS_ID, FIELD_NO)
);

CREATE TABLE IF NOT EXISTS dbo.TRANS_DATA (
    TRANS_ID            integer NOT NULL,
    PART                integer NOT NULL,
    TRANS_DATA1         varchar(1000),
    TRANS_DATA2         varchar(1000),
    TRANS_DATA3         varchar(1000),
    TRANS_DATA4         varchar(1000),
    PURE_TRANS_DATA1    varchar(1000),
    PURE_TRANS_DATA2    varchar(1000),
    PURE_TRANS_DATA3    varchar(1000),
    PURE_TRANS_DATA4    varchar(1000),
    PRIMARY KEY (TRANS_ID, PART)
);

-- "offset" is reserved and stays quoted; statements read it as SO.OFFSET.
CREATE TABLE IF NOT EXISTS dbo.STOP_ORDERS (
    STOP_ORDER_ID       bigint PRIMARY KEY,
    USER_ID             integer,
    SET_TIME            timestamp(3),
    RUN_TIME            timestamp(3),
    KILL_TIME           timestamp(3),
    expiry_date         timestamp(3),
    STATUS              varchar(1),
    TRANS_ID            integer,
    stop_type           integer,
    TRADE_TIME          timestamp(3),
    TRADE_ID            bigint,
    ACTIVATE_TIME       timestamp(3),
    ACTIVE_FROM_TIME    integer,
    ACTIVE_TO_TIME      integer,
    CANCELLED_USER_ID   integer,
    REPLY_DATA          varchar(1000),
    condition           varchar(1),
    SCALE               integer,
    CO_SCALE            integer,
    co_class_code       varchar(12),
    co_security_code    varchar(12),
    so_order_flags      integer,
    STOP_PRICE          bigint,
    STOP_PRICE2         bigint,
    "offset"            bigint,
    SPREAD              bigint,
    co_order_price      bigint,
    linked_order        bigint,
    order_flags         integer,
    co_order_volume     bigint,
    user_class_perms    integer,
    CLASS_CODE          varchar(12),
    SEC_CODE            varchar(12),
    OPERATION           varchar(1),
    PRICE               bigint,
    VOLUME              bigint,
    TRDACC_ID           varchar(12),
    FIRM_ID             varchar(12),
    BROKERREF           varchar(35),
    client_code         varchar(12),
    GENERATED_TRANS_ID  integer,
    RESULT_ORDER_NUM    bigint
);
CREATE INDEX IF NOT EXISTS stop_orders_set_time ON dbo.STOP_ORDERS (SET_TIME);

CREATE TABLE IF NOT EXISTS dbo.MSSG (
    MSSG_ID     integer PRIMARY KEY,
    SEND_TIME   timestamp(3),
    DELIV_TIME  timestamp(3),
    MSSG        text,
    FLAGS       integer,
    FROM_USER   integer,
    TO_USER     integer
);

-- Limits. MSEC orders rows of the same second.
CREATE TABLE IF NOT EXISTS dbo.DEPO_LIMIT (
    FIRM_ID             varchar(12),
    CLIENT_CODE         varchar(12),
    SET_TIME            timestamp(3),
    MSEC                integer,
    OPENBAL             double precision,
    OPENLIMIT           double precision,
    LIMIT_KIND          integer,
    USER_ID             integer,
    WA_PRICE_CURRCODE   varchar(12),
    TRDACCID            varchar(12),
    SECURITY_ID         varchar(12),
    AWG_PRICE           double precision,
    ROW_ID              bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);

CREATE TABLE IF NOT EXISTS dbo.MONEY_LIMIT (
    FIRM_ID     varchar(12),
    CLIENT_CODE varchar(12),
    SET_TIME    timestamp(3),
    MSEC        integer,
    OPENBAL     double precision,
    OPENLIMIT   double precision,
    LIMIT_KIND  integer,
    USER_ID     integer,
    CURRCODE    varchar(12),
    TAG         varchar(12),
    LEVERAGE    integer,
    QTY_SCALE   smallint,
    ROW_ID      bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);

-- USER_SEQ is an unsigned 64-bit number.
CREATE TABLE IF NOT EXISTS dbo.DEPO_LIMIT_CORRECTION (
    FIRM_ID             varchar(12),
    CLIENT_CODE         varchar(12),
    SET_TIME            timestamp(3),
    MSEC                integer,
    OPENBAL             double precision,
    OPENLIMIT           double precision,
    CURRENTBAL          double precision,
    CURRENTLIMIT        double precision,
    LIMIT_KIND          integer,
    USER_SEQ            numeric(20),
    STATUS              varchar(12),
    FLAGS               integer,
    USER_ID             integer,
    WA_PRICE_CURRCODE   varchar(12),
    TRDACCID            varchar(12),
    SECURITY_ID         varchar(12),
    AWG_PRICE           double precision,
    ROW_ID              bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);

CREATE TABLE IF NOT EXISTS dbo.MONEY_LIMIT_CORRECTION (
    FIRM_ID         varchar(12),
    CLIENT_CODE     varchar(12),
    SET_TIME        timestamp(3),
    MSEC            integer,
    OPENBAL         double precision,
    OPENLIMIT       double precision,
    CURRENTBAL      double precision,
    CURRENTLIMIT    double precision,
    LIMIT_KIND      integer,
    USER_SEQ        numeric(20),
    STATUS          varchar(12),
    FLAGS           integer,
    USER_ID         integer,
    CURRCODE        varchar(12),
    TAG             varchar(12),
    QTY_SCALE       smallint,
    ROW_ID          bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);

-- Minutes a user was connected on a trading day.
CREATE TABLE IF NOT EXISTS dbo.USER_CONNECT (
    USER_ID     integer NOT NULL,
    TRADE_DATE  timestamp(3) NOT NULL,
    TRADE_TIME  integer,
    PRIMARY KEY (USER_ID, TRADE_DATE)
);

-- CHANGE_TYPE 1 install, 2 edit, 3 delete; USER_ID 0: loaded from a file.
CREATE TABLE IF NOT EXISTS dbo.CLIENT_SETTINGS_PROFILE (
    USER_ID             integer,
    CLIENT_CODE         varchar(12),
    FIRM_ID             varchar(12),
    SET_TIME            timestamp(3),
    COMMISSION_TEMPL    varchar(64),
    MARGINAL_TEMPL      varchar(64),
    RESTRICTION_TEMPL   varchar(64),
    COMPLEX_SEC_MASK    bigint,
    CHANGE_TYPE         smallint,
    ROW_ID              bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);
