#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "family/entry_ops.h"
#include "family/line_rules.h"

class QLineEdit;
class QWidget;

namespace ld::dataset {
class DataSet;
}

namespace ld::family {

class DocumentEntryForm;
class LineHost;
class LineSetEditor;
struct EntryConfig;
struct SaveCheck;

// Where the lines of one line set come from and how the entry form treats
// them: how a line is filled from a picked row, what the code typed beside
// 增行 adds, what the set's picker does and how a line is checked before it
// posts. The entry form asks each set's source; it never asks which kind of
// lines a set holds. Each entry form owns one source per set.
class LineSource {
public:
    virtual ~LineSource() = default;

    // Lines naming goods: the goods frame follows them, they carry the goods
    // custom columns and units, and a barcode box stands beside the code box.
    // Otherwise the lines are typed into the grid itself.
    virtual bool ofGoods() const = 0;
    // Whether the set has a picker (its button and the key cell's button).
    virtual bool picks() const = 0;
    // The values a line takes from a goods row; nothing, with the text why in
    // `failure` (empty: the line is dropped without a word), when none.
    virtual std::optional<QVariantMap> fill(const LineSetEditor& lines, const Row& goods, QString& failure) const = 0;
    // Completes and checks the line being posted; false with the refusal in
    // `message` (empty: the line is cancelled without a word).
    virtual bool check(LineSetEditor& lines, dataset::DataSet& d, QString& message) = 0;
    // 增行 with the code (or barcode) typed beside it.
    virtual void typed(LineSetEditor& lines) = 0;
    // The set's picker: appending its picks, or (`over`) writing its pick
    // over the current line.
    virtual void pick(LineSetEditor& lines, bool over) = 0;
    // The save's checks of the set's lines once the header is checked, its
    // questions included: false after a refusal left in `check` (with the
    // grid on the line it is about), or with no message when the operator
    // stopped. `caption` names the set in a kind of several sets.
    virtual bool checkLines(LineSetEditor& lines, const QString& caption, SaveCheck& check) = 0;
    // Once a stored document's lines are loaded into the set.
    virtual void loaded(LineSetEditor& /*lines*/) {}

    // The source of the first set of a kind whose new document starts from
    // a chosen scope (`forms.startsFromScope`): asks for it, true once the
    // operator chose one. The form stays as it was otherwise.
    virtual bool chooseScope(DocumentEntryForm& /*form*/) { return false; }
    // Then, on the cleared form with its settings applied again: fills the
    // kind's own boxes from the chosen scope and answers the warehouse name
    // and the set's lines; nothing, after the source's message, when they
    // could not be read.
    struct Scope {
        QString warehouseName;
        QStringList columns;  // the lines' values, each row in this order
        std::vector<QVariantList> rows;
    };
    virtual std::optional<Scope> takeScope(DocumentEntryForm& /*form*/) { return std::nullopt; }
};

// What the entry form hands the goods picker: the lines it appends to (by
// the line protocol, so the form's before-post completes them), the pick
// mode, the typed code whose several matches it lists (empty: the picker's
// own list), the warehouse name and the partner-discount box.
struct GoodsPickRequest {
    dataset::DataSet* lines = nullptr;
    int mode = 1;
    // A typed code or a scanned barcode several goods match: the picker
    // lists those goods, and a barcode becomes the picked line's own.
    QString code;
    QString barcode = {};
    QString warehouseName;
    QLineEdit* discountBox = nullptr;
    const EntryConfig* config = nullptr;
    bool once = false;
};
// The goods area installs its picker once for every kind; without one the
// goods button is hidden and a typed code with several matches takes the
// exact one.
using GoodsPicker = std::function<void(QWidget* parent, const GoodsPickRequest& request)>;
void setGoodsPicker(GoodsPicker picker);

// The family's priced goods lines: filled with the price of the settings'
// price source in the set's warehouse and the discount of the rule, typed by
// goods code or barcode, picked in the goods picker, and checked by the
// set's number rules.
class PricedGoodsSource : public LineSource {
public:
    bool ofGoods() const override { return true; }
    bool picks() const override;
    std::optional<QVariantMap> fill(const LineSetEditor& lines, const Row& goods, QString& failure) const override;
    bool check(LineSetEditor& lines, dataset::DataSet& d, QString& message) override;
    void typed(LineSetEditor& lines) override;
    void pick(LineSetEditor& lines, bool over) override;
    // Every line names goods, with a unit where the set requires one, each
    // goods once where the set lists goods on one line.
    bool checkLines(LineSetEditor& lines, const QString& caption, SaveCheck& check) override;

protected:
    // Whether a line added by a scanned barcode shows that barcode rather
    // than the goods' own one.
    virtual bool showsScannedBarcode() const { return true; }
    // The goods picker of the set in a pick mode (priced, or priced over the
    // current line); `code` or `barcode`, when given, is what several goods matched.
    virtual void openGoodsPicker(LineSetEditor& lines, const QString& code, bool once, int mode,
                                 const QString& barcode = {});

private:
    // True, after the message and with the grid on that line, when a set
    // whose goods stand on one line lists `spbh` already.
    bool listedAlready(LineSetEditor& lines, const QString& spbh);
    bool appendGoods(LineSetEditor& lines, const Row& goods);
    // The set's number rules compiled once on the grid's own number fields.
    std::shared_ptr<const CompiledLineSet> m_numbers;
};

}  // namespace ld::family
