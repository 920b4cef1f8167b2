#pragma once

// The global records every form reads: the logged-in operator, the company,
// the display formats and switches, the picker parameters and the picked-row
// records. They live here and nowhere else. Forms read and write them; plain
// code receives what it needs as parameters and never reads a global.

#include <QLineEdit>
#include <QPointer>
#include <QString>

namespace ld::dataset {
class DataSet;
}

namespace ld::shell {
// The program's name as the window caption and the application title show it.
QString applicationTitle();
}  // namespace ld::shell

#include "shell/records.h"

// Parameters of the goods and line pickers.
struct Tsp_spbs {
    int spxzms = 0;  // goods picker mode
    int qtxzms = 0;  // mode of the other line pickers
    int reserved = 0;
    QString dj;      // price source "1".."8"
    QString sl;      // default quantity
    QString zk;      // discount rule "1".."4"
    QString zkcs;    // discount of rule "2"
};

// Partner code and mode handed to the association pickers.
struct Tgl_bs {
    QString gysbh;
    int gysms = 0;
    QString gysbh_zj;
    int gysms_zj = 0;
    QString khbh;
    int khms = 0;
    QString khbh_zj;
    int khms_zj = 0;
};

// The opener's warehouse names for pickers.
struct Tlszfc {
    QString ckmc;
    QString ckmc2;
};

// Picked-row records: showing the picker sets xzcs to 0, a pick adds 1 and
// closes, closing always adds 1; the caller takes the pick when xzcs is 2.
struct Tsp {
    QString spbh, spmc, spflbh, spflmc, spgg, sptxm, spdwmc, spcbj, spjj, spbj, spzdbj, sppfj, spsj;
    int xzcs = 0;
};
struct Tsp_ck {
    QString ckbh, ckmc, spflbh, spflmc, djlx, cz;
    int xzcs = 0;
};
struct Tsp_fl {
    QString flbh, flmc;
    int xzcs = 0;
};
struct Twldw {
    QString wldwbh, wldwmc, dz, yb, shouji, zk, dh, cz, hsl, jzfs, bbmc, zrbh, zrxm, kfybh, kfyxm, gdybh, gdyxm,
        ywybh, ywyxm, bmbh, bmmc, lxr, khyh, yhzh, sh, dqmc, hymc;
    int xzcs = 0;
};
struct Tsp_ry {
    QString rybh, ryxm, rybm, ryzw;
    int xzcs = 0;
};
struct Tsp_bm {
    QString bmbh, bmmc;
    int xzcs = 0;
};
struct Tsp_dq {
    QString dqbh, dqmc;
    int xzcs = 0;
};
struct Tsp_hy {
    QString hybh, hymc;
    int xzcs = 0;
};
struct Tsp_jzfs {
    QString jzfs;
    int xzcs = 0;
};
struct Tsp_zffs {
    QString zffs;
    int xzcs = 0;
};
struct Tsp_zhxx {
    QString zhmc;
    int xzcs = 0;
};
struct Tsp_bbyhl {
    QString bbmc;
    int xzcs = 0;
};
struct Tsp_spdwxx {
    QString dwmc;
    int xzcs = 0;
};
struct Tsp_rklb {
    QString rklb;
    int xzcs = 0;
};
struct Tsp_cklb {
    QString cklb;
    int xzcs = 0;
};
struct Tsp_kctzyy {
    QString kctzyy;
    int xzcs = 0;
};
struct Tsp_xsdj {
    QString xsdj;
    int xzcs = 0;
};
struct Tsp_cgdj {
    QString cgdj;
    int xzcs = 0;
};
struct Tsp_wldwly {
    QString lybh, lymc;
    int xzcs = 0;
};
struct Twldw_fl {
    QString flbh, flmc;
    int xzcs = 0;
};

extern Tserver gServer;
extern Tsp_user gSpUser;
extern Tsp_sz gSpSz;
extern Tsp_gsxx gSpGsxx;
extern Tsp_spbs gSpSpbs;
extern Tgl_bs gGlBs;
extern Tlszfc gLszfc;
extern Tsp gSp;
extern Tsp_ck gSpCk;
extern Tsp_fl gSpFl;
extern Twldw gWldw;
extern Tsp_ry gSpRy;
extern Tsp_bm gSpBm;
extern Tsp_dq gSpDq;
extern Tsp_hy gSpHy;
extern Tsp_jzfs gSpJzfs;
extern Tsp_zffs gSpZffs;
extern Tsp_zhxx gSpZhxx;
extern Tsp_bbyhl gSpBbyhl;
extern Tsp_spdwxx gSpDwxx;
extern Tsp_rklb gSpRklb;
extern Tsp_cklb gSpCklb;
extern Tsp_kctzyy gSpKctzyy;
extern Tsp_xsdj gSpXsdj;
extern Tsp_cgdj gSpCgdj;
extern Tsp_wldwly gWldwLy;
extern Twldw_fl gWldwFl;

// "add", "update" or "look", set by an opener right before it creates an entry form.
extern QString gEntryMode;
// The caller's lines dataset the line pickers append to, and its edit box.
extern ld::dataset::DataSet* gPickTarget;
extern QPointer<QLineEdit> gPickEdit;
extern QString gScanBarcode;
extern QString gPickCkbh;
extern ld::dataset::DataSet* gGzProductTarget;
extern ld::dataset::DataSet* gGzPartsTarget;
extern QString gReportKey;
extern QString gReportCaption;
extern QString gNegStockAnswer;
// ",hh." + code of every shown goods custom column, built at login.
extern QString gSpColumnSelect;
