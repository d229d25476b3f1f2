// The atlas tabs on the real viewer: a country page's tab shows the tab's page under the
// country's heading, and Next and Back then go on from the country page, with no word about
// its page list.
#include <string>
#include <vector>

#include "tests/desktop/viewer_desktop.h"

namespace {

using desktop_test::kBarY;
using desktop_test::ViewerOnDesktop;

// On the 800 x 600 screen: the chapter bar's BACK and NEXT buttons, and the row of the text
// window's atlas bar with a point inside its People and Economy tabs.
constexpr int kBackX = 318, kNextX = 373;
constexpr int kTabY = 164, kPeopleX = 110, kEconomyX = 294;

class AtlasTabs : public ViewerOnDesktop {
  protected:
    // Clicks at (x, y) and waits until the screen holds still; the screen then.
    tour::Pixels click_and_look(int x, int y, const std::string& name) {
        t().click(x, y);
        t().shot(name);
        return t().screen();
    }
    // Whether two screens are the same, pixel for pixel.
    static bool same(const tour::Pixels& a, const tour::Pixels& b) { return a == b; }
};

// The section "Atlas": the atlas, the Indian Ocean, Costa Rica, Kazakhstan. Costa Rica's
// People tab, then NEXT, shows Kazakhstan as NEXT from Costa Rica did; its Economy tab, then
// BACK, shows the Indian Ocean as BACK to it did. Before, the country page's place was the
// tab page's (page 6 or 10 of the topics' section) and the page list was called damaged.
TEST_F(AtlasTabs, NextAndBackAfterATabGoOnFromTheCountryPage) {
    tour::Launch launch;
    launch.arguments = {"/p=\"World Oceans Atlas\""};
    ASSERT_TRUE(start(launch));
    const tour::Pixels indian_ocean = click_and_look(kNextX, kBarY, "indian ocean");
    const tour::Pixels costa_rica = click_and_look(kNextX, kBarY, "costa rica");
    const tour::Pixels kazakhstan = click_and_look(kNextX, kBarY, "kazakhstan");
    ASSERT_FALSE(same(kazakhstan, costa_rica));
    ASSERT_TRUE(same(click_and_look(kBackX, kBarY, "costa rica again"), costa_rica));

    const tour::Pixels people = click_and_look(kPeopleX, kTabY, "costa rica people");
    ASSERT_FALSE(same(people, costa_rica));
    EXPECT_TRUE(same(click_and_look(kNextX, kBarY, "next after people"), kazakhstan));

    ASSERT_TRUE(same(click_and_look(kBackX, kBarY, "costa rica once more"), costa_rica));
    const tour::Pixels economy = click_and_look(kEconomyX, kTabY, "costa rica economy");
    ASSERT_FALSE(same(economy, costa_rica));
    EXPECT_TRUE(same(click_and_look(kBackX, kBarY, "back after economy"), indian_ocean));
    EXPECT_TRUE(t().running());
}

}  // namespace
