#include "kit/dataset/routines.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace ld::dataset {

QStringList splitFieldList(const QString& fields) {
    QStringList out;
    for (const QString& f : fields.split(u',')) {
        const QString t = f.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

bool SetNumberFormat(DataSet& data, const QString& kind, const QString& fields,
                     const NumberFormats& formats) {
    QString format;
    if (kind == u"sl"_s)
        format = formats.slgs;
    else if (kind == u"dj"_s)
        format = formats.djgs;
    else if (kind == u"je"_s)
        format = formats.jegs;
    else if (kind == u"common"_s)
        format = formats.tygs;
    else
        return false;
    bool all = true;
    for (const QString& f : splitFieldList(fields)) {
        if (data.hasField(f))
            data.setDisplayFormat(f, format);
        else
            all = false;
    }
    return all;
}

namespace {
// Upper case of the letters a to z only, as the comparison always did.
QString asciiUpper(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return out;
}
}  // namespace

bool DataSetHasText(DataSet& data, const QString& field, const QString& text) {
    const int col = data.requireField(field);
    const QString want = asciiUpper(text);
    for (int r = 0; r < data.rowCount(); ++r) {
        if (asciiUpper(data.text(r, col)) == want) {
            data.moveTo(r);
            return true;
        }
    }
    return false;
}

bool ClientHasValueBelow(DataSet& data, const QString& field, const QString& limit) {
    const int col = data.requireField(field);
    const double bound = limit.trimmed().toDouble();
    for (int r = 0; r < data.rowCount(); ++r)
        if (data.number(r, col) < bound) return true;
    return false;
}

void KeepFirstRows(int count, DataSet& data) {
    if (data.rowCount() <= count) return;
    data.disableControls();
    data.last();
    while (data.rowCount() > std::max(count, 0)) {
        data.moveTo(data.rowCount() - 1);
        data.remove();
    }
    data.enableControls();
}

void AddCustomFields(DataSet& data, const std::vector<CustomColumn>& columns, const QString& dataSetFlag,
                     const QString& providerFlag, DataSet* second, const QString& tygs) {
    for (const CustomColumn& c : columns) {
        if (dataSetFlag == u"N"_s && c.pickerOnly()) continue;
        FieldDef def{.name = c.zdbh,
                     .type = c.isFloat() ? FieldType::Float : FieldType::Text,
                     .size = c.isFloat() ? 0 : c.zdcd,
                     .inUpdate = providerFlag != u"N"_s,
                     .displayFormat = c.isFloat() ? tygs : QString()};
        for (DataSet* d : {&data, second}) {
            if (d && !d->hasField(def.name)) d->addField(def);
        }
    }
}

void CopyCustomColumnValues(const DataSet& source, DataSet& target, const QString& flag,
                            const std::vector<CustomColumn>& columns) {
    if (target.state() == State::Browse) throw std::logic_error("target dataset is not being edited");
    for (const CustomColumn& c : columns) {
        if (flag == u"N"_s && c.pickerOnly()) continue;
        const int from = source.requireField(c.zdbh);
        target.requireField(c.zdbh);
        target.set(c.zdbh, source.text(source.current(), from));
    }
}

}  // namespace ld::dataset
