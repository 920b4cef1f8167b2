#include "goods/sp_spadd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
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

#include "kit/grid/datagrid.h"
#include "kit/grid/gridroutines.h"
#include "kit/picture/jpeg.h"
#include "kit/picture/pictureslot.h"
#include "kit/ui/formfill.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "shell/shell_ops.h"

using namespace Qt::StringLiterals;
using namespace ld;

QPointer<Tsp_spadd_frm> sp_spadd_frm;

namespace {

const QString kLoadFailed = u"出现错误,可能是数据库连接中断引起的!"_s;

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
    {"Edit89", "条码", false},        {"Edit12", "分类名称", false},  {"Edit7", "成本价", false},
    {"Edit8", "进价", false},         {"Edit15", "报价", false},      {"Edit16", "最低报价", false},
    {"Edit17", "批发价", false},      {"Edit9", "零售价", false},     {"Edit6", "库存下限", false},
    {"Edit5", "库存上限", false},     {"Edit85", "合理库存量", false}, {"Edit86", "默认供应商编号", false},
    {"Edit87", "默认供应商名称", false}, {"Edit88", "折扣(0到1)", false},
};

QToolButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QTableWidget* table(QWidget* parent, const char* name, const QStringList& titles) {
    auto* t = new QTableWidget(0, int(titles.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

void setRow(QTableWidget* t, int row, const QStringList& cells) {
    for (int i = 0; i < cells.size(); ++i) t->setItem(row, i, new QTableWidgetItem(cells[i]));
}


// Per list page: its grid, the first of its five buttons (add, change,
// delete, store, cancel), the words of its "not stored" refusal and its tab.
struct PageSpec {
    const char* grid;
    int firstButton;
    const char* pending;
    const char* sheet;
};
const PageSpec kPages[4] = {
    {"DBGridEh5", 20, "客户--商品关联没有保存!", "TabSheet2"},
    {"DBGridEh3", 30, "供应商--商品关联没有保存!", "TabSheet4"},
    {"DBGridEh20", 40, "多条码没有保存!", "TabSheet8"},
    {"DBGridEh23", 50, "多单位没有保存!", "TabSheet23"},
};
// The boxes of the two partner pages: code, name, price, unit, part number, memo.
struct PartnerBoxes {
    const char *code, *name, *price, *unit, *part, *memo, *partnerButton, *unitButton;
};
const PartnerBoxes kPartnerBoxes[2] = {
    {"Edit13", "Edit14", "Edit81", "ComboBox71", "Edit82", "Memo3", "SpeedButton25", "SpeedButton71"},
    {"Edit10", "Edit11", "Edit91", "ComboBox81", "Edit92", "Memo2", "SpeedButton35", "SpeedButton81"},
};

QLabel* boxLabel(QWidget* parent, const QString& text, bool required) {
    auto* l = new QLabel(text, parent);
    if (required) l->setStyleSheet(u"color: red"_s);
    return l;
}

bool isWebAddress(const QString& text) {
    const QUrl url(text.trimmed());
    return url.isValid() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s);
}

// The side tab of the goods list that shows the same rows: its columns,
// titles, widths and saved layout serve the entry form's grid too.
const goods::SideTab& sideTabOf(const char* grid) {
    for (const goods::SideTab& t : goods::goodsSideTabs())
        if (t.grid == QLatin1StringView(grid)) return t;
    throw std::logic_error("no side tab for a link grid");
}

}  // namespace

Tsp_spadd_frm::Tsp_spadd_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spadd_frm"_s);
    resize(882, 568);
    auto* root = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    int row = 0, col = 0;
    for (const HeaderBox& b : kBoxes) {
        auto* label = new QLabel(QString::fromUtf8(b.label), this);
        label->setStyleSheet(b.required ? u"color: red"_s : u"color: blue"_s);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(b.name));
        label->setBuddy(e);
        header->addWidget(label, row, col * 2);
        const QByteArray n(b.name);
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
        connect(e, &QLineEdit::returnPressed, this, &Tsp_spadd_frm::SpeedButton1Click);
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

    auto* unitLabel = new QLabel(u"库存单位"_s, this);
    unitLabel->setStyleSheet(u"color: red"_s);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(u"ComboBox1"_s);
    m_unit->setEditable(true);
    m_unit->setMaxVisibleItems(20);
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    header->addWidget(unitLabel, row, col * 2);
    auto* unitRow = new QHBoxLayout;
    unitRow->setSpacing(0);
    unitRow->addWidget(m_unit, 1);
    auto* unitPick = button(this, "SpeedButton3", u"▼"_s);
    connect(unitPick, &QToolButton::clicked, this, &Tsp_spadd_frm::SpeedButton3Click);
    unitRow->addWidget(unitPick);
    header->addLayout(unitRow, row, col * 2 + 1);
    ++row;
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

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"Ribsetpage"_s);
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(m_pages);
        w->setObjectName(QString::fromLatin1(name));
        m_pages->addTab(w, caption);
        return w;
    };
    auto* customPage = page("TabSheet1", u"自定义列"_s);
    m_custom = table(customPage, "DBGridEh33", {u"列名称"_s, u"列内容"_s});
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
    auto* copy = button(this, "Button7", u"复制"_s);
    connect(copy, &QToolButton::clicked, this, &Tsp_spadd_frm::Button7Click);
    bottom->addWidget(copy);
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
    // Enter saves from the stock-unit box and the two check boxes as from the
    // other header boxes (a choice in the unit's open list only closes the list).
    connect(m_unit->lineEdit(), &QLineEdit::returnPressed, this, &Tsp_spadd_frm::SpeedButton1Click);
    m_noDiscount->installEventFilter(this);
    m_stopped->installEventFilter(this);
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
                edit("Edit1")->setReadOnly(true);
                edit("Edit1")->setStyleSheet(u"background: aqua"_s);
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

