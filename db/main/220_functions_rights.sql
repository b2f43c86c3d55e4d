-- Rights checks and resets, trade roles, client codes and class rights.

-- { CALL dbo.db_is_user_admin(user, INOUT result) }
-- 1 for an enabled user who is a main administrator (letter q in MODE,
-- case-sensitive) or belongs to an administrative role, else 0.
CREATE OR REPLACE FUNCTION dbo.db_is_user_admin(p_user_id integer, INOUT p_result integer)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public
AS $$
BEGIN
    p_result := CASE WHEN EXISTS (
        SELECT 1 FROM dbo.USERS AS U
        WHERE U.USER_ID = p_user_id AND U.DISABLED = 'n'
          AND (strpos(COALESCE(U.MODE, ''), 'q') > 0
               OR EXISTS (SELECT 1 FROM dbo.USER_ROLES AS R WHERE R.USER_ID = U.USER_ID)))
    THEN 1 ELSE 0 END;
END;
$$;

-- { CALL dbo.db_is_user_trader(user, INOUT result) }
-- 1 for an enabled user with trading rights: trade roles through his role
-- group, or rights on security classes of his own; else 0.
CREATE OR REPLACE FUNCTION dbo.db_is_user_trader(p_user_id integer, INOUT p_result integer)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public
AS $$
BEGIN
    p_result := CASE WHEN EXISTS (
        SELECT 1 FROM dbo.USERS AS U
        WHERE U.USER_ID = p_user_id AND U.DISABLED = 'n'
          AND (EXISTS (SELECT 1 FROM dbo.USER_TRADEROLEGROUPS AS G WHERE G.GROUP_ID = U.GROUP_ID)
               OR EXISTS (SELECT 1 FROM dbo.USER_SECC_PERM AS P WHERE P.USER_ID = U.USER_ID)))
    THEN 1 ELSE 0 END;
END;
$$;

-- { CALL dbo._GaSetTradeRoles(user, list) }
-- Makes exactly the listed trade roles (ascending decimal ids joined by
-- ",") the user's; an empty list removes them all. A user's roles are the
-- members of the group in USERS.GROUP_ID: a group with exactly these
-- members is reused, otherwise a new one is made. A group that no user
-- uses any more is dropped, so its roles can be deleted again.
CREATE OR REPLACE FUNCTION dbo._GaSetTradeRoles(p_user_id integer, p_role_list varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
DECLARE
    v_roles integer[];
    v_bad text;
    v_old integer;
    v_group integer;
BEGIN
    IF p_role_list IS NULL OR btrim(p_role_list) = '' THEN
        v_roles := '{}';
    ELSIF p_role_list !~ '^\s*[0-9]{1,10}\s*(,\s*[0-9]{1,10}\s*)*$' THEN
        RAISE EXCEPTION 'invalid trade role list "%"', left(p_role_list, 100) USING ERRCODE = '22023';
    ELSE
        SELECT array_agg(DISTINCT btrim(x)::integer ORDER BY btrim(x)::integer)
        INTO v_roles
        FROM unnest(string_to_array(p_role_list, ',')) AS t(x);
    END IF;

    SELECT string_agg(r::text, ',') INTO v_bad
    FROM unnest(v_roles) AS r
    WHERE NOT EXISTS (SELECT 1 FROM dbo.USERS AS U WHERE U.USER_ID = r AND U.BEHAVIOR = 1);
    IF v_bad IS NOT NULL THEN
        RAISE EXCEPTION 'not trade roles: %', left(v_bad, 200) USING ERRCODE = '23503';
    END IF;

    SELECT U.GROUP_ID INTO v_old FROM dbo.USERS AS U WHERE U.USER_ID = p_user_id FOR UPDATE;

    IF cardinality(v_roles) > 0 THEN
        SELECT G.GROUP_ID INTO v_group
        FROM (SELECT GROUP_ID, array_agg(ROLE_ID ORDER BY ROLE_ID) AS members
              FROM dbo.USER_TRADEROLEGROUPS GROUP BY GROUP_ID) AS G
        WHERE G.members = v_roles
        ORDER BY G.GROUP_ID
        LIMIT 1;
        IF v_group IS NULL THEN
            v_group := nextval('dbo.user_traderolegroups_group_id_seq');
            INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID)
            SELECT v_group, r FROM unnest(v_roles) AS r;
        END IF;
    END IF;

    UPDATE dbo.USERS SET GROUP_ID = v_group
    WHERE USER_ID = p_user_id AND GROUP_ID IS DISTINCT FROM v_group;

    IF v_old IS NOT NULL AND v_old IS DISTINCT FROM v_group
       AND NOT EXISTS (SELECT 1 FROM dbo.USERS WHERE GROUP_ID = v_old) THEN
        DELETE FROM dbo.USER_TRADEROLEGROUPS WHERE GROUP_ID = v_old;
    END IF;
