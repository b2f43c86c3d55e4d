-- Acting administrator and audit events.
--
-- Every modifying request of the module runs in a transaction that starts
-- with set_config('audit.admin_id', '<id>', false) and ends with
-- "reset audit.admin_id"; after the reset the setting reads as ''.
-- Statements outside such a request (start-up, block service, the
-- administrator-creation tool) run without an administrator.

-- The acting administrator's user id, or NULL when none is set. A value
-- that is not a plain integer counts as none: it must never make the
-- audited statement fail.
CREATE OR REPLACE FUNCTION audit.current_admin_id()
RETURNS integer
LANGUAGE plpgsql STABLE
SET search_path = audit, pg_catalog
AS $$
DECLARE
    v text := current_setting('audit.admin_id', true);
BEGIN
    IF v IS NULL OR v !~ '^\s*-?[0-9]{1,10}\s*$' THEN
        RETURN NULL;
    END IF;
    RETURN btrim(v)::integer;
EXCEPTION WHEN numeric_value_out_of_range THEN
    RETURN NULL;
END;
$$;

-- { ? = CALL dbo.WRITE_AUDIT_EVENT(name, text1..text20, user, data, 0) }
-- Writes one event into the audit log. Texts longer than the log's columns
-- are cut rather than refused: a failing audit write would fail the
-- operation it records. Returns 0.
CREATE OR REPLACE FUNCTION dbo.WRITE_AUDIT_EVENT(
    p_action varchar,
    p_text1 varchar, p_text2 varchar, p_text3 varchar, p_text4 varchar, p_text5 varchar,
    p_text6 varchar, p_text7 varchar, p_text8 varchar, p_text9 varchar, p_text10 varchar,
    p_text11 varchar, p_text12 varchar, p_text13 varchar, p_text14 varchar, p_text15 varchar,
    p_text16 varchar, p_text17 varchar, p_text18 varchar, p_text19 varchar, p_text20 varchar,
    p_user_id integer,
    p_data bytea,
    p_reserved integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    IF p_action IS NULL OR p_action = '' THEN
        RAISE EXCEPTION 'WRITE_AUDIT_EVENT: the event name is empty' USING ERRCODE = '22023';
    END IF;
    INSERT INTO audit.AUDIT_LOG (
        action, admin_uid, user_uid, db_user,
        action_parameter0, action_parameter1, action_parameter2, action_parameter3,
        action_parameter4, action_parameter5, action_parameter6, action_parameter7,
        action_parameter8, action_parameter9, action_parameter10, action_parameter11,
        action_parameter12, action_parameter13, action_parameter14, action_parameter15,
        action_parameter16, action_parameter17, action_parameter18, action_parameter19,
        blob)
    VALUES (
        left(p_action, 50), audit.current_admin_id(), p_user_id, left(session_user, 100),
        left(p_text1, 100), left(p_text2, 100), left(p_text3, 100), left(p_text4, 100),
        left(p_text5, 100), left(p_text6, 100), left(p_text7, 100), left(p_text8, 100),
        left(p_text9, 100), left(p_text10, 100), left(p_text11, 100), left(p_text12, 100),
        left(p_text13, 100), left(p_text14, 100), left(p_text15, 100), left(p_text16, 100),
        left(p_text17, 100), left(p_text18, 100), left(p_text19, 100), left(p_text20, 100),
        p_data);
    RETURN 0;
END;
$$;

-- The two-factor events of one user (-1: every user) between two times
-- (NULL: open end), oldest first. The trading side writes these events
-- with the authentication type, the result and the client address in the
-- first three texts.
CREATE OR REPLACE FUNCTION dbo.db_get_user_2auth_report(
    p_user_id integer,
    p_from timestamp,
    p_to timestamp)
RETURNS TABLE (
    event_id integer,
    event_time timestamp(3),
    action varchar(50),
    db_user varchar(100),
    details varchar(4000),
    auth_type varchar(100),
    result varchar(100),
    user_text varchar(100),
    ip_address varchar(100))
LANGUAGE sql STABLE
SET search_path = dbo, public
AS $$
    SELECT L.id::integer, L.action_time, L.action, L.db_user, L.action_details,
           L.action_parameter0, L.action_parameter1,
           COALESCE(L.user_uid::varchar, ''), L.action_parameter2
    FROM audit.AUDIT_LOG AS L
    WHERE L.action IN ('SRV_USER_2AUTH', 'SRV_USER_LOGON', 'SRV_USER_LOGOUT')
      AND (p_user_id = -1 OR L.user_uid = p_user_id)
      AND (p_from IS NULL OR L.action_time >= p_from)
      AND (p_to IS NULL OR L.action_time <= p_to)
    ORDER BY L.action_time, L.id;
$$;