void Tsp_spadd_frm::fillUnits() {
    // The stock unit list and the three unit lists of the link and unit pages.
    QStringList names;
    auto q = shell::businessDb().exec(u"SELECT dwmc FROM sp_dwb ORDER BY dwmc"_s);
    while (q.next()) names << q.text(u"dwmc"_s);
    for (const char* n : {"ComboBox1", "ComboBox71", "ComboBox81", "ComboBox95"}) {
        auto* box = findChild<QComboBox*>(QString::fromLatin1(n));
        const QString text = box->currentText();
        box->clear();
        box->addItems(names);
        box->setCurrentText(text);
    }
}

bool Tsp_spadd_frm::LoadGoods() {
    if (Current < 0 || Current >= Rows.size()) return true;
    static const LoadMessages kMessages = {u"加载客户--商品关联时出现错误!"_s, u"加载供应商--商品关联时出现错误!"_s,
                                           u"加载多条码时出现错误!"_s,         u"加载多单位时出现错误!"_s,
                                           u"加截商品图片信息时失败!"_s,       u"加截商品信息时失败!"_s,
                                           u"加载自定义列的值时出现错误!"_s};
    m_picturesChanged = u"N"_s;
    goods::GoodsDraft d;
    if (!readGoods(Rows[Current], kMessages, d)) return false;
    m_loaded = std::move(d);
    writeHeader(m_loaded);
    fillLinkPages();
    return true;
}

// Each step names its own failure; the form is never left half filled.
bool Tsp_spadd_frm::readGoods(const QString& spbh, const LoadMessages& messages, goods::GoodsDraft& d) {
    const auto defs = definitions();
    const goods::GoodsSettings s = settings();
    for (size_t i = 0; i < std::size(goods::kLoadSteps); ++i) {
        const goods::LoadStep step = goods::kLoadSteps[i];
        if (!ui::guarded(this, messages[i],
                         [&] { goods::loadGoodsStep(shell::businessDb(), spbh, step, defs, s, d); })) {
            return false;
        }
    }
    return true;
}

void Tsp_spadd_frm::writeHeader(const goods::GoodsDraft& d, bool withPictures) {
    edit("Edit1")->setText(d.spbh);
    edit("Edit2")->setText(d.spmc);
    edit("Edit3")->setText(d.spgg);
    edit("Edit89")->setText(d.sptxm);
    m_unit->setCurrentText(d.spdwmc);
    CategoryCode = d.spflbh;
    edit("Edit12")->setText(d.spflmc);
    edit("Edit7")->setText(d.spcbj);
    edit("Edit8")->setText(d.spjj);
    edit("Edit15")->setText(d.spbj);
    edit("Edit16")->setText(d.spzdbj);
    edit("Edit17")->setText(d.sppfj);
    edit("Edit9")->setText(d.spsj);
    edit("Edit6")->setText(d.spkcxx);
    edit("Edit5")->setText(d.spkcsx);
    edit("Edit85")->setText(d.sphlkcl);
    edit("Edit86")->setText(d.mrgysbh);
    edit("Edit87")->setText(d.mrgysmc);
    edit("Edit88")->setText(d.spzk);
    m_noDiscount->setChecked(d.spbdz);
    m_stopped->setChecked(d.spty);
    m_description->setPlainText(d.spms);
    m_remarks->setPlainText(d.spbz);
    for (int i = 0; i < int(d.customValues.size()) && i < m_custom->rowCount(); ++i) {
        m_custom->item(i, 1)->setText(d.customValues[i].zdnr);
    }
    for (int i = 0; withPictures && i < goods::kPictureSlots; ++i) {
        m_urls[i]->setText(d.pictures.urls[i]);
        if (d.pictures.jpeg[i].isEmpty()) {
            m_slots[i]->clearPicture();
        } else {
            m_slots[i]->setPicture(picture::decodeJpeg(d.pictures.jpeg[i]));
        }
    }
}

void Tsp_spadd_frm::fillLinkPages() {
    for (LinkPage p : {Customers, Suppliers, Barcodes, Units}) {
        setEditing(p, kBrowsing);
        fillLinkPage(p);
    }
}