END;
$$;

-- { CALL dbo._GaNewRolePerm(INOUT id, organisation, mode, name, data) }
-- A trade role is a USERS row with BEHAVIOR 1 and its PERSON row (name in
-- PERSON_LAST_NAME, free data in PERSON_ADDRESS). A NULL (or negative) id
-- creates one; another id changes that role. Returns the role's id.
CREATE OR REPLACE FUNCTION dbo._GaNewRolePerm(
    INOUT p_role_id integer,
    p_org_id integer,
    p_mode varchar,
    p_name varchar,
    p_data varchar)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
DECLARE
    v_org integer := CASE WHEN p_org_id > 0 THEN p_org_id END;
    v_person integer;
BEGIN
    IF p_role_id IS NULL OR p_role_id < 0 THEN
        INSERT INTO dbo.PERSON (ORG_ID, PERSON_LAST_NAME, PERSON_ADDRESS, DISABLED)
        VALUES (v_org, p_name, p_data, 'n')
        RETURNING PERSON_ID INTO v_person;
        INSERT INTO dbo.USERS (PERSON_ID, MODE, DISABLED, BEHAVIOR, AUTH_ID)
        VALUES (v_person, p_mode, 'n', 1, 0)
        RETURNING USER_ID INTO p_role_id;
        RETURN;
    END IF;

    SELECT U.PERSON_ID INTO v_person
    FROM dbo.USERS AS U
    WHERE U.USER_ID = p_role_id AND U.BEHAVIOR = 1
    FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'trade role % does not exist', p_role_id USING ERRCODE = '23503';
    END IF;
    IF v_person IS NULL OR NOT EXISTS (SELECT 1 FROM dbo.PERSON WHERE PERSON_ID = v_person) THEN
        INSERT INTO dbo.PERSON (ORG_ID, PERSON_LAST_NAME, PERSON_ADDRESS, DISABLED)
        VALUES (v_org, p_name, p_data, 'n')
        RETURNING PERSON_ID INTO v_person;
    ELSE
        UPDATE dbo.PERSON
        SET ORG_ID = v_org, PERSON_LAST_NAME = p_name, PERSON_ADDRESS = p_data
        WHERE PERSON_ID = v_person;
    END IF;
    UPDATE dbo.USERS SET MODE = p_mode, PERSON_ID = v_person WHERE USER_ID = p_role_id;
END;
$$;

