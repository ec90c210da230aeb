// Room textures: wallpaper over a panelled wainscot, floor planks, the rug,
// curtain folds, the quilt, book spines, the door, desk grain and four pictures.
// Every image is authored top row first; wall-hung images are written upright.
#include "tools/bake/room_textures.h"

#include <cmath>
#include <cstdlib>

namespace nook::bake {

namespace {

// Wall rows (one texel per unit, row 0 at the ceiling y -52).
constexpr int kCeiling = -52;
// The image has 96 rows, one per unit from the ceiling at y -52 down to the floor at y 44, so a
// room y maps to row y - kCeiling; the rail at y 24 lands on row 76.
constexpr int kRailRow = 24 - kCeiling;  // chair rail at y 24, the wainscot's top

// Paints in layers, each later rect overwriting what lies beneath: 8-column stripes (columns 0 to
// 4 wallA, 5 to 7 wallB) over the full height, then the cornice and picture rail, then the
// wainscot from the rail down.
IndexImage paintWall(const Paints& p, int width, std::uint32_t seed) {
  IndexImage image(width, 96, p("wallA"));
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < width; ++x) {
      const int column = x % 8;
      int colour = column < 5 ? p("wallA") : p("wallB");
      if (column == 5 || column == 7) colour = p("wallB");
      // Small dots down the middle of the wide stripe, every eighth row, staggered per stripe.
      const int stripe = x / 8;
      // stripe % 2 * 4 groups as (stripe % 2) * 4, so even stripes dot rows 0, 8, 16 and odd
      // stripes rows 4, 12, 20, which gives the stagger.
      if (column == 2 && (y + stripe % 2 * 4) % 8 == 0) colour = p("wallDot");
      image.set(x, y, colour);
    }
  }
  // Cornice under the ceiling and a picture rail.
  image.rect(0, 0, width, 3, p("plaster"));
  image.rect(0, 3, width, 4, p("panelHi"));
  // Wainscot: rail, panels and skirting board.
  image.rect(0, kRailRow - 2, width, kRailRow, p("woodHi"));
  image.rect(0, kRailRow, width, kRailRow + 1, p("wood"));
  image.rect(0, kRailRow + 1, width, 96, p("panel"));
  // Only whole 16-wide panels are drawn: 8 on a 128 wall and 10 on a 160 wall, so both widths are
  // covered with no partial panel.
  const int panelWidth = 16;
  for (int left = 0; left + panelWidth <= width; left += panelWidth) {
    const int x0 = left + 2;
    const int x1 = left + panelWidth - 2;
    // Each moulding spans rows 80 to 89 and columns left+2 to left+13; the inner fill leaves a
    // one-texel panelD ring, and the next two rects relight its bottom and right edges.
    const int y0 = kRailRow + 4;
    const int y1 = 96 - 6;
    image.rect(x0, y0, x1, y1, p("panelD"));
    image.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, p("panel"));
    image.rect(x0, y1 - 1, x1, y1, p("panelHi"));  // lit lower lip of the moulding
    image.rect(x1 - 1, y0, x1, y1, p("panelHi"));
    // This is where the seed changes the image: a panel gets one highlight fleck when hash01 of
    // its left edge is below 0.5.
    if (hash01(seed, static_cast<std::uint32_t>(left)) < 0.5) image.set(x0 + 3, y0 + 3, p("panelHi"));
  }
  // Skirting board: a lit row 92 over dark rows 93 to 95, with plain panel on rows 90 and 91 below
  // the mouldings.
  image.rect(0, 96 - 4, width, 96 - 3, p("woodHi"));
  image.rect(0, 96 - 3, width, 96, p("woodD"));
  return image;
}