goods::GoodsDraft Tsp_spadd_frm::readDraft() const {
    goods::GoodsDraft d = m_loaded;
    d.spbh = edit("Edit1")->text();
    d.spmc = edit("Edit2")->text();
    d.spgg = edit("Edit3")->text();
    d.sptxm = edit("Edit89")->text();
    d.spdwmc = m_unit->currentText();
    d.spflbh = CategoryCode;
    d.spflmc = edit("Edit12")->text();
    d.spcbj = edit("Edit7")->text();
    d.spjj = edit("Edit8")->text();
    d.spbj = edit("Edit15")->text();
    d.spzdbj = edit("Edit16")->text();
    d.sppfj = edit("Edit17")->text();
    d.spsj = edit("Edit9")->text();
    d.spkcxx = edit("Edit6")->text();
    d.spkcsx = edit("Edit5")->text();
    d.sphlkcl = edit("Edit85")->text();
    d.mrgysbh = edit("Edit86")->text();
    d.mrgysmc = edit("Edit87")->text();
    d.spzk = edit("Edit88")->text();
    d.spbdz = m_noDiscount->isChecked();
    d.spty = m_stopped->isChecked();
    d.spms = m_description->toPlainText();
    d.spbz = m_remarks->toPlainText();
    d.customValues = definitions();
    for (int i = 0; i < int(d.customValues.size()) && i < m_custom->rowCount(); ++i) {
        d.customValues[i].zdnr = m_custom->item(i, 1)->text();
    }
    for (int i = 0; i < goods::kPictureSlots; ++i) {
        d.pictures.urls[i] = m_urls[i]->text();
        d.pictures.jpeg[i] = m_slots[i]->hasPicture() ? picture::encodeJpeg(m_slots[i]->picture(), 100) : QByteArray();
    }
    d.picturesChanged = m_picturesChanged == u"Y"_s;
    return d;
}

void Tsp_spadd_frm::SpeedButton1Click() {
    if (Mode == u"look"_s) return;
    const bool add = Mode == u"add"_s;
    // A row still being added or changed on a list page stops the save.
    for (LinkPage p : {Customers, Suppliers, Barcodes, Units}) {
        if (!isEditing(p)) continue;
        ui::information(this, QString::fromUtf8(kPages[p].pending));
        m_pages->setCurrentWidget(findChild<QWidget*>(QString::fromLatin1(kPages[p].sheet)));
        return;
    }
    goods::GoodsDraft d = readDraft();
    goods::SaveOutcome o;
    ui::guarded(this, u"保存数据时出现错误!"_s, [&] {
        o = goods::saveGoods(shell::businessDb(), add ? goods::SaveMode::Add : goods::SaveMode::Update, d, settings(),
                             {gSpUser.czybh, gSpUser.czyxm},
                             [this](const QString& q) { return ui::question(this, q); });
    });
    // The checks normalise what they read; the boxes show it.
    d.customValues.clear();
    writeHeader(d, false);
    if (o.ret != 0) {
        if (!o.message.isEmpty()) ui::information(this, o.message);
        if (!o.page.isEmpty()) m_pages->setCurrentWidget(findChild<QWidget*>(o.page));
        if (o.customRow >= 0) m_custom->setCurrentCell(o.customRow, 1);
        if (QWidget* w = o.focus.isEmpty() ? nullptr : findChild<QWidget*>(o.focus)) w->setFocus();
        return;
    }
    m_saved << o.spbh;
    if (add) {
        if (!ui::question(this, u"还要添加数据吗?"_s)) {
            accept();
            return;
        }
        edit("Edit1")->clear();
        clearForNext(m_keep->isChecked());
        QLineEdit* first = edit("Edit1");
        (first->isEnabled() && !first->isReadOnly() ? first : edit("Edit2"))->setFocus();
        return;
    }
    if (!m_goOn->isChecked()) {
        accept();
        return;
    }
    ui::information(this, u"数据保存成功!"_s);
    if (Current + 1 >= Rows.size()) {
        ui::information(this, u"已经是最后一笔数据了!"_s);
        accept();
        return;
    }
    ++Current;
    if (!LoadGoods()) reject();
}

void Tsp_spadd_frm::clearForNext(bool keep) {
    if (keep) return;
    m_loaded = {};
    writeHeader(m_loaded);
    for (int i = 0; i < m_custom->rowCount(); ++i) m_custom->item(i, 1)->setText({});
    fillLinkPages();
    // The first page the form shows: without custom columns their page is hidden.
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->isTabVisible(i)) {
            m_pages->setCurrentIndex(i);
            break;
        }
    CategoryCode.clear();
}

void Tsp_spadd_frm::updateMoveButtons() {
    m_previous->setEnabled(Current > 0);
    m_next->setEnabled(Current >= 0 && Current + 1 < Rows.size());
}

void Tsp_spadd_frm::SpeedButton_helpClick() { shell::showHelp(this, {u"基础信息"_s, u"商品"_s}, u"商品信息"_s); }

void Tsp_spadd_frm::SpeedButton57Click() {
    if (Current <= 0) return;
    --Current;
    if (!LoadGoods()) reject();
    updateMoveButtons();
}

