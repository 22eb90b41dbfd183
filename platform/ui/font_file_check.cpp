#include "platform/ui/font_file_check.h"

#include <algorithm>
#include <cstdint>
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
    tables[tag] = t;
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
  for (std::uint32_t i = 0; i < maps; ++i) {
    const std::uint64_t sub = r.U32(cmap.offset + 4 + std::uint64_t{i} * 8 + 4);
    if (sub + 8 > cmap.length) return Fail(problem, "a cmap subtable lies past the table");
    const std::uint64_t at = cmap.offset + sub;
    const std::uint32_t format = r.U16(at);
    const std::uint64_t length = format >= 8 ? r.U32(at + 4) : r.U16(at + 2);
    if (sub + length > cmap.length) return Fail(problem, "a cmap subtable lies past the table");
    if (format == 4 && (length < 16 || length < 16 + std::uint64_t{r.U16(at + 6) / 2} * 8))
      return Fail(problem, "a cmap format 4 subtable too short for its segments");
  }

  // Every glyph record lies inside glyf, and its outline header inside the record.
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
    if (contours >= 0) {
      // End points, then the instruction length; the rasteriser reads both unchecked.
      const std::uint64_t need = 10 + std::uint64_t(contours) * 2 + 2;
      if (end - begin < need) return Fail(problem, "a glyph outline cut short");
      const std::uint64_t instructions = r.U16(at + 10 + std::uint64_t(contours) * 2);
      const std::uint64_t points =
          contours ? std::uint64_t{r.U16(at + 10 + std::uint64_t(contours - 1) * 2)} + 1 : 0;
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
        const unsigned x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
        const unsigned y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
        coordinates += (x + y) * repeat;
        n += repeat;
      }
      if (p + coordinates > last) return Fail(problem, "a glyph outline cut short");
    } else {
      // A composite glyph: each part names another glyph, never itself.
      std::uint64_t p = at + 10;
      for (;;) {
        if (p + 4 > glyf.offset + end) return Fail(problem, "a composite glyph cut short");
        const std::uint32_t flags = r.U16(p), part = r.U16(p + 2);
        if (part >= glyphs || part == g) return Fail(problem, "a composite glyph with a bad part");
        p += 4 + ((flags & 1) ? 4 : 2);
        if (flags & 8)
          p += 2;
        else if (flags & 0x40)
          p += 4;
        else if (flags & 0x80)
          p += 8;
        if (p > glyf.offset + end) return Fail(problem, "a composite glyph cut short");
        if (!(flags & 0x20)) break;
      }
    }
  }
  return true;
}

}  // namespace engine::ui
