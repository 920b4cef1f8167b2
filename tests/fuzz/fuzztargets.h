#pragma once

// The readers of files from outside, each as one function over a file's
// bytes: what the libFuzzer targets call for every input they make, and what
// the normal suite calls for every file of the seed corpus. Each returns
// false when a reader broke a promise it makes (a round trip that changes
// the data, a bound not kept); a crash, a leak or a memory error is the
// sanitizers' to report.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace ld::fuzz {

struct Target {
    const char* name;  // also the folder of its seeds under tests/fuzz/corpus
    bool (*run)(QByteArrayView data);
};

bool workbook(QByteArrayView data);        // .xlsx and .xls, as an import reads them and whole
bool reportTemplate(QByteArrayView data);  // report templates and saved report files, laid out
bool gridLayout(QByteArrayView data);      // the layout text of a grid
bool connectionFile(QByteArrayView data);  // the connection file, its values unscrambled
bool settingsFile(QByteArrayView data);    // an INI settings file
bool barcode(QByteArrayView data);         // a label's symbology (first byte) and data

// Every target, with its seed folder's name.
const std::vector<Target>& targets();

}  // namespace ld::fuzz