void Tsp_spadd_frm::SpeedButton58Click() {
    if (Current + 1 >= Rows.size()) return;
    ++Current;
    if (!LoadGoods()) reject();
    updateMoveButtons();
}


void Tsp_spadd_frm::buildLinkPage(LinkPage page, QWidget* holder) {
    auto* v = new QVBoxLayout(holder);
    auto* bar = new QHBoxLayout;
    const int first = kPages[page].firstButton;
    const QString captions[5] = {u"添加&N"_s, u"修改&E"_s, u"删除&D"_s, u"保存&S"_s, u"取消&C"_s};
    void (Tsp_spadd_frm::*handlers[5])(LinkPage) = {&Tsp_spadd_frm::addRow, &Tsp_spadd_frm::changeRow,
                                                     &Tsp_spadd_frm::deleteRow, &Tsp_spadd_frm::storeRow,
                                                     &Tsp_spadd_frm::cancelRow};
    for (int i = 0; i < 5; ++i) {
        auto* b = button(holder, "", captions[i]);
        b->setObjectName(u"SpeedButton%1"_s.arg(first + i));
        connect(b, &QToolButton::clicked, this, [this, page, h = handlers[i]] { (this->*h)(page); });
        bar->addWidget(b);
    }
    bar->addStretch();
    v->addLayout(bar);

    // The page's grid over the rows held in m_loaded, sorted in memory.
    const goods::SideTab& tab = sideTabOf(kPages[page].grid);
    auto& data = m_linkData[page];
    data = std::make_unique<dataset::DataSet>();
    data->addField(u"idx"_s, dataset::FieldType::Integer);
    for (const masterdata::GridColumn& c : tab.columns) {
        const bool number = c.field == u"spdj"_s || c.field == u"snone"_s || c.field == u"sntwo"_s;
        data->addField(c.field, number ? dataset::FieldType::Float : dataset::FieldType::Text, 250);
        if (number) data->setDisplayFormat(c.field, c.field == u"spdj"_s ? gSpSz.djgs : gSpSz.slgs);
    }
    auto* grid = m_linkGrids[page] = new grid::DataGrid(holder);
    grid->setObjectName(QString::fromLatin1(kPages[page].grid));
    grid->setDataSet(data.get());
    grid->setReadOnly(true);
    masterdata::showColumns(grid, tab.columns);
    grid::SetupGridSorting(grid, {}, u"cli"_s, true);
    grid::SetupGridFooters(grid, u"记录数"_s, {}, {}, false);
    auto* boxes = new QGridLayout;
    const auto storeOnEnter = [this, page](QLineEdit* e) {
        connect(e, &QLineEdit::returnPressed, this, [this, page] {
            if (isEditing(page)) storeRow(page);
        });
    };
    const auto lineBox = [&](const char* name) {
        auto* e = new QLineEdit(holder);
        e->setObjectName(QString::fromLatin1(name));
        storeOnEnter(e);
        return e;
    };
    const auto unitBox = [&](const char* name, const char* pickerName) {
        auto* c = new QComboBox(holder);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        storeOnEnter(c->lineEdit());
        auto* pick = button(holder, pickerName, u"▼"_s);
        connect(pick, &QToolButton::clicked, this, [this, c] { pickUnit(c); });
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addWidget(c, 1);
        h->addWidget(pick);
        return h;
    };
    if (page == Customers || page == Suppliers) {
        const bool customer = page == Customers;
        const PartnerBoxes& b = kPartnerBoxes[page];
        const QString who = customer ? u"客户"_s : u"供应商"_s;
        auto* code = lineBox(b.code);
        auto* pick = button(holder, b.partnerButton, u"▼"_s);
        connect(pick, &QToolButton::clicked, this, [this, page] { pickPartner(page); });
        auto* codeRow = new QHBoxLayout;
        codeRow->setSpacing(0);
        codeRow->addWidget(code, 1);
        codeRow->addWidget(pick);
        auto* name = lineBox(b.name);
        name->setReadOnly(true);
        name->setStyleSheet(u"background: aqua"_s);
        boxes->addWidget(boxLabel(holder, who + u"编号"_s, true), 0, 0);
        boxes->addLayout(codeRow, 0, 1);
        boxes->addWidget(boxLabel(holder, who + u"名称"_s, false), 0, 2);
        boxes->addWidget(name, 0, 3);
        boxes->addWidget(boxLabel(holder, u"单价"_s, false), 1, 0);
        boxes->addWidget(lineBox(b.price), 1, 1);
        boxes->addWidget(boxLabel(holder, u"交易单位"_s, true), 1, 2);
        boxes->addLayout(unitBox(b.unit, b.unitButton), 1, 3);
        boxes->addWidget(boxLabel(holder, who + u"料号"_s, false), 2, 0);
        boxes->addWidget(lineBox(b.part), 2, 1);
        auto* memo = new QPlainTextEdit(holder);
        memo->setObjectName(QString::fromLatin1(b.memo));
        memo->setMaximumHeight(44);
        boxes->addWidget(boxLabel(holder, u"備注"_s, false), 2, 2);
        boxes->addWidget(memo, 2, 3);
        // Leaving the code box while it is editable shows the partner's name.
        connect(code, &QLineEdit::editingFinished, this, [this, code, name] {
            if (code->isReadOnly()) return;
            ui::guarded(this, kLoadFailed, [&] {
                const QString c = code->text().trimmed();
                name->setText(c.isEmpty() ? QString()
                                          : shell::businessDb()
                                                .scalar(u"SELECT wldwmc FROM sp_wldwb WHERE wldwbh = ? LIMIT 1"_s, {c})
                                                .toString());
            });
        });
    } else if (page == Barcodes) {
        boxes->addWidget(boxLabel(holder, u"条码"_s, true), 0, 0);
        boxes->addWidget(lineBox("Edit20"), 0, 1);
        auto* memo = new QPlainTextEdit(holder);
        memo->setObjectName(u"Memo20"_s);
        memo->setVisible(false);
        memo->setMaximumHeight(80);
        boxes->addWidget(memo, 1, 1);
    } else {
        boxes->addWidget(boxLabel(holder, u"数量1"_s, true), 0, 0);
        boxes->addWidget(lineBox("Edit94"), 0, 1);
        boxes->addWidget(boxLabel(holder, u"单位"_s, true), 0, 2);
        boxes->addLayout(unitBox("ComboBox95", "SpeedButton95"), 0, 3);
        boxes->addWidget(new QLabel(u"等于"_s, holder), 0, 4);
        boxes->addWidget(boxLabel(holder, u"数量2"_s, true), 0, 5);
        boxes->addWidget(lineBox("Edit96"), 0, 6);
        auto* stock = new QLabel(holder);
        stock->setObjectName(u"Label88"_s);
        boxes->addWidget(stock, 0, 7);
    }
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, page] { showRow(page); });
    v->addWidget(grid, 1);
    v->addLayout(boxes);
    setEditing(page, kBrowsing);
}

