#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QListWidget;
class QRadioButton;

// The warehouse multi-choice picker: the ticked warehouses become a filter
// text, "/A/B/" for any of them or "\\A\\B\\" for none of them, left in
// gSpCk.ckmc with the pick counter at 2.
class Tsp_find_ck_select_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_find_ck_select_frm(QWidget* parent = nullptr);
    void FormShow();
    void SpeedButton1Click();  // 确定&Y, also Enter in the list
    void SpeedButton3Click();  // 全选
    void SpeedButton4Click();  // 全空
    void SpeedButton5Click();  // 反选
    // The filter text of the ticked names.
    static QString filterText(const QStringList& names, bool include);
    // What 全选, 全空 and 反选 make of a row's tick (every multi-choice picker's).
    static Qt::CheckState allTicked(Qt::CheckState) { return Qt::Checked; }
    static Qt::CheckState noneTicked(Qt::CheckState) { return Qt::Unchecked; }
    static Qt::CheckState tickInverted(Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; }
    // Shows the picker (created on first use with `opener` as parent) and
    // answers the chosen filter text, or nothing when none was chosen.
    static bool pick(QWidget* opener, QString* filter);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Ticks every row as `state` says of its current tick.
    void tickEach(Qt::CheckState (*state)(Qt::CheckState));
    QListWidget* m_list;
    QRadioButton* m_include;
    QRadioButton* m_exclude;
};
extern QPointer<Tsp_find_ck_select_frm> sp_find_ck_select_frm;
