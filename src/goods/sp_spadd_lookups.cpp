// The goods entry form's pickers and look-ups: the unit, category and
// partner pickers, the similar-name lookup under the name box, the keys and
// double clicks the form filters, and the web picture viewer.

#include "goods/sp_spadd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QUrl>
#include <algorithm>

#include "goods/sp_spadd_parts.h"
#include "kit/ui/messages.h"
#include "masterdata/dictforms.h"
#include "masterdata/peopleforms.h"
#include "masterdata/pickerbase.h"
#include "masterdata/treeforms.h"
#include "shell/globals.h"
#include "shell/session.h"

using namespace Qt::StringLiterals;
using namespace ld;
using namespace ld::goods::entryform;

// Pickers are created on first use and freed when this form closes; a
// failing picker is passed over (its value is simply not taken).
namespace {
template <class T>
bool pick(QPointer<T>& global, std::vector<std::function<void()>>& frees) {
    if (!global) frees.push_back([&global] { masterdata::freePicker(global); });
    try {
        return masterdata::runPicker(global);
    } catch (const std::exception& e) {
        ui::logFault(e);
        return false;
    }
}
}  // namespace

void Tsp_spadd_frm::SpeedButton3Click() {
    if (pick(sp_dwselect_frm, m_pickerFrees)) m_unit->setCurrentText(gSpDwxx.dwmc);
    refillUnitLists();
}

void Tsp_spadd_frm::pickUnit(QComboBox* box) {
    if (pick(sp_dwselect_frm, m_pickerFrees)) box->setCurrentText(gSpDwxx.dwmc);
    const QString kept = box->currentText();
    refillUnitLists();
    box->setCurrentText(kept);
}

void Tsp_spadd_frm::SpeedButton4Click() {
    if (!pick(sp_flselect_frm, m_pickerFrees)) return;
    CategoryCode = gSpFl.flbh;
    edit("Edit12")->setText(gSpFl.flmc);
}

void Tsp_spadd_frm::SpeedButton6Click() {
    if (!pick(sp_wldwselect_frm, m_pickerFrees)) return;
    edit("Edit86")->setText(gWldw.wldwbh);
    edit("Edit87")->setText(gWldw.wldwmc);
}

void Tsp_spadd_frm::pickPartner(LinkPage page) {
    if (page != Customers && page != Suppliers) return;
    if (!pick(sp_wldwselect_frm, m_pickerFrees)) return;
    const PartnerBoxes& b = kPartnerBoxes[page];
    edit(b.code)->setText(gWldw.wldwbh);
    edit(b.name)->setText(gWldw.wldwmc);
    edit(b.price)->setFocus();
}

void Tsp_spadd_frm::done(int r) {
    for (auto& free : m_pickerFrees) free();
    m_pickerFrees.clear();
    QDialog::done(r);
}

void Tsp_spadd_frm::Edit2F1() {
    const QString name = edit("Edit2")->text();
    m_similar->setRowCount(0);
    if (!name.isEmpty()) {
        ui::guarded(this, kLoadFailed, [&] {
            const goods::Statement s = goods::similarNames(shell::businessDb().dialect(), name);
            auto q = shell::businessDb().exec(s.sql, s.values);
            while (q.next()) {
                const int row = m_similar->rowCount();
                m_similar->insertRow(row);
                setRow(m_similar, row, {q.text(u"spmc"_s), q.text(u"spbh"_s)});
            }
        });
    }
    m_similar->setVisible(m_similar->rowCount() > 0);
    if (m_similar->rowCount() > 0) m_similar->setCurrentCell(0, 0);
}

void Tsp_spadd_frm::takeSimilarName() {
    const int r = m_similar->currentRow();
    if (r >= 0) edit("Edit2")->setText(m_similar->item(r, 0)->text());
    m_similar->hide();
    edit("Edit2")->setFocus();
}

bool Tsp_spadd_frm::eventFilter(QObject* watched, QEvent* event) {
    auto* line = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::MouseButtonDblClick && line && m_urls.end() != std::find(m_urls.begin(), m_urls.end(), line)) {
        // Only web addresses are handed to the desktop; other text is not opened.
        if (isWebAddress(line->text())) QDesktopServices::openUrl(QUrl(line->text().trimmed()));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == edit("Edit2")) {
            if (key == Qt::Key_F1) {
                Edit2F1();
                return true;
            }
            if (key == Qt::Key_F2) {
                m_similar->hide();
                return true;
            }
            if (m_similar->isVisible() && (enter || key == Qt::Key_Up || key == Qt::Key_Down)) {
                m_similar->setFocus();
                return true;
            }
        } else if (watched == m_similar && enter) {
            takeSimilarName();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == edit("Edit2") && !m_similar->hasFocus()) m_similar->hide();
    return QDialog::eventFilter(watched, event);
}

void Tsp_spadd_frm::showWebPictures(int page) {
    if (!pictureViewerHook) return;
    QStringList urls;
    for (int slotNumber = 2; slotNumber <= 19; ++slotNumber) urls << m_urls[slotNumber - 1]->text().trimmed();
    pictureViewerHook(this, edit("Edit1")->text(), urls, page);
}
