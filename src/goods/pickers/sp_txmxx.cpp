#include "goods/pickers/sp_txmxx.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "goods/pickers/pickerforms.h"
#include "goods/pickers/pickers_actions.h"
#include "goods/pickers/sp_sp01.h"
#include "goods/pickers/sp_spfind.h"
#include "goods/sp_sp.h"
#include "goods/pickers/sp_spselect.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/report/reportactions.h"
#include "kit/report/rowsource.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_txmxx_frm> sp_txmxx_frm;

namespace {

const QString kFailed = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kKey = u"sp_txmxx_frm"_s;

// The label records as the report engine reads them.
class DataSetRows : public report::RowSource {
public:
    explicit DataSetRows(const dataset::DataSet& d) : m_d(d) {}
    QStringList fieldNames() const override { return m_d.fieldNames(); }
    int rowCount() const override { return m_d.rowCount(); }
    QVariant value(int row, int field) const override { return m_d.value(row, field); }

private:
    const dataset::DataSet& m_d;
};

// The settings dialog of the two label defaults.
class Tsp_txmxxsz_frm : public QDialog {
public:
    explicit Tsp_txmxxsz_frm(QWidget* parent) : QDialog(parent) {
        setObjectName(u"sp_txmxxsz_frm"_s);
        setWindowTitle(u"设置"_s);
        auto* root = new QVBoxLayout(this);
        m_count = new QLineEdit(this);
        m_count->setObjectName(u"Edit92"_s);
        root->addWidget(m_count);
        const char* captions[] = {"商品成本价", "商品进价", "商品报价", "商品最低报价", "商品批发价", "商品零售价", "0"};
        for (int i = 0; i < 7; ++i) {
            auto* r = new QRadioButton(QString::fromUtf8(captions[i]), this);
            r->setObjectName(u"RadioButton%1"_s.arg(i + 1));
            root->addWidget(r);
            m_sources.push_back(r);
        }
        auto* row = new QHBoxLayout;
        root->addLayout(row);
        connect(goods::addToolButton(this, row, "SpeedButton1", u"确定&Y"_s), &QToolButton::clicked, this,
                &Tsp_txmxxsz_frm::save);
        connect(goods::addToolButton(this, row, "SpeedButton2", u"退出&Q"_s), &QToolButton::clicked, this,
                &QDialog::close);
        connect(m_count, &QLineEdit::returnPressed, this, &Tsp_txmxxsz_frm::save);
        ui::guarded(this, kFailed, [this] {
            const goods::LabelSettings s = goods::loadLabelSettings(shell::businessDb());
            m_count->setText(s.sl);
            const int i = s.dj.toInt();
            m_sources[(i >= 1 && i <= 7 ? i : 6) - 1]->setChecked(true);
        });
    }

    goods::LabelOutcome saved;

private:
    void save() {
        QString source = u"6"_s;
        for (int i = 0; i < 7; ++i) {
            if (m_sources[i]->isChecked()) source = QString::number(i + 1);
        }
        goods::LabelOutcome o{1, {}, {}};
        if (!ui::guarded(this, u"保存数据时出现错误!"_s,
                         [&] { o = goods::saveLabelSettings(shell::businessDb(), m_count->text(), source); })) {
            return;
        }
        if (o.ret != 0) {
            ui::information(this, o.message);
            m_count->setFocus();
            return;
        }
        saved = o;
        ui::information(this, u"数据保存成功!"_s);
        accept();
    }

    QLineEdit* m_count;
    std::vector<QRadioButton*> m_sources;
};

}  // namespace

Tsp_txmxx_frm::Tsp_txmxx_frm(QWidget* parent) : MdiChild(parent) {
    setObjectName(u"sp_txmxx_frm"_s);
    setWindowTitle(u"条码信息"_s);
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    connect(goods::addToolButton(this, bar, "SpeedButton2", u"添加商品信息&N"_s), &QToolButton::clicked, this,
            &Tsp_txmxx_frm::SpeedButton2Click);
    connect(goods::addToolButton(this, bar, "SpeedButton4", u"删行&D"_s), &QToolButton::clicked, this,
            &Tsp_txmxx_frm::SpeedButton4Click);
    connect(goods::addToolButton(this, bar, "SpeedButton1", u"删除全部&A"_s), &QToolButton::clicked, this,
            &Tsp_txmxx_frm::SpeedButton1Click);
    connect(goods::addToolButton(this, bar, "N601", u"条码打印"_s), &QToolButton::clicked, this,
            [this] { print(goods::LabelText::Barcode); });
    connect(goods::addToolButton(this, bar, "N602", u"条码(无则打印商品编号)打印"_s), &QToolButton::clicked, this,
            [this] { print(goods::LabelText::BarcodeOrCode); });
    connect(goods::addToolButton(this, bar, "N603", u"商品编号打印"_s), &QToolButton::clicked, this,
            [this] { print(goods::LabelText::Code); });
    connect(goods::addToolButton(this, bar, "SpeedButton12", u"设置&H"_s), &QToolButton::clicked, this,
            &Tsp_txmxx_frm::SpeedButton12Click);
    connect(goods::addToolButton(this, bar, "SpeedButton7", u"退出&Q"_s), &QToolButton::clicked, this,
            &QWidget::close);
    bar->addStretch();
    if (!shell::operatorHasRight(u"03a3f8k5z"_s)) {
        for (const char* n : {"N601", "N602", "N603"}) findChild<QToolButton*>(QString::fromLatin1(n))->hide();
    }
    findChild<QToolButton*>(u"SpeedButton12"_s)->setVisible(shell::operatorHasRight(u"03a3f8k9z"_s));
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    body->addWidget(m_grid, 1);
    auto* side = new QWidget(this);
    side->setLayout(new QVBoxLayout);
    body->addWidget(side);
    m_info = Tsp_sp01_frm::embed(side);
    const dataset::NumberFormats formats = goods::formatsFromGlobals();
    ui::guarded(this, u"加载商品列时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        const auto columns = goods::loginCustomColumns();
        goods::addLabelFields(m_lines, columns, formats);
        goods::addLabelFields(m_labels, columns, formats);
    });
    m_lines.addBeforePost([formats](dataset::DataSet& d, QString& message) {
        return goods::checkLabelLine(d, message, formats);
    });
    m_grid->setDataSet(&m_lines);
    m_grid->setEditableFields({u"dj"_s, u"sl"_s, u"spdwmc"_s, u"sptxm"_s});
    grid::SetupGridSorting(m_grid, {}, u"cli"_s, true);
    grid::SetupGridFooters(m_grid, u"记录数"_s, {}, {}, false);
    grid::SetupGridFooters(m_grid, u"合计"_s, u"sl"_s, gSpSz.slgs, false);
    connect(m_grid, &QAbstractItemView::pressed, this, [this](const QModelIndex& i) {
        if (i.row() < m_lines.rowCount()) m_info->showGoods(m_lines.text(i.row(), m_lines.fieldIndex(u"spbh"_s)));
    });
    ui::guarded(this, kFailed, [this] { defaults = goods::loadLabelSettings(shell::businessDb()); });
}

