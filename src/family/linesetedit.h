#pragma once

#include <QObject>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "family/document_ops.h"
#include "family/documentkind.h"
#include "family/line_rules.h"
#include "family/linehost.h"
#include "family/linesource.h"

class QLineEdit;
class QToolButton;
class QWidget;

namespace ld::dataset {
class DataSet;
}
namespace ld::grid {
class DataGrid;
class PickListDelegate;
}

namespace ld::family {

// The editor of one line set of a form: its line bar (code and
// barcode boxes, 增行, 删行, 删除全部, the picker, 其它信息), its grid over the
// set's lines with the footers, the posting of a line and the picker. What a
// line is filled from, what typing and picking do and a line's check are the
// set's source's; what the form has to say, its host's (LineHost). The form
// owns one editor per set; the editor owns the lines.
class LineSetEditor : public QObject {
public:
    LineSetEditor(LineHost& host, int set, std::unique_ptr<LineSource> source);
    ~LineSetEditor() override;
    // Builds the bar and the grid into `host`.
    void build(QWidget* host);

    LineHost& host() const { return m_host; }
    int set() const { return m_set; }
    dataset::DataSet* data() const { return m_data.get(); }
    grid::DataGrid* grid() const { return m_grid; }
    const LineRules& rules() const { return m_rules; }
    LineSource& source() const { return *m_source; }
    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* barcodeBox() const { return m_barcode; }
    grid::PickListDelegate* units() const { return m_units; }
    // The warehouse name the set's lines move stock in.
    QString warehouseName() const;

    // 增行, 删行, 删除全部 and the picker's button, as the bar's buttons do them.
    void addTypedLine();
    void deleteLine();
    void deleteAllLines();
    void pick(bool over);
    // Appends a line carrying the given values as they are; the goods custom
    // values come from `customSource`'s current row when given. False when
    // the before-post refused (the line is gone, after the message).
    bool appendLine(const QVariantMap& values, const dataset::DataSet* customSource = nullptr);
    // A line given as a row in the set's column order: appended as it is, or
    // written over the line being edited (else over the current line, or
    // into a new line of an empty set), then posted. False after the
    // refusal's message, the line gone or its change taken back.
    bool appendRow(const QVariantList& row);
    bool writeRowOver(const QVariantList& row);
    // The set's lines as rows with their ids, as the save takes them.
    std::vector<LineDraft> rows() const;
    // The line being edited as a row, and a row written back into it: only
    // the values that differ are set.
    QVariantList currentRow() const;
    void setCurrentRow(const QVariantList& row);
    // Posts the line being edited; false after the refusal's message.
    bool postPending();
    // A line started in the grid that nothing was typed into yet.
    bool isFreshLine() const;
    // Starts a line in the grid of lines typed into it, at the end or before
    // the current line, its key cell open for typing.
    void newGridLine(bool atEnd);
    // Makes line `row` current, keeping the operator's column (the goods code
    // when none), so the goods frame shows it.
    void standOnLine(int row);
    // The line bar's buttons and the grid take lines or not.
    void setInputsEnabled(bool enabled);
    // 删行 and 删除全部 follow whether there are lines.
    void linesCounted(bool any);
    // The goods frame shows the current line's goods.
    void showLineGoods();
    // The values of a line from a goods row, the goods custom columns
    // included: the source's fill; nothing, with the text why in `failure`, when none.
    std::optional<QVariantMap> fillLine(const Row& goods, QString& failure) const;
    // The same, after the message, when none.
    std::optional<QVariantMap> goodsLineValues(const Row& goods) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool linePost(dataset::DataSet& d, QString& message);
    // Posts a line just appended: the grid then stands on it; false when
    // the before-post refused (the line is gone, after the message).
    bool postAppended();
    void postRefused(const QString& message);

    LineHost& m_host;
    const int m_set;
    std::unique_ptr<LineSource> m_source;
    std::unique_ptr<dataset::DataSet> m_data;
    LineRules m_rules;
    std::vector<int> m_columns;  // the lines' field of each of the set's columns, in the set's order
    // The line bar: its code and barcode boxes and the buttons that follow the lines.
    QWidget* m_tools = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_barcode = nullptr;
    QToolButton* m_deleteLine = nullptr;
    QToolButton* m_deleteAll = nullptr;
    grid::DataGrid* m_grid = nullptr;
    grid::PickListDelegate* m_units = nullptr;  // the unit cell's list
};

}  // namespace ld::family
