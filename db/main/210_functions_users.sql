-- Users, persons, organisations, keys and log-on records.

-- { CALL dbo.ORG_INS(code, name, legal address, e-address, INOUT id) }
-- A code already in use is refused; negative codes stand for "no code"
-- and may repeat. The codes are checked under a lock so that two
-- concurrent inserts cannot both take the same code.
CREATE OR REPLACE FUNCTION dbo.ORG_INS(
    p_org_code integer,
    p_org_name varchar,
    p_org_jur_addr varchar,
    p_org_el_addr varchar,
    INOUT p_org_id integer)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    PERFORM pg_advisory_xact_lock(hashtext('dbo.ORG_INS'));
    IF p_org_code >= 0 AND EXISTS (SELECT 1 FROM dbo.ORGANIZATION WHERE ORG_CODE = p_org_code) THEN
        RAISE EXCEPTION 'organisation code % is already in use', p_org_code USING ERRCODE = '23505';
    END IF;
    INSERT INTO dbo.ORGANIZATION (ORG_CODE, ORG_NAME, ORG_JUR_ADDR, ORG_EL_ADDR)
    VALUES (p_org_code, p_org_name, p_org_jur_addr, p_org_el_addr)
    RETURNING ORG_ID INTO p_org_id;
END;
$$;