void Tsp_txmxx_frm::SpeedButton2Click() {
    if (m_lines.state() != dataset::State::Browse) m_lines.post();
    // The label defaults, not whatever an entry form left in the parameters.
    gSpSpbs.sl = defaults.sl;
    gSpSpbs.dj = defaults.dj;
    gSpSpbs.spxzms = goods::kPickLabels;
    gPickTarget = &m_lines;
    gPickEdit = nullptr;
    gScanBarcode.clear();
    if (!sp_spselect_frm) sp_spselect_frm = new Tsp_spselect_frm(this);
    sp_spselect_frm->PickOnce = u"N"_s;
    sp_spselect_frm->exec();
}

void Tsp_txmxx_frm::SpeedButton4Click() {
    if (m_lines.isEmpty()) {
        ui::information(this, u"没有要删除的数据!"_s);
        return;
    }
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    m_lines.moveTo(std::max(0, m_grid->currentIndex().row()));
    m_lines.remove();
}

void Tsp_txmxx_frm::SpeedButton1Click() {
    if (m_lines.isEmpty()) {
        ui::information(this, u"没有要删除的数据!"_s);
        return;
    }
    if (ui::question(this, u"真的要删除全部数据吗?"_s)) m_lines.emptyDataSet();
}

void Tsp_txmxx_frm::SpeedButton12Click() {
    Tsp_txmxxsz_frm dialog(this);
    if (dialog.exec() == QDialog::Accepted) defaults = dialog.saved.saved;
}

report::ReportPreview* Tsp_txmxx_frm::print(goods::LabelText text) {
    if (m_lines.state() != dataset::State::Browse && !m_lines.post()) return nullptr;
    if (!ui::guarded(this, u"打印数据时出现错误!"_s, [&] { goods::expandLabels(m_lines, m_labels, text); })) {
        return nullptr;
    }
    static DataSetRows* rows = nullptr;
    delete rows;
    rows = new DataSetRows(m_labels);
    report::ReportContext ctx;
    ctx.conn = &shell::businessDb();
    ctx.key = kKey;
    ctx.caption = windowTitle();
    ctx.czybh = gSpUser.czybh;
    ctx.czyxm = gSpUser.czyxm;
    ctx.gsmc = gSpGsxx.gsmc;
    return report::printReport(this, ctx, goods::defaultLabelTemplate(), *rows);
}

namespace ld::goods {

report::ReportTemplate defaultLabelTemplate() {
    report::ReportTemplate t;
    t.pageWidth = 210;
    t.pageHeight = 297;
    report::Band& band = t.addBand(report::BandKind::MasterData, 38);
    const auto text = [](const char* name, QRectF rect, const QString& value, double size) {
        report::ReportObject o;
        o.name = QString::fromLatin1(name);
        o.rect = rect;
        o.text = value;
        o.fontSize = size;
        return o;
    };
    band.objects.push_back(text("Memo1", {2, 1, 120, 6}, u"[spmc]"_s, 11));
    band.objects.push_back(text("Memo2", {2, 7, 80, 5}, u"[spgg] [spdwmc]"_s, 9));
    report::ReportObject price = text("Memo3", {90, 7, 40, 5}, u"¥[dj]"_s, 10);
    price.format = u"0.00"_s;
    band.objects.push_back(price);
    report::ReportObject code;
    code.kind = report::ObjectKind::Barcode;
    code.name = u"Barcode1"_s;
    code.rect = {2, 13, 90, 22};
    code.text = u"[sptxm]"_s;
    code.symbology = 20;
    band.objects.push_back(code);
    return t;
}

void registerPickerActions() {
    // The goods list's 查询&F opens the goods search, which hands its
    // statement back to that list.
    Tsp_sp_frm::searchHook = [](Tsp_sp_frm* list) {
        if (!sp_spfind_frm) sp_spfind_frm = new Tsp_spfind_frm(list);
        QPointer<Tsp_sp_frm> target(list);
        sp_spfind_frm->Target = [target](const Statement& s) {
            if (target) target->runList(s);
        };
        sp_spfind_frm->exec();
    };
    shell::registerAction(u"jcxx_txmxx"_s, [] {
        if (!sp_txmxx_frm) sp_txmxx_frm = new Tsp_txmxx_frm;
        shell::showChild(sp_txmxx_frm);
    });
}

}  // namespace ld::goods
