#include "stock/assembly_forms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "family/formsupport.h"
#include "family/tradehooks.h"
#include "kit/dataset/numbers.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/commands.h"
#include "kit/ui/formfill.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "stock/assembly_kind.h"
#include "stock/assembly_reports.h"
#include "stock/sp_spkcselect.h"
#include "stock/structure_forms.h"
#include "stock/structure_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;

namespace {

const QString kFault = u"出现错误,可能是数据库连接中断引起的!"_s;
// The picker's "连续选择" section in the data folder's picker state.
const QString kSection = u"spgz"_s;

int quantityDecimals() { return ld::dataset::formatDecimals(::gSpSz.slgs); }

}  // namespace

Tsp_slselect_frm::Tsp_slselect_frm(const QString& proposed, QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_slselect_frm"_s);
    setWindowTitle(u"请输入数量"_s);
    auto* h = new QHBoxLayout(this);
    h->addWidget(new QLabel(u"商品数量"_s, this));
    m_edit = new QLineEdit(proposed, this);
    m_edit->setObjectName(u"Edit1"_s);
    h->addWidget(m_edit);
    connect(ld::family::forms::panelButton(this, h, "SpeedButton1", u"确定&Y"_s), &QToolButton::clicked, this,
            &Tsp_slselect_frm::SpeedButton1Click);
    connect(ld::family::forms::panelButton(this, h, "SpeedButton2", u"退出&Q"_s), &QToolButton::clicked, this,
            &QDialog::reject);
}

void Tsp_slselect_frm::SpeedButton1Click() {
    const ld::stock::PickQuantity q = ld::stock::readPickQuantity(m_edit->text(), quantityDecimals());
    if (!q.ok()) {
        ui::information(this, q.message);
        m_edit->setFocus();
        return;
    }
    // The box shows the count as it is used, rounded to the quantity decimals.
    m_edit->setText(QString::number(q.value, 'f', quantityDecimals()));
    PickQuantity = q.value;
    accept();
}

Tsp_spgzselect_frm::Tsp_spgzselect_frm(ld::family::DocumentEntryForm* target, QWidget* parent)
    : QDialog(parent), m_target(target) {
    setObjectName(u"sp_spgzselect_frm"_s);
    setWindowTitle(u"商品构造表"_s);
    auto* v = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    v->addWidget(bar);
    m_commands = new ui::Commands(this);
    m_browser = new ld::stock::StructureBrowser(this, m_commands);
    namespace forms = ld::family::forms;
    const auto place = [&](const char* name) { m_commands->place(bar, m_commands->action(QString::fromLatin1(name))); };
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"}) place(name);
    connect(forms::toolButton(bar, "SpeedButton55", u"选中&S"_s), &QToolButton::clicked, this,
            &Tsp_spgzselect_frm::SpeedButton55Click);
    for (const char* name : {"SpeedButton5", "SpeedButton82"}) place(name);
    connect(forms::toolButton(bar, "SpeedButton13", u"退出&Q"_s), &QToolButton::clicked, this, &QDialog::reject);
    m_commands->apply();
    m_continuous = new QCheckBox(u"连续选择"_s, m_browser->searchPanel());
    m_continuous->setObjectName(u"CheckBox1"_s);
    m_continuous->setChecked(ld::family::continuousPick(kSection));
    connect(m_continuous, &QCheckBox::toggled, this, [](bool on) { ld::family::setContinuousPick(kSection, on); });
    m_browser->searchRow()->insertWidget(0, m_continuous);
    v->addWidget(m_browser->searchPanel());
    v->addWidget(m_browser->body(), 1);
    connect(m_browser->headerGrid(), &QAbstractItemView::doubleClicked, this, &Tsp_spgzselect_frm::SpeedButton55Click);
    resize(900, 600);
}

ld::grid::DataGrid* Tsp_spgzselect_frm::headerGrid() const { return m_browser->headerGrid(); }
ld::grid::DataGrid* Tsp_spgzselect_frm::lineGrid() const { return m_browser->lineGrid(); }

// The first showing opens the grids and the tree, at the screen's size less a
// margin; a picker that fails to open closes after the failing step's message
// and tries again at its next showing.
void Tsp_spgzselect_frm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_opened) return;
    if (const QScreen* s = screen()) resize(s->availableGeometry().size() - QSize(100, 100));
    setEnabled(true);
    m_opened = ui::fillForm(this, m_browser->openingSteps());
    if (m_opened) findChild<QLineEdit*>(u"Edit1"_s)->setFocus();
}

void Tsp_spgzselect_frm::setTargets(int productSet, int partsSet) {
    m_productSet = productSet;
    m_partsSet = partsSet;
}

