-- Schemas of the main database and the collation its statements name.
-- The audit log lives in the same database (schema audit), so the main
-- login reads it through its own connection.
--
-- Every file of this folder is re-runnable: objects are created when
-- missing and replaced where that keeps the data (functions, views,
-- triggers); rows are never dropped.

CREATE SCHEMA IF NOT EXISTS dbo;
CREATE SCHEMA IF NOT EXISTS audit;

-- Case-sensitive Cyrillic ordering and comparison. The statements name it
-- both qualified and unqualified (through the search path dbo,public).
CREATE COLLATION IF NOT EXISTS dbo.cyrillic_general_cs_as (provider = icu, locale = 'ru-RU');
