-- The audit actions: every name the audit log holds is an action with an
-- id, texts per language and the names of the parameter slots and of the
-- blob it uses. The audit module and its client read them; every row of
-- the log carries its action's id.
--
-- Texts live in audit.AUDIT_TEXTS under integer text ids, one row per
-- language (1033 English, 1049 Russian); the definitions name their texts
-- by those ids. A slot whose name column is NULL (or 0) is not used by the
-- action.

CREATE TABLE IF NOT EXISTS audit.AUDIT_TEXTS (
    TEXT_ID integer NOT NULL,
    LANG_ID integer NOT NULL,
    TEXT    varchar(4000) NOT NULL,
    PRIMARY KEY (TEXT_ID, LANG_ID)
);

CREATE TABLE IF NOT EXISTS audit.AUDIT_ACTION_DEFINITIONS_2 (
    ID                  integer PRIMARY KEY,
    NAME                varchar(50) NOT NULL UNIQUE,
    caption             integer,
    description         integer,
    template            integer,
    parameter0_name     integer,
    parameter1_name     integer,
    parameter2_name     integer,
    parameter3_name     integer,
    parameter4_name     integer,
    parameter5_name     integer,
    parameter6_name     integer,
    parameter7_name     integer,
    parameter8_name     integer,
    parameter9_name     integer,
    parameter10_name    integer,
    parameter11_name    integer,
    parameter12_name    integer,
    parameter13_name    integer,
    parameter14_name    integer,
    parameter15_name    integer,
    parameter16_name    integer,
    parameter17_name    integer,
    parameter18_name    integer,
    parameter19_name    integer,
    parameter_blob_name integer,
    action_group        integer
);

-- Names that first appear in a write get ids from here, clear of the fixed
-- ids of the actions below.
CREATE SEQUENCE IF NOT EXISTS audit.audit_action_auto_id START WITH 1000;

-- Texts (our own wording). Ids 1-99: parameter and blob names; 100 + action
-- id: the action's caption; 200 + action id: its description.
INSERT INTO audit.AUDIT_TEXTS (TEXT_ID, LANG_ID, TEXT) VALUES
    (1, 1033, 'Client address'),        (1, 1049, 'Адрес клиента'),
    (2, 1033, 'Module version'),        (2, 1049, 'Версия модуля'),
    (3, 1033, 'User id'),               (3, 1049, 'Идентификатор пользователя'),
    (4, 1033, 'Thread id'),             (4, 1049, 'Идентификатор потока'),
    (5, 1033, 'Library'),               (5, 1049, 'Библиотека'),
    (6, 1033, 'Library text'),          (6, 1049, 'Текст библиотеки'),
    (7, 1033, 'Number of changes'),     (7, 1049, 'Количество изменений'),
    (8, 1033, 'Changes'),               (8, 1049, 'Изменения'),
    (9, 1033, 'Authentication type'),   (9, 1049, 'Тип аутентификации'),
    (10, 1033, 'Result'),               (10, 1049, 'Результат'),
    (11, 1033, 'IP address'),           (11, 1049, 'IP-адрес'),
    (12, 1033, 'Table'),                (12, 1049, 'Таблица'),
    (13, 1033, 'Key'),                  (13, 1049, 'Ключ'),
    (101, 1033, 'Log-on'),              (101, 1049, 'Вход в систему'),
    (102, 1033, 'Log-out'),             (102, 1049, 'Выход из системы'),
    (103, 1033, 'Library opened'),      (103, 1049, 'Открытие библиотеки'),
    (104, 1033, 'Library saved'),       (104, 1049, 'Сохранение библиотеки'),
    (105, 1033, 'Library changes'),     (105, 1049, 'Изменения библиотеки'),
    (106, 1033, 'Second factor'),       (106, 1049, 'Второй фактор'),
    (107, 1033, 'Trading log-on'),      (107, 1049, 'Вход в торговую систему'),
    (108, 1033, 'Trading log-out'),     (108, 1049, 'Выход из торговой системы'),
    (110, 1033, 'Row added'),           (110, 1049, 'Добавление записи'),
    (111, 1033, 'Row changed'),         (111, 1049, 'Изменение записи'),
    (112, 1033, 'Row deleted'),         (112, 1049, 'Удаление записи'),
    (113, 1033, 'Administrator added'), (113, 1049, 'Назначение администратора'),
    (114, 1033, 'Administrator removed'), (114, 1049, 'Снятие администратора'),
    (201, 1033, 'An administrator logged on to the administration server'),
    (201, 1049, 'Администратор вошёл на сервер администрирования'),
    (202, 1033, 'An administrator''s connection to the administration server closed'),
    (202, 1049, 'Соединение администратора с сервером администрирования закрыто'),
    (203, 1033, 'A dealer library was opened for writing'),
    (203, 1049, 'Библиотека дилера открыта для записи'),
    (204, 1033, 'A dealer library was saved'),
    (204, 1049, 'Библиотека дилера сохранена'),
    (205, 1033, 'The changes of a dealer library since it was opened'),
    (205, 1049, 'Изменения библиотеки дилера с момента открытия'),
    (206, 1033, 'A second authentication factor was checked'),
    (206, 1049, 'Проверка второго фактора аутентификации'),
    (207, 1033, 'A user logged on to the trading system'),
    (207, 1049, 'Пользователь вошёл в торговую систему'),
    (208, 1033, 'A user logged out of the trading system'),
    (208, 1049, 'Пользователь вышел из торговой системы'),
    (210, 1033, 'A row was added to an administrative table'),
    (210, 1049, 'В таблицу администрирования добавлена запись'),
    (211, 1033, 'A row of an administrative table was changed'),
    (211, 1049, 'Изменена запись таблицы администрирования'),
    (212, 1033, 'A row was deleted from an administrative table'),
    (212, 1049, 'Из таблицы администрирования удалена запись'),
    (213, 1033, 'A user became a main administrator'),
    (213, 1049, 'Пользователь назначен главным администратором'),
    (214, 1033, 'A user is no longer a main administrator'),
    (214, 1049, 'Пользователь больше не главный администратор')
