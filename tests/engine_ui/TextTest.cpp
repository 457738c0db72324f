// Text measurement and layout with the real font.
#include "UiTestSupport.h"

#include "engine/ui/Text.h"

namespace engine::test {
namespace {

using TextTest = UiTest;

TEST_F(TextTest, PreferredWidthGrowsWithString) {
  Canvas& canvas = makeCanvas("Canvas");
  Text& text = makeElement(canvas.sceneObject(), "Label").addComponent<Text>();
  text.setText("Hi");
  const float small = text.preferredWidth();
  text.setText("Hi there");
  EXPECT_GT(text.preferredWidth(), small);
}

}  // namespace
}  // namespace engine::test
