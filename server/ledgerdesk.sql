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

-- The role of operator p_code of the caller's set, for its administrator
-- alone; p_not_administrator, when given, refuses the administrator's own.
CREATE OR REPLACE FUNCTION ledgerdesk.managed_operator(p_code text, p_not_administrator text) RETURNS text
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_role text := ledgerdesk.own_operator(ledgerdesk.administered_set(), p_code);
BEGIN
    IF lower(p_code) = '00000' AND p_not_administrator IS NOT NULL THEN
        RAISE EXCEPTION '%', p_not_administrator USING ERRCODE = 'LD000';
    END IF;
    RETURN v_role;
END
$$;

CREATE OR REPLACE FUNCTION ledgerdesk.drop_operator(p_code text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    EXECUTE format('DROP ROLE %I', ledgerdesk.managed_operator(p_code, '系统管理员不能删除!'));
END
$$;

-- Stops an operator (no login, and out of the working operators' role, so
-- that a session already open loses its access at its next statement) or
-- lets them work again.
CREATE OR REPLACE FUNCTION ledgerdesk.set_operator_login(p_code text, p_can_login boolean) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_role text := ledgerdesk.managed_operator(p_code, '系统管理员不能停用!');
    v_working text := current_database() || '-working';
BEGIN
    IF p_can_login THEN
        EXECUTE format('ALTER ROLE %I LOGIN', v_role);
        EXECUTE format('GRANT %I TO %I', v_working, v_role);
    ELSE
        EXECUTE format('ALTER ROLE %I NOLOGIN', v_role);
        EXECUTE format('REVOKE %I FROM %I', v_working, v_role);
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION ledgerdesk.set_operator_password(p_code text, p_verifier text,
                                                            p_valid_until timestamptz) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_role text := ledgerdesk.managed_operator(p_code, NULL);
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

-- Refuses every caller but a superuser of the server.
CREATE OR REPLACE FUNCTION ledgerdesk.require_superuser() RETURNS void
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN
        RAISE EXCEPTION '只有数据库服务器的超级用户可以建立账套的登录名' USING ERRCODE = 'LD000';
    END IF;
END
$$;

-- Makes the role p_role (no login) carrying p_mark, unless it is there with
-- that mark already.
CREATE OR REPLACE FUNCTION ledgerdesk.ensure_set_role(p_role text, p_mark text) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT ledgerdesk.marked_role(p_role, p_mark) THEN
        EXECUTE format('CREATE ROLE %I NOLOGIN', p_role);
        EXECUTE format('COMMENT ON ROLE %I IS %L', p_role, p_mark);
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
    PERFORM ledgerdesk.require_superuser();
    IF v_set !~ '^[a-z][a-z0-9_]{0,47}$' THEN
        RAISE EXCEPTION '数据库名称不合法: %', v_set USING ERRCODE = 'LD000';
    END IF;
    IF p_password IS NULL OR length(p_password) < 8 THEN
        RAISE EXCEPTION '系统管理员的密码至少要有8个字符' USING ERRCODE = 'LD000';
    END IF;
    PERFORM ledgerdesk.ensure_set_role(v_set, ledgerdesk.mark(v_set, 'logins'));
    PERFORM ledgerdesk.ensure_set_role(v_set || '-working', ledgerdesk.mark(v_set, 'working operators'));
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

-- The rights of the account set's working operators (of its logins' role
-- where the server's administrator never made that role) on each of its
-- tables, one by one: the business tables read and written; the tables the
-- administrator keeps (operators, rights, initial passwords, version,
-- company) read only, the password column not at all; the operation log
-- read and added to, never changed; of the system settings every row read
-- and only those the operators' own commands keep (the numbering of goods,
-- staff, partners and goods structures, and the cost method) written, which
-- the server holds them to row by row. Runs with the caller's rights: the
-- set's administrator (the tables' owner) in each step that makes or
-- changes tables and at each of their logins, or the server's superuser.
CREATE OR REPLACE FUNCTION ledgerdesk.grant_operator_rights() RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
    v_group text := current_database() || '-working';
    v_kept text[] := ARRAY['sp_czyb', 'sp_jsqxb', 'sp_xtqxb', 'sp_czycsmmb', 'sp_xtbb', 'sp_gsxxb'];
    v_keys text[] := ARRAY['spbh', 'rybh', 'wldwbh', 'gzbh', 'spcbjsfs'];
    v_own text;
    t text;
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = v_group) THEN
        v_group := v_set;
    END IF;
    FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY tablename LOOP
        IF t = ANY (v_kept) OR t = 'sp_czrzb' THEN
            EXECUTE format('REVOKE ALL ON public.%I FROM %I', t, v_group);
        END IF;
        IF t = 'sp_czyb' THEN
            EXECUTE format('GRANT SELECT (%s) ON public.%I TO %I',
                           (SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute
                             WHERE attrelid = format('public.%I', t)::regclass AND attnum > 0
                               AND NOT attisdropped AND lower(attname) <> 'mm'),
                           t, v_group);
        ELSIF t = ANY (v_kept) THEN
            EXECUTE format('GRANT SELECT ON public.%I TO %I', t, v_group);
        ELSIF t = 'sp_czrzb' THEN
            EXECUTE format('GRANT SELECT, INSERT ON public.%I TO %I', t, v_group);
        ELSE
            EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON public.%I TO %I', t, v_group);
        END IF;
    END LOOP;
    -- Numbers are drawn, never set back.
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', v_group);
    EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %I', v_group);
    IF to_regclass('public.sp_szb') IS NULL THEN
        RETURN;
    END IF;
    -- The policies are made again only when they are missing or name other
    -- rows: changing them locks the table against every PC for a moment.
    -- The server shows the write policy's list as
    -- "... ANY (ARRAY['spbh'::character varying, ...])".
    IF (SELECT relrowsecurity FROM pg_class WHERE oid = 'public.sp_szb'::regclass)
       AND EXISTS (SELECT FROM pg_policies WHERE schemaname = 'public' AND tablename = 'sp_szb'
                      AND policyname = 'operators_read' AND qual = 'true' AND v_group::name = ANY (roles))
       AND EXISTS (SELECT FROM pg_policies p WHERE schemaname = 'public' AND tablename = 'sp_szb'
                      AND policyname = 'operators_write' AND v_group::name = ANY (roles)
                      AND (SELECT bool_and(strpos(p.qual, quote_literal(k) || '::') > 0) FROM unnest(v_keys) k)
                      AND length(p.qual) - length(replace(p.qual, '''', '')) = 2 * cardinality(v_keys)) THEN
        RETURN;
    END IF;
    v_own := format('gjz IN (%s)', (SELECT string_agg(quote_literal(k), ', ') FROM unnest(v_keys) k));
    ALTER TABLE public.sp_szb ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS operators_read ON public.sp_szb;
    DROP POLICY IF EXISTS operators_write ON public.sp_szb;
    EXECUTE format('CREATE POLICY operators_read ON public.sp_szb FOR SELECT TO %I USING (true)', v_group);
    EXECUTE format('CREATE POLICY operators_write ON public.sp_szb FOR ALL TO %I USING (%s) WITH CHECK (%s)',
                   v_group, v_own, v_own);
END
$$;

-- Holds the role p_role to its place: no server right, a member of the
-- roles p_groups alone, and with no members but p_members. What a login
-- holding CREATEROLE once gave it (other roles, predefined ones included,
-- and members of its own) goes.
CREATE OR REPLACE FUNCTION ledgerdesk.confine_role(p_role text, p_groups text[], p_members text[]) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    m record;
BEGIN
    EXECUTE format('ALTER ROLE %I NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS', p_role);
    FOR m IN SELECT g.rolname AS grp, r.rolname AS mem, pg_get_userbyid(a.grantor) AS grantor
               FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid JOIN pg_roles r ON r.oid = a.member
              WHERE (r.rolname = p_role AND g.rolname <> ALL (p_groups))
                 OR (g.rolname = p_role AND r.rolname <> ALL (p_members)) LOOP
        EXECUTE format('REVOKE %I FROM %I GRANTED BY %I', m.grp, m.mem, m.grantor);
    END LOOP;
END
$$;

-- Takes the existing role p_role as the account set's, with the mark
-- p_mark, refusing a predefined role and one that carries any other mark;
-- then confines it (see confine_role).
CREATE OR REPLACE FUNCTION ledgerdesk.adopt_role(p_role text, p_mark text, p_groups text[],
                                                 p_members text[]) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_mark text := (SELECT shobj_description(oid, 'pg_authid') FROM pg_roles WHERE rolname = p_role);
BEGIN
    IF starts_with(p_role, 'pg_') OR (v_mark IS NOT NULL AND v_mark <> p_mark) THEN
        RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', p_role USING ERRCODE = 'LD000';
    END IF;
    EXECUTE format('COMMENT ON ROLE %I IS %L', p_role, p_mark);
    PERFORM ledgerdesk.confine_role(p_role, p_groups, p_members);
END
$$;

-- Drops the group an earlier set-up made every administrator a member of,
-- once it has no member left and owns nothing.
CREATE OR REPLACE FUNCTION ledgerdesk.drop_former_admins() RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'ledgerdesk_admins')
       AND NOT EXISTS (SELECT FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                        WHERE g.rolname = 'ledgerdesk_admins') THEN
        BEGIN
            DROP ROLE ledgerdesk_admins;
        EXCEPTION WHEN dependent_objects_still_exist THEN
            RAISE NOTICE 'ledgerdesk_admins still owns objects or rights in another database and stays';
        END;
    END IF;
END
$$;

-- Run once by the server's superuser in the database of an account set
-- that an earlier set-up made (its administrator holding CREATEROLE and a
-- member of ledgerdesk_admins, its roles unmarked, its operators granted
-- every table), after the catalog's step: brings it under the rules above
-- in one transaction, or refuses with nothing changed. Only roles that are
-- really this set's are taken: its logins' role (a member of no other role,
-- so no other set's operator), its administrator and the operators its
-- table sp_czyb lists (each a member of its logins' role); a role another
-- set has marked is refused.
CREATE OR REPLACE FUNCTION ledgerdesk.adopt_account_set() RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    v_set text := current_database();
    v_admin text := current_database() || '_00000';
    v_working text := current_database() || '-working';
    v_members text[] := ARRAY[]::text[];
    v_workers text[] := ARRAY[]::text[];
    v_role text;
    o record;
BEGIN
    PERFORM ledgerdesk.require_superuser();
    IF to_regclass('public.sp_czyb') IS NULL THEN
        RAISE EXCEPTION '数据库 % 不是账套数据库', v_set USING ERRCODE = 'LD000';
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = v_set)
       OR EXISTS (SELECT FROM pg_auth_members a JOIN pg_roles r ON r.oid = a.member WHERE r.rolname = v_set) THEN
        RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', v_set USING ERRCODE = 'LD000';
    END IF;
    -- The operators with a role: codes of letters and digits alone, since
    -- any other could name a role of another set.
    FOR o IN SELECT r.rolname, c.sfty FROM public.sp_czyb c JOIN pg_roles r ON r.rolname = v_set || '_' || lower(c.czybh)
              WHERE c.czybh ~ '^[A-Za-z0-9]{1,14}$' ORDER BY c.czybh LOOP
        IF NOT EXISTS (SELECT FROM pg_auth_members a JOIN pg_roles g ON g.oid = a.roleid
                         JOIN pg_roles r ON r.oid = a.member WHERE g.rolname = v_set AND r.rolname = o.rolname) THEN
            RAISE EXCEPTION '数据库服务器上已有登录名 %,它不属于此账套,不能使用!', o.rolname USING ERRCODE = 'LD000';
        END IF;
        v_members := v_members || o.rolname::text;
        IF o.rolname <> v_admin AND o.sfty IS DISTINCT FROM 'Y' THEN
            v_workers := v_workers || o.rolname::text;
        END IF;
    END LOOP;
    IF NOT v_admin = ANY (v_members) THEN
        RAISE EXCEPTION '数据库服务器上没有系统管理员的登录名: %', v_admin USING ERRCODE = 'LD000';
    END IF;
    IF (SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = v_set) <> v_admin THEN
        RAISE EXCEPTION '账套数据库 % 不属于系统管理员的登录名 %,请按说明设置数据库服务器!', v_set, v_admin
            USING ERRCODE = 'LD000';
    END IF;
    PERFORM ledgerdesk.ensure_set_role(v_working, ledgerdesk.mark(v_set, 'working operators'));
    PERFORM ledgerdesk.confine_role(v_working, ARRAY[]::text[], v_workers);
    PERFORM ledgerdesk.adopt_role(v_set, ledgerdesk.mark(v_set, 'logins'), ARRAY[]::text[], v_members);
    EXECUTE format('ALTER ROLE %I NOLOGIN', v_set);
    PERFORM ledgerdesk.adopt_role(v_admin, ledgerdesk.mark(v_set, 'operator 00000'),
                                  ARRAY[v_set, 'ledgerdesk_catalog'], ARRAY[]::text[]);
    FOREACH v_role IN ARRAY v_members LOOP
        CONTINUE WHEN v_role = v_admin;
        PERFORM ledgerdesk.adopt_role(v_role, ledgerdesk.mark(v_set, 'operator ' || substr(v_role, length(v_set) + 2)),
                                      CASE WHEN v_role = ANY (v_workers) THEN ARRAY[v_set, v_working] ELSE ARRAY[v_set] END,
                                      ARRAY[]::text[]);
        IF v_role = ANY (v_workers) THEN
            EXECUTE format('GRANT %I TO %I', v_working, v_role);
        ELSE
            EXECUTE format('ALTER ROLE %I NOLOGIN', v_role);
        END IF;
    END LOOP;
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', v_set);
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', v_set, v_set);
    -- What the earlier set-up granted the logins' role on every table (views
    -- included) and sequence goes; the working operators' role gets this
    -- version's rights.
    FOR v_role IN SELECT relname FROM pg_class
                   WHERE relnamespace = 'public'::regnamespace AND relkind IN ('r', 'p', 'v', 'm', 'f') LOOP
        EXECUTE format('REVOKE ALL ON public.%I FROM %I', v_role, v_set);
    END LOOP;
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', v_set);
    PERFORM ledgerdesk.grant_operator_rights();
    PERFORM ledgerdesk.drop_former_admins();
END
$$;

-- Gives every function of the schema to the keeper: run at the end of this
-- file and of server/catalog.sql.
CREATE OR REPLACE PROCEDURE ledgerdesk.keep_functions()
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    f regprocedure;
BEGIN
    FOR f IN SELECT p.oid FROM pg_proc p WHERE p.pronamespace = 'ledgerdesk'::regnamespace AND p.prokind = 'f' LOOP
        EXECUTE format('ALTER FUNCTION %s OWNER TO ledgerdesk_keeper', f);
    END LOOP;
    ALTER PROCEDURE ledgerdesk.keep_functions() OWNER TO ledgerdesk_keeper;
END
$$;
CALL ledgerdesk.keep_functions();

-- The helpers run only inside the functions above; each of those checks its
-- caller itself. The working operators' rights are granted with the
-- caller's own rights, so anyone may call that one.
REVOKE ALL ON ALL ROUTINES IN SCHEMA ledgerdesk FROM PUBLIC;
GRANT EXECUTE ON FUNCTION ledgerdesk.create_operator(text, text, boolean, timestamptz),
    ledgerdesk.drop_operator(text), ledgerdesk.set_operator_login(text, boolean),
    ledgerdesk.set_operator_password(text, text, timestamptz), ledgerdesk.change_own_password(text),
    ledgerdesk.leave_role(text), ledgerdesk.grant_operator_rights() TO PUBLIC;
