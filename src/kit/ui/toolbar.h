#pragma once

class QToolButton;

namespace ld::ui {

// Shows or hides a button of a tool bar by its action: hiding the widget
// itself is undone by the bar's next layout.
void showToolButton(QToolButton* b, bool shown);

}  // namespace ld::ui
