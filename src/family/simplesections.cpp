#include "family/simplesections.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "family/documentforms.h"
#include "family/documentkind.h"
#include "family/sectionsupport.h"
#include "kit/dataset/numbers.h"
#include "kit/db/connection.h"
#include "shell/globals.h"

using namespace Qt::StringLiterals;

namespace ld::family {

void RemarkSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_box = sections::namedEdit(&f, u"Edit10"_s);
    grid.pair(new QLabel(u"备注"_s, &f), m_box);
}

void RemarkSection::clear() { m_box->clear(); }

void RemarkSection::load(const Row& h) { m_box->setText(sections::boxText(h.value(u"bz"_s))); }

bool RemarkSection::check(SaveStage stage, SaveCheck& c) {
    if (stage == SaveStage::Lists) c.header.insert(u"bz"_s, m_box->text());
    return true;
}

void RemarkSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Remark, {u"bz"_s, u"备注"_s, 150});
}

void PartnerNumberSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    grid.endRow();
    m_box = sections::namedEdit(&f, m_kind.forms.partnerNumberBox);
    grid.pair(new QLabel(m_kind.forms.partnerRole + u"单号"_s, &f), m_box);
}

void PartnerNumberSection::clear() { m_box->clear(); }

void PartnerNumberSection::load(const Row& h) { m_box->setText(h.value(u"wldwdh"_s).toString()); }

bool PartnerNumberSection::check(SaveStage stage, SaveCheck& c) {
    if (stage == SaveStage::Total) c.header.insert(u"wldwdh"_s, m_box->text());
    return true;
}

void PartnerNumberSection::buildSearch(SearchBoxes& b) {
    b.place(SearchPlace::PartnerNumber);
    m_box = b.edit(m_kind.forms.partnerNumberBox, m_kind.forms.partnerRole + u"单号%"_s);
}

void PartnerNumberSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    criteria.push_back({u"wldwdh"_s, u"wldwdh"_s, reports::Match::Contains});
    s.texts.insert(u"wldwdh"_s, m_box->text());
}

void PartnerNumberSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Number, {u"wldwdh"_s, m_kind.forms.partnerRole + u"单号"_s, 88});
}

void DepositSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_box = sections::namedEdit(&f, m_kind.forms.depositBox);
    grid.pair(new QLabel(u"所需订金"_s, &f), m_box);
}

void DepositSection::clear() { m_box->clear(); }

void DepositSection::load(const Row& h) { m_box->setText(h.value(u"sxdj"_s).toString()); }

bool DepositSection::check(SaveStage stage, SaveCheck& c) {
    if (stage == SaveStage::Boxes) {
        double sxdj = 0;
        if (!m_box->text().trimmed().isEmpty()) {
            const std::optional<double> typed = dataset::readDecimal(m_box->text());
            if (!typed || !dataset::isStorable(*typed)) return c.refuse(u"您输入的不是小数类型的所需订金!"_s, m_box);
            sxdj = *typed;
        }
        sxdj = dataset::roundTo(sxdj, ::gSpSz.jews);
        if (sxdj < 0 && !m_kind.forms.depositBelowZero.isEmpty()) return c.refuse(m_kind.forms.depositBelowZero, m_box);
        c.header.insert(u"sxdj"_s, sxdj);
        return true;
    }
    if (stage != SaveStage::Total) return true;
    const double sxdj = c.header.value(u"sxdj"_s).toDouble();
    if (sxdj >= 0 && sxdj <= c.total) return true;
    return c.refuse(u"所需订金不正常,所需订金应为不大于单据总额的正数或零!"_s, m_box);
}

void DepositSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Deposit, {u"sxdj"_s, u"所需订金"_s, 70, ColumnFormat::Amount});
}

OptionalDateSection::OptionalDateSection(QString caption, QString column, OptionalDateNames names, int width)
    : m_caption(std::move(caption)), m_column(std::move(column)), m_names(std::move(names)), m_width(width) {}

void OptionalDateSection::build(DocumentEntryForm& f, HeaderGrid& grid) {
    m_tick = new QCheckBox(m_caption, &f);
    m_tick->setObjectName(m_names.tick);
    m_date = new QDateEdit(&f);
    m_date->setObjectName(m_names.date);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    grid.pair(m_tick, m_date);
    QObject::connect(m_tick, &QCheckBox::toggled, m_date, &QWidget::setEnabled);
}

void OptionalDateSection::clear() {
    m_tick->setChecked(false);
    m_date->setDate(QDate::currentDate());
    m_date->setEnabled(false);
}

void OptionalDateSection::load(const Row& h) {
    const QDateTime d = db::toDateTime(h.value(m_column));
    m_tick->setChecked(d.isValid());
    m_date->setDate(d.isValid() ? d.date() : QDate::currentDate());
}

bool OptionalDateSection::check(SaveStage stage, SaveCheck& c) {
    if (stage != SaveStage::Total) return true;
    // The date at midnight, or NULL when unticked.
    c.header.insert(m_column, m_tick->isChecked() ? QVariant(QDateTime(m_date->date(), QTime(0, 0))) : QVariant());
    return true;
}

void OptionalDateSection::buildSearch(SearchBoxes& b) {
    b.place(SearchPlace::OtherDates);
    m_range = b.dates(m_names.searchTick, m_names.from, m_names.to, m_caption);
}

void OptionalDateSection::searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& s) const {
    const QString from = m_column + u"_from"_s, to = m_column + u"_to"_s;
    criteria.push_back({from, m_column, reports::Match::DateFrom});
    criteria.push_back({to, m_column, reports::Match::DateTo});
    m_range.read(s, from, to);
}

void OptionalDateSection::reportColumns(SectionColumns& columns) const {
    columns.add(ColumnPlace::Dates, {m_column, m_caption, m_width, ColumnFormat::Date});
}

void SignedLinesHint::build(DocumentEntryForm& f, HeaderGrid& grid) {
    auto* hint = new QLabel(u"数量填入正值代表增加库存,负值代表减少库存"_s, &f);
    hint->setObjectName(u"Label_hint"_s);
    hint->setStyleSheet(u"color: red"_s);
    grid.whole(hint);
}

}  // namespace ld::family
