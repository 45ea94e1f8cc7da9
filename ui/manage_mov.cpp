// manage_mov.cpp -- the movie recording window: frame rate, movie size, the file takes are saved beside
#include "ui/manage_mov.h"

#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "devices/movie.h"
#include "render/hl_graph.h"
#include "ui/hl_btn.h"

namespace {

// The explanations stand at the left and wrap at 540 wide.
constexpr float TEXT_X = 20.0f, TEXT_WRAP = 540.0f;
// The settings stand in a column right of the explanations, one row each.
constexpr float FIELD_X = 780.0f, FIELD_Y = 280.0f, FIELD_DY = 50.0f;

void explain(int index, float y)
{
    OGL_string(COL_LABEL, TEXT_X, y, mnw.text[index], TEXT_WRAP, FONT_PROP);
}

} // namespace

void manage_mov()
{
    BTN_fillwin(1, FILL_BAR_ONLY);
    BTN_subwin(0, PANEL_INFO, -1, -1, -1, 320, "", nullptr, nullptr);

    // The widgets edit copies, so MOV_set_format runs only on a frame where the rate (10..99) or a
    // size (160..1024) changed.
    float rate = mnw.movie_framerate;
    int dx = mnw.movie_dx, dy = mnw.movie_dy;
    BTN_flt_range(FIELD_X, FIELD_Y, &rate, 4, 2, 10.0f, 99.0f, mnw.text[527]);
    BTN_int_range(FIELD_X, FIELD_Y - FIELD_DY, &dx, 4, 160, 1024, mnw.text[528]);
    BTN_int_range(FIELD_X, FIELD_Y - 2.0f * FIELD_DY, &dy, 4, 160, 1024, mnw.text[529]);
    if (rate != mnw.movie_framerate || dx != mnw.movie_dx || dy != mnw.movie_dy) MOV_set_format(rate, dx, dy);
    if (BTN_select_file(321, 35, mnw.movie_entered_name, mnw.movie_entered_path, FTYPE_MOVIE, FILE_SAVE,
                        mnw.text[599]))
        MOV_new_file();

    // With has_QT_movie set, one text stands at 285; otherwise three texts stand at 285, 255 and
    // 245.
    if (mnw.has_QT_movie) {
        explain(723, 285);
    } else {
        explain(724, 285);
        explain(725, 255);
        explain(726, 245);
    }
    // These five texts show in either case, each at the height with the same index.
    const int rest[5] = {727, 728, 729, 730, 731};
    const float rest_y[5] = {225, 195, 165, 125, 75};
    for (int i = 0; i < 5; i++) explain(rest[i], rest_y[i]);
}
