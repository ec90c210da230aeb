// The boot screen's pixel picture: a cat on a window sill looking out at a night sky. It is
// 42 by 30 art pixels (the view box 3 0 42 30 of the original drawing) and is composed on the
// CPU; the boot screen uploads it and enlarges it with hard pixel edges.
//
// Three things move, each in whole steps: the seven stars twinkle in three groups (2.4 s cycle,
// the groups 0.8 s apart), one lit window in the roofline flickers on a 5 s cycle, and the cat's
// tail swaps between two shapes every 0.9 s.
#pragma once

#include <array>

#include "ui/motion.h"
#include "ui/rgba_image.h"

namespace nook::ui {

inline constexpr int bootPictureWidth = 42;
inline constexpr int bootPictureHeight = 30;

// Everything that changes between frames of the picture; equal frames draw equal pictures, so
// the boot screen re-uploads only when this changes.
struct BootPictureFrame {
  std::array<int, 3> starStep{0, 0, 0};  // per star group: 0 bright, 1 faint, 2 half
  bool windowLit = true;
  int tail = 0;  // 0 or 1: which of the two tail shapes shows
  bool operator==(const BootPictureFrame&) const = default;
};

// The frame at `ms` milliseconds since the boot screen appeared. Reduced motion holds the first
// pose: bright stars, lit window, first tail shape.
BootPictureFrame bootPictureFrame(double ms, Motion motion);

RgbaImage drawBootPicture(const BootPictureFrame& frame);

// Where the art's fixed features are, for tests and for anyone placing things over the picture.
struct BootStar {
  int x = 0;
  int y = 0;
  int group = 0;
};
const std::array<BootStar, 7>& bootStars();
struct ArtPixel {
  int x = 0;
  int y = 0;
};
const std::array<ArtPixel, 2>& bootLitWindow();
// Pixels of tail shape 0 or 1; the shapes share their upper part.
const std::array<ArtPixel, 8>& bootTail(int shape);

}  // namespace nook::ui
