#pragma once
// The box algebra of merging findings: areas, intersections, the area a list of boxes covers,
// and the difference of boxes, all in page points and double precision. Boxes that only touch
// along an edge do not overlap.
#include <span>
#include <vector>

#include "testo/rettangolo.hpp"

namespace velocarta::merging {

using testo::DocumentRect;

// (x1 - x0) × (y1 - y0), as it stands: 0 or less for an empty box.
double area(const DocumentRect& r);

// w × h of the common part, 0 unless both w and h are positive.
double intersection_area(const DocumentRect& a, const DocumentRect& b);

// The sum of the intersection areas of `r` with each box (overlapping boxes count each time).
double covered_area(const DocumentRect& r, std::span<const DocumentRect> boxes);

// The sum of the boxes' areas (overlapping boxes count twice).
double summed_area(std::span<const DocumentRect> boxes);

// The area of the region at least one box with a positive area covers, each point once.
double union_area(std::span<const DocumentRect> boxes);

// `r` without `s`: [r] when they do not overlap, otherwise up to four strips in this order: left
// and right (r's full height), top and bottom (the overlap's width).
std::vector<DocumentRect> rect_minus(const DocumentRect& r, const DocumentRect& s);

// The same region in fewer boxes: boxes of one row (equal y0 and y1) or one column (equal x0 and
// x1) that touch or overlap become their bounding box, until no two do.
std::vector<DocumentRect> coalesce_rects(std::vector<DocumentRect> boxes);

// What is left of `r` once every subtrahend is taken away in turn, coalesced; empty when covered.
std::vector<DocumentRect> uncovered_parts(const DocumentRect& r,
                                          std::span<const DocumentRect> subtrahends);

}  // namespace velocarta::merging
