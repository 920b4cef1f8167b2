#include "family/tradehooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include "goods/pickers/sp_spselect.h"
#include "kit/dataset/dataset.h"
#include "masterdata/dictforms.h"
#include "masterdata/pickerbase.h"

using namespace Qt::StringLiterals;

namespace ld::family {

void TradeDocumentHooks::buildHeader(DocumentEntryForm& f, QGridLayout* g, int& row) {
    const DocumentForms& forms = m_kind.forms;
    if (!forms.partnerNumberBox.isEmpty()) {
        g->addWidget(new QLabel(forms.partnerRole + u"单号"_s, &f), row, 0);
        auto* number = new QLineEdit(&f);
        number->setObjectName(forms.partnerNumberBox);
        g->addWidget(number, row, 1);
    }
    if (!forms.dueDateLabel.isEmpty()) {
        auto* dueTick = new QCheckBox(forms.dueDateLabel, &f);
        dueTick->setObjectName(u"CheckBox3"_s);
        g->addWidget(dueTick, row, 3);
        auto* due = new QDateEdit(&f);
        due->setObjectName(u"DateTimePicker3"_s);
        due->setCalendarPopup(true);
        due->setDisplayFormat(u"yyyy-MM-dd"_s);
        g->addWidget(due, row, 4);
        QObject::connect(dueTick, &QCheckBox::toggled, due, &QWidget::setEnabled);
    }
    ++row;
    if (!m_kind.money || !m_kind.hasMoney) return;
    const MoneyDocumentKind& m = *m_kind.money;
    auto* money = new QGroupBox(m.sectionCaption, &f);
    money->setObjectName(u"GroupBox53"_s);
    auto* grid = new QGridLayout(money);
    const auto pickedCombo = [&](int column, const QString& label, const char* name, const char* table,
                                 const char* field, const char* button, auto pick) {
        grid->addWidget(new QLabel(label, money), 0, column);
        QComboBox* box =
            f.listCombo(QString::fromLatin1(name), QString::fromLatin1(table), QString::fromLatin1(field));
        box->setParent(money);
        grid->addWidget(box, 0, column + 1);
        f.addListPicker(box, QString::fromLatin1(button), pick);
    };
    pickedCombo(0, u"支付方式"_s, "ComboBox67", "sp_zffsb", "zffs", "SpeedButton67",
                [] { return masterdata::runPicker(::sp_zffsselect_frm) ? ::gSpZffs.zffs : QString(); });
    pickedCombo(3, u"帐户名称"_s, "ComboBox68", "sp_zhxxb", "zhmc", "SpeedButton68",
                [] { return masterdata::runPicker(::sp_zhxxselect_frm) ? ::gSpZhxx.zhmc : QString(); });
    grid->addWidget(new QLabel(m.amountLabel, money), 0, 6);
    auto* paid = new QLineEdit(money);
    paid->setObjectName(u"Edit70"_s);
    grid->addWidget(paid, 0, 7);
    auto* hint = new QLabel(money);
    hint->setObjectName(u"Label53"_s);
    grid->addWidget(hint, 1, 0, 1, 8);
    g->addWidget(money, row++, 0, 1, 6);
}

void TradeDocumentHooks::applySettings(DocumentEntryForm& f, const EntryConfig& c) {
    auto* section = f.findChild<QGroupBox*>(u"GroupBox53"_s);
    if (!section) return;
    section->setVisible(c.moneyOn);
    f.findChild<QLabel*>(u"Label53"_s)
        ->setText(c.moneyAudited ? m_kind.money->hintAudited : m_kind.money->hintUnaudited);
}

void TradeDocumentHooks::clearHeader(DocumentEntryForm& f) {
    if (auto* number = f.findChild<QLineEdit*>(m_kind.forms.partnerNumberBox)) number->clear();
    if (auto* tick = f.findChild<QCheckBox*>(u"CheckBox3"_s)) {
        tick->setChecked(false);
        auto* due = f.findChild<QDateEdit*>(u"DateTimePicker3"_s);
        due->setDate(QDate::currentDate());
        due->setEnabled(false);
    }
    if (auto* paid = f.findChild<QLineEdit*>(u"Edit70"_s)) paid->clear();
}

void TradeDocumentHooks::loadHeader(DocumentEntryForm& f, const Row& h) {
    if (auto* number = f.findChild<QLineEdit*>(m_kind.forms.partnerNumberBox))
        number->setText(h.value(u"wldwdh"_s).toString());
    if (auto* tick = f.findChild<QCheckBox*>(u"CheckBox3"_s)) {
        const QDateTime due = db::toDateTime(h.value(u"fkqx"_s));
        tick->setChecked(due.isValid());
        f.findChild<QDateEdit*>(u"DateTimePicker3"_s)
            ->setDate(due.isValid() ? due.date() : QDate::currentDate());
    }
    if (auto* paid = f.findChild<QLineEdit*>(u"Edit70"_s)) {
        f.findChild<QComboBox*>(u"ComboBox67"_s)->setEditText(h.value(u"zffs"_s).toString());
        f.findChild<QComboBox*>(u"ComboBox68"_s)->setEditText(h.value(u"zhmc"_s).toString());
        paid->setText(h.value(u"cxyje"_s).toString());
    }
}

bool TradeDocumentHooks::readHeader(DocumentEntryForm& f, QVariantMap& h, double total, QString& message,
                                    QWidget*& focus) {
    if (auto* number = f.findChild<QLineEdit*>(m_kind.forms.partnerNumberBox))
        h.insert(u"wldwdh"_s, number->text());
    if (auto* tick = f.findChild<QCheckBox*>(u"CheckBox3"_s)) {
        h.insert(u"fkqx"_s,
                 tick->isChecked()
                     ? QVariant(QDateTime(f.findChild<QDateEdit*>(u"DateTimePicker3"_s)->date(), QTime(0, 0)))
                     : QVariant());
    }
    auto* section = f.findChild<QGroupBox*>(u"GroupBox53"_s);
    if (!section) return true;
    const MoneyDocumentKind& m = *m_kind.money;
    QComboBox* zffs = f.findChild<QComboBox*>(u"ComboBox67"_s);
    QComboBox* zhmc = f.findChild<QComboBox*>(u"ComboBox68"_s);
    QLineEdit* paid = f.findChild<QLineEdit*>(u"Edit70"_s);
    if (section->isHidden()) {
        // A document saved with the section switched off carries no money.
        h.insert(u"zffs"_s, QString());
        h.insert(u"zhmc"_s, QString());
        h.insert(u"cxyje"_s, 0.0);
        return true;
    }
    const auto refuse = [&](const QString& text, QWidget* w) {
        message = text;
        focus = w;
        return false;
    };
    if (!zffs->currentText().isEmpty() && zffs->findText(zffs->currentText()) < 0)
        return refuse(m.unknownMethod, zffs);
    if (!zhmc->currentText().isEmpty() && zhmc->findText(zhmc->currentText()) < 0)
        return refuse(u"没有这个帐户名称,请从下拉框中选择!"_s, zhmc);
    double amount = 0;
    if (!paid->text().trimmed().isEmpty()) {
        bool ok = false;
        amount = paid->text().trimmed().toDouble(&ok);
        if (!ok) return refuse(m.notNumber, paid);
    }
    amount = dataset::roundTo(amount, ::gSpSz.jews);
    if (!m.belowZero.isEmpty() && amount < 0) return refuse(m.belowZero, paid);
    if (total >= 0 && (amount < 0 || amount > total)) return refuse(m.aboveTotal, paid);
    if (total < 0 && (amount > 0 || amount < total)) return refuse(m.belowTotal, paid);
    h.insert(u"zffs"_s, zffs->currentText());
    h.insert(u"zhmc"_s, zhmc->currentText());
    h.insert(u"cxyje"_s, amount);
    return true;
}

void setLinePickParameters(const EntryConfig* config, const QString& warehouseName, dataset::DataSet* lines,
                           QLineEdit* discountBox) {
    ::gLszfc.ckmc = warehouseName;
    if (config) {
        ::gSpSpbs.dj = config->priceSource;
        ::gSpSpbs.sl = config->quantity;
        ::gSpSpbs.zk = config->discountShown ? config->discountRule : u"1"_s;
        ::gSpSpbs.zkcs = config->discountFactor;
    }
    ::gPickTarget = lines;
    ::gPickEdit = discountBox;
    ::gScanBarcode.clear();
}

void installGoodsPicker() {
    setGoodsPicker([](QWidget* parent, const GoodsPickRequest& r) {
        setLinePickParameters(r.config, r.warehouseName, r.lines, r.discountBox);
        ::gSpSpbs.spxzms = r.mode;
        if (!r.code.isEmpty()) {
            // A typed code with several matches: a picker of its own for this call, listing them.
            Tsp_spselect_frm picker(parent);
            picker.PickOnce = u"Y"_s;
            picker.runList(
                {u"SELECT * FROM sp_spb WHERE spbh LIKE ? ORDER BY spbh"_s, {u"%"_s + r.code + u"%"_s}});
            picker.exec();
        } else {
            if (!::sp_spselect_frm) ::sp_spselect_frm = new Tsp_spselect_frm();
            ::sp_spselect_frm->PickOnce = r.once ? u"Y"_s : u"N"_s;
            ::sp_spselect_frm->exec();
        }
        ::gPickTarget = nullptr;
    });
}

void addMenuItem(DocumentEntryForm& f, QMenu* menu, const char* name, const QString& text,
                 const std::function<void(DocumentEntryForm&)>& handler) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, &f, [&f, handler] { handler(f); });
}

}  // namespace ld::family