// 16 planks of 8 texels fill the 128 columns exactly; each plank is laid as a run of pieces along
// v, with a one-texel seam after each piece.
IndexImage paintFloor(const Paints& p) {
  // u runs along x (128 units), v along z (160 units): planks 8 wide run toward the window.
  IndexImage image(128, 160, p("floorA"));
  for (int plank = 0; plank < 16; ++plank) {
    // Starting up to 60 rows above the image puts the joints of neighbouring planks on different
    // rows; with hash01 at 0.5 the first piece starts at -30 and is visible from row 0.
    int start = -static_cast<int>(hash01(11, static_cast<std::uint32_t>(plank)) * 60.0);
    int piece = 0;
    while (start < 160) {
      const int length =
          40 + static_cast<int>(hash01(12, static_cast<std::uint32_t>(plank), static_cast<std::uint32_t>(piece)) * 50);
      const double tone = hash01(13, static_cast<std::uint32_t>(plank), static_cast<std::uint32_t>(piece));
      const int colour = tone < 0.5 ? p("floorA") : p("floorB");
      // Clamping to 0..159 drops any part of a piece that starts above the image or runs past its
      // end.
      for (int z = std::max(0, start); z < std::min(160, start + length); ++z) {
        for (int x = plank * 8; x < plank * 8 + 8; ++x) {
          int c = colour;
          // Keying on z / 6 makes each grain value cover a streak 6 rows long, and piece * 31
          // shifts the streaks from piece to piece; below 0.07 the texel swaps to the other tone.
          const double grain =
              hash01(14, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z / 6 + piece * 31));
          if (grain < 0.07) c = tone < 0.5 ? p("floorB") : p("floorA");
          // One column per piece, 1 to 5 texels into the plank depending on its tone, is lit where
          // grain is below 0.35, which gives a broken highlight along the board.
          if (x == plank * 8 + 1 + static_cast<int>(tone * 5) && grain < 0.35) c = p("floorHi");
          image.set(x, z, c);
        }
      }
      // The seam row lies just past the piece and is skipped when it falls outside the image;
      // adding length + 1 next keeps that row free for the seam.
      if (start + length < 160 && start + length >= 0)
        image.rect(plank * 8, start + length, plank * 8 + 8, start + length + 1, p("floorSeam"));
      start += length + 1;
      ++piece;
    }
    // Drawn after the pieces, so the plank's left column is seam colour for its full length.
    image.rect(plank * 8, 0, plank * 8 + 1, 160, p("floorSeam"));
  }
  return image;
}

// Nested rects from the outside in: 2 texels of blue, 1 of gold and 2 of dark red, leaving a red
// field over columns 5 to 106 and rows 5 to 32.
IndexImage paintRug(const Paints& p) {
  // Two texels per unit over the rug's 56 by 19 units.
  IndexImage image(112, 38, p("rugRed"));
  image.rect(0, 0, 112, 38, p("rugBlue"));
  image.rect(2, 2, 110, 36, p("rugGold"));
  image.rect(3, 3, 109, 35, p("rugRedD"));
  image.rect(5, 5, 107, 33, p("rugRed"));
  // Repeating diamonds along the field, a large medallion in the middle.
  for (int y = 5; y < 33; ++y) {
    for (int x = 5; x < 107; ++x) {
      // The medallion is centred on texel (56, 19), and halving dx makes its diamonds twice as
      // wide as tall. At (72, 19), d = 16 / 2 + 0 = 8, which is the inner gold outline; below 8 is
      // dark red, and blue where d is under 3.
      const int dx = std::abs(x - 56);
      const int dy = std::abs(y - 19);
      const int d = dx / 2 + dy;
      if (d == 12 || d == 8)
        image.set(x, y, p("rugGold"));
      else if (d < 8)
        image.set(x, y, d < 3 ? p("rugBlue") : p("rugRedD"));
      // The small diamonds repeat every 14 columns but only beyond the medallion, left of column
      // 30 and right of 82; on row 19 a texel is gold where tile is 1 or 13.
      const int tile = (x - 5) % 14;
      const int ty = std::abs(y - 19);
      if ((x < 30 || x > 82) && std::abs(tile - 7) + ty % 14 == 6) image.set(x, y, p("rugGold"));
    }
  }
  // Border zigzag.
  for (int x = 0; x < 112; ++x) {
    // k runs 0, 1, 2, 3, 2, 1 over each 6 columns, so k / 2 alternates between 0 and 1 and the
    // blue zigzag steps between rows 4 and 5 at the top and rows 33 and 32 at the bottom.
    const int k = x % 6 < 3 ? x % 6 : 6 - x % 6;
    image.set(x, 3 + k / 2 + 1, p("rugBlue"));
    image.set(x, 34 - k / 2 - 1, p("rugBlue"));
  }
  return image;
}

