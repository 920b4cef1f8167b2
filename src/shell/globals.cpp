#include "shell/globals.h"

using namespace Qt::StringLiterals;

namespace ld::shell {
QString applicationTitle() { return u"进销存管理系统"_s; }
}  // namespace ld::shell

Tserver gServer;
Tsp_user gSpUser;
Tsp_sz gSpSz;
Tsp_gsxx gSpGsxx;
Tsp_spbs gSpSpbs;
Tgl_bs gGlBs;
Tlszfc gLszfc;
Tsp gSp;
Tsp_ck gSpCk;
Tsp_fl gSpFl;
Twldw gWldw;
Tsp_ry gSpRy;
Tsp_bm gSpBm;
Tsp_dq gSpDq;
Tsp_hy gSpHy;
Tsp_jzfs gSpJzfs;
Tsp_zffs gSpZffs;
Tsp_zhxx gSpZhxx;
Tsp_bbyhl gSpBbyhl;
Tsp_spdwxx gSpDwxx;
Tsp_rklb gSpRklb;
Tsp_cklb gSpCklb;
Tsp_kctzyy gSpKctzyy;
Tsp_xsdj gSpXsdj;
Tsp_cgdj gSpCgdj;
Tsp_wldwly gWldwLy;
Twldw_fl gWldwFl;

QString gEntryMode;
ld::dataset::DataSet* gPickTarget = nullptr;
QPointer<QLineEdit> gPickEdit;
QString gScanBarcode;
QString gPickCkbh;
ld::dataset::DataSet* gGzProductTarget = nullptr;
ld::dataset::DataSet* gGzPartsTarget = nullptr;
QString gReportKey;
QString gReportCaption;
QString gNegStockAnswer = QStringLiteral("Y");
QString gSpColumnSelect;
