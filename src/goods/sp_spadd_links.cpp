// The goods entry form's four list pages (customer links, supplier links,
// extra barcodes, extra units): each page's grid, boxes and five buttons,
// browsing its rows and adding, changing, deleting or storing one. Their
// rows reach the tables only with the goods save.

#include "goods/sp_spadd.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "goods/links_ops.h"
#include "goods/sp_spadd_parts.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/dialogenter.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using namespace ld;
using namespace ld::goods::entryform;

void Tsp_spadd_frm::buildLinkPage(LinkPage page, QWidget* holder) {
    auto* v = new QVBoxLayout(holder);
    auto* bar = new QHBoxLayout;
    const int first = kPages[page].firstButton;
    const QString captions[5] = {u"添加&N"_s, u"修改&E"_s, u"删除&D"_s, u"保存&S"_s, u"取消&C"_s};
    void (Tsp_spadd_frm::*handlers[5])(LinkPage) = {&Tsp_spadd_frm::addRow, &Tsp_spadd_frm::changeRow,
                                                     &Tsp_spadd_frm::deleteRow, &Tsp_spadd_frm::storeRow,
                                                     &Tsp_spadd_frm::cancelRow};
    for (int i = 0; i < 5; ++i) {
        auto* b = button(holder, "", captions[i]);
        b->setObjectName(u"SpeedButton%1"_s.arg(first + i));
        connect(b, &QToolButton::clicked, this, [this, page, h = handlers[i]] { (this->*h)(page); });
        bar->addWidget(b);
    }
    bar->addStretch();
    v->addLayout(bar);

    // The page's grid over the rows held in m_loaded, sorted in memory.
    const goods::SideTab& tab = sideTabOf(kPages[page].grid);
    auto& data = m_linkData[page];
    data = std::make_unique<dataset::DataSet>();
    data->addField(u"idx"_s, dataset::FieldType::Integer);
    for (const masterdata::GridColumn& c : tab.columns) {
        const bool number = c.field == u"spdj"_s || c.field == u"snone"_s || c.field == u"sntwo"_s;
        data->addField(c.field, number ? dataset::FieldType::Float : dataset::FieldType::Text, 250);
        if (number) data->setDisplayFormat(c.field, c.field == u"spdj"_s ? gSpSz.djgs : gSpSz.slgs);
    }
    auto* grid = m_linkGrids[page] = new grid::DataGrid(holder);
    grid->setObjectName(QString::fromLatin1(kPages[page].grid));
    grid->setDataSet(data.get());
    grid->setReadOnly(true);
    masterdata::showColumns(grid, tab.columns);
    grid::SetupGridSorting(grid, {}, u"cli"_s, true);
    grid::SetupGridFooters(grid, u"记录数"_s, {}, {}, false);
    auto* boxes = new QGridLayout;
    // Enter in a row box is the page's own: it stores the row, never saves the goods.
    const auto storeOnEnter = [this, page](QLineEdit* e) {
        ui::ownEnter(e);
        connect(e, &QLineEdit::returnPressed, this, [this, page] {
            if (isEditing(page)) storeRow(page);
        });
    };
    const auto lineBox = [&](const char* name) {
        auto* e = new QLineEdit(holder);
        e->setObjectName(QString::fromLatin1(name));
        storeOnEnter(e);
        return e;
    };
    const auto unitBox = [&](const char* name, const char* pickerName) {
        auto* c = new QComboBox(holder);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        storeOnEnter(c->lineEdit());
        ui::ownEnter(c);
        auto* pick = button(holder, pickerName, u"▼"_s);
        connect(pick, &QToolButton::clicked, this, [this, c] { pickUnit(c); });
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addWidget(c, 1);
        h->addWidget(pick);
        return h;
    };
    if (page == Customers || page == Suppliers) {
        const bool customer = page == Customers;
        const PartnerBoxes& b = kPartnerBoxes[page];
        const QString who = customer ? u"客户"_s : u"供应商"_s;
        auto* code = lineBox(b.code);
        auto* pick = button(holder, b.partnerButton, u"▼"_s);
        connect(pick, &QToolButton::clicked, this, [this, page] { pickPartner(page); });
        auto* codeRow = new QHBoxLayout;
        codeRow->setSpacing(0);
        codeRow->addWidget(code, 1);
        codeRow->addWidget(pick);
        auto* name = lineBox(b.name);
        name->setReadOnly(true);
        name->setStyleSheet(u"background: aqua"_s);
        boxes->addWidget(boxLabel(holder, who + u"编号"_s, true), 0, 0);
        boxes->addLayout(codeRow, 0, 1);
        boxes->addWidget(boxLabel(holder, who + u"名称"_s, false), 0, 2);
        boxes->addWidget(name, 0, 3);
        boxes->addWidget(boxLabel(holder, u"单价"_s, false), 1, 0);
        boxes->addWidget(lineBox(b.price), 1, 1);
        boxes->addWidget(boxLabel(holder, u"交易单位"_s, true), 1, 2);
        boxes->addLayout(unitBox(b.unit, b.unitButton), 1, 3);
        boxes->addWidget(boxLabel(holder, who + u"料号"_s, false), 2, 0);
        boxes->addWidget(lineBox(b.part), 2, 1);
        auto* memo = new QPlainTextEdit(holder);
        memo->setObjectName(QString::fromLatin1(b.memo));
        memo->setMaximumHeight(44);
        boxes->addWidget(boxLabel(holder, u"備注"_s, false), 2, 2);
        boxes->addWidget(memo, 2, 3);
        // Leaving the code box while it is editable shows the partner's name.
        connect(code, &QLineEdit::editingFinished, this, [this, code, name] {
            if (code->isReadOnly()) return;
            ui::guarded(this, kLoadFailed, [&] {
                const QString c = code->text().trimmed();
                name->setText(c.isEmpty() ? QString()
                                          : shell::businessDb()
                                                .scalar(u"SELECT wldwmc FROM sp_wldwb WHERE wldwbh = ? LIMIT 1"_s, {c})
                                                .toString());
            });
        });
    } else if (page == Barcodes) {
        boxes->addWidget(boxLabel(holder, u"条码"_s, true), 0, 0);
        boxes->addWidget(lineBox("Edit20"), 0, 1);
        auto* memo = new QPlainTextEdit(holder);
        memo->setObjectName(u"Memo20"_s);
        memo->setVisible(false);
        memo->setMaximumHeight(80);
        boxes->addWidget(memo, 1, 1);
    } else {
        boxes->addWidget(boxLabel(holder, u"数量1"_s, true), 0, 0);
        boxes->addWidget(lineBox("Edit94"), 0, 1);
        boxes->addWidget(boxLabel(holder, u"单位"_s, true), 0, 2);
        boxes->addLayout(unitBox("ComboBox95", "SpeedButton95"), 0, 3);
        boxes->addWidget(new QLabel(u"等于"_s, holder), 0, 4);
        boxes->addWidget(boxLabel(holder, u"数量2"_s, true), 0, 5);
        boxes->addWidget(lineBox("Edit96"), 0, 6);
        auto* stock = new QLabel(holder);
        stock->setObjectName(u"Label88"_s);
        boxes->addWidget(stock, 0, 7);
    }
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, page] { showRow(page); });
    v->addWidget(grid, 1);
    v->addLayout(boxes);
    setEditing(page, kBrowsing);
}

