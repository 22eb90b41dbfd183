#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine_context.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/ui/font_file_check.h"

// Static linkage keeps these copies of stb_rect_pack and stb_truetype private to the interface
// library. With the rectangle packer the glyphs are packed tallest first on a skyline, not in
// rows in code point order, so an atlas needs about half the texels.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine::ui {
namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;  // 32..255: ASCII and Latin-1
constexpr int kMaxAtlasSide = 4096;

struct FontFile {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

}  // namespace

class FontAtlas {
 public:
  const FontFile* file = nullptr;
  TextureId texture = 0;
  int width = 0, height = 0;
  float scale = 1.0f;                                   // font units to pixels
  float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;  // pixels; descent is negative
  stbtt_packedchar chars[kCharCount]{};
};

namespace {

// The fonts of one engine context, freed with it. Files are shared: an atlas's texture reads
// its file again when a renderer uploads it.
struct FontCache {
  std::map<std::string, std::shared_ptr<FontFile>> files;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases;
};

FontCache& Cache() { return Running().State<FontCache>(); }
std::map<std::string, std::shared_ptr<FontFile>>& Files() { return Cache().files; }
std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>>& Atlases() {
  return Cache().atlases;
}

std::shared_ptr<const FontFile> LoadFile(const std::string& path) {
  auto& files = Files();
  if (auto it = files.find(path); it != files.end()) return it->second;
  std::shared_ptr<FontFile> file;
  std::string bytes, why;
  if (ReadRegularFile(path, kMaxFontFileBytes, bytes, why)) {
    file = std::make_shared<FontFile>();
    file->data.assign(bytes.begin(), bytes.end());
    // Checked before the rasteriser sees it: it reads wherever the file's offsets point.
    std::string problem;
    if (!CheckTrueTypeFile(file->data, problem)) {
      LogError("Font: '" + path + "' is refused: " + problem);
      file.reset();
    } else if (int offset = stbtt_GetFontOffsetForIndex(file->data.data(), 0);
               offset < 0 || !stbtt_InitFont(&file->info, file->data.data(), offset)) {
      LogError("Font: '" + path + "' is not a TrueType font");
      file.reset();
    }
  } else {
    LogError("Font: cannot read '" + path + "': it " + why);
  }
  // A failed file is remembered as null so the error is logged once.
  return files[path] = std::move(file);
}

// Packs the glyphs of `size` into a w x h coverage image (rows top-down); false when they do
// not fit. Deterministic, so the image can be made again for an upload from the same inputs.
bool Pack(const FontFile& file, int size, int w, int h, stbtt_packedchar* chars,
          std::vector<unsigned char>& alpha) {
  alpha.assign(static_cast<size_t>(w) * h, 0);
  stbtt_pack_context pack;
  if (stbtt_PackBegin(&pack, alpha.data(), w, h, 0, 1, nullptr) == 0) return false;
  stbtt_PackSetOversampling(&pack, 1, 1);
  bool ok =
      stbtt_PackFontRange(&pack, file.data.data(), 0, STBTT_POINT_SIZE(static_cast<float>(size)),
                          kFirstChar, kCharCount, chars) != 0;
  stbtt_PackEnd(&pack);
  return ok;
}

std::unique_ptr<FontAtlas> Bake(std::shared_ptr<const FontFile> file, const std::string& path,
                                int size) {
  auto atlas = std::make_unique<FontAtlas>();
  atlas->file = file.get();
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&file->info, &asc, &desc, &gap);
  atlas->scale = stbtt_ScaleForMappingEmToPixels(&file->info, static_cast<float>(size));
  atlas->ascent = asc * atlas->scale;
  atlas->descent = desc * atlas->scale;
  atlas->lineGap = gap * atlas->scale;

