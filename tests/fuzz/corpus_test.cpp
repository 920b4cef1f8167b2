// Every file of the fuzz corpus, run through its reader by this build: the
// valid files the program meets and the crafted ones, each read with the
// promises its target checks, under this build's sanitizers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fuzztargets.h"

using namespace Qt::StringLiterals;

namespace {

class FuzzCorpus : public ::testing::TestWithParam<ld::fuzz::Target> {};

TEST_P(FuzzCorpus, EverySeedRunsCleanThroughItsReader) {
    const ld::fuzz::Target& t = GetParam();
    const QDir dir(QStringLiteral(LEDGERDESK_FUZZ_CORPUS) + u'/' + QString::fromLatin1(t.name));
    const QFileInfoList seeds = dir.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(seeds.isEmpty()) << "no seeds in " << dir.path().toStdString();
    for (const QFileInfo& seed : seeds) {
        QFile f(seed.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << seed.filePath().toStdString();
        EXPECT_TRUE(t.run(f.readAll())) << t.name << '/' << seed.fileName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(ld::fuzz::targets()),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
