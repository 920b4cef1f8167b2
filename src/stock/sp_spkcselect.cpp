#include "family/reports/goodscriteria.h"
#include "stock/sp_spkcselect.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "goods/pickers/line_ops.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"
#include "shell/sp_public.h"
#include "stock/sp_spkcfind.h"
#include "stock/stock_forms_common.h"

using namespace Qt::StringLiterals;
using namespace ld::stock;

QPointer<Tsp_spkcselect_frm> sp_spkcselect_frm;
QPointer<Tsp_gysspzjjhjlselect_frm> sp_gysspzjjhjlselect_frm;

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kSearchFault = u"查询过程中出现错误!"_s;

// The opener's rules for a pick, read at the moment of the pick.
ld::goods::LineRules openerRules() {
    return {.priceSource = gSpSpbs.dj,
            .quantity = gSpSpbs.sl,
            .discountRule = gSpSpbs.zk,
            .discountFactor = gSpSpbs.zkcs,
            .partnerDiscount = gPickEdit ? gPickEdit->text() : QString(),
            .scanBarcode = {},
            .warehouseName = gLszfc.ckmc,
            .stocktakeWarehouse = gPickCkbh,
            .formats = numberFormats()};
}

void showOutcome(QWidget* parent, const ld::goods::AppendOutcome& o) {
    if (!o.message.isEmpty()) ld::ui::information(parent, o.message);
}

}  // namespace

namespace ld::stock {

LinePicker::LinePicker(const QString& formName, const QString& caption, const QString& gridName,
                       const QString& keepSection, QWidget* parent)
    : QDialog(parent) {
    setObjectName(formName);
    setWindowTitle(caption);
    setModal(true);
    auto* panel = new QWidget(this);
    panel->setObjectName(u"Panel1"_s);
    panel->setFocusPolicy(Qt::StrongFocus);
    auto* buttons = new QHBoxLayout(panel);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto* all = button("SpeedButton1", u"全部&A"_s);
    auto* pick = button("SpeedButton55", u"选中&S"_s);
    auto* find = button("SpeedButton2", u"查询&F"_s);
    auto* quit = button("SpeedButton6", u"退出&Q"_s);
    CheckBox1 = new QCheckBox(u"连续选择"_s, panel);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setChecked(goods::continuousPick(keepSection));
    buttons->addWidget(CheckBox1);
    buttons->addStretch();

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(gridName);
    m_grid->installEventFilter(this);
    auto* split = new QSplitter(this);
    split->addWidget(TreeView1);
    auto* body = new QWidget(split);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    m_grid->setParent(body);
    h->addWidget(m_grid, 1);
    m_goodsInfo = Tsp_sp01_frm::embed(body);
    split->addWidget(body);
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const dataset::DataSet* d = m_grid->dataSet();
        const int field = d ? d->fieldIndex(u"spbh"_s) : -1;
        if (field >= 0 && index.isValid() && index.row() < d->rowCount())
            m_goodsInfo->showGoods(d->text(index.row(), field));
    });
    split->setStretchFactor(1, 1);
    split->setSizes({170, 1000});  // the tree takes what its names need; the list the rest
    auto* v = new QVBoxLayout(this);
    v->addWidget(panel);
    v->addWidget(split);

    connect(all, &QPushButton::clicked, this, &LinePicker::SpeedButton1Click);
    connect(pick, &QPushButton::clicked, this, [this] { SpeedButton55Click(); });
    connect(find, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton55Click(); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &LinePicker::TreeView1DblClick);
    connect(CheckBox1, &QCheckBox::clicked, this, [keepSection](bool ticked) {
        try {
            goods::setContinuousPick(keepSection, ticked);
        } catch (const std::exception& e) {
            ui::logFault(e);
        }
    });
    ui::guarded(this, kFault, [this] { fillCategoryTree(shell::businessDb(), TreeView1); });
}

void LinePicker::showEvent(QShowEvent* e) {
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        resize(r.width() - 100, r.height() - 100);
        move(r.center() - rect().center());
    }
    QDialog::showEvent(e);
}

// Enter picks, Esc closes.
bool LinePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton55Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LinePicker::SpeedButton1Click() { listRows({}); }

void LinePicker::TreeView1DblClick() {
    StockFilter f;
    if (const QTreeWidgetItem* item = TreeView1->currentItem()) f.categoryCode = item->data(0, Qt::UserRole).toString();
    listRows(f);
}

