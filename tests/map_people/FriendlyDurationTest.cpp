// Last-seen texts at each boundary of their steps.
#include "bridge/EnglishStrings.h"
#include "bridge/LocalizedStringProvider.h"
#include "people/FriendlyDuration.h"

#include <gtest/gtest.h>

namespace skimap {
namespace {

// Feeds friendlyDuration ages on both sides of its steps and compares the short texts it returns.
// Each DurationCase row runs the parameterised test once, with words parsed from the English
// strings. A separate test passes its own words, so the result is shown to depend on the
// localisation handed in.
struct DurationCase {
  double ageSeconds;
  const char* text;
};

class FriendlyDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(FriendlyDurationTest, ReadsAsTheStepOfItsAge) {
  const LocalizationRo english = parseLocalization(englishStringsJson());
  EXPECT_EQ(friendlyDuration(GetParam().ageSeconds, english), GetParam().text) << GetParam().ageSeconds << " s";
}

// Ages round down to the step they have reached: 59.9 s still reads 45s. Hours start early, at 55
// minutes, and 90 minutes stays at 1h rather than rounding up.
INSTANTIATE_TEST_SUITE_P(Boundaries, FriendlyDurationTest,
                         ::testing::Values(DurationCase{-3600, "Just now"},  // a time in the future
                                           DurationCase{0, "Just now"}, DurationCase{14.9, "Just now"},
                                           DurationCase{15, "15s ago"}, DurationCase{29.99, "15s ago"},
                                           DurationCase{30, "30s ago"}, DurationCase{45, "45s ago"},
                                           DurationCase{59.9, "45s ago"}, DurationCase{60, "1m ago"},
                                           DurationCase{54 * 60 + 59, "54m ago"}, DurationCase{55 * 60, "1h ago"},
                                           DurationCase{89 * 60, "1h ago"}, DurationCase{90 * 60, "1h ago"},
                                           DurationCase{120 * 60, "2h ago"},
                                           DurationCase{2 * 24 * 3600, "48h ago"}));  // no unit above hours

TEST(FriendlyDurationWords, ComeFromTheLocalisation) {
  LocalizationRo words;
  words.justNow = "gerade eben";
  words.minute = " Min.";
  words.ago = "her";
  EXPECT_EQ(friendlyDuration(1, words), "gerade eben");
  // 600 s is 10 minutes. The unit brings its own leading space, and the function adds the one
  // before "her".
  EXPECT_EQ(friendlyDuration(600, words), "10 Min. her");
}

}  // namespace
}  // namespace skimap
