/*
 * Paints the help panel back to front: a dimming sheet over the whole frame, the panel, then the
 * text. Visibility is not checked here, so that is up to the caller.
 */
#include "app/platform/HelpOverlay.h"

#include <algorithm>

#include "app/platform/UiPainter.h"

namespace sc::app {

void HelpOverlay::Append(UiFrame& ui, FontAtlas* font,
                         const std::vector<std::string>& lines) const {
  UiPainter painter(ui, font);
  // 1 at a height of 720, 1.5 at 1080, and held at 0.6 below 432.
  const float scale = std::max(0.6f, ui.height / 720.f);
  const float size = 17 * scale, lineHeight = 23 * scale;
  const float width = std::min(ui.width - 40.f, 760 * scale);
  // The extra 2.5 lines are 0.6 above the heading, 1.4 for it and 0.5 below the last line.
  const float height = std::min(ui.height - 40.f, (lines.size() + 2.5f) * lineHeight);
  const Rect panel((ui.width - width) / 2, (ui.height - height) / 2, width, height);
  painter.FillRect(Rect(0, 0, static_cast<float>(ui.width), static_cast<float>(ui.height)),
                   Color(0, 0, 0, 0.35f));
  painter.FillRoundedRect(panel, 14 * scale, Color(0.08f, 0.09f, 0.12f, 0.92f));
  // The capped height can be too small for all the lines; the clip cuts off what runs past the
  // panel.
  painter.PushClip(panel);
  float y = panel.y + lineHeight * 0.6f;
  painter.DrawText({TextSpan{"Controls (F1 closes)", Color(1, 0.8f, 0.3f, 1), size * 1.15f, true}},
                   Rect(panel.x + 20 * scale, y, width - 40 * scale, lineHeight * 1.2f),
                   TextAlign::UpperLeft, false);
  y += lineHeight * 1.4f;
  for (const std::string& line : lines) {
    painter.DrawText(line, Rect(panel.x + 20 * scale, y, width - 40 * scale, lineHeight), size,
                     Color(0.92f, 0.94f, 0.97f, 1), TextAlign::UpperLeft, false);
    y += lineHeight;
  }
  painter.PopClip();
}

}  // namespace sc::app