// The product and its components go into the entry form's two line sets, each
// priced in its own set's warehouse, all of them or none.
void Tsp_spgzselect_frm::SpeedButton55Click() {
    const QString gzbh = m_browser->currentCode();
    if (gzbh.isEmpty()) return ui::information(this, u"没有选定数据!"_s);
    ui::guarded(this, kFault, [&] {
        db::Connection& c = shell::businessDb();
        // Refusals of stopped goods come before the count is asked.
        const ld::stock::StructurePick check = ld::stock::pickStructure(c, gzbh, 0, quantityDecimals());
        if (!check.ok()) return ui::information(this, check.message);
        Tsp_slselect_frm dialog(::gSpSpbs.sl, this);
        dialog.exec();
        if (dialog.PickQuantity < 0) return;
        const ld::stock::StructurePick p = ld::stock::pickStructure(c, gzbh, dialog.PickQuantity, quantityDecimals());
        if (!p.ok()) return ui::information(this, p.message);
        std::vector<std::pair<int, QVariantMap>> lines;
        const auto add = [&](int set, const QVariantMap& picked) {
            std::optional<QVariantMap> v = m_target->goodsLineValuesFor(set, picked);
            if (!v) return false;  // no stock unit cost: the look-up has said why
            v->insert(u"spdwmc"_s, picked.value(u"spdwmc"_s));
            v->insert(u"sl"_s, picked.value(u"sl"_s));
            lines.emplace_back(set, *v);
            return true;
        };
        if (!add(m_productSet, p.product)) return;
        for (const QVariantMap& part : p.components)
            if (!add(m_partsSet, part)) return;
        if (!m_target->appendLinesTo(lines)) return;
        if (!m_continuous->isChecked()) accept();
    });
}

namespace ld::stock {

namespace {

using family::DocumentEntryForm;

// Per entry form: its one structure picker and stock picker, freed with it.
QPointer<Tsp_spgzselect_frm>& structurePickerOf(DocumentEntryForm& f) {
    static QHash<DocumentEntryForm*, QPointer<Tsp_spgzselect_frm>> pickers;
    QPointer<Tsp_spgzselect_frm>& p = pickers[&f];
    if (!p) {
        p = new Tsp_spgzselect_frm(&f, &f);
        QObject::connect(&f, &QObject::destroyed, [key = &f] { pickers.remove(key); });
    }
    return p;
}

// 商品构造表--组装 puts the product into the produced lines (set 1) and the
// components into the consumed ones (set 0); 拆卸 the other way round.
void pickStructure(DocumentEntryForm& f, bool assemble) {
    ui::guarded(&f, kFault, [&] {
        if (!f.postPendingLine()) return;
        ::gSpSpbs.qtxzms = 2;
        Tsp_spgzselect_frm* picker = structurePickerOf(f);
        picker->setTargets(assemble ? 1 : 0, assemble ? 0 : 1);
        picker->exec();
    });
}

// 商品库存信息 of either grid: the stock of that grid's warehouse, appended to its lines.
void pickStock(DocumentEntryForm& f, int set) {
    static QHash<DocumentEntryForm*, QPointer<Tsp_spkcselect_frm>> pickers;
    ui::guarded(&f, kFault, [&] {
        if (!f.postPendingLine()) return;
        family::setLinePickParameters(&f.config(), f.setWarehouseName(set), f.lines(set), nullptr);
        ::gSpSpbs.qtxzms = family::linePickMode(f.lines(set));
        QPointer<Tsp_spkcselect_frm>& p = pickers[&f];
        if (!p) {
            p = new Tsp_spkcselect_frm(&f);
            QObject::connect(&f, &QObject::destroyed, [key = &f] { pickers.remove(key); });
        }
        p->exec();
        ::gPickTarget = nullptr;
    });
}

class AssemblyHooks : public family::DocumentHooks {
public:
    void fillOtherMenu(DocumentEntryForm& f, QMenu* menu, int set) override { fill(f, menu, set); }

private:
    static void fill(DocumentEntryForm& f, QMenu* menu, int set) {
        const bool out = set == 0;
        family::addMenuItem(f, menu, out ? "N1" : "MenuItem1", u"商品构造表--组装"_s,
                            [](DocumentEntryForm& form) { pickStructure(form, true); });
        family::addMenuItem(f, menu, out ? "N2" : "N4", u"商品构造表--拆卸"_s,
                            [](DocumentEntryForm& form) { pickStructure(form, false); });
        family::addMenuItem(f, menu, out ? "N3" : "MenuItem2", u"商品库存信息"_s,
                            [set](DocumentEntryForm& form) { pickStock(form, set); });
    }
};

}  // namespace

const family::KindForms& assemblyForms() {
    static const family::KindForms forms{
        .kind = assemblyKind(),
        .hooks = [] { return std::make_shared<AssemblyHooks>(); },
        .reports = {&assemblyDetailReport(), &assemblySummaryReport()}};
    return forms;
}

void registerAssemblyActions() {
    family::registerKindForms(assemblyForms());
    registerStructureActions();
}

}  // namespace ld::stock
