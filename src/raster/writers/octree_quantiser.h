// The octree colour quantiser that reduces true-colour pictures to a palette
// of at most 256 colours for the palette formats (PNG, GIF, BMP, TIFF).
#pragma once
#ifndef KAVRIX_BUILDING
#error "octree_quantiser.h is internal to the Kavrix library"
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrix {

inline constexpr int kOctreeDepth = 8;       // leaves sit at level 8, one per 24-bit colour
inline constexpr int kOctreeMaxLeaves = 256; // the palette size
inline constexpr std::int32_t kNoNode = -1;

// One node of the colour octree. Nodes live in the tree's pool and refer to
// each other by pool index. Counts and sums are 64-bit: a page of one colour
// has far more than 2^31 / 255 pixels, and 32-bit sums would wrap.
struct OctreeNode {
    std::uint64_t pixelCount; // pixels summed into the node (leaves)
    std::uint64_t redSum, greenSum, blueSum;
    std::uint8_t level;         // 0 (root) to 8
    std::uint8_t isLeaf;        // 1 for a leaf
    std::uint8_t paletteIndex;  // palette entry of a leaf
    std::int32_t children[8];   // child per octant, kNoNode when absent
    std::int32_t nextReducible; // next inner node of the same level in its reducible list
};

struct Octree {
    std::vector<OctreeNode> nodes;    // the pool
    std::vector<std::int32_t> unused; // pool entries of deleted nodes
    std::int32_t root = kNoNode;
    int leafCount = 0;
    // Per level, the inner nodes not yet reduced, most recently created first.
    std::int32_t reducible[kOctreeDepth + 1] = {kNoNode, kNoNode, kNoNode, kNoNode, kNoNode,
                                                kNoNode, kNoNode, kNoNode, kNoNode};
};

// Starts an empty tree with its root; false when memory is missing.
[[nodiscard]] bool start_octree(Octree &tree);

// Creates a zero-filled node of the level: a leaf at level 8 (counted), else
// an inner node at the front of its level's reducible list. kNoNode when
// memory is missing.
std::int32_t qqoctnew(Octree &tree, int level);

// Adds count pixels of one colour and reduces the tree while it has more
// than 256 leaves. A colour whose node cannot be made is dropped and later
// maps to index 0.
void qqoctadd(Octree &tree, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint64_t count);

// Turns the most recently created inner node of the deepest level that has
// one into a leaf holding the counts and sums of its children.
void qqoctrdc(Octree &tree);

// Gives the leaves their palette entries in depth-first order, children in
// octant order, with the mean colour of their pixels; entries beyond the
// leaves are black. Returns the number of entries used.
int qqoctvlt(Octree &tree, std::uint8_t *red, std::uint8_t *green, std::uint8_t *blue);

// The palette entry of a colour: the leaf its octants lead to, 0 when the
// path ends before a leaf.
std::uint8_t qqoctclr(const Octree &tree, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Frees the tree.
void qqoctdel(Octree &tree);

// Adds n red, green, blue triples, and gives n triples their palette entries.
void add_colours(Octree &tree, const std::uint8_t *rgb, std::size_t n);
void map_colours(const Octree &tree, const std::uint8_t *rgb, std::size_t n, std::uint8_t *out);

// Quantises width x height red, green, blue triples into one palette index
// per pixel and a palette of 256 entries (red, green, blue arrays). 0, or
// -2 when memory is missing.
[[nodiscard]] int qqquant(const std::uint8_t *rgb, int width, int height, std::uint8_t *indices,
                          std::uint8_t *red, std::uint8_t *green, std::uint8_t *blue);

} // namespace kavrix