ON CONFLICT (TEXT_ID, LANG_ID) DO NOTHING;

-- The actions the system writes. Parameter slots follow the writers: the
-- main module's and the dealer-library module's events, the trading side's
-- log-on events and the triggers of the administrative tables.
INSERT INTO audit.AUDIT_ACTION_DEFINITIONS_2
    (ID, NAME, caption, description, parameter0_name, parameter1_name, parameter2_name, parameter3_name,
     parameter4_name, parameter_blob_name, action_group)
VALUES
    (1, 'SRV_USER_BO_LOGON', 101, 201, 1, 2, 3, 4, NULL, NULL, 1),
    (2, 'SRV_USER_BO_LOGOUT', 102, 202, 1, 3, 4, NULL, NULL, NULL, 1),
    (3, 'SRV_USER_BO_DEALLIB_OPEN', 103, 203, 1, 3, 5, 4, NULL, 6, 2),
    (4, 'SRV_USER_BO_DEALLIB_CHANGE', 104, 204, 1, 3, 5, 4, NULL, 6, 2),
    (5, 'SRV_USER_BO_DEALLIB_PACKET_CHANGE', 105, 205, 1, 3, 5, 4, 7, 8, 2),
    (6, 'SRV_USER_2AUTH', 106, 206, 9, 10, 11, NULL, NULL, NULL, 3),
    (7, 'SRV_USER_LOGON', 107, 207, 9, 10, 11, NULL, NULL, NULL, 3),
    (8, 'SRV_USER_LOGOUT', 108, 208, 9, 10, 11, NULL, NULL, NULL, 3),
    (10, 'DB_INSERT', 110, 210, 12, 13, NULL, NULL, NULL, NULL, 4),
    (11, 'DB_UPDATE', 111, 211, 12, 13, NULL, NULL, NULL, NULL, 4),
    (12, 'DB_DELETE', 112, 212, 12, 13, NULL, NULL, NULL, NULL, 4),
    (13, 'DB_NEW_ADMIN', 113, 213, 3, NULL, NULL, NULL, NULL, NULL, 4),
    (14, 'DB_REVOKE_ADMIN', 114, 214, 3, NULL, NULL, NULL, NULL, NULL, 4)
ON CONFLICT DO NOTHING;

-- The id of an action name; a name without a definition gets one (no
-- texts, every slot unnamed) so that no event is written without its id.
-- Two writers of the same new name meet on the unique name: the later one
-- reads the id the first one made.
CREATE OR REPLACE FUNCTION audit.action_id_of(p_name varchar)
RETURNS integer
LANGUAGE plpgsql
SET search_path = audit, pg_catalog
AS $$
DECLARE
    v integer;
BEGIN
    SELECT d.ID INTO v FROM audit.AUDIT_ACTION_DEFINITIONS_2 AS d WHERE d.NAME = p_name;
    IF v IS NULL THEN
        INSERT INTO audit.AUDIT_ACTION_DEFINITIONS_2 (ID, NAME)
        VALUES (nextval('audit.audit_action_auto_id'), p_name)
        ON CONFLICT (NAME) DO NOTHING
        RETURNING ID INTO v;
        IF v IS NULL THEN
            SELECT d.ID INTO v FROM audit.AUDIT_ACTION_DEFINITIONS_2 AS d WHERE d.NAME = p_name;
        END IF;
    END IF;
    RETURN v;
