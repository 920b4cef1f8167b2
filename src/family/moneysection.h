#pragma once

#include "family/headersections.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace ld::family {

// The money section ("付款管理" of purchase documents): the payment method,
// the account and the amount paid with the document, which the audit turns
// into the kind's automatic money document; shown while the settings switch
// it on. Its texts come from the kind's descriptor.
class MoneySection : public HeaderSection {
public:
    explicit MoneySection(const DocumentKind& kind) : m_kind(kind) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void apply(const EntryConfig& config, const EntrySettings& settings) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    void buildSettings(SettingsBoxes& boxes) override;
    void showSettings(const EntrySettings& stored, const EntryConfig& config) override;
    bool checkSettings() override;
    void settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>& rules) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    // The settings' rule radios are open while the section is not switched off.
    void refreshSettings();
    const DocumentKind& m_kind;
    QWidget* m_dialog = nullptr;
    QCheckBox* m_off = nullptr;
    QRadioButton* m_audited = nullptr;
    QRadioButton* m_unaudited = nullptr;
    QGroupBox* m_group = nullptr;
    QComboBox* m_method = nullptr;
    QComboBox* m_account = nullptr;
    QLineEdit* m_paid = nullptr;
    QLabel* m_hint = nullptr;
};

}  // namespace ld::family
