#include "goods/pickers/pick_rules.h"

#include <QFile>

#include "kit/settings/datafolder.h"
#include "kit/settings/settings.h"

using namespace Qt::StringLiterals;

namespace ld::goods {

std::optional<QString> sourcePrice(const QString& source, const GoodsPrices& g) {
    if (source == u"1"_s) return g.spcbj;
    if (source == u"2"_s) return g.spjj;
    if (source == u"3"_s) return g.spbj;
    if (source == u"4"_s) return g.spzdbj;
    if (source == u"5"_s) return g.sppfj;
    if (source == u"6"_s) return g.spsj;
    if (source == u"7"_s) return u"0"_s;
    return std::nullopt;
}

QString ruleDiscount(const QString& rule, const QString& factor, const QString& goodsZk, const QString& partnerZk,
                     const QString& spbdz) {
    if (spbdz == u"Y"_s) return u"1"_s;
    const QString goods = goodsZk.trimmed();
    const QString partner = partnerZk.trimmed();
    if (rule == u"2"_s) return factor;
    if (rule == u"3"_s) return !goods.isEmpty() ? goods : !partner.isEmpty() ? partner : u"1"_s;
    if (rule == u"4"_s) return !partner.isEmpty() ? partner : !goods.isEmpty() ? goods : u"1"_s;
    return u"1"_s;
}

namespace {

QString pickerIni() { return settings::dataPath(u"VurED.ini"_s); }

bool pickerFlag(const QString& section, const QString& key) {
    if (!QFile::exists(pickerIni())) return true;
    const settings::IniFile ini(pickerIni());
    return ini.value(section, key, u"1"_s) == u"1"_s;
}

void setPickerFlag(const QString& section, const QString& key, bool ticked) {
    settings::IniFile ini(pickerIni());
    ini.setValue(section, key, ticked ? u"1"_s : u"0"_s);
}

}  // namespace

bool continuousPick(const QString& section) { return pickerFlag(section, u"bs"_s); }
void setContinuousPick(const QString& section, bool ticked) { setPickerFlag(section, u"bs"_s, ticked); }
bool omitCompleted(const QString& section) { return pickerFlag(section, u"slywc"_s); }
void setOmitCompleted(const QString& section, bool ticked) { setPickerFlag(section, u"slywc"_s, ticked); }

}  // namespace ld::goods
