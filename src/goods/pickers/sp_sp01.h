#pragma once

#include <QFrame>
#include <array>
#include <memory>
#include <vector>

#include "kit/db/connection.h"
#include "kit/dataset/dataset.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

namespace ld::grid {
class DataGrid;
}
namespace ld::picture {
class PictureSlot;
}

// What the goods-information frame reads of the system settings.
struct GoodsInfoSettings {
    int spxjl = 1;  // 0: the frame does nothing, hosts hide it
    QString spxjl_mrxsy;
    int spxjl_spxx = 1, spxjl_kcxx = 1, spxjl_sptxm = 1, spxjl_gqt = 1;
    int sptp = 1;  // 0: goods have no pictures
    int wz = 0;    // 0 blobs, 1 web addresses, other: files under lj
    QString lj;
    QString slgs = QStringLiteral("0.##");
};

// The goods-information frame embedded beside the grid of lists, entry forms,
// reports and pickers: basic texts and custom values, stock per warehouse,
// extra barcodes and up to 19 pictures of the goods item whose code the host
// writes into Edit1. Only the showing page is read; every section remembers
// the code it holds, so turning pages or writing the same code again reads
// nothing. Pictures are decoded off the UI thread and placed only while their
// slot still waits for them (tickets), so typing never waits for a picture.
// Shows no message: each section fails on its own and stays empty. UI thread.
class Tsp_sp01_frm : public QFrame {
    Q_OBJECT
public:
    explicit Tsp_sp01_frm(QWidget* parent = nullptr);
    // Settings and connection default to the globals and the business
    // connection; tests hand in their own.
    Tsp_sp01_frm(const GoodsInfoSettings& settings, ld::db::Connection* conn, QWidget* parent = nullptr);

    // The host's one line: the frame in a panel "Panel99" (315 wide) on the
    // right of `host`'s layout, hidden when the panel is switched off.
    static Tsp_sp01_frm* embed(QWidget* host);

    QLineEdit* codeBox() const { return m_code; }
    // The host rule: writes the code only when it differs, so an unchanged
    // row reloads nothing.
    void showGoods(const QString& spbh);
    void RefreshGoodsInfo();
    // How many statements the frame has run (tests check that nothing is re-read).
    int queriesRun() const { return m_queries; }
    ld::picture::PictureSlot* pictureSlot(int number) const;  // 1..19

private:
    void build();
    void setUpPages();
    void clearAll();
    void loadBasic(const QString& code);
    void loadPicture01(const QString& code);
    void loadPage(int page, const QString& code);
    void loadSlot(ld::picture::PictureSlot* slot, const QString& code, int number);
    ld::db::Connection* conn() const;
    ld::db::Query run(const QString& sql, const QVariantList& values);

    GoodsInfoSettings m_settings;
    ld::db::Connection* m_conn = nullptr;
    QLineEdit* m_code = nullptr;
    QTabWidget* m_pages = nullptr;      // PageControl1
    QTabWidget* m_infoPages = nullptr;  // PageControl2
    QTabWidget* m_picPages = nullptr;   // PageControl3
    ld::grid::DataGrid* m_custom = nullptr;  // DBGridEh33: zdbh (hidden), zdmc, zdnr
    std::unique_ptr<ld::dataset::DataSet> m_customData;
    ld::grid::DataGrid* m_stock = nullptr;     // DBGridEh9
    ld::grid::DataGrid* m_barcodes = nullptr;  // DBGridEh20
    QPlainTextEdit* m_memo = nullptr;
    std::vector<ld::picture::PictureSlot*> m_slots;  // pictures 01..19
    struct CustomRow {
        QString zdbh, nx;
    };
    std::vector<CustomRow> m_customRows;
    // Remembered codes: picture 01, basic texts, stock, barcodes, address list, three picture pages.
    QString m_pic01, m_basic, m_stockCode, m_barcodeCode, m_urlCode;
    std::array<QString, 3> m_pageCodes;
    std::array<QString, 19> m_urls;
    int m_queries = 0;
};
