/*
 * Decodes the Draco-compressed primitives of a glTF model as a trial and compares the result with
 * what the model's JSON says about them. CheckDracoPrimitives finds the JSON text, directly or
 * inside a glb container, then walks meshes and primitives, fetching a buffer the first time a
 * primitive needs it. The first mismatch comes back as a sentence naming the mesh; an empty string
 * means there is nothing to report. Files and buffers that cannot be read here also give no
 * message, since the loader explains those.
 */
#include "platform/anim/draco_check.h"

#include <draco/compression/decode.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/file_read.h"

namespace engine::anim {
namespace {

using nlohmann::json;

// Used both for the quick text search and as the key in a primitive's "extensions".
constexpr std::string_view kDraco = "KHR_draco_mesh_compression";

// Copies the bytes because `at` need not be aligned. The caller must make sure that four bytes
// exist from `at` on.
uint32_t Word(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;  // glb is little-endian, as every target here
}

/// An array member of `o`, or an empty one.
const json& Array(const json& o, const char* key) {
  // Static, so the returned reference stays valid after the call. Callers can loop over a missing
  // or mistyped member without a check of their own.
  static const json kEmpty = json::array();
  auto it = o.find(key);
  return it != o.end() && it->is_array() ? *it : kEmpty;
}

/// `o[key]` as an index below `count`, or -1.
int64_t Index(const json& o, const char* key, size_t count) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return -1;
  const int64_t v = it->get<int64_t>();
  // The sign is tested first, so the cast to unsigned cannot turn a negative number into a large
  // index. With a count of 3, index 2 passes and 3 gives -1.
  return v >= 0 && static_cast<uint64_t>(v) < count ? v : -1;
}

// Appends the decoded bytes to `out`, taking both the standard and the URL-safe alphabet.
// Characters add six bits each, and a byte is cut off the top once eight are waiting: "TW" gives
// 19 and 22, twelve bits with value 1238, and 1238 >> 4 is 77, the letter M. The four bits left
// over wait for the next character.
bool Base64(std::string_view in, std::vector<unsigned char>& out) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
  };
  uint32_t acc = 0;
  int bits = 0;
  for (char c : in) {
    // Padding ends the data, and leftover bits are dropped. Other characters outside the alphabet,
    // spaces included, make the whole text fail.
    if (c == '=') break;
    const int v = value(c);
    if (v < 0) return false;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((acc >> bits) & 0xff));
    }
  }
  return true;
}