-- { CALL dbo.db_reset_user_admin_perms(user) }
-- Takes a user's administrative rights away: the main-administrator letter,
-- the administrative roles and the access-server administrator rows.
CREATE OR REPLACE FUNCTION dbo.db_reset_user_admin_perms(p_user_id integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    UPDATE dbo.USERS SET MODE = replace(MODE, 'q', '')
    WHERE USER_ID = p_user_id AND strpos(MODE, 'q') > 0;
    DELETE FROM dbo.USER_ROLES WHERE USER_ID = p_user_id;
    DELETE FROM dbo.VENDLE_ADMIN WHERE ADMIN_ID = p_user_id;
END;
$$;

-- { CALL dbo.db_reset_user_trade_perms(user) }
-- Takes a user's trading rights away: class rights, firms, client codes,
-- tags and trade roles.
CREATE OR REPLACE FUNCTION dbo.db_reset_user_trade_perms(p_user_id integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    DELETE FROM dbo.USER_SECC_PERM WHERE USER_ID = p_user_id;
    DELETE FROM dbo.USER_SECC_FIRM WHERE USER_ID = p_user_id;
    DELETE FROM dbo.USER_SECC_CLIENT WHERE USER_ID = p_user_id;
    DELETE FROM dbo.USER_SECC_CLIENT_CACHE WHERE USER_ID = p_user_id;
    DELETE FROM dbo.USER_SECC_TAGS WHERE USER_ID = p_user_id;
    PERFORM dbo._GaSetTradeRoles(p_user_id, '');
END;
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

-- { CALL dbo.USCPERM_COPY(source class, target class) }
-- Gives every user (and trade role) the same rights on the target class as
-- on the source class: class rights, firm and client code, client codes and
-- tags. Rights the target class already had for other users stay.
CREATE OR REPLACE FUNCTION dbo.USCPERM_COPY(p_from_class integer, p_to_class integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    IF p_from_class IS NULL OR p_to_class IS NULL OR p_from_class = p_to_class THEN
        RETURN;
    END IF;
    INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE)
    SELECT USER_ID, p_to_class, MODE FROM dbo.USER_SECC_PERM WHERE SECURITY_CLASS_ID = p_from_class
    ON CONFLICT (USER_ID, SECURITY_CLASS_ID) DO UPDATE SET MODE = EXCLUDED.MODE;
    INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE)
    SELECT USER_ID, p_to_class, FIRM_ID, CLIENT_CODE FROM dbo.USER_SECC_FIRM WHERE SECURITY_CLASS_ID = p_from_class
    ON CONFLICT (USER_ID, SECURITY_CLASS_ID) DO UPDATE
        SET FIRM_ID = EXCLUDED.FIRM_ID, CLIENT_CODE = EXCLUDED.CLIENT_CODE;
    INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE)
    SELECT USER_ID, p_to_class, CLIENT_CODE FROM dbo.USER_SECC_CLIENT WHERE SECURITY_CLASS_ID = p_from_class
    ON CONFLICT DO NOTHING;
    INSERT INTO dbo.USER_SECC_TAGS (USER_ID, SECURITY_CLASS_ID, TAG_ID, VALUE)
    SELECT USER_ID, p_to_class, TAG_ID, VALUE FROM dbo.USER_SECC_TAGS WHERE SECURITY_CLASS_ID = p_from_class
    ON CONFLICT (USER_ID, SECURITY_CLASS_ID, TAG_ID) DO UPDATE SET VALUE = EXCLUDED.VALUE;
END;
$$;

-- { CALL dbo.clientcode_filter(code, match) }
-- Users who have a client code matching the text: match 1 the code begins
-- with the text, 2 the code contains it, anything else the code equals it.
-- Case-sensitive; the text is compared as text, never as a pattern.
CREATE OR REPLACE FUNCTION dbo.clientcode_filter(p_code varchar, p_match integer)
RETURNS TABLE (user_id integer)
LANGUAGE sql STABLE
SET search_path = dbo, public
AS $$
    SELECT DISTINCT X.USER_ID
    FROM (SELECT USER_ID, CLIENT_CODE FROM dbo.USER_SECC_CLIENT
          UNION ALL
          SELECT USER_ID, CLIENT_CODE FROM dbo.USER_SECC_FIRM WHERE CLIENT_CODE IS NOT NULL) AS X
    WHERE CASE p_match
              WHEN 1 THEN left(btrim(X.CLIENT_CODE), length(p_code)) = p_code
              WHEN 2 THEN strpos(btrim(X.CLIENT_CODE), p_code) > 0
              ELSE btrim(X.CLIENT_CODE) = p_code
          END
    ORDER BY X.USER_ID;
$$;
