// The guard around every event handler: the user sees what went wrong, the program goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "program_home.h"
#include "shell/event_guard.h"
#include "shell/number_text.h"

namespace vard99 {
namespace {

TEST(EventGuard, AnEscapingErrorIsShownAndTheHandlerReturns) {
  testing::ProgramHome home;
  EXPECT_FALSE(RunHandlerGuarded([]() -> bool { return SafeStrToFloat("12.5.3", '.') > 0; }));
  EXPECT_FALSE(RunHandlerGuarded([]() -> bool { throw 42; }));
  EXPECT_TRUE(RunHandlerGuarded([] { return true; }));
  ASSERT_EQ(home.responder.asked().size(), 2u);
  EXPECT_THAT(home.responder.asked()[0].text, ::testing::HasSubstr("12.5.3"));
  EXPECT_EQ(home.responder.asked()[0].icon, platform::PromptIcon::Error);
  EXPECT_EQ(home.responder.asked()[1].text, "Erreur inattendue");
}

}  // namespace
}  // namespace vard99
