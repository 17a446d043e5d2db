#include "platform/png/huffman_code.h"

#include <algorithm>
#include <array>

namespace charvo::huffman {

namespace {

// Huffman codes go out most significant bit first, so they are stored
// reversed for the bit writer.
constexpr std::uint32_t Reversed(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i, code >>= 1)
        reversed = (reversed << 1) | (code & 1);
    return reversed;
}

}  // namespace

void CodeLengths(const std::uint32_t* frequencies, int count, int limit, std::uint8_t* lengths) {
    struct Node {
        std::uint32_t weight;
        int parent;
    };
    std::array<int, kMaxSymbols> symbols{};
    int used = 0;
    for (int s = 0; s < count; ++s) {
        lengths[s] = 0;
        if (frequencies[s] != 0) symbols[used++] = s;
    }
    for (int s = 0; used < 2; ++s) {
        if (frequencies[s] == 0) symbols[used++] = s;
    }
    std::sort(symbols.begin(), symbols.begin() + used, [&](int a, int b) {
        return frequencies[a] != frequencies[b] ? frequencies[a] < frequencies[b] : a < b;
    });
    // Leaves 0..used-1 in rising weight, then the inner nodes in the order
    // made, which is rising weight too: two queues, no heap.
    std::array<Node, 2 * kMaxSymbols> nodes{};
    for (int i = 0; i < used; ++i)
        nodes[i] = Node{std::max<std::uint32_t>(frequencies[symbols[i]], 1), -1};
    int nextLeaf = 0;
    int nextInner = used;
    int made = used;
    auto takeLightest = [&]() {
        if (nextLeaf < used &&
            (nextInner == made || nodes[nextLeaf].weight <= nodes[nextInner].weight))
            return nextLeaf++;
        return nextInner++;
    };
    while (made < 2 * used - 1) {
        const int a = takeLightest();
        const int b = takeLightest();
        nodes[made] = Node{nodes[a].weight + nodes[b].weight, -1};
        nodes[a].parent = made;
        nodes[b].parent = made;
        ++made;
    }
    // Depths from the root down: a parent is always made after its children.
    std::array<int, 2 * kMaxSymbols> depth{};
    depth[made - 1] = 0;
    std::array<int, kMaxLength + 1> perLength{};
    int overflow = 0;
    for (int n = made - 2; n >= 0; --n) {
        depth[n] = depth[nodes[n].parent] + 1;
        if (n < used) {
            if (depth[n] > limit) ++overflow;
            ++perLength[std::min(depth[n], limit)];
        }
    }
    // Codes cut to the limit leave the code over-full: each step takes one
    // code of the longest length back and splits a shorter code in two.
    if (overflow > 0) {
        std::uint32_t total = 0;
        for (int l = 1; l <= limit; ++l)
            total += static_cast<std::uint32_t>(perLength[l]) << (limit - l);
        while (total > (1u << limit)) {
            --perLength[limit];
            for (int l = limit - 1; l > 0; --l) {
                if (perLength[l] != 0) {
                    --perLength[l];
                    perLength[l + 1] += 2;
                    break;
                }
            }
            --total;
        }
    }
    // The longest codes to the rarest symbols.
    int length = limit;
    for (int i = 0; i < used; ++i) {
        while (perLength[length] == 0)
            --length;
        --perLength[length];
        lengths[symbols[i]] = static_cast<std::uint8_t>(length);
    }
}

void CanonicalCodes(const std::uint8_t* lengths, int count, Code* codes) {
    std::array<int, kMaxLength + 2> perLength{};
    for (int s = 0; s < count; ++s)
        ++perLength[lengths[s]];
    perLength[0] = 0;
    std::array<int, kMaxLength + 2> next{};
    int code = 0;
    for (int l = 1; l <= kMaxLength; ++l) {
        code = (code + perLength[l - 1]) << 1;
        next[l] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int l = lengths[s];
        codes[s] = Code{static_cast<std::uint16_t>(l == 0 ? 0 : Reversed(next[l]++, l)),
                        static_cast<std::uint8_t>(l)};
    }
}

}  // namespace charvo::huffman