IndexImage paintCurtain(const Paints& p) {
  IndexImage image(16, 64, p("curtain"));
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Two folds of 8 columns: dark creases at columns 0 and 7, and a highlight at column 3 that
      // is broken on rows 4, 13, 22 and so on.
      const int fold = x % 8;
      int colour = p("curtain");
      if (fold == 0 || fold == 7)
        colour = p("curtainD");
      else if (fold == 3 && y % 9 != 4)
        colour = p("curtainHi");
      image.set(x, y, colour);
    }
  }
  image.rect(0, 0, 16, 2, p("curtainD"));
  image.rect(0, 60, 16, 62, p("curtainHi"));
  image.rect(0, 62, 16, 64, p("curtainD"));
  return image;
}

IndexImage paintQuilt(const Paints& p) {
  // Across the bed (x) by along it (z): a folded-back sheet at the head (high v).
  IndexImage image(36, 44, p("quiltR"));
  const char* patches[] = {"quiltR", "quiltY", "quiltB", "quiltG"};
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 36; ++x) {
      const int px = x / 6;
      const int py = y / 6;
      // The colour is hashed from the patch coordinates, so every texel of a 6-by-6 patch shares
      // it; seams on each sixth row and column, and a sheet-coloured tie at the patch centre (3,
      // 3), are drawn over it.
      const int pick = static_cast<int>(hash32(21, static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py)) % 4);
      int colour = p(patches[pick]);
      if (x % 6 == 0 || y % 6 == 0)
        colour = p("seam");
      else if ((x % 6 == 3) && (y % 6 == 3))
        colour = p("sheet");
      image.set(x, y, colour);
    }
  // Rows 36 to 43 become the turned-back sheet, with a dark fold line on row 36; it is painted
  // last so it covers the patches there.
  image.rect(0, 36, 36, 44, p("sheet"));
  image.rect(0, 36, 36, 37, p("sheetD"));
  return image;
}

IndexImage paintSpines(const Paints& p) {
  const char* books[] = {"bookRed",  "bookBlue", "bookGreen",  "bookGold",
                         "bookPlum", "bookTeal", "bookOrange", "bookCream"};
  IndexImage image(48, 16, p("gap"));
  int x = 0;
  int book = 0;
  while (x < 48) {
    // Widths are 2 to 4 texels, so the loop always advances and ends; the last spine is clipped at
    // column 48, and the gap background shows between books and above short ones.
    const int width = 2 + static_cast<int>(hash32(31, static_cast<std::uint32_t>(book)) % 3);
    const int top = static_cast<int>(hash32(32, static_cast<std::uint32_t>(book)) % 5);
    const int colour = p(books[hash32(33, static_cast<std::uint32_t>(book)) % 8]);
    image.rect(x, top, std::min(48, x + width), 16, colour);
    // Only spines 3 or 4 wide get a gold band two rows below their top and a cream band on row 12.
    if (width > 2) {
      image.rect(x, top + 2, std::min(48, x + width), top + 3, p("bookGold"));
      image.rect(x, 12, std::min(48, x + width), 13, p("bookCream"));
    }
    x += width + (hash01(34, static_cast<std::uint32_t>(book)) < 0.2 ? 1 : 0);
    ++book;
  }
  return image;
}

