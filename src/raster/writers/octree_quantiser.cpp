// The octree colour quantiser. Every colour is inserted along the octants of
// its bits, most significant first, down to a leaf at level 8; while the tree
// has more than 256 leaves, the most recently created inner node of the
// deepest level is folded into a leaf. The palette is the mean colour of
// each leaf; a pixel takes the palette entry of the leaf its colour leads to.

#include "raster/writers/octree_quantiser.h"

#include <algorithm>
#include <new>

namespace kavrix {

namespace {

// Every inner node lies on the path of at least one leaf, and a leaf has at
// most 8 ancestors, so a tree of 257 leaves holds at most 1 + 7 x 257 inner
// nodes: the pool never needs more than this.
constexpr std::size_t kPoolReserve = 1 + 8 * (kOctreeMaxLeaves + 1);

int octant(std::uint8_t r, std::uint8_t g, std::uint8_t b, int level)
{
    const int bit = 7 - level;
    return (((r >> bit) & 1) << 2) | (((g >> bit) & 1) << 1) | ((b >> bit) & 1);
}

void delete_node(Octree &tree, std::int32_t n)
{
    if (tree.nodes[static_cast<std::size_t>(n)].isLeaf == 1) --tree.leafCount;
    // The list has the pool's capacity; should it have to grow and fail, the
    // entry is only lost to reuse.
    try {
        tree.unused.push_back(n);
    } catch (const std::bad_alloc &) {
    }
}

void assign_entries(Octree &tree, std::int32_t n, int &next, std::uint8_t *red, std::uint8_t *green,
                    std::uint8_t *blue)
{
    OctreeNode &node = tree.nodes[static_cast<std::size_t>(n)];
    if (node.isLeaf == 1) {
        const int entry = next++;
        node.paletteIndex = static_cast<std::uint8_t>(entry);
        const std::uint64_t count = std::max<std::uint64_t>(node.pixelCount, 1);
        red[entry] = static_cast<std::uint8_t>(node.redSum / count);
        green[entry] = static_cast<std::uint8_t>(node.greenSum / count);
        blue[entry] = static_cast<std::uint8_t>(node.blueSum / count);
        return;
    }
    for (const std::int32_t child : node.children)
        if (child != kNoNode && next < kOctreeMaxLeaves)
            assign_entries(tree, child, next, red, green, blue);
}

} // namespace

bool start_octree(Octree &tree)
{
    qqoctdel(tree);
    try {
        tree.nodes.reserve(kPoolReserve);
        tree.unused.reserve(kPoolReserve);
    } catch (const std::bad_alloc &) {
        return false;
    }
    tree.root = qqoctnew(tree, 0);
    return tree.root != kNoNode;
}

std::int32_t qqoctnew(Octree &tree, int level)
{
    std::int32_t n;
    if (!tree.unused.empty()) {
        n = tree.unused.back();
        tree.unused.pop_back();
    } else {
        try {
            tree.nodes.emplace_back();
        } catch (const std::bad_alloc &) {
            return kNoNode;
        }
        n = static_cast<std::int32_t>(tree.nodes.size() - 1);
    }
    OctreeNode &node = tree.nodes[static_cast<std::size_t>(n)];
    node = OctreeNode{};
    node.level = static_cast<std::uint8_t>(level);
    std::fill(std::begin(node.children), std::end(node.children), kNoNode);
    node.nextReducible = kNoNode;
    if (level == kOctreeDepth) {
        node.isLeaf = 1;
        ++tree.leafCount;
    } else {
        node.nextReducible = tree.reducible[level];
        tree.reducible[level] = n;
    }
    return n;
}

void qqoctadd(Octree &tree, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint64_t count)
{
    std::int32_t n = tree.root;
    if (n == kNoNode) return;
    while (tree.nodes[static_cast<std::size_t>(n)].isLeaf == 0) {
        const int level = tree.nodes[static_cast<std::size_t>(n)].level;
        const int k = octant(r, g, b, level);
        std::int32_t child = tree.nodes[static_cast<std::size_t>(n)].children[k];
        if (child == kNoNode) {
            child = qqoctnew(tree, level + 1);
            if (child == kNoNode) return;
            tree.nodes[static_cast<std::size_t>(n)].children[k] = child;
        }
        n = child;
    }
    OctreeNode &leaf = tree.nodes[static_cast<std::size_t>(n)];
    leaf.pixelCount += count;
    leaf.redSum += count * r;
    leaf.greenSum += count * g;
    leaf.blueSum += count * b;
    while (tree.leafCount > kOctreeMaxLeaves) qqoctrdc(tree);
}

void qqoctrdc(Octree &tree)
{
    int level = kOctreeDepth - 1;
    while (level > 0 && tree.reducible[level] == kNoNode) --level;
    const std::int32_t n = tree.reducible[level];
    if (n == kNoNode) return;
    OctreeNode &node = tree.nodes[static_cast<std::size_t>(n)];
    tree.reducible[level] = node.nextReducible;
    node.nextReducible = kNoNode;
    // The children of the deepest reducible level are leaves: an inner child
    // would sit in a deeper list that is not empty.
    for (std::int32_t &child : node.children) {
        if (child == kNoNode) continue;
        const OctreeNode &c = tree.nodes[static_cast<std::size_t>(child)];
        node.pixelCount += c.pixelCount;
        node.redSum += c.redSum;
        node.greenSum += c.greenSum;
        node.blueSum += c.blueSum;
        delete_node(tree, child);
        child = kNoNode;
    }
    node.isLeaf = 1;
    ++tree.leafCount;
}

int qqoctvlt(Octree &tree, std::uint8_t *red, std::uint8_t *green, std::uint8_t *blue)
{
    std::fill(red, red + kOctreeMaxLeaves, 0);
    std::fill(green, green + kOctreeMaxLeaves, 0);
    std::fill(blue, blue + kOctreeMaxLeaves, 0);
    int next = 0;
    if (tree.root != kNoNode) assign_entries(tree, tree.root, next, red, green, blue);
    return next;
}

std::uint8_t qqoctclr(const Octree &tree, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::int32_t n = tree.root;
    while (n != kNoNode) {
        const OctreeNode &node = tree.nodes[static_cast<std::size_t>(n)];
        if (node.isLeaf == 1) return node.paletteIndex;
        n = node.children[octant(r, g, b, node.level)];
    }
    return 0;
}

void qqoctdel(Octree &tree)
{
    tree.nodes = {};
    tree.unused = {};
    tree.root = kNoNode;
    tree.leafCount = 0;
    std::fill(std::begin(tree.reducible), std::end(tree.reducible), kNoNode);
}

void add_colours(Octree &tree, const std::uint8_t *rgb, std::size_t n)
{
    // Runs of one colour go in at once: the same as one by one, since a
    // colour already in the tree adds no leaf.
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t *c = rgb + 3 * i;
        std::size_t run = 1;
        while (i + run < n && std::equal(c, c + 3, c + 3 * run)) ++run;
        qqoctadd(tree, c[0], c[1], c[2], run);
        i += run;
    }
}

void map_colours(const Octree &tree, const std::uint8_t *rgb, std::size_t n, std::uint8_t *out)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t *c = rgb + 3 * i;
        out[i] =
            i > 0 && std::equal(c, c + 3, c - 3) ? out[i - 1] : qqoctclr(tree, c[0], c[1], c[2]);
    }
}

int qqquant(const std::uint8_t *rgb, int width, int height, std::uint8_t *indices,
            std::uint8_t *red, std::uint8_t *green, std::uint8_t *blue)
{
    if (width <= 0 || height <= 0) return 0;
    Octree tree;
    if (!start_octree(tree)) return -2;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    add_colours(tree, rgb, n);
    qqoctvlt(tree, red, green, blue);
    map_colours(tree, rgb, n, indices);
    qqoctdel(tree);
    return 0;
}

} // namespace kavrix
