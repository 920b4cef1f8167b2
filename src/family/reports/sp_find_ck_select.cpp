#include "family/reports/sp_find_ck_select.h"

#include "shell/globals.h"

using namespace Qt::StringLiterals;

QPointer<Tsp_find_ck_select_frm> sp_find_ck_select_frm;

Tsp_find_ck_select_frm::Tsp_find_ck_select_frm(QWidget* parent)
    : NameFilterPicker(u"sp_ckb"_s, u"ckmc"_s, u"选择仓库"_s, u"仓库名称"_s, parent) {
    setObjectName(u"sp_find_ck_select_frm"_s);
}

void Tsp_find_ck_select_frm::showEvent(QShowEvent* e) {
    NameFilterPicker::showEvent(e);
    ::gSpCk.xzcs = 0;
}

void Tsp_find_ck_select_frm::picked(const QString& filter) {
    ::gSpCk.ckmc = filter;
    ::gSpCk.xzcs = 2;
}

bool Tsp_find_ck_select_frm::pick(QWidget* opener, QString* filter) {
    if (!::sp_find_ck_select_frm) ::sp_find_ck_select_frm = new Tsp_find_ck_select_frm(opener);
    ::sp_find_ck_select_frm->exec();
    if (::gSpCk.xzcs != 2) return false;
    *filter = ::gSpCk.ckmc;
    return true;
}
