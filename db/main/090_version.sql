-- Schema version. The module refuses a database whose newest row (highest
-- SCRIPT_NUM) is not version 16.0 with script 195 or later.
CREATE TABLE IF NOT EXISTS dbo.DBUPDATES (
    SCRIPT_NUM  integer PRIMARY KEY,
    UPDATE_DATE timestamp(3),
    MajVersion  smallint,
    MinVersion  smallint
);
