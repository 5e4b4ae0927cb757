#include "shell/launch.h"

namespace telmor {

std::atomic<int> exit_code{0};

}  // namespace telmor
