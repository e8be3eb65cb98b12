/*
 * Owns the playfield surface: makeplayfield sizes it and sets its 17 x 13 scale, and drawsquare
 * then paints one board square per scale unit.
 */
#include "playfield/playfield.h"

#include "playfield/pictures.h"
#include "state/state.h"

Surface pic;

void makeplayfield() {
    // Saved and put back so that remaking the surface keeps its font.
    Font keepfont = pic.font;
    makesurface(pic, picwidthpx, picheightpx, 0xFFFFFF);
    setscale(pic, 17, 13);
    pic.font = keepfont;
}

void drawsquare(Integer x, Integer y) {
    pic.drawwidth = 1;
    Single kind = square[x][y].kind;
    if (kind == groundsquare)
        fillbox(pic, x, y, x + 1, y + 1, groundcolor);
    else if (kind == rocksquare)
        paintpicture(pic, rock, x, y);
    else if (kind == blocksquare)
        paintpicture(pic, block, x, y);
}
