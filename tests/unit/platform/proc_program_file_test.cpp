/*
 * Asks for the path of the very process that runs the test, so the expected file name holds only
 * in an executable named netlaro_platform_tests.
 */
#include "platform/posix/proc_program_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace netlaro::platform::posix {
namespace {

TEST(ProcProgramFile, IsTheFullPathOfTheRunningProgram) {
  const std::filesystem::path path = ProcProgramFile().Path();
  EXPECT_TRUE(path.is_absolute()) << path;
  EXPECT_EQ("netlaro_platform_tests", path.filename());
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

}  // namespace
}  // namespace netlaro::platform::posix
