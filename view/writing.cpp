/*
 * Computes the desk props' pose from the animation time alone, so the viewer only advances t. The
 * sheet is carried along an arc after `pause`, the look eases over the next `look` seconds, and
 * writing starts at 4.6 s with one line per `line` seconds. Once leaving, time freezes at
 * leavingAt while departure sends the pen to rest and the sheet away.
 */
#include "view/writing.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"

namespace nook::view {

double smoothstep01(double u) {
  u = std::clamp(u, 0.0, 1.0);
  // 3u²−2u³ has zero slope at 0 and 1, and 0.5 maps to 0.5.
  return 3 * u * u - 2 * u * u * u;
}

WritingPose writingPose(const Writing& w) {
  const WritingConstants& k = writing;
  const double tau = w.leavingAt.value_or(w.t);
  WritingPose out;

  const double n = smoothstep01((tau - k.pause) / k.carry);
  out.sheet = w.pile + (w.spot - w.pile) * n;
  // The sheet rises by `arc` at mid-carry; subtracting lifts it, since y grows downward.
  out.sheet.y -= k.arc * std::sin(pi * n);
  out.sheetYaw = w.pileYaw + (k.sheetYaw - w.pileYaw) * n;

  const double writingStart = k.pause + k.carry + k.look;  // 4.6 s
  const double c = std::max(0.0, tau - writingStart);
  const double lineNumber = std::floor(c / k.line);
  const double u = std::fmod(c, k.line) / k.line;
  const double cs = std::cos(k.sheetYaw), sn = std::sin(k.sheetYaw);
  // Even lines sit at firstLine and odd lines lineGap further on, rotated by sheetYaw about the
  // spot.
  const glm::dvec2 local{-k.lineLength / 2, k.firstLine - std::fmod(lineNumber, 2.0) * k.lineGap};
  const glm::dvec3 start{w.spot.x + local.x * cs - local.y * sn, w.spot.y - 0.05,
                         w.spot.z + local.x * sn + local.y * cs};
  const glm::dvec3 tip{start.x + u * k.lineLength * cs, start.y - k.lift * std::max(0.0, std::sin(k.tapRate * c)),
                       start.z + u * k.lineLength * sn + k.wobble * std::sin(k.wobbleRate * c)};
  out.look = smoothstep01((tau - (k.pause + k.carry)) / k.look);
  out.penShown = tau >= writingStart;

  out.departure = w.leavingAt ? smoothstep01((w.t - *w.leavingAt) / k.leave) : 0;
  out.pen = tip + (w.rest - tip) * out.departure;
  out.penYaw = k.penYaw;
  out.sheet += k.away * out.departure;
  return out;
}

}  // namespace nook::view
