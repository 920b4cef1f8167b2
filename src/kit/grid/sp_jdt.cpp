#include "kit/grid/sp_jdt.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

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
