#include "shell/shell_actions.h"

#include "shell/session.h"
#include "shell/sp_admin.h"
#include "shell/sp_main.h"

using namespace Qt::StringLiterals;

namespace ld::shell {


void registerShellActions() {
    registerAction(u"xtsz_xtcssz"_s, [] { shell::openSingle(sp_xtcssz_frm); });
    registerAction(u"xtsz_czygl"_s, [] { shell::openSingle(sp_czygl_frm); });
    registerAction(u"xtsz_jsqx"_s, [] { shell::openSingle(sp_jsqx_frm); });
    registerAction(u"xtsz_gsxx"_s, [] { shell::openSingle(sp_gsxx_frm); });
    registerAction(u"xtsz_sjqk"_s, [] { shell::openSingle(sp_sjqk_frm); });
    registerAction(u"xtsz_czrz"_s, [] { shell::openSingle(sp_czrz_frm); });
    registerAction(u"fzsz_xgmm"_s, [] { shell::openSingle(sp_xgmm_frm); });
    registerAction(u"fzsz_zxdl"_s, [] {
        if (sp_main_frm) sp_main_frm->fzsz_zxdlExecute();
    });
    registerAction(u"fzsz_jsq"_s, [] {
        if (sp_main_frm) sp_main_frm->startProgram("calculator");
    });
    registerAction(u"fzsz_jsb"_s, [] {
        if (sp_main_frm) sp_main_frm->startProgram("editor");
    });
}

}  // namespace ld::shell
