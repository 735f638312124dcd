#include "render/PngEncoding.h"

#include <png.h>

#include <algorithm>
#include <future>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

namespace aw::render {
namespace {

// Measured on the report's charts: level 3 with the "up" filter gives files
// about 10 % larger than libpng's defaults at a third of the time.
constexpr int kDeflateLevel = 3;

void AppendBytes(png_structp png, png_bytep data, png_size_t size)
{
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void FlushNothing(png_structp) {}

// Only trivially destructible locals here: libpng reports errors by
// longjmp back to the setjmp below.
bool WriteRows(png_structp png, png_infop info, const QImage& image, unsigned char* row)
{
  if (setjmp(png_jmpbuf(png))) return false;
  const int width = image.width();
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
    png_set_pHYs(png, info, png_uint_32(image.dotsPerMeterX()), png_uint_32(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, kDeflateLevel);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<unsigned char>(qRed(pixels[x]));
      row[3 * x + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
      row[3 * x + 2] = static_cast<unsigned char>(qBlue(pixels[x]));
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

std::counting_semaphore<>& Workers()
{
  static std::counting_semaphore<> workers(std::max<std::ptrdiff_t>(1, std::thread::hardware_concurrency()));
  return workers;
}

} // namespace

std::string EncodePng(const QImage& image)
{
  if (image.isNull()) return {};
  const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::string bytes;
  std::vector<unsigned char> row(std::size_t(rgb.width()) * 3);
  bool written = false;
  if (info) {
    png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
    written = WriteRows(png, info, rgb, row.data());
  }
  png_destroy_write_struct(&png, &info);
  return written ? bytes : std::string();
}

std::function<std::string()> StartPngEncoding(QImage image)
{
  Workers().acquire();
  std::shared_future<std::string> bytes;
  try {
    bytes = std::async(std::launch::async, [image] {
      struct Release { ~Release() { Workers().release(); } } release;
      return EncodePng(image);
    }).share();
  } catch (const std::system_error&) { // no thread to be had: encode here
    Workers().release();
    return [png = EncodePng(image)] { return png; };
  }
  return [bytes] { return bytes.get(); };
}

} // namespace aw::render