bool LinePicker::showRows(const family::reports::Statement& s, const QString& faultMessage) {
    if (!s.ok()) {
        ui::information(this, s.message);
        return false;
    }
    m_goodsInfo->showGoods(QString());
    return ui::guarded(this, faultMessage, [&] {
        m_grid->setDeclaredFields(stockDeclaredFields());
        m_grid->setQuery(shell::businessDb(), s.sql, s.values);
        applyStockFormats(m_grid);
    });
}

void LinePicker::afterPick() {
    if (goods::closesAfterPick(CheckBox1->isVisible(), CheckBox1->isChecked(), QString())) close();
}

std::vector<dataset::CustomColumn> LinePicker::sharedCustomColumns() const {
    std::vector<dataset::CustomColumn> out;
    for (const auto& c : family::documentCustomColumns())
        if (m_grid->dataSet() && m_grid->dataSet()->hasField(c.zdbh) && gPickTarget && gPickTarget->hasField(c.zdbh))
            out.push_back(c);
    return out;
}

}  // namespace ld::stock

Tsp_spkcselect_frm::Tsp_spkcselect_frm(QWidget* parent)
    : LinePicker(u"sp_spkcselect_frm"_s, u"商品库存信息"_s, u"DBGridEh4"_s, u"spkc"_s, parent) {}

bool Tsp_spkcselect_frm::listRows(const StockFilter& filter) {
    StockFilter f = filter;
    f.warehouseName = gLszfc.ckmc;
    const bool ok = showRows(
        stockStatement(StockList::Picker, f, customCodes(), ld::shell::businessDb().backend()), kFault);
    if (ok) ld::ui::guarded(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s, [this] {
            setStockTitles(m_grid);
            designStockColumns(m_grid, stockListColumns(0));
            ld::grid::ApplyGridLayout(ld::shell::businessDb(), u"sp_spkc2_frm"_s, m_grid, false);
        });
    return ok;
}

// Each showing starts afresh with the first 100 rows of the opener's warehouse.
void Tsp_spkcselect_frm::showEvent(QShowEvent* e) {
    LinePicker::showEvent(e);
    StockFilter first;
    first.limit = 100;
    listRows(first);
}

void Tsp_spkcselect_frm::closeEvent(QCloseEvent* e) {
    delete sp_spkcselect2_find_frm.data();
    LinePicker::closeEvent(e);
}

void Tsp_spkcselect_frm::SpeedButton2Click() {
    if (!sp_spkcselect2_find_frm) {
        sp_spkcselect2_find_frm = new Tsp_spkcselect2_find_frm(this);
        sp_spkcselect2_find_frm->setRunner([this](const StockFilter& f) {
            StockFilter search = f;
            search.warehouseName.clear();  // the dialog's warehouse box decides
            return showRows(
                stockStatement(StockList::Picker, search, customCodes(), ld::shell::businessDb().backend()),
                kSearchFault);
        });
    }
    sp_spkcselect2_find_frm->exec();
}

void Tsp_spkcselect_frm::SpeedButton55Click() {
    ld::dataset::DataSet* rows = m_grid->dataSet();
    if (!rows || rows->isEmpty() || m_grid->currentIndex().row() < 0) {
        ld::ui::information(this, ld::goods::kNoPick);
        return;
    }
    rows->moveTo(m_grid->currentIndex().row());
    const int mode = gSpSpbs.qtxzms;
    if (mode == ld::goods::kPickPriced || mode == ld::goods::kPickStock || mode == ld::goods::kPickStocktake) {
        if (!gPickTarget) return;
        ld::goods::LineSources sources{.customSource = rows, .customColumns = sharedCustomColumns()};
        sources.cost = [this](const QString& ckmc, const QString& spbh) -> std::optional<QString> {
            const QString cost = ld::shell::GetStockUnitCost(ckmc, spbh, this);  // has said why when "N"
            if (cost == u"N"_s) return std::nullopt;
            return cost;
        };
        sources.stockRow = ld::goods::databaseStockRowLookup(ld::shell::businessDb());
        const auto o = ld::goods::appendGoodsLine(*gPickTarget, mode, ld::goods::goodsPickFrom(*rows), openerRules(),
                                                  sources);
        showOutcome(this, o);
        if (!o.written()) return;
    }
    afterPick();
}

