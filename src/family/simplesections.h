#pragma once

#include "family/headersections.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace ld::family {

// The remark `bz`.
class RemarkSection : public HeaderSection {
public:
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    void reportColumns(SectionColumns& columns) const override;

private:
    QLineEdit* m_box = nullptr;
};

// The partner's own number of the document `wldwdh` ("供应商单号").
class PartnerNumberSection : public HeaderSection {
public:
    explicit PartnerNumberSection(const DocumentKind& kind) : m_kind(kind) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;
    void buildSearch(SearchBoxes& boxes) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    QLineEdit* m_box = nullptr;
};

// The deposit asked with the document (所需订金, `sxdj`): a number (not below
// zero where the kind says so), rounded to the amount decimals, 0 when empty;
// after the lines, held between zero and the total.
class DepositSection : public HeaderSection {
public:
    explicit DepositSection(const DocumentKind& kind) : m_kind(kind) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    QLineEdit* m_box = nullptr;
};

// The object names of an optional date's boxes: on the entry form a tick
// and a date, in the search a tick and a range.
struct OptionalDateNames {
    QString tick;       // "CheckBox3"
    QString date;       // "DateTimePicker3"
    QString searchTick; // "CheckBox2"
    QString from;       // "DateTimePicker3"
    QString to;         // "DateTimePicker4"
};

// A date the header may leave empty (a payment deadline, a planned delivery
// date): a tick box with the caption and a date box. Unticked stores NULL.
// The search finds it by a range.
class OptionalDateSection : public HeaderSection {
public:
    // `width`: the column's width in the list.
    OptionalDateSection(QString caption, QString column, OptionalDateNames names, int width);
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;
    void buildSearch(SearchBoxes& boxes) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    QString m_caption, m_column;
    OptionalDateNames m_names;
    int m_width;
    QCheckBox* m_tick = nullptr;
    QDateEdit* m_date = nullptr;
    SearchDates m_range;
};

// A red line telling what the sign of a quantity means, for kinds whose line
// signs are their direction.
class SignedLinesHint : public HeaderSection {
public:
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
};

}  // namespace ld::family
