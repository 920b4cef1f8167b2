#pragma once

// Workbooks made to hurt the readers, each with what an import must make of
// it. The crafted-file test reads each in a process of its own; the fuzz
// corpus keeps those small enough to be seeds.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ld::test {

enum class CraftedImport { Goods, Partners };

struct CraftedFile {
    const char* name;
    CraftedImport import;
    std::function<QByteArray()> bytes;
    QString message;  // the refusal; empty when the file reads (and the goods or partners in it import)
    bool seed;        // small enough for the fuzz corpus
    // The rows the import reads, the captions counted, when the file holds
    // more than the two goods or partners; they start with those two.
    qint64 rows = 0;
    // The text the first goods' 备注 reads as, when the file gives it one.
    QString firstRemark = {};
};

const std::vector<CraftedFile>& craftedFiles();

// The good files each import reads right after a crafted one: two goods
// (A1 苹果 个, A2 梨 个) in an .xls, two partners (P1 甲公司, P2 乙公司) in an .xlsx.
QByteArray goodGoodsWorkbook();
QByteArray goodPartnersWorkbook();

}  // namespace ld::test
