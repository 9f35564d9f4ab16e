#pragma once
// A parameterless action: callbacks, jobs, reward and completion actions.
#include <functional>

namespace sc {

using Action = std::function<void()>;

}  // namespace sc