namespace ld::stock {

LatestLinePicker::LatestLinePicker(const LatestLineKind& kind, QWidget* parent)
    : LinePicker(kind.formName, kind.caption, u"DBGridEh1"_s, kind.section, parent), m_kind(kind) {
    reloadForPartner();
}

bool LatestLinePicker::listRows(const StockFilter& filter) {
    const bool ok = showRows(latestLineStatement(m_kind.source, gGlBs.*m_kind.partner, filter, customCodes()), kFault);
    if (ok) designColumns();
    return ok;
}

// The latest line's price, discount and date beside the goods, in the
// designed order and widths; the category code and every other selected
// column stay hidden, the goods custom columns follow.
void LatestLinePicker::designColumns() {
    setStockTitles(m_grid);
    m_grid->setColumnTitle(u"zjkdrq"_s, m_kind.dateTitle);
    designStockColumns(m_grid, {{"spbh", 60},   {"spmc", 150},   {"spgg", 80},   {"spflmc", 80},
                                {"avgwqszjdj", 60}, {"zk", 50}, {"zjkdrq", 80}, {"spdwmc", 60},
                                {"sptxm", 96},  {"spty", 40},    {"spms", 150}});
    if (m_discountHidden) m_grid->setFieldShown(u"zk"_s, false);
    m_grid->setFrozenColumns(m_grid->visibleColumnCount() > 3 ? 2 : 0);
}

bool LatestLinePicker::reloadForPartner() {
    StockFilter first;
    first.limit = 100;
    return listRows(first);
}

void LatestLinePicker::hideDiscount() {
    m_discountHidden = true;
    m_grid->setFieldShown(u"zk"_s, false);
    m_grid->setFrozenColumns(m_grid->visibleColumnCount() > 3 ? 2 : 0);
}

void LatestLinePicker::closeEvent(QCloseEvent* e) {
    delete m_find.data();
    LinePicker::closeEvent(e);
}

void LatestLinePicker::SpeedButton2Click() {
    if (!m_find) {
        m_find = createFindForm();
        m_find->setRunner([this](const StockFilter& f) {
            return showRows(latestLineStatement(m_kind.source, gGlBs.*m_kind.partner, f, customCodes()), kSearchFault);
        });
    }
    m_find->exec();
}

// The latest line's price and discount go through the shared line protocol
// as price source "1" and discount rule "2": the same rounding and the same
// withdrawal of a failed row as every other line picker.
void LatestLinePicker::SpeedButton55Click() {
    ld::dataset::DataSet* rows = m_grid->dataSet();
    if (!rows || rows->isEmpty() || m_grid->currentIndex().row() < 0) {
        ld::ui::information(this, ld::goods::kNoPick);
        return;
    }
    const int row = m_grid->currentIndex().row();
    rows->moveTo(row);
    if (m_kind.refusesStoppedGoods && rows->text(row, rows->requireField(u"spty"_s)) == u"Y"_s) {
        ld::ui::information(this, u"此商品信息已停用!"_s);
        return;
    }
    if (gGlBs.*m_kind.mode == 1 && gPickTarget) {
        ld::goods::GoodsPick g = ld::goods::goodsPickFrom(*rows);
        g.spcbj = rows->text(row, rows->requireField(u"avgwqszjdj"_s));
        g.spbdz.clear();
        ld::goods::LineRules r = openerRules();
        r.priceSource = u"1"_s;
        r.discountRule = u"2"_s;
        const QString zk = rows->text(row, rows->requireField(u"zk"_s));
        r.discountFactor = m_grid->isFieldShown(u"zk"_s) && !zk.isEmpty() ? zk : u"1"_s;
        ld::goods::LineSources sources{.customSource = rows, .customColumns = sharedCustomColumns()};
        const auto o = ld::goods::appendGoodsLine(*gPickTarget, ld::goods::kPickPriced, g, r, sources);
        showOutcome(this, o);
        if (!o.written()) return;
    }
    afterPick();
}

}  // namespace ld::stock

namespace {
const ld::stock::LatestLineKind& supplierLatestLines() {
    static const ld::stock::LatestLineKind k{.formName = u"sp_gysspzjjhjlselect_frm"_s,
                                             .caption = u"供应商--商品最近进货记录"_s,
                                             .section = u"gysspzjjhjl"_s,
                                             .source = ld::stock::purchaseReceiptLines(),
                                             .partner = &Tgl_bs::gysbh_zj,
                                             .mode = &Tgl_bs::gysms_zj};
    return k;
}
}  // namespace

Tsp_gysspzjjhjlselect_frm::Tsp_gysspzjjhjlselect_frm(QWidget* parent)
    : LatestLinePicker(supplierLatestLines(), parent) {}

ld::stock::StockSearchDialog* Tsp_gysspzjjhjlselect_frm::createFindForm() {
    sp_gysspzjjhjlselect_find_frm = new Tsp_gysspzjjhjlselect_find_frm(this);
    return sp_gysspzjjhjlselect_find_frm;
}