int Tsp_spadd_frm::rowCount(LinkPage page) const {
    switch (page) {
        case Customers:
            return int(m_loaded.customers.size());
        case Suppliers:
            return int(m_loaded.suppliers.size());
        case Barcodes:
            return int(m_loaded.barcodes.size());
        case Units:
            return int(m_loaded.units.size());
    }
    return 0;
}

int Tsp_spadd_frm::currentRow(LinkPage page) const {
    const dataset::DataSet* d = m_linkData[page].get();
    const int shown = m_linkGrids[page] ? m_linkGrids[page]->currentIndex().row() : -1;
    const int r = d && shown >= 0 && shown < d->rowCount() ? d->value(shown, u"idx"_s).toInt() : -1;
    return r >= 0 && r < rowCount(page) ? r : (rowCount(page) > 0 ? 0 : -1);
}

void Tsp_spadd_frm::setEditing(LinkPage page, int editing) {
    m_editing[page] = editing;
    const bool on = editing != kBrowsing;
    const int first = kPages[page].firstButton;
    for (int i = 0; i < 5; ++i) {
        if (auto* b = findChild<QToolButton*>(u"SpeedButton%1"_s.arg(first + i))) b->setEnabled(i < 3 ? !on : on);
    }
    QStringList lines, combos, pickers;
    QString memo;
    if (page == Customers || page == Suppliers) {
        const PartnerBoxes& b = kPartnerBoxes[page];
        lines = {QString::fromLatin1(b.code), QString::fromLatin1(b.price), QString::fromLatin1(b.part)};
        combos = {QString::fromLatin1(b.unit)};
        pickers = {QString::fromLatin1(b.partnerButton), QString::fromLatin1(b.unitButton)};
        memo = QString::fromLatin1(b.memo);
    } else if (page == Barcodes) {
        lines = {u"Edit20"_s};
        memo = u"Memo20"_s;
    } else {
        lines = {u"Edit94"_s, u"Edit96"_s};
        combos = {u"ComboBox95"_s};
        pickers = {u"SpeedButton95"_s};
    }
    for (const QString& n : lines)
        if (auto* e = findChild<QLineEdit*>(n)) e->setReadOnly(!on);
    for (const QString& n : combos)
        if (auto* c = findChild<QComboBox*>(n)) c->setEnabled(on);
    for (const QString& n : pickers)
        if (auto* b = findChild<QToolButton*>(n)) b->setEnabled(on);
    if (auto* m = memo.isEmpty() ? nullptr : findChild<QPlainTextEdit*>(memo)) m->setReadOnly(!on);
    if (page == Barcodes) {
        // Adding takes several barcodes in the memo; changing edits one.
        findChild<QPlainTextEdit*>(u"Memo20"_s)->setVisible(editing == -1);
        edit("Edit20")->setVisible(editing != -1);
        edit("Edit20")->setReadOnly(editing < 0);
    }
    if (grid::DataGrid* grid = m_linkGrids[page]) grid->setEnabled(!on);
}