IndexImage paintDoor(const Paints& p) {
  IndexImage image(22, 50, p("wood"));
  // Each panel gets a bevel: the first rect leaves a dark top and left edge, the third leaves a
  // lit bottom and right edge, and grain flecks fall every third row at column x0 + 3 or x0 + 4
  // depending on row parity.
  auto panel = [&](int x0, int y0, int x1, int y1) {
    image.rect(x0, y0, x1, y1, p("woodD"));
    image.rect(x0 + 1, y0 + 1, x1, y1, p("woodHi"));
    image.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, p("wood"));
    for (int y = y0 + 2; y < y1 - 2; y += 3) image.set(x0 + 3 + (y % 2), y, p("woodHi"));
  };
  panel(3, 3, 19, 20);
  panel(3, 23, 10, 46);
  panel(12, 23, 19, 46);
  for (int y = 0; y < 50; ++y) image.set(0, y, p("woodD"));
  return image;
}

// width and height must be positive, because the knot positions are taken modulo them.
IndexImage paintGrain(const Paints& p, int width, int height, std::uint32_t seed) {
  // Long thin streaks along u, a few darker lines and the odd knot: quiet enough to
  // read as polished wood when seen close from the chair.
  IndexImage image(width, height, p("wood"));
  for (int y = 0; y < height; ++y) {
    const double drift = 1.5 * std::sin(y * 0.7 + seed);
    for (int x = 0; x < width; ++x) {
      // drift and the slow sin(x * 0.05) bend the stripes; line only passes 0.93 or -0.97 near a
      // crest or trough of the sine, which keeps the streaks thin.
      const double line = std::sin((y + drift * std::sin(x * 0.05)) * 1.3);
      // Keying on x / 5 makes a streak break in 5-texel runs wherever fleck is over its limit.
      const double fleck = hash01(seed, static_cast<std::uint32_t>(x / 5), static_cast<std::uint32_t>(y));
      int colour = p("wood");
      if (line > 0.93 && fleck < 0.8)
        colour = p("woodHi");
      else if (line < -0.97 && fleck < 0.5)
        colour = p("woodD");
      image.set(x, y, colour);
    }
  }
  // Two knots at hashed positions, each a three-texel dark bar with a lit texel above its middle.
  for (int knot = 0; knot < 2; ++knot) {
    const int kx =
        static_cast<int>(hash32(seed, 10, static_cast<std::uint32_t>(knot)) % static_cast<std::uint32_t>(width));
    const int ky =
        static_cast<int>(hash32(seed, 11, static_cast<std::uint32_t>(knot)) % static_cast<std::uint32_t>(height));
    image.rect(kx, ky, kx + 3, ky + 1, p("woodD"));
    image.set(kx + 1, ky - 1, p("woodHi"));
  }
  return image;
}

IndexImage paintShelfBack(const Paints& p) {
  IndexImage image(24, 56, p("woodD"));
  for (int y = 0; y < 56; ++y)
    for (int x = 0; x < 24; ++x)
      if (x % 6 == 0) image.set(x, y, p("gap"));
  return image;
}

// Pictures, top row first, framed by their geometry rather than in the image.
IndexImage paintMeadow(const Paints& p) {
  IndexImage image(40, 30, p("picSky"));
  for (int x = 0; x < 40; ++x) {
    // Each column gets a far hill top near row 13 and a near one near row 18; the near hill is
    // painted second, so it covers the far one.
    const int far = 13 + static_cast<int>(std::round(2.5 * std::sin(x * 0.16 + 1.0)));
    const int near = 18 + static_cast<int>(std::round(3.0 * std::sin(x * 0.11 + 3.2)));
    for (int y = far; y < 30; ++y) image.set(x, y, p("picHillD"));
    for (int y = near; y < 30; ++y) image.set(x, y, p("picHill"));
  }
  // Clouds, a sun, a lone tree and flowers.
  image.rect(6, 4, 13, 6, p("sheet"));
  image.rect(8, 3, 11, 4, p("sheet"));
  image.rect(24, 6, 29, 7, p("sheet"));
  image.rect(32, 3, 35, 6, p("quiltY"));
  image.rect(33, 2, 34, 7, p("quiltY"));
  image.rect(31, 4, 36, 5, p("quiltY"));
  image.rect(11, 12, 13, 17, p("woodD"));
  // The canopy is the ellipse (x - 12)^2 + 2 (y - 9)^2 < 22, wider than it is tall and set over
  // the trunk, with leafD on every third diagonal.
  for (int y = 5; y < 13; ++y)
    for (int x = 7; x < 17; ++x)
      if ((x - 12) * (x - 12) + (y - 9) * (y - 9) * 2 < 22) image.set(x, y, (x + y) % 3 == 0 ? p("leafD") : p("leaf"));
  // Flower tries fall on rows 20 to 29 and only recolour texels that still show the near hill, so
  // a try that hits the far hill or an earlier flower is dropped.
  for (int i = 0; i < 26; ++i) {
    const int x = static_cast<int>(hash32(41, static_cast<std::uint32_t>(i)) % 40);
    const int y = 20 + static_cast<int>(hash32(42, static_cast<std::uint32_t>(i)) % 10);
    if (image.at(x, y) == p("picHill"))
      image.set(x, y, i % 3 == 0 ? p("quiltR") : (i % 3 == 1 ? p("sheet") : p("quiltY")));
  }
  return image;
}