END;
$$;

-- Every write of the log, whoever makes it, carries its action's id.
CREATE OR REPLACE FUNCTION audit.set_action_id()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = audit, pg_catalog
AS $$
BEGIN
    NEW.action_id := audit.action_id_of(NEW.action);
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER audit_log_action_id
    BEFORE INSERT OR UPDATE OF action ON audit.AUDIT_LOG
    FOR EACH ROW EXECUTE FUNCTION audit.set_action_id();

-- Rows written before the definitions existed.
INSERT INTO audit.AUDIT_ACTION_DEFINITIONS_2 (ID, NAME)
SELECT nextval('audit.audit_action_auto_id'), n.action
FROM (SELECT DISTINCT L.action FROM audit.AUDIT_LOG AS L
      WHERE L.action_id IS NULL
        AND NOT EXISTS (SELECT 1 FROM audit.AUDIT_ACTION_DEFINITIONS_2 AS d WHERE d.NAME = L.action)) AS n
ON CONFLICT (NAME) DO NOTHING;

UPDATE audit.AUDIT_LOG AS L SET action_id = d.ID
FROM audit.AUDIT_ACTION_DEFINITIONS_2 AS d
WHERE L.action_id IS NULL AND d.NAME = L.action;

-- The readers select by action and period.
CREATE INDEX IF NOT EXISTS audit_log_action_id_time ON audit.AUDIT_LOG (action_id, action_time);
-- Events that name an earlier event in parameter 19.
CREATE INDEX IF NOT EXISTS audit_log_prev_event ON audit.AUDIT_LOG (action_parameter19)
    WHERE action_parameter19 IS NOT NULL;

-- A text in the language, else in English, else NULL.
CREATE OR REPLACE FUNCTION audit.audit_text(p_text_id integer, p_lang integer)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = audit, pg_catalog
AS $$
    SELECT t.TEXT FROM audit.AUDIT_TEXTS AS t
    WHERE t.TEXT_ID = p_text_id AND t.LANG_ID IN (p_lang, 1033)
    ORDER BY (t.LANG_ID = p_lang) DESC
    LIMIT 1;
$$;

-- SELECT * FROM audit.AUDIT_GET_LANG_ACTION_DEFINITIONS(language): every
-- definition with its texts in the language (English where the language
-- has none): id, caption (the action's name where it has no caption), the
-- action's name as the log writes it, description, template, the names of
-- parameter slots 0-19 (NULL for an unused slot), the blob's name and the
-- action's group.
CREATE OR REPLACE FUNCTION audit.AUDIT_GET_LANG_ACTION_DEFINITIONS(p_lang integer)
RETURNS TABLE (
    id integer, caption varchar(50), name varchar(50), description varchar(4000), template varchar(2000),
    parameter0_name varchar(100), parameter1_name varchar(100), parameter2_name varchar(100),
    parameter3_name varchar(100), parameter4_name varchar(100), parameter5_name varchar(100),
    parameter6_name varchar(100), parameter7_name varchar(100), parameter8_name varchar(100),
    parameter9_name varchar(100), parameter10_name varchar(100), parameter11_name varchar(100),
    parameter12_name varchar(100), parameter13_name varchar(100), parameter14_name varchar(100),
    parameter15_name varchar(100), parameter16_name varchar(100), parameter17_name varchar(100),
    parameter18_name varchar(100), parameter19_name varchar(100), parameter_blob_name varchar(100),
    action_group integer)
LANGUAGE sql STABLE
SET search_path = audit, pg_catalog
AS $$
    SELECT d.ID,
           left(COALESCE(audit.audit_text(d.caption, p_lang), d.NAME), 50)::varchar(50),
           d.NAME,
           left(audit.audit_text(d.description, p_lang), 4000)::varchar(4000),
           left(audit.audit_text(d.template, p_lang), 2000)::varchar(2000),
           left(audit.audit_text(d.parameter0_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter1_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter2_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter3_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter4_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter5_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter6_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter7_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter8_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter9_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter10_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter11_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter12_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter13_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter14_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter15_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter16_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter17_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter18_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter19_name, p_lang), 100)::varchar(100),
           left(audit.audit_text(d.parameter_blob_name, p_lang), 100)::varchar(100),
           d.action_group
    FROM audit.AUDIT_ACTION_DEFINITIONS_2 AS d
    ORDER BY d.ID;
$$;
