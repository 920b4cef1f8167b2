#include "goods/columns_ops.h"

#include <QRegularExpression>
#include <QtDebug>

#include "goods/goods_ops.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

QStringList columnKinds() { return {u"数字"_s, u"文字(100以内)"_s, u"文字(1000以内)"_s}; }

namespace {

ColumnOutcome refuse(const QString& message, const QString& focus) { return {1, message, focus, {}}; }

int lengthOf(const QString& nx) {
    if (nx == u"数字"_s) return 8;
    return nx == u"文字(1000以内)"_s ? 1000 : 100;
}

QString sqlKindOf(const QString& nx) { return nx == u"数字"_s ? u"float"_s : u"nvarchar"_s; }

QString flag(bool on) { return on ? u"Y"_s : u"N"_s; }

QVariant optionalInt(const QString& text) {
    const auto v = readInteger(text);
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::LongLong));
}

ColumnDefinition readDefinition(db::Query& q) {
    return {.id = q.integer(u"id"_s),
            .zdbh = q.text(u"zdbh"_s),
            .zdmc = q.text(u"zdmc"_s),
            .nx = q.text(u"nx"_s),
            .xskd = q.text(u"xskd"_s),
            .px = q.isNull(u"px"_s) ? QString() : QString::number(q.integer(u"px"_s)),
            .mrz = q.text(u"mrz"_s),
            .bt = q.text(u"bt"_s) == u"Y"_s,
            .zdjzbxs = q.text(u"zdjzbxs"_s) == u"Y"_s,
            .bxwcyz = q.text(u"bxwcyz"_s) == u"Y"_s,
            .cyz = q.text(u"cyz"_s)};
}

}  // namespace

QString nextColumnCode(db::Connection& c) {
    qint64 highest = 0;
    auto q = c.exec(u"SELECT zdbh FROM sp_sp_columnb"_s);
    while (q.next()) {
        const QString code = q.text(u"zdbh"_s);
        if (isCustomColumnCode(code)) highest = std::max(highest, code.mid(2).toLongLong());
    }
    const QStringList existing = c.columns(u"sp_spb"_s);
    QString code;
    do {
        code = u"zd"_s + QString::number(++highest).rightJustified(4, u'0');
    } while (existing.contains(code, Qt::CaseInsensitive));
    return code;
}

ColumnOutcome checkColumnDefinition(db::Connection& c, ColumnDefinition& d, bool add, const QString& storedName,
                                    const QString& tygs) {
    if (d.zdmc.isEmpty()) return refuse(u"列名称不能为空!"_s, u"Edit11"_s);
    if (add || d.zdmc.toUpper() != storedName.toUpper()) {
        const QString sql = add ? u"SELECT 1 FROM sp_sp_columnb WHERE zdmc = ?"_s
                                : u"SELECT 1 FROM sp_sp_columnb WHERE zdmc = ? AND id <> ?"_s;
        if (c.exists(sql, add ? QVariantList{d.zdmc} : QVariantList{d.zdmc, d.id})) {
            return refuse(u"已经存在这个列名称,请输入另外一个!"_s, u"Edit11"_s);
        }
    }
    if (d.nx.isEmpty()) return refuse(u"列类型不能为空!"_s, u"ComboBox1"_s);
    if (!columnKinds().contains(d.nx)) return refuse(u"没有这个列类型,请从下拉框中选择!"_s, u"ComboBox1"_s);

    if (d.xskd.trimmed().isEmpty()) return refuse(u"显示宽度不能为空!"_s, u"ComboBox2"_s);
    const auto width = readInteger(d.xskd);
    if (!width) return refuse(u"您输入的不是整数类型的显示宽度!"_s, u"ComboBox2"_s);
    if (*width < 0) return refuse(u"显示宽度不能小于零!"_s, u"ComboBox2"_s);
    if (*width > 999) return refuse(u"显示宽度不能大于999!"_s, u"ComboBox2"_s);
    d.xskd = QString::number(*width);

    if (!d.px.trimmed().isEmpty()) {
        const auto order = readInteger(d.px);
        if (!order) return refuse(u"您输入的不是整数类型的显示序号!"_s, u"ComboBox3"_s);
        if (*order < 0) return refuse(u"显示序号不能小于零!"_s, u"ComboBox3"_s);
        if (*order > 999) return refuse(u"显示序号不能大于999!"_s, u"ComboBox3"_s);
        d.px = QString::number(*order);
    } else {
        d.px.clear();
    }

    const bool number = d.nx == u"数字"_s;
    d.mrz = d.mrz.trimmed();
    if (number && !d.mrz.isEmpty()) {
        const auto v = readDecimal(d.mrz);
        if (!v) return refuse(u"由于列类型选择了数字,请输入小数类型的默认值!"_s, u"Edit12"_s);
        d.mrz = formatNumber(*v, tygs);
    }

    QStringList lines;
    for (const QString& line : d.cyz.split(u'\n')) {
        QString t = line.trimmed();
        if (t.isEmpty()) continue;
        if (number) {
            const auto v = readDecimal(t);
            if (!v) return refuse(u"由于列类型选择了数字,请输入小数类型的常用值!"_s, u"Memo1"_s);
            t = formatNumber(*v, tygs);
        }
        lines << t;
    }
    d.cyz = lines.join(u'\n');
    if (d.bxwcyz && lines.isEmpty()) return refuse(u"由于选择了必须为常用值,请在常用值框中输入内容!"_s, u"Memo1"_s);
    return {};
}