void Tsp_spadd_frm::showRow(LinkPage page) {
    if (isEditing(page)) return;
    const int r = currentRow(page);
    if (page == Customers || page == Suppliers) {
        const PartnerBoxes& b = kPartnerBoxes[page];
        const auto& rows = page == Customers ? m_loaded.customers : m_loaded.suppliers;
        const goods::PartnerLink link = r >= 0 ? rows[r] : goods::PartnerLink{};
        edit(b.code)->setText(link.partner);
        edit(b.name)->setText(link.partnerName);
        edit(b.price)->setText(r >= 0 ? goods::formatNumber(link.spdj, gSpSz.djgs) : QString());
        findChild<QComboBox*>(QString::fromLatin1(b.unit))->setCurrentText(link.jydw);
        edit(b.part)->setText(link.partNumber);
        findChild<QPlainTextEdit*>(QString::fromLatin1(b.memo))->setPlainText(link.bz);
    } else if (page == Barcodes) {
        edit("Edit20")->setText(r >= 0 ? m_loaded.barcodes[r].sptxm : QString());
    } else {
        const goods::ExtraUnit u = r >= 0 ? m_loaded.units[r] : goods::ExtraUnit{};
        edit("Edit94")->setText(r >= 0 ? goods::formatNumber(u.snone, gSpSz.slgs) : QString());
        findChild<QComboBox*>(u"ComboBox95"_s)->setCurrentText(u.dwmc);
        edit("Edit96")->setText(r >= 0 ? goods::formatNumber(u.sntwo, gSpSz.slgs) : QString());
    }
}

