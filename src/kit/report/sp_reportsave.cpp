#include "kit/report/sp_reportsave.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/report/reportstore.h"
#include "kit/ui/messages.h"
#include "kit/ui/savepath.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_reportsave_frm> sp_reportsave_frm;

Tsp_reportsave_frm::Tsp_reportsave_frm(const Target& target, const ld::report::ReportTemplate& t, QWidget* parent)
    : QDialog(parent), m_target(target), m_template(t) {
    setObjectName(u"sp_reportsave_frm"_s);
    setWindowTitle(u"保存报表"_s);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(target.caption, this);
    label->setObjectName(u"Label1"_s);
    layout->addWidget(label);
    auto add = [this, layout](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        layout->addWidget(b);
        return b;
    };
    QPushButton* db = add(u"btnDatabase"_s, u"保存到数据库"_s);
    QPushButton* local = add(u"btnLocal"_s, u"保存到本地"_s);
    QPushButton* both = add(u"btnBoth"_s, u"保存到本地与数据库"_s);
    QPushButton* quit = add(u"btnExit"_s, u"退出"_s);
    db->setEnabled(target.conn && !target.key.isEmpty());
    both->setEnabled(db->isEnabled());
    m_chooseFile = [this] {
        return QFileDialog::getSaveFileName(this, u"保存报表"_s, m_target.caption + u".frf"_s,
                                            u"报表文件 (*.frf)"_s, nullptr, QFileDialog::DontConfirmOverwrite);
    };
    connect(db, &QPushButton::clicked, this, [this] {
        if (saveToDatabase()) accept();
    });
    connect(local, &QPushButton::clicked, this, [this] {
        if (saveToFile()) accept();
    });
    connect(both, &QPushButton::clicked, this, [this] {
        if (saveToFile() && saveToDatabase()) accept();
    });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

bool Tsp_reportsave_frm::saveToDatabase() {
    if (!m_target.conn || m_target.key.isEmpty()) return false;
    const auto r = ld::report::saveReportToDatabase(*m_target.conn, m_target.key, m_target.caption, m_template,
                                                    m_target.czybh, m_target.czyxm);
    if (!r.ok) ld::ui::information(this, r.message);
    return r.ok;
}

bool Tsp_reportsave_frm::saveToFile() {
    const QString path = ld::ui::confirmSavePath(this, m_chooseFile ? m_chooseFile() : QString(), {u".frf"_s});
    if (path.isEmpty()) return false;  // the operator cancelled, or kept the file there
    const auto r = ld::report::saveReportToFile(path, m_template);
    if (!r.ok) ld::ui::information(this, r.message);
    return r.ok;
}
