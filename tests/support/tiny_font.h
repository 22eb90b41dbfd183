#pragma once
// A TrueType font of four glyphs built in code (an empty .notdef, a square 'A', 'B' made of 'A'
// moved right, and a curved 'C'), with kerning for "AB", so a test can damage one part of it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrune::testing {

struct TinyFont {
  using Bytes = std::vector<std::uint8_t>;
  /// Tables in file order; a tag may appear twice.
  std::vector<std::pair<std::string, Bytes>> tables;
  /// glyf records, one per glyph (an empty one for .notdef).
  std::vector<Bytes> glyphs;

  static void U16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
  }
  static void U32(Bytes& b, std::uint32_t v) {
    U16(b, static_cast<int>(v >> 16));
    U16(b, static_cast<int>(v & 0xFFFF));
  }
  static Bytes Header(int contours, int xMin, int yMin, int xMax, int yMax) {
    Bytes b;
    for (int v : {contours, xMin, yMin, xMax, yMax}) U16(b, v);
    return b;
  }
  /// A simple glyph: contour end points, then one on/off flag per point and its (x, y).
  static Bytes Simple(const std::vector<int>& ends,
                      const std::vector<std::pair<bool, std::pair<int, int>>>& points) {
    int xMin = 32767, yMin = 32767, xMax = -32768, yMax = -32768;
    for (const auto& p : points) {
      xMin = std::min(xMin, p.second.first);
      xMax = std::max(xMax, p.second.first);
      yMin = std::min(yMin, p.second.second);
      yMax = std::max(yMax, p.second.second);
    }
    Bytes b = Header(static_cast<int>(ends.size()), xMin, yMin, xMax, yMax);
    for (int e : ends) U16(b, e);
    U16(b, 0);                                                  // no instructions
    for (const auto& p : points) b.push_back(p.first ? 1 : 0);  // 16-bit x and y deltas
    int last = 0;
    for (const auto& p : points) U16(b, p.second.first - last), last = p.second.first;
    last = 0;
    for (const auto& p : points) U16(b, p.second.second - last), last = p.second.second;
    return b;
  }
  /// A composite glyph of one part per (glyph, dx) placed by an offset.
  static Bytes Composite(const std::vector<std::pair<int, int>>& parts) {
    Bytes b = Header(-1, 0, 0, 1000, 700);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const int more = i + 1 < parts.size() ? 0x20 : 0;
      U16(b, 0x1 | 0x2 | more);  // 16-bit arguments that are x and y offsets
      U16(b, parts[i].first);
      U16(b, parts[i].second);
      U16(b, 0);
    }
    return b;
  }

  TinyFont() {
    glyphs = {
        {},
        Simple({3}, {{true, {100, 0}}, {true, {500, 0}}, {true, {500, 600}}, {true, {100, 600}}}),
        Composite({{1, 300}}),
        Simple({2}, {{true, {100, 0}}, {false, {300, 600}}, {true, {500, 0}}})};
    Bytes head;
    U32(head, 0x00010000);
    U32(head, 0x00010000);
    U32(head, 0);           // checksum adjustment
    U32(head, 0x5F0F3CF5);  // magic
    U16(head, 0);
    U16(head, 1000);  // units per em
    for (int i = 0; i < 16; ++i) head.push_back(0);
    for (int v : {0, 0, 1000, 700, 0, 8, 2, 1, 0}) U16(head, v);  // box ... long glyph offsets
    Bytes hhea;
    U32(hhea, 0x00010000);
    for (int v : {800, -200, 0, 700, 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0}) U16(hhea, v);
    U16(hhea, 4);  // long metrics
    Bytes maxp;
    U32(maxp, 0x00005000);
    U16(maxp, 4);
    Bytes hmtx;
    for (int g = 0; g < 4; ++g) U16(hmtx, 600), U16(hmtx, 0);
    Bytes cmap;
    U16(cmap, 0);
    U16(cmap, 1);
    U16(cmap, 3), U16(cmap, 1), U32(cmap, 12);  // Windows Unicode
    // Format 4: 'A'..'C' to glyphs 1..3, and the closing 0xFFFF segment.
    for (int v : {4, 32, 0, 4, 4, 1, 0, int{'C'}, 0xFFFF, 0, int{'A'}, 0xFFFF, 1 - 'A', 1, 0, 0})
      U16(cmap, v);
    Bytes kern;
    for (int v : {0, 1, 0, 20, 1, 1, 6, 0, 0, 1, 2, -50}) U16(kern, v);
    tables = {{"cmap", cmap}, {"glyf", {}},   {"head", head}, {"hhea", hhea},
              {"hmtx", hmtx}, {"kern", kern}, {"loca", {}},   {"maxp", maxp}};
  }

  Bytes Build() const {
    Bytes glyf, loca;
    for (const Bytes& g : glyphs) {
      U32(loca, static_cast<std::uint32_t>(glyf.size()));
      glyf.insert(glyf.end(), g.begin(), g.end());
      while (glyf.size() % 4) glyf.push_back(0);
    }
    U32(loca, static_cast<std::uint32_t>(glyf.size()));
    Bytes out;
    U32(out, 0x00010000);
    const int count = static_cast<int>(tables.size());
    U16(out, count);
    for (int i = 0; i < 3; ++i) U16(out, 0);  // search fields: not read
    std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(count);
    Bytes data;
    for (const auto& [tag, given] : tables) {
      const Bytes& bytes = tag == "glyf" && given.empty()   ? glyf
                           : tag == "loca" && given.empty() ? loca
                                                            : given;
      out.insert(out.end(), tag.begin(), tag.end());
      U32(out, 0);  // checksum: not read
      U32(out, offset + static_cast<std::uint32_t>(data.size()));
      U32(out, static_cast<std::uint32_t>(bytes.size()));
      data.insert(data.end(), bytes.begin(), bytes.end());
      while (data.size() % 4) data.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }
};

}  // namespace kestrune::testing