IndexImage paintPortrait(const Paints& p) {
  IndexImage image(24, 32, p("bookTeal"));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 24; ++x)
      if ((x + y) % 7 == 0) image.set(x, y, p("bookGreen"));
  // Fills each texel whose centre (x + 0.5, y + 0.5) lies inside the ellipse; later calls
  // overwrite earlier ones, so putting the face after the hair leaves the hair as a frame.
  auto ellipse = [&](double cx, double cy, double rx, double ry, int colour) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 24; ++x) {
        const double dx = (x + 0.5 - cx) / rx;
        const double dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) image.set(x, y, colour);
      }
  };
  ellipse(12, 30, 10, 9, p("bookPlum"));  // shoulders in a plum dress
  ellipse(12, 25, 2.2, 3, p("wallDot"));  // neck
  ellipse(12, 13, 6.5, 8, p("woodD"));    // hair
  ellipse(12, 15, 4.6, 6, p("wallDot"));  // face
  image.rect(8, 9, 16, 11, p("woodD"));   // fringe
  image.set(10, 14, p("gap"));
  image.set(14, 14, p("gap"));
  image.rect(11, 18, 14, 19, p("quiltR"));
  image.set(9, 16, p("catPink"));
  image.set(15, 16, p("catPink"));
  image.rect(9, 23, 16, 24, p("frameW"));  // a string of pearls
  return image;
}

IndexImage paintSunset(const Paints& p) {
  IndexImage image(40, 28, p("bookPlum"));
  const char* bands[] = {"bookPlum", "bookPlum", "quiltR", "quiltR", "bookOrange", "bookOrange", "rugGold"};
  for (int y = 0; y < 17; ++y) {
    // y * 7 / 17 spreads seven bands over 17 rows: row 5 gives 35 / 17 = 2, quiltR, and row 16
    // gives 6, rugGold.
    const int band = std::min(6, y * 7 / 17);
    for (int x = 0; x < 40; ++x) {
      int colour = p(bands[band]);
      // Dither the band edges so the sky reads as a soft gradient.
      if (band < 6 && (y * 7) % 17 > 13 && (x + y) % 2 == 0) colour = p(bands[band + 1]);
      image.set(x, y, colour);
    }
  }
  // The sun is a disc of radius about 5.5 centred on (20, 16); only rows up to 16 are tested, so
  // it sits as a half disc on the horizon.
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 40; ++x) {
      const double dx = x + 0.5 - 20;
      const double dy = y + 0.5 - 16;
      if (dx * dx + dy * dy < 30) image.set(x, y, p("quiltY"));
    }
  image.rect(0, 17, 40, 28, p("rugBlue"));
  for (int y = 17; y < 28; ++y)
    for (int x = 0; x < 40; ++x) {
      // The sun's reflection around x 20 narrows in half-width from 6 to 3, one step every three
      // rows, with every third diagonal left as water; elsewhere hash01 over 3-wide cells scatters
      // blue ripples.
      if (std::abs(x - 20) < 6 - (y - 17) / 3 && (x + y) % 3 != 0)
        image.set(x, y, p("bookOrange"));
      else if (hash01(51, static_cast<std::uint32_t>(x / 3), static_cast<std::uint32_t>(y)) < 0.12)
        image.set(x, y, p("bookBlue"));
    }
  for (int x = 0; x < 14; ++x) {
    // The headland covers columns 0 to 13 and peaks at row 11 above x 6, dropping one row for
    // every two columns.
    const int top = 11 + std::abs(x - 6) / 2;
    for (int y = top; y < 17; ++y) image.set(x, y, p("woodD"));
  }
  image.rect(27, 14, 31, 15, p("gap"));  // a little boat
  image.set(29, 12, p("gap"));
  image.set(29, 13, p("gap"));
  return image;
}

