// The kit's virtual X server: it starts, has the size asked for, and moves its pointer.
#include "e2e/virtual_screen.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

TEST(VirtualScreen, StartsWithItsSizeAndMovesItsPointer) {
  VirtualScreen screen(640, 480);
  ASSERT_TRUE(screen.Started()) << screen.Error();
  EXPECT_TRUE(screen.Display().starts_with(":")) << screen.Display();
  std::string said;
  ASSERT_EQ(screen.RunTool({"xdotool", "getdisplaygeometry"}, &said), 0) << said;
  EXPECT_EQ(said, "640 480\n");
  ASSERT_TRUE(screen.MovePointer(639, 5));
  ASSERT_EQ(screen.RunTool({"xdotool", "getmouselocation"}, &said), 0) << said;
  EXPECT_TRUE(said.starts_with("x:639 y:5 ")) << said;
  // Two at once get their own displays.
  VirtualScreen other(320, 200);
  ASSERT_TRUE(other.Started()) << other.Error();
  EXPECT_NE(other.Display(), screen.Display());
}

TEST(VirtualScreen, AProgramThatIsNotThereIsStatus127) {
  VirtualScreen screen(320, 200);
  ASSERT_TRUE(screen.Started()) << screen.Error();
  EXPECT_EQ(screen.RunTool({"no-such-program-here"}), 127);
}

}  // namespace
}  // namespace e2e