  // Start from the glyphs' own area (each box with its pixel of padding) and grow until they fit:
  // the width a power of two, the height in steps of 16 rows.
  int64_t area = 0;
  int widest = 1;
  for (int c = kFirstChar; c < kFirstChar + kCharCount; ++c) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&file->info, c, atlas->scale, atlas->scale, &x0, &y0, &x1, &y1);
    area += int64_t(x1 - x0 + 1) * (y1 - y0 + 1);
    widest = std::max(widest, x1 - x0 + 1);
  }
  int w = 64;
  while (w < kMaxAtlasSide && (int64_t(w) * w < area || w < widest)) w *= 2;
  auto rows = [](int64_t want) { return int(std::max<int64_t>(16, (want + 15) / 16 * 16)); };
  int h = std::min(w, rows(area / w + 1));
  std::vector<unsigned char> alpha;
  while (!Pack(*file, size, w, h, atlas->chars, alpha)) {
    if (h < w)
      h = std::min(w, rows(h + std::max(16, h / 8)));
    else if (w < kMaxAtlasSide)
      w *= 2, h = rows(h / 2);
    else {
      LogError("Font: '" + path + "' at size " + std::to_string(size) + " does not fit an atlas");
      return nullptr;
    }
  }
  // Only the glyph metrics are kept: the pixels are made again when a renderer uploads them.
  alpha = {};
  atlas->width = w;
  atlas->height = h;
  auto make = [file, size, w, h] {
    std::vector<stbtt_packedchar> chars(kCharCount);
    std::vector<unsigned char> image;
    if (!Pack(*file, size, w, h, chars.data(), image)) image.assign(size_t(w) * h, 0);
    // Rows bottom-up, as the texture store wants them, flipped in place to hold one copy.
    for (int y = 0; y < h / 2; ++y)
      std::swap_ranges(image.begin() + ptrdiff_t(y) * w, image.begin() + ptrdiff_t(y + 1) * w,
                       image.begin() + ptrdiff_t(h - 1 - y) * w);
    return std::vector<uint8_t>(std::move(image));
  };
  atlas->texture =
      textures::CreateCoverage(w, h, std::move(make), "font " + path + " @" + std::to_string(size));
  return atlas;
}

// Next code point of UTF-8 text at `i` (advanced past it); malformed bytes read as '?'.
int DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return '?';
  int cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

const stbtt_packedchar& Glyph(const FontAtlas& a, int cp) {
  if (cp < kFirstChar || cp >= kFirstChar + kCharCount) cp = '?';
  return a.chars[cp - kFirstChar];
}

int Clean(int cp) { return (cp < kFirstChar || cp >= kFirstChar + kCharCount) ? '?' : cp; }

// Pen advance for `cp` after `prev` (-1 at a line start), unscaled pixels.
float Advance(const FontAtlas& a, int prev, int cp) {
  float adv = Glyph(a, cp).xadvance;
  if (prev >= 0) adv += a.scale * stbtt_GetCodepointKernAdvance(&a.file->info, prev, cp);
  return adv;
}

struct Line {
  size_t begin, end;  // byte range
  float width;        // unscaled pixels
};

float MeasureRange(const FontAtlas& a, std::string_view text, size_t begin, size_t end, int* last) {
  float w = 0.0f;
  int prev = -1;
  for (size_t i = begin; i < end;) {
    int cp = Clean(DecodeUtf8(text, i));
    w += Advance(a, prev, cp);
    prev = cp;
  }
  if (last) *last = prev;
  return w;
}

// Splits at newlines and, with `maxWidth` > 0, at spaces so that lines fit. A single word wider
// than the rect stays whole and overflows.
void BreakLines(const FontAtlas& a, std::string_view text, float maxWidth,
                std::vector<Line>& lines) {
  lines.clear();
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t lineBegin = 0, breakAt = kNone, breakAfter = 0;
  float width = 0.0f, widthAtBreak = 0.0f;
  int prev = -1;
  bool prevSpace = false;
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    int cp = DecodeUtf8(text, i);
    if (cp == '\n') {
      lines.push_back({lineBegin, at, width});
      lineBegin = i;
      width = 0.0f;
      prev = -1;
      breakAt = kNone;
      prevSpace = false;
      continue;
    }
    if (cp == '\r') continue;
    cp = Clean(cp);
    float adv = Advance(a, prev, cp);
    if (maxWidth > 0.0f && cp != ' ' && width + adv > maxWidth && breakAt != kNone) {
      lines.push_back({lineBegin, breakAt, widthAtBreak});
      lineBegin = breakAfter;
      width = MeasureRange(a, text, lineBegin, at, &prev);
      breakAt = kNone;
      adv = Advance(a, prev, cp);
    }
    if (cp == ' ') {
      if (!prevSpace) {
        breakAt = at;
        widthAtBreak = width;
      }
      breakAfter = i;
    }
    prevSpace = cp == ' ';
    width += adv;
    prev = cp;
  }
  lines.push_back({lineBegin, text.size(), width});
}

}  // namespace

