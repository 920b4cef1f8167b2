// The goods entry form's construction: its header boxes, custom-column grid,
// list pages and picture slots, and the set-up of each mode (add, update,
// look). Loading and saving an item, the list pages' rows and the pickers
// and look-ups live beside it in sp_spadd_*.cpp.

#include "goods/sp_spadd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

#include "goods/goodsgrids.h"
#include "goods/links_ops.h"
#include "goods/sp_spadd_parts.h"

#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/picture/pictureslot.h"
#include "kit/ui/formfill.h"
#include "kit/ui/dialogenter.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;
using namespace ld::goods::entryform;

QPointer<Tsp_spadd_frm> sp_spadd_frm;

namespace {

// The value cell of a custom column. A column with common values edits in a
// drop-down of an empty entry and those values (typing stays possible); the
// value is posted, and checked, when the cursor leaves the cell. A refused
// value is kept, its text shown, and the cell edited again.
class CustomValueDelegate : public QStyledItemDelegate {
public:
    CustomValueDelegate(QTableWidget* grid, std::function<goods::CustomValue(int row)> definition)
        : QStyledItemDelegate(grid), m_grid(grid), m_definition(std::move(definition)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QStringList values = goods::commonValues(m_definition(index.row()).cyz);
        if (values.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = new QComboBox(parent);
        box->setObjectName(u"cyz"_s);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItem(QString());
        box->addItems(values);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
        goods::CustomValue v = m_definition(index.row());
        v.zdnr = index.data().toString();
        const QString refusal = goods::checkCustomValue(v);
        if (v.zdnr != index.data().toString()) model->setData(index, v.zdnr);
        if (refusal.isEmpty()) return;
        // The editor is closing while this runs: the message and the new edit
        // wait until it is gone.
        QMetaObject::invokeMethod(
            m_grid,
            [grid = m_grid, row = index.row(), refusal] {
                ui::information(grid, refusal);
                grid->setCurrentCell(row, 1);
                grid->editItem(grid->item(row, 1));
            },
            Qt::QueuedConnection);
    }

private:
    QTableWidget* m_grid;
    std::function<goods::CustomValue(int row)> m_definition;
};

// The header boxes: objectName, label, required (red label).
struct HeaderBox {
    const char* name;
    const char* label;
    bool required;
};
// "添加" and "删除" of each picture slot (1..19), and the inner picture pages.
const int kSlotButtons[19][2] = {{31, 32}, {34, 35}, {37, 38}, {40, 41}, {43, 44}, {46, 47}, {49, 50},
                                 {15, 16}, {13, 14}, {11, 12}, {5, 6},   {3, 4},   {1, 2},   {27, 28},
                                 {25, 26}, {23, 24}, {21, 22}, {19, 20}, {17, 18}};
const int kPicturePageSheets[3] = {6, 9, 10};
const int kViewButtons[3] = {29, 30, 33};

const HeaderBox kBoxes[] = {
    {"Edit1", "商品编号", true},      {"Edit2", "商品名称", true},    {"Edit3", "商品规格", false},
    {"Edit89", "条码", false},        {"ComboBox1", "库存单位", true}, {"Edit12", "分类名称", false},  {"Edit7", "成本价", false},
    {"Edit8", "进价", false},         {"Edit15", "报价", false},      {"Edit16", "最低报价", false},
    {"Edit17", "批发价", false},      {"Edit9", "零售价", false},     {"Edit6", "库存下限", false},
    {"Edit5", "库存上限", false},     {"Edit85", "合理库存量", false}, {"Edit86", "默认供应商编号", false},
    {"Edit87", "默认供应商名称", false}, {"Edit88", "折扣(0到1)", false},
};

}  // namespace

namespace ld::goods::entryform {

QToolButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

namespace {

// The custom columns' table: a click on its current cell opens the editor at
// once, so what is typed right after the click lands in it.
class CustomValueTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        return QTableWidget::edit(index, grid::editAtOnce(this, trigger), event);
    }
};

QTableWidget* setUpTable(QTableWidget* t, const char* name, const QStringList& titles) {
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}
}  // namespace

QTableWidget* table(QWidget* parent, const char* name, const QStringList& titles) {
    return setUpTable(new QTableWidget(0, int(titles.size()), parent), name, titles);
}

void setRow(QTableWidget* t, int row, const QStringList& cells) {
    for (int i = 0; i < cells.size(); ++i) t->setItem(row, i, new QTableWidgetItem(cells[i]));
}

