#pragma once
// PNG bytes of rendered pictures, made for speed: a document embeds several
// large pictures, and encoding them was most of the time a report took.
// Qt's own writer lets libpng try all five row filters on every row; line
// art compresses nearly as well with the "up" filter alone and a fast
// deflate level, in about a third of the time. The encodings of several
// pictures run side by side on the machine's cores.

#include <QImage>

#include <functional>
#include <string>

namespace aw::render {

// The image (no alpha) as an 8-bit RGB PNG that states its resolution;
// empty when it cannot be encoded.
std::string EncodePng(const QImage& image);

// Starts EncodePng on a worker thread and answers a call that waits for
// the bytes. At most as many images are encoded at once as the machine has
// cores: the call that would start one more waits until a worker is free,
// so that rendered images do not pile up in memory.
std::function<std::string()> StartPngEncoding(QImage image);

} // namespace aw::render
