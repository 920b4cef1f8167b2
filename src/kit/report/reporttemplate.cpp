#include "kit/report/reporttemplate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ld::report {

namespace {
struct KindName {
    BandKind kind;
    const char* name;
    const char* caption;
};
const KindName kKinds[] = {
    {BandKind::ReportTitle, "ReportTitle", "报表标题"},   {BandKind::PageHeader, "PageHeader", "页眉"},
    {BandKind::ColumnHeader, "ColumnHeader", "栏目头"},   {BandKind::GroupHeader, "GroupHeader", "分组头"},
    {BandKind::MasterData, "MasterData", "主数据"},       {BandKind::GroupFooter, "GroupFooter", "分组尾"},
    {BandKind::ColumnFooter, "ColumnFooter", "栏目尾"},   {BandKind::ReportSummary, "ReportSummary", "报表合计"},
    {BandKind::PageFooter, "PageFooter", "页脚"},
};
}  // namespace

QString bandKindName(BandKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return QString::fromLatin1(k.name);
    return {};
}

bool bandKindFromName(const QString& name, BandKind* kind) {
    for (const auto& k : kKinds)
        if (name == QLatin1StringView(k.name)) {
            *kind = k.kind;
            return true;
        }
    return false;
}

QString bandCaption(BandKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return QString::fromUtf8(k.caption);
    return {};
}

Band* ReportTemplate::band(BandKind kind) {
    for (auto& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

const Band* ReportTemplate::band(BandKind kind) const {
    for (const auto& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

ReportObject* ReportTemplate::findObject(const QString& name) {
    for (auto& b : bands)
        for (auto& o : b.objects)
            if (o.name == name) return &o;
    return nullptr;
}

const ReportObject* ReportTemplate::findObject(const QString& name) const {
    return const_cast<ReportTemplate*>(this)->findObject(name);
}

Band& ReportTemplate::addBand(BandKind kind, double height) {
    auto at = std::find_if(bands.begin(), bands.end(), [kind](const Band& b) { return b.kind > kind; });
    at = bands.insert(at, Band{.kind = kind, .height = height});
    return *at;
}

QString escapeText(const QString& value) {
    QString out = value;
    out.replace(u"["_s, u"[["_s);
    return out;
}

bool setMemo(ReportTemplate& t, const QString& objectName, const QString& value) {
    ReportObject* o = t.findObject(objectName);
    if (!o) return false;
    o->text = escapeText(value);
    return true;
}

bool hideObject(ReportTemplate& t, const QString& objectName) {
    for (Band& b : t.bands) {
        const auto it = std::find_if(b.objects.begin(), b.objects.end(),
                                     [&](const ReportObject& o) { return o.name == objectName; });
        if (it == b.objects.end()) continue;
        b.objects.erase(it);
        return true;
    }
    return false;
}

}  // namespace ld::report