int Tsp_spadd_frm::rowCount(LinkPage page) const {
    switch (page) {
        case Customers:
            return int(m_loaded.customers.size());
        case Suppliers:
            return int(m_loaded.suppliers.size());
        case Barcodes:
            return int(m_loaded.barcodes.size());
        case Units:
            return int(m_loaded.units.size());
    }
    return 0;
}

int Tsp_spadd_frm::currentRow(LinkPage page) const {
    const dataset::DataSet* d = m_linkData[page].get();
    const int shown = m_linkGrids[page] ? m_linkGrids[page]->currentIndex().row() : -1;
    const int r = d && shown >= 0 && shown < d->rowCount() ? d->value(shown, u"idx"_s).toInt() : -1;
    return r >= 0 && r < rowCount(page) ? r : (rowCount(page) > 0 ? 0 : -1);
}

void Tsp_spadd_frm::setEditing(LinkPage page, int editing) {
    m_editing[page] = editing;
    const bool on = editing != kBrowsing;
    const int first = kPages[page].firstButton;
    for (int i = 0; i < 5; ++i) {
        if (auto* b = findChild<QToolButton*>(u"SpeedButton%1"_s.arg(first + i))) b->setEnabled(i < 3 ? !on : on);
    }
    QStringList lines, combos, pickers;
    QString memo;
    if (page == Customers || page == Suppliers) {
        const PartnerBoxes& b = kPartnerBoxes[page];
        lines = {QString::fromLatin1(b.code), QString::fromLatin1(b.price), QString::fromLatin1(b.part)};
        combos = {QString::fromLatin1(b.unit)};
        pickers = {QString::fromLatin1(b.partnerButton), QString::fromLatin1(b.unitButton)};
        memo = QString::fromLatin1(b.memo);
    } else if (page == Barcodes) {
        lines = {u"Edit20"_s};
        memo = u"Memo20"_s;
    } else {
        lines = {u"Edit94"_s, u"Edit96"_s};
        combos = {u"ComboBox95"_s};
        pickers = {u"SpeedButton95"_s};
    }
    for (const QString& n : lines)
        if (auto* e = findChild<QLineEdit*>(n)) e->setReadOnly(!on);
    for (const QString& n : combos)
        if (auto* c = findChild<QComboBox*>(n)) c->setEnabled(on);
    for (const QString& n : pickers)
        if (auto* b = findChild<QToolButton*>(n)) b->setEnabled(on);
    if (auto* m = memo.isEmpty() ? nullptr : findChild<QPlainTextEdit*>(memo)) m->setReadOnly(!on);
    if (page == Barcodes) {
        // Adding takes several barcodes in the memo; changing edits one.
        findChild<QPlainTextEdit*>(u"Memo20"_s)->setVisible(editing == -1);
        edit("Edit20")->setVisible(editing != -1);
        edit("Edit20")->setReadOnly(editing < 0);
    }
    if (grid::DataGrid* grid = m_linkGrids[page]) grid->setEnabled(!on);
}

