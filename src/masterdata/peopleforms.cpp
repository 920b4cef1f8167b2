#include "masterdata/peopleforms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/grid/datagrid.h"
#include "kit/ui/keys.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using ld::masterdata::CodeKind;

QPointer<Tsp_ryselect_frm> sp_ryselect_frm;
QPointer<Tsp_wldwselect_frm> sp_wldwselect_frm;

namespace ld::masterdata {

namespace {

struct FieldSpec {
    const char* column;
    const char* label;
};

const std::vector<FieldSpec>& staffFields() {
    static const std::vector<FieldSpec> f = {{"rybh", "人员编号"}, {"ryxm", "人员姓名"}, {"bmbh", "部门编号"},
                                             {"ryzw", "职位"},     {"xb", "性别"},       {"dh", "电话"},
                                             {"shouji", "手机"},   {"dz", "地址"},       {"bz", "备注"}};
    return f;
}

const std::vector<FieldSpec>& partnerFields() {
    static const std::vector<FieldSpec> f = {{"wldwbh", "往来单位编号"},
                                             {"wldwmc", "往来单位名称"},
                                             {"dz", "地址"},
                                             {"yb", "邮编"},
                                             {"shouji", "手机"},
                                             {"dh", "座机"},
                                             {"cz", "传真"},
                                             {"zk", "折扣"},
                                             {"hsl", "税率"},
                                             {"jzfs", "结帐方式"},
                                             {"bbmc", "交易币别"},
                                             {"zrbh", "业务员1编号"},
                                             {"kfybh", "业务员2编号"},
                                             {"gdybh", "业务员3编号"},
                                             {"ywybh", "业务员4编号"},
                                             {"bmbh", "部门编号"},
                                             {"dqbh", "地区编号"},
                                             {"hybh", "行业编号"},
                                             {"wldwflbh", "分类编号"},
                                             {"wldwlybh", "来源编号"},
                                             {"lxr", "联系人"},
                                             {"khyh", "开户银行"},
                                             {"yhzh", "银行帐号"},
                                             {"sh", "税号"},
                                             {"bz", "备注"}};
    return f;
}

bool isStaff(CodeKind k) {
    return k == CodeKind::Staff;
}
QString table(CodeKind k) {
    return isStaff(k) ? u"sp_ryb"_s : u"sp_wldwb"_s;
}
QString codeField(CodeKind k) {
    return isStaff(k) ? u"rybh"_s : u"wldwbh"_s;
}
QString stopField(CodeKind k) {
    return isStaff(k) ? u"ryty"_s : u"ty"_s;
}
QString caption(CodeKind k) {
    return isStaff(k) ? u"人员信息"_s : u"往来单位信息"_s;
}

}  // namespace

PersonEntryForm::PersonEntryForm(CodeKind kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // The fields scroll when the window is lower than they are, so 确定 and
    // 退出 stay on a 1366×768 screen.
    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    int n = 0;
    for (const FieldSpec& f : isStaff(kind) ? staffFields() : partnerFields()) {
        auto* e = new QLineEdit(this);
        e->setObjectName(u"Edit"_s + QString::number(++n));
        e->setAccessibleName(QString::fromLatin1(f.column));
        form->addRow(QString::fromUtf8(f.label), e);
        m_edits.insert(QString::fromLatin1(f.column), e);
    }
    m_stopped = new QCheckBox(u"停用"_s, this);
    m_stopped->setObjectName(u"CheckBox1"_s);
    form->addRow(QString(), m_stopped);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"ScrollBox1"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(fields);
    layout->addWidget(scroll, 2);
    if (!isStaff(kind)) {
        m_contacts = new QTableWidget(0, 4, this);
        m_contacts->setObjectName(u"DBGridEh2"_s);
        m_contacts->setHorizontalHeaderLabels({u"姓名"_s, u"部门"_s, u"电话"_s, u"手机"_s});
        layout->addWidget(m_contacts, 1);
        auto* crow = new QHBoxLayout;
        auto* addContact = addButton(this, crow, u"btnAddContact"_s, u"添加联系人"_s);
        auto* delContact = addButton(this, crow, u"btnDeleteContact"_s, u"删除联系人"_s);
        crow->addStretch();
        layout->addLayout(crow);
        connect(addContact, &QPushButton::clicked, this, [this] {
            m_contacts->insertRow(m_contacts->rowCount());
            m_contactIds << 0;
        });
        connect(delContact, &QPushButton::clicked, this, [this] {
            const int r = m_contacts->currentRow();
            if (r < 0) return;
            m_contacts->removeRow(r);
            m_contactIds.removeAt(r);
        });
    }
    connect(addOkQuitRow(this, layout), &QPushButton::clicked, this, &PersonEntryForm::okClicked);
    // Wide enough for the fields without a sideways scroll bar; no higher than
    // the fields need, and never higher than a laptop screen leaves free.
    const int fieldsHeight = fields->sizeHint().height() + 2 * layout->contentsMargins().top();
    const int others = m_contacts ? 200 : 0;
    resize(std::max(520, fields->sizeHint().width() + 40),
           std::min(kMaxHeight, fieldsHeight + others + 60));
}

void PersonEntryForm::setUp(const QString& mode, const QString& code) {
    m_mode = mode;
    m_code = mode == u"add"_s ? QString() : code;
    const QString noun = caption(m_kind);
    setWindowTitle((mode == u"add"_s ? u"添加"_s : mode == u"look"_s ? u"查看"_s : u"修改"_s) + noun);
    for (QLineEdit* e : std::as_const(m_edits)) e->setReadOnly(mode == u"look"_s);
    // Codes never change once given; a new one may be left empty for automatic numbering.
    edit(codeField(m_kind))->setReadOnly(mode != u"add"_s);
    ui::guarded(this, u"查询数据时出现错误!"_s, [this] { load(); });
}

void PersonEntryForm::load() {
    db::Connection& c = shell::businessDb();
    if (m_mode == u"add"_s) {
        if (readNumbering(c, m_kind).automatic) edit(codeField(m_kind))->setPlaceholderText(u"自动生成"_s);
        return;
    }
    auto q =
        c.exec(u"SELECT * FROM "_s + table(m_kind) + u" WHERE "_s + codeField(m_kind) + u" = ?"_s, {m_code});
    if (!q.next()) return;
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
        const QVariant v = q.value(it.key());
        it.value()->setText(v.isNull() ? QString() : v.toString());
    }
    m_stopped->setChecked(q.text(stopField(m_kind)) == u"Y"_s);
    if (m_contacts) {
        m_contacts->setRowCount(0);
        m_contactIds.clear();
        for (const Contact& ct : partnerContacts(c, m_code)) {
            const int r = m_contacts->rowCount();
            m_contacts->insertRow(r);
            const QStringList cells{ct.xm, ct.bm, ct.lxdh, ct.shouji};
            for (int i = 0; i < 4; ++i) m_contacts->setItem(r, i, new QTableWidgetItem(cells.at(i)));
            m_contactIds << ct.id;
        }
    }
}

