#pragma once

#include "family/headersections.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace ld::family {

// A list box of the header naming one entry of its list: the kind's category
// (an in-stock or out-stock category, with its picker and its search) or one
// of its choices (a payment method, a money type). Required and defaulted by
// its settings row, held to its list at saving.
class CategorySection : public HeaderSection {
public:
    CategorySection(const DocumentKind& kind, const HeaderCategory& list, DocumentHooks* hooks)
        : m_kind(kind), m_list(list), m_hooks(hooks) {}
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

    void reportColumns(SectionColumns& columns) const override;

private:
    // The kind's own category rather than one of its choices.
    bool isCategory() const;
    const DocumentKind& m_kind;
    const HeaderCategory& m_list;
    DocumentHooks* m_hooks;
    QWidget* m_dialog = nullptr;
    QComboBox* m_box = nullptr;
    QLabel* m_caption = nullptr;
    QCheckBox* m_tick = nullptr;
    bool m_required = false;
};

// The requesting department `bmbh`/`bmmc`: picked from the department tree,
// the box shows the name and holds the code; required and defaulted by the
// kind's settings item.
class DepartmentSection : public HeaderSection {
public:
    explicit DepartmentSection(const DocumentKind& kind) : m_kind(kind) {}
    void build(DocumentEntryForm& form, HeaderGrid& grid) override;
    void apply(const EntryConfig& config, const EntrySettings& settings) override;
    void clear() override;
    void load(const Row& header) override;
    bool check(SaveStage stage, SaveCheck& check) override;

    void buildSettings(SettingsBoxes& boxes) override;
    void showSettings(const EntrySettings& stored, const EntryConfig& config) override;
    void settingsItems(std::vector<SettingWrite>& items, std::vector<SettingWrite>& rules) const override;
    void buildSearch(SearchBoxes& boxes) override;
    void showSearch(bool first) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    DocumentEntryForm* m_form = nullptr;
    QLineEdit* m_box = nullptr;
    QLabel* m_caption = nullptr;
    QCheckBox* m_tick = nullptr;
    TreeSearchBox m_search;
    bool m_required = false;
};

// The goods category a document keeps (a stocktake of one category): its
// scope chooser sets it; the search finds the category and those below it.
class GoodsCategorySection : public HeaderSection {
public:
    explicit GoodsCategorySection(const DocumentKind& kind) : m_kind(kind) {}
    void buildSearch(SearchBoxes& boxes) override;
    void showSearch(bool first) override;
    void searchCriteria(std::vector<reports::Criterion>& criteria, reports::ReportSearch& search) const override;

    void reportColumns(SectionColumns& columns) const override;

private:
    const DocumentKind& m_kind;
    TreeSearchBox m_search;
};

}  // namespace ld::family
