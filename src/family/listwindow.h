#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

#include "family/documentkind.h"
#include "kit/ui/commands.h"

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QDialog;
class QMenu;
class QToolBar;
class QVBoxLayout;
class QWidget;
class Tsp_sp01_frm;

namespace ld::grid {
class DataGrid;
}

namespace ld::family {

// The grids of a window listing documents: the documents above, the lines of
// the current one below (one grid per line set). Each grid is designed from
// its columns on its first statement (custom goods columns, stored layout,
// the window's rules of hidden and frozen columns, title sorting, footers)
// and keeps that design for later statements of the same shape. The lines
// are read again only when the current document changes; a goods-information
// frame, when given, follows the lines' current and clicked line. UI thread.
class ListGrids : public QObject {
    Q_OBJECT
public:
    // How one grid looks: its columns, the stored layout it takes (none when
    // empty) and the fields its "合计" footer sums in the quantity and the
    // amount format (those the grid has), under the record count.
    struct Design {
        std::vector<FormColumn> columns;
        QString layoutKey;
        QStringList quantitySums;
        QStringList amountSums;
        // The goods custom columns after the designed ones (lines of goods).
        bool goodsCustom = false;
        // Documents' rows coloured by their state: void red, then those
        // finished in `finishedColumn` (when named) green, then audited blue.
        bool stateColours = false;
        QString finishedColumn = {};
    };
    // The statement of a line set from the custom columns' select tail, one "?" for the number.
    using LinesSql = std::function<QString(const QString& customTail)>;

    // The grids `headerName` and `lineNames`, one above the other in `parent` (a splitter).
    ListGrids(QWidget* parent, const QString& headerName, const QStringList& lineNames, QString fault);

    grid::DataGrid* headers() const { return m_headers; }
    // The lines grid of line set `set`, nullptr beyond the window's sets.
    grid::DataGrid* lines(size_t set = 0) const { return set < m_lines.size() ? m_lines[set].grid : nullptr; }
    size_t lineSets() const { return m_lines.size(); }

    void designHeaders(Design d) { m_headerDesign = std::move(d); }
    void designLines(size_t set, Design d, LinesSql sql);
    // The window's column rules, applied to a grid after its design and after its columns dialog.
    void setRules(std::function<void(grid::DataGrid*)> rules) { m_rules = std::move(rules); }
    void setGoodsInfo(Tsp_sp01_frm* frame);
    // Shown once when a grid's stored layout fails to load (none: the failure passes quietly).
    void setLayoutFailure(QString message) { m_layoutFailure = std::move(message); }
    // Whether a grid's stored layout failed to load (the window did not open whole).
    bool layoutFailed() const { return m_layoutFailed; }

    // Lists the documents of `sql`, standing on `keep` when it is listed, else on the first.
    void show(const QString& sql, const QVariantList& values = {}, const QString& keep = {});
    // Runs the listing's statement again, standing on `keep` when it is listed, else on the first.
    void reload(const QString& keep = {});
    const QString& sql() const { return m_sql; }
    const QVariantList& values() const { return m_values; }
    // Reads the current document's lines unless they are read already (or `again`).
    void loadLines(bool again = false);

    // The current document's number and other header texts; empty without one.
    QString currentNumber() const { return currentText(QStringLiteral("djbh")); }
    QString currentText(const QString& field) const;
    // Stands on the document `djbh`; false when it is not listed.
    bool locate(const QString& djbh);

    // The grid-column dialog over a grid, its layout stored under the grid's layout key.
    void columnsDialog(QWidget* parent, grid::DataGrid* g, const QString& caption);
    // Re-applies the window's rules to every grid (a setting they read changed).
    void applyRules();
    // The goods frame shows the goods of `g`'s current line.
    void showCurrentGoods(grid::DataGrid* g);

Q_SIGNALS:
    void linesLoaded();
    // A grid's stored layout did not load (after its message, when one is set).
    void layoutNotLoaded();

private:
    struct Lines {
        grid::DataGrid* grid = nullptr;
        Design design;
        LinesSql sql;
        bool designed = false;
    };
    void design(grid::DataGrid* g, const Design& d);
    void followCurrent();
    void showLineGoods(grid::DataGrid* g, int row);
    const Design* designOf(const grid::DataGrid* g) const;

