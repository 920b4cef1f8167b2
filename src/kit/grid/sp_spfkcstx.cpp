#include "kit/grid/sp_spfkcstx.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/dataset/dataset.h"
#include "kit/dataset/routines.h"
#include "kit/grid/datagrid.h"
#include "kit/grid/exportgrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/ui/messages.h"
#include "kit/ui/keys.h"

using namespace Qt::StringLiterals;
using ld::dataset::FieldType;

QPointer<Tsp_spfkcstx_frm> sp_spfkcstx_frm;

Tsp_spfkcstx_frm::Tsp_spfkcstx_frm(QWidget* parent)
    : QDialog(parent), m_rows(std::make_unique<ld::dataset::DataSet>()) {
    setObjectName(u"sp_spfkcstx_frm"_s);
    setWindowTitle(u"商品负库存时提醒"_s);
    auto* main = new QVBoxLayout(this);
    Label1 = new QLabel(u"本次操作将会产生下面的商品负库存,真的要继续吗?"_s, this);
    Label1->setObjectName(u"Label1"_s);
    main->addWidget(Label1);

    m_rows->addField(u"ckmc"_s, FieldType::Text);
    m_rows->addField(u"spbh"_s, FieldType::Text);
    m_rows->addField(u"spmc"_s, FieldType::Text);
    m_rows->addField(u"spdwmc"_s, FieldType::Text);
    m_rows->addField(u"kcsl"_s, FieldType::Float);
    m_rows->addField(u"sumsl"_s, FieldType::Float);
    m_rows->addField(u"hkcsl"_s, FieldType::Float);
    DBGridEh1 = new ld::grid::DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setDataSet(m_rows.get());
    const std::pair<const char16_t*, const char16_t*> titles[] = {
        {u"ckmc", u"仓库名称"},       {u"spbh", u"商品编号"},       {u"spmc", u"商品名称"},
        {u"spdwmc", u"库存单位"},     {u"kcsl", u"操作前库存数量"}, {u"sumsl", u"商品数量"},
        {u"hkcsl", u"操作后库存数量"}};
    for (const auto& [field, title] : titles)
        DBGridEh1->setColumnTitle(QString::fromUtf16(field), QString::fromUtf16(title));
    DBGridEh1->installEventFilter(this);
    main->addWidget(DBGridEh1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    BitBtn1 = new QPushButton(u"是(&Y)"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2 = new QPushButton(u"否(&N)"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn3 = new QPushButton(u"导出&C"_s, this);
    BitBtn3->setObjectName(u"BitBtn3"_s);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    main->addLayout(row);
    connect(BitBtn1, &QPushButton::clicked, this, &Tsp_spfkcstx_frm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tsp_spfkcstx_frm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tsp_spfkcstx_frm::BitBtn3Click);
    resize(760, 360);
}

Tsp_spfkcstx_frm::~Tsp_spfkcstx_frm() {
    delete DBGridEh1;  // before the rows it shows
    DBGridEh1 = nullptr;
}

void Tsp_spfkcstx_frm::fill(const std::vector<ld::dataset::NegativeStockRow>& rows, const QString& slgs) {
    m_rows->emptyDataSet();
    for (const auto& r : rows)
        m_rows->appendRow({r.ckmc, r.spbh, r.spmc, r.spdwmc, r.kcsl, r.sumsl, r.hkcsl});
    ld::dataset::SetNumberFormat(*m_rows, u"sl"_s, u"kcsl,sumsl,hkcsl"_s, {slgs, slgs, slgs, slgs});
    ld::grid::SetupGridFooters(DBGridEh1, u"记录数"_s, QString(), QString(), false);
    ld::grid::SetupGridFooters(DBGridEh1, u"合计"_s, u"kcsl,sumsl,hkcsl"_s, slgs, false);
}

bool Tsp_spfkcstx_frm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsp_spfkcstx_frm::BitBtn1Click() {
    answer = u"Y"_s;
    accept();
}

void Tsp_spfkcstx_frm::BitBtn2Click() {
    answer = u"N"_s;
    reject();
}

void Tsp_spfkcstx_frm::BitBtn3Click() {
    ld::grid::ExportGrid(u"N"_s, u"商品负库存时提醒"_s, saveDialog, DBGridEh1);
}

namespace ld::grid {

bool CheckNegativeStock(QWidget* parent, const NegativeStockFinder& find, int spfkcstx, const QString& slgs,
                        QString* answer) {
    if (answer) *answer = u"Y"_s;
    if (spfkcstx == 0) return true;
    std::vector<dataset::NegativeStockRow> rows;
    try {
        rows = find();
    } catch (const std::exception& e) {
        ui::logFault(e);
        ui::information(parent, u"查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!"_s);
        if (answer) *answer = u"N"_s;
        return false;
    }
    if (rows.empty()) return true;
    // A fresh dialog per call, freed afterwards.
    auto* dialog = new Tsp_spfkcstx_frm(parent);
    sp_spfkcstx_frm = dialog;
    dialog->fill(rows, slgs);
    ui::execFromOpener(dialog);
    // Closed without an answer, it stops as "否" does: going on would be the
    // one choice that makes stock negative.
    const bool goOn = dialog->answer == u"Y"_s;
    delete dialog;
    if (answer) *answer = goOn ? u"Y"_s : u"N"_s;
    return goOn;
}

}  // namespace ld::grid