/// The bytes of buffer `b`; false when they cannot be had here (the loader then says why).
bool BufferBytes(const json& b, std::string_view bin, bool binary, size_t index,
                 const std::filesystem::path& folder, std::vector<unsigned char>& out) {
  auto uri = b.find("uri");
  if (uri == b.end()) {
    // In glTF only the first buffer of a glb may leave out its uri; its bytes are the binary
    // chunk.
    if (!binary || index != 0) return false;
    out.assign(bin.begin(), bin.end());
    return true;
  }
  if (!uri->is_string()) return false;
  const std::string u = uri->get<std::string>();
  if (u.rfind("data:", 0) == 0) {
    const size_t comma = u.find(',');
    // If ";base64" is missing, find returns npos, which is not below the comma's position, so that
    // case fails too.
    return comma != std::string::npos && u.find(";base64") < comma &&
           Base64(std::string_view(u).substr(comma + 1), out);
  }
  // A plain file beside the model; anything else (escapes, other folders) is left to the loader.
  const std::filesystem::path rel(u);
  if (u.find('%') != std::string::npos || rel.is_absolute()) return false;
  for (const auto& part : rel) {
    if (part == "..") return false;
  }
  std::string bytes, why;
  if (!ReadRegularFile(folder / rel, kMaxModelFileBytes, bytes, why)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

/// The accessor's component type is one the loader sizes (it does not check before it does).
bool KnownComponentType(const json& accessor, bool index) {
  auto it = accessor.find("componentType");
  if (it == accessor.end() || !it->is_number_integer()) return false;
  const int64_t t = it->get<int64_t>();
  // Indices take just three of the codes. Other accessors take 5120 to 5126 except 5124, which
  // glTF does not define.
  if (index) return t == 5121 || t == 5123 || t == 5125;
  return t >= 5120 && t <= 5126 && t != 5124;
}

// A missing or unknown type gives 0, which then fails the comparison with the decoded attribute's
// component count.
int Components(const json& accessor) {
  auto it = accessor.find("type");
  if (it == accessor.end() || !it->is_string()) return 0;
  const std::string t = it->get<std::string>();
  if (t == "SCALAR") return 1;
  if (t == "VEC2") return 2;
  if (t == "VEC3") return 3;
  if (t == "VEC4") return 4;
  if (t == "MAT2") return 4;
  if (t == "MAT3") return 9;
  if (t == "MAT4") return 16;
  return 0;
}

}  // namespace

std::string CheckDracoPrimitives(std::string_view bytes, bool binary,
                                 const std::filesystem::path& folder) {
  // Spares models without the extension the cost of parsing their JSON a second time.
  if (bytes.find(kDraco) == std::string_view::npos) return {};
  std::string_view text = bytes, bin;
  if (binary) {
    // A glb starts with a 12-byte header and an 8-byte chunk header: the JSON length is at 12, its
    // type at 16 and its text at 20. The size test has to come before the first Word.
    if (bytes.size() < 20 || Word(bytes, 16) != 0x4E4F534Au) return {};  // "JSON"
    const size_t jsonLength = Word(bytes, 12);
    if (jsonLength > bytes.size() - 20) return {};
    text = bytes.substr(20, jsonLength);
    const size_t binAt = 20 + jsonLength;
    // The next chunk header follows the JSON directly. With a jsonLength of 100 the length is at
    // 120, the type at 124 and the data at 128.
    if (bytes.size() >= binAt + 8 && Word(bytes, binAt + 4) == 0x004E4942u) {  // "BIN\0"
      // A length beyond the end of the file is cut to the bytes present; a view that needs the
      // rest is then reported as outside its buffer.
      bin = bytes.substr(binAt + 8, std::min<size_t>(Word(bytes, binAt), bytes.size() - binAt - 8));
    }
  }
  // With false as the third argument, bad JSON gives a discarded value instead of an exception.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {};
  const json& accessors = Array(doc, "accessors");
  const json& views = Array(doc, "bufferViews");
  const json& buffers = Array(doc, "buffers");
  const json& meshes = Array(doc, "meshes");
  std::vector<std::vector<unsigned char>> loaded(buffers.size());
  // `tried` is separate from `usable`, so a buffer that failed is not read again for the next
  // primitive that uses it.
  std::vector<uint8_t> tried(buffers.size(), 0), usable(buffers.size(), 0);
  for (size_t m = 0; m < meshes.size(); ++m) {
    if (!meshes[m].is_object()) continue;
    for (const json& p : Array(meshes[m], "primitives")) {
      if (!p.is_object()) continue;
      auto exts = p.find("extensions");
      if (exts == p.end() || !exts->is_object()) continue;
      auto draco = exts->find(kDraco);
      if (draco == exts->end() || !draco->is_object()) continue;
      const std::string where = "the Draco-compressed data of mesh " + std::to_string(m);
      auto attrs = p.find("attributes");
      if (attrs == p.end() || !attrs->is_object()) return where + " has no attributes";
      if (p.contains("indices")) {
        const int64_t i = Index(p, "indices", accessors.size());
        if (i < 0) return where + " names a missing accessor for its indices";
        if (!accessors[i].is_object() || !KnownComponentType(accessors[i], true))
          return where + " has indices of no index type";
      }
      // Checks all the attribute indices up front; the lookup in `accessors` after decoding relies
      // on this.
      for (auto it = attrs->begin(); it != attrs->end(); ++it) {
        if (!it->is_number_integer() || it->get<int64_t>() < 0 ||
            it->get<uint64_t>() >= accessors.size())
          return where + " names a missing accessor for " + it.key();
      }
      const int64_t v = Index(*draco, "bufferView", views.size());
      if (v < 0) return where + " names a missing buffer view";
      const json& view = views[v];
      const int64_t b = view.is_object() ? Index(view, "buffer", buffers.size()) : -1;
      if (b < 0) return where + " has a buffer view with no buffer";
      if (!tried[b]) {
        tried[b] = 1;
        usable[b] = buffers[b].is_object() &&
                    BufferBytes(buffers[b], bin, binary, static_cast<size_t>(b), folder, loaded[b]);
      }
      if (!usable[b]) continue;  // the loader reports what is wrong with the buffer
      const uint64_t offset = view.value("byteOffset", uint64_t{0});
      const uint64_t length = view.value("byteLength", uint64_t{0});
      // Subtracting instead of adding offset and length avoids overflow. In a buffer of 100 bytes,
      // offset 90 with length 20 fails because 20 > 10. The first test keeps the subtraction from
      // wrapping.
      if (offset > loaded[b].size() || length > loaded[b].size() - offset)
        return where + " lies outside its buffer";
      draco::DecoderBuffer stream;
      // Draco does not copy the data, so loaded[b] must stay unchanged while decoding runs.
      stream.Init(reinterpret_cast<const char*>(loaded[b].data() + offset), length);
      draco::Decoder decoder;
      auto decoded = decoder.DecodeMeshFromBuffer(&stream);
      if (!decoded.ok())
        return where + " could not be decoded (" + decoded.status().error_msg_string() + ")";
      // Refers into `decoded`, which must stay alive as long as the mesh is used.
      const draco::Mesh& mesh = *decoded.value();
      auto named = draco->find("attributes");
      if (named == draco->end() || !named->is_object()) return where + " names no attributes";
      // The extension maps attribute names to Draco's unique ids, while the primitive maps the
      // same names to accessors. This loop joins the two by name.
      for (auto it = named->begin(); it != named->end(); ++it) {
        if (!attrs->contains(it.key()))
          return where + " names " + it.key() + ", which the primitive lacks";
        // The upper limit matters because the id is read as 32 bits below: 4294967296 would
        // otherwise become id 0.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > UINT32_MAX)
          return where + " gives " + it.key() + " a bad attribute id";
        const draco::PointAttribute* a = mesh.GetAttributeByUniqueId(it->get<uint32_t>());
        if (!a)
          return where + " has no attribute " + std::to_string(it->get<int64_t>()) + " for " +
                 it.key();
        const json& accessor = accessors[(*attrs)[it.key()].get<size_t>()];
        if (!accessor.is_object() || !KnownComponentType(accessor, false))
          return where + " gives " + it.key() + " no component type";
        // For example, a decoded attribute with 2 components fails against a VEC3 accessor.
        if (Components(accessor) != a->num_components())
          return where + " has " + std::to_string(a->num_components()) + " components for " +
                 it.key() + ", unlike its accessor";
      }
    }
  }
  return {};
}

}  // namespace engine::anim
