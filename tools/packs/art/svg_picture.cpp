/*
 * Checks SVG text and renders it to PNG bytes in memory with librsvg and cairo. Checking and
 * rendering share the same opening and sizing steps, so a text refused by the check is refused by
 * the renderer for the same reason. Failures are thrown as std::runtime_error, prefixed with the
 * caller's name for the source if there is one.
 */
#include "packs/art/svg_picture.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace zv::packs {
namespace {

// "where: message", or the message alone when the caller names the file itself.
std::string Blame(const std::string& where, const std::string& message) {
    return where.empty() ? message : where + ": " + message;
}

// Larger pictures than this are a mistake in the source, not a picture the game would load.
constexpr double kLargestSide = 8192.0;

// An RsvgHandle is a GObject, so it is released by dropping its reference, not by delete.
struct HandleRelease {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleRelease>;

Handle Open(std::string_view text, const std::string& where) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (handle == nullptr) {
        // The message is copied before the GError that owns it is freed.
        const std::string message = error != nullptr ? error->message : "unreadable";
        if (error != nullptr) g_error_free(error);
        throw std::runtime_error(Blame(where, "not a readable SVG: " + message));
    }
    return Handle(handle);
}

SvgSize SizeOf(RsvgHandle* handle, const std::string& where) {
    double width = 0.0;
    double height = 0.0;
    // This fails when width and height cannot be turned into pixels, as with percentages. The
    // viewBox then stands in: "0 0 640 360" gives 640 x 360.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength w, h;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
        if (!hasViewBox)
            throw std::runtime_error(Blame(where, "the SVG gives no size in pixels (width, height or viewBox)"));
        width = box.width;
        height = box.height;
    }
    // Tested before rounding, so 0.6 is refused although it would round to 1, and NaN fails too.
    // What passes rounds to 1 to 8192 and fits an int; 24.5 becomes 25.
    if (!(width >= 1.0 && height >= 1.0 && width <= kLargestSide && height <= kLargestSide)) {
        throw std::runtime_error(
            Blame(where, fmt::format("the SVG's size {} x {} is outside 1 to {}", width, height, kLargestSide)));
    }
    return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

// Cairo delivers the PNG in pieces through this callback; closure is the string that gathers them
// in order.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Parses and measures without drawing, so an error that shows up only in rendering is not found
// here.
SvgSize CheckSvg(std::string_view text, const std::string& where) {
    const Handle handle = Open(text, where);
    return SizeOf(handle.get(), where);
}

std::string RenderSvgToPng(std::string_view text, const std::string& where) {
    const Handle handle = Open(text, where);
    const SvgSize size = SizeOf(handle.get(), where);
    // A new ARGB32 surface starts fully transparent, and what the SVG leaves unpainted stays so in
    // the PNG.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
    const auto releaseSurface =
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>(surface, cairo_surface_destroy);
    cairo_t* cairo = cairo_create(surface);
    // The two guards release the context first and then the surface, also when a throw below
    // leaves early.
    const auto releaseCairo = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>(cairo, cairo_destroy);
    // Uses the rounded size, so the document is fitted to the surface's whole pixels rather than
    // to its own fractional size.
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(size.width), static_cast<double>(size.height)};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle.get(), cairo, &viewport, &error)) {
        const std::string message = error != nullptr ? error->message : "failed";
        if (error != nullptr) g_error_free(error);
        throw std::runtime_error(Blame(where, "the SVG does not render: " + message));
    }
    // Completes any pending drawing before the pixels are read for encoding.
    cairo_surface_flush(surface);
    std::string png;
    if (cairo_surface_write_to_png_stream(surface, AppendBytes, &png) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(Blame(where, "the picture could not be encoded as PNG"));
    }
    return png;
}

std::string SvgRendererVersion() {
    // The librsvg numbers are fixed by the headers at build time, while the cairo string comes
    // from the library loaded at run time.
    return fmt::format("librsvg {}.{}.{} cairo {}", LIBRSVG_MAJOR_VERSION, LIBRSVG_MINOR_VERSION, LIBRSVG_MICRO_VERSION,
                       cairo_version_string());
}

}  // namespace zv::packs
