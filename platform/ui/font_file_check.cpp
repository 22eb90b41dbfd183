#include "platform/ui/font_file_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine::ui {
namespace {

struct Reader {
  std::span<const unsigned char> data;
  bool Has(std::uint64_t offset, std::uint64_t size) const {
    return offset <= data.size() && size <= data.size() - offset;
  }
  std::uint32_t U16(std::uint64_t at) const { return (data[at] << 8) | data[at + 1]; }
  std::int32_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
  std::uint32_t U32(std::uint64_t at) const { return (U16(at) << 16) | U16(at + 2); }
};

struct Table {
  std::uint64_t offset = 0, length = 0;
};

bool Fail(std::string& problem, std::string text) {
  problem = std::move(text);
  return false;
}

// Deepest chain of composite glyphs made of composite glyphs; fonts use two or three.
constexpr int kMaxComponentDepth = 8;

// The character map the rasteriser looks code points up in, read the way it reads it: every
// place a lookup can reach lies inside the subtable, and every glyph it can give exists (the
// metrics of a glyph past the count are read past their table).
bool CheckCharacterMap(const Reader& r, std::uint64_t at, std::uint32_t glyphs,
                       std::string& problem) {
  const std::uint32_t format = r.U16(at);
  const std::uint64_t length = format >= 8 ? r.U32(at + 4) : r.U16(at + 2);
  auto bad = [&] { return Fail(problem, "a character map that points past itself"); };
  auto noGlyph = [&] { return Fail(problem, "a character map naming a glyph the font lacks"); };
  if (format == 0) {
    if (length < 6 + 256) return bad();
    for (std::uint64_t c = 0; c < 256; ++c)
      if (r.data[at + 6 + c] >= glyphs) return noGlyph();
  } else if (format == 6) {
    if (length < 10) return bad();
    const std::uint64_t count = r.U16(at + 8);
    if (length < 10 + count * 2) return bad();
    for (std::uint64_t c = 0; c < count; ++c)
      if (r.U16(at + 10 + c * 2) >= glyphs) return noGlyph();
  } else if (format == 4) {
    const std::uint32_t segments = r.U16(at + 6) / 2;
    if (segments == 0) return bad();
    // The search takes its steps from the header: they must be the ones for this many segments.
    std::uint32_t range = 1, selector = 0;
    while (range * 2 <= segments) {
      range *= 2;
      ++selector;
    }
    if (r.U16(at + 8) != range * 2 || r.U16(at + 10) != selector ||
        r.U16(at + 12) != (segments - range) * 2)
      return Fail(problem, "a character map whose search fields do not fit its segments");
    const std::uint64_t ends = at + 14, starts = ends + segments * 2 + 2,
                        deltas = starts + segments * 2, ranges = deltas + segments * 2;
    for (std::uint32_t s = 0; s < segments; ++s) {
      const std::uint32_t start = r.U16(starts + s * 2), end = r.U16(ends + s * 2);
      const std::uint32_t delta = r.U16(deltas + s * 2), offset = r.U16(ranges + s * 2);
      if (start > end) continue;  // never matches a lookup
      for (std::uint32_t c = start; c <= end; ++c) {
        std::uint32_t glyph = (c + delta) & 0xFFFF;
        if (offset != 0) {
          const std::uint64_t place = ranges + s * 2 + offset + std::uint64_t{c - start} * 2;
          if (place + 2 > at + length) return bad();
          glyph = r.U16(place);
        }
        if (glyph >= glyphs && c != 0xFFFF) return noGlyph();
      }
    }
  } else if (format == 12 || format == 13) {
    if (length < 16) return bad();
    const std::uint64_t groups = r.U32(at + 12);
    if (length < 16 + groups * 12) return bad();
    for (std::uint64_t g = 0; g < groups; ++g) {
      const std::uint64_t start = r.U32(at + 16 + g * 12), end = r.U32(at + 20 + g * 12),
                          first = r.U32(at + 24 + g * 12);
      if (end < start) continue;
      if ((format == 12 ? first + (end - start) : first) >= glyphs) return noGlyph();
    }
  } else {
    return Fail(problem, "a character map of format " + std::to_string(format) +
                             " (only 0, 4, 6, 12 and 13 are read)");
  }
  return true;
}

// The kerning pairs the rasteriser searches lie inside the table.
bool CheckKerning(const Reader& r, const Table& kern, std::string& problem) {
  if (kern.length < 4) return Fail(problem, "the kern table is cut short");
  if (r.U16(kern.offset + 2) < 1) return true;  // no subtables: not read further
  if (kern.length < 18) return Fail(problem, "the kern table is cut short");
  if (r.U16(kern.offset + 8) != 1) return true;  // not horizontal pairs: not read
  if (kern.length < 18 + std::uint64_t{r.U16(kern.offset + 10)} * 6)
    return Fail(problem, "the kern table's pairs lie past it");
  return true;
}

// Pair positioning (GPOS lookup type 2), the only part of GPOS the rasteriser reads: every
// list, coverage, pair set and class table it can reach lies inside the table.
bool CheckPairPositioning(const Reader& r, const Table& gpos, std::string& problem) {
  auto bad = [&] { return Fail(problem, "the GPOS table points past itself"); };
  auto inside = [&](std::uint64_t at, std::uint64_t size) {
    return at >= gpos.offset && at + size <= gpos.offset + gpos.length;
  };
  if (!inside(gpos.offset, 10)) return bad();
  if (r.U16(gpos.offset) != 1 || r.U16(gpos.offset + 2) != 0) return true;  // not read
  const std::uint64_t list = gpos.offset + r.U16(gpos.offset + 8);
  if (!inside(list, 2)) return bad();
  const std::uint32_t lookups = r.U16(list);
  if (!inside(list + 2, lookups * 2)) return bad();
  for (std::uint32_t i = 0; i < lookups; ++i) {
    const std::uint64_t lookup = list + r.U16(list + 2 + i * 2);
    if (!inside(lookup, 6)) return bad();
    if (r.U16(lookup) != 2) continue;
    const std::uint32_t subtables = r.U16(lookup + 4);
    if (!inside(lookup + 6, subtables * 2)) return bad();
    for (std::uint32_t k = 0; k < subtables; ++k) {
      const std::uint64_t table = lookup + r.U16(lookup + 6 + k * 2);
      if (!inside(table, 8)) return bad();
      const std::uint32_t posFormat = r.U16(table);
      const std::uint64_t coverage = table + r.U16(table + 2);
      if (!inside(coverage, 4)) return bad();
      const std::uint32_t coverageFormat = r.U16(coverage), items = r.U16(coverage + 2);
      // The largest coverage index a lookup can give.
      std::uint64_t maxIndex = 0;
      if (coverageFormat == 1) {
        if (!inside(coverage + 4, items * 2)) return bad();
        maxIndex = items;
      } else if (coverageFormat == 2) {
        if (!inside(coverage + 4, items * 6)) return bad();
        for (std::uint32_t n = 0; n < items; ++n) {
          const std::uint64_t rec = coverage + 4 + n * 6;
          const std::uint32_t start = r.U16(rec), end = r.U16(rec + 2);
          if (end >= start)
            maxIndex = std::max<std::uint64_t>(maxIndex, r.U16(rec + 4) + end - start + 1);
        }
      } else {
        continue;  // never matches
      }
      if (r.U16(table + 4) != 4 || r.U16(table + 6) != 0) continue;  // value formats not read
      if (posFormat == 1) {
        if (!inside(table, 10)) return bad();
        const std::uint32_t sets = r.U16(table + 8);
        // The set's offset is read before its index is compared with the count.
        if (!inside(table + 10, std::max<std::uint64_t>(sets, maxIndex) * 2)) return bad();
        for (std::uint32_t n = 0; n < sets; ++n) {
          const std::uint64_t set = table + r.U16(table + 10 + n * 2);
          if (!inside(set, 2) || !inside(set + 2, std::uint64_t{r.U16(set)} * 4)) return bad();
        }
      } else if (posFormat == 2) {
        if (!inside(table, 16)) return bad();
        for (const std::uint64_t field : {table + 8, table + 10}) {
          const std::uint64_t classes = table + r.U16(field);
          if (!inside(classes, 4)) return bad();
          const std::uint32_t format = r.U16(classes);
          if (format == 1) {
            if (!inside(classes, 6) || !inside(classes + 6, std::uint64_t{r.U16(classes + 4)} * 2))
              return bad();
          } else if (format == 2) {
            if (!inside(classes + 4, std::uint64_t{r.U16(classes + 2)} * 6)) return bad();
          }
        }
        const std::uint64_t class1 = r.U16(table + 12), class2 = r.U16(table + 14);
        if (!inside(table + 16, class1 * class2 * 2)) return bad();
      }
    }
  }
  return true;
}

// Where a composite glyph puts one part: the part's glyph and its transform (a, b, c, d, e, f
// as the rasteriser applies it).
struct Placement {
  std::uint32_t glyph;
  double m[6];
};

// The rasteriser stores a composite's transformed points as 16-bit numbers: a transform that
// takes one past that range is undefined. Parts are drawn first (the depth is checked).
bool CheckComponentReach(const std::vector<std::vector<Placement>>& placements,
                         std::vector<double>& reaches, std::string& problem) {
  std::vector<std::uint8_t> done(placements.size(), 0);
  const std::function<double(std::uint32_t)> reach = [&](std::uint32_t g) -> double {
    if (placements[g].empty() || done[g]) return reaches[g];
    double r = 0.0;
    for (const Placement& p : placements[g]) {
      const double e = reach(p.glyph);
      const double sx = std::sqrt(p.m[0] * p.m[0] + p.m[1] * p.m[1]);
      const double sy = std::sqrt(p.m[2] * p.m[2] + p.m[3] * p.m[3]);
      r = std::max({r, sx * ((std::abs(p.m[0]) + std::abs(p.m[2])) * e + std::abs(p.m[4])),
                    sy * ((std::abs(p.m[1]) + std::abs(p.m[3])) * e + std::abs(p.m[5]))});
    }
    done[g] = 1;
    return reaches[g] = r;
  };
  for (std::uint32_t g = 0; g < placements.size(); ++g)
    if (reach(g) > 32000.0) return Fail(problem, "a composite glyph placed out of range");
  return true;
}

// Composite glyphs are drawn by drawing their parts, each part in turn: a part that leads back
// to itself, or too long a chain, overflows the rasteriser's stack.
bool CheckComponentDepth(const std::vector<std::vector<std::uint32_t>>& parts,
                         std::string& problem) {
  // 0: not seen, 1: on the current path, 2: done; depth of every glyph that is done.
  std::vector<std::uint8_t> state(parts.size(), 0);
  std::vector<int> depth(parts.size(), 0);
  struct Step {
    std::uint32_t glyph;
    std::size_t next;
  };
  for (std::uint32_t root = 0; root < parts.size(); ++root) {
    if (state[root] || parts[root].empty()) continue;
    std::vector<Step> path{{root, 0}};
    state[root] = 1;
    while (!path.empty()) {
      Step& top = path.back();
      if (top.next < parts[top.glyph].size()) {
        const std::uint32_t part = parts[top.glyph][top.next++];
        if (state[part] == 1) return Fail(problem, "composite glyphs made of each other");
        if (state[part] == 0) {
          if (path.size() >= kMaxComponentDepth)
            return Fail(problem, "composite glyphs nested more than " +
                                     std::to_string(kMaxComponentDepth) + " deep");
          state[part] = 1;
          path.push_back({part, 0});
        } else {
          depth[top.glyph] = std::max(depth[top.glyph], depth[part] + 1);
        }
        continue;
      }
      state[top.glyph] = 2;
      const std::uint32_t done = top.glyph;
      path.pop_back();
      if (!path.empty())
        depth[path.back().glyph] = std::max(depth[path.back().glyph], depth[done] + 1);
      if (depth[done] >= kMaxComponentDepth)
        return Fail(problem, "composite glyphs nested more than " +
                                 std::to_string(kMaxComponentDepth) + " deep");
    }
  }
  return true;
}

}  // namespace

