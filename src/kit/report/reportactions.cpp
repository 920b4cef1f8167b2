#include "kit/report/reportactions.h"

#include <QGuiApplication>
#include <QScreen>

#include "kit/report/reportdesigner.h"
#include "kit/report/reportpreview.h"
#include "kit/report/reportstore.h"
#include "kit/report/sp_reportsave.h"
#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

namespace ld::report {

namespace {
const QString kConnectionLost = u"出现错误,可能是数据库连接中断引起的!"_s;

bool loadFor(QWidget* parent, const ReportContext& ctx, ReportTemplate* t) {
    if (!ctx.conn) return true;
    const StoreResult r = LoadReport(*ctx.conn, ctx.key, t);
    if (r.ok) return true;
    ui::information(parent, r.message);
    ui::information(parent, kConnectionLost);
    return false;
}
}  // namespace

ReportPreview* printReport(QWidget* parent, const ReportContext& ctx, const ReportTemplate& fallback,
                           const RowSource& rows, const Variables& variables, const QHash<QString, QString>& memos,
                           const QStringList& hidden) {
    ReportTemplate t = fallback;
    if (!loadFor(parent, ctx, &t)) return nullptr;
    SetReportCompanyName(t, ctx.gsmc);
    setMemo(t, u"YMemo18"_s, ctx.czyxm);
    if (ctx.companyContact) {
        setMemo(t, u"YMemo38"_s, ctx.lxdh);
        setMemo(t, u"YMemo62"_s, ctx.gscz);
    }
    for (auto it = memos.begin(); it != memos.end(); ++it) setMemo(t, it.key(), it.value());
    for (const QString& name : hidden) hideObject(t, name);
    auto* preview = new ReportPreview(layoutReport(t, rows, variables), ctx.caption, parent);
    // The preview is a window of the caller's window (a modal entry form
    // leaves its own windows usable) and comes up whole on its screen, in front.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        preview->resize(preview->size().boundedTo(area.size() - QSize(40, 60)));
        preview->move(area.center() - QPoint(preview->width() / 2, preview->height() / 2));
    }
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

ReportDesigner* designReport(QWidget* parent, const ReportContext& ctx, const ReportTemplate& fallback,
                             const RowSource* rows, const Variables& variables) {
    ReportTemplate t = fallback;
    if (!loadFor(parent, ctx, &t)) return nullptr;
    auto* designer = new ReportDesigner(t, parent);
    designer->setWindowTitle(u"报表设计 - "_s + ctx.caption);
    if (rows) designer->setSampleRows(rows, variables);
    if (!ctx.key.isEmpty()) {
        const Tsp_reportsave_frm::Target target{ctx.conn, ctx.key, ctx.caption, ctx.czybh, ctx.czyxm};
        designer->setSaveHandler([designer, target](const ReportTemplate& designed) {
            sp_reportsave_frm = new Tsp_reportsave_frm(target, designed, designer);
            sp_reportsave_frm->exec();
            delete sp_reportsave_frm;
        });
    }
    designer->show();
    return designer;
}

bool restoreReport(QWidget* parent, const ReportContext& ctx) {
    if (!ui::question(parent, u"将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?"_s)) return false;
    if (!ctx.conn) return false;
    const StoreResult r = RestoreReport(*ctx.conn, ctx.key, ctx.czybh, ctx.czyxm);
    if (!r.ok) {
        ui::information(parent, r.message);
        ui::information(parent, kConnectionLost);
        return false;
    }
    // No stored row means the initial template is in use already: restored as well.
    ui::information(parent, u"恢复初始报表成功!"_s);
    return true;
}

}  // namespace ld::report
