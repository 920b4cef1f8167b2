#pragma once

#include <QPointer>

#include "goods/pickers/sp_spselect.h"

// The goods copy picker behind the goods entry form's "复制": the goods list
// with its tree, searches, side tabs and pictures, and one action. "选中&S"
// (Enter or a double click) fills the open entry form sp_spadd_frm with a copy
// of the chosen goods item and closes; nothing is written before the entry
// form saves. The entry form frees the picker when it closes. UI thread only.
class Tsp_spselect02_frm : public Tsp_spselect_frm {
    Q_OBJECT
public:
    explicit Tsp_spselect02_frm(QWidget* parent = nullptr);
    void SpeedButton55Click() override;  // 选中&S: the copy
};

extern QPointer<Tsp_spselect02_frm> sp_spselect02_frm;