void Tsp_spadd_frm::showRow(LinkPage page) {
    if (isEditing(page)) return;
    const int r = currentRow(page);
    if (page == Customers || page == Suppliers) {
        const PartnerBoxes& b = kPartnerBoxes[page];
        const auto& rows = page == Customers ? m_loaded.customers : m_loaded.suppliers;
        const goods::PartnerLink link = r >= 0 ? rows[r] : goods::PartnerLink{};
        edit(b.code)->setText(link.partner);
        edit(b.name)->setText(link.partnerName);
        edit(b.price)->setText(r >= 0 ? goods::formatNumber(link.spdj, gSpSz.djgs) : QString());
        findChild<QComboBox*>(QString::fromLatin1(b.unit))->setCurrentText(link.jydw);
        edit(b.part)->setText(link.partNumber);
        findChild<QPlainTextEdit*>(QString::fromLatin1(b.memo))->setPlainText(link.bz);
    } else if (page == Barcodes) {
        edit("Edit20")->setText(r >= 0 ? m_loaded.barcodes[r].sptxm : QString());
    } else {
        const goods::ExtraUnit u = r >= 0 ? m_loaded.units[r] : goods::ExtraUnit{};
        edit("Edit94")->setText(r >= 0 ? goods::formatNumber(u.snone, gSpSz.slgs) : QString());
        findChild<QComboBox*>(u"ComboBox95"_s)->setCurrentText(u.dwmc);
        edit("Edit96")->setText(r >= 0 ? goods::formatNumber(u.sntwo, gSpSz.slgs) : QString());
    }
}

void Tsp_spadd_frm::fillLinkPage(LinkPage page) {
    dataset::DataSet& d = *m_linkData[page];
    d.disableControls();
    d.emptyDataSet();
    const auto links = [&d](const std::vector<goods::PartnerLink>& rows) {
        for (int i = 0; i < int(rows.size()); ++i) {
            const auto& r = rows[i];
            d.appendRow({i, r.partner, r.partnerName, r.spdj, r.jydw, r.partNumber, r.bz});
        }
    };
    switch (page) {
        case Customers:
            links(m_loaded.customers);
            break;
        case Suppliers:
            links(m_loaded.suppliers);
            break;
        case Barcodes:
            for (int i = 0; i < int(m_loaded.barcodes.size()); ++i) d.appendRow({i, m_loaded.barcodes[i].sptxm});
            break;
        case Units:
            for (int i = 0; i < int(m_loaded.units.size()); ++i) {
                const auto& u = m_loaded.units[i];
                d.appendRow({i, u.snone, u.dwmc, u.sntwo});
            }
            break;
    }
    d.enableControls();
    showRow(page);
}

void Tsp_spadd_frm::selectLinkRow(LinkPage page, int stored) {
    const dataset::DataSet& d = *m_linkData[page];
    for (int row = 0; row < d.rowCount(); ++row)
        if (d.value(row, u"idx"_s).toInt() == stored) m_linkGrids[page]->selectRow(row);
}

void Tsp_spadd_frm::addRow(LinkPage page) {
    setEditing(page, -1);
    if (page == Customers || page == Suppliers) {
        const PartnerBoxes& b = kPartnerBoxes[page];
        for (const char* n : {b.code, b.name, b.price, b.part}) edit(n)->clear();
        findChild<QPlainTextEdit*>(QString::fromLatin1(b.memo))->clear();
        findChild<QComboBox*>(QString::fromLatin1(b.unit))->setCurrentText(m_unit->currentText());
        edit(b.code)->setFocus();
    } else if (page == Barcodes) {
        auto* memo = findChild<QPlainTextEdit*>(u"Memo20"_s);
        memo->clear();
        memo->setFocus();
    } else {
        edit("Edit94")->setText(u"1"_s);
        edit("Edit96")->clear();
        findChild<QComboBox*>(u"ComboBox95"_s)->setCurrentText(QString());
        findChild<QComboBox*>(u"ComboBox95"_s)->setFocus();
    }
}

void Tsp_spadd_frm::changeRow(LinkPage page) {
    if (rowCount(page) == 0) {
        ui::information(this, u"没有要修改的数据!"_s);
        return;
    }
    const int r = currentRow(page);
    showRow(page);
    setEditing(page, r);
    if (page == Customers || page == Suppliers) edit(kPartnerBoxes[page].code)->setFocus();
    else edit(page == Barcodes ? "Edit20" : "Edit94")->setFocus();
}

void Tsp_spadd_frm::deleteRow(LinkPage page) {
    if (rowCount(page) == 0) {
        ui::information(this, u"没有要删除的数据!"_s);
        return;
    }
    if (!ui::question(this, u"真的要删除这条数据吗?"_s)) return;
    const int r = currentRow(page);
    switch (page) {
        case Customers:
            m_loaded.customers.erase(m_loaded.customers.begin() + r);
            break;
        case Suppliers:
            m_loaded.suppliers.erase(m_loaded.suppliers.begin() + r);
            break;
        case Barcodes:
            m_loaded.barcodes.erase(m_loaded.barcodes.begin() + r);
            break;
        case Units:
            m_loaded.units.erase(m_loaded.units.begin() + r);
            break;
    }
    fillLinkPage(page);
}

