-- Client-code change lists per administrator: two administrators who edit
-- client codes at the same time each keep a change list of their own. An
-- entry belongs to the administrator whose session listed it (the session
-- setting audit.admin_id of the module's transactions); entries listed
-- before the lists were kept apart, or by a session that names nobody,
-- belong to administrator 0.

ALTER TABLE dbo.USER_SECC_CLIENT_CACHE ADD COLUMN IF NOT EXISTS ADMIN_ID integer NOT NULL DEFAULT 0;

DO $$
BEGIN
    IF NOT EXISTS (
        SELECT 1
        FROM pg_index AS I
        JOIN pg_attribute AS A ON A.attrelid = I.indrelid AND A.attnum = ANY (I.indkey)
        WHERE I.indrelid = 'dbo.user_secc_client_cache'::regclass AND I.indisprimary AND A.attname = 'admin_id')
    THEN
        ALTER TABLE dbo.USER_SECC_CLIENT_CACHE DROP CONSTRAINT IF EXISTS user_secc_client_cache_pkey;
        ALTER TABLE dbo.USER_SECC_CLIENT_CACHE
            ADD CONSTRAINT user_secc_client_cache_pkey PRIMARY KEY (ADMIN_ID, USER_ID, SECURITY_CLASS_ID, CLIENT_CODE);
    END IF;
END;
$$;

-- The acting administrator of the session; 0 when it names nobody.
CREATE OR REPLACE FUNCTION dbo._ActingAdminId()
RETURNS integer
LANGUAGE sql STABLE
AS $$
    SELECT CASE WHEN COALESCE(current_setting('audit.admin_id', true), '') ~ '^-?[0-9]{1,9}$'
                THEN current_setting('audit.admin_id', true)::integer
                ELSE 0 END;
$$;