ColumnOutcome addCustomColumn(db::Connection& c, ColumnDefinition& d, const QString& tygs) {
    ColumnOutcome o = checkColumnDefinition(c, d, true, {}, tygs);
    if (o.ret != 0) return o;
    try {
        d.zdbh = nextColumnCode(c);
    } catch (const std::exception& e) {
        qWarning().noquote() << "custom column code failed:" << e.what();
        return refuse(u"自动生成列编号时出现错误!"_s, u"Edit10"_s);
    }
    if (!isCustomColumnCode(d.zdbh)) return refuse(u"自动生成列编号时出现错误!"_s, u"Edit10"_s);

    const db::SqlDialect& dialect = c.dialect();
    const QString type = d.nx == u"数字"_s ? dialect.floatType() : dialect.textType();
    const QString alter = dialect.addColumnSql(u"sp_spb"_s, d.zdbh, type);
    QString failure = u"保存记录时出现错误!"_s;
    try {
        db::Transaction tx(c);
        c.execute(u"INSERT INTO sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, mrz, bt, zdjzbxs, bxwcyz, cyz) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {d.zdbh, d.zdmc, d.nx, sqlKindOf(d.nx), lengthOf(d.nx), d.xskd.toInt(), optionalInt(d.px), d.mrz,
                   flag(d.bt), flag(d.zdjzbxs), flag(d.bxwcyz), d.cyz});
        failure = u"sp_spb表创建列时出现错误!"_s;
        c.execute(alter);
        failure = u"保存数据时出现错误!"_s;
        tx.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "custom column add failed:" << e.what();
        return refuse(failure, {});
    }
    o.zdbh = d.zdbh;
    return o;
}

ColumnOutcome updateCustomColumn(db::Connection& c, ColumnDefinition& d, const QString& storedName,
                                 const QString& tygs) {
    // The code and the kind (with the type and length that follow from it)
    // name and type the column of sp_spb: they stay as they were added and
    // are not written, so that an operator's own login on a server, which may
    // change the rest of a definition, changes one too. The values are
    // checked against the stored kind.
    const QVariant kind = c.scalar(u"SELECT nx FROM sp_sp_columnb WHERE id = ?"_s, {d.id});
    if (kind.isValid()) d.nx = kind.toString();
    ColumnOutcome o = checkColumnDefinition(c, d, false, storedName, tygs);
    if (o.ret != 0) return o;
    QString failure = u"保存记录时出现错误!"_s;
    try {
        db::Transaction tx(c);
        const int n = c.execute(u"UPDATE sp_sp_columnb SET zdmc = ?, xskd = ?, px = ?, mrz = ?, bt = ?, zdjzbxs = ?, "
                                "bxwcyz = ?, cyz = ? WHERE id = ?"_s,
                                {d.zdmc, d.xskd.toInt(), optionalInt(d.px), d.mrz, flag(d.bt), flag(d.zdjzbxs),
                                 flag(d.bxwcyz), d.cyz, d.id});
        if (n != 1) throw db::DbError(u"definition not found"_s);
        failure = u"保存数据时出现错误!"_s;
        tx.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "custom column update failed:" << e.what();
        return refuse(failure, {});
    }
    o.zdbh = d.zdbh;
    return o;
}

