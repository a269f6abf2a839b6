// PNG decoding for pictures that arrive as bytes (downloads, cached files).
#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "engine/image.h"

namespace engine {
namespace {

// A cursor over the caller's bytes. The view does not own them, so they must stay alive for the
// whole decode.
struct PngReader {
  std::string_view bytes;
  std::size_t pos = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  // Compares with the bytes left, so no sum can wrap; pos never passes the size. With 100 bytes
  // and pos 90, a request for 10 succeeds and one for 11 fails.
  if (length > r->bytes.size() - r->pos) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes.data() + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

std::uint32_t BigEndian32(std::string_view b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) |
         (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

}  // namespace

std::unique_ptr<Image> Image::DecodePng(std::string_view bytes, int maxSide) {
  // Signature, then the IHDR chunk with the size: a huge picture is refused before decoding.
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature takes 8 bytes and the IHDR chunk 25, so 33 bytes cover every header read below.
  if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      bytes.substr(12, 4) != "IHDR")
    return nullptr;
  const std::uint32_t width = BigEndian32(bytes, 16);
  const std::uint32_t height = BigEndian32(bytes, 20);
  if (width == 0 || height == 0 || width > std::uint32_t(maxSide) ||
      height > std::uint32_t(maxSide))
    return nullptr;

  PngReader reader{bytes, 0};
  cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
    // Cairo reports failure through an error surface, not a null pointer, so it is released here
    // too.
    cairo_surface_destroy(decoded);
    return nullptr;
  }
  auto image =
      Create(cairo_image_surface_get_width(decoded), cairo_image_surface_get_height(decoded));
  if (image) {
    cairo_t* cr = static_cast<cairo_t*>(image->canvas().NativeContext());
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // SOURCE replaces the canvas pixels, alpha included, instead of blending over them; the
    // identity matrix keeps the copy unscaled.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, decoded, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_surface_destroy(decoded);
  return image;
}

}  // namespace engine
