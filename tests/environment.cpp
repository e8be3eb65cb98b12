// Every test runs with the platform's logs kept, so a test can read what sounds
// and media commands the game asked for.
#include <gtest/gtest.h>

#include "headless/headless.h"

namespace {

struct KeepLogs : testing::Environment {
    void SetUp() override { keeplogs(true); }
};
const testing::Environment* const keeplogsenvironment =
    testing::AddGlobalTestEnvironment(new KeepLogs);

} // namespace