void PersonEntryForm::okClicked() {
    if (m_mode == u"look"_s) {
        accept();
        return;
    }
    ui::guarded(this, u"保存数据时出现错误!"_s, [this] {
        db::Connection& c = shell::businessDb();
        Fields row;
        for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
            row.insert(it.key(), it.value()->text().trimmed());
        row.insert(stopField(m_kind), m_stopped->isChecked() ? u"Y"_s : u"N"_s);
        Outcome o;
        if (isStaff(m_kind)) {
            o = saveStaff(c, row, m_code, readNumbering(c, m_kind));
        } else {
            QList<Contact> contacts;
            auto cell = [this](int r, int col) {
                const QTableWidgetItem* item = m_contacts->item(r, col);
                return item ? item->text().trimmed() : QString();
            };
            for (int r = 0; r < m_contacts->rowCount(); ++r)
                contacts << Contact{m_contactIds.value(r), cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3)};
            if (m_code.isEmpty()) row.insert(u"dr"_s, u"Y"_s);
            o = savePartner(c, row, contacts, m_code, readNumbering(c, m_kind));
        }
        if (!o.ok()) {
            ui::information(this, o.message);
            return;
        }
        m_saved = o.code;
        accept();
    });
}

PersonFindForm::PersonFindForm(CodeKind kind, QWidget* parent)
    : LineFindForm(
          u"查询"_s + caption(kind), isStaff(kind) ? u"人员编号或姓名%"_s : u"往来单位编号或名称%"_s,
          [kind](const db::SqlDialect& d, const QString& text) {
              return isStaff(kind) ? staffSearch(d, text, {}) : partnerSearch(d, text, {});
          },
          parent) {}

