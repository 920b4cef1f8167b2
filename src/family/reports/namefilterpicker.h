#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QTableWidget;
class QRadioButton;

namespace ld::family::reports {

// The multi-choice picker of a name dictionary (the warehouses of sp_ckb,
// the in-stock categories of sp_rklbb, the out-stock categories of sp_cklbb):
// the ticked names become a filter text, "/A/B/" for any of them or
// "\\A\\B\\" for none of them, which the searches read like a warehouse
// filter. Its grid lists the names with a tick each; a click on the names'
// title sorts them, and the filter names them in the order shown. One picker
// per dictionary lives from its first use until its opener goes; its ticks
// stay between showings.
class NameFilterPicker : public QDialog {
    Q_OBJECT
public:
    // `column` names the dictionary column and the picker: objectName
    // "sp_find_" + column + "_select_frm".
    NameFilterPicker(const QString& table, const QString& column, const QString& caption, const QString& title,
                     QWidget* parent = nullptr);
    // A picker over fixed names instead of a dictionary.
    NameFilterPicker(const QStringList& names, const QString& column, const QString& caption, const QString& title,
                     QWidget* parent = nullptr);
    void FormShow();
    void SpeedButton1Click();    // 确定
    void SpeedButton3Click();    // 全选
    void SpeedButton4Click();    // 全空
    void SpeedButton5Click();    // 反选
    // The names (column 0) and their ticks (column 1).
    QTableWidget* list() const { return m_list; }
    QString filter() const { return m_filter; }
    // Over fixed names rather than a dictionary's rows.
    bool fixedNames() const { return m_table.isEmpty(); }
    // Shows the dictionary's picker (created on first use with `opener` as
    // parent) and answers the chosen filter text; false when nothing was chosen.
    static bool pick(QWidget* opener, const QString& table, const QString& column, const QString& caption,
                     const QString& title, QString* filter);
    static bool pick(QWidget* opener, const QStringList& names, const QString& column, const QString& caption,
                     const QString& title, QString* filter);
    // The caption of the button that opens the picker of a dictionary
    // labelled `label`: "多" and the label's noun ("入库类别" 多类别,
    // "库存调整原因" 多原因).
    static QString buttonText(const QString& label) { return QStringLiteral("多") + label.right(2); }
    // The filter text of the ticked names.
    static QString filterText(const QStringList& names, bool include);
    // What 全选, 全空 and 反选 make of a row's tick.
    static Qt::CheckState allTicked(Qt::CheckState) { return Qt::Checked; }
    static Qt::CheckState noneTicked(Qt::CheckState) { return Qt::Unchecked; }
    static Qt::CheckState tickInverted(Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; }

protected:
    void showEvent(QShowEvent* e) override;
    // Told the filter text when 确定 takes the ticks, before the picker closes.
    virtual void picked(const QString& /*filter*/) {}

private:
    static bool pickWith(NameFilterPicker* picker, QString* filter);
    void addNames(const QStringList& names);
    void setAllTicks(const std::function<Qt::CheckState(Qt::CheckState)>& tick);

    QString m_table;
    QStringList m_names;
    QString m_column;
    QString m_filter;
    QTableWidget* m_list;
    // The names' order after the last click on their title; the first click sorts ascending.
    Qt::SortOrder m_nameOrder = Qt::DescendingOrder;
    QRadioButton* m_include;
};

}  // namespace ld::family::reports
