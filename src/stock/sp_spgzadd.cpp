#include "stock/sp_spgzadd.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "database/numbering.h"
#include "family/entry_ops.h"
#include "family/formsupport.h"
#include "family/linesetedit.h"
#include "family/linesource.h"
#include "family/reports/goodscriteria.h"
#include "family/reports/report_query.h"
#include "goods/pickers/line_ops.h"
#include "goods/pickers/sp_sp01.h"
#include "kit/dataset/dataset.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/grid/picklist.h"
#include "kit/ui/formfill.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/structure_forms.h"
#include "stock/structure_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;

namespace {

const QString kEntryFault = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kShownOnly = u"background: aqua"_s;
// The header's boxes the operator types or sees a structure in.
constexpr const char* kHeaderBoxes[] = {"Edit20", "Edit21", "Edit22", "Edit23", "Edit24", "Edit25", "Edit26", "Edit27"};
const QStringList kEntryHelpChapter{u"库存管理"_s, u"组装与拆卸"_s};

int structureQuantityDecimals() { return dataset::formatDecimals(::gSpSz.slgs); }

// A structure's components: goods lines without a price, each filled from its
// goods with quantity 0 (the operator types what the yield needs), picked in
// the goods picker's component modes, which fill them the same way.
class ComponentSource : public family::PricedGoodsSource {
public:
    std::optional<QVariantMap> fill(const family::LineSetEditor&, const family::Row& goods,
                                    QString&) const override {
        QVariantMap v;
        for (const char* field : {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflmc"})
            v.insert(QString::fromLatin1(field), goods.value(QString::fromLatin1(field)));
        v.insert(u"sl"_s, 0.0);
        return v;
    }

protected:
    // A component shows its goods' own barcode, whichever of its barcodes was scanned.
    bool showsScannedBarcode() const override { return false; }
    void openGoodsPicker(family::LineSetEditor& lines, const QString& code, bool once, int mode,
                         const QString& barcode) override {
        mode = mode >= goods::kPickPricedOver ? goods::kPickComponentOver : goods::kPickComponent;
        PricedGoodsSource::openGoodsPicker(lines, code, once, mode, barcode);
    }
};

// The components' line set: the goods, the quantity (never below zero,
// rounded to the quantity format), the unit and the remark are typed; the
// footers count the lines and sum the quantity.
family::LineSet componentLines() {
    using family::ColumnFormat;
    family::LineRules rules{.editable = {u"spbh"_s, u"sl"_s, u"spdwmc"_s, u"bz"_s},
                            .numbers = {{.column = u"sl"_s,
                                         .format = ColumnFormat::Quantity,
                                         .min = 0,
                                         .notNumber = u"您输入的不是小数类型的数量!"_s,
                                         .below = u"必须为不能小于零的小数类型的数量!"_s,
                                         .above = u"输入的数量太大了!"_s,
                                         .title = u"数量"_s}},
                            .quantitySums = {u"sl"_s}};
    QStringList columns;
    for (const family::FormColumn& c : stock::structureComponentColumns()) columns << c.field;
    return {.table = u"sp_spgzjlb"_s, .columns = columns, .rules = rules,
            .entryColumns = stock::structureComponentColumns()};
}

}  // namespace

Tsp_spgzadd_frm::Tsp_spgzadd_frm(const QString& mode, const QString& gzbh, QWidget* parent)
    : EntryDialog(parent), m_mode(mode), m_gzbh(gzbh), m_custom(family::documentCustomColumns()) {
    namespace forms = family::forms;
    setObjectName(u"sp_spgzadd_frm"_s);
    setWindowTitle((mode == u"add"_s ? u"添加"_s : mode == u"update"_s ? u"修改"_s : u"查看"_s) + u"商品构造表"_s);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar22"_s);
    m_toolbar = bar;
    m_save = forms::toolButton(bar, "SpeedButton2", u"保存&S"_s);
    m_save->setEnabled(mode == u"update"_s);
    connect(m_save, &QToolButton::clicked, this, &Tsp_spgzadd_frm::SpeedButton2Click);
    forms::helpButton(this, bar, nullptr, kEntryHelpChapter, u"商品构造表"_s);
    connect(forms::toolButton(bar, "SpeedButton4", u"退出&Q"_s), &QToolButton::clicked, this, &QDialog::close);
    layout->addWidget(bar);
    m_lookBar = forms::lookPanel(
        this, [this] { SpeedButton57Click(); }, [this] { SpeedButton58Click(); }, [this] { close(); });
    layout->addWidget(m_lookBar);

    // The header and the components on the left, the goods frame on the right.
    const forms::EntryBody entry = forms::entryBody(this);
    QWidget* body = entry.widget;
    auto* header = new QWidget(body);
    header->setObjectName(u"Panel1"_s);
    auto* g = new QGridLayout(header);
    // Captions of the boxes a save requires are red, the others blue; the
    // boxes showing the product's names are aqua, as they only show.
    // A caption is named by its box's number: Label20 for Edit20, Label70 for ComboBox70.
    const auto caption = [&](QWidget* box, const char* number, const QString& text, bool required, int row, int col) {
        auto* label = new QLabel(text, header);
        label->setObjectName(u"Label"_s + QString::fromLatin1(number));
        label->setBuddy(box);
        family::forms::markRequired(label, required);
        g->addWidget(label, row, col);
        return label;
    };
    const auto edit = [&](const char* name, const QString& label, bool required, int row, int col) {
        auto* e = new QLineEdit(header);
        e->setObjectName(QString::fromLatin1(name));
        caption(e, name + 4, label, required, row, col);
        g->addWidget(e, row, col + 1);
        m_boxes.push_back(e);
        return e;
    };
    const auto shown = [&](const char* name, const QString& label, int row, int col) {
        QLineEdit* e = edit(name, label, false, row, col);
        e->setReadOnly(true);
        e->setStyleSheet(kShownOnly);
    };
    const auto picker = [&](const char* name, int row, int col, void (Tsp_spgzadd_frm::*handler)()) {
        auto* b = new QToolButton(header);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(u"▼"_s);
        b->setToolTip(u"选择"_s);
        connect(b, &QToolButton::clicked, this, handler);
        g->addWidget(b, row, col);
    };
    const database::CodeNumbering numbering = database::readCodeNumbering(shell::businessDb(), u"gzbh"_s);
    // Automatic codes are drawn at the save; typed ones only for a new
    // structure. A stored structure keeps its code: the box is off.
    const bool drawn = mode == u"add"_s && numbering.automatic;
    QLineEdit* code = edit("Edit20", u"构造编号"_s, !drawn, 0, 0);
    if (drawn) {
        code->setReadOnly(true);
        code->setStyleSheet(kShownOnly);
    } else if (mode == u"update"_s) {
        code->setEnabled(false);
        findChild<QLabel*>(u"Label20"_s)->setEnabled(false);
    }
    QLineEdit* product = edit("Edit21", u"商品编号"_s, true, 0, 3);
    connect(product, &QLineEdit::editingFinished, this, &Tsp_spgzadd_frm::Edit21Exit);
    picker("SpeedButton21", 0, 5, &Tsp_spgzadd_frm::SpeedButton21Click);
    shown("Edit22", u"商品名称"_s, 1, 0);
    shown("Edit23", u"商品规格"_s, 1, 3);
    shown("Edit24", u"分类名称"_s, 2, 0);
    shown("Edit25", u"条码"_s, 2, 3);
    edit("Edit26", u"数量"_s, true, 3, 0);
    m_unit = new QComboBox(header);
    m_unit->setObjectName(u"ComboBox70"_s);
    m_unit->setEditable(true);
    m_unit->setMaxVisibleItems(20);
    caption(m_unit, "70", u"单位"_s, true, 3, 3);
    g->addWidget(m_unit, 3, 4);
    picker("SpeedButton70", 3, 5, &Tsp_spgzadd_frm::SpeedButton70Click);
    edit("Edit27", u"备注"_s, false, 4, 0);
    entry.left->addWidget(header);

    auto* group = new QGroupBox(u"商品构造明细"_s, body);
    group->setObjectName(u"GroupBox1"_s);
    m_lines = std::make_unique<family::LineSetEditor>(*this, 0, std::make_unique<ComponentSource>());
    m_lines->build(group);
    m_lines->grid()->setFrozenColumns(2);
    m_boxes.push_back(m_lines->codeBox());
    m_boxes.push_back(m_lines->barcodeBox());
    entry.left->addWidget(group, 1);
    m_goodsInfo = family::forms::goodsFrame(entry);
    layout->addWidget(body, 1);
    resize(900, 650);
}

// The line editor goes first: its grid reads the lines until it is gone.
Tsp_spgzadd_frm::~Tsp_spgzadd_frm() {
    releaseFocusQuietly();
    m_lines.reset();
}

dataset::DataSet* Tsp_spgzadd_frm::lines() const { return m_lines->data(); }

family::LineSet Tsp_spgzadd_frm::lineSetAt(int) const { return componentLines(); }

// The components grid takes the widths and order saved for the structure
// list's components grid.
QString Tsp_spgzadd_frm::linesLayout(int) const { return u"sp_spgz_frmmx"_s; }

bool Tsp_spgzadd_frm::postPendingLine() { return m_lines->postPending(); }

bool Tsp_spgzadd_frm::linesClosed() const { return m_mode == u"look"_s; }

void Tsp_spgzadd_frm::showGoods(const QString& spbh) { m_goodsInfo->showGoods(spbh); }

// 保存, 删行 and 删除全部 while there are components.
void Tsp_spgzadd_frm::updateSaveEnabled() {
    if (m_mode == u"look"_s) return;
    const bool any = !lines()->isEmpty();
    m_lines->linesCounted(any);
    m_save->setEnabled(any);
}

QLineEdit* Tsp_spgzadd_frm::box(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

// The unit lists (not in look mode), then the structure; a structure that
// fails to load closes the form, so a save never replaces its components.
void Tsp_spgzadd_frm::showEvent(QShowEvent* e) {
    EntryDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    const bool look = m_mode == u"look"_s;
    placeOnScreen(look);
    const std::vector<family::forms::LinesGridSetup> grids{{.grid = m_lines->grid(),
                                                            .columns = stock::structureComponentColumns(),
                                                            .quantitySums = u"sl"_s,
                                                            .amountSums = {}}};
    std::vector<ui::FillStep> steps{family::forms::numberFormatsStep(grids)};
    if (!look) steps.push_back({u"添加单位时出现错误,可能是数据库连接中断引起的!"_s, [this] { readUnits(); }});
    steps.push_back({u"加载单据信息时出现错误,可能是数据库连接中断引起的!"_s, [this] {
                         if (m_mode != u"add"_s) return load(m_gzbh);
                         clear();
                         return true;
                     }});
    steps.push_back({family::forms::kOpeningFailed, [this, look] {
                         m_toolbar->setVisible(!look);
                         m_lookBar->setVisible(look);
                         if (!look) return;
                         grid::MakeFormReadOnly(this);
                         // Nothing is added or deleted: the line bar goes with the tool bar.
                         m_lines->setInputsEnabled(false);
                         m_lines->codeBox()->parentWidget()->hide();
                         family::forms::followLookRows(m_lookBar, HeaderQuery);
                     }});
    steps.push_back(family::forms::sortingStep(grids));
    steps.push_back(family::forms::footersStep(grids));
    if (!ui::fillForm(this, steps)) return;
    markSaved();
    focusFirstBox();
}

QString Tsp_spgzadd_frm::typedState() const {
    QStringList state;
    for (const char* name : kHeaderBoxes) state << box(name)->text();
    state << m_unit->currentText();
    const dataset::DataSet* l = lines();
    const QStringList fields = l->fieldNames();
    for (int r = 0; r < l->rowCount(); ++r)
        for (const QString& f : fields) state << l->value(r, f).toString();
    return state.join(QChar(u'\x1f'));
}

void Tsp_spgzadd_frm::markSaved() {
    m_savedState = typedState();
    m_stateTaken = true;
}

bool Tsp_spgzadd_frm::unsaved() const {
    return m_mode != u"look"_s && m_stateTaken && typedState() != m_savedState;
}

void Tsp_spgzadd_frm::focusFirstBox() {
    QLineEdit* code = box("Edit20");
    QLineEdit* product = box("Edit21");
    if (code->isEnabled() && !code->isReadOnly()) code->setFocus();
    else if (product->isEnabled()) product->setFocus();
}

void Tsp_spgzadd_frm::readUnits() {
    m_allUnits = family::namesOf(shell::businessDb(), u"sp_dwb"_s, u"dwmc"_s);
    if (m_lines->units()) m_lines->units()->items = m_allUnits;
    if (box("Edit21")->text().trimmed().isEmpty()) {
        const QString typed = m_unit->currentText();
        m_unit->clear();
        m_unit->addItems(m_allUnits);
        m_unit->setEditText(typed);
    }
}

QString Tsp_spgzadd_frm::code() const { return box("Edit20")->text(); }

void Tsp_spgzadd_frm::clear() {
    for (QLineEdit* e : m_boxes) e->clear();
    m_unit->clear();
    m_unit->addItems(m_allUnits);
    m_unit->setEditText({});
    lines()->emptyDataSet();
    m_goodsInfo->showGoods(QString());
    updateSaveEnabled();
}

bool Tsp_spgzadd_frm::load(const QString& gzbh) {
    db::Connection& c = shell::businessDb();
    const family::Row h = family::lookupRow(c, u"sp_spgzb"_s, u"gzbh"_s, gzbh);
    if (h.isEmpty()) {
        ui::information(this, u"无此单据,可能已被删除,请重新打开试试!"_s);
        return false;
    }
    m_gzbh = gzbh;
    box("Edit20")->setText(gzbh);
    box("Edit21")->setText(h.value(u"spbh"_s).toString());
    showProduct();
    box("Edit26")->setText(QString::number(h.value(u"sl"_s).toDouble()));
    m_unit->setEditText(h.value(u"spdwmc"_s).toString());
    box("Edit27")->setText(h.value(u"bz"_s).toString());
    QStringList codes;
    for (const dataset::CustomColumn& col : m_custom) codes << col.zdbh;
    auto q = c.exec(stock::structureComponentsSql(family::reports::customSelectTail(codes)), {gzbh});
    dataset::DataSet* d = lines();
    d->disableControls();
    d->emptyDataSet();
    while (q.next()) {
        QVariantList row;
        for (const QString& f : d->fieldNames()) {
            const int at = q.indexOf(f);
            row << (at < 0 ? QVariant() : q.value(at));
        }
        d->appendRow(row);
    }
    d->enableControls();
    updateSaveEnabled();
    return true;
}

// A typed product fills its names, its stock unit and, when none is typed,
// a yield of 1; an unknown code empties the product's boxes.
void Tsp_spgzadd_frm::Edit21Exit() {
    ui::guarded(this, kEntryFault, [this] {
        QLineEdit* product = box("Edit21");
        if (!product->isEnabled() || product->isReadOnly() || product->text().trimmed().isEmpty()) return;
        const family::Row r = showProduct();
        QLineEdit* quantity = box("Edit26");
        if (r.isEmpty()) {
            for (const char* name : {"Edit21", "Edit26"}) box(name)->clear();
            m_unit->setEditText({});
            return;
        }
        product->setText(r.value(u"spbh"_s).toString());
        m_unit->setEditText(r.value(u"spdwmc"_s).toString());
        if (quantity->text().isEmpty()) quantity->setText(u"1"_s);
    });
}

// The product's names beside its code, and the unit box offering the
// product's own units (every unit name while no product is known); the
// unit typed stays.
family::Row Tsp_spgzadd_frm::showProduct() {
    db::Connection& c = shell::businessDb();
    const QString spbh = box("Edit21")->text().trimmed();
    const family::Row r = spbh.isEmpty() ? family::Row{} : family::goodsOfCode(c, spbh);
    const struct {
        const char* box;
        const char* column;
    } shown[] = {{"Edit22", "spmc"}, {"Edit23", "spgg"}, {"Edit24", "spflmc"}, {"Edit25", "sptxm"}};
    for (const auto& s : shown) box(s.box)->setText(r.value(QString::fromLatin1(s.column)).toString());
    if (m_mode != u"look"_s) {
        const QString typed = m_unit->currentText();
        m_unit->clear();
        m_unit->addItems(r.isEmpty() ? m_allUnits : stock::goodsUnits(c, r.value(u"spbh"_s).toString()));
        m_unit->setEditText(typed);
    }
    return r;
}

// The product picked in the goods picker takes what a typed code takes.
void Tsp_spgzadd_frm::SpeedButton21Click() {
    ui::guarded(this, kEntryFault, [this] {
        const std::optional<QString> spbh = family::reports::pickGoodsCode();
        if (!spbh) return;
        box("Edit21")->setText(*spbh);
        Edit21Exit();
    });
}

// A unit picked in the unit picker goes into the box; the lists are read
// again whatever happened there, since the picker may have added units.
void Tsp_spgzadd_frm::SpeedButton70Click() {
    ui::guarded(this, kEntryFault, [this] {
        if (masterdata::runPicker(::sp_dwselect_frm)) m_unit->setEditText(::gSpDwxx.dwmc);
    });
    ui::guarded(this, u"查询数据时出现错误!"_s, [this] {
        const QString unit = m_unit->currentText();
        readUnits();
        if (!box("Edit21")->text().trimmed().isEmpty()) showProduct();
        m_unit->setEditText(unit);
    });
}

void Tsp_spgzadd_frm::SpeedButton7Click() { m_lines->addTypedLine(); }
void Tsp_spgzadd_frm::SpeedButton8Click() { m_lines->pick(false); }
void Tsp_spgzadd_frm::SpeedButton10Click() { m_lines->deleteLine(); }
void Tsp_spgzadd_frm::SpeedButton_delallClick() { m_lines->deleteAllLines(); }
void Tsp_spgzadd_frm::DBGridEh1Columns0EditButtonClick() { m_lines->pick(true); }

void Tsp_spgzadd_frm::SpeedButton2Click() {
    ui::guarded(this, u"保存数据时出现错误!"_s, [this] {
        if (!postPendingLine()) return;
        db::Connection& c = shell::businessDb();
        stock::StructureDraft d;
        d.update = m_mode == u"update"_s;
        d.gzbh = code().trimmed();
        d.spbh = box("Edit21")->text();
        d.slText = box("Edit26")->text();
        d.spdwmc = m_unit->currentText();
        d.bz = box("Edit27")->text();
        const dataset::DataSet* l = lines();
        for (int r = 0; r < l->rowCount(); ++r)
            d.lines.push_back({l->value(r, u"id"_s).toLongLong(), l->value(r, u"spbh"_s).toString(),
                               l->value(r, u"spdwmc"_s).toString(), l->value(r, u"sl"_s).toDouble(),
                               l->value(r, u"bz"_s).toString()});
        const database::CodeNumbering numbering = database::readCodeNumbering(c, u"gzbh"_s);
        // The unit is one the box offers: the product's own.
        QStringList offered;
        for (int i = 0; i < m_unit->count(); ++i) offered << m_unit->itemText(i);
        // A refusal names its box or line: the focus or the grid goes there.
        const auto refused = [this](const stock::StructureCheck& check) {
            ui::information(this, check.message);
            if (check.line >= 0) m_lines->standOnLine(check.line);
            switch (check.box) {
                case stock::StructureBox::Code: box("Edit20")->setFocus(); break;
                case stock::StructureBox::Product: box("Edit21")->setFocus(); break;
                case stock::StructureBox::Quantity: box("Edit26")->setFocus(); break;
                case stock::StructureBox::Unit: m_unit->setFocus(); break;
                case stock::StructureBox::Lines:
                case stock::StructureBox::None: break;
            }
        };
        const stock::StructureCheck check =
            stock::checkStructure(c, d, numbering, offered, structureQuantityDecimals());
        // The product found shows as it is stored, whatever came after it.
        if (!check.product.isEmpty() && check.product != box("Edit21")->text()) {
            box("Edit21")->setText(check.product);
            showProduct();
        }
        if (!check.ok()) return refused(check);
        d.spbh = check.product;
        box("Edit26")->setText(QString::number(check.quantity));
        if (check.zeroLines && !ui::question(this, u"存在着一些商品的数量等于零,是否真的要保存?"_s)) return;
        const stock::StructureCheck product = stock::checkStructureProduct(c, d);
        if (!product.ok()) return refused(product);
        if (product.otherStructure &&
            !ui::question(this, u"已经存在商品编号"_s + d.spbh + u"的构造明细了,是否真的要保存?"_s))
            return;
        const stock::StructureSave s = stock::saveStructure(c, d, numbering, check.quantity, ::gSpUser.czybh,
                                                            ::gSpUser.czyxm, structureQuantityDecimals());
        if (!s.ok()) return ui::information(this, s.message);
        box("Edit20")->setText(s.gzbh);
        m_saved = true;
        m_save->setEnabled(false);
        markSaved();
        if (m_mode == u"update"_s || !ui::question(this, u"还要添加数据吗?"_s)) return accept();
        clear();
        markSaved();
        focusFirstBox();
    });
}

// 上一笔 and 下一笔 move the opener's list and show the structure reached.
void Tsp_spgzadd_frm::neighbour(int step) {
    if (!HeaderQuery) return;
    const int row = HeaderQuery->currentIndex().row() + step;
    const dataset::DataSet* d = HeaderQuery->dataSet();
    if (!d || row < 0 || row >= d->rowCount()) return;
    HeaderQuery->selectRow(row);
    const QString gzbh = d->text(row, d->fieldIndex(u"gzbh"_s));
    if (ui::fillForm(this, {{kEntryFault, [&] { return load(gzbh); }}})) family::forms::followLookRows(m_lookBar, HeaderQuery);
}

void Tsp_spgzadd_frm::SpeedButton57Click() { neighbour(-1); }
void Tsp_spgzadd_frm::SpeedButton58Click() { neighbour(1); }
