#include "family/documentpicker.h"

#include <QCheckBox>
#include <QLineEdit>

#include "family/documentforms.h"
#include "family/entry_ops.h"
#include "family/formsupport.h"
#include "family/headersections.h"
#include "family/kindforms.h"
#include "kit/dataset/dataset.h"
#include "kit/grid/datagrid.h"
#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

namespace ld::family {

namespace {

const QString kPickerFault = u"出现错误,可能是数据库连接中断引起的!"_s;

}  // namespace

// Like the lists, a picker whose grids cannot take their stored layout says
// so and closes: the connection is most likely gone.
DocumentPicker::DocumentPicker(QWidget* parent, const QString& fault, ListWindow::Bar bar)
    : QDialog(parent), m_window(new ListWindow(this, fault, bar)) {
    m_window->closeOnLayoutFailure(forms::kColumnsNotLoaded);
}

int DocumentPicker::exec() { return layoutFailed() ? QDialog::Rejected : QDialog::exec(); }

QString DocumentPicker::clausesOf(const QString& condition) {
    return condition.startsWith(u" AND "_s) ? condition.mid(5) : condition;
}

void DocumentPicker::openSearch(const std::function<DocumentFindForm*()>& make, const QString& objectName,
                                const QString& partner) {
    m_window->search([&] {
        DocumentFindForm* find = make();
        if (!objectName.isEmpty()) find->setObjectName(objectName);
        if (!partner.isEmpty()) find->setPartner(partner);
        find->SearchTarget = [this](const QString& condition, const QVariantList& values) {
            showSearch(condition, values);
        };
        return find;
    });
}

grid::DataGrid* DocumentPicker::grid() const { return listed().headers(); }
grid::DataGrid* DocumentPicker::lineGrid() const { return listed().lines(); }

void DocumentPicker::placeButtons(const Buttons& b) {
    m_buttons = b;
    ListWindow& w = *m_window;
    w.button("SpeedButton66", u"最近&U"_s, this, &DocumentPicker::SpeedButton66Click);
    w.button("SpeedButton1", u"全部&A"_s, this, &DocumentPicker::SpeedButton1Click);
    if (b.open) w.button("SpeedButton10", u"未完成&B"_s, this, &DocumentPicker::SpeedButton10Click);
    w.button("SpeedButton55", u"选中&S"_s, this, &DocumentPicker::SpeedButton55Click);
    if (b.pickAll) w.button("SpeedButton2", u"选中全部&C"_s, this, &DocumentPicker::SpeedButton2Click);
    w.button("SpeedButton5", u"查询&F"_s, this, &DocumentPicker::SpeedButton5Click);
    // Commands: each handler checks its right again, whoever shows the button.
    if (b.audits)
        w.command("SpeedButton60", u"审核&W"_s, b.audits->right("k5"), this, &DocumentPicker::SpeedButton60Click);
    if (b.finishes) w.command("SpeedButton12", u"完成&H"_s, b.finishRight, this, &DocumentPicker::SpeedButton12Click);
    if (b.look) w.button("SpeedButton82", u"查看&V"_s, this, &DocumentPicker::SpeedButton82Click);
    w.exitButton();
}

void DocumentPicker::placePickBoxes(const QString& section, bool omit) { m_boxes = m_window->pickBoxes(section, omit); }

bool DocumentPicker::picksOn() const { return m_boxes.again && m_boxes.again->isChecked(); }
bool DocumentPicker::omitsFinished() const { return m_boxes.omit && m_boxes.omit->isChecked(); }
void DocumentPicker::pickOnce() { forms::setToolVisible(m_boxes.again, false); }

QString pickedStateRefusal(const QString& sfsh, const QString& sfzf) {
    if (sfsh != u"Y"_s) return u"此单据还没有审核!"_s;
    if (sfzf == u"Y"_s) return u"此单据已经被作废!"_s;
    return {};
}

void DocumentPicker::SpeedButton60Click() {
    if (m_buttons.audits && m_window->commands()->enter(u"SpeedButton60"_s))
        auditFromPicker(this, *m_buttons.audits, listed());
}

// 完成: the document leaves the open list; nothing more is drawn from it.
void DocumentPicker::SpeedButton12Click() {
    if (m_buttons.finishes && m_window->commands()->enter(u"SpeedButton12"_s))
        finishFromPicker(this, *m_buttons.finishes, listed(), m_buttons.finishFault);
}

void DocumentPicker::SpeedButton82Click() {
    const dataset::DataSet* d = grid()->dataSet();
    if (!d || d->isEmpty() || d->current() < 0) return ui::information(this, u"没有要查看的数据!"_s);
    lookAtDocument(this, grid());
}

void DocumentPicker::done(int r) {
    m_window->closeSearch();
    QDialog::done(r);
}

DocumentNumberPicker::DocumentNumberPicker(const DocumentKind& kind, const QString& partner, QLineEdit* target,
                                           QWidget* parent, const Names& names)
    : DocumentPicker(parent, kPickerFault, ListWindow::Bar::Tools), m_kind(kind), m_partner(partner), m_target(target),
      m_findForm(names.findForm) {
    setObjectName(names.form);
    setWindowTitle(kind.list.listCaption);
    ListWindow& w = window();
    placeButtons({.audits = &kind});
    ListGrids* g = w.addGrids(u"DBGridEh1"_s, {u"DBGridEh2"_s}, true);
    designKindGrids(*g, kind,
                    {.headerColumns = headerReportColumns(kind).list,
                     .lineColumns = kind.forms.lineColumns,
                     .lines = [&kind](const QString& custom) { return lineListSql(kind, custom); }});
    w.doubleClickRuns(grid(), [this] { SpeedButton55Click(); });
    ui::guarded(this, kPickerFault, [&] {
        g->setRules(kindRules(kind));
        showDocuments(u"sfzf = 'N' AND sfsh = 'Y'"_s, u" ORDER BY id DESC LIMIT 100"_s);
    });
    resize(900, 460);
}

void DocumentNumberPicker::showDocuments(const QString& where, const QString& order) {
    QStringList clauses;
    if (!where.isEmpty()) clauses << where;
    QVariantList values;
    if (!m_partner.isEmpty()) {
        clauses << u"wldwbh = ?"_s;
        values << m_partner;
    }
    window().grids()->show(u"SELECT * FROM "_s + m_kind.tables.headerTable +
                               (clauses.isEmpty() ? QString() : u" WHERE "_s + clauses.join(u" AND "_s)) + order,
                           values);
}

void DocumentNumberPicker::SpeedButton66Click() { showDocuments({}, u" ORDER BY id DESC LIMIT 100"_s); }

void DocumentNumberPicker::SpeedButton1Click() { showDocuments({}, u" ORDER BY id DESC"_s); }

// A search keeps to its own criteria: the partner is one of them.
void DocumentNumberPicker::showSearch(const QString& condition, const QVariantList& values) {
    const QString clauses = clausesOf(condition);
    window().grids()->show(u"SELECT * FROM "_s + m_kind.tables.headerTable +
                               (clauses.isEmpty() ? QString() : u" WHERE "_s + clauses) + u" ORDER BY id DESC"_s,
                           values);
}

void DocumentNumberPicker::SpeedButton5Click() {
    openSearch([this] { return new DocumentFindForm(m_kind, this); }, m_findForm, m_partner);
}

void DocumentNumberPicker::SpeedButton55Click() {
    const dataset::DataSet* d = grid()->dataSet();
    if (!d || d->isEmpty() || d->current() < 0) return ui::information(this, u"没有选中数据!"_s);
    if (const QString refusal = pickedStateRefusal(d->getText(u"sfsh"_s), d->getText(u"sfzf"_s)); !refusal.isEmpty())
        return ui::information(this, refusal);
    m_target->setText(d->getText(u"djbh"_s));
    close();
}

}  // namespace ld::family