-- { CALL dbo.PERSON_INS(organisation, first, middle, last, INOUT id) }
-- An organisation id of 0 or below means "none".
CREATE OR REPLACE FUNCTION dbo.PERSON_INS(
    p_org_id integer,
    p_first_name varchar,
    p_middle_name varchar,
    p_last_name varchar,
    INOUT p_person_id integer)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    INSERT INTO dbo.PERSON (ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (CASE WHEN p_org_id > 0 THEN p_org_id END, p_first_name, p_middle_name, p_last_name, 'n')
    RETURNING PERSON_ID INTO p_person_id;
END;
$$;

-- { CALL dbo.USER_INS(mode, INOUT person, begin, end, disabled, trader of,
--                     crypto type, organisation, first, middle, last,
--                     auth state, INOUT user) }
-- Creates the user; reuses the given person, or creates one from the
-- organisation and the names when the person is NULL (or not positive).
-- Returns the person id in parameter 2 and the new user id in parameter 13;
-- the user id passed in is ignored, the database assigns it.
CREATE OR REPLACE FUNCTION dbo.USER_INS(
    p_mode varchar,
    INOUT p_person_id integer,
    p_begin_date timestamp,
    p_end_date timestamp,
    p_disabled varchar,
    p_trader_of integer,
    p_crypto_type varchar,
    p_org_id integer,
    p_first_name varchar,
    p_middle_name varchar,
    p_last_name varchar,
    p_auth_id integer,
    INOUT p_user_id integer)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    IF p_person_id > 0 THEN
        IF NOT EXISTS (SELECT 1 FROM dbo.PERSON WHERE PERSON_ID = p_person_id) THEN
            RAISE EXCEPTION 'person % does not exist', p_person_id USING ERRCODE = '23503';
        END IF;
    ELSE
        INSERT INTO dbo.PERSON (ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
        VALUES (CASE WHEN p_org_id > 0 THEN p_org_id END, p_first_name, p_middle_name, p_last_name, 'n')
        RETURNING PERSON_ID INTO p_person_id;
    END IF;
    INSERT INTO dbo.USERS (PERSON_ID, MODE, BEGIN_DATE, END_DATE, DISABLED, TRADER_OF,
                           CRYPTO_TYPE, AUTH_ID, BEHAVIOR)
    VALUES (p_person_id, p_mode, p_begin_date, p_end_date,
            COALESCE(NULLIF(p_disabled, ''), 'n'), p_trader_of,
            NULLIF(p_crypto_type, ''), COALESCE(p_auth_id, 0), 0)
    RETURNING USER_ID INTO p_user_id;
END;
$$;

-- { CALL dbo.RSA_INS(person, key id, secret, bits, key time, key part 1..8,
--                    INOUT key row id, disabled, assign date) }
-- The key text arrives in eight slices that are joined in order. A key
-- stored as disabled is revoked from its assign date on.
CREATE OR REPLACE FUNCTION dbo.RSA_INS(
    p_person_id integer,
    p_rsa_key_id varchar,
    p_key_secret varchar,
    p_key_bits integer,
    p_key_time timestamp,
    p_key1 varchar, p_key2 varchar, p_key3 varchar, p_key4 varchar,
    p_key5 varchar, p_key6 varchar, p_key7 varchar, p_key8 varchar,
    INOUT p_key_id integer,
    p_key_disabled varchar,
    p_assign_date timestamp)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
DECLARE
    v_disabled varchar := COALESCE(p_key_disabled, 'n');
BEGIN
    INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_SECRET, KEY_BITS, KEY_TIME, RSA_KEY,
                             KEY_DISABLED, ASSIGN_DATE, REVOKE_DATE)
    VALUES (p_person_id, COALESCE(p_rsa_key_id, ''), COALESCE(NULLIF(p_key_secret, ''), 'n'),
            COALESCE(p_key_bits, 0), p_key_time,
            COALESCE(p_key1, '') || COALESCE(p_key2, '') || COALESCE(p_key3, '') || COALESCE(p_key4, '') ||
            COALESCE(p_key5, '') || COALESCE(p_key6, '') || COALESCE(p_key7, '') || COALESCE(p_key8, ''),
            v_disabled, p_assign_date,
            CASE WHEN v_disabled LIKE 'y%' THEN p_assign_date END)
    RETURNING KEY_ID INTO p_key_id;
END;
$$;

-- { CALL dbo.BASE_LINK_INS(16 values, INOUT id) }
CREATE OR REPLACE FUNCTION dbo.BASE_LINK_INS(
    p_enabled integer,
    p_data_type varchar,
    p_base_type varchar,
    p_conn_type varchar,
    p_max_conn integer,
    p_auth_type varchar,
    p_login varchar,
    p_password varchar,
    p_usecoding integer,
    p_server_name varchar,
    p_base_name varchar,
    p_file_path varchar,
    p_param1 varchar,
    p_param2 varchar,
    p_param3 varchar,
    p_param4 varchar,
    INOUT p_base_id integer)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    INSERT INTO dbo.BASE_LINK (ENABLED, DATA_TYPE, BASE_TYPE, CONN_TYPE, MAX_CONN, AUTH_TYPE, LOGIN,
                               PASSWORD, USECODING, SERVER_NAME, BASE_NAME, FILE_PATH,
                               PARAM1, PARAM2, PARAM3, PARAM4)
    VALUES (p_enabled, p_data_type, p_base_type, p_conn_type, p_max_conn, p_auth_type, p_login,
            p_password, p_usecoding, p_server_name, p_base_name, p_file_path,
            p_param1, p_param2, p_param3, p_param4)
    RETURNING BASE_ID INTO p_base_id;
END;
$$;

-- { CALL dbo.db_reset_user_lock_info(login) }
-- Clears the block of the kind-1 login of that name: no block time and the
-- block flag (4) taken off.
CREATE OR REPLACE FUNCTION dbo.db_reset_user_lock_info(p_login varchar)
RETURNS void
LANGUAGE sql
SET search_path = dbo, public
AS $$
    UPDATE dbo.RSA_SECURID_USER_NAME
    SET BLOCKED_TILL = NULL, FLAGS = FLAGS & ~4
    WHERE KIND = 1 AND RSA_USER_NAME = p_login AND p_login <> '';
$$;

-- { CALL dbo.db_get_last_login_information(user, INOUT time, INOUT address,
--                                          INOUT success, INOUT error) }
-- The user's previous log-on (UTC); every output NULL when there is none.
CREATE OR REPLACE FUNCTION dbo.db_get_last_login_information(
    p_user_id integer,
    INOUT p_last_login timestamp,
    INOUT p_last_ip varchar,
    INOUT p_last_success integer,
    INOUT p_last_error integer)
LANGUAGE plpgsql STABLE
SET search_path = dbo, public
AS $$
BEGIN
    p_last_login := NULL;
    p_last_ip := NULL;
    p_last_success := NULL;
    p_last_error := NULL;
    SELECT L.LAST_LOGIN, L.LAST_IP, L.LAST_SUCCESS, L.LAST_ERROR_CODE
    INTO p_last_login, p_last_ip, p_last_success, p_last_error
    FROM dbo.USER_LOGIN_INFO AS L
    WHERE L.USER_ID = p_user_id;
END;
$$;

-- { CALL dbo.db_store_last_login_information(user, time, address, success, error) }
CREATE OR REPLACE FUNCTION dbo.db_store_last_login_information(
    p_user_id integer,
    p_login_time timestamp,
    p_ip varchar,
    p_success integer,
    p_error integer)
RETURNS void
LANGUAGE sql
SET search_path = dbo, public
AS $$
    INSERT INTO dbo.USER_LOGIN_INFO (USER_ID, LAST_LOGIN, LAST_IP, LAST_SUCCESS, LAST_ERROR_CODE)
    VALUES (p_user_id, p_login_time, NULLIF(left(p_ip, 15), ''), p_success, p_error)
    ON CONFLICT (USER_ID) DO UPDATE
    SET LAST_LOGIN = EXCLUDED.LAST_LOGIN,
        LAST_IP = EXCLUDED.LAST_IP,
        LAST_SUCCESS = EXCLUDED.LAST_SUCCESS,
        LAST_ERROR_CODE = EXCLUDED.LAST_ERROR_CODE;
$$;

-- Users who have not been active (logged on or connected to trading) for
-- the given number of days: enabled ordinary users, by user id. The name
-- comes as first, middle and last name, the order the inactive-users report
-- reads; column 8 is the first day of the period.
DROP FUNCTION IF EXISTS dbo.REPORT_INACTIVE_USERS(integer);
CREATE FUNCTION dbo.REPORT_INACTIVE_USERS(p_days integer)
RETURNS TABLE (
    uid integer,
    first_name varchar(128),
    middle_name varchar(128),
    last_name varchar(128),
    org_code integer,
    org_name varchar(128),
    last_activity timestamp(3),
    period_start date)
LANGUAGE sql STABLE
SET search_path = dbo, public
AS $$
    WITH period AS (
        SELECT ((now() AT TIME ZONE 'utc')::date - GREATEST(COALESCE(p_days, 0), 0)) AS first_day
    ), activity AS (
        SELECT U.USER_ID,
               GREATEST((SELECT L.LAST_LOGIN FROM dbo.USER_LOGIN_INFO AS L WHERE L.USER_ID = U.USER_ID),
                        (SELECT max(C.TRADE_DATE) FROM dbo.USER_CONNECT AS C WHERE C.USER_ID = U.USER_ID)) AS last_activity
        FROM dbo.USERS AS U
        WHERE U.DISABLED = 'n' AND COALESCE(U.BEHAVIOR, 0) = 0
    )
    SELECT U.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME,
           O.ORG_CODE, O.ORG_NAME, A.last_activity, period.first_day
    FROM activity AS A
    CROSS JOIN period
    JOIN dbo.USERS AS U ON U.USER_ID = A.USER_ID
    LEFT JOIN dbo.PERSON AS P ON P.PERSON_ID = U.PERSON_ID
    LEFT JOIN dbo.ORGANIZATION AS O ON O.ORG_ID = P.ORG_ID
    WHERE A.last_activity IS NULL OR A.last_activity < period.first_day
    ORDER BY U.USER_ID;
$$;