const FontAtlas* GetFontAtlas(const std::string& path, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto& atlases = Atlases();
  auto key = std::make_pair(path, pixelSize);
  if (auto it = atlases.find(key); it != atlases.end()) return it->second.get();
  std::shared_ptr<const FontFile> file = LoadFile(path);
  std::unique_ptr<FontAtlas> atlas = file ? Bake(std::move(file), path, pixelSize) : nullptr;
  return (atlases[key] = std::move(atlas)).get();
}

void ClearFontCache() {
  if (!HasRunning()) return;  // a game's fonts went with its context
  for (const auto& [key, atlas] : Atlases())
    if (atlas) textures::Release(atlas->texture);
  Atlases().clear();
  Files().clear();
}

float LineHeight(const FontAtlas& a) { return a.ascent - a.descent + a.lineGap; }

TextureId AtlasTexture(const FontAtlas& a) { return a.texture; }

float MeasureTextWidth(const FontAtlas& a, std::string_view text) {
  static std::vector<Line> lines;
  BreakLines(a, text, 0.0f, lines);
  float w = 0.0f;
  for (const Line& l : lines) w = std::max(w, l.width);
  return w;
}

void LayoutText(const FontAtlas& a, std::string_view text, const TextLayoutParams& p,
                OverlayList& out) {
  if (text.empty()) return;
  static std::vector<Line> lines;  // scratch: no allocation once warm
  glm::vec2 s = p.scale;
  if (!(std::abs(s.x) > 1e-6f) || !(std::abs(s.y) > 1e-6f)) return;
  BreakLines(a, text, p.wrap ? p.rect.Width() / s.x : 0.0f, lines);

  int column = static_cast<int>(p.alignment) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(p.alignment) / 3;     // 0 top, 1 middle, 2 bottom
  float lineHeight = LineHeight(a) * s.y;
  float ascent = a.ascent * s.y, descent = a.descent * s.y;
  float n = static_cast<float>(lines.size());
  float baseline = 0.0f;
  if (row == 0)
    baseline = p.rect.max.y - ascent;
  else if (row == 2)
    baseline = p.rect.min.y - descent + (n - 1.0f) * lineHeight;
  else
    baseline = p.rect.Center().y + (ascent - descent + (n - 1.0f) * lineHeight) * 0.5f - ascent;
  bool snap = s.x == 1.0f && s.y == 1.0f;
  float invW = 1.0f / static_cast<float>(a.width), invH = 1.0f / static_cast<float>(a.height);

  for (const Line& line : lines) {
    float w = line.width * s.x;
    float x = column == 0   ? p.rect.min.x
              : column == 1 ? p.rect.Center().x - w * 0.5f
                            : p.rect.max.x - w;
    float y = std::round(baseline);
    x = std::round(x);
    int prev = -1;
    for (size_t i = line.begin; i < line.end;) {
      int cp = DecodeUtf8(text, i);
      if (cp == '\r') continue;
      cp = Clean(cp);
      if (prev >= 0) x += a.scale * stbtt_GetCodepointKernAdvance(&a.file->info, prev, cp) * s.x;
      const stbtt_packedchar& g = Glyph(a, cp);
      if (g.x1 > g.x0 && g.y1 > g.y0) {
        OverlayQuad q;
        float gx = snap ? std::round(x) : x;
        q.min = {gx + g.xoff * s.x, y - g.yoff2 * s.y};
        q.max = {gx + g.xoff2 * s.x, y - g.yoff * s.y};
        q.uvMin = {g.x0 * invW, 1.0f - g.y1 * invH};
        q.uvMax = {g.x1 * invW, 1.0f - g.y0 * invH};
        q.color = p.color;
        q.texture = a.texture;
        out.Add(q);
      }
      x += g.xadvance * s.x;
      prev = cp;
    }
    baseline -= lineHeight;
  }
}

}  // namespace engine::ui