    QString m_fault;
    grid::DataGrid* m_headers = nullptr;
    Design m_headerDesign;
    bool m_headersDesigned = false;
    std::vector<Lines> m_lines;
    std::function<void(grid::DataGrid*)> m_rules;
    QPointer<Tsp_sp01_frm> m_goodsInfo;
    QString m_layoutFailure;
    bool m_layoutFailed = false;
    QString m_sql;
    QVariantList m_values;
    QString m_loadedNumber;
    bool m_linesLoaded = false;
    QPointer<QObject> m_followed;
};

// The names a list gives the lower grid of line set `set`, its stored layout
// and its grid-column item: DBGridEh2, list form + "mx" and N9 for the first
// set, DBGridEh3, + "mx02" and N1 for the second, then DBGridEh4, + "mx03"
// and N12 for the third, and so on.
QString linesGridName(size_t set);
QString linesLayoutKey(const QString& listForm, size_t set);
QString linesColumnsItem(size_t set);
// What the list's items call the lines of set `set` of `sets`: "商品" for a
// kind of one set, else the set's caption ("入库商品"), "商品" + its number
// when the kind gives none.
QString lineSetName(const QStringList& captions, size_t set, size_t sets);

// The goods lines of `kind`'s documents as its own list shows them: its lines
// layout, the quantity (executed and outstanding too, where shown) and amount
// totals and the goods custom columns.
ListGrids::Design kindLinesDesign(const DocumentKind& kind, std::vector<FormColumn> columns);
// The grids of a picker listing documents of `kind` as its own list does:
// rows coloured by state (finished in `finishedColumn` when named), the
// list's layout and totals above, its goods lines of `lines` below.
struct KindGrids {
    std::vector<FormColumn> headerColumns;
    std::vector<FormColumn> lineColumns;
    ListGrids::LinesSql lines;
    QString finishedColumn = {};
};
void designKindGrids(ListGrids& g, const DocumentKind& kind, KindGrids d);
// Inserts `more` after the column `field` (at the end when there is none).
void insertColumnsAfter(std::vector<FormColumn>& columns, const QString& field, std::vector<FormColumn> more);
// The documents of `kind` as a picker drawing from them lists them: its
// list's columns with its finished flag (`drawing.finishedColumn`) as 已完成
// after the currency.
std::vector<FormColumn> drawingHeaderColumns(const DocumentKind& kind);

// The column rules of a kind's own list, on any grid listing the kind's
// documents or lines: the discount as the kind's settings say
// (`discountShown`), the currency with one currency, the salespersons while
// sales performance is off, then two frozen columns while more than three show.
void applyKindRules(grid::DataGrid* g, const DocumentKind& kind, bool discountShown);
// Whether the kind's entry settings show the discount.
bool kindShowsDiscount(const DocumentKind& kind);
// The rules above with the discount setting read once, for a list's grids.
std::function<void(grid::DataGrid*)> kindRules(const DocumentKind& kind);

// The frame of every window listing documents: the tool bar "ToolBar1" (tool
// buttons, or a row of push buttons for a picker that keeps them) with its
// guarded commands, the print, export and grid-column menus, 帮助 and 退出,
// the grids with the goods frame beside them, the search dialog and the
// double click. A command with a right is a ui::Commands action, checked in
// the host's handler (which starts with commands()->enter(name)) or in the
// action before its body; a button without a right runs under the fault
// guard. Lives as a child of its host window; UI thread only.
class ListWindow : public QObject {
    Q_OBJECT
public:
    enum class Bar { Tools, Buttons };
    ListWindow(QWidget* host, QString fault, Bar bar = Bar::Tools);
    ~ListWindow() override;

    ui::Commands* commands() const { return m_commands; }
    QToolBar* bar() const { return m_bar; }
    QVBoxLayout* layout() const { return m_layout; }
    ListGrids* grids() const { return m_grids; }
    Tsp_sp01_frm* goodsInfo() const { return m_goodsInfo; }
    // Runs the window's first listing under the fault guard. When it fails,
    // or a grid's stored layout does not load, the failing step's message has
    // been shown and a list window closes instead of staying half built.
    bool open(const std::function<void()>& first);
    // A picker's way with a stored layout that does not load: `message` is
    // shown once, for the first grid that fails, and the window closes (one
    // not shown yet never opens: `layoutFailed` tells its opener). Holds for
    // the window's grids made before and after.
    void closeOnLayoutFailure(QString message);
    bool layoutFailed() const { return m_layoutFailed; }

    // A guarded command run by the host's public handler, which checks itself.
    template <class W>
    QAction* command(const char* name, const QString& text, const QString& right, W* host, void (W::*handler)()) {
        return placeCommand(name, text, right, [host, handler] { (host->*handler)(); }, ui::Commands::Check::InHandler);
    }
    // A guarded command whose body runs after the check in its action.
    QAction* command(const char* name, const QString& text, const QString& right, std::function<void()> body) {
        return placeCommand(name, text, right, std::move(body), ui::Commands::Check::InAction);
    }
    // A button every operator may use; its handler runs under the fault guard.
    QAbstractButton* button(const char* name, const QString& text, std::function<void()> handler);
    template <class W>
    QAbstractButton* button(const char* name, const QString& text, W* host, void (W::*handler)()) {
        return button(name, text, [host, handler] { (host->*handler)(); });
    }
    // A widget of the host's own on the bar (a check box).
    void addToBar(QWidget* w);
    // Shows or hides a button of the bar that is no command.
    void setButtonShown(const char* name, bool shown);
    // A picker's 连续选择 (CheckBox1) and, with `omit`, 省略已完成 (CheckBox2)
    // on the bar, each keeping its state in the picker's `section`; a missing
    // file or key ticks them, and writing them may fail quietly.
    struct PickBoxes {
        QCheckBox* again = nullptr;
        QCheckBox* omit = nullptr;
    };
    PickBoxes pickBoxes(const QString& section, bool omit);
    // A button dropping a menu of commands (named `menuName`), shown while an item of it is.
    QMenu* menu(const char* name, const QString& text, const char* menuName = nullptr);
    template <class W>
    void item(QMenu* menu, const char* name, const QString& text, const QString& right, W* host, void (W::*handler)()) {
        placeItem(menu, name, text, right, [host, handler] { (host->*handler)(); }, ui::Commands::Check::InHandler);
    }
    void item(QMenu* menu, const char* name, const QString& text, const QString& right, std::function<void()> body) {
        placeItem(menu, name, text, right, std::move(body), ui::Commands::Check::InAction);
    }
    // 帮助 (the topic `topic` of the help chapters) and 退出, last on the bar.
    void helpAndExit(const QStringList& chapters, const QString& topic);
    // 退出 alone: closes the host (a dialog rejects).
    void exitButton();

