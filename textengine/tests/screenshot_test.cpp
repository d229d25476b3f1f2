// Screens of an article, a caption and a dictionary entry on the headless display,
// compared with saved screens with a tolerance. TOLVAR_UPDATE_GOLDEN=1 saves them anew.
#include <cstdlib>
#include <filesystem>

#include "textengine/dictionary_layout.h"
#include "textengine/tests/definition_form.h"
#include "textengine/tests/engine_fixture.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

namespace {

const std::string kGolden = std::string(TOLVAR_SOURCE_DIR) + "/textengine/tests/golden/";

class Screens : public EngineTest {
  protected:
    void compare(const std::string& name) {
        program->pump();
        std::string path = kGolden + name + ".png";
        if (std::getenv("TOLVAR_UPDATE_GOLDEN") || !std::filesystem::exists(path)) {
            ASSERT_TRUE(program->save_screen(path));
            return;
        }
        std::string got = std::string(TOLVAR_BINARY_DIR) + "/textengine_" + name + ".png";
        program->save_screen(got);
        EXPECT_LT(program->screen_difference(path, 24), 0.01) << "screen saved in " << got;
    }
};

TEST_F(Screens, Article) {
    show_article(400, 300);
    lay_out(
        "\\HThe Solar System\\h\\b\\pThe \\BSun\\b is a star. Water is H\\D2\\dO and "
        "E = mc\\U2\\u. See \\JPlanets\\Ksp_3\\k\\j and \\Iitalic\\i text, "
        "\\1red\\c words, a symbol \\fa\\n here.\\p\\pA second paragraph that runs on long "
        "enough to wrap over several lines of the article window, with another "
        "\\Jlink that wraps across the end of a line\\j for good measure.");
    compare("article");
}

TEST_F(Screens, Caption) {
    MediaCaption =
        "\\HSaturn\\h The ringed planet, seen by \\JVoyager 2\\j in 1981. Its rings "
        "are made of ice and rock; CO\\D2\\d and \\1red\\c text.";
    TextLeftMargin = 30;
    TextTopMargin = 30;
    LineHeight = 300;
    ccaption_form& c = ccaption();
    c.Move(0, 0, 3600, 2400);
    c.Show();
    RENDER_CAPTION_TEXT();
    compare("caption");
}

TEST_F(Screens, DictionaryEntry) {
    dict_form& d = forms::form<dict_form>();
    d.Show();
    d.pane.load_settings(15);
    d.pane.EntryText =
        "\\Hplanet\\h (noun)\\p 1. A large body that orbits a star. \\2Compare\\c "
        "\\Jcomet\\j and \\Jasteroid\\j.\\p 2. \\3Astrology:\\c any of the seven bodies.";
    textengine::print_definition(d.pane);
    compare("dictionary");
    forms::release<dict_form>();
}

}  // namespace