PersonPanel::PersonPanel(CodeKind kind, QWidget* parent) : ListPanel(parent), m_kind(kind) {
    const QString right = isStaff(kind) ? u"03a1f1"_s : u"03a2f1"_s;
    const MaintenanceButtons b = addMaintenanceButtons(this, buttonRow(), true);
    m_commands = new ui::Commands(this);
    setEnterActivates(true);
    if (isStaff(kind)) {
        setColumns({{u"rybh"_s, u"人员编号"_s, 90},
                    {u"ryxm"_s, u"人员姓名"_s, 90},
                    {u"rybm"_s, u"所属部门"_s, 100},
                    {u"ryzw"_s, u"职位"_s, 80},
                    {u"dh"_s, u"电话"_s, 100},
                    {u"shouji"_s, u"手机"_s, 100}},
                   u"ryty"_s);
    } else {
        setColumns({{u"wldwbh"_s, u"往来单位编号"_s, 100},
                    {u"wldwmc"_s, u"往来单位名称"_s, 180},
                    {u"dz"_s, u"地址"_s, 160},
                    {u"dh"_s, u"座机"_s, 100},
                    {u"shouji"_s, u"手机"_s, 100},
                    {u"jzfs"_s, u"结帐方式"_s, 80},
                    {u"wldwflmc"_s, u"分类"_s, 80}},
                   u"ty"_s);
    }
    // The narrowing tree sits left of the grid; for partners the contacts below.
    m_tree = new TreePanel(isStaff(kind) ? Tree::Department : Tree::PartnerCategory, this);
    m_tree->setButtonsShown(false);
    QSplitter* rightSide = placeBesideGrid(m_tree);
    if (!isStaff(kind)) {
        m_contacts = new RowSource(this);
        m_contacts->setConnectionGetter([]() -> db::Connection& { return shell::businessDb(); });
        auto* view = new grid::DataGrid(rightSide);
        view->setObjectName(u"DBGridEh2"_s);
        ui::escapeCloses(view);
        view->setDataSet(m_contacts->dataSet());
        view->setReadOnly(true);
        rightSide->addWidget(view);
        connect(m_contacts, &RowSource::reset, view, [view] {
            showColumns(view, {{u"xm"_s, u"姓名"_s, 90},
                               {u"bm"_s, u"部门"_s, 90},
                               {u"lxdh"_s, u"电话"_s, 110},
                               {u"shouji"_s, u"手机"_s, 110}});
        });
        connect(rows(), &RowSource::currentChanged, this, [this] {
            ui::guarded(this, u"查询数据时出现错误!"_s, [this] {
                m_contacts->setStatement(u"SELECT * FROM sp_wldw_lxrb WHERE wldwbh = ? ORDER BY xm"_s,
                                         {rows()->currentText(u"wldwbh"_s)});
                m_contacts->reload();
            });
        });
    }
    rightSide->setStretchFactor(0, 3);
    rightSide->setStretchFactor(1, 1);
    connect(m_tree, &TreePanel::currentCodeChanged, this, [this](const QString& code) {
        if (isVisible()) ui::guarded(this, u"查询数据时出现错误!"_s, [&] { narrow(code); });
    });
    connect(b.all, &QPushButton::clicked, this, [this] {
        ui::guarded(this, u"查询数据时出现错误!"_s, [this] {
            rows()->setStatement(u"SELECT * FROM "_s + table(m_kind) + u" ORDER BY id DESC"_s);
            rows()->reload();
        });
    });
    guardButton(m_commands, b.add, right + u"k1z"_s, [this] { openEntry(u"add"_s); }, ui::Commands::Check::InAction);
    guardButton(m_commands, b.edit, right + u"k2z"_s, [this] {
        if (rows()->isEmpty())
            ui::information(this, u"没有要修改的数据!"_s);
        else
            openEntry(u"update"_s);
    }, ui::Commands::Check::InAction);
    connect(b.look, &QPushButton::clicked, this, [this] {
        if (rows()->isEmpty())
            ui::information(this, u"没有要查看的数据!"_s);
        else
            openEntry(u"look"_s);
    });
    guardButton(m_commands, b.remove, right + u"k3z"_s, [this] { deleteClicked(); }, ui::Commands::Check::InHandler);
    connect(b.find, &QPushButton::clicked, this, [this] {
        if (!m_find)
            m_find = isStaff(m_kind) ? static_cast<PersonFindForm*>(new Tsp_ryfind_frm(this))
                                     : static_cast<PersonFindForm*>(new Tsp_wldwfind_frm(this));
        m_find->setTarget(rows());
        ui::execFromOpener(m_find);
    });
}

PersonPanel::~PersonPanel() {
    delete m_find.data();
}

void PersonPanel::reloadFirst() {
    rows()->setStatement(u"SELECT * FROM "_s + table(m_kind) + u" ORDER BY id DESC LIMIT 100"_s);
    rows()->reload();
    m_tree->reload();
}

void PersonPanel::narrow(const QString& treeCode) {
    const db::SqlDialect& d = shell::businessDb().dialect();
    const Statement s = isStaff(m_kind) ? staffSearch(d, {}, treeCode) : partnerSearch(d, {}, treeCode);
    rows()->setStatement(s.sql, s.values);
    rows()->reload();
}