    // The body below the bar: the grids in a splitter (named `splitter` when
    // given), with the goods-information frame beside them when `goods`.
    ListGrids* addGrids(const QString& headerName, const QStringList& lineNames, bool goods,
                        const QString& splitter = {});
    // The grids on pages of the host's own (tabs): each pair in a splitter of `page`.
    ListGrids* gridsOn(QWidget* page, const QString& headerName, const QStringList& lineNames);
    // The goods-information frame beside the host's own body widget `body`.
    Tsp_sp01_frm* goodsBeside(QWidget* body);

    // The print menu of a list's current document: print (N60), design
    // (N61) and the restore of the built-in template (N611), the first two
    // run by the host's handlers.
    template <class W>
    QMenu* printMenu(const QString& noun, const QString& printRight, const QString& designRight, W* host,
                     void (W::*print)(), void (W::*design)(), const QString& key, const QString& caption) {
        QMenu* m = menu("SpeedButton9", QStringLiteral("打印&P"), "PopupMenu1");
        item(m, "N60", noun + QStringLiteral("打印"), printRight, host, print);
        addSeparator(m);
        item(m, "N61", noun + QStringLiteral("设计"), designRight, host, design);
        restoreItem(m, noun, designRight, key, caption);
        return m;
    }
    // The export menu with the documents' list (N62); the host adds the lines' items.
    QMenu* exportMenu(const QString& noun, const QString& right);
    // An export of the current document's lines of set `set` under the item's text.
    void exportLinesItem(QMenu* menu, const char* name, const QString& text, const QString& right, size_t set,
                         bool pictures);
    // The export commands' handlers, each starting with its check: the
    // documents' list (N62), the current document's lines of set `set`.
    void exportList();
    void exportLines(const QString& name, size_t set, bool pictures);
    // The grid-column menu: 上面网格 (N7) over the documents, then one item per
    // lines grid (`linesColumnsItem`): N9 下面网格; with two sets N9 中间网格
    // and N1 下面网格; with more, each set's grid under its `lineSetName` + "网格".
    QMenu* columnsMenu(const QString& right, const QString& caption, const QStringList& setCaptions = {});
    // The grid-column commands' handler: the check of `name`, then the dialog over `g`.
    void gridColumns(const QString& name, grid::DataGrid* g);
    void addSeparator(QMenu* m);

    // The host's search dialog: made on first use, shown again while it lives, freed with the host.
    void search(const std::function<QDialog*()>& make);
    QDialog* searchDialog() const { return m_search; }
    void closeSearch();

    // A double click on `g` is the command `name`, with its check.
    void doubleClickRuns(grid::DataGrid* g, const QString& name);
    // A double click on `g` runs `handler` under the fault guard.
    void doubleClickRuns(grid::DataGrid* g, std::function<void()> handler);

private:
    QAction* placeCommand(const char* name, const QString& text, const QString& right, std::function<void()> run,
                          ui::Commands::Check check);
    void placeItem(QMenu* menu, const char* name, const QString& text, const QString& right, std::function<void()> run,
                   ui::Commands::Check check);
    void escapeCloses(ListGrids* grids);
    // Registers grids made by the window: Esc closes it, and a layout failure when asked.
    void adopt(ListGrids* grids);
    void watchLayout(ListGrids* grids);
    void restoreItem(QMenu* m, const QString& noun, const QString& right, const QString& key, const QString& caption);

    QWidget* m_host;
    QString m_fault;
    QString m_noun;
    QString m_caption;
    Bar m_kind;
    QVBoxLayout* m_layout = nullptr;
    QToolBar* m_bar = nullptr;
    QBoxLayout* m_row = nullptr;
    ui::Commands* m_commands = nullptr;
    ListGrids* m_grids = nullptr;
    std::vector<ListGrids*> m_allGrids;
    QString m_layoutFailure;
    bool m_layoutFailed = false;
    Tsp_sp01_frm* m_goodsInfo = nullptr;
    QPointer<QDialog> m_search;
};

}  // namespace ld::family
