-- The one way an account set's logins reach the server's roles.
--
-- Run by a PostgreSQL superuser once in every database the program uses (its
-- catalog and each account set's), as the README shows. It makes the role
-- ledgerdesk_keeper, which no one logs in as and which alone may create
-- roles, and the schema "ledgerdesk" of functions that run with its rights.
-- Each function checks who calls it (the login of the session), works only
-- on the roles of the account set named as the current database, and
-- refuses every role that was not made for that set: each role made here
-- carries a comment naming its set and kind, which no account-set login can
-- write. Names are quoted with format('%I'), values with format('%L'), and
-- every function runs with a fixed search_path. What they refuse they
-- refuse with SQLSTATE LD000 and a message for the operator.
--
-- Roles of an account set "<set>":
--   <set>          its logins' role (no login), named as its database, which
--                  alone may connect to it (pg_hba.conf's "samerole");
--   <set>-working  the rights of its operators who are not stopped (no
--                  login; no database or operator role can have that name);
--   <set>_00000    its administrator, owner of its database and tables;
--   <set>_<code>   each other operator (code: letters and digits, lower-cased).

SET client_min_messages = warning;

DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'ledgerdesk_keeper') THEN
        CREATE ROLE ledgerdesk_keeper NOLOGIN CREATEROLE;
    END IF;
END
$$;

CREATE SCHEMA IF NOT EXISTS ledgerdesk AUTHORIZATION ledgerdesk_keeper;
ALTER SCHEMA ledgerdesk OWNER TO ledgerdesk_keeper;
REVOKE ALL ON SCHEMA ledgerdesk FROM PUBLIC;
GRANT USAGE ON SCHEMA ledgerdesk TO PUBLIC;

-- The comment a role of account set p_set of kind p_kind carries.
CREATE OR REPLACE FUNCTION ledgerdesk.mark(p_set text, p_kind text) RETURNS text
    LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp
    AS $$ SELECT 'ledgerdesk account set ' || p_set || ': ' || p_kind $$;

-- False when role p_role does not exist, true when it exists and carries the
-- mark p_mark; any other existing role (another set's, one made by hand, a
-- predefined one, one with a server right) is refused.
CREATE OR REPLACE FUNCTION ledgerdesk.marked_role(p_role text, p_mark text) RETURNS boolean
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    r record;
BEGIN
    SELECT oid, rolsuper, rolcreaterole, rolcreatedb, rolreplication, rolbypassrls INTO r
        FROM pg_roles WHERE rolname = p_role;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    IF r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls
       OR starts_with(p_role, 'pg_') OR shobj_description(r.oid, 'pg_authid') IS DISTINCT FROM p_mark THEN
        RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', p_role USING ERRCODE = 'LD000';
    END IF;
    RETURN true;
END
$$;

-- The account set (the current database) whose administrator is the
-- session's login; refuses every other caller.
CREATE OR REPLACE FUNCTION ledgerdesk.administered_set() RETURNS text
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
BEGIN
    IF session_user::text <> v_set || '_00000' THEN
        RAISE EXCEPTION '只有此账套的系统管理员可以管理此账套的操作员!' USING ERRCODE = 'LD000';
    END IF;
    IF NOT ledgerdesk.marked_role(session_user::text, ledgerdesk.mark(v_set, 'operator 00000'))
       OR NOT ledgerdesk.marked_role(v_set, ledgerdesk.mark(v_set, 'logins'))
       OR NOT ledgerdesk.marked_role(v_set || '-working', ledgerdesk.mark(v_set, 'working operators')) THEN
        RAISE EXCEPTION '只有此账套的系统管理员可以管理此账套的操作员!' USING ERRCODE = 'LD000';
    END IF;
    RETURN v_set;
END
$$;

CREATE OR REPLACE FUNCTION ledgerdesk.operator_role(p_code text) RETURNS text
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF p_code IS NULL OR p_code !~ '^[A-Za-z0-9]{1,14}$' THEN
        RAISE EXCEPTION '操作员编号不能作为数据库登录名: %', p_code USING ERRCODE = 'LD000';
    END IF;
    RETURN current_database() || '_' || lower(p_code);
END
$$;

-- The password clause: the program sends only the server's verifier of a
-- password (never the password); NULL leaves the role without one.
CREATE OR REPLACE FUNCTION ledgerdesk.password_clause(p_verifier text, p_valid_until timestamptz) RETURNS text
    LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF p_verifier IS NOT NULL
       AND p_verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
        RAISE EXCEPTION '密码的形式不对' USING ERRCODE = 'LD000';
    END IF;
    RETURN CASE WHEN p_verifier IS NULL THEN 'PASSWORD NULL' ELSE format('PASSWORD %L', p_verifier) END
        || format(' VALID UNTIL %L', COALESCE(p_valid_until::text, 'infinity'));
END
$$;

-- An operator's login role, a member of the set's logins' role, and of its
-- working operators' role when it may log in.
CREATE OR REPLACE FUNCTION ledgerdesk.create_operator(p_code text, p_verifier text, p_can_login boolean,
                                                      p_valid_until timestamptz) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := ledgerdesk.administered_set();
    v_role text := ledgerdesk.operator_role(p_code);
    v_mark text := ledgerdesk.mark(v_set, 'operator ' || lower(p_code));
BEGIN
    IF lower(p_code) = '00000' OR ledgerdesk.marked_role(v_role, v_mark) THEN
        RAISE EXCEPTION '数据库服务器上已有此操作员的登录名: %', v_role USING ERRCODE = 'LD000';
    END IF;
    EXECUTE format('CREATE ROLE %I %s %s', v_role, CASE WHEN p_can_login THEN 'LOGIN' ELSE 'NOLOGIN' END,
                   ledgerdesk.password_clause(p_verifier, p_valid_until));
    EXECUTE format('COMMENT ON ROLE %I IS %L', v_role, v_mark);
    EXECUTE format('GRANT %I TO %I', v_set, v_role);
    IF p_can_login THEN
        EXECUTE format('GRANT %I TO %I', v_set || '-working', v_role);
    END IF;
END
$$;

-- The operator's role when it is this set's; refuses every other.
CREATE OR REPLACE FUNCTION ledgerdesk.own_operator(p_set text, p_code text) RETURNS text
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_role text := ledgerdesk.operator_role(p_code);
BEGIN
    IF NOT ledgerdesk.marked_role(v_role, ledgerdesk.mark(p_set, 'operator ' || lower(p_code))) THEN
        RAISE EXCEPTION '数据库服务器上没有此操作员的登录名: %', v_role USING ERRCODE = 'LD000';
    END IF;
    RETURN v_role;
END
$$;

CREATE OR REPLACE FUNCTION ledgerdesk.drop_operator(p_code text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := ledgerdesk.administered_set();
    v_role text := ledgerdesk.own_operator(v_set, p_code);
BEGIN
    IF lower(p_code) = '00000' THEN
        RAISE EXCEPTION '系统管理员不能删除!' USING ERRCODE = 'LD000';
    END IF;
    EXECUTE format('DROP ROLE %I', v_role);
END
$$;

-- Stops an operator (no login, and out of the working operators' role, so
-- that a session already open loses its access at its next statement) or
-- lets them work again.
CREATE OR REPLACE FUNCTION ledgerdesk.set_operator_login(p_code text, p_can_login boolean) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := ledgerdesk.administered_set();
    v_role text := ledgerdesk.own_operator(v_set, p_code);
BEGIN
    IF lower(p_code) = '00000' THEN
        RAISE EXCEPTION '系统管理员不能停用!' USING ERRCODE = 'LD000';
    END IF;
    IF p_can_login THEN
        EXECUTE format('ALTER ROLE %I LOGIN', v_role);
        EXECUTE format('GRANT %I TO %I', v_set || '-working', v_role);
    ELSE
        EXECUTE format('ALTER ROLE %I NOLOGIN', v_role);
        EXECUTE format('REVOKE %I FROM %I', v_set || '-working', v_role);
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION ledgerdesk.set_operator_password(p_code text, p_verifier text,
                                                            p_valid_until timestamptz) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := ledgerdesk.administered_set();
    v_role text := ledgerdesk.own_operator(v_set, p_code);
BEGIN
    IF p_verifier IS NULL THEN
        RAISE EXCEPTION '密码不能为空' USING ERRCODE = 'LD000';
    END IF;
    EXECUTE format('ALTER ROLE %I %s', v_role, ledgerdesk.password_clause(p_verifier, p_valid_until));
END
$$;

-- The session's own operator changes their password; it no longer expires.
CREATE OR REPLACE FUNCTION ledgerdesk.change_own_password(p_verifier text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
    v_role text := session_user::text;
    v_code text;
BEGIN
    IF p_verifier IS NULL OR left(v_role, length(v_set) + 1) <> v_set || '_' THEN
        RAISE EXCEPTION '只能修改自己的密码!' USING ERRCODE = 'LD000';
    END IF;
    v_code := substr(v_role, length(v_set) + 2);
    PERFORM ledgerdesk.own_operator(v_set, v_code);
    EXECUTE format('ALTER ROLE %I %s', v_role, ledgerdesk.password_clause(p_verifier, NULL));
END
$$;

-- The administrator gives up a membership the server's administrator gave
-- them for a move (of the earlier shared login): it only takes rights away.
CREATE OR REPLACE FUNCTION ledgerdesk.leave_role(p_role text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    PERFORM ledgerdesk.administered_set();
    IF pg_has_role(session_user, p_role, 'MEMBER') THEN
        EXECUTE format('REVOKE %I FROM %I', p_role, session_user);
    END IF;
END
$$;

-- Run by the server's superuser in a new account set's database: the
-- logins' and working operators' roles and the administrator's login with
-- their password.
CREATE OR REPLACE FUNCTION ledgerdesk.add_account_set(p_password text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
    v_admin text := current_database() || '_00000';
BEGIN
    IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
        RAISE EXCEPTION '只有数据库服务器的超级用户可以建立账套的登录名' USING ERRCODE = 'LD000';
    END IF;
    IF v_set !~ '^[a-z][a-z0-9_]{0,47}$' THEN
        RAISE EXCEPTION '数据库名称不合法: %', v_set USING ERRCODE = 'LD000';
    END IF;
    IF p_password IS NULL OR length(p_password) < 8 THEN
        RAISE EXCEPTION '系统管理员的密码至少要有8个字符' USING ERRCODE = 'LD000';
    END IF;
    IF NOT ledgerdesk.marked_role(v_set, ledgerdesk.mark(v_set, 'logins')) THEN
        EXECUTE format('CREATE ROLE %I NOLOGIN', v_set);
        EXECUTE format('COMMENT ON ROLE %I IS %L', v_set, ledgerdesk.mark(v_set, 'logins'));
    END IF;
    IF NOT ledgerdesk.marked_role(v_set || '-working', ledgerdesk.mark(v_set, 'working operators')) THEN
        EXECUTE format('CREATE ROLE %I NOLOGIN', v_set || '-working');
        EXECUTE format('COMMENT ON ROLE %I IS %L', v_set || '-working', ledgerdesk.mark(v_set, 'working operators'));
    END IF;
    IF ledgerdesk.marked_role(v_admin, ledgerdesk.mark(v_set, 'operator 00000')) THEN
        EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', v_admin, p_password);
    ELSE
        EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', v_admin, p_password);
        EXECUTE format('COMMENT ON ROLE %I IS %L', v_admin, ledgerdesk.mark(v_set, 'operator 00000'));
    END IF;
    EXECUTE format('GRANT %I TO %I', v_set, v_admin);
    IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'ledgerdesk_catalog') THEN
        EXECUTE format('GRANT ledgerdesk_catalog TO %I', v_admin);
    END IF;
END
$$;

ALTER FUNCTION ledgerdesk.mark(text, text) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.marked_role(text, text) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.administered_set() OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.operator_role(text) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.password_clause(text, timestamptz) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.create_operator(text, text, boolean, timestamptz) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.own_operator(text, text) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.drop_operator(text) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.set_operator_login(text, boolean) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.set_operator_password(text, text, timestamptz) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.change_own_password(text) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.leave_role(text) OWNER TO ledgerdesk_keeper;
ALTER FUNCTION ledgerdesk.add_account_set(text) OWNER TO ledgerdesk_keeper;

-- The helpers run only inside the functions above; each of those checks its
-- caller itself.
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA ledgerdesk FROM PUBLIC;
GRANT EXECUTE ON FUNCTION ledgerdesk.create_operator(text, text, boolean, timestamptz),
    ledgerdesk.drop_operator(text), ledgerdesk.set_operator_login(text, boolean),
    ledgerdesk.set_operator_password(text, text, timestamptz), ledgerdesk.change_own_password(text),
    ledgerdesk.leave_role(text) TO PUBLIC;