void Tsp_spadd_frm::fillLinkPage(LinkPage page) {
    dataset::DataSet& d = *m_linkData[page];
    d.disableControls();
    d.emptyDataSet();
    const auto links = [&d](const std::vector<goods::PartnerLink>& rows) {
        for (int i = 0; i < int(rows.size()); ++i) {
            const auto& r = rows[i];
            d.appendRow({i, r.partner, r.partnerName, r.spdj, r.jydw, r.partNumber, r.bz});
        }
    };
    switch (page) {
        case Customers:
            links(m_loaded.customers);
            break;
        case Suppliers:
            links(m_loaded.suppliers);
            break;
        case Barcodes:
            for (int i = 0; i < int(m_loaded.barcodes.size()); ++i) d.appendRow({i, m_loaded.barcodes[i].sptxm});
            break;
        case Units:
            for (int i = 0; i < int(m_loaded.units.size()); ++i) {
                const auto& u = m_loaded.units[i];
                d.appendRow({i, u.snone, u.dwmc, u.sntwo});
            }
            break;
    }
    d.enableControls();
    showRow(page);
}

void Tsp_spadd_frm::selectLinkRow(LinkPage page, int stored) {
    const dataset::DataSet& d = *m_linkData[page];
    for (int row = 0; row < d.rowCount(); ++row)
        if (d.value(row, u"idx"_s).toInt() == stored) m_linkGrids[page]->selectRow(row);
}

void Tsp_spadd_frm::addRow(LinkPage page) {
    setEditing(page, -1);
    if (page == Customers || page == Suppliers) {
        const PartnerBoxes& b = kPartnerBoxes[page];
        for (const char* n : {b.code, b.name, b.price, b.part}) edit(n)->clear();
        findChild<QPlainTextEdit*>(QString::fromLatin1(b.memo))->clear();
        findChild<QComboBox*>(QString::fromLatin1(b.unit))->setCurrentText(m_unit->currentText());
        edit(b.code)->setFocus();
    } else if (page == Barcodes) {
        auto* memo = findChild<QPlainTextEdit*>(u"Memo20"_s);
        memo->clear();
        memo->setFocus();
    } else {
        edit("Edit94")->setText(u"1"_s);
        edit("Edit96")->clear();
        findChild<QComboBox*>(u"ComboBox95"_s)->setCurrentText(QString());
        findChild<QComboBox*>(u"ComboBox95"_s)->setFocus();
    }
}

void Tsp_spadd_frm::changeRow(LinkPage page) {
    if (rowCount(page) == 0) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    const int r = currentRow(page);
    showRow(page);
    setEditing(page, r);
    if (page == Customers || page == Suppliers) edit(kPartnerBoxes[page].code)->setFocus();
    else edit(page == Barcodes ? "Edit20" : "Edit94")->setFocus();
}

void Tsp_spadd_frm::deleteRow(LinkPage page) {
    if (rowCount(page) == 0) {
        ui::information(this, u"没有要删除的数据!"_s);
        return;
    }
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    const int r = currentRow(page);
    switch (page) {
        case Customers:
            m_loaded.customers.erase(m_loaded.customers.begin() + r);
            break;
        case Suppliers:
            m_loaded.suppliers.erase(m_loaded.suppliers.begin() + r);
            break;
        case Barcodes:
            m_loaded.barcodes.erase(m_loaded.barcodes.begin() + r);
            break;
        case Units:
            m_loaded.units.erase(m_loaded.units.begin() + r);
            break;
    }
    fillLinkPage(page);
}

