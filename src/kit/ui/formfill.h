#pragma once

#include <QString>
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace ld::ui {

// One step of filling a form with what it shows or edits: the text a fault in
// it shows, and what it does. A step that can refuse (the document is gone)
// returns false after showing its own message; one that cannot returns nothing.
struct FillStep {
    template <class F>
        requires std::is_void_v<std::invoke_result_t<F&>>
    FillStep(QString failure, F step)
        : failure(std::move(failure)), run([step = std::move(step)]() mutable {
              step();
              return true;
          }) {}
    template <class F>
        requires std::same_as<std::invoke_result_t<F&>, bool>
    FillStep(QString failure, F step) : failure(std::move(failure)), run(std::move(step)) {}

    QString failure;
    std::function<bool()> run;
};

// Runs the steps in order, a fault shown with its step's text; false at the
// first step that fails (after its message), the later ones not run.
bool runSteps(QWidget* parent, const std::vector<FillStep>& steps);

// Fills a form step by step, as its showing does. The first step that fails
// (a fault, shown with that step's text, or a refusal after its own message)
// ends the filling and the form with it (abandonForm): a form left half
// filled could save what it never loaded. True when every step ran.
bool fillForm(QDialog* form, const std::vector<FillStep>& steps);

// Ends a form that failed to fill: it takes no input from now on and closes
// without asking about unsaved data once control is back in the event loop
// (closing from inside its showing would leave an exec() waiting on a hidden
// form).
void abandonForm(QDialog* form);

}  // namespace ld::ui
