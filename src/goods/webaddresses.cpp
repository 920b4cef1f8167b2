#include "goods/webaddresses.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QUrl>

#include "goods/goods_ops.h"
#include "kit/db/connection.h"
#include "kit/ui/messages.h"
#include "shell/globals.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

namespace {

QString twoDigits(int n) { return u"%1"_s.arg(n, 2, 10, QLatin1Char('0')); }

bool isWebAddress(const QString& text) {
    const QUrl url(text.trimmed());
    return url.isValid() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s);
}

}  // namespace

WebAddressPages::WebAddressPages(QTabWidget* pages) : QObject(pages) {
    for (int p = 0; p < 3; ++p) {
        auto* page = new QWidget(pages);
        page->setObjectName(u"TabSheet%1"_s.arg(11 + p));
        auto* form = new QGridLayout(page);
        for (int k = 0; k < 6; ++k) {
            const int n = p * 6 + k + 1;  // label number 01..18, picture n + 1
            auto* box = new QLineEdit(page);
            box->setObjectName(u"Edit%1"_s.arg(60 + n));
            box->setReadOnly(true);
            box->installEventFilter(this);
            connect(box, &QLineEdit::textChanged, box,
                    [box](const QString& t) { box->setToolTip(t.isEmpty() ? QString() : u"双击打开图片网址"_s); });
            form->addWidget(new QLabel(u"网址"_s + twoDigits(n), page), k, 0);
            form->addWidget(box, k, 1);
            m_boxes.push_back(box);
        }
        const int index = pages->addTab(page, twoDigits(p * 6 + 1) + u"-"_s + twoDigits(p * 6 + 6) + u"张网址"_s);
        pages->setTabVisible(index, gSpSz.wz == 1);
    }
}

void WebAddressPages::load(db::Connection& c, const QString& code) {
    if (code.isEmpty() || code == m_code) return;
    m_code = code;
    try {
        QStringList cols;
        for (int n = 2; n <= kPictureSlots; ++n) cols << u"wz"_s + twoDigits(n);
        auto q = c.exec(u"SELECT "_s + cols.join(u", "_s) + u" FROM sp_sp_gqtb WHERE spbh = ? LIMIT 1"_s, {code});
        const bool found = q.next();
        for (size_t i = 0; i < m_boxes.size(); ++i) m_boxes[i]->setText(found ? q.text(cols[int(i)]) : QString());
    } catch (const std::exception& e) {
        ui::logFault(e);
        clear();
    }
}

void WebAddressPages::clear() {
    m_code.clear();
    for (QLineEdit* box : m_boxes) box->clear();
}

QString WebAddressPages::address(int number) const {
    const int i = number - 2;
    return i >= 0 && i < int(m_boxes.size()) ? m_boxes[size_t(i)]->text() : QString();
}

bool WebAddressPages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Only web addresses are handed to the desktop; other text is not opened.
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && isWebAddress(box->text()))
            QDesktopServices::openUrl(QUrl(box->text().trimmed()));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ld::goods