bool CheckTrueTypeFile(std::span<const unsigned char> data, std::string& problem) {
  Reader r{data};
  if (!r.Has(0, 12)) return Fail(problem, "the file is too short for a font header");
  std::uint64_t base = 0;
  if (r.U32(0) == 0x74746366u) {  // 'ttcf': a collection; its first font is the one used
    if (!r.Has(0, 16) || r.U32(8) == 0) return Fail(problem, "a font collection without fonts");
    base = r.U32(12);
    if (!r.Has(base, 12)) return Fail(problem, "the collection's first font lies past the end");
  }
  const std::uint32_t version = r.U32(base);
  if (version != 0x00010000u && version != 0x74727565u)  // 1.0 or 'true': TrueType outlines
    return Fail(problem, "not a TrueType font (only glyf outlines are drawn)");
  const std::uint32_t count = r.U16(base + 4);
  if (!r.Has(base + 12, std::uint64_t{count} * 16))
    return Fail(problem, "the table list is cut short");
  std::map<std::string, Table> tables;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t rec = base + 12 + std::uint64_t{i} * 16;
    std::string tag(reinterpret_cast<const char*>(&data[rec]), 4);
    Table t{r.U32(rec + 8), r.U32(rec + 12)};
    if (!r.Has(t.offset, t.length)) return Fail(problem, "table '" + tag + "' lies past the end");
    // The rasteriser takes the first record of a tag; so does the check.
    tables.try_emplace(tag, t);
  }
  for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
    if (!tables.count(tag)) return Fail(problem, std::string("no '") + tag + "' table");
  const Table head = tables["head"], hhea = tables["hhea"], hmtx = tables["hmtx"],
              maxp = tables["maxp"], loca = tables["loca"], glyf = tables["glyf"],
              cmap = tables["cmap"];
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6)
    return Fail(problem, "a head, hhea or maxp table too short");
  const std::uint32_t glyphs = r.U16(maxp.offset + 4);
  const std::uint32_t longMetrics = r.U16(hhea.offset + 34);
  const std::int32_t locaFormat = r.S16(head.offset + 50);
  if (glyphs == 0 || longMetrics == 0) return Fail(problem, "a font without glyphs or metrics");
  if (locaFormat != 0 && locaFormat != 1) return Fail(problem, "an unknown glyph index format");
  // Pixel sizes divide by it.
  const std::uint32_t unitsPerEm = r.U16(head.offset + 18);
  if (unitsPerEm < 16 || unitsPerEm > 16384)
    return Fail(problem, "units per em outside 16 to 16384");
  std::uint64_t metricsSize = std::uint64_t{longMetrics} * 4;
  if (glyphs > longMetrics) metricsSize += std::uint64_t{glyphs - longMetrics} * 2;
  if (hmtx.length < metricsSize) return Fail(problem, "the hmtx table is cut short");
  const std::uint64_t entry = locaFormat ? 4 : 2;
  if (loca.length < (std::uint64_t{glyphs} + 1) * entry)
    return Fail(problem, "the loca table is cut short");

  // cmap: the encoding records and each subtable's declared length lie inside the table.
  if (cmap.length < 4) return Fail(problem, "the cmap table is cut short");
  const std::uint32_t maps = r.U16(cmap.offset + 2);
  if (cmap.length < 4 + std::uint64_t{maps} * 8)
    return Fail(problem, "the cmap table is cut short");
  std::uint64_t used = 0;  // the subtable the rasteriser maps with: the last Unicode one
  for (std::uint32_t i = 0; i < maps; ++i) {
    const std::uint64_t record = cmap.offset + 4 + std::uint64_t{i} * 8;
    const std::uint64_t sub = r.U32(record + 4);
    if (sub + 8 > cmap.length) return Fail(problem, "a cmap subtable lies past the table");
    const std::uint64_t at = cmap.offset + sub;
    const std::uint32_t format = r.U16(at);
    const std::uint64_t length = format >= 8 ? r.U32(at + 4) : r.U16(at + 2);
    if (sub + length > cmap.length) return Fail(problem, "a cmap subtable lies past the table");
    if (format == 4 && (length < 16 || length < 16 + std::uint64_t{r.U16(at + 6) / 2} * 8))
      return Fail(problem, "a cmap format 4 subtable too short for its segments");
    const std::uint32_t platform = r.U16(record), encoding = r.U16(record + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) used = at;
  }
  if (!used) return Fail(problem, "no Unicode character map");
  if (!CheckCharacterMap(r, used, glyphs, problem)) return false;

  if (auto kern = tables.find("kern"); kern != tables.end())
    if (!CheckKerning(r, kern->second, problem)) return false;
  if (auto gpos = tables.find("GPOS"); gpos != tables.end())
    if (!CheckPairPositioning(r, gpos->second, problem)) return false;

  // Every glyph record lies inside glyf, and its outline header inside the record.
  std::vector<std::vector<std::uint32_t>> parts(glyphs);
  std::vector<std::vector<Placement>> placements(glyphs);
  std::vector<double> reaches(glyphs, 0.0);
  std::vector<std::uint8_t> pointFlags;
  std::vector<std::uint64_t> starts(glyphs + 1);
  for (std::uint32_t g = 0; g <= glyphs; ++g) {
    const std::uint64_t at = loca.offset + g * entry;
    starts[g] = locaFormat ? r.U32(at) : std::uint64_t{r.U16(at)} * 2;
  }
  for (std::uint32_t g = 0; g < glyphs; ++g) {
    const std::uint64_t begin = starts[g], end = starts[g + 1];
    if (end < begin || end > glyf.length) return Fail(problem, "a glyph lies past the glyf table");
    if (begin == end) continue;
    if (end - begin < 10) return Fail(problem, "a glyph record too short");
    const std::uint64_t at = glyf.offset + begin;
    const std::int32_t contours = r.S16(at);
    // The bitmap is sized from the box: one inside out gives a negative size.
    if (r.S16(at + 2) > r.S16(at + 6) || r.S16(at + 4) > r.S16(at + 8))
      return Fail(problem, "a glyph whose box is inside out");
    if (contours >= 0) {
      // End points, then the instruction length; the rasteriser reads both unchecked.
      const std::uint64_t need = 10 + std::uint64_t(contours) * 2 + 2;
      if (end - begin < need) return Fail(problem, "a glyph outline cut short");
      const std::uint64_t instructions = r.U16(at + 10 + std::uint64_t(contours) * 2);
      const std::uint64_t points =
          contours ? std::uint64_t{r.U16(at + 10 + std::uint64_t(contours - 1) * 2)} + 1 : 0;
      // Contours end in order: the rasteriser counts its output from the last end point.
      for (std::int32_t k = 1; k < contours; ++k)
        if (r.U16(at + 10 + std::uint64_t(k) * 2) <= r.U16(at + 10 + std::uint64_t(k - 1) * 2))
          return Fail(problem, "a glyph whose contours end out of order");
      pointFlags.clear();
      // The flags (with repeats) and the x and y coordinates they call for, as read for drawing.
      const std::uint64_t last = glyf.offset + end;
      std::uint64_t p = at + need + instructions, coordinates = 0;
      for (std::uint64_t n = 0; n < points;) {
        if (p >= last) return Fail(problem, "a glyph outline cut short");
        const unsigned flags = data[p++];
        std::uint64_t repeat = 1;
        if (flags & 8) {
          if (p >= last) return Fail(problem, "a glyph outline cut short");
          repeat += data[p++];
        }
        repeat = std::min(repeat, points - n);
        pointFlags.insert(pointFlags.end(), repeat, static_cast<std::uint8_t>(flags));
        const unsigned x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
        const unsigned y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
        coordinates += (x + y) * repeat;
        n += repeat;
      }
      if (p + coordinates > last) return Fail(problem, "a glyph outline cut short");
      // The points as the rasteriser decodes them (deltas summed, kept as 16 bits), for the
      // reach of composites made of this glyph.
      double reach = 0.0;
      for (const unsigned axis : {0u, 1u}) {
        const unsigned shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
        std::int32_t v = 0;
        for (std::uint64_t n = 0; n < points; ++n) {
          const unsigned flags = pointFlags[n];
          if (flags & shortBit) {
            const std::int32_t d = data[p++];
            v += (flags & sameBit) ? d : -d;
          } else if (!(flags & sameBit)) {
            v += r.S16(p);
            p += 2;
          }
          reach = std::max(reach, std::abs(double(static_cast<std::int16_t>(v))));
        }
      }
      reaches[g] = reach;
      // A contour that starts off the curve is drawn from the point after its first: for the
      // last point there is none, and the rasteriser reads past its buffer.
      if (contours > 1 && points >= 2) {
        const std::uint64_t lastStart =
            std::uint64_t{r.U16(at + 10 + std::uint64_t(contours - 2) * 2)} + 1;
        if (lastStart == points - 1 && !(pointFlags[points - 1] & 1))
          return Fail(problem, "a glyph whose last contour is one point off the curve");
      }
      if (points == 1 && !(pointFlags[0] & 1))
        return Fail(problem, "a glyph whose last contour is one point off the curve");
    } else {
      // A composite glyph: each part names another glyph, never itself.
      std::uint64_t p = at + 10;
      for (;;) {
        if (p + 4 > glyf.offset + end) return Fail(problem, "a composite glyph cut short");
        const std::uint32_t flags = r.U16(p), part = r.U16(p + 2);
        if (part >= glyphs || part == g) return Fail(problem, "a composite glyph with a bad part");
        // Parts placed by matching points are not drawn (nor their arguments skipped).
        if (!(flags & 2)) return Fail(problem, "a composite glyph placed by matching points");
        parts[g].push_back(part);
        // The transform as the rasteriser reads it: an offset, then a scale, two or a 2x2.
        const bool words = flags & 1;
        const std::uint64_t scales = (flags & 8) ? 1 : (flags & 0x40) ? 2 : (flags & 0x80) ? 4 : 0;
        if (p + 4 + (words ? 4 : 2) + scales * 2 > glyf.offset + end)
          return Fail(problem, "a composite glyph cut short");
        p += 4;
        Placement place{part, {1, 0, 0, 1, 0, 0}};
        place.m[4] = words ? r.S16(p) : static_cast<std::int8_t>(data[p]);
        place.m[5] = words ? r.S16(p + 2) : static_cast<std::int8_t>(data[p + 1]);
        p += words ? 4 : 2;
        auto f2dot14 = [&](std::uint64_t at2) { return r.S16(at2) / 16384.0; };
        if (scales == 1) {
          place.m[0] = place.m[3] = f2dot14(p);
        } else if (scales == 2) {
          place.m[0] = f2dot14(p);
          place.m[3] = f2dot14(p + 2);
        } else if (scales == 4) {
          for (int k = 0; k < 4; ++k) place.m[k] = f2dot14(p + 2 * k);
        }
        p += scales * 2;
        placements[g].push_back(place);
        if (p > glyf.offset + end) return Fail(problem, "a composite glyph cut short");
        if (!(flags & 0x20)) break;
      }
    }
  }
  if (!CheckComponentDepth(parts, problem)) return false;
  return CheckComponentReach(placements, reaches, problem);
}

}  // namespace engine::ui
