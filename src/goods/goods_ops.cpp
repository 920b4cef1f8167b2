#include "goods/goods_ops.h"

#include <QHash>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtDebug>
#include <cmath>
#include <memory>

#include "database/numbering.h"
#include "kit/picture/picturestore.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

bool isCustomColumnCode(const QString& code) {
    static const QRegularExpression pattern(u"^zd[0-9]{4,9}$"_s);
    return pattern.match(code).hasMatch();
}

std::optional<qint64> readInteger(const QString& text) {
    static const QRegularExpression pattern(u"^[+-]?[0-9]{1,15}$"_s);
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch()) return std::nullopt;
    return t.toLongLong();
}

QStringList commonValues(const QString& cyz) {
    QStringList out;
    for (const QString& line : cyz.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

QString checkCustomValue(CustomValue& v) {
    if (v.zdnr.size() > 100) v.zdnr.truncate(100);
    if (v.bxwcyz == u"Y"_s) {
        v.zdnr = v.zdnr.trimmed();
        if (!v.zdnr.isEmpty() && !commonValues(v.cyz).contains(v.zdnr)) {
            return u"没有这个"_s + v.zdmc + u",请从下拉框中选择!"_s;
        }
    }
    if (v.nx == u"数字"_s && !v.zdnr.trimmed().isEmpty() && !readDecimal(v.zdnr)) {
        return u"您输入的不是小数类型的"_s + v.zdmc + u"!"_s;
    }
    return {};
}


namespace {

bool isNumberKind(const QString& nx) { return nx == u"数字"_s; }

const QStringList kGoodsTables{u"sp_spb"_s,    u"sp_sp_khb"_s,  u"sp_sp_gysb"_s,
                               u"sp_sp_gqtb"_s, u"sp_sp_txmb"_s, u"sp_sp_dwb"_s};

bool isPlainName(const QString& name) {
    static const QRegularExpression pattern(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    return pattern.match(name).hasMatch();
}

QString two(int n) { return u"%1"_s.arg(n, 2, 10, QLatin1Char('0')); }

SaveOutcome refuse(const QString& message, const QString& focus, const QString& page = {}) {
    return {.ret = 1, .message = message, .focus = focus, .page = page};
}

struct NumberBox {
    QString GoodsDraft::* field;
    const char* box;
    const char* name;
    bool price;
};

const NumberBox kNumberBoxes[] = {
    {&GoodsDraft::spcbj, "Edit7", "成本价", true},     {&GoodsDraft::spjj, "Edit8", "进价", true},
    {&GoodsDraft::spbj, "Edit15", "报价", true},       {&GoodsDraft::spzdbj, "Edit16", "最低报价", true},
    {&GoodsDraft::sppfj, "Edit17", "批发价", true},    {&GoodsDraft::spsj, "Edit9", "零售价", true},
    {&GoodsDraft::spkcxx, "Edit6", "库存下限", false}, {&GoodsDraft::spkcsx, "Edit5", "库存上限", false},
    {&GoodsDraft::sphlkcl, "Edit85", "合理库存量", false},
};

// Brings one link table to the draft's rows: stored ids missing from the
// draft are deleted, rows with an id are rewritten, rows without are added.
template <class Row>
void syncRows(db::Connection& c, const QString& table, const QString& spbh, const std::vector<Row>& rows,
              const QStringList& columns, const std::function<QVariantList(const Row&)>& values, bool update) {
    QList<qint64> keep;
    for (const Row& r : rows) {
        if (r.id > 0) keep << r.id;
    }
    if (update) {
        auto q = c.exec(u"SELECT id FROM "_s + table + u" WHERE spbh = ?"_s, {spbh});
        QList<qint64> gone;
        while (q.next()) {
            const qint64 id = q.integer(u"id"_s);
            if (!keep.contains(id)) gone << id;
        }
        for (qint64 id : gone) c.execute(u"DELETE FROM "_s + table + u" WHERE id = ?"_s, {id});
    }
    QStringList marks, sets;
    for (const QString& col : columns) {
        marks << u"?"_s;
        sets << col + u" = ?"_s;
    }
    const QString insertSql = u"INSERT INTO "_s + table + u" (spbh, "_s + columns.join(u", "_s) + u") VALUES (?, "_s +
                              marks.join(u", "_s) + u")"_s;
    const QString updateSql = u"UPDATE "_s + table + u" SET spbh = ?, "_s + sets.join(u", "_s) + u" WHERE id = ?"_s;
    for (const Row& r : rows) {
        QVariantList v{spbh};
        v += values(r);
        if (update && r.id > 0) {
            v << r.id;
            c.execute(updateSql, v);
        } else {
            c.execute(insertSql, v);
        }
    }
}

// The folder store's files of one save: written under temporary names while
// the save runs and given their own names only after it committed, so a
// refused or failed save leaves the folder as it was (the temporary files go
// with this object).
struct StagedPictures {
    std::vector<std::unique_ptr<QSaveFile>> files;
    QStringList emptied;  // files of slots this save empties

    void stage(const GoodsSettings& s, const QString& spbh, const PictureSet& p) {
        const QString folder = pictureFolder(s.lj, spbh);
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        for (int i = 0; i < kPictureSlots; ++i) {
            const QString file = pictureFile(s.lj, spbh, i + 1);
            if (p.jpeg[i].isEmpty()) {
                emptied << file;
                continue;
            }
            auto f = std::make_unique<QSaveFile>(file);
            if (!f->open(QIODevice::WriteOnly) || f->write(p.jpeg[i]) != p.jpeg[i].size())
                throw db::DbError(u"cannot write picture file"_s, {}, file);
            files.push_back(std::move(f));
        }
    }
    // After the commit: the rows are saved, so a file that cannot take its name is only logged.
    void publish() {
        for (const auto& f : files)
            if (!f->commit()) qWarning().noquote() << "picture file not written:" << f->fileName();
        for (const QString& file : emptied)
            if (QFileInfo::exists(file) && !QFile::remove(file)) qWarning().noquote() << "picture file not removed:" << file;
        files.clear();
        emptied.clear();
    }
};

void writeDatabasePictures(db::Connection& c, const QString& spbh, const PictureSet& p, bool urls) {
    QStringList cols, sets;
    QVariantList values;
    for (int i = 1; i <= kPictureSlots; ++i) {
        const QString col = (urls ? u"wz"_s : u"t"_s) + two(i);
        cols << col;
        sets << col + u" = ?"_s;
        if (urls) {
            values << p.urls[i - 1].trimmed();
        } else {
            values << (p.jpeg[i - 1].isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(p.jpeg[i - 1]));
        }
    }
    if (c.exists(u"SELECT 1 FROM sp_sp_gqtb WHERE spbh = ?"_s, {spbh})) {
        QVariantList v = values;
        v << spbh;
        c.execute(u"UPDATE sp_sp_gqtb SET "_s + sets.join(u", "_s) + u" WHERE spbh = ?"_s, v);
    } else {
        QVariantList v{spbh};
        v += values;
        QStringList marks(kPictureSlots + 1, u"?"_s);
        c.execute(u"INSERT INTO sp_sp_gqtb (spbh, "_s + cols.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) +
                      u")"_s,
                  v);
    }
}

}  // namespace

SaveOutcome saveGoods(db::Connection& c, SaveMode mode, GoodsDraft& d, const GoodsSettings& s, const Operator& op,
                      const Confirm& confirm) {
    const bool add = mode == SaveMode::Add;

    // A custom value is posted before anything else, with its own checks.
    for (int i = 0; i < int(d.customValues.size()); ++i) {
        const QString m = checkCustomValue(d.customValues[i]);
        if (!m.isEmpty()) {
            SaveOutcome o = refuse(m, u"DBGridEh33"_s, u"TabSheet1"_s);
            o.customRow = i;
            return o;
        }
    }

    d.spbh = d.spbh.trimmed();
    if (add && s.spbh != 1) {
        if (d.spbh.isEmpty()) return refuse(u"商品编号不能为空!"_s, u"Edit1"_s);
        if (c.exists(u"SELECT 1 FROM sp_spb WHERE spbh = ?"_s, {d.spbh})) {
            return refuse(u"已经存在这个商品编号,请输入另外一个!"_s, u"Edit1"_s);
        }
    }

    d.spmc = d.spmc.trimmed();
    if (d.spmc.isEmpty()) return refuse(u"商品名称不能为空!"_s, u"Edit2"_s);
    if (add) {
        if (c.exists(u"SELECT 1 FROM sp_spb WHERE spmc = ?"_s, {d.spmc}) &&
            !(confirm && confirm(u"已经存在这个商品名称了,还要添加吗?"_s))) {
            SaveOutcome o{.ret = 1, .focus = u"Edit2"_s};
            o.cancelled = true;
            return o;
        }
    } else if (d.spmc.toUpper() != d.storedName.trimmed().toUpper()) {
        if (c.exists(u"SELECT 1 FROM sp_spb WHERE spmc = ? AND spbh <> ?"_s, {d.spmc, d.spbh}) &&
            !(confirm && confirm(u"已经存在这个商品名称了,还要修改吗?"_s))) {
            SaveOutcome o{.ret = 1, .focus = u"Edit2"_s};
            o.cancelled = true;
            return o;
        }
    }

    if (d.spdwmc.trimmed().isEmpty()) return refuse(u"库存单位不能为空!"_s, u"ComboBox1"_s);
    if (!c.exists(u"SELECT 1 FROM sp_dwb WHERE LOWER(dwmc) = LOWER(?)"_s, {d.spdwmc})) {
        return refuse(u"没有这个库存单位,请从下拉框中选择!"_s, u"ComboBox1"_s);
    }

    if (!d.spflmc.isEmpty()) {
        if (!c.exists(u"SELECT 1 FROM sp_flb WHERE flbh = ?"_s, {d.spflbh})) {
            return refuse(u"没有这个分类名称!"_s, u"Edit12"_s);
        }
    } else {
        d.spflbh.clear();
    }

    for (const NumberBox& b : kNumberBoxes) {
        QString& text = d.*(b.field);
        const QString name = QString::fromUtf8(b.name);
        const QString box = QString::fromLatin1(b.box);
        if (text.trimmed().isEmpty()) {
            text = u"0"_s;
        } else {
            const auto v = readDecimal(text);
            if (!v) return refuse(u"您输入的不是小数类型的"_s + name + u"!"_s, box);
            text = formatNumber(*v, b.price ? s.djgs : s.slgs);
            if (readDecimal(text).value_or(0) < 0) return refuse(name + u"不能小于零!"_s, box);
        }
        if (b.field == &GoodsDraft::spkcsx) {
            const double lower = readDecimal(d.spkcxx).value_or(0);
            const double upper = readDecimal(d.spkcsx).value_or(0);
            if (lower > upper && upper > 0) return refuse(u"库存下限不能大于库存上限!"_s, u"Edit6"_s);
        }
    }

    d.mrgysbh = d.mrgysbh.trimmed();
    if (!d.mrgysbh.isEmpty()) {
        auto q = c.exec(u"SELECT wldwmc, ty FROM sp_wldwb WHERE wldwbh = ? LIMIT 1"_s, {d.mrgysbh});
        if (!q.next()) return refuse(u"供应商信息中没有这个默认供应商编号!"_s, u"Edit86"_s);
        if (q.text(u"ty"_s) == u"Y"_s) return refuse(u"这个默认供应商编号已经被停用,不能再用!"_s, u"Edit86"_s);
        d.mrgysmc = q.text(u"wldwmc"_s);
    } else {
        d.mrgysmc.clear();
    }

    if (!d.spzk.trimmed().isEmpty()) {
        const auto v = readDecimal(d.spzk);
        if (!v) return refuse(u"您输入的不是小数类型的折扣(0到1)!"_s, u"Edit88"_s);
        d.spzk = formatNumber(*v, s.tygs);
        const double z = readDecimal(d.spzk).value_or(0);
        if (z < 0) return refuse(u"折扣(0到1)不能小于零!"_s, u"Edit88"_s);
        if (z > 1) return refuse(u"折扣(0到1)不能大于1!"_s, u"Edit88"_s);
    } else {
        d.spzk.clear();
    }

    d.sptxm = d.sptxm.trimmed();

    for (int i = 0; i < int(d.customValues.size()); ++i) {
        const CustomValue& v = d.customValues[i];
        if (v.bt == u"Y"_s && v.zdnr.trimmed().isEmpty()) {
            SaveOutcome o = refuse(v.zdmc + u"是必填项!"_s, u"DBGridEh33"_s, u"TabSheet1"_s);
            o.customRow = i;
            return o;
        }
    }

    // From here on everything is one transaction: the code sequence, the
    // links, the goods row and the picture row go in together or not at all.
    QString failure = u"保存数据时出现错误!"_s;
    try {
        StagedPictures pictures;
        db::Transaction tx(c);
        const QDateTime now = c.serverTime();

        if (add && s.spbh == 1) {
            const QString code = database::nextNumber(c, {.kind = database::NumberKind::Code,
                                                          .digits = s.spbh_ws,
                                                          .key = u"SPBH"_s,
                                                          .prefix = s.spbh_qz,
                                                          .name = u"商品编号"_s,
                                                          .table = u"sp_spb"_s,
                                                          .field = u"spbh"_s});
            if (code.isEmpty()) return refuse(u"生成编号时出现错误!"_s, u"Edit1"_s);
            d.spbh = code;
        }

        const auto link = [](const PartnerLink& l) {
            return QVariantList{l.partner, l.spdj, l.jydw, l.partNumber, l.bz};
        };
        failure = add ? u"保存客户--商品关联信息时出现错误!"_s : u"保存客户--商品关联时出现错误!"_s;
        syncRows<PartnerLink>(c, u"sp_sp_khb"_s, d.spbh, d.customers, {u"khbh"_s, u"spdj"_s, u"jydw"_s, u"khlh"_s, u"bz"_s},
                              link, !add);
        failure = add ? u"保存供应商--商品关联信息时出现错误!"_s : u"保存供应商--商品关联时出现错误!"_s;
        syncRows<PartnerLink>(c, u"sp_sp_gysb"_s, d.spbh, d.suppliers,
                              {u"gysbh"_s, u"spdj"_s, u"jydw"_s, u"gyslh"_s, u"bz"_s}, link, !add);
        failure = u"保存多条码时出现错误!"_s;
        syncRows<ExtraBarcode>(c, u"sp_sp_txmb"_s, d.spbh, d.barcodes, {u"sptxm"_s},
                               [](const ExtraBarcode& b) { return QVariantList{b.sptxm}; }, !add);
        failure = u"保存多单位时出现错误!"_s;
        syncRows<ExtraUnit>(c, u"sp_sp_dwb"_s, d.spbh, d.units, {u"dwmc"_s, u"snone"_s, u"sntwo"_s},
                            [](const ExtraUnit& u) { return QVariantList{u.dwmc, u.snone, u.sntwo}; }, !add);

        failure = u"保存数据时出现错误!"_s;
        const auto num = [](const QString& t) { return QVariant(readDecimal(t).value_or(0)); };
        QList<QPair<QString, QVariant>> cols{
            {u"spmc"_s, d.spmc},           {u"spgg"_s, d.spgg},       {u"sptxm"_s, d.sptxm},
            {u"spdwmc"_s, d.spdwmc},       {u"spflbh"_s, d.spflbh},   {u"spflmc"_s, d.spflmc},
            {u"spcbj"_s, num(d.spcbj)},    {u"spjj"_s, num(d.spjj)},  {u"spbj"_s, num(d.spbj)},
            {u"spzdbj"_s, num(d.spzdbj)},  {u"sppfj"_s, num(d.sppfj)}, {u"spsj"_s, num(d.spsj)},
            {u"spkcxx"_s, num(d.spkcxx)},  {u"spkcsx"_s, num(d.spkcsx)}, {u"sphlkcl"_s, num(d.sphlkcl)},
            {u"mrgysbh"_s, d.mrgysbh},     {u"mrgysmc"_s, d.mrgysmc},
            {u"spzk"_s, d.spzk.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : num(d.spzk)},
            {u"spbdz"_s, d.spbdz ? u"Y"_s : u"N"_s}, {u"spty"_s, d.spty ? u"Y"_s : u"N"_s},
            {u"spms"_s, d.spms},           {u"spbz"_s, d.spbz},
            {u"xg_rbh"_s, op.code},        {u"xg_rxm"_s, op.name},    {u"xg_rq"_s, now},
        };
        if (add) {
            cols << qMakePair(u"cj_rbh"_s, QVariant(op.code)) << qMakePair(u"cj_rxm"_s, QVariant(op.name))
                 << qMakePair(u"cj_rq"_s, QVariant(now));
        }
        QList<QPair<QString, QVariant>> custom;
        for (const CustomValue& v : d.customValues) {
            if (!isCustomColumnCode(v.zdbh)) {
                failure = u"保存自定义列时出现错误!"_s;
                throw db::DbError(u"bad custom column code"_s, {}, v.zdbh);
            }
            const QString col = db::SqlDialect::quoteIdentifier(v.zdbh);
            if (isNumberKind(v.nx)) {
                // An empty number cell is written as NULL: the operator who
                // cleared it must not get the old number back.
                if (v.zdnr.trimmed().isEmpty()) {
                    custom << qMakePair(col, QVariant(QMetaType(QMetaType::Double)));
                    continue;
                }
                custom << qMakePair(col, QVariant(readDecimal(formatNumber(*readDecimal(v.zdnr), s.tygs)).value_or(0)));
            } else {
                custom << qMakePair(col, QVariant(v.zdnr));
            }
        }
        QStringList names, marks, sets;
        QVariantList values;
        for (const auto& [name, value] : cols) {
            names << name;
            marks << u"?"_s;
            sets << name + u" = ?"_s;
            values << value;
        }
        for (const auto& [name, value] : custom) {
            names << name;
            marks << u"?"_s;
            sets << name + u" = ?"_s;
            values << value;
        }
        if (add) {
            values.prepend(d.spbh);
            c.execute(u"INSERT INTO sp_spb (spbh, "_s + names.join(u", "_s) + u") VALUES (?, "_s + marks.join(u", "_s) +
                          u")"_s,
                      values);
        } else {
            values << d.spbh;
            if (c.execute(u"UPDATE sp_spb SET "_s + sets.join(u", "_s) + u" WHERE spbh = ?"_s, values) != 1) {
                throw db::DbError(u"goods row not found"_s);
            }
        }

        if (s.sptp != 0) {
            if (s.wz == 1) {
                writeDatabasePictures(c, d.spbh, d.pictures, true);
            } else if (add || d.picturesChanged) {
                if (s.wz == 0) {
                    writeDatabasePictures(c, d.spbh, d.pictures, false);
                } else {
                    // A code that cannot name a folder (a path separator, "..")
                    // refuses the save rather than dropping the pictures unsaid.
                    const bool anyPicture = std::any_of(std::begin(d.pictures.jpeg), std::end(d.pictures.jpeg),
                                                        [](const QByteArray& b) { return !b.isEmpty(); });
                    if (anyPicture && pictureFolder(s.lj, d.spbh).isEmpty()) {
                        failure = u"商品编号不能用作图片文件夹的名称,图片无法保存,请修改商品编号!"_s;
                        throw db::DbError(u"goods code cannot name a picture folder"_s, {}, d.spbh);
                    }
                    pictures.stage(s, d.spbh, d.pictures);
                }
            }
        }

        tx.commit();
        pictures.publish();
    } catch (const std::exception& e) {
        qWarning().noquote() << "goods save failed:" << e.what();
        return refuse(failure, {});
    }
    SaveOutcome o;
    o.spbh = d.spbh;
    return o;
}

void loadGoodsStep(db::Connection& c, const QString& spbh, LoadStep step, const std::vector<CustomValue>& definitions,
                   const GoodsSettings& s, GoodsDraft& d) {
    const auto links = [&](const QString& table, const QString& key, const QString& part) {
        std::vector<PartnerLink> out;
        auto l = c.exec(u"SELECT a.*, b.wldwmc AS partnername FROM "_s + table +
                            u" a LEFT JOIN sp_wldwb b ON a."_s + key + u" = b.wldwbh WHERE a.spbh = ? ORDER BY a."_s +
                            key + u", a.id"_s,
                        {spbh});
        while (l.next()) {
            out.push_back({.id = l.integer(u"id"_s),
                           .partner = l.text(key),
                           .partnerName = l.text(u"partnername"_s),
                           .spdj = l.number(u"spdj"_s),
                           .jydw = l.text(u"jydw"_s),
                           .partNumber = l.text(part),
                           .bz = l.text(u"bz"_s)});
        }
        return out;
    };
    // The header and the custom values read the item's row; a row another PC
    // deleted meanwhile is a failure of the step that finds it missing.
    const auto goodsRow = [&] {
        auto q = c.exec(u"SELECT * FROM sp_spb WHERE spbh = ?"_s, {spbh});
        if (!q.next()) throw db::DbError(u"goods item not found"_s);
        return q;
    };

    switch (step) {
    case LoadStep::CustomerLinks:
        d.customers = links(u"sp_sp_khb"_s, u"khbh"_s, u"khlh"_s);
        break;
    case LoadStep::SupplierLinks:
        d.suppliers = links(u"sp_sp_gysb"_s, u"gysbh"_s, u"gyslh"_s);
        break;
    case LoadStep::Barcodes: {
        d.barcodes.clear();
        auto b = c.exec(u"SELECT id, sptxm FROM sp_sp_txmb WHERE spbh = ? ORDER BY sptxm, id"_s, {spbh});
        while (b.next()) d.barcodes.push_back({b.integer(u"id"_s), b.text(u"sptxm"_s)});
        break;
    }
    case LoadStep::Units: {
        d.units.clear();
        auto u = c.exec(u"SELECT id, dwmc, snone, sntwo FROM sp_sp_dwb WHERE spbh = ? ORDER BY dwmc, id"_s, {spbh});
        while (u.next()) {
            d.units.push_back({u.integer(u"id"_s), u.text(u"dwmc"_s), u.number(u"snone"_s), u.number(u"sntwo"_s)});
        }
        break;
    }
    case LoadStep::Pictures:
        d.pictures = {};
        if (s.sptp == 0) break;
        if (s.wz == 0 || s.wz == 1) {
            QStringList cols;
            for (int i = 1; i <= kPictureSlots; ++i) cols << (s.wz == 1 ? u"wz"_s : u"t"_s) + two(i);
            auto p = c.exec(u"SELECT "_s + cols.join(u", "_s) + u" FROM sp_sp_gqtb WHERE spbh = ? LIMIT 1"_s, {spbh});
            if (p.next()) {
                for (int i = 0; i < kPictureSlots; ++i) {
                    if (s.wz == 1) {
                        d.pictures.urls[i] = p.value(i).toString();
                    } else {
                        d.pictures.jpeg[i] = p.value(i).toByteArray();
                    }
                }
            }
        } else {
            for (int i = 0; i < kPictureSlots; ++i) {
                const QString file = pictureFile(s.lj, spbh, i + 1);
                QFile f(file);
                if (!file.isEmpty() && f.open(QIODevice::ReadOnly)) d.pictures.jpeg[i] = f.readAll();
            }
        }
        break;
    case LoadStep::Header: {
        auto q = goodsRow();
        const auto price = [&](const char* f) { return formatNumber(q.number(QString::fromLatin1(f)), s.djgs); };
        const auto qty = [&](const char* f) { return formatNumber(q.number(QString::fromLatin1(f)), s.slgs); };
        d.spbh = q.text(u"spbh"_s);
        d.spmc = q.text(u"spmc"_s);
        d.storedName = d.spmc;
        d.spgg = q.text(u"spgg"_s);
        d.sptxm = q.text(u"sptxm"_s);
        d.spdwmc = q.text(u"spdwmc"_s);
        d.spflbh = q.text(u"spflbh"_s);
        d.spflmc = q.text(u"spflmc"_s);
        d.spcbj = price("spcbj");
        d.spjj = price("spjj");
        d.spbj = price("spbj");
        d.spzdbj = price("spzdbj");
        d.sppfj = price("sppfj");
        d.spsj = price("spsj");
        d.spkcxx = qty("spkcxx");
        d.spkcsx = qty("spkcsx");
        d.sphlkcl = qty("sphlkcl");
        d.mrgysbh = q.text(u"mrgysbh"_s);
        d.mrgysmc = q.text(u"mrgysmc"_s);
        d.spzk = q.isNull(u"spzk"_s) ? QString() : formatNumber(q.number(u"spzk"_s), s.tygs);
        d.spbdz = q.text(u"spbdz"_s) == u"Y"_s;
        d.spty = q.text(u"spty"_s) == u"Y"_s;
        d.spms = q.text(u"spms"_s);
        d.spbz = q.text(u"spbz"_s);
        break;
    }
    case LoadStep::CustomValues: {
        auto q = goodsRow();
        const QSqlRecord rec = q.record();
        d.customValues.clear();
        for (CustomValue v : definitions) {
            v.zdnr.clear();
            if (isCustomColumnCode(v.zdbh) && rec.contains(v.zdbh) && !q.isNull(v.zdbh)) {
                v.zdnr = isNumberKind(v.nx) ? formatNumber(q.number(v.zdbh), s.tygs) : q.text(v.zdbh);
            }
            d.customValues.push_back(v);
        }
        break;
    }
    }
}

GoodsDraft loadGoods(db::Connection& c, const QString& spbh, const std::vector<CustomValue>& definitions,
                     const GoodsSettings& s) {
    GoodsDraft d;
    for (LoadStep step : kLoadSteps) loadGoodsStep(c, spbh, step, definitions, s, d);
    return d;
}

QStringList tablesUsingGoods(db::Connection& c) {
    QStringList out;
    for (const QString& t : c.tables()) {
        if (kGoodsTables.contains(t, Qt::CaseInsensitive) || !isPlainName(t)) continue;
        if (c.columns(t).contains(u"spbh"_s, Qt::CaseInsensitive)) out << t;
    }
    return out;
}

Outcome deleteGoods(db::Connection& c, const QString& spbh, const QString& pictureRoot) {
    try {
        db::Transaction tx(c);
        for (const QString& t : tablesUsingGoods(c)) {
            if (c.exists(u"SELECT 1 FROM "_s + db::SqlDialect::quoteIdentifier(t) + u" WHERE spbh = ? LIMIT 1"_s,
                         {spbh})) {
                return {1, kGoodsInUse};
            }
        }
        for (const char* t : {"sp_sp_khb", "sp_sp_gysb", "sp_sp_gqtb", "sp_sp_txmb", "sp_sp_dwb", "sp_spb"}) {
            c.execute(u"DELETE FROM "_s + QString::fromLatin1(t) + u" WHERE spbh = ?"_s, {spbh});
        }
        tx.commit();
    } catch (const std::exception& e) {
        qWarning().noquote() << "goods delete failed:" << e.what();
        return {1, u"删除数据时出现错误!"_s};
    }
    // The folder goes only after the commit, and only inside the picture root.
    picture::deletePictureFolder(pictureRoot, spbh);
    return {};
}

QString pictureFolder(const QString& root, const QString& spbh) {
    if (!picture::isSafeGoodsCode(spbh)) return {};
    return picture::pictureFolder(root) + u"/"_s + spbh;
}

QString pictureFile(const QString& root, const QString& spbh, int slot) {
    if (slot < 1 || slot > kPictureSlots) return {};
    const picture::PictureResult r = picture::picturePath(root, spbh, picture::slotFileName(spbh, slot));
    return r.ok ? r.path : QString();
}

namespace {
const QString kOrder = u" ORDER BY id DESC"_s;
}

Statement recentGoods() { return {u"SELECT * FROM sp_spb ORDER BY id DESC LIMIT 100"_s, {}}; }
Statement allGoods() { return {u"SELECT * FROM sp_spb"_s + kOrder, {}}; }

Statement goodsOfCategory(const QString& flbh) {
    if (flbh.isEmpty() || flbh == u"0000"_s) return allGoods();
    return {u"SELECT * FROM sp_spb WHERE spflbh LIKE ? ESCAPE '\\'"_s + kOrder,
            {db::SqlDialect::startsWithPattern(flbh)}};
}

namespace {

void addContains(db::Where& w, const db::SqlDialect& d, const QString& expr, const QString& text) {
    if (!text.isEmpty()) w.add(d.likeInsensitive(expr), db::SqlDialect::containsPattern(text));
}

void addBarcode(db::Where& w, const db::SqlDialect& d, const QString& text) {
    if (text.isEmpty()) return;
    const QString p = db::SqlDialect::containsPattern(text);
    w.add(u"("_s + d.likeInsensitive(u"sptxm"_s) +
              u" OR EXISTS (SELECT 1 FROM sp_sp_txmb t WHERE t.spbh = sp_spb.spbh AND "_s +
              d.likeInsensitive(u"t.sptxm"_s) + u"))"_s,
          QVariantList{p, p});
}

void addLink(db::Where& w, const db::SqlDialect& d, const QString& table, const QString& key, const QString& part,
             const QString& code, const QString& name, const QString& partNumber) {
    if (code.isEmpty() && name.isEmpty() && partNumber.isEmpty()) return;
    db::Where inner;
    if (!code.isEmpty()) inner.add(u"a."_s + key + u" = ?"_s, code);
    addContains(inner, d, u"b.wldwmc"_s, name);
    addContains(inner, d, u"a."_s + part, partNumber);
    w.add(u"EXISTS (SELECT 1 FROM "_s + table + u" a LEFT JOIN sp_wldwb b ON a."_s + key +
              u" = b.wldwbh WHERE a.spbh = sp_spb.spbh AND "_s + inner.andSql() + u")"_s,
          inner.values());
}

}  // namespace

Statement quickSearch(const db::SqlDialect& d, const QString& spbh, const QString& spmc, const QString& txm) {
    db::Where w;
    addContains(w, d, u"spbh"_s, spbh);
    addContains(w, d, u"spmc"_s, spmc);
    addBarcode(w, d, txm);
    return {u"SELECT * FROM sp_spb"_s + w.sql() + kOrder, w.values()};
}

QByteArray storedPicture(db::Connection& c, int wz, const QString& lj, const QString& spbh, int slot) {
    if (spbh.isEmpty() || !picture::isSafeGoodsCode(spbh)) return {};
    if (wz == 0) return picture::loadPictureBlob(c, spbh, slot);
    QString path;
    if (wz == 1) {
        path = picture::cacheFolder() + u'/' + picture::slotFileName(spbh, slot) + u".jpg"_s;
    } else {
        const picture::PictureResult p = picture::picturePath(lj, spbh, picture::slotFileName(spbh, slot));
        if (!p.ok) return {};
        path = p.path;
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Statement similarNames(const db::SqlDialect& d, const QString& spmc) {
    return {u"SELECT spbh, spmc FROM sp_spb WHERE "_s + d.likeInsensitive(u"spmc"_s) + u" ORDER BY id DESC LIMIT 5"_s,
            {db::SqlDialect::containsPattern(spmc)}};
}

Statement searchGoods(const db::SqlDialect& d, const GoodsCriteria& k) {
    db::Where w;
    addContains(w, d, u"spbh"_s, k.spbh);
    addContains(w, d, u"spmc"_s, k.spmc);
    if (!k.flbh.isEmpty() && k.flbh != u"0000"_s) {
        w.add(u"spflbh LIKE ? ESCAPE '\\'"_s, db::SqlDialect::startsWithPattern(k.flbh));
    }
    if (!k.spdwmc.isEmpty()) w.add(u"spdwmc = ?"_s, k.spdwmc);
    addBarcode(w, d, k.txm);
    addContains(w, d, u"spgg"_s, k.spgg);
    addLink(w, d, u"sp_sp_khb"_s, u"khbh"_s, u"khlh"_s, k.khbh, k.khmc, k.khlh);
    addLink(w, d, u"sp_sp_gysb"_s, u"gysbh"_s, u"gyslh"_s, k.gysbh, k.gysmc, k.gyslh);
    if (k.zkFrom && k.zkTo) {
        w.add(u"spzk >= ?"_s, std::min(*k.zkFrom, *k.zkTo));
        w.add(u"spzk <= ?"_s, std::max(*k.zkFrom, *k.zkTo));
    } else if (k.zkFrom) {
        w.add(u"spzk >= ?"_s, *k.zkFrom);
    } else if (k.zkTo) {
        w.add(u"spzk <= ?"_s, *k.zkTo);
    }
    if (!k.spbdz.isEmpty()) w.add(u"spbdz = ?"_s, k.spbdz);
    addContains(w, d, u"spms"_s, k.spms);
    addContains(w, d, u"spbz"_s, k.spbz);
    if (!k.spty.isEmpty()) w.add(u"spty = ?"_s, k.spty);
    if (!k.cj_rbh.isEmpty()) w.add(u"cj_rbh = ?"_s, k.cj_rbh);
    addContains(w, d, u"cj_rxm"_s, k.cj_rxm);
    if (!k.xg_rbh.isEmpty()) w.add(u"xg_rbh = ?"_s, k.xg_rbh);
    addContains(w, d, u"xg_rxm"_s, k.xg_rxm);
    // Upper date bounds are the next day at 00:00, exclusive.
    if (k.cjFrom) w.add(u"cj_rq >= ?"_s, QDateTime(*k.cjFrom, QTime(0, 0)));
    if (k.cjTo) w.add(u"cj_rq < ?"_s, QDateTime(k.cjTo->addDays(1), QTime(0, 0)));
    if (k.xgFrom) w.add(u"xg_rq >= ?"_s, QDateTime(*k.xgFrom, QTime(0, 0)));
    if (k.xgTo) w.add(u"xg_rq < ?"_s, QDateTime(k.xgTo->addDays(1), QTime(0, 0)));
    return {u"SELECT * FROM sp_spb"_s + w.sql() + kOrder, w.values()};
}

QString goodsCaption(const QString& field) {
    static const QList<QPair<QString, QString>> captions{
        {u"spbh"_s, u"商品编号"_s},     {u"spmc"_s, u"商品名称"_s},       {u"spgg"_s, u"商品规格"_s},
        {u"spflmc"_s, u"分类名称"_s},   {u"spdwmc"_s, u"库存单位"_s},     {u"spcbj"_s, u"成本价"_s},
        {u"spjj"_s, u"进价"_s},         {u"spbj"_s, u"报价"_s},           {u"spzdbj"_s, u"最低报价"_s},
        {u"sppfj"_s, u"批发价"_s},      {u"spsj"_s, u"零售价"_s},         {u"spkcxx"_s, u"库存下限"_s},
        {u"spkcsx"_s, u"库存上限"_s},   {u"sphlkcl"_s, u"合理库存量"_s}, {u"mrgysbh"_s, u"默认供应商编号"_s},
        {u"mrgysmc"_s, u"默认供应商名称"_s}, {u"spzk"_s, u"折扣(0到1)"_s}, {u"spbdz"_s, u"不打折"_s},
        {u"spty"_s, u"停用"_s},         {u"sptxm"_s, u"条码"_s},          {u"spms"_s, u"商品描述"_s},
        {u"spbz"_s, u"备注"_s},         {u"cj_rxm"_s, u"创建人"_s},       {u"cj_rq"_s, u"创建日期"_s},
        {u"xg_rxm"_s, u"修改人"_s},     {u"xg_rq"_s, u"修改日期"_s},      {u"spflbh"_s, u"商品分类编号"_s},
        {u"cj_rbh"_s, u"创建人编号"_s}, {u"xg_rbh"_s, u"修改人编号"_s},
    };
    for (const auto& [f, c] : captions) {
        if (f == field) return c;
    }
    return {};
}

int goodsColumnWidth(const QString& field) {
    static const QHash<QString, int> widths{
        {u"spbh"_s, 60},    {u"spmc"_s, 150},    {u"spgg"_s, 80},   {u"spflmc"_s, 80},  {u"spdwmc"_s, 60},
        {u"spcbj"_s, 70},   {u"spjj"_s, 70},     {u"spbj"_s, 70},   {u"spzdbj"_s, 70},  {u"sppfj"_s, 70},
        {u"spsj"_s, 70},    {u"spkcxx"_s, 70},   {u"spkcsx"_s, 70}, {u"sphlkcl"_s, 70}, {u"mrgysbh"_s, 85},
        {u"mrgysmc"_s, 120}, {u"spzk"_s, 60},    {u"spbdz"_s, 40},  {u"spty"_s, 40},    {u"sptxm"_s, 100},
        {u"spms"_s, 250},   {u"spbz"_s, 150},    {u"cj_rxm"_s, 50}, {u"cj_rq"_s, 110},  {u"xg_rxm"_s, 50},
        {u"xg_rq"_s, 110},
    };
    return widths.value(field, 0);
}

}  // namespace ld::goods
