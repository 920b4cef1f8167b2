#pragma once

// The web-address pages of a goods item's pictures, shared by the goods list,
// the goods picker and the copy picker: "01-06张网址", "07-12张网址" and
// "13-18张网址" (TabSheet11..TabSheet13) appended to the picture page control,
// labels "网址01".."网址18" beside the read-only boxes Edit61..Edit78 that
// hold the addresses of pictures 02..19. A double click on a box holding a
// web address opens it in the browser. The pages show only while pictures
// are kept as web addresses. UI thread.

#include <QObject>
#include <QString>
#include <vector>

class QLineEdit;
class QTabWidget;

namespace ld::db {
class Connection;
}

namespace ld::goods {

class WebAddressPages : public QObject {
public:
    explicit WebAddressPages(QTabWidget* pages);

    // Reads the addresses of `code` into the boxes, once per goods item. A
    // failure empties the boxes and forgets the item, so the next call reads
    // again; it shows no message.
    void load(db::Connection& c, const QString& code);
    // Empties the boxes and forgets the goods item.
    void clear();
    // The address of picture `number` (2..19) as the boxes show it.
    QString address(int number) const;
    const QString& code() const { return m_code; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QLineEdit*> m_boxes;  // Edit61..Edit78
    QString m_code;                   // goods item the boxes hold
};

}  // namespace ld::goods
