#pragma once

#include <QDialog>
#include <QString>
#include <QVariantList>
#include <functional>

#include "family/documentkind.h"
#include "family/listwindow.h"

class QLineEdit;

namespace ld::grid {
class DataGrid;
}

namespace ld::family {

class DocumentFindForm;

// What every dialog picking among listed documents shares: the list window
// with its bar in the one order every picker shows, a search dialog made on
// first use whose searches come back to showSearch and which closes with the
// picker, 查看 of the current document in its kind's entry form, 审核 and
// 完成 of the listed kind as its own list does them. UI thread only.
class DocumentPicker : public QDialog {
    Q_OBJECT
public:
    // The documents of a search: `condition` is " AND ..." over the listed kind's header.
    virtual void showSearch(const QString& condition, const QVariantList& values) = 0;
    // A search condition " AND a = ? AND b = ?" as its clauses "a = ? AND b = ?".
    static QString clausesOf(const QString& condition);
    // A grid's stored layout did not load: the picker said so and closed, and
    // it does not open again.
    bool layoutFailed() const { return m_window->layoutFailed(); }
    int exec() override;
    // The header grid the picker's commands act on, and its current document's lines.
    grid::DataGrid* grid() const;
    grid::DataGrid* lineGrid() const;

    // The bar's handlers; a button the picker does not show does nothing.
    virtual void SpeedButton66Click() = 0;  // 最近
    virtual void SpeedButton1Click() = 0;   // 全部
    virtual void SpeedButton10Click() {}    // 未完成
    virtual void SpeedButton55Click() = 0;  // 选中
    virtual void SpeedButton2Click() {}     // 选中全部
    virtual void SpeedButton5Click() = 0;   // 查询
    // 审核 of the current document as the audited kind's list audits it, under its right.
    void SpeedButton60Click();
    // 完成 of the current document in the finished kind's flag, under the finish right.
    void SpeedButton12Click();
    // 查看: the current document, read-only, in the entry form of the
    // registered kind its number belongs to.
    virtual void SpeedButton82Click();

protected:
    // What a picker's bar shows beyond 最近, 全部, 选中, 查询 and 退出.
    struct Buttons {
        bool open = false;     // 未完成
        bool pickAll = false;  // 选中全部
        // 审核 of this kind, under its list's audit right.
        const DocumentKind* audits = nullptr;
        // 完成 of this kind under `finishRight`; `finishFault` is the message of a failure.
        const DocumentKind* finishes = nullptr;
        QString finishRight = {};
        QString finishFault = {};
        bool look = true;  // 查看
    };
    DocumentPicker(QWidget* parent, const QString& fault, ListWindow::Bar bar);
    ListWindow& window() const { return *m_window; }
    // Places the bar: 最近, 全部, 未完成, 选中, 选中全部, 查询, 审核, 完成, 查看, 退出.
    void placeButtons(const Buttons& b);
    // 连续选择 and, with `omit`, 省略已完成 after the buttons, kept in `section`.
    void placePickBoxes(const QString& section, bool omit);
    // Whether picking goes on after a pick (连续选择 ticked) and skips finished rows (省略已完成 ticked).
    bool picksOn() const;
    bool omitsFinished() const;
    // Hides 连续选择: each pick closes the picker.
    void pickOnce();
    // The grids the commands act on: the window's, or a tabbed picker's current page.
    virtual ListGrids& listed() const { return *m_window->grids(); }
    // Opens (or shows again) the search dialog `make` builds, named
    // `objectName` unless that is empty, starting from the opener's partner.
    void openSearch(const std::function<DocumentFindForm*()>& make, const QString& objectName,
                    const QString& partner = {});
    // The search dialog lives while the picker is shown.
    void done(int r) override;

private:
    ListWindow* m_window;
    Buttons m_buttons;
    ListWindow::PickBoxes m_boxes;
};

// The refusal of picking a listed document in the state its flags `sfsh` and
// `sfzf` give: "此单据还没有审核!", "此单据已经被作废!"; empty when it may be picked.
QString pickedStateRefusal(const QString& sfsh, const QString& sfzf);

// Picks one document of a kind by its number into a box: it opens on the
// partner's audited, unvoided documents; 最近 the newest hundred and 全部
// every one of the partner (every partner's without one); 查询 is the
// kind's search starting from the partner; 审核 audits as the kind's list
// does, under its right; 查看 shows the document in its entry form. A pick
// refuses an unaudited or void document, else writes the number into the
// box and closes.
class DocumentNumberPicker : public DocumentPicker {
    Q_OBJECT
public:
    // The picker's and its search dialog's names.
    struct Names {
        QString form;
        QString findForm;
    };
    DocumentNumberPicker(const DocumentKind& kind, const QString& partner, QLineEdit* target, QWidget* parent,
                         const Names& names);
    // Shows the documents of a search condition (" AND ..."), every state.
    void showSearch(const QString& condition, const QVariantList& values) override;
    void SpeedButton66Click() override;
    void SpeedButton1Click() override;
    void SpeedButton55Click() override;
    void SpeedButton5Click() override;

private:
    // The partner's documents (every partner's without one) in the order given.
    void showDocuments(const QString& where, const QString& order);

    const DocumentKind& m_kind;
    QString m_partner;
    QLineEdit* m_target;
    QString m_findForm;
};

}  // namespace ld::family
