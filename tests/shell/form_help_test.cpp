// 帮助&K of the forms that open a help topic of their own: each opens the
// topic of its chapter named after the form (a missing help file is said
// with the path looked for), whatever mode the form is in.
#include <QAbstractButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "kit/settings/datafolder.h"
#include "shell/shell_ops.h"
#include "stock/stocktake_forms.h"
#include "stock/structure_forms.h"
#include "support/businessdb.h"
#include "support/responder.h"
#include "support/widgets.h"

using namespace Qt::StringLiterals;

namespace {

struct HelpCase {
    const char* name;
    std::function<QWidget*()> form;
    std::vector<const char*> chapters;
    const char* topic;
};

class FormHelp : public ld::test::BusinessDbTest, public ::testing::WithParamInterface<HelpCase> {
protected:
    void SetUp() override {
        BusinessDbTest::SetUp();
        qputenv("LEDGERDESK_HOME", QByteArray(m_home.path().toUtf8()));
    }
    QTemporaryDir m_home;
};

TEST_P(FormHelp, OpensTheTopicOfItsChapter) {
    const HelpCase& c = GetParam();
    ld::test::ScriptedResponder responder;
    std::unique_ptr<QWidget> form(c.form());
    form->show();
    auto* help = ld::test::findRequired<QAbstractButton>(form.get(), u"SpeedButton_help"_s);
    EXPECT_EQ(help->text(), u"帮助&K"_s);
    help->click();
    QStringList chapters;
    for (const char* ch : c.chapters) chapters << QString::fromUtf8(ch);
    const QString topic = ld::shell::helpTopicPath(ld::settings::dataFolder(), chapters, QString::fromUtf8(c.topic));
    EXPECT_TRUE(topic.endsWith(chapters.join(u'/') + u'/' + QString::fromUtf8(c.topic) + u".htm"_s))
        << topic.toStdString();
    EXPECT_EQ(responder.texts(), QStringList{u"没有找到帮助文件: "_s + topic});
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormHelp,
    ::testing::Values(
        HelpCase{"cost_method", [] { return new Tsp_spcbjsfs_frm; }, {"系统设置"}, "商品成本计算方式"},
        HelpCase{"stocktake_opening", [] { return new Tsp_pdkqygb_frm; }, {"库存管理", "商品盘点"}, "盘点开启与关闭"},
        HelpCase{"structure_list", [] { return new Tsp_spgz_frm; }, {"库存管理", "组装与拆卸"}, "商品构造表"},
        HelpCase{"structure_entry", [] { return new Tsp_spgzadd_frm(u"add"_s, QString()); }, {"库存管理", "组装与拆卸"},
                 "商品构造表"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