QLabel* boxLabel(QWidget* parent, const QString& text, bool required) {
    auto* l = new QLabel(text, parent);
    if (required) l->setStyleSheet(u"color: red"_s);
    return l;
}

bool isWebAddress(const QString& text) {
    const QUrl url(text.trimmed());
    return url.isValid() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s);
}

const goods::SideTab& sideTabOf(const char* grid) {
    for (const goods::SideTab& t : goods::goodsSideTabs())
        if (t.grid == QLatin1StringView(grid)) return t;
    throw std::logic_error("no side tab for a link grid");
}

}  // namespace ld::goods::entryform

Tsp_spadd_frm::Tsp_spadd_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spadd_frm"_s);
    resize(882, 568);
    auto* root = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    int row = 0, col = 0;
    for (const HeaderBox& b : kBoxes) {
        auto* label = new QLabel(QString::fromUtf8(b.label), this);
        label->setStyleSheet(b.required ? u"color: red"_s : u"color: blue"_s);
        const QByteArray n(b.name);
        if (n == "ComboBox1") {
            // The stock unit: typed or picked from the unit dictionary with its "▼".
            m_unit = new QComboBox(this);
            m_unit->setObjectName(u"ComboBox1"_s);
            m_unit->setEditable(true);
            m_unit->setMaxVisibleItems(20);
            m_unit->setInsertPolicy(QComboBox::NoInsert);
            label->setBuddy(m_unit);
            header->addWidget(label, row, col * 2);
            auto* unitRow = new QHBoxLayout;
            unitRow->setSpacing(0);
            unitRow->addWidget(m_unit, 1);
            auto* unitPick = button(this, "SpeedButton3", u"▼"_s);
            connect(unitPick, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton3Click);
            unitRow->addWidget(unitPick);
            header->addLayout(unitRow, row, col * 2 + 1);
            if (++col == 3) {
                col = 0;
                ++row;
            }
            continue;
        }
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(b.name));
        label->setBuddy(e);
        if (n == "Edit1") {
            // 复制 stands beside the code's label.
            label->setObjectName(u"Label1"_s);
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(label);
            auto* copy = button(this, "Button7", u"复制"_s);
            connect(copy, &QToolButton::clicked, this, &Tsp_spadd_frm::Button7Click);
            h->addWidget(copy);
            header->addLayout(h, row, col * 2);
        } else {
            header->addWidget(label, row, col * 2);
        }
        // The cost and purchase price labels are hidden with their boxes.
        if (n == "Edit7" || n == "Edit8") label->setObjectName(u"Label"_s + QLatin1StringView(n.mid(4)));
        if (n == "Edit12" || n == "Edit86") {
            // The category and the default supplier are picked with their "▼".
            auto* h = new QHBoxLayout;
            h->setSpacing(0);
            h->addWidget(e, 1);
            auto* pick = button(this, n == "Edit12" ? "SpeedButton4" : "SpeedButton6", u"▼"_s);
            connect(pick, &QToolButton::clicked, this,
                    n == "Edit12" ? &Tsp_spadd_frm::SpeedButton4Click : &Tsp_spadd_frm::SpeedButton6Click);
            h->addWidget(pick);
            header->addLayout(h, row, col * 2 + 1);
        } else {
            header->addWidget(e, row, col * 2 + 1);
        }
        if (++col == 3) {
            col = 0;
            ++row;
        }
    }
    edit("Edit12")->setReadOnly(true);
    edit("Edit87")->setReadOnly(true);
    for (const char* n : {"Edit12", "Edit87"}) edit(n)->setStyleSheet(u"background: aqua"_s);
    connect(edit("Edit86"), &QLineEdit::editingFinished, this, [this] {
        ui::guarded(this, kLoadFailed, [this] {
            const QString code = edit("Edit86")->text().trimmed();
            QString name;
            if (!code.isEmpty()) {
                name = shell::businessDb()
                           .scalar(u"SELECT wldwmc FROM sp_wldwb WHERE wldwbh = ? LIMIT 1"_s, {code})
                           .toString();
            }
            edit("Edit87")->setText(name);
        });
    });

    if (col != 0) ++row;
    m_noDiscount = new QCheckBox(u"不打折"_s, this);
    m_noDiscount->setObjectName(u"CheckBox2"_s);
    m_stopped = new QCheckBox(u"停用"_s, this);
    m_stopped->setObjectName(u"CheckBox1"_s);
    header->addWidget(m_noDiscount, row, 0);
    header->addWidget(m_stopped, row, 1);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(u"Memo4"_s);
    m_description->setPlaceholderText(u"商品描述"_s);
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(u"Memo1"_s);
    m_remarks->setPlaceholderText(u"备注"_s);
    m_description->setMaximumHeight(48);
    m_remarks->setMaximumHeight(48);
    header->addWidget(m_description, row, 2, 1, 2);
    header->addWidget(m_remarks, row, 4, 1, 2);
    root->addLayout(header);
    // The similar-name lookup under the name box: F1 fills it, F2 hides it.
    m_similar = table(this, "DBGridEh1", {u"商品名称"_s, u"商品编号"_s});
    m_similar->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_similar->setMaximumHeight(120);
    m_similar->hide();
    m_similar->installEventFilter(this);
    connect(m_similar, &QTableWidget::cellDoubleClicked, this, &Tsp_spadd_frm::takeSimilarName);
    root->addWidget(m_similar);
    edit("Edit2")->installEventFilter(this);
    // Enter in the name box steps into the shown lookup; hidden, it saves.
    ui::ownEnter(edit("Edit2"), [this] { return m_similar->isVisible(); });

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"Ribsetpage"_s);
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(m_pages);
        w->setObjectName(QString::fromLatin1(name));
        m_pages->addTab(w, caption);
        return w;
    };
    auto* customPage = page("TabSheet1", u"自定义列"_s);
    m_custom = setUpTable(new CustomValueTable(0, 2, customPage), "DBGridEh33", {u"列名称"_s, u"列内容"_s});
    m_custom->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_custom->setItemDelegateForColumn(1, new CustomValueDelegate(m_custom, [this](int row) {
        const std::vector<goods::CustomValue> defs = definitions();
        return row >= 0 && row < int(defs.size()) ? defs[row] : goods::CustomValue{};
    }));
    (new QVBoxLayout(customPage))->addWidget(m_custom);
    buildLinkPage(Customers, page("TabSheet2", u"客户--商品关联"_s));
    buildLinkPage(Suppliers, page("TabSheet4", u"供应商--商品关联"_s));
    buildLinkPage(Barcodes, page("TabSheet8", u"多条码"_s));
    buildLinkPage(Units, page("TabSheet23", u"多单位"_s));
    // The operator's saved column layouts, shared with the goods list's tabs,
    // in page order; the first that cannot be read stops the rest.
    if (shell::hasBusinessDb()) {
        for (const LinkPage p : {Customers, Suppliers, Barcodes, Units}) {
            if (grid::ApplyGridLayout(shell::businessDb(), sideTabOf(kPages[p].grid).layoutKey, m_linkGrids[p], false))
                continue;
            ui::information(this, u"加载网格列时出现错误,可能是数据库连接中断引起的!"_s);
            break;
        }
    }

    // The picture slots: slot 1 is the default picture in the header group
    // "默认图", slots 2..19 sit six to a page on "高清图".
    auto* pictures = page("TabSheet3", u"高清图"_s);
    auto* picturePages = new QTabWidget(pictures);
    picturePages->setObjectName(u"PageControl3"_s);
    (new QVBoxLayout(pictures))->addWidget(picturePages);
    const bool web = gSpSz.wz == 1;
    std::array<QGridLayout*, 3> pageGrids{};
    for (int p = 0; p < 3; ++p) {
        auto* w = new QWidget(picturePages);
        w->setObjectName(u"TabSheet%1"_s.arg(kPicturePageSheets[p]));
        auto* v = new QVBoxLayout(w);
        pageGrids[p] = new QGridLayout;
        v->addLayout(pageGrids[p]);
        auto* view = button(w, "", u"查看图片"_s);
        view->setObjectName(u"Button%1"_s.arg(kViewButtons[p]));
        view->setVisible(web);
        connect(view, &QToolButton::clicked, this, [this, p] { showWebPictures(p); });
        v->addWidget(view, 0, Qt::AlignRight);
        picturePages->addTab(w, u"%1-%2张图片"_s.arg(p * 6 + 1, 2, 10, QLatin1Char('0')).arg(p * 6 + 6, 2, 10, QLatin1Char('0')));
    }
    m_defaultPicture = new QGroupBox(u"默认图"_s, this);
    m_defaultPicture->setObjectName(u"GroupBox1"_s);
    auto* defaultLayout = new QVBoxLayout(m_defaultPicture);
    for (int i = 0; i < goods::kPictureSlots; ++i) {
        QWidget* holder = i == 0 ? static_cast<QWidget*>(m_defaultPicture) : pictures;
        auto* slot = new picture::PictureSlot(holder);
        slot->setObjectName(u"Image%1"_s.arg(11 + i));
        slot->setMinimumSize(i == 0 ? 140 : 100, i == 0 ? 120 : 71);
        auto* url = new QLineEdit(holder);
        url->setObjectName(u"Edit%1"_s.arg(61 + i));
        url->setPlaceholderText(i == 0 ? u"网址"_s : u"网址%1"_s.arg(i, 2, 10, QLatin1Char('0')));
        url->installEventFilter(this);
        // The web addresses of the other pictures take no key; the default one saves.
        if (i > 0) ui::ownEnter(url);
        connect(url, &QLineEdit::textChanged, url,
                [url](const QString& t) { url->setToolTip(t.isEmpty() ? QString() : u"双击打开图片网址"_s); });
        auto* add = button(holder, "", u"添加"_s);
        auto* remove = button(holder, "", u"删除"_s);
        add->setObjectName(u"Button%1"_s.arg(kSlotButtons[i][0]));
        remove->setObjectName(u"Button%1"_s.arg(kSlotButtons[i][1]));
        connect(add, &QToolButton::clicked, this, [this, slot] {
            m_picturesChanged = u"Y"_s;
            picture::ChoosePicture(slot, gSpSz.wz);
        });
        connect(remove, &QToolButton::clicked, this, [this, slot] {
            m_picturesChanged = u"Y"_s;
            picture::RemovePicture(slot);
        });
        connect(slot, &picture::PictureSlot::clicked, this, [this, slot, i] {
            if (slot->hasPicture()) {
                picture::ShowLargePicture(slot, edit("Edit1")->text() + u"-"_s +
                                                    u"%1"_s.arg(i + 1, 2, 10, QLatin1Char('0')));
            }
        });
        auto* cell = new QVBoxLayout;
        cell->addWidget(slot, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(remove);
        cell->addLayout(buttons);
        cell->addWidget(url);
        if (i == 0) {
            defaultLayout->addLayout(cell);
        } else {
            const int n = i - 1;
            pageGrids[n / 6]->addLayout(cell, (n % 6) / 3, n % 3);
            // The slot belongs to its inner page.
            QWidget* owner = picturePages->widget(n / 6);
            for (QWidget* w : std::initializer_list<QWidget*>{slot, add, remove, url}) w->setParent(owner);
        }
        m_slots.push_back(slot);
        m_urls.push_back(url);
        slot->setVisible(!web);
        add->setVisible(!web);
        remove->setVisible(!web);
        url->setVisible(web);
    }
    header->addWidget(m_defaultPicture, 0, 6, row + 1, 1);
    root->addWidget(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    auto* help = button(this, "SpeedButton_help", u"帮助&K"_s);
    connect(help, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton_helpClick);
    bottom->addWidget(help);
    m_keep = new QCheckBox(u"保存后保留数据"_s, this);
    m_keep->setObjectName(u"CheckBox33"_s);
    m_goOn = new QCheckBox(u"继续修改下一笔"_s, this);
    m_goOn->setObjectName(u"CheckBox34"_s);
    m_previous = button(this, "SpeedButton57", u"上一笔&F"_s);
    m_save = button(this, "SpeedButton1", u"确定&Y"_s);
    m_next = button(this, "SpeedButton58", u"下一笔&N"_s);
    auto* quit = button(this, "SpeedButton2", u"退出&Q"_s);
    bottom->addWidget(m_goOn);
    bottom->addWidget(m_keep);
    bottom->addStretch();
    for (QToolButton* b : {m_previous, m_save, m_next, quit}) bottom->addWidget(b);
    root->addLayout(bottom);
    connect(m_save, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton1Click);
    connect(m_previous, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton57Click);
    connect(m_next, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton58Click);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_unit, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (auto* l = findChild<QLabel*>(u"Label88"_s)) l->setText(t);
    });
}

