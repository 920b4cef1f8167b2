#pragma once

#include "family/headersections.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace ld::family {

// The warehouse roles of the header: one list box per role, the out-warehouse
// first, each always required, held to the warehouse list at saving.
class WarehouseSection : public HeaderSection {
public:
    explicit WarehouseSection(const DocumentKind& kind);
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void apply(const EntryConfig& config, const EntrySettings& settings) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;
    void buildSettings(SettingsBoxes& boxes) override;
    void showSettings(const EntrySettings& stored, const EntryConfig& config) override;
    bool checkSettings() override;
    void settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>& rules) const override;
    void buildSearch(SearchBoxes& boxes) override;
    void showSearch(bool first) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;
    // The warehouse name in the box of role `role`; empty past the last role.
    QString name(size_t role) const;
    // Shows warehouse `name` in the box of role `role` (a document's chosen scope).
    void setName(size_t role, const QString& name);
    // The caption of role `role`: its own label, else the kind's.
    QString label(size_t role) const;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    std::vector<WarehouseRole> m_roles;
    std::vector<QComboBox*> m_boxes;  // the entry form's or the settings' boxes
    std::vector<QLabel*> m_captions;
    std::vector<QComboBox*> m_searchBoxes;
};

}  // namespace ld::family
