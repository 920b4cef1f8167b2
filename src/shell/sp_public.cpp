#include "shell/sp_public.h"

#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>
#include <algorithm>

#include "kit/report/reportdesigner.h"
#include "kit/report/reportstore.h"
#include "kit/report/sp_reportsave.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;

namespace ld::shell {

namespace {
QPointer<report::ReportDesigner> gDesigner;
// Counts the designers opened: a designer closed late (its deletion runs
// after the next one opened) must not empty the globals of the next one.
quint64 gDesignerSerial = 0;
}  // namespace

QString GetStockUnitCost(const QString& ckmc, const QString& spbh, QWidget* parent) {
    QString result;
    Outcome o;
    try {
        o = stockUnitCost(businessDb(), ckmc, spbh, &result);
    } catch (const std::exception& e) {
        // No business connection at all: still an answer, never a throw.
        ui::logFault(e);
        o = {1, kNoReturnValue};
    }
    if (!o.ok()) {
        ui::information(parent, o.message);
        return u"N"_s;
    }
    return result;
}

void BuildCodeTree(const QString& rootCaption, QTreeWidget* tree, const QList<QPair<QString, QString>>& rows) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList{rootCaption});
    root->setData(0, Qt::UserRole, kCodeTreeRoot);
    // Shorter codes first, so every parent exists before its children, and
    // siblings (codes of one length) arrive in code order.
    QList<QPair<QString, QString>> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
    });
    QHash<QString, QTreeWidgetItem*> byCode{{kCodeTreeRoot, root}};
    byCode.reserve(sorted.size() + 1);
    for (const auto& [code, name] : sorted) {
        if (code == kCodeTreeRoot || byCode.contains(code)) continue;
        QTreeWidgetItem* parent = code.size() > 4 ? byCode.value(code.left(code.size() - 4), root) : root;
        auto* item = new QTreeWidgetItem(parent, QStringList{name});
        item->setData(0, Qt::UserRole, code);
        byCode.insert(code, item);
    }
    root->setExpanded(true);
}

report::ReportContext reportContext(const QString& key, const QString& caption) {
    return {.conn = hasBusinessDb() ? &businessDb() : nullptr,
            .key = key,
            .caption = caption,
            .czybh = gSpUser.czybh,
            .czyxm = gSpUser.czyxm,
            .gsmc = gSpGsxx.gsmc,
            .lxdh = gSpGsxx.lxdh,
            .gscz = gSpGsxx.gscz};
}

void SetReportCompanyName(report::ReportTemplate& t) { report::SetReportCompanyName(t, gSpGsxx.gsmc); }

report::ReportDesigner* designReport(QWidget* parent, const QString& key, const QString& caption,
                                     const report::ReportTemplate& fallback, const report::RowSource* rows,
                                     const report::Variables& variables) {
    // One designer at a time: the globals belong to the form that opened it.
    if (gDesigner) gDesigner->close();
    gReportKey = key;
    gReportCaption = caption;
    auto clearGlobals = qScopeGuard([] {
        gReportKey.clear();
        gReportCaption.clear();
    });
    report::ReportDesigner* d = report::designReport(parent, reportContext(key, caption), fallback, rows, variables);
    if (!d) return nullptr;
    d->setObjectName(u"frDesigner1"_s);
    d->setSaveHandler([d](const report::ReportTemplate& designed) { frDesigner1SaveReport(d, designed); });
    d->hide();
    d->setWindowModality(Qt::ApplicationModal);
    d->show();
    QObject::connect(d, &QObject::destroyed, [serial = ++gDesignerSerial] {
        if (serial != gDesignerSerial) return;
        gReportKey.clear();
        gReportCaption.clear();
    });
    gDesigner = d;
    clearGlobals.dismiss();
    return d;
}

report::ReportDesigner* frDesigner1() { return gDesigner.data(); }

void frDesigner1SaveReport(QWidget* designer, const report::ReportTemplate& designed) {
    if (gReportKey.isEmpty()) return;
    const Tsp_reportsave_frm::Target target{hasBusinessDb() ? &businessDb() : nullptr, gReportKey, gReportCaption,
                                            gSpUser.czybh, gSpUser.czyxm};
    sp_reportsave_frm = new Tsp_reportsave_frm(target, designed, designer);
    sp_reportsave_frm->exec();
    delete sp_reportsave_frm;
}

}  // namespace ld::shell
