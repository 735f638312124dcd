#pragma once
// One check for every chart and graph drawing: every coordinate lies inside
// the drawing, and everything tagged as content lies inside the plot.

#include "charts/DisplayList.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace aw::test {

struct PlotBox
{
  int left = 0, top = 0, right = 0, bottom = 0;
};

inline void ExpectDrawingInside(const charts::DisplayList& list, const PlotBox& plot, std::string_view contentPrefix)
{
  for (const charts::DLPrimitive& p : list.items) {
    const bool bContent = !contentPrefix.empty() && p.tag.starts_with(contentPrefix);
    for (const charts::DLPoint& d : p.points) {
      EXPECT_TRUE(d.x >= 0 && d.x <= list.width && d.y >= 0 && d.y <= list.height)
        << p.tag << " " << p.text << " at " << d.x << ", " << d.y;
      if (bContent) {
        EXPECT_TRUE(d.x >= plot.left && d.x <= plot.right && d.y >= plot.top && d.y <= plot.bottom)
          << p.tag << " at " << d.x << ", " << d.y;
      }
    }
    if (p.kind == charts::DLKind::Text) {
      EXPECT_EQ(p.text.find("nan"), std::string::npos) << p.text;
    }
  }
}

// The box of a text as drawn, px.
inline PlotBox TextBox(const charts::DLPrimitive& p, const charts::CTTextMetrics& metrics)
{
  const charts::DLPoint& a = p.points.front();
  return {a.x, a.y, a.x + metrics.TextWidth(p.font, p.text), a.y + metrics.TextHeight(p.font, p.text)};
}

// The texts of the drawing, as "text" and its box, that overlap another text
// or come nearer than `gap` px beside it on one line; blank texts and texts
// tagged with `skipTag` at the start are left out.
inline std::string OverlappingTexts(const charts::DisplayList& list, const charts::CTTextMetrics& metrics, int gap = 0,
                                    std::string_view skipTag = {})
{
  std::vector<const charts::DLPrimitive*> texts;
  for (const charts::DLPrimitive& p : list.items)
    if (p.kind == charts::DLKind::Text && p.text.find_first_not_of(' ') != std::string::npos &&
        (skipTag.empty() || !p.tag.starts_with(skipTag)))
      texts.push_back(&p);
  std::string found;
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const PlotBox a = TextBox(*texts[i], metrics), b = TextBox(*texts[j], metrics);
      if (a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom && b.top < a.bottom)
        found += "\"" + texts[i]->text + "\" and \"" + texts[j]->text + "\"; ";
    }
  return found;
}

} // namespace aw::test