QLineEdit* Tsp_spadd_frm::edit(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

goods::GoodsSettings Tsp_spadd_frm::settings() const {
    return {.spbh = gSpSz.spbh,
            .spbh_qz = gSpSz.spbh_qz,
            .spbh_ws = gSpSz.spbh_ws,
            .slgs = gSpSz.slgs,
            .djgs = gSpSz.djgs,
            .tygs = gSpSz.tygs,
            .sptp = gSpSz.sptp,
            .wz = gSpSz.wz,
            .lj = gSpSz.lj};
}

std::vector<goods::CustomValue> Tsp_spadd_frm::definitions() const {
    std::vector<goods::CustomValue> out;
    for (const shell::CustomColumn& c : shell::customColumns()) {
        if (FromDocument == u"Y"_s && c.zdjzbxs == u"Y"_s) continue;
        out.push_back({.zdbh = c.zdbh, .zdmc = c.zdmc, .nx = c.nx, .bt = c.bt, .bxwcyz = c.bxwcyz, .cyz = c.cyz});
    }
    return out;
}

void Tsp_spadd_frm::prepare() {
    // Each filling step shows its own failure and closes the form, so that a
    // half-filled form is never edited.
    const auto fail = [this] { ui::abandonForm(this); };
    const bool rowsMade = ui::guarded(this, u"添加自定义列时错误,可能是数据库连接中断引起的!"_s, [this] {
        const auto defs = definitions();
        m_custom->setRowCount(int(defs.size()));
        for (int i = 0; i < int(defs.size()); ++i) {
            auto* name = new QTableWidgetItem(defs[i].zdmc);
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            if (defs[i].bt == u"Y"_s) name->setForeground(Qt::red);
            m_custom->setItem(i, 0, name);
            m_custom->setItem(i, 1, new QTableWidgetItem);
        }
        m_pages->setTabVisible(0, !defs.empty());
    });
    if (!rowsMade) return fail();
    if (gSpSz.sptp == 0) {
        m_pages->setTabVisible(m_pages->indexOf(findChild<QWidget*>(u"TabSheet3"_s)), false);
        m_defaultPicture->setVisible(false);
    }
    if (Mode != u"look"_s && !ui::guarded(this, u"添加单位时出现错误!"_s, [this] { fillUnits(); })) return fail();
    if (Mode != u"add"_s && !LoadGoods()) return fail();
    const bool ok = ui::guarded(this, kLoadFailed, [this] {
        if (Mode == u"add"_s) {
            CategoryCode.clear();
            if (gSpSz.spbh == 1) {
                // The code is made at save: nothing to type, so the label is no longer a required one's.
                edit("Edit1")->setReadOnly(true);
                edit("Edit1")->setStyleSheet(u"background: aqua"_s);
                findChild<QLabel*>(u"Label1"_s)->setStyleSheet(u"color: blue"_s);
            }
        }
        const bool add = Mode == u"add"_s, update = Mode == u"update"_s, look = Mode == u"look"_s;
        setWindowTitle(add ? u"添加商品信息"_s : update ? u"修改商品信息"_s : u"查看商品信息"_s);
        m_keep->setVisible(add);
        findChild<QToolButton*>(u"Button7"_s)->setVisible(add);
        m_save->setVisible(!look);
        m_goOn->setVisible(update);
        m_previous->setVisible(look);
        m_next->setVisible(look);
        if (update) edit("Edit1")->setEnabled(false);
        if (look) {
            grid::MakeFormReadOnly(this);
            // Look mode takes every handler off; the moves, the help and the exit come back.
            auto* quit = findChild<QToolButton*>(u"SpeedButton2"_s);
            auto* help = findChild<QToolButton*>(u"SpeedButton_help"_s);
            for (QToolButton* b : {m_previous, m_next, help, quit}) {
                b->disconnect(this);
                b->setEnabled(true);
            }
            connect(m_previous, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton57Click);
            connect(m_next, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton58Click);
            connect(help, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton_helpClick);
            connect(quit, &QToolButton::clicked, this, &QDialog::reject);
            updateMoveButtons();
        }
        if (FromDocument == u"Y"_s) {
            m_pages->setTabVisible(m_pages->indexOf(findChild<QWidget*>(u"TabSheet2"_s)), false);
            m_pages->setTabVisible(m_pages->indexOf(findChild<QWidget*>(u"TabSheet4"_s)), false);
            for (const char* n : {"Edit7", "Edit8"}) edit(n)->setVisible(false);
            for (const char* n : {"Label7", "Label8"}) findChild<QLabel*>(QString::fromLatin1(n))->setVisible(false);
        }
        QLineEdit* first = edit("Edit1");
        (first->isEnabled() && !first->isReadOnly() ? first : edit("Edit2"))->setFocus();
    });
    if (!ok) fail();
}
