#pragma once
// A picture a document embeds. Its size is given in logical pixels at
// 96 per inch, so that the printed size does not depend on the screen the
// program runs on; each writer renders it at the resolution it needs.

#include <functional>
#include <string>

namespace aw::docs {

inline constexpr int kLogicalPixelsPerInch = 96;
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kTwipsPerLogicalPixel = kTwipsPerInch / kLogicalPixelsPerInch;

// The resolution a rendered picture gets at its printed size. The pictures
// are line art: hairlines of about 0.2 mm and labels from 7 pt. Drawn with
// anti-aliasing, 192 dots per inch resolve both on paper (a hairline spans
// about 1.5 dots, a label's stem 1.5 to 2); 300 would be plenty, but
// would make 2.4 times the pixels to encode and embed for no visible gain.
inline constexpr double kPrintDotsPerInch = 192;

class CTDocPicture
{
public:
  virtual ~CTDocPicture() = default;
  virtual int LogicalWidth() const = 0;
  virtual int LogicalHeight() const = 0;
  // The picture as PNG bytes, dScale device pixels per logical pixel;
  // empty when it cannot be rendered.
  virtual std::string RenderPng(double dScale) const = 0;
  // Starts RenderPng and answers a call that gives its bytes, so that a
  // writer can start all its pictures before it takes the first one's
  // bytes and a picture can be encoded while the next one is drawn. The
  // call owns what it needs: it may outlive the picture. By default the
  // picture is rendered at once.
  virtual std::function<std::string()> StartPng(double dScale) const
  {
    return [png = RenderPng(dScale)] { return png; };
  }
};

// The device pixels per logical pixel that give the picture the print
// resolution at a printed width of dWidthTwips.
inline double PrintScale(const CTDocPicture& picture, double dWidthTwips)
{
  return dWidthTwips / kTwipsPerInch * kPrintDotsPerInch / picture.LogicalWidth();
}

} // namespace aw::docs
