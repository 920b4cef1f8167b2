#include "server_setup.h"

namespace server_test {

ServerSetUp* const g_server = static_cast<ServerSetUp*>(::testing::AddGlobalTestEnvironment(new ServerSetUp));

}  // namespace server_test
