#include "charts/LabelSpacing.h"

#include <algorithm>

namespace aw::charts {
namespace {

bool KeptLabelsApart(const std::vector<CTLabelExtent>& labels, std::size_t stride, double gap)
{
  for (std::size_t i = 0; i + stride < labels.size(); i += stride) {
    const CTLabelExtent &a = labels[i], &b = labels[i + stride];
    // Either order along the axis: the labels may run against it.
    if (std::min(a.high, b.high) + gap > std::max(a.low, b.low))
      return false;
  }
  return true;
}

} // namespace

int LabelStride(const std::vector<CTLabelExtent>& labels, double gap)
{
  std::size_t stride = 1;
  for (int k = 0; stride < labels.size(); ++k) {
    if (KeptLabelsApart(labels, stride, gap))
      break;
    stride = (k % 3 == 1 ? 5 : 2) * stride / (k % 3 == 1 ? 2 : 1); // 1, 2, 5, 10, 20, 50, …
  }
  return static_cast<int>(stride);
}

} // namespace aw::charts
