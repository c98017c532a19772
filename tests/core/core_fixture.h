// Shared pieces of the application core's tests.
#pragma once
#include <memory>
#include <string>

#include "support/counting_store.h"
#include "support/test_world.h"

namespace coretest {

using test::CountingStore;
using test::InstallCountingStore;

}  // namespace coretest
