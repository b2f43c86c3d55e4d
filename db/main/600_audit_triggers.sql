-- Audit triggers: every change of the administrative tables is written to
-- audit.AUDIT_LOG with the acting administrator that the module's
-- transaction named (audit.admin_id; '' or unset: none).
--
-- Actions: DB_INSERT, DB_UPDATE, DB_DELETE with action_parameter0 the table
-- and action_parameter1 the row's key; action_details holds the row (old
-- and new for an update) as JSON without credentials. A main
-- administrator's letter q coming or going also writes DB_NEW_ADMIN or
-- DB_REVOKE_ADMIN with action_parameter0 the user id; the report of new
-- administrators reads these.
-- The triggers run AFTER the change, so they never alter the row a cursor
-- is positioned on.

CREATE OR REPLACE FUNCTION audit.log_row_change()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = audit, pg_catalog
AS $$
DECLARE
    -- Credentials never reach the audit log.
    c_secret CONSTANT text[] := ARRAY['password', 'codeword', 'serverpassword', 'userpassword'];
    v_old jsonb;
    v_new jsonb;
    v_row jsonb;
    v_key text;
    v_user integer;
    v_details jsonb;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        v_old := to_jsonb(OLD) - c_secret;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        v_new := to_jsonb(NEW) - c_secret;
    END IF;
    IF TG_OP = 'UPDATE' AND to_jsonb(OLD) = to_jsonb(NEW) THEN
        RETURN NULL;
    END IF;
    v_row := COALESCE(v_new, v_old);

    SELECT string_agg(COALESCE(v_row ->> a.attname, ''), ',' ORDER BY k.ord)
    INTO v_key
    FROM pg_index AS i
    CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord)
    JOIN pg_attribute AS a ON a.attrelid = i.indrelid AND a.attnum = k.attnum
    WHERE i.indrelid = TG_RELID AND i.indisprimary;

    IF COALESCE(v_row ->> 'user_id', v_row ->> 'uid', v_row ->> 'userid') ~ '^-?[0-9]{1,9}$' THEN
        v_user := COALESCE(v_row ->> 'user_id', v_row ->> 'uid', v_row ->> 'userid')::integer;
    END IF;

    v_details := CASE TG_OP WHEN 'UPDATE' THEN jsonb_build_object('old', v_old, 'new', v_new)
                            ELSE v_row END;

    INSERT INTO audit.AUDIT_LOG (action, admin_uid, user_uid, db_user, action_details,
                                 action_parameter0, action_parameter1)
    VALUES ('DB_' || TG_OP, audit.current_admin_id(), v_user, left(session_user, 100),
            left(v_details::text, 4000),
            left(TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME, 100), left(v_key, 100));
    RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION audit.log_admin_change()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = audit, pg_catalog
AS $$
DECLARE
    v_was boolean := false;
    v_is boolean := strpos(COALESCE(NEW.MODE, ''), 'q') > 0;
BEGIN
    IF TG_OP = 'UPDATE' THEN
        v_was := strpos(COALESCE(OLD.MODE, ''), 'q') > 0;
    END IF;
    IF v_was = v_is THEN
        RETURN NULL;
    END IF;
    INSERT INTO audit.AUDIT_LOG (action, admin_uid, user_uid, db_user, action_parameter0)
    VALUES (CASE WHEN v_is THEN 'DB_NEW_ADMIN' ELSE 'DB_REVOKE_ADMIN' END,
            audit.current_admin_id(), NEW.USER_ID, left(session_user, 100), NEW.USER_ID::text);
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER users_admin_audit
    AFTER INSERT OR UPDATE OF MODE ON dbo.USERS
    FOR EACH ROW EXECUTE FUNCTION audit.log_admin_change();

CREATE OR REPLACE TRIGGER organization_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.ORGANIZATION
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER person_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.PERSON
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER users_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USERS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_extra_info_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_EXTRA_INFO
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_links_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_LINKS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER clients_of_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.CLIENTS_OF
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER msg_groups_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.MSG_GROUPS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_ip_address_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_IP_ADDRESS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER rsa_securid_user_name_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.RSA_SECURID_USER_NAME
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER rsa_key_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.RSA_KEY
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER crypto_pro_key_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.CRYPTO_PRO_KEY
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER verba_key_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.VERBA_KEY
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER mivo_2auth_methods_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.MIVO_2AUTH_METHODS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER mivo_2auth_pwd_delivery_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.MIVO_2AUTH_PWD_DELIVERY
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER mivo_2auth_providers_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.MIVO_2AUTH_PROVIDERS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_2auth_providers_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_2AUTH_PROVIDERS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_secc_perm_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_SECC_PERM
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_secc_firm_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_SECC_FIRM
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_secc_client_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_SECC_CLIENT
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_secc_tags_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_SECC_TAGS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_na_perm_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_NA_PERM
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_market_perm_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_MARKET_PERM
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_market_client_perm_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_MARKET_CLIENT_PERM
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_plugin_perms_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_PLUGIN_PERMS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER roles_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.ROLES
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER role_perms_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.ROLE_PERMS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_roles_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_ROLES
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER role_classes_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.ROLE_CLASSES
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_traderolegroups_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_TRADEROLEGROUPS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER user_traderolesconflicts_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.USER_TRADEROLESCONFLICTS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER security_class_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.SECURITY_CLASS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER market_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.MARKET
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER market_security_class_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.MARKET_SECURITY_CLASS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER news_agency_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.NEWS_AGENCY
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER org_connection_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.ORG_CONNECTION
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER vendle_connection_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.VENDLE_CONNECTION
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER vendle_admin_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.VENDLE_ADMIN
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER base_link_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.BASE_LINK
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER calendars_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.CALENDARS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER calendar_dates_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.CALENDAR_DATES
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER calendar_group_classes_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.CALENDAR_GROUP_CLASSES
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER calendar_group_classes_members_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.CALENDAR_GROUP_CLASSES_MEMBERS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER calendar_links_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.CALENDAR_LINKS
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
CREATE OR REPLACE TRIGGER calendar_securities_audit
    AFTER INSERT OR UPDATE OR DELETE ON dbo.CALENDAR_SECURITIES
    FOR EACH ROW EXECUTE FUNCTION audit.log_row_change();
