#include "platform/out_of_memory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <new>

namespace {

// 合 in Shift-JIS, shown in UTF-8.
constexpr std::string_view kMessage = "short \x8d\x87\n";

template <typename Fault>
void Throw() {
  throw Fault();
}

// An exception that leaves a noexcept function ends the process.
void CallNoexcept(void (*function)()) noexcept { function(); }

void UncaughtShortage() {
  EndOnOutOfMemory(kMessage);
  CallNoexcept(Throw<std::bad_alloc>);
}

// As when the exception itself cannot be made.
void NoExceptionLeft() {
  EndOnOutOfMemory(kMessage);
  std::terminate();
}

struct NotMemory {};

void OtherFault() {
  EndOnOutOfMemory(kMessage);
  CallNoexcept(Throw<NotMemory>);
}

TEST(OutOfMemoryDeathTest, UncaughtShortageShowsTheMessageAndExitsWith1) {
  EXPECT_EXIT(UncaughtShortage(), testing::ExitedWithCode(1), "^fromto: short \xe5\x90\x88\n$");
  EXPECT_EXIT(NoExceptionLeft(), testing::ExitedWithCode(1), "^fromto: short \xe5\x90\x88\n$");
}

TEST(OutOfMemoryDeathTest, OtherFaultsStillAbort) {
  EXPECT_EXIT(OtherFault(), testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
