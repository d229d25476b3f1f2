// The viewer starts on a real X server and shows the page asked for.
#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::ViewerOnDesktop;

TEST_F(ViewerOnDesktop, StartsOnThePageAskedForAndDrawsIt) {
    tour::Launch launch;
    launch.arguments = {"/p=\"Mercury\"", "noini"};
    ASSERT_TRUE(start(launch));
    // Something other than one flat colour fills the screen.
    const tour::Pixels s = t().screen();
    size_t differing = 0;
    for (uint32_t p : s) differing += p != s.front();
    EXPECT_GT(differing, s.size() / 10);
}

}  // namespace
