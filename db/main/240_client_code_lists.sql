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

-- { CALL dbo.UpdateClientCodes (user, class, codes, command) }
-- Applies one batch of client codes (joined by ",", no blanks) to the
-- stored codes (USER_SECC_CLIENT) or to the acting administrator's pending
-- change list (his entries of USER_SECC_CLIENT_CACHE):
--   ADDTOCHANGES       list the codes as pending changes
--   REMOVEFROMCHANGES  take the codes off the list
--   APPLYCHANGES       apply every change of the administrator's list
--                      (user and class -1: of every user and class): a
--                      stored code is removed, any other added; then the
--                      applied entries leave the list
--   ADDTOBASE          store the codes
--   REMOVEFROMBASE     remove the stored codes
--   REMOVEEMPTY        remove every stored code of the user and class
-- A code longer than 12 characters or an unknown command is refused.
CREATE OR REPLACE FUNCTION dbo.UpdateClientCodes(
    p_user_id integer,
    p_class_id integer,
    p_codes varchar,
    p_command varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
DECLARE
    v_codes varchar[];
    v_long text;
    v_admin integer := dbo._ActingAdminId();
BEGIN
    SELECT COALESCE(array_agg(DISTINCT c), '{}') INTO v_codes
    FROM unnest(string_to_array(COALESCE(p_codes, ''), ',')) AS t(c)
    WHERE c <> '';
    SELECT c INTO v_long FROM unnest(v_codes) AS t(c) WHERE length(c) > 12 LIMIT 1;
    IF v_long IS NOT NULL THEN
        RAISE EXCEPTION 'client code "%" is longer than 12 characters', left(v_long, 40) USING ERRCODE = '22001';
    END IF;

    CASE p_command
    WHEN 'ADDTOCHANGES' THEN
        INSERT INTO dbo.USER_SECC_CLIENT_CACHE (ADMIN_ID, USER_ID, SECURITY_CLASS_ID, CLIENT_CODE)
        SELECT v_admin, p_user_id, p_class_id, c FROM unnest(v_codes) AS t(c)
        ON CONFLICT DO NOTHING;
    WHEN 'REMOVEFROMCHANGES' THEN
        DELETE FROM dbo.USER_SECC_CLIENT_CACHE
        WHERE ADMIN_ID = v_admin AND USER_ID = p_user_id AND SECURITY_CLASS_ID = p_class_id
          AND CLIENT_CODE = ANY (v_codes);
    WHEN 'APPLYCHANGES' THEN
        -- One statement: every part sees the stored codes as they were
        -- before the call, so each listed code is either removed or added.
        WITH taken AS (
            DELETE FROM dbo.USER_SECC_CLIENT_CACHE AS C
            WHERE C.ADMIN_ID = v_admin
              AND (p_user_id = -1 OR C.USER_ID = p_user_id)
              AND (p_class_id = -1 OR C.SECURITY_CLASS_ID = p_class_id)
            RETURNING C.USER_ID, C.SECURITY_CLASS_ID, C.CLIENT_CODE
        ), removed AS (
            DELETE FROM dbo.USER_SECC_CLIENT AS S
            USING taken AS T
            WHERE S.USER_ID = T.USER_ID AND S.SECURITY_CLASS_ID = T.SECURITY_CLASS_ID
              AND S.CLIENT_CODE = T.CLIENT_CODE
            RETURNING S.USER_ID, S.SECURITY_CLASS_ID, S.CLIENT_CODE
        )
        INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE)
        SELECT T.USER_ID, T.SECURITY_CLASS_ID, T.CLIENT_CODE
        FROM taken AS T
        WHERE NOT EXISTS (SELECT 1 FROM removed AS R
                          WHERE R.USER_ID = T.USER_ID AND R.SECURITY_CLASS_ID = T.SECURITY_CLASS_ID
                            AND R.CLIENT_CODE = T.CLIENT_CODE)
        ON CONFLICT DO NOTHING;
    WHEN 'ADDTOBASE' THEN
        INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE)
        SELECT p_user_id, p_class_id, c FROM unnest(v_codes) AS t(c)
        ON CONFLICT DO NOTHING;
    WHEN 'REMOVEFROMBASE' THEN
        DELETE FROM dbo.USER_SECC_CLIENT
        WHERE USER_ID = p_user_id AND SECURITY_CLASS_ID = p_class_id AND CLIENT_CODE = ANY (v_codes);
    WHEN 'REMOVEEMPTY' THEN
        DELETE FROM dbo.USER_SECC_CLIENT
        WHERE USER_ID = p_user_id AND SECURITY_CLASS_ID = p_class_id;
    ELSE
        RAISE EXCEPTION 'unknown client code command "%"', left(COALESCE(p_command, ''), 40) USING ERRCODE = '22023';
    END CASE;
END;
$$;