void Tsp_spadd_frm::cancelRow(LinkPage page) {
    setEditing(page, kBrowsing);
    showRow(page);
}

QStringList Tsp_spadd_frm::unitNames() const {
    QStringList out;
    for (int i = 0; i < m_unit->count(); ++i) out << m_unit->itemText(i);
    return out;
}

void Tsp_spadd_frm::storeRow(LinkPage page) {
    const int editing = m_editing[page];
    if (editing == kBrowsing) return;
    const auto refuse = [this](const goods::RowOutcome& o) {
        ui::information(this, o.message);
        if (QWidget* w = findChild<QWidget*>(o.focus)) w->setFocus();
    };
    int stored = -1;
    if (page == Customers || page == Suppliers) {
        const PartnerBoxes& b = kPartnerBoxes[page];
        auto& rows = page == Customers ? m_loaded.customers : m_loaded.suppliers;
        auto* unit = findChild<QComboBox*>(QString::fromLatin1(b.unit));
        goods::LinkEntry e{edit(b.code)->text(), edit(b.price)->text(), unit->currentText(), edit(b.part)->text(),
                           findChild<QPlainTextEdit*>(QString::fromLatin1(b.memo))->toPlainText()};
        goods::LinkOutcome o;
        if (!ui::guarded(this, kLoadFailed, [&] {
                o = goods::checkPartnerLink(shell::businessDb(),
                                            page == Customers ? goods::LinkSide::Customer : goods::LinkSide::Supplier,
                                            e, unitNames(), rows, editing, gSpSz.djgs);
            }))
            return;
        edit(b.price)->setText(e.price);
        if (o.ret == 0 || o.focus != QString::fromLatin1(b.code)) edit(b.name)->setText(o.row.partnerName);
        if (o.ret != 0) return refuse(o);
        if (!o.duplicateQuestion.isEmpty() && !ui::question(this, o.duplicateQuestion)) return;
        if (editing >= 0) rows[editing] = o.row;
        else rows.push_back(o.row);
        stored = editing >= 0 ? editing : int(rows.size()) - 1;
    } else if (page == Barcodes) {
        if (editing >= 0) {
            const QString text = edit("Edit20")->text();
            const goods::RowOutcome o = goods::checkBarcode(text, m_loaded.barcodes, editing);
            if (o.ret != 0) return refuse(o);
            m_loaded.barcodes[editing].sptxm = text;
            stored = editing;
        } else {
            auto* memo = findChild<QPlainTextEdit*>(u"Memo20"_s);
            const goods::BarcodesOutcome o = goods::checkNewBarcodes(memo->toPlainText(), m_loaded.barcodes);
            memo->setPlainText(o.cleaned);
            if (o.ret != 0) return refuse(o);
            for (const QString& m : o.skipped) ui::information(this, m);
            for (const QString& t : o.added) m_loaded.barcodes.push_back({0, t});
            stored = int(m_loaded.barcodes.size()) - 1;
        }
    } else {
        goods::UnitEntry e{edit("Edit94")->text(), findChild<QComboBox*>(u"ComboBox95"_s)->currentText(),
                           edit("Edit96")->text()};
        const goods::UnitOutcome o =
            goods::checkExtraUnit(e, unitNames(), m_unit->currentText(), m_loaded.units, editing, gSpSz.slgs);
        edit("Edit94")->setText(e.snone);
        edit("Edit96")->setText(e.sntwo);
        if (o.ret != 0) return refuse(o);
        if (editing >= 0) m_loaded.units[editing] = o.row;
        else m_loaded.units.push_back(o.row);
        stored = editing >= 0 ? editing : int(m_loaded.units.size()) - 1;
    }
    setEditing(page, kBrowsing);
    fillLinkPage(page);
    if (stored >= 0) selectLinkRow(page, stored);
    showRow(page);
}

void Tsp_spadd_frm::Button7Click() {
    if (Mode == u"add"_s && copyHook) copyHook(this);
}

bool Tsp_spadd_frm::copyFrom(const QString& spbh) {
    static const LoadMessages kMessages = {u"加载客户--商品关联时出现错误!"_s, u"加载供应商-商品关联时出现错误!"_s,
                                           u"加载多条码时出现错误!"_s,         u"加载多单位时出现错误!"_s,
                                           u"加截商品图片信息时失败!"_s,       u"加截商品信息时失败!"_s,
                                           u"加载自定义列的值时出现错误!"_s};
    goods::GoodsDraft d;
    if (!readGoods(spbh, kMessages, d)) return false;
    return ui::guarded(this, kLoadFailed, [&] {
        for (auto& r : d.customers) r.id = 0;
        for (auto& r : d.suppliers) r.id = 0;
        for (auto& r : d.barcodes) r.id = 0;
        for (auto& r : d.units) r.id = 0;
        d.storedName.clear();
        QLineEdit* code = edit("Edit1");
        if (gSpSz.spbh == 1 || code->isReadOnly() || !code->isEnabled()) d.spbh = code->text();
        m_loaded = d;
        writeHeader(d);
        fillLinkPages();
        m_picturesChanged = u"Y"_s;
    });
}