ColumnOutcome deleteCustomColumn(db::Connection& c, qint64 id) {
    QString failure = u"删除数据时出现错误,请按全部按钮进行刷新!"_s;
    try {
        db::Transaction tx(c);
        const QString code = c.scalar(u"SELECT zdbh FROM sp_sp_columnb WHERE id = ?"_s, {id}).toString();
        c.execute(u"DELETE FROM sp_sp_columnb WHERE id = ?"_s, {id});
        failure = u"sp_spb表删除列时出现错误,请按全部按钮进行刷新!"_s;
        // Only a code of the program's own shape names a column; anything else
        // was never a column of sp_spb and only its definition goes.
        if (isCustomColumnCode(code) && c.columns(u"sp_spb"_s).contains(code, Qt::CaseInsensitive)) {
            c.execute(c.dialect().dropColumnSql(u"sp_spb"_s, code));
        }
        failure = u"删除数据时出现错误,请按全部按钮进行刷新!"_s;
        tx.commit();
        return {0, {}, {}, code};
    } catch (const std::exception& e) {
        qWarning().noquote() << "custom column delete failed:" << e.what();
        return refuse(failure, {});
    }
}

std::vector<ColumnDefinition> listColumnDefinitions(db::Connection& c, const QString& where,
                                                    const QVariantList& values) {
    std::vector<ColumnDefinition> out;
    auto q = c.exec(u"SELECT * FROM sp_sp_columnb"_s + where +
                        u" ORDER BY CASE WHEN px IS NULL THEN 0 ELSE 1 END, px, id"_s,
                    values);
    while (q.next()) out.push_back(readDefinition(q));
    return out;
}

std::vector<ColumnDefinition> searchColumnDefinitions(db::Connection& c, const ColumnCriteria& k) {
    const db::SqlDialect& d = c.dialect();
    db::Where w;
    const auto contains = [&](const QString& col, const QString& text) {
        if (!text.isEmpty()) w.add(d.likeInsensitive(col), db::SqlDialect::containsPattern(text));
    };
    contains(u"zdbh"_s, k.zdbh);
    contains(u"zdmc"_s, k.zdmc);
    if (!k.nx.isEmpty()) w.add(u"nx = ?"_s, k.nx);
    contains(u"mrz"_s, k.mrz);
    if (!k.bt.isEmpty()) w.add(u"bt = ?"_s, k.bt);
    if (!k.zdjzbxs.isEmpty()) w.add(u"zdjzbxs = ?"_s, k.zdjzbxs);
    if (!k.bxwcyz.isEmpty()) w.add(u"bxwcyz = ?"_s, k.bxwcyz);
    contains(u"cyz"_s, k.cyz);
    return listColumnDefinitions(c, w.sql(), w.values());
}

CodeNumbering readCodeNumbering(db::Connection& c) { return database::readCodeNumbering(c, u"spbh"_s); }

NumberingOutcome saveCodeNumbering(db::Connection& c, bool automatic, const QString& prefixText,
                                   const QString& digitsText) {
    const database::NumberingCheck check = database::checkCodeNumbering(automatic, prefixText, digitsText);
    if (check.ret != 0) return {1, check.message, check.onPrefix ? u"Edit30"_s : u"Edit31"_s, {}};
    const CodeNumbering n = check.numbering;
    try {
        db::Transaction tx(c);
        database::writeCodeNumbering(c, u"spbh"_s, n);
        tx.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "numbering save failed:" << e.what();
        return {1, u"保存数据时出现错误!"_s, {}, {}};
    }
    return {0, {}, {}, n};
}

}  // namespace ld::goods
