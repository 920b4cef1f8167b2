#include "kit/grid/sp_jdt.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/ui/messages.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_jdt_frm> sp_jdt_frm;

Tsp_jdt_frm::Tsp_jdt_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"sp_jdt_frm"_s);
    setWindowTitle(u"进度"_s);
    auto* layout = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    Button1 = new QPushButton(u"中断"_s, this);
    Button1->setObjectName(u"Button1"_s);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &Tsp_jdt_frm::Button1Click);
    resize(360, 90);
}

void Tsp_jdt_frm::setRange(int minimum, int maximum) {
    ProgressBar1->setRange(minimum, maximum);
    ProgressBar1->setValue(minimum);
}

void Tsp_jdt_frm::step(int by) {
    ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + by));
    QCoreApplication::processEvents();
}

int Tsp_jdt_frm::position() const {
    return ProgressBar1->value();
}

void Tsp_jdt_frm::Button1Click() {
    Interrupted = u"Y"_s;
}

std::optional<ld::office::Workbook> readImportWorkbook(Tsp_jdt_frm& progress, const QString& path,
                                                      const QString& failureMessage) {
    progress.setRange(0, 1000);
    ld::office::ReadOptions options = ld::office::ReadOptions::forImport();
    options.progress = [&progress](int permille) {
        progress.step(permille - progress.position());
        return progress.Interrupted != u"Y"_s;
    };
    std::optional<ld::office::Workbook> book;
    if (!ld::ui::guarded(&progress, failureMessage, [&] { book = ld::office::readWorkbook(path, options); }))
        return std::nullopt;
    if (!book->ok) {
        if (progress.Interrupted != u"Y"_s) ld::ui::information(&progress, book->error.isEmpty() ? failureMessage : book->error);
        return std::nullopt;
    }
    return book;
}
