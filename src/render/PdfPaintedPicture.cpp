#include "render/PdfPaintedPicture.h"

#include "render/PngEncoding.h"

#include <QPainter>

#include <cmath>

namespace aw::render {

QImage CTPaintedPicture::RenderImage(double dScale) const
{
  const int width = int(std::lround(LogicalWidth() * dScale));
  const int height = int(std::lround(LogicalHeight() * dScale));
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(Qt::white);
  image.setDotsPerMeterX(int(std::lround(dScale * docs::kLogicalPixelsPerInch / 0.0254)));
  image.setDotsPerMeterY(image.dotsPerMeterX());
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(double(width) / LogicalWidth(), double(height) / LogicalHeight());
    paint(painter);
  }
  return image;
}

std::string CTPaintedPicture::RenderPng(double dScale) const
{
  return EncodePng(RenderImage(dScale));
}

std::function<std::string()> CTPaintedPicture::StartPng(double dScale) const
{
  QImage image = RenderImage(dScale);
  if (image.isNull()) return [] { return std::string(); };
  return StartPngEncoding(std::move(image));
}

} // namespace aw::render
