-- Reference data: security classes, markets, administrative roles,
-- calendars, calendar links and class groups.

-- { CALL dbo.SECURITY_CLASS_INS(code, flags, info, curtag, info eng,
--                               disabled, type, subtype, behavior,
--                               special behavior, INOUT id) }
CREATE OR REPLACE FUNCTION dbo.SECURITY_CLASS_INS(
    p_code varchar,
    p_flags integer,
    p_info varchar,
    p_curtag varchar,
    p_info_eng varchar,
    p_disabled varchar,
    p_type integer,
    p_subtype integer,
    p_behavior bigint,
    p_special_behavior bigint,
    INOUT p_class_id integer)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_CODE, FLAGS, INFO, CURTAG, INFO_ENG, DISABLED,
                                    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR)
    VALUES (btrim(p_code), p_flags, p_info, p_curtag, p_info_eng, COALESCE(NULLIF(p_disabled, ''), 'n'),
            p_type, p_subtype, p_behavior, p_special_behavior)
    RETURNING SECURITY_CLASS_ID INTO p_class_id;
END;
$$;

-- { CALL dbo.MARKET_INS(name, default firm, INOUT id) }
CREATE OR REPLACE FUNCTION dbo.MARKET_INS(
    p_market_name varchar,
    p_def_firm_id varchar,
    INOUT p_market_id integer)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    INSERT INTO dbo.MARKET (MARKET_NAME, DEF_FIRM_ID)
    VALUES (p_market_name, p_def_firm_id)
    RETURNING MARKET_ID INTO p_market_id;
END;
$$;

-- { CALL dbo.ROLE_INS(name, INOUT id, flags) }  (the id is the second
-- parameter). Ids 1000 and 1001 belong to the system roles.
CREATE OR REPLACE FUNCTION dbo.ROLE_INS(
    p_role_name varchar,
    INOUT p_role_id integer,
    p_flags integer)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    INSERT INTO dbo.ROLES (ROLE_NAME, FLAGS)
    VALUES (p_role_name, COALESCE(p_flags, 0))
    RETURNING ROLE_ID INTO p_role_id;
END;
$$;

-- { CALL dbo.GMA_NewCalendar(INOUT id, name) }
-- NULL id: a new calendar; otherwise that calendar is renamed.
CREATE OR REPLACE FUNCTION dbo.GMA_NewCalendar(INOUT p_calendar_id integer, p_calendar_name varchar)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    IF p_calendar_id IS NULL THEN
        INSERT INTO dbo.CALENDARS (CalendarName) VALUES (p_calendar_name)
        RETURNING CalendarId INTO p_calendar_id;
    ELSE
        UPDATE dbo.CALENDARS SET CalendarName = p_calendar_name WHERE CalendarId = p_calendar_id;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'calendar % does not exist', p_calendar_id USING ERRCODE = '23503';
        END IF;
    END IF;
END;
$$;

-- { CALL dbo.GMA_DelCalendar(id) }
-- Removes the calendar with its dates and its links (and their security
-- lists): nothing may point at a calendar that is gone.
CREATE OR REPLACE FUNCTION dbo.GMA_DelCalendar(p_calendar_id integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    DELETE FROM dbo.CALENDAR_SECURITIES
    WHERE LinkId IN (SELECT LinkId FROM dbo.CALENDAR_LINKS WHERE CalendarId = p_calendar_id);
    DELETE FROM dbo.CALENDAR_LINKS WHERE CalendarId = p_calendar_id;
    DELETE FROM dbo.CALENDAR_DATES WHERE CalendarId = p_calendar_id;
    DELETE FROM dbo.CALENDARS WHERE CalendarId = p_calendar_id;
END;
$$;

-- { CALL dbo.GMA_NewCalendarLink(INOUT id, priority, class, group, calendar, currency) }
-- NULL id: a new link; otherwise that link is changed. An empty currency
-- is stored as NULL.
CREATE OR REPLACE FUNCTION dbo.GMA_NewCalendarLink(
    INOUT p_link_id integer,
    p_link_priority integer,
    p_class_id integer,
    p_group_classes_id integer,
    p_calendar_id integer,
    p_currency_code varchar)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    IF p_link_id IS NULL THEN
        INSERT INTO dbo.CALENDAR_LINKS (LinkPriority, CalendarId, CurrencyCode, ClassId, GroupClassesId)
        VALUES (p_link_priority, p_calendar_id, NULLIF(p_currency_code, ''), p_class_id, p_group_classes_id)
        RETURNING LinkId INTO p_link_id;
    ELSE
        UPDATE dbo.CALENDAR_LINKS
        SET LinkPriority = p_link_priority, CalendarId = p_calendar_id,
            CurrencyCode = NULLIF(p_currency_code, ''), ClassId = p_class_id,
            GroupClassesId = p_group_classes_id
        WHERE LinkId = p_link_id;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'calendar link % does not exist', p_link_id USING ERRCODE = '23503';
        END IF;
    END IF;
END;
$$;

-- { CALL dbo.GMA_DelCalendarLink(id) }  (with the link's security list)
CREATE OR REPLACE FUNCTION dbo.GMA_DelCalendarLink(p_link_id integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    DELETE FROM dbo.CALENDAR_SECURITIES WHERE LinkId = p_link_id;
    DELETE FROM dbo.CALENDAR_LINKS WHERE LinkId = p_link_id;
END;
$$;

-- { CALL dbo.GMA_NewGroupClasses(INOUT id, name) }
CREATE OR REPLACE FUNCTION dbo.GMA_NewGroupClasses(INOUT p_group_classes_id integer, p_group_classes_name varchar)
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    IF p_group_classes_id IS NULL THEN
        INSERT INTO dbo.CALENDAR_GROUP_CLASSES (GroupClassesName) VALUES (NULLIF(p_group_classes_name, ''))
        RETURNING GroupClassesId INTO p_group_classes_id;
    ELSE
        UPDATE dbo.CALENDAR_GROUP_CLASSES SET GroupClassesName = NULLIF(p_group_classes_name, '')
        WHERE GroupClassesId = p_group_classes_id;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'class group % does not exist', p_group_classes_id USING ERRCODE = '23503';
        END IF;
    END IF;
END;
$$;

-- { CALL dbo.GMA_DelGroupClasses(id) }
-- Removes the group with its members and the calendar links of the group.
CREATE OR REPLACE FUNCTION dbo.GMA_DelGroupClasses(p_group_classes_id integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = dbo, public
AS $$
BEGIN
    DELETE FROM dbo.CALENDAR_SECURITIES
    WHERE LinkId IN (SELECT LinkId FROM dbo.CALENDAR_LINKS WHERE GroupClassesId = p_group_classes_id);
    DELETE FROM dbo.CALENDAR_LINKS WHERE GroupClassesId = p_group_classes_id;
    DELETE FROM dbo.CALENDAR_GROUP_CLASSES_MEMBERS WHERE GroupClassesId = p_group_classes_id;
    DELETE FROM dbo.CALENDAR_GROUP_CLASSES WHERE GroupClassesId = p_group_classes_id;
END;
$$;
