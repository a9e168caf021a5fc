#include "estrazione_parole/box_tree.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace velocarta::estrazione_parole {

namespace {

constexpr std::size_t FANOUT = 16;

bool finite(const FloatBox& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

bool meets(const FloatBox& a, const FloatBox& b) {
    return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0;
}

void add(FloatBox& box, const FloatBox& other) {
    box.x0 = std::min(box.x0, other.x0);
    box.y0 = std::min(box.y0, other.y0);
    box.x1 = std::max(box.x1, other.x1);
    box.y1 = std::max(box.y1, other.y1);
}

// Centres in double precision: the sum of two large finite floats may overflow a float.
double centre_x(const FloatBox& b) {
    return (double{b.x0} + double{b.x1}) / 2;
}
double centre_y(const FloatBox& b) {
    return (double{b.y0} + double{b.y1}) / 2;
}

// The order that packs the boxes into runs of FANOUT neighbours: vertical slabs by centre x,
// each slab by centre y.
std::vector<std::uint32_t> packing_order(const std::vector<FloatBox>& boxes) {
    std::vector<std::uint32_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    const auto by = [&](double (*centre)(const FloatBox&)) {
        return [&boxes, centre](std::uint32_t a, std::uint32_t b) {
            return centre(boxes[a]) < centre(boxes[b]);
        };
    };
    std::sort(order.begin(), order.end(), by(centre_x));
    const std::size_t runs = (boxes.size() + FANOUT - 1) / FANOUT;
    const auto slabs = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(runs))));
    const std::size_t per_slab = std::max<std::size_t>(1, (runs + slabs - 1) / slabs) * FANOUT;
    for (std::size_t start = 0; start < order.size(); start += per_slab) {
        const auto end =
            order.begin() + static_cast<std::ptrdiff_t>(std::min(order.size(), start + per_slab));
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(start), end, by(centre_y));
    }
    return order;
}

}  // namespace

BoxTree::BoxTree(const std::vector<FloatBox>& boxes) {
    std::vector<FloatBox> kept;
    std::vector<std::uint32_t> kept_items;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        if (finite(boxes[i])) {
            kept.push_back(boxes[i]);
            kept_items.push_back(i);
        } else {
            aside_.push_back(i);
        }
    }
    if (kept.empty()) return;
    for (const auto k : packing_order(kept)) {
        items_.push_back(kept_items[k]);
        item_boxes_.push_back(kept[k]);
    }

    for (std::size_t first = 0; first < items_.size(); first += FANOUT) {
        Node leaf;
        leaf.leaf = true;
        leaf.first = static_cast<std::uint32_t>(first);
        leaf.count = static_cast<std::uint32_t>(std::min(FANOUT, items_.size() - first));
        leaf.box = item_boxes_[first];
        for (std::size_t i = first; i < first + leaf.count; ++i) add(leaf.box, item_boxes_[i]);
        nodes_.push_back(leaf);
    }
    // Each level is put in packing order before its parents are made; nothing refers to a level
    // until then, and a node's own children travel with it.
    std::size_t begin = 0;
    std::size_t end = nodes_.size();
    while (end - begin > 1) {
        std::vector<FloatBox> level_boxes;
        for (std::size_t i = begin; i < end; ++i) level_boxes.push_back(nodes_[i].box);
        std::vector<Node> level;
        for (const auto k : packing_order(level_boxes)) level.push_back(nodes_[begin + k]);
        std::copy(level.begin(), level.end(), nodes_.begin() + static_cast<std::ptrdiff_t>(begin));
        for (std::size_t first = begin; first < end; first += FANOUT) {
            Node parent;
            parent.first = static_cast<std::uint32_t>(first);
            parent.count = static_cast<std::uint32_t>(std::min(FANOUT, end - first));
            parent.box = nodes_[first].box;
            for (std::size_t i = first; i < first + parent.count; ++i)
                add(parent.box, nodes_[i].box);
            nodes_.push_back(parent);
        }
        begin = end;
        end = nodes_.size();
    }
}

void BoxTree::meeting(const FloatBox& region, std::vector<std::uint32_t>& found) const {
    found.insert(found.end(), aside_.begin(), aside_.end());
    // A region with a NaN meets nothing by comparison, yet may be what a caller asks about:
    // every item is offered and the caller's own test decides.
    if (std::isnan(region.x0) || std::isnan(region.y0) || std::isnan(region.x1) ||
        std::isnan(region.y1)) {
        found.insert(found.end(), items_.begin(), items_.end());
        return;
    }
    if (nodes_.empty() || !meets(nodes_.back().box, region)) return;
    // Depth first: at most FANOUT - 1 siblings wait on each level, and 32-bit item numbers make
    // at most eight levels.
    std::array<std::uint32_t, 8 * FANOUT + 1> pending{};
    std::size_t waiting = 0;
    pending[waiting++] = static_cast<std::uint32_t>(nodes_.size() - 1);
    while (waiting > 0) {
        const Node& node = nodes_[pending[--waiting]];
        for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
            if (node.leaf) {
                if (meets(item_boxes_[i], region)) found.push_back(items_[i]);
            } else if (meets(nodes_[i].box, region)) {
                pending[waiting++] = i;
            }
        }
    }
}

}  // namespace velocarta::estrazione_parole
