#include "goods/pickers/sp_txmxx.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "goods/pickers/pickerforms.h"
#include "goods/pickers/pickers_actions.h"
#include "goods/pickers/sp_sp01.h"
#include "goods/pickers/sp_gqt.h"
#include "goods/pickers/sp_spfind.h"
#include "goods/sp_sp.h"
#include "goods/pickers/sp_spselect.h"
#include "goods/pickers/sp_spselect02.h"
#include "goods/sp_spadd.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/exportgrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/picklist.h"
#include "kit/grid/sp_xslsz.h"
#include "kit/report/reportactions.h"
#include "kit/report/reportpreview.h"
#include "kit/report/rowsource.h"
#include "kit/ui/commands.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "kit/report/renderer.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/sp_public.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_txmxx_frm> sp_txmxx_frm;

namespace {

const QString kFailed = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kKey = u"sp_txmxx_frm"_s;

// The label records as the report engine reads them.
class DataSetRows final : public report::RowSource {
public:
    explicit DataSetRows(const dataset::DataSet& d) : m_d(d) {}
    QStringList fieldNames() const override { return m_d.fieldNames(); }
    int rowCount() const override { return m_d.rowCount(); }
    QVariant value(int row, int field) const override { return m_d.value(row, field); }

private:
    const dataset::DataSet& m_d;
};

// Names the goods whose barcode text the symbology cannot encode: code,
// name and the text, one per line.
QString unencodedMessage(const dataset::DataSet& labels, const QStringList& bad) {
    QStringList lines;
    const int spbh = labels.fieldIndex(u"spbh"_s), spmc = labels.fieldIndex(u"spmc"_s);
    for (const QString& code : bad) {
        QString goods;
        for (int r = 0; r < labels.rowCount() && goods.isEmpty(); ++r)
            for (int f = 0; f < labels.fieldCount(); ++f)
                if (labels.text(r, f) == code) {
                    goods = (spbh >= 0 ? labels.text(r, spbh) : QString()) + u' ' +
                            (spmc >= 0 ? labels.text(r, spmc) : QString());
                    break;
                }
        lines << goods.trimmed() + u"  ("_s + code + u')';
    }
    return u"以下商品的条码不能按所选的条码类型编码,没有打印条码:\n"_s + lines.join(u'\n');
}

// The settings dialog of the two label defaults.
class Tsp_txmxxsz_frm : public QDialog {
public:
    explicit Tsp_txmxxsz_frm(QWidget* parent) : QDialog(parent) {
        setObjectName(u"sp_txmxxsz_frm"_s);
        setWindowTitle(u"设置"_s);
        auto* root = new QVBoxLayout(this);
        auto* defaults = new QGroupBox(u"默认项"_s, this);
        auto* defaultsRow = new QHBoxLayout(defaults);
        auto* countLabel = new QLabel(u"打印数量"_s, defaults);
        m_count = new QLineEdit(defaults);
        m_count->setObjectName(u"Edit92"_s);
        countLabel->setBuddy(m_count);
        defaultsRow->addWidget(countLabel);
        defaultsRow->addWidget(m_count);
        root->addWidget(defaults);
        auto* prices = new QGroupBox(u"单价"_s, this);
        auto* priceGrid = new QGridLayout(prices);
        const char* captions[] = {"商品成本价", "商品进价", "商品报价", "商品最低报价", "商品批发价", "商品零售价", "0"};
        for (int i = 0; i < 7; ++i) {
            auto* r = new QRadioButton(QString::fromUtf8(captions[i]), prices);
            r->setObjectName(u"RadioButton%1"_s.arg(i + 1));
            priceGrid->addWidget(r, i / 4, i % 4);
            m_sources.push_back(r);
        }
        root->addWidget(prices);
        auto* row = new QHBoxLayout;
        root->addLayout(row);
        connect(goods::addToolButton(this, row, "SpeedButton1", u"确定&Y"_s), &QToolButton::clicked, this,
                &Tsp_txmxxsz_frm::save);
        connect(goods::addToolButton(this, row, "SpeedButton2", u"退出&Q"_s), &QToolButton::clicked, this,
                &QDialog::close);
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

void Tsp_txmxx_frm::postPending() {
    if (m_lines.state() != dataset::State::Browse) m_lines.post();
}

void Tsp_txmxx_frm::N604Click() {
    if (!m_commands->enter(u"N604"_s)) return;
    ui::guarded(this, kFailed, [this] {
        m_designRows = std::make_unique<DataSetRows>(m_labels);
        shell::designReport(this, kKey, windowTitle(), goods::defaultLabelTemplate(), m_designRows.get());
    });
}

void Tsp_txmxx_frm::N6041Click() {
    if (!m_commands->enter(u"N6041"_s)) return;
    ui::guarded(this, kFailed, [this] { report::restoreReport(this, shell::reportContext(kKey, windowTitle())); });
}

void Tsp_txmxx_frm::exportLabels(const QString& withPictures, const QString& baseName) {
    grid::SaveDialog fallback;
    grid::RowPicture pictures;
    if (withPictures == u"Y"_s) {
        pictures = [this](int row) -> QByteArray {
            if (row < 0 || row >= m_lines.rowCount()) return {};
            try {
                return goods::storedPicture(shell::businessDb(), gSpSz.wz, gSpSz.lj,
                                            m_lines.text(row, m_lines.fieldIndex(u"spbh"_s)), 1);
            } catch (const std::exception& e) {
                ui::logFault(e);
                return {};
            }
        };
    }
    ui::guarded(this, u"数据导出时发生错误!"_s, [&] {
        grid::ExportGrid(withPictures, baseName, saveDialog ? saveDialog : &fallback, m_grid, pictures);
    });
}

void Tsp_txmxx_frm::SpeedButton_wglClick() {
    if (!m_commands->enter(u"SpeedButton_wgl"_s)) return;
    postPending();
    Tsp_xslsz_frm dialog(this);
    sp_xslsz_frm = &dialog;
    dialog.Grid = m_grid;
    dialog.LayoutKey = kKey;
    dialog.LayoutCaption = windowTitle();
    dialog.Conn = &shell::businessDb();
    dialog.exec();
    sp_xslsz_frm = nullptr;
}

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
    m_commands = new ui::Commands(this);
    const auto has = [](const char* code) { return shell::rightCheck(QString::fromLatin1(code)); };
    auto* printButton = goods::addToolButton(this, bar, "SpeedButton6", u"打印&P"_s);
    auto* exportButton = goods::addToolButton(this, bar, "SpeedButton78", u"导出&C"_s);
    auto* settings = goods::addToolButton(this, bar, "SpeedButton12", u"设置&H"_s);
    m_commands->bind(settings, m_commands->add(settings->objectName(), settings->text(), has("03a3f8k9z"), this,
                                               &Tsp_txmxx_frm::SpeedButton12Click));
    auto* columns = goods::addToolButton(this, bar, "SpeedButton_wgl", u"网格列&T"_s);
    m_commands->bind(columns, m_commands->add(columns->objectName(), columns->text(), has("03a3f8l1z"), this,
                                              &Tsp_txmxx_frm::SpeedButton_wglClick));
    connect(goods::addToolButton(this, bar, "SpeedButton_help", u"帮助&K"_s), &QToolButton::clicked, this, [this] {
        shell::showHelp(this, {u"基础信息"_s, u"商品"_s}, windowTitle());
    });
    connect(goods::addToolButton(this, bar, "SpeedButton7", u"退出&Q"_s), &QToolButton::clicked, this,
            &QWidget::close);
    bar->addStretch();

    // Each item is a command of its own; a menu button is shown while one of its items is.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, std::function<bool()> allowed,
                             std::function<void()> handler, ui::Commands::Check where = ui::Commands::Check::InAction) {
        QAction* a = m_commands->add(QString::fromLatin1(name), caption, std::move(allowed), std::move(handler), where);
        m_commands->place(menu, a);
        return a;
    };
    const auto print = has("03a3f8k5z"), design = has("03a3f8k6z");
    const auto plain = has("03a3f8k7z"), pictured = has("03a3f8k8z");
    auto* printMenu = new QMenu(this);
    printMenu->setObjectName(u"PopupMenu1"_s);
    item(printMenu, "N601", u"条码打印"_s, print, [this] { this->print(goods::LabelText::Barcode); });
    item(printMenu, "N602", u"条码(无则打印商品编号)打印"_s, print, [this] { this->print(goods::LabelText::BarcodeOrCode); });
    item(printMenu, "N603", u"商品编号打印"_s, print, [this] { this->print(goods::LabelText::Code); });
    QAction* separator = printMenu->addSeparator();
    separator->setObjectName(u"N6"_s);
    item(printMenu, "N604", u"条码设计"_s, design, [this] { N604Click(); }, ui::Commands::Check::InHandler);
    item(printMenu, "N6041", u"条码设计(恢复初始报表)"_s, design, [this] { N6041Click(); },
         ui::Commands::Check::InHandler);
    m_commands->bind(printButton, m_commands->add(printButton->objectName(), printButton->text(),
                                                  [=] { return print() || design(); },
                                                  [this, printMenu, printButton] {
        postPending();
        printMenu->popup(printButton->mapToGlobal(QPoint(0, printButton->height())));
    }));
    auto* exportMenu = new QMenu(this);
    exportMenu->setObjectName(u"PopupMenu20"_s);
    item(exportMenu, "N63", u"条码信息(无默认图)"_s, plain, [this] { exportLabels(u"N"_s, u"条码信息(无默认图)"_s); });
    exportMenu->addSeparator();
    item(exportMenu, "N64", u"条码信息(有默认图)"_s, pictured, [this] { exportLabels(u"Y"_s, u"条码信息(有默认图)"_s); });
    m_commands->bind(exportButton, m_commands->add(exportButton->objectName(), exportButton->text(),
                                                   [=] { return plain() || pictured(); },
                                                   [this, exportMenu, exportButton] {
        postPending();
        if (gSpSz.sptp != 0) exportMenu->popup(exportButton->mapToGlobal(QPoint(0, exportButton->height())));
        else exportLabels(u"N"_s, u"条码信息"_s);
    }));
    m_commands->apply();
    separator->setVisible(print() && design());
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    ui::escapeCloses(m_grid);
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
    m_grid->setFrozenColumns(2);
    const std::pair<const char*, int> widths[] = {{"spbh", 80}, {"spmc", 150}, {"spgg", 80}, {"spflmc", 80},
                                                  {"dj", 48},   {"sl", 55},    {"spdwmc", 60}, {"sptxm", 120}};
    for (const auto& [field, width] : widths) m_grid->setFieldWidth(QString::fromLatin1(field), width);
    const QStringList order{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s, u"dj"_s, u"sl"_s, u"spdwmc"_s, u"sptxm"_s};
    for (int i = 0; i < order.size(); ++i) m_grid->moveField(order[i], i);
    const QStringList titles{u"商品编号"_s, u"商品名称"_s, u"商品规格"_s, u"分类名称"_s,
                             u"单价"_s,     u"打印数量"_s, u"单位"_s,     u"条码"_s};
    for (int i = 0; i < order.size(); ++i) m_grid->setColumnTitle(order[i], titles[i]);
    for (const dataset::CustomColumn& c : goods::loginCustomColumns()) {
        if (m_grid->columnOf(c.zdbh) >= 0) m_grid->setColumnTitle(c.zdbh, c.zdmc);
    }
    // The unit column picks from every unit, and the operator may type ahead.
    auto* units = new grid::PickListDelegate(m_grid, u"spdwmcList"_s, true);
    const bool unitsLoaded = ui::guarded(this, u"添加单位时出现错误,可能是数据库连接中断引起的!"_s, [&] {
        auto q = shell::businessDb().exec(u"SELECT dwmc FROM sp_dwb ORDER BY dwmc"_s);
        while (q.next()) units->items << q.text(u"dwmc"_s);
    });
    m_grid->setItemDelegateForColumn(m_grid->columnOf(u"spdwmc"_s), units);
    // A layout that cannot be read means the connection is gone: say so and close.
    const bool layoutRead = grid::ApplyGridLayout(shell::businessDb(), kKey, m_grid, false);
    if (!layoutRead) ui::information(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s);
    if (!layoutRead || !unitsLoaded) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    grid::SetupGridSorting(m_grid, {}, u"cli"_s, true);
    grid::SetupGridFooters(m_grid, u"记录数"_s, {}, {}, false);
    grid::SetupGridFooters(m_grid, u"合计"_s, u"sl"_s, gSpSz.slgs, false);
    // The frame follows the current line however it moves: a click, Tab or the arrow keys.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.row() < m_lines.rowCount())
            m_info->showGoods(m_lines.text(i.row(), m_lines.fieldIndex(u"spbh"_s)));
    });
    ui::guarded(this, kFailed, [this] { defaults = goods::loadLabelSettings(shell::businessDb()); });
}

