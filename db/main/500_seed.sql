-- Data a first start needs. Rows that exist are left as they are, so an
-- administrator's changes survive a reload.

-- The module accepts a database whose newest script row is 16.0, script
-- 195 or later.
INSERT INTO dbo.DBUPDATES (SCRIPT_NUM, UPDATE_DATE, MajVersion, MinVersion)
VALUES (195, now() AT TIME ZONE 'utc', 16, 0)
ON CONFLICT (SCRIPT_NUM) DO NOTHING;

-- System roles: the administration system's users (filled from the
-- settings at migration) and the sub-brokers (rewritten at every start;
-- FLAGS 1 lists the role only where sub-broker sections exist).
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES
    (1000, 'Administration system users', 0),
    (1001, 'Sub-brokers', 1)
ON CONFLICT (ROLE_ID) DO NOTHING;

-- Two-factor platforms: 1 the trading terminal (user card), 6 the
-- administration log-on. No provider until an administrator picks one.
INSERT INTO dbo.MIVO_2AUTH_PROVIDERS (platformId, authId, authScenario, description, descriptionEng, priority) VALUES
    (1, 0, 0, 'Торговый терминал', 'Trading terminal', 0),
    (6, 0, 0, 'Администрирование', 'Administration', 0)
ON CONFLICT (platformId) DO NOTHING;