void PersonPanel::openEntry(const QString& mode) {
    PersonEntryForm* f = isStaff(m_kind) ? static_cast<PersonEntryForm*>(new Tsp_ryadd_frm(this))
                                         : static_cast<PersonEntryForm*>(new Tsp_wldwadd_frm(this));
    f->setUp(mode, rows()->currentText(codeField(m_kind)));
    if (ui::execFromOpener(f) == QDialog::Accepted && mode != u"look"_s) {
        const QString code = f->savedCode();
        ui::guarded(this, u"查询数据时出现错误!"_s, [&] {
            rows()->reload();
            if (!rows()->locate(codeField(m_kind), code) && mode == u"add"_s) {
                // A new row outside the current narrowing: list the newest instead.
                rows()->setStatement(u"SELECT * FROM "_s + table(m_kind) + u" ORDER BY id DESC LIMIT 100"_s);
                rows()->reload();
                rows()->locate(codeField(m_kind), code);
            }
        });
    }
    delete f;
}

void PersonPanel::deleteClicked() {
    if (!m_commands->enter(u"btnDelete"_s)) return;
    confirmAndDelete(
        this, rows()->current() >= 0,
        [this] {
            const QString code = rows()->currentText(codeField(m_kind));
            return isStaff(m_kind) ? deleteStaff(shell::businessDb(), code)
                                   : deletePartner(shell::businessDb(), code);
        },
        [this] { rows()->reload(); });
}

PersonPicker::PersonPicker(CodeKind kind, int* counter, QWidget* parent) : PickerBase(counter, parent) {
    m_panel = new PersonPanel(kind, this);
    setBody(m_panel, caption(kind), 820, 520);
    // The staff's help topic is 基础信息\人员\人员信息.
    if (isStaff(kind)) addHelp({u"基础信息"_s, u"人员"_s});
    connect(m_panel, &ListPanel::activated, this, &PickerBase::pick);
}

void PersonPicker::refresh() {
    m_panel->reloadFirst();
}

}  // namespace ld::masterdata

using ld::masterdata::PersonEntryForm;
using ld::masterdata::PersonFindForm;
using ld::masterdata::PersonPicker;

LD_NAMED_FORM(Tsp_ryadd_frm, PersonEntryForm, CodeKind::Staff)
LD_NAMED_FORM(Tsp_wldwadd_frm, PersonEntryForm, CodeKind::Partner)
LD_NAMED_FORM(Tsp_ryfind_frm, PersonFindForm, CodeKind::Staff)
LD_NAMED_FORM(Tsp_wldwfind_frm, PersonFindForm, CodeKind::Partner)

LD_NAMED_FORM(Tsp_ryselect_frm, PersonPicker, CodeKind::Staff, &gSpRy.xzcs)

bool Tsp_ryselect_frm::takePick() {
    const ld::masterdata::RowSource* r = m_panel->rows();
    if (r->isEmpty() || r->current() < 0) return false;
    gSpRy.rybh = r->currentText(u"rybh"_s);
    gSpRy.ryxm = r->currentText(u"ryxm"_s);
    gSpRy.rybm = r->currentText(u"rybm"_s);
    gSpRy.ryzw = r->currentText(u"ryzw"_s);
    return true;
}

LD_NAMED_FORM(Tsp_wldwselect_frm, PersonPicker, CodeKind::Partner, &gWldw.xzcs)

bool Tsp_wldwselect_frm::takePick() {
    const ld::masterdata::RowSource* r = m_panel->rows();
    if (r->isEmpty() || r->current() < 0) return false;
    auto t = [r](const char* f) { return r->currentText(QString::fromLatin1(f)); };
    gWldw.wldwbh = t("wldwbh");
    gWldw.wldwmc = t("wldwmc");
    gWldw.dz = t("dz");
    gWldw.yb = t("yb");
    gWldw.shouji = t("shouji");
    gWldw.zk = t("zk");
    gWldw.dh = t("dh");
    gWldw.cz = t("cz");
    gWldw.hsl = t("hsl");
    gWldw.jzfs = t("jzfs");
    gWldw.bbmc = t("bbmc");
    gWldw.zrbh = t("zrbh");
    gWldw.zrxm = t("zrxm");
    gWldw.kfybh = t("kfybh");
    gWldw.kfyxm = t("kfyxm");
    gWldw.gdybh = t("gdybh");
    gWldw.gdyxm = t("gdyxm");
    gWldw.ywybh = t("ywybh");
    gWldw.ywyxm = t("ywyxm");
    gWldw.bmbh = t("bmbh");
    gWldw.bmmc = t("bmmc");
    gWldw.lxr = t("lxr");
    gWldw.khyh = t("khyh");
    gWldw.yhzh = t("yhzh");
    gWldw.sh = t("sh");
    gWldw.dqmc = t("dqmc");
    gWldw.hymc = t("hymc");
    return true;
}