// The grid goes before the datasets it shows, which are members and die first otherwise.
Tsp_txmxx_frm::~Tsp_txmxx_frm() { delete m_grid; }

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
    if (!m_commands->enter(u"SpeedButton12"_s)) return;
    Tsp_txmxxsz_frm dialog(this);
    if (dialog.exec() == QDialog::Accepted) defaults = dialog.saved.saved;
}

report::ReportPreview* Tsp_txmxx_frm::print(goods::LabelText text) {
    if (m_lines.state() != dataset::State::Browse && !m_lines.post()) return nullptr;
    if (!ui::guarded(this, u"打印数据时出现错误!"_s, [&] { goods::expandLabels(m_lines, m_labels, text); })) {
        return nullptr;
    }
    // The preview reads the label records while it is open; they stay until the next print.
    m_printRows = std::make_unique<DataSetRows>(m_labels);
    report::ReportPreview* preview = report::printReport(this, shell::reportContext(kKey, windowTitle()),
                                                         goods::defaultLabelTemplate(), *m_printRows);
    if (preview) {
        // The other labels print; the operator hears which goods have none.
        const QStringList bad = report::unencodableBarcodes(preview->report());
        if (!bad.isEmpty()) ui::information(this, unencodedMessage(m_labels, bad));
    }
    return preview;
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
    // The entry form's 复制 opens the copy picker; as the form's child it is
    // freed with the form.
    Tsp_spadd_frm::copyHook = [](Tsp_spadd_frm* form) {
        if (!sp_spselect02_frm) sp_spselect02_frm = new Tsp_spselect02_frm(form);
        gSpSpbs.spxzms = kPickSingle;
        sp_spselect02_frm->exec();
    };
    // The goods list's 查询&F opens the goods search, which hands its
    // statement back to that list.
    Tsp_sp_frm::searchHook = [](Tsp_sp_frm* list) {
        if (!sp_spfind_frm) sp_spfind_frm = new Tsp_spfind_frm(list);
        QPointer<Tsp_sp_frm> target(list);
        sp_spfind_frm->TargetQuery = [target](const Statement& s) {
            if (target) target->runList(s);
        };
        sp_spfind_frm->exec();
    };
    Tsp_spadd_frm::pictureViewerHook = [](Tsp_spadd_frm* form, const QString& code, const QStringList& urls,
                                          int page) { Tsp_gqt_frm::open(form, code, urls, page); };
    shell::registerAction(u"jcxx_txmxx"_s, [] {
        if (!sp_txmxx_frm) sp_txmxx_frm = new Tsp_txmxx_frm;
        shell::showChild(sp_txmxx_frm);
    });
}

}  // namespace ld::goods