IndexImage paintSleepingCat(const Paints& p) {
  IndexImage image(32, 24, p("sheetD"));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x)
      if (y % 4 == 0) image.set(x, y, p("plaster"));
  // Same texel-centre ellipse fill as the portrait, drawn back to front over a ground striped with
  // plaster every fourth row.
  auto ellipse = [&](double cx, double cy, double rx, double ry, int colour) {
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) {
        const double dx = (x + 0.5 - cx) / rx;
        const double dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) image.set(x, y, colour);
      }
  };
  ellipse(16, 19, 14, 5, p("quiltR"));  // cushion
  ellipse(16, 18, 14, 1, p("quiltY"));
  ellipse(16, 14, 9, 5, p("catGrey"));     // curled body
  ellipse(18, 13, 5, 2.5, p("catWhite"));  // pale flank
  ellipse(9, 14, 4, 3.4, p("catGrey"));    // head
  image.set(7, 10, p("catGrey"));
  image.set(11, 10, p("catGrey"));
  image.set(7, 11, p("catPink"));
  image.set(11, 11, p("catPink"));
  image.rect(7, 14, 9, 15, p("catDark"));  // closed eyes
  image.rect(10, 14, 12, 15, p("catDark"));
  ellipse(20, 17.5, 7, 1.3, p("catDark"));  // tail wrapped round
  for (int x = 13; x < 22; x += 3) image.set(x, 11, p("catDark"));
  return image;
}

}  // namespace

// Paints every texture into set and stores the returned handles in RoomTextures; the room geometry
// uses them for its textured faces, such as the desk top, the shelf back and the book spines. The
// third argument is true for the images on upright surfaces and false for the floor, rug, quilt
// and desk top.
RoomTextures paintRoomTextures(const Paints& p, TextureSet& set) {
  RoomTextures t;
  // The two wall widths match the floor's 128 units across x and 160 along z; the different seeds
  // change only the panel flecks.
  t.wallNarrow = set.add("wall-narrow", paintWall(p, 128, 1), true);
  t.wallWide = set.add("wall-wide", paintWall(p, 160, 2), true);
  t.floor = set.add("floor-planks", paintFloor(p), false);
  t.rug = set.add("rug", paintRug(p), false);
  t.curtain = set.add("curtain", paintCurtain(p), true);
  t.quilt = set.add("quilt", paintQuilt(p), false);
  t.spines = set.add("book-spines", paintSpines(p), true);
  t.door = set.add("door", paintDoor(p), true);
  t.deskTop = set.add("wood-grain", paintGrain(p, 88, 34, 3), false);
  t.shelfBack = set.add("shelf-back", paintShelfBack(p), true);
  t.pictureCat = set.add("picture-cat", paintSleepingCat(p), true);
  t.pictureMeadow = set.add("picture-meadow", paintMeadow(p), true);
  t.picturePortrait = set.add("picture-portrait", paintPortrait(p), true);
  t.pictureSunset = set.add("picture-sunset", paintSunset(p), true);
  return t;
}

}  // namespace nook::bake