void Tsp_spadd_frm::cancelRow(LinkPage page) {
    setEditing(page, kBrowsing);
    showRow(page);
}

QStringList Tsp_spadd_frm::unitNames() const {
    QStringList out;
    for (int i = 0; i < m_unit->count(); ++i) out << m_unit->itemText(i);
    return out;
}

void Tsp_spadd_frm::storeRow(LinkPage page) {
    const int editing = m_editing[page];
    if (editing == kBrowsing) return;
    const auto refuse = [this](const goods::RowOutcome& o) {
        ui::information(this, o.message);
        if (QWidget* w = findChild<QWidget*>(o.focus)) w->setFocus();
    };
    int stored = -1;
    if (page == Customers || page == Suppliers) {
        const PartnerBoxes& b = kPartnerBoxes[page];
        auto& rows = page == Customers ? m_loaded.customers : m_loaded.suppliers;
        auto* unit = findChild<QComboBox*>(QString::fromLatin1(b.unit));
        goods::LinkEntry e{edit(b.code)->text(), edit(b.price)->text(), unit->currentText(), edit(b.part)->text(),
                           findChild<QPlainTextEdit*>(QString::fromLatin1(b.memo))->toPlainText()};
        goods::LinkOutcome o;
        if (!ui::guarded(this, kLoadFailed, [&] {
                o = goods::checkPartnerLink(shell::businessDb(),
                                            page == Customers ? goods::LinkSide::Customer : goods::LinkSide::Supplier,
                                            e, unitNames(), rows, editing, gSpSz.djgs);
            }))
            return;
        edit(b.price)->setText(e.price);
        if (o.ret == 0 || o.focus != QString::fromLatin1(b.code)) edit(b.name)->setText(o.row.partnerName);
        if (o.ret != 0) return refuse(o);
        if (!o.duplicateQuestion.isEmpty() && !ui::question(this, o.duplicateQuestion)) return;
        if (editing >= 0) rows[editing] = o.row;
        else rows.push_back(o.row);
        stored = editing >= 0 ? editing : int(rows.size()) - 1;
    } else if (page == Barcodes) {
        if (editing >= 0) {
            const QString text = edit("Edit20")->text();
            const goods::RowOutcome o = goods::checkBarcode(text, m_loaded.barcodes, editing);
            if (o.ret != 0) return refuse(o);
            m_loaded.barcodes[editing].sptxm = text;
            stored = editing;
        } else {
            auto* memo = findChild<QPlainTextEdit*>(u"Memo20"_s);
            const goods::BarcodesOutcome o = goods::checkNewBarcodes(memo->toPlainText(), m_loaded.barcodes);
            memo->setPlainText(o.cleaned);
            if (o.ret != 0) return refuse(o);
            for (const QString& m : o.skipped) ui::information(this, m);
            for (const QString& t : o.added) m_loaded.barcodes.push_back({0, t});
            stored = int(m_loaded.barcodes.size()) - 1;
        }
    } else {
        goods::UnitEntry e{edit("Edit94")->text(), findChild<QComboBox*>(u"ComboBox95"_s)->currentText(),
                           edit("Edit96")->text()};
        const goods::UnitOutcome o =
            goods::checkExtraUnit(e, unitNames(), m_unit->currentText(), m_loaded.units, editing, gSpSz.slgs);
        edit("Edit94")->setText(e.snone);
        edit("Edit96")->setText(e.sntwo);
        if (o.ret != 0) return refuse(o);
        if (editing >= 0) m_loaded.units[editing] = o.row;
        else m_loaded.units.push_back(o.row);
        stored = editing >= 0 ? editing : int(m_loaded.units.size()) - 1;
    }
    setEditing(page, kBrowsing);
    fillLinkPage(page);
    if (stored >= 0) selectLinkRow(page, stored);
    showRow(page);
}
