#include "goods/sp_spdr.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "goods/import_ops.h"
#include "kit/grid/sp_jdt.h"
#include "kit/office/workbook.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using namespace ld;

Tsp_spdr_frm::Tsp_spdr_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_spdr_frm"_s);
    setWindowTitle(u"导入商品信息"_s);
    auto* root = new QVBoxLayout(this);
    auto* pathRow = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(u"Edit20"_s);
    auto* browse = new QToolButton(this);
    browse->setObjectName(u"SpeedButton4"_s);
    browse->setText(u"▼"_s);
    pathRow->addWidget(m_path);
    pathRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(u"文件所在路径(Excel格式)"_s, pathRow);
    root->addLayout(form);
    auto* options = new QGroupBox(u"选项"_s, this);
    m_ask = new QCheckBox(u"名称重复提示"_s, options);
    m_ask->setObjectName(u"CheckBox2"_s);
    m_ask->setChecked(true);
    (new QVBoxLayout(options))->addWidget(m_ask);
    root->addWidget(options);
    auto* memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    // One paragraph per point, wrapped by the memo's width where the text
    // allows a break (between Chinese characters, at spaces and punctuation),
    // never inside a word such as "Excel" or a file name.
    memo->setWordWrapMode(QTextOption::WordWrap);
    memo->setPlainText(u"1.标准的Excel格式在本系统目录的excel文件夹里面,名称为:商品信息.xls,请按里面格式填写相关信息。\n"
                       "2.选择名称重复提示,本系统已经存在相同名称时将提示是否导入。\n"
                       "3.部分没有导入进来的资料可以用系统的修改功能来修改。"_s);
    root->addWidget(memo);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QToolButton(this);
    ok->setObjectName(u"SpeedButton1"_s);
    ok->setText(u"确定&Y"_s);
    auto* quit = new QToolButton(this);
    quit->setObjectName(u"SpeedButton2"_s);
    quit->setText(u"退出&Q"_s);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    root->addLayout(buttons);
    connect(ok, &QToolButton::clicked, this, &Tsp_spdr_frm::SpeedButton1Click);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, u"打开"_s, {}, u"Microsoft Excel(*.xls)"_s);
        if (!f.isEmpty()) m_path->setText(f);
    });
}

void Tsp_spdr_frm::SpeedButton1Click() {
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        ui::information(this, u"文件所在路径不能为空!"_s);
        m_path->setFocus();
        return;
    }
    if (!QFileInfo::exists(path)) {
        ui::information(this, u"路径所指向的文件不存在!"_s);
        m_path->setFocus();
        return;
    }
    if (!path.endsWith(u".xls"_s, Qt::CaseInsensitive)) {
        ui::information(this, u"路径所指向的文件不是Excel表!"_s);
        return;
    }
    Tsp_jdt_frm progress(this);
    // The import's transaction runs on the shared connection: no other window
    // may work on it until the import has committed or rolled back.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    // The file is read with the bar showing how far; the import reads the
    // cells of its first sheet as they were kept.
    office::Sheet sheet;
    {
        std::optional<office::Workbook> book = readImportWorkbook(progress, path, u"导入数据时出现错误!"_s);
        if (!book) return;
        if (book->sheets.empty()) {
            ui::information(this, u"导入数据时出现错误!"_s);
            return;
        }
        sheet = std::move(book->sheets.front());
    }
    // One step per row checked and one per row written.
    const int dataRows = std::max(0, sheet.rowCount() - 1);
    progress.setRange(0, 2 * dataRows);
    goods::ImportOptions options;
    options.settings = {.spbh = gSpSz.spbh, .spbh_qz = gSpSz.spbh_qz, .spbh_ws = gSpSz.spbh_ws, .slgs = gSpSz.slgs,
                        .djgs = gSpSz.djgs, .tygs = gSpSz.tygs};
    options.op = {gSpUser.czybh, gSpUser.czyxm};
    options.askDuplicateNames = m_ask->isChecked();
    options.confirm = [this](const QString& q) { return ui::question(this, q); };
    // The bar moves (and the interrupt button is looked at) every few hundred
    // rows: drawing it for every row would cost more than the import itself.
    int shown = 0;
    const auto advance = [&progress, &shown](int position, bool last) {
        if (last || position - shown >= 256) {
            progress.step(position - shown);
            shown = position;
        }
        return progress.Interrupted != u"Y"_s;
    };
    options.checking = [&advance, dataRows](int done) { return advance(done, done == dataRows); };
    options.progress = [&advance, dataRows](int done, int total) {
        return advance(dataRows + done, done == total);
    };
    goods::ImportOutcome o;
    ui::guarded(this, u"导入数据时出现错误!"_s,
                [&] { o = goods::importGoods(shell::businessDb(), sheet, options); });
    progress.close();
    if (o.ret != 0) {
        if (!o.message.isEmpty()) ui::information(this, o.message);
        return;
    }
    if (o.interrupted || o.empty) return;
    m_imported = o.imported;
    ui::information(this, u"数据导入成功!"_s);
}
