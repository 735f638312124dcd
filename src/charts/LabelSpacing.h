#pragma once
// Labels that would run together along an axis or a curve family: which of
// them to keep so that neighbours stay apart.

#include <vector>

namespace aw::charts {

// Where a label lies along the direction its neighbours follow, px.
struct CTLabelExtent
{
  double low = 0, high = 0;
};

// The smallest step of 1, 2, 5, 10, 20, 50 … such that the labels kept at
// that step (the first, then every step-th, in the given order) lie at least
// `gap` px apart. The labels are given in order along the axis.
int LabelStride(const std::vector<CTLabelExtent>& labels, double gap);

} // namespace aw::charts
