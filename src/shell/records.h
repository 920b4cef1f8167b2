#pragma once

// The plain records of the session: the server, the operator, the display
// formats and switches, the company. Plain code fills them from the database
// (shell_ops), the shell copies them into the globals at login.

#include <QString>

// The current server connection. The password is held scrambled.
struct Tserver {
    QString server;
    QString dlm;        // login name
    QString port;
    QString sjk;        // database named in the connection file
    QString backend;    // "sqlite" or "postgres"
};

// The logged-in operator.
struct Tsp_user {
    QString czybh;  // "00000" is the administrator
    QString czyxm;
    QString czyqx;  // rights string: code + "_" + state + "/" per node
};

// Display formats and system switches, loaded from sp_szb at login.
struct Tsp_sz {
    int slws = 2, djws = 2, jews = 2;  // configured decimals of quantities, prices, amounts
    QString tygs = QStringLiteral("0.######");
    QString slgs = QStringLiteral("0.##");
    QString djgs = QStringLiteral("0.##");
    QString jegs = QStringLiteral("0.##");
    QString slgs_gd = QStringLiteral("0.00");
    int bbmc = 0;
    int xsyj = 0;
    int spfkcstx = 0;
    int sptp = 1;
    int wz = 0;
    QString lj;
    int spxjl = 1;
    QString spxjl_mrxsy;
    int spxjl_spxx = 1, spxjl_kcxx = 1, spxjl_sptxm = 1, spxjl_gqt = 1;
    int spbh = 1;
    QString spbh_qz;
    int spbh_ws = 5;
    int gzbh = 1;
    QString gzbh_qz;
    int gzbh_ws = 5;
    QString spcbjsfs = QStringLiteral("商品成本价");
};

// The company chosen at login; empty when none was found.
struct Tsp_gsxx {
    QString gsmc;
    QString gsdz;
    QString lxdh;
    QString gscz;
};

