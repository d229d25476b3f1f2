// One step of a presented project: a click on the picture pane, the table pane, the movie
// window or the article text, or the documentary timer, moves the presentation to the
// next page of the project window's page list.
#pragma once

namespace media {

// Where the step comes from; the sources differ only in small ways (see step_project).
enum class ProjectClick { PicturePane, TablePane, MovieWindow, ArticleText, Documentary };

// Steps the presentation: on the project's title page the selected entry (the first when
// none is) is opened; on a project page the next entry is selected, which opens it; after
// the last entry the presentation starts again from the first when the documentary loops,
// else Escape ends it. True when the step found the last page (the picture pane then goes
// on with its own handling of the click).
bool step_project(ProjectClick from);

}  // namespace media
