#include "kit/ui/messages.h"
#include "kit/ui/savepath.h"
#include "kit/ui/titlebar.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>
#include <QtDebug>

#include "kit/db/dberror.h"
#include "kit/db/refusal.h"

using namespace Qt::StringLiterals;

namespace ld::ui {

namespace {
Responder* g_responder = nullptr;

// A short text makes a narrow box whose title bar cuts the caption and the
// program's name that the window system adds; the box is made wide enough
// for the whole title and the title bar's buttons.
void fitTitle(QMessageBox& box) {
    const int width = wholeTitleWidth(box.windowTitle());
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// The box's text broken as messageLines() breaks it, its label wide enough
// for the widest line, so the box itself never breaks a line again (its own
// wrapping would cut a word anywhere, leaving a character or two alone).
void fitText(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(u"qt_msgbox_label"_s);
    if (!label) return;
    const QFontMetrics fm(label->font());
    const QString text = messageLines(box.text(), fm);
    int widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    box.setText(text);
    label->setMinimumWidth(widest + 2);
}

bool isBreakAfter(QChar c) {
    return QStringView(u",，、.。;；:：!！?？) ）").contains(c);
}
}  // namespace

QString messageLines(const QString& text, const QFontMetrics& fm) {
    // About 30 Chinese characters a line: the short messages stay on one.
    const int limit = fm.horizontalAdvance(u'中') * 30;
    QStringList out;
    for (QString rest : text.split(u'\n')) {
        while (fm.horizontalAdvance(rest) > limit) {
            // The last break after a punctuation mark that keeps the line
            // within the limit and not shorter than a third of it.
            qsizetype cut = -1;
            for (qsizetype i = 1; i < rest.size(); ++i) {
                const int width = fm.horizontalAdvance(rest.left(i));
                if (width > limit) break;
                if (isBreakAfter(rest[i - 1]) && width >= limit / 3) cut = i;
            }
            if (cut < 0) {
                // No such mark: even pieces, so the last one is no scrap.
                const int pieces = (fm.horizontalAdvance(rest) + limit - 1) / limit;
                const int target = fm.horizontalAdvance(rest) / pieces;
                cut = 1;
                while (cut < rest.size() - 1 && fm.horizontalAdvance(rest.left(cut + 1)) <= target) ++cut;
            }
            out << rest.left(cut);
            rest = rest.mid(cut);
        }
        out << rest;
    }
    return out.join(u'\n');
}

QString defaultCaption() { return u"信息框"_s; }

int wholeTitleWidth(const QString& caption) {
    QString title = caption;
    if (!QGuiApplication::applicationDisplayName().isEmpty())
        title += u" \u2014 "_s + QGuiApplication::applicationDisplayName();
    return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 160;
}

void setResponder(Responder* r) { g_responder = r; }
Responder* responder() { return g_responder; }

void information(QWidget* parent, const QString& text, const QString& caption) {
    if (g_responder) {
        g_responder->information(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    fitTitle(box);
    fitText(box);
    box.exec();
}

bool question(QWidget* parent, const QString& text, const QString& caption) {
    if (g_responder) return g_responder->question(caption, text);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    fitTitle(box);
    fitText(box);
    return box.exec() == QMessageBox::Yes;
}

QString confirmSavePath(QWidget* parent, const QString& typed, const QStringList& suffixes) {
    if (typed.isEmpty()) return {};
    QString path = typed;
    const bool hasSuffix = std::any_of(suffixes.begin(), suffixes.end(), [&](const QString& s) {
        return path.endsWith(s, Qt::CaseInsensitive);
    });
    if (!hasSuffix && !suffixes.isEmpty()) path += suffixes.front();
    if (QFileInfo::exists(path) && !question(parent, u"这个文件名已经存在,要覆盖吗?"_s, u"确认框"_s)) return {};
    return path;
}

int choose(QWidget* parent, const QString& text, const QStringList& buttons, const QString& caption) {
    if (g_responder) return g_responder->choose(caption, text, buttons);
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    for (const QString& b : buttons) added << box.addButton(b, QMessageBox::AcceptRole);
    fitTitle(box);
    fitText(box);
    box.exec();
    return int(added.indexOf(box.clickedButton()));
}

void logFault(const std::exception& e) {
    if (const auto* db = dynamic_cast<const db::DbError*>(&e)) {
        qWarning().noquote() << "database fault:" << db->message() << "|" << db->driverMessage() << "| sql:" << db->sql();
    } else {
        qWarning().noquote() << "fault:" << e.what();
    }
}

bool guarded(QWidget* parent, const QString& failureMessage, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const db::Refusal& r) {
        // A rule refused a value the step read or was given: its own message.
        information(parent, r.message);
    } catch (const std::exception& e) {
        logFault(e);
        information(parent, failureMessage);
    }
    return false;
}

}  // namespace ld::ui
