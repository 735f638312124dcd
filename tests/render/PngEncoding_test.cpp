#include "render/PdfOutput.h"
#include "render/PdfSampleFigure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace aw::render {
namespace {

QImage Decoded(const std::string& png)
{
  return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG").convertToFormat(QImage::Format_RGB32);
}

// A drawn picture comes back from its PNG pixel for pixel, colours in
// their channels, with the resolution it was drawn at.
TEST(PngEncoding, PaintedPicturesEncodeWithoutLoss)
{
  EnsureGuiApplication();
  const CTSampleFigure figure;
  const QImage drawn = figure.RenderImage(2.0);
  ASSERT_EQ(drawn.size(), QSize(640, 360));
  const QImage decoded = Decoded(figure.RenderPng(2.0));
  EXPECT_TRUE(decoded == drawn);
  EXPECT_EQ(decoded.dotsPerMeterX(), drawn.dotsPerMeterX());
  EXPECT_EQ(decoded.dotsPerMeterY(), drawn.dotsPerMeterY());
  EXPECT_TRUE(figure.RenderPng(0.0).empty());
}

// More pictures than the machine has cores, started at once from
// pictures that are gone by then and taken last first: each call still
// gives the bytes of its own picture.
TEST(PngEncoding, PicturesStartedTogetherEachGetTheirOwnBytes)
{
  EnsureGuiApplication();
  const int count = 2 * int(std::max(1u, std::thread::hardware_concurrency())) + 1;
  const auto scale = [](int i) { return 0.5 + 0.25 * i; };
  std::vector<std::function<std::string()>> started;
  for (int i = 0; i < count; ++i) started.push_back(CTSampleFigure().StartPng(scale(i)));
  for (int i = count - 1; i >= 0; --i) EXPECT_EQ(started[std::size_t(i)](), CTSampleFigure().RenderPng(scale(i))) << "picture " << i;
}

} // namespace
} // namespace aw::render
