#pragma once

// The goods master's plain work: number reading and rounding, saving and
// deleting one goods item with its companion rows and pictures, and the list
// statements of the goods list and its search. Everything takes a connection
// and values; nothing here talks to the operator. Where the operator must
// answer a question, the caller hands in a `Confirm` that asks it.

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "kit/dataset/dataset.h"
#include "kit/db/connection.h"

namespace ld::goods {

// Custom column codes are made by the program: "zd" + at least four digits.
// Every statement that names such a column checks its code with this first.
bool isCustomColumnCode(const QString& code);

// Asks the operator a yes/no question; true means yes.
using Confirm = std::function<bool(const QString& question)>;

// Decimal numbers typed by the operator are read by the dataset kit's routine.
using dataset::readDecimal;
// Reads a whole number (optional sign, digits only).
std::optional<qint64> readInteger(const QString& text);
// Numbers are rounded half away from zero and written in the display
// formats of the system settings by the dataset kit's routines.
using dataset::formatNumber;
using dataset::roundTo;

// What a save or delete needs of the system settings, copied by the form
// from the global records.
struct GoodsSettings {
    int spbh = 1;              // 1: goods codes are made by the program
    QString spbh_qz;           // prefix of made codes
    int spbh_ws = 5;           // serial digits of made codes
    QString slgs = QStringLiteral("0.##");      // quantities
    QString djgs = QStringLiteral("0.##");      // prices
    QString tygs = QStringLiteral("0.######");  // general numbers
    int sptp = 1;              // 0: goods have no pictures
    int wz = 0;                // picture store: 0 blobs, 1 web addresses, else folder
    QString lj;                // picture root folder
};

struct Operator {
    QString code;
    QString name;
};

// One custom column value of the entry form, with what its definition says.
struct CustomValue {
    QString zdbh;    // column code, "zd" + digits
    QString zdmc;    // column name
    QString nx;      // "数字" or a text kind
    QString bt;      // "Y": required
    QString bxwcyz;  // "Y": must be one of the common values
    QString cyz;     // common values, one per line
    QString zdnr;    // the value as typed
};

// The non-blank lines of a column's common values, trimmed.
QStringList commonValues(const QString& cyz);
// The checks a custom value passes when it is posted: its text when refused,
// empty when it passes. The value is normalised (cut to 100, trimmed when it
// must be a common value).
QString checkCustomValue(CustomValue& v);

// A customer or supplier link row; id 0 = not stored yet.
struct PartnerLink {
    qint64 id = 0;
    QString partner;      // khbh or gysbh
    QString partnerName;  // shown only, never written
    double spdj = 0;
    QString jydw;
    QString partNumber;   // khlh or gyslh
    QString bz;
};
struct ExtraBarcode {
    qint64 id = 0;
    QString sptxm;
};
struct ExtraUnit {
    qint64 id = 0;
    QString dwmc;
    double snone = 1;
    double sntwo = 1;
};

inline constexpr int kPictureSlots = 19;

// The 19 picture slots of one goods item: JPEG data (empty = empty slot) and
// web addresses; which of the two is written depends on the store.
struct PictureSet {
    std::array<QByteArray, kPictureSlots> jpeg;
    std::array<QString, kPictureSlots> urls;
};

enum class SaveMode { Add, Update };

// Everything the entry form holds of one goods item, as typed. The save
// rewrites the fields its checks normalise (trimmed texts, numbers in their
// format, "0" in empty number boxes, the default supplier's name, the code).
struct GoodsDraft {
    QString spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc;
    QString spcbj, spjj, spbj, spzdbj, sppfj, spsj;  // prices as typed
    QString spkcxx, spkcsx, sphlkcl;                 // stock limits as typed
    QString mrgysbh, mrgysmc;
    QString spzk;                                     // discount as typed, may be empty
    bool spbdz = false;
    bool spty = false;
    QString spms, spbz;
    std::vector<CustomValue> customValues;
    std::vector<PartnerLink> customers;
    std::vector<PartnerLink> suppliers;
    std::vector<ExtraBarcode> barcodes;
    std::vector<ExtraUnit> units;
    PictureSet pictures;
    // Update mode: write database and folder pictures only when they changed.
    bool picturesChanged = false;
    // Update mode: the stored name, for the duplicate-name test.
    QString storedName;
};

// The result of a save: ret 0 = saved. Otherwise `message` is the system's
// text, `focus` the objectName of the box to correct, `page` the objectName of
// the page to bring forward and `customRow` the custom value row at fault.
struct SaveOutcome {
    int ret = 0;
    QString message;
    QString focus;
    QString page;
    int customRow = -1;
    bool cancelled = false;  // the operator answered no to a question
    QString spbh;            // the saved goods code
};

// Checks and writes one goods item (its row with custom values, its links,
// barcodes, units and pictures) in one transaction. In add mode a made code is
// drawn inside the transaction; in update mode the link rows are brought to
// the draft's lists (rows without id added, missing ids deleted).
SaveOutcome saveGoods(db::Connection& c, SaveMode mode, GoodsDraft& draft, const GoodsSettings& settings,
                      const Operator& op, const Confirm& confirm);

// The steps of reading one goods item, in the order the entry form takes
// them; the form reports a failure with the message of the step it hit.
enum class LoadStep { CustomerLinks, SupplierLinks, Barcodes, Units, Pictures, Header, CustomValues };
inline constexpr LoadStep kLoadSteps[] = {LoadStep::CustomerLinks, LoadStep::SupplierLinks, LoadStep::Barcodes,
                                          LoadStep::Units,         LoadStep::Pictures,      LoadStep::Header,
                                          LoadStep::CustomValues};

// Reads one step of a goods item into the draft (pictures only while they
// are switched on); throws db::DbError when the step fails.
void loadGoodsStep(db::Connection& c, const QString& spbh, LoadStep step, const std::vector<CustomValue>& definitions,
                   const GoodsSettings& settings, GoodsDraft& draft);

// Reads one goods item into a draft (header, custom values of the given
// definitions, links with partner names, barcodes, units; pictures by store).
GoodsDraft loadGoods(db::Connection& c, const QString& spbh, const std::vector<CustomValue>& definitions,
                     const GoodsSettings& settings);

struct Outcome {
    int ret = 0;
    QString message;
};

// Goods still named by stock rows or document lines are kept.
inline const QString kGoodsInUse = QStringLiteral("这个商品已经有库存或单据在使用,不能删除!");

// Deletes a goods item with its links, pictures, barcodes and units in one
// transaction, unless a row of any other table still names its code; after
// the commit its picture folder is removed, but only inside the picture root.
Outcome deleteGoods(db::Connection& c, const QString& spbh, const QString& pictureRoot);

// The tables other than the goods tables whose rows name a goods code.
QStringList tablesUsingGoods(db::Connection& c);

// The folder of a goods item's pictures under the picture root (the data
// folder when `root` is empty), or empty when the code would lead outside it.
QString pictureFolder(const QString& root, const QString& spbh);
// The file of picture slot 1..19 of a goods item, or empty as above.
QString pictureFile(const QString& root, const QString& spbh, int slot);

// The bytes of a goods item's picture slot 1..19 from the store in use
// (blobs; the picture cache for web addresses; else the picture folder);
// empty when there is none or the code would lead outside the folder.
QByteArray storedPicture(db::Connection& c, int wz, const QString& lj, const QString& spbh, int slot);

// A statement with its bound values.
struct Statement {
    QString sql;
    QVariantList values;
};

// The goods list's statements, newest goods first.
Statement recentGoods();  // the 100 newest
Statement allGoods();
// The goods of a category and every category below it; "0000" or empty = all.
Statement goodsOfCategory(const QString& flbh);
// The quick search: code, name and barcode (own or extra) contain the texts,
// case-insensitive, "%" and "_" matching themselves.
Statement quickSearch(const db::SqlDialect& d, const QString& spbh, const QString& spmc, const QString& txm);

// The similar-name lookup of the entry form: at most five goods whose name
// contains the text (case-insensitive, matched literally).
Statement similarNames(const db::SqlDialect& d, const QString& spmc);

// The detailed goods search. Empty fields add no condition.
struct GoodsCriteria {
    QString spbh, spmc;    // contains
    QString flbh;          // category and below
    QString spdwmc;        // equal
    QString txm;           // own or extra barcode contains
    QString spgg;          // contains
    QString khbh, khmc, khlh;     // customer link: code equal, name and part number contain
    QString gysbh, gysmc, gyslh;  // supplier link
    std::optional<double> zkFrom, zkTo;
    QString spbdz, spty;   // "Y" / "N"
    QString spms, spbz;    // contains
    QString cj_rbh, cj_rxm, xg_rbh, xg_rxm;
    std::optional<QDate> cjFrom, cjTo, xgFrom, xgTo;  // whole days
};
Statement searchGoods(const db::SqlDialect& d, const GoodsCriteria& k);

// The 21 captions of the goods list's fixed columns, by field.
QString goodsCaption(const QString& field);
// The goods grid's designed width of a goods field; 0 for any other field.
int goodsColumnWidth(const QString& field);

}  // namespace ld::goods
