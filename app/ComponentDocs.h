#pragma once

#include <string>

namespace app {

// Every registered component class with its fields (type, default, meaning) and the methods that
// scenes may call, as Markdown. The same list the scene loader and the scene check read.
std::string describeComponents();

}  // namespace app
