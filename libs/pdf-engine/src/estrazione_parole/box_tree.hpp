#pragma once
// A static tree over boxes, built once: the boxes are packed into leaves of neighbours (sorted
// into vertical slabs by their centres, then by height within a slab) and the leaves into nodes
// the same way, so a question about a region visits only the branches whose boxes reach it.
// Building costs n log n; a question costs about log n plus what it finds.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velocarta::estrazione_parole {

// A closed box, lo <= hi on both axes.
struct FloatBox {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
};

class BoxTree {
  public:
    BoxTree() = default;
    // Box i is item i. A box with a coordinate that is not finite is kept aside and offered to
    // every question, so no item is ever missed whatever its coordinates.
    explicit BoxTree(const std::vector<FloatBox>& boxes);

    // Appends to `found` every item whose box meets `region` (edges included), in no order;
    // items kept aside are appended whatever the region.
    void meeting(const FloatBox& region, std::vector<std::uint32_t>& found) const;

  private:
    struct Node {
        FloatBox box;
        std::uint32_t first = 0;  // first child node, or first entry of `items_` for a leaf
        std::uint32_t count = 0;
        bool leaf = false;
    };
    std::vector<Node> nodes_;  // the root last
    std::vector<std::uint32_t> items_;
    std::vector<FloatBox> item_boxes_;  // in `items_` order
    std::vector<std::uint32_t> aside_;
};

}  // namespace velocarta::estrazione_parole
