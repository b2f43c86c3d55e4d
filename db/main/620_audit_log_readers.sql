-- Readers of the audit log for the audit module: the number of events that
-- match a filter, a page of them, full events with their blobs, and the
-- dealer-library opening before a change.
--
-- Every value arrives as a parameter and is compared as a value: no
-- statement is built from an argument. The filter:
--   action list   ids separated by commas; items that are not integers
--                 are ignored; only events of the listed actions match
--   begin, end    the period, both ends included; NULL or a time before
--                 1601-01-02 (the client's "no time") leaves that end open
--   db user, user id, administrator id
--                 equal values; NULL leaves them open
--   search text   found literally, letter case aside, in the details or a
--                 parameter of the event
--   parameter i   the event's parameter i equals the text
-- An empty text means the same as NULL. Matching events are numbered from
-- 1, oldest first (time, then id), so the numbers of earlier events stay
-- when the log grows; a page is the range of numbers asked for, a maximum
-- below 1 meaning "to the end".

CREATE OR REPLACE FUNCTION audit.audit_parse_actions(p_list varchar)
RETURNS integer[]
LANGUAGE sql IMMUTABLE
SET search_path = audit, pg_catalog
AS $$
    SELECT COALESCE(array_agg(v), '{}')
    FROM (SELECT CASE WHEN btrim(x) ~ '^-?[0-9]{1,10}$'
                       AND btrim(x)::bigint BETWEEN -2147483648 AND 2147483647
                      THEN btrim(x)::integer END AS v
          FROM unnest(string_to_array(COALESCE(p_list, ''), ',')) AS x) AS items
    WHERE v IS NOT NULL;
$$;

-- The end of a period as a time, NULL for an open end.
CREATE OR REPLACE FUNCTION audit.audit_period_end(p_time timestamp)
RETURNS timestamp
LANGUAGE sql IMMUTABLE
SET search_path = audit, pg_catalog
AS $$
    SELECT CASE WHEN p_time IS NULL OR p_time < timestamp '1601-01-02' THEN NULL ELSE p_time END;
$$;

-- The matching events numbered oldest first. The time ends are texts
-- ("YYYY-MM-DDThh:mm:ss") or times, as the callers hand them over.
CREATE OR REPLACE FUNCTION audit.audit_log_select(
    p_begin timestamp, p_end timestamp, p_actions varchar, p_db_user varchar,
    p_user_uid integer, p_admin_uid integer, p_search varchar, p_params varchar[])
RETURNS TABLE (row_num integer, log_id bigint)
LANGUAGE plpgsql STABLE
SET search_path = audit, pg_catalog
AS $$
DECLARE
    v_actions integer[] := audit.audit_parse_actions(p_actions);
    v_begin timestamp := audit.audit_period_end(p_begin);
    v_end timestamp := audit.audit_period_end(p_end);
    v_db_user varchar := NULLIF(p_db_user, '');
    v_search varchar := lower(NULLIF(p_search, ''));
    p varchar[] := ARRAY(SELECT NULLIF(p_params[i], '') FROM generate_series(1, 20) AS i);
BEGIN
    RETURN QUERY
    SELECT (row_number() OVER (ORDER BY L.action_time, L.id))::integer, L.id
    FROM audit.AUDIT_LOG AS L
    WHERE L.action_id = ANY (v_actions)
      AND (v_begin IS NULL OR L.action_time >= v_begin)
      AND (v_end IS NULL OR L.action_time <= v_end)
      AND (v_db_user IS NULL OR L.db_user = v_db_user)
      AND (p_user_uid IS NULL OR L.user_uid = p_user_uid)
      AND (p_admin_uid IS NULL OR L.admin_uid = p_admin_uid)
      AND (v_search IS NULL OR strpos(lower(concat_ws(chr(1),
              L.action_details, L.action_parameter0, L.action_parameter1, L.action_parameter2,
              L.action_parameter3, L.action_parameter4, L.action_parameter5, L.action_parameter6,
              L.action_parameter7, L.action_parameter8, L.action_parameter9, L.action_parameter10,
              L.action_parameter11, L.action_parameter12, L.action_parameter13, L.action_parameter14,
              L.action_parameter15, L.action_parameter16, L.action_parameter17, L.action_parameter18,
              L.action_parameter19)), v_search) > 0)
      AND (p[1] IS NULL OR L.action_parameter0 = p[1])
      AND (p[2] IS NULL OR L.action_parameter1 = p[2])
      AND (p[3] IS NULL OR L.action_parameter2 = p[3])
      AND (p[4] IS NULL OR L.action_parameter3 = p[4])
      AND (p[5] IS NULL OR L.action_parameter4 = p[5])
      AND (p[6] IS NULL OR L.action_parameter5 = p[6])
      AND (p[7] IS NULL OR L.action_parameter6 = p[7])
      AND (p[8] IS NULL OR L.action_parameter7 = p[8])
      AND (p[9] IS NULL OR L.action_parameter8 = p[9])
      AND (p[10] IS NULL OR L.action_parameter9 = p[10])
      AND (p[11] IS NULL OR L.action_parameter10 = p[11])
      AND (p[12] IS NULL OR L.action_parameter11 = p[12])
      AND (p[13] IS NULL OR L.action_parameter12 = p[13])
      AND (p[14] IS NULL OR L.action_parameter13 = p[14])
      AND (p[15] IS NULL OR L.action_parameter14 = p[15])
      AND (p[16] IS NULL OR L.action_parameter15 = p[16])
      AND (p[17] IS NULL OR L.action_parameter16 = p[17])
      AND (p[18] IS NULL OR L.action_parameter17 = p[18])
      AND (p[19] IS NULL OR L.action_parameter18 = p[19])
      AND (p[20] IS NULL OR L.action_parameter19 = p[20]);
END;
$$;

-- A time text of the module ("YYYY-MM-DDThh:mm:ss"); NULL for NULL or a
-- text that is no time.
CREATE OR REPLACE FUNCTION audit.audit_time_of(p_text varchar)
RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE
SET search_path = audit, pg_catalog
AS $$
BEGIN
    IF p_text IS NULL OR p_text !~ '^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}:\d{2}$' THEN
        RETURN NULL;
    END IF;
    RETURN p_text::timestamp;
EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format THEN
    RETURN NULL;
END;
$$;

-- SELECT rows_count FROM audit.AUDIT_SELECT_LOG_COUNT_PROC(language, begin,
-- end, actions, db user, user id, administrator id, search text,
-- parameter 0, ..., parameter 19): the number of matching events.
CREATE OR REPLACE FUNCTION audit.AUDIT_SELECT_LOG_COUNT_PROC(
    p_lang integer, p_begin varchar, p_end varchar, p_actions varchar, p_db_user varchar,
    p_user_uid integer, p_admin_uid integer, p_search varchar,
    p0 varchar, p1 varchar, p2 varchar, p3 varchar, p4 varchar, p5 varchar, p6 varchar, p7 varchar,
    p8 varchar, p9 varchar, p10 varchar, p11 varchar, p12 varchar, p13 varchar, p14 varchar, p15 varchar,
    p16 varchar, p17 varchar, p18 varchar, p19 varchar)
RETURNS TABLE (rows_count integer)
LANGUAGE sql STABLE
SET search_path = audit, pg_catalog
AS $$
    SELECT count(*)::integer
    FROM audit.audit_log_select(audit.audit_time_of(p_begin), audit.audit_time_of(p_end), p_actions, p_db_user,
                                p_user_uid, p_admin_uid, p_search,
                                ARRAY[p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15,
                                      p16, p17, p18, p19]);
$$;

-- The short rows of events: number, action id, action, event id, time,
-- db user, administrator id, user id, parameters 0-19, details; in the
-- order of the numbers given with the ids.
CREATE OR REPLACE FUNCTION audit.audit_short_rows(p_nums integer[], p_ids bigint[])
RETURNS TABLE (
    row_num integer, action_id integer, action varchar(50), id integer, action_time timestamp(3),
    db_user varchar(100), admin_uid integer, user_uid integer,
    action_parameter0 varchar(100), action_parameter1 varchar(100), action_parameter2 varchar(100),
    action_parameter3 varchar(100), action_parameter4 varchar(100), action_parameter5 varchar(100),
    action_parameter6 varchar(100), action_parameter7 varchar(100), action_parameter8 varchar(100),
    action_parameter9 varchar(100), action_parameter10 varchar(100), action_parameter11 varchar(100),
    action_parameter12 varchar(100), action_parameter13 varchar(100), action_parameter14 varchar(100),
    action_parameter15 varchar(100), action_parameter16 varchar(100), action_parameter17 varchar(100),
    action_parameter18 varchar(100), action_parameter19 varchar(100), action_details varchar(4000))
LANGUAGE sql STABLE
SET search_path = audit, pg_catalog
AS $$
    SELECT s.n, L.action_id, L.action, L.id::integer, L.action_time, L.db_user, L.admin_uid, L.user_uid,
           L.action_parameter0, L.action_parameter1, L.action_parameter2, L.action_parameter3,
           L.action_parameter4, L.action_parameter5, L.action_parameter6, L.action_parameter7,
           L.action_parameter8, L.action_parameter9, L.action_parameter10, L.action_parameter11,
           L.action_parameter12, L.action_parameter13, L.action_parameter14, L.action_parameter15,
           L.action_parameter16, L.action_parameter17, L.action_parameter18, L.action_parameter19,
           L.action_details
    FROM unnest(p_nums, p_ids) AS s(n, log_id)
    JOIN audit.AUDIT_LOG AS L ON L.id = s.log_id
    ORDER BY s.n;
$$;

-- The numbered events of the range of a filter, as two arrays.
CREATE OR REPLACE FUNCTION audit.audit_log_range(
    p_min_row integer, p_max_row integer, p_begin timestamp, p_end timestamp, p_actions varchar,
    p_db_user varchar, p_user_uid integer, p_admin_uid integer, p_search varchar, p_params varchar[],
    OUT nums integer[], OUT ids bigint[])
LANGUAGE sql STABLE
SET search_path = audit, pg_catalog
AS $$
    SELECT COALESCE(array_agg(S.row_num ORDER BY S.row_num), '{}'),
           COALESCE(array_agg(S.log_id ORDER BY S.row_num), '{}')
    FROM audit.audit_log_select(p_begin, p_end, p_actions, p_db_user, p_user_uid, p_admin_uid, p_search,
                                p_params) AS S
    WHERE S.row_num >= COALESCE(p_min_row, 1)
      AND (p_max_row IS NULL OR p_max_row < 1 OR S.row_num <= p_max_row);
$$;

-- SELECT * FROM audit.AUDIT_SELECT_LOG_PROC(first row, last row, language,
-- then the count's filter): the short rows of the page, oldest first:
-- number, action id, action, event id, time, db user, administrator id,
-- user id, parameters 0-19, details.
CREATE OR REPLACE FUNCTION audit.AUDIT_SELECT_LOG_PROC(
    p_min_row integer, p_max_row integer,
    p_lang integer, p_begin varchar, p_end varchar, p_actions varchar, p_db_user varchar,
    p_user_uid integer, p_admin_uid integer, p_search varchar,
    p0 varchar, p1 varchar, p2 varchar, p3 varchar, p4 varchar, p5 varchar, p6 varchar, p7 varchar,
    p8 varchar, p9 varchar, p10 varchar, p11 varchar, p12 varchar, p13 varchar, p14 varchar, p15 varchar,
    p16 varchar, p17 varchar, p18 varchar, p19 varchar)
RETURNS TABLE (
    row_num integer, action_id integer, action varchar(50), id integer, action_time timestamp(3),
    db_user varchar(100), admin_uid integer, user_uid integer,
    action_parameter0 varchar(100), action_parameter1 varchar(100), action_parameter2 varchar(100),
    action_parameter3 varchar(100), action_parameter4 varchar(100), action_parameter5 varchar(100),
    action_parameter6 varchar(100), action_parameter7 varchar(100), action_parameter8 varchar(100),
    action_parameter9 varchar(100), action_parameter10 varchar(100), action_parameter11 varchar(100),
    action_parameter12 varchar(100), action_parameter13 varchar(100), action_parameter14 varchar(100),
    action_parameter15 varchar(100), action_parameter16 varchar(100), action_parameter17 varchar(100),
    action_parameter18 varchar(100), action_parameter19 varchar(100), action_details varchar(4000))
LANGUAGE sql STABLE
SET search_path = audit, pg_catalog
AS $$
    SELECT R.*
    FROM audit.audit_log_range(p_min_row, p_max_row, audit.audit_time_of(p_begin), audit.audit_time_of(p_end),
                               p_actions, p_db_user, p_user_uid, p_admin_uid, p_search,
                               ARRAY[p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15,
                                     p16, p17, p18, p19]) AS A,
         LATERAL audit.audit_short_rows(A.nums, A.ids) AS R;
$$;

-- { CALL audit.AUDIT_SELECT_LOG_PROC_FULL(first row, last row, language,
-- event id, previous event id, begin, end, actions, db user, user id,
-- administrator id, search text, parameter 0, ..., parameter 19) }: full
-- rows with their blobs. An event id other than -1 (or NULL) gives that
-- event alone; else a previous event id other than -1 gives the newest
-- event whose parameter 19 holds it; else the rows of the range of the
-- filter, numbered as the page numbers them. The search text comes
-- enclosed in apostrophes, which are not part of it.
CREATE OR REPLACE FUNCTION audit.AUDIT_SELECT_LOG_PROC_FULL(
    p_min_row integer, p_max_row integer, p_lang integer, p_event_id integer, p_prev_event_id integer,
    p_begin timestamp, p_end timestamp, p_actions varchar, p_db_user varchar,
    p_user_uid integer, p_admin_uid integer, p_search varchar,
    p0 varchar, p1 varchar, p2 varchar, p3 varchar, p4 varchar, p5 varchar, p6 varchar, p7 varchar,
    p8 varchar, p9 varchar, p10 varchar, p11 varchar, p12 varchar, p13 varchar, p14 varchar, p15 varchar,
    p16 varchar, p17 varchar, p18 varchar, p19 varchar)
RETURNS TABLE (
    row_num integer, action_id integer, action varchar(50), id integer, action_time timestamp(3),
    db_user varchar(100), admin_uid integer, user_uid integer,
    action_parameter0 varchar(100), action_parameter1 varchar(100), action_parameter2 varchar(100),
    action_parameter3 varchar(100), action_parameter4 varchar(100), action_parameter5 varchar(100),
    action_parameter6 varchar(100), action_parameter7 varchar(100), action_parameter8 varchar(100),
    action_parameter9 varchar(100), action_parameter10 varchar(100), action_parameter11 varchar(100),
    action_parameter12 varchar(100), action_parameter13 varchar(100), action_parameter14 varchar(100),
    action_parameter15 varchar(100), action_parameter16 varchar(100), action_parameter17 varchar(100),
    action_parameter18 varchar(100), action_parameter19 varchar(100), action_details varchar(4000),
    blob_length integer, blob bytea)
LANGUAGE plpgsql STABLE
SET search_path = audit, pg_catalog
AS $$
DECLARE
    v_search varchar := p_search;
    v_nums integer[] := '{}';
    v_ids bigint[] := '{}';
BEGIN
    IF p_event_id IS NOT NULL AND p_event_id <> -1 THEN
        v_nums := ARRAY[1];
        v_ids := ARRAY[p_event_id::bigint];
    ELSIF p_prev_event_id IS NOT NULL AND p_prev_event_id <> -1 THEN
        SELECT ARRAY[1], ARRAY[L.id] INTO v_nums, v_ids
        FROM audit.AUDIT_LOG AS L
        WHERE L.action_parameter19 = p_prev_event_id::text
        ORDER BY L.action_time DESC, L.id DESC
        LIMIT 1;
    ELSE
        IF length(v_search) >= 2 AND left(v_search, 1) = chr(39) AND right(v_search, 1) = chr(39) THEN
            v_search := substr(v_search, 2, length(v_search) - 2);
        END IF;
        SELECT A.nums, A.ids INTO v_nums, v_ids
        FROM audit.audit_log_range(p_min_row, p_max_row, p_begin, p_end, p_actions, p_db_user, p_user_uid,
                                   p_admin_uid, v_search,
                                   ARRAY[p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15,
                                         p16, p17, p18, p19]) AS A;
    END IF;
    RETURN QUERY
    SELECT R.*, octet_length(L.blob), L.blob
    FROM audit.audit_short_rows(v_nums, v_ids) AS R
    JOIN audit.AUDIT_LOG AS L ON L.id = R.id
    ORDER BY R.row_num;
END;
$$;

-- { CALL audit.AUDIT_SELECT_LOG_PREV_DEALLIB_OPEN(time) }: the newest
-- opening of a dealer library before the time: action id, time, blob
-- length, blob; no row when there is none.
CREATE OR REPLACE FUNCTION audit.AUDIT_SELECT_LOG_PREV_DEALLIB_OPEN(p_time timestamp)
RETURNS TABLE (action_id integer, action_time timestamp(3), blob_length integer, blob bytea)
LANGUAGE sql STABLE
SET search_path = audit, pg_catalog
AS $$
    SELECT L.action_id, L.action_time, octet_length(L.blob), L.blob
    FROM audit.AUDIT_LOG AS L
    WHERE L.action_id = (SELECT d.ID FROM audit.AUDIT_ACTION_DEFINITIONS_2 AS d
                         WHERE d.NAME = 'SRV_USER_BO_DEALLIB_OPEN')
      AND L.action_time < p_time
    ORDER BY L.action_time DESC, L.id DESC
    LIMIT 1;
$$;