void Tsp_spadd_frm::refillUnitLists() {
    ui::guarded(this, u"查询数据时出现错误!"_s, [this] { fillUnits(); });
}

// Pickers are created on first use and freed when this form closes; a
// failing picker is passed over (its value is simply not taken).
namespace {
template <class T>
bool pick(QPointer<T>& global, std::vector<std::function<void()>>& frees) {
    if (!global) frees.push_back([&global] { masterdata::freePicker(global); });
    try {
        return masterdata::runPicker(global);
    } catch (const std::exception& e) {
        ui::logFault(e);
        return false;
    }
}
}  // namespace

void Tsp_spadd_frm::SpeedButton3Click() {
    if (pick(sp_dwselect_frm, m_pickerFrees)) m_unit->setCurrentText(gSpDwxx.dwmc);
    refillUnitLists();
}

void Tsp_spadd_frm::pickUnit(QComboBox* box) {
    if (pick(sp_dwselect_frm, m_pickerFrees)) box->setCurrentText(gSpDwxx.dwmc);
    const QString kept = box->currentText();
    refillUnitLists();
    box->setCurrentText(kept);
}

void Tsp_spadd_frm::SpeedButton4Click() {
    if (!pick(sp_flselect_frm, m_pickerFrees)) return;
    CategoryCode = gSpFl.flbh;
    edit("Edit12")->setText(gSpFl.flmc);
}

void Tsp_spadd_frm::SpeedButton6Click() {
    if (!pick(sp_wldwselect_frm, m_pickerFrees)) return;
    edit("Edit86")->setText(gWldw.wldwbh);
    edit("Edit87")->setText(gWldw.wldwmc);
}

void Tsp_spadd_frm::pickPartner(LinkPage page) {
    if (page != Customers && page != Suppliers) return;
    if (!pick(sp_wldwselect_frm, m_pickerFrees)) return;
    const PartnerBoxes& b = kPartnerBoxes[page];
    edit(b.code)->setText(gWldw.wldwbh);
    edit(b.name)->setText(gWldw.wldwmc);
    edit(b.price)->setFocus();
}

void Tsp_spadd_frm::done(int r) {
    for (auto& free : m_pickerFrees) free();
    m_pickerFrees.clear();
    QDialog::done(r);
}

void Tsp_spadd_frm::Edit2F1() {
    const QString name = edit("Edit2")->text();
    m_similar->setRowCount(0);
    if (!name.isEmpty()) {
        ui::guarded(this, kLoadFailed, [&] {
            const goods::Statement s = goods::similarNames(shell::businessDb().dialect(), name);
            auto q = shell::businessDb().exec(s.sql, s.values);
            while (q.next()) {
                const int row = m_similar->rowCount();
                m_similar->insertRow(row);
                setRow(m_similar, row, {q.text(u"spmc"_s), q.text(u"spbh"_s)});
            }
        });
    }
    m_similar->setVisible(m_similar->rowCount() > 0);
    if (m_similar->rowCount() > 0) m_similar->setCurrentCell(0, 0);
}

void Tsp_spadd_frm::takeSimilarName() {
    const int r = m_similar->currentRow();
    if (r >= 0) edit("Edit2")->setText(m_similar->item(r, 0)->text());
    m_similar->hide();
    edit("Edit2")->setFocus();
}

bool Tsp_spadd_frm::eventFilter(QObject* watched, QEvent* event) {
    auto* line = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::MouseButtonDblClick && line && m_urls.end() != std::find(m_urls.begin(), m_urls.end(), line)) {
        // Only web addresses are handed to the desktop; other text is not opened.
        if (isWebAddress(line->text())) QDesktopServices::openUrl(QUrl(line->text().trimmed()));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == edit("Edit2")) {
            if (key == Qt::Key_F1) {
                Edit2F1();
                return true;
            }
            if (key == Qt::Key_F2) {
                m_similar->hide();
                return true;
            }
            if (m_similar->isVisible() && (enter || key == Qt::Key_Up || key == Qt::Key_Down)) {
                m_similar->setFocus();
                return true;
            }
        } else if (watched == m_similar && enter) {
            takeSimilarName();
            return true;
        } else if (enter && (watched == m_noDiscount || watched == m_stopped)) {
            SpeedButton1Click();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == edit("Edit2") && !m_similar->hasFocus()) m_similar->hide();
    return QDialog::eventFilter(watched, event);
}

void Tsp_spadd_frm::showWebPictures(int page) {
    if (!pictureViewerHook) return;
    QStringList urls;
    for (int slotNumber = 2; slotNumber <= 19; ++slotNumber) urls << m_urls[slotNumber - 1]->text().trimmed();
    pictureViewerHook(this, edit("Edit1")->text(), urls, page);
}
