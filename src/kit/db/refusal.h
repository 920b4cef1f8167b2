#pragma once

#include <QString>
#include <exception>
#include <string>
#include <utility>

namespace ld::db {

// Ends a step with the system's own message for the operator: a business
// outcome, not a fault. Plain code throws it where a rule refuses a value
// (one typed, or one read back from the database); an operation turns it
// into its result, and the guard around every form handler shows its
// message as it stands, so a refusal always reaches the operator and never
// ends the program. Being a std::exception, a handler guarded for faults
// alone still catches it.
class Refusal : public std::exception {
public:
    explicit Refusal(QString text) : message(std::move(text)), m_what(message.toStdString()) {}
    const char* what() const noexcept override { return m_what.c_str(); }

    QString message;

private:
    std::string m_what;
};

}  // namespace ld::db
