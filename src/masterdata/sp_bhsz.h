#pragma once

// The code numbering settings of staff and partners: automatic codes on or
// off, the prefix and the serial digits, kept in their sp_szb row.

#include <QDialog>
#include <QPointer>

#include "masterdata/partners_ops.h"

class QCheckBox;
class QLineEdit;

namespace ld::masterdata {

class NumberingForm : public QDialog {
    Q_OBJECT
public:
    NumberingForm(CodeKind kind, QWidget* parent = nullptr);
    // Reads the saved numbering into the boxes; false after a failure (shown).
    bool prepare();
    void okClicked();

private:
    CodeKind m_kind;
    QCheckBox* m_auto;
    QLineEdit* m_prefix;
    QLineEdit* m_digits;
};

}  // namespace ld::masterdata

class Tsp_rybhsz_frm : public ld::masterdata::NumberingForm {
public:
    explicit Tsp_rybhsz_frm(QWidget* parent = nullptr);
};
class Tsp_wldwbhsz_frm : public ld::masterdata::NumberingForm {
public:
    explicit Tsp_wldwbhsz_frm(QWidget* parent = nullptr);
};
